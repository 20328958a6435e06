// The browse page over one folder, end to end: the page is shown, the folder is
// listed and its tiles drawn, as a user would see it. Prints one line of figures:
// names listed, first screen of tiles drawn, all tiles drawn (seconds from the
// listing request), the tile cache's bytes, and the longest wait of the event
// loop meanwhile (a 5 ms timer that should never be late by much), and how many
// tiles came from the shared thumbnail cache.
// Usage: bench_browse_gui FOLDER [--workers N] [--tile WxH] [--cache DIR] [--screenshot FILE.png]
//                        [--longest-event yes]
// --cache: the thumbnail cache folder (default: none, every tile decoded); an
// empty folder is a first visit, the same folder again a second visit.
// --longest-event: also the longest single event the GUI thread handled and
// what it was, and the GUI thread's own CPU time within the longest wait: a
// long wait with little CPU time means the thread waited for a core, not for
// its own work.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QScreen>
#include <QTimer>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/stat_app.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/picture_list_model.h"

using namespace tabulon;

namespace {

// CPU time of the calling thread, in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times every event the GUI thread is handed from its event loop (nested
// deliveries count in the one that made them).
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (m_depth > 0) return QApplication::notify(receiver, event);
    const QEvent::Type type = event->type();
    const char* kind = receiver->metaObject()->className();
    QElapsedTimer took;
    took.start();
    ++m_depth;
    const bool done = QApplication::notify(receiver, event);
    --m_depth;
    const qint64 ns = took.nsecsElapsed();
    if (m_timing && ns > m_longestNs) {
      m_longestNs = ns;
      m_longestType = type;
      m_longestReceiver = kind;
    }
    return done;
  }
  void SetTiming(bool on) { m_timing = on; }
  double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }
  int longestType() const { return static_cast<int>(m_longestType); }
  const char* longestReceiver() const { return m_longestReceiver; }

 private:
  int m_depth = 0;
  bool m_timing = false;
  qint64 m_longestNs = 0;
  QEvent::Type m_longestType = QEvent::None;
  const char* m_longestReceiver = "";
};

}  // namespace

int main(int argc, char** argv) {
  TimedApplication app(argc, argv);
  CStatApp::PrepareProcess();
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [--workers N] [--tile WxH] [--cache DIR] [--screenshot FILE]\n",
                 argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  unsigned workers = 0;
  QSize tile = CBrowsePageDlg::kMediumTiles;
  QString screenshot;
  std::filesystem::path cache;
  bool longestEvent = false;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--workers")) workers = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--tile")) std::sscanf(argv[i + 1], "%dx%d", &tile.rwidth(), &tile.rheight());
    else if (!std::strcmp(argv[i], "--cache")) cache = argv[i + 1];
    else if (!std::strcmp(argv[i], "--screenshot")) screenshot = QString::fromLocal8Bit(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--longest-event")) longestEvent = !std::strcmp(argv[i + 1], "yes");
  }

  BrowsePageInputs inputs;
  inputs.places = std::vector<UserPlace>{UserPlace{PlaceKind::Pictures, folder, {}},
                                         UserPlace{PlaceKind::Root, "/", "/"}};
  inputs.thumbnailWorkers = workers;
  inputs.thumbnailCache = cache;
  CBrowsePageDlg page(std::move(inputs));
  page.resize(1000, 700);
  page.show();
  if (tile != CBrowsePageDlg::kMediumTiles) page.SetThumbnailSize(tile);
  app.processEvents();

  // The longest time the event loop did not come round to a 5 ms timer.
  QElapsedTimer clock;
  qint64 lastTick = 0, maxGapMs = 0;
  double cpuAtTick = 0, cpuInMaxGapMs = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    const double cpu = longestEvent ? ThreadCpuMs() : 0;
    if (now - lastTick > maxGapMs) cpuInMaxGapMs = cpu - cpuAtTick;
    maxGapMs = std::max(maxGapMs, now - lastTick);
    lastTick = now;
    cpuAtTick = cpu;
  });

  PictureListModel* model = page.pictureModel();
  QListView* list = page.pictureList();
  double namesS = -1, firstS = -1, allS = -1;
  std::vector<int> firstScreen;
  int count = -1;
  QObject::connect(&page, &CBrowsePageDlg::folderListed, [&](int n) {
    namesS = clock.nsecsElapsed() / 1e9;
    count = n;
    if (n == 0) app.quit();
  });
  auto check = [&] {
    if (count < 0) return;
    // The first screen: the items the view shows once it has laid them out.
    if (firstScreen.empty() && count > 0) {
      const QRect viewport = list->viewport()->rect();
      for (int r = 0; r < count; ++r) {
        const QRect at = list->visualRect(model->index(r));
        if (at.isValid() && at.intersects(viewport)) firstScreen.push_back(r);
        else if (!firstScreen.empty()) break;
      }
    }
    if (firstS < 0 && !firstScreen.empty() &&
        std::all_of(firstScreen.begin(), firstScreen.end(), [&](int r) { return model->isDrawn(r); }))
      firstS = clock.nsecsElapsed() / 1e9;
    if (allS < 0 && model->drawnCount() == count) {
      allS = clock.nsecsElapsed() / 1e9;
      app.quit();
    }
  };
  QObject::connect(model, &PictureListModel::tileShown, check);
  QTimer poll;  // a folder whose tiles were all cached already draws nothing
  QObject::connect(&poll, &QTimer::timeout, check);
  poll.start(20);

  clock.start();
  cpuAtTick = longestEvent ? ThreadCpuMs() : 0;
  ticker.start(5);
  app.SetTiming(true);
  page.ListFolderPictures(folder);
  app.exec();
  app.SetTiming(false);
  ticker.stop();

  if (!screenshot.isEmpty()) page.grab().save(screenshot);
  std::printf("files=%d workers=%u tile=%dx%d names_s=%.3f first_screen_s=%.3f (%zu tiles) "
              "all_s=%.3f cache_mb=%.1f max_event_loop_wait_ms=%lld from_shared_cache=%d\n",
              count, workers, tile.width(), tile.height(), namesS, firstS, firstScreen.size(), allS,
              static_cast<double>(model->cacheBytes()) / (1 << 20), static_cast<long long>(maxGapMs),
              model->sharedCacheCount());
  if (longestEvent)
    std::printf("longest_event_ms=%.1f event_type=%d receiver=%s gui_cpu_in_longest_wait_ms=%.1f\n",
                app.longestMs(), app.longestType(), app.longestReceiver(), cpuInMaxGapMs);
  return 0;
}
