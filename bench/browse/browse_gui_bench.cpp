// The browse page over one folder, end to end: the page is shown, the folder is
// listed and its tiles drawn, as a user would see it. Prints one line of figures:
// names listed, first screen of tiles drawn, all tiles drawn (seconds from the
// listing request), the tile cache's bytes, and the longest wait of the event
// loop meanwhile (a 5 ms timer that should never be late by much), and how many
// tiles came from the shared thumbnail cache.
// Usage: bench_browse_gui FOLDER [--workers N] [--tile WxH] [--cache DIR] [--screenshot FILE.png]
// --cache: the thumbnail cache folder (default: none, every tile decoded); an
// empty folder is a first visit, the same folder again a second visit.

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/stat_app.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/picture_list_model.h"

using namespace tabulon;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--workers")) workers = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--tile")) std::sscanf(argv[i + 1], "%dx%d", &tile.rwidth(), &tile.rheight());
    else if (!std::strcmp(argv[i], "--cache")) cache = argv[i + 1];
    else if (!std::strcmp(argv[i], "--screenshot")) screenshot = QString::fromLocal8Bit(argv[i + 1]);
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
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    maxGapMs = std::max(maxGapMs, now - lastTick);
    lastTick = now;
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
  ticker.start(5);
  page.ListFolderPictures(folder);
  app.exec();
  ticker.stop();

  if (!screenshot.isEmpty()) page.grab().save(screenshot);
  std::printf("files=%d workers=%u tile=%dx%d names_s=%.3f first_screen_s=%.3f (%zu tiles) "
              "all_s=%.3f cache_mb=%.1f max_event_loop_wait_ms=%lld from_shared_cache=%d\n",
              count, workers, tile.width(), tile.height(), namesS, firstS, firstScreen.size(), allS,
              static_cast<double>(model->cacheBytes()) / (1 << 20), static_cast<long long>(maxGapMs),
              model->sharedCacheCount());
  return 0;
}
