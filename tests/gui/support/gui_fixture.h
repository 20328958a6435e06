#pragma once
// Helpers for GUI tests: a settings folder of their own and a desktop that records
// what would have been opened.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "gui/app/desktop.h"
#include "gui/state/main_state.h"

namespace tabulon::test {

class RecordingDesktop : public Desktop {
 public:
  void OpenUrl(const QUrl& url) override { opened.push_back(url); }
  void ShowInFolder(const std::filesystem::path& file) override { shown.push_back(file); }

  std::vector<QUrl> opened;
  std::vector<std::filesystem::path> shown;
};

// The child of w with that object name; a missing child ends the test run, since
// every later step would only report on a null pointer.
template <typename T>
T* Find(const QWidget& w, const char* name) {
  T* child = w.findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no child %s", name);
  return child;
}

// Picks an item of a combo box as a user does: opens the drop-down list and
// clicks the item. False when the list did not open or close.
[[nodiscard]] inline bool ChooseFromList(QComboBox* combo, int index) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  if (!view->isVisible()) return false;
  const QModelIndex item = view->model()->index(index, combo->modelColumn(), view->rootIndex());
  view->scrollTo(item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
  return !view->isVisible();
}

// Uses a drop-down button as a user does: clicks it and, once its menu is up,
// clicks `action` in the menu, or presses Escape when action is null. False when
// the menu did not show within 5 s (it is then closed, so the click returns) or
// did not close.
[[nodiscard]] inline bool UseMenuButton(QToolButton* button, QAction* action) {
  QMenu* menu = button->menu();
  if (!menu) return false;
  bool shown = false;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  // The button's click runs the menu in a loop of its own: the menu is used
  // from this timer, inside that loop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (menu->isVisible()) {
      poll.stop();
      shown = true;
      if (action)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      else
        QTest::keyClick(menu, Qt::Key_Escape);
    } else if (clock.elapsed() > 5000) {
      poll.stop();
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
  });
  poll.start(10);
  QTest::mouseClick(button, Qt::LeftButton);
  poll.stop();
  return shown && !menu->isVisible();
}

// Runs handle on the modal widget of type T once it shows (polling, at most 5 s).
template <typename T, typename Handler>
inline void WhenModalShows(Handler handle) {
  auto* timer = new QTimer;
  auto deadline = std::make_shared<int>(500);
  QObject::connect(timer, &QTimer::timeout, [timer, deadline, handle] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget && widget->isVisible()) {
      timer->deleteLater();
      timer->stop();
      handle(widget);
    } else if (--*deadline == 0) {
      timer->deleteLater();
      timer->stop();
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  timer->start(10);
}

// Pictures added as one add of the browse page adds them: a batch at the unit
// price box's text, merged as the merge options say, with its totals.
inline void AddBatch(MainState& state, std::vector<ScannedPicture> pictures) {
  const BatchId batch = state.StartBatch(BatchKind::Pick);
  state.AddPictures(batch, std::move(pictures));
  state.FinishBatch(batch);
}

// A measured picture as a scan hands it over.
inline ScannedPicture Picture(std::string folderLabel, std::string fileName, std::string folderPath,
                              double widthCm, double heightCm, double pixelWidth, double pixelHeight,
                              double resolution) {
  ScannedPicture p;
  p.folderLabel = std::move(folderLabel);
  p.fileName = std::move(fileName);
  p.folderPath = std::move(folderPath);
  p.info.widthCm = widthCm;
  p.info.heightCm = heightCm;
  p.info.pixelWidth = pixelWidth;
  p.info.pixelHeight = pixelHeight;
  p.info.resolution = resolution;
  return p;
}

// The photo most GUI tests use: 3000 × 4500 pixels at 300 dpi in /photos, by
// default 25.40 × 38.10 cm.
inline ScannedPicture Photo(const std::string& name, double widthCm = 25.4,
                            const std::string& folder = "/photos") {
  return Picture("photos", name, folder, widthCm, 38.1, 3000, 4500, 300);
}

// Skips the rest of a test function in the Windows build, saying why: for checks
// of what only POSIX systems have, or of tools only the build machine runs.
#ifdef _WIN32
#define TABULON_SKIP_ON_WINDOWS(why) QSKIP(why)
#else
#define TABULON_SKIP_ON_WINDOWS(why) \
  do {                               \
  } while (false)
#endif

inline std::filesystem::path ToPath(const QTemporaryDir& dir) {
  return std::filesystem::path(dir.path().toStdString());
}

}  // namespace tabulon::test
