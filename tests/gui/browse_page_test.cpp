#include <QAbstractItemModelTester>
#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "core/browse/thumbnail_cache.h"
#include "core/fs/path_text.h"
#include "gui/app/path_io.h"
#include "gui/app/stat_app.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/folder_tree.h"
#include "gui/pages/folder_tree_model.h"
#include "gui/pages/picture_list_model.h"
#include "gui/pages/thumbnail_loader.h"
#include "gui/pages/thumbnail_tile.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"
#include "support/exif_thumbnail_writer.h"
#include "support/gui_fixture.h"
#include "support/picture_bombs.h"
#include "support/temp_dir.h"

using namespace tabulon;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::string)

namespace {

constexpr int kWaitMs = 20000;
const QColor kGrey(0xC0, 0xC0, 0xC0);

// A picture of one colour, encoded by Qt and written under raw name bytes.
std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) qFatal("cannot encode %s", format);
  return bytes.toStdString();
}

void WritePicture(const fs::path& path, QSize size, QColor color, const char* format = "PNG") {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  test::WriteBytes(path, Encode(image, format));
}

QStringList L(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* t : texts) list << QString::fromUtf8(t);
  return list;
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}

QStringList Names(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
  QStringList names;
  for (int r = 0; r < model.rowCount(parent); ++r) names << model.index(r, 0, parent).data().toString();
  return names;
}

// The page with batch functions that record what each add does: the batches
// started, the pictures handed to each, the batches finished.
struct Page {
  struct Add {
    BatchId batch = 0;
    std::vector<ScannedPicture> pictures;
  };
  int started = 0;
  std::vector<Add> adds;
  std::vector<BatchId> finished;
  std::unique_ptr<CBrowsePageDlg> page;
  std::unique_ptr<QAbstractItemModelTester> listTester;

  // cache: the shared thumbnail cache folder; empty: none.
  explicit Page(std::vector<UserPlace> places = {}, unsigned workers = 0, fs::path cache = {}) {
    BrowsePageInputs inputs;
    inputs.startBatch = [this] { return static_cast<BatchId>(++started); };
    inputs.addPictures = [this](BatchId batch, std::vector<ScannedPicture> p) {
      adds.push_back({batch, std::move(p)});
    };
    inputs.finishBatch = [this](BatchId batch) { finished.push_back(batch); };
    inputs.places = std::move(places);
    inputs.thumbnailWorkers = workers;
    inputs.thumbnailCache = std::move(cache);
    page = std::make_unique<CBrowsePageDlg>(std::move(inputs));
    page->resize(900, 600);
    listTester = std::make_unique<QAbstractItemModelTester>(
        page->pictureModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  }
  PictureListModel& model() { return *page->pictureModel(); }
  bool List(const std::string& folder) {
    QSignalSpy listed(page.get(), &CBrowsePageDlg::folderListed);
    page->ListFolderPictures(folder);
    return listed.count() > 0 || listed.wait(kWaitMs);
  }
  QString CountText() { return test::Find<QLabel>(*page, "browseCountLabel")->text(); }
  void Select(std::initializer_list<int> rows) {
    for (int r : rows)
      page->pictureList()->selectionModel()->select(model().index(r), QItemSelectionModel::Select);
  }
  QImage Tile(int row) {
    return model().index(row).data(Qt::DecorationRole).value<QPixmap>().toImage();
  }
};

// White inside, the grey frame around.
bool IsBlank(const QImage& tile) {
  if (tile.size() != QSize(100, 90) || tile.pixelColor(0, 45) != kGrey || tile.pixelColor(99, 0) != kGrey)
    return false;
  for (int y = 1; y < 89; ++y)
    for (int x = 1; x < 99; ++x)
      if (tile.pixelColor(x, y) != QColor(Qt::white)) return false;
  return true;
}

bool PoolsIdle() {
  return ThumbnailPool()->activeThreadCount() == 0 && FileWaitPool()->activeThreadCount() == 0;
}

// A cache entry as a file manager writes it: a PNG with the keys it is given.
void WriteEntry(const fs::path& path, QSize size, QColor color, const ThumbnailKeys& keys) {
  fs::create_directories(path.parent_path());
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!keys.uri.empty()) image.setText(QStringLiteral("Thumb::URI"), QString::fromStdString(keys.uri));
  if (!keys.mtime.empty()) image.setText(QStringLiteral("Thumb::MTime"), QString::fromStdString(keys.mtime));
  if (!keys.size.empty()) image.setText(QStringLiteral("Thumb::Size"), QString::fromStdString(keys.size));
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) qFatal("cannot encode an entry");
  test::WriteBytes(path, bytes.toStdString());
}

struct EntryRead {
  QSize size;
  ThumbnailKeys keys;
  QColor centre;
};

EntryRead ReadEntry(const fs::path& path) {
  QImageReader reader(QString::fromStdString(path.string()), "png");
  EntryRead out;
  const QImage image = reader.read();
  out.keys.uri = image.text(QStringLiteral("Thumb::URI")).toStdString();
  out.keys.mtime = image.text(QStringLiteral("Thumb::MTime")).toStdString();
  out.keys.size = image.text(QStringLiteral("Thumb::Size")).toStdString();
  out.size = image.size();
  if (!image.isNull()) out.centre = image.pixelColor(image.width() / 2, image.height() / 2);
  return out;
}

// Holds every thread of the tile pool until opened (or until the deadline), so
// that a test can set up what the workers will find before any of them runs.
class ThumbnailPoolGate {
 public:
  ThumbnailPoolGate() : m_state(std::make_shared<State>()) {
    m_state->opened = m_state->open.get_future().share();
    m_threads = ThumbnailPool()->maxThreadCount();
    for (int i = 0; i < m_threads; ++i) {
      ThumbnailPool()->start([state = m_state] {
        ++state->holding;
        state->opened.wait_for(std::chrono::milliseconds(kWaitMs));
      });
    }
  }
  ~ThumbnailPoolGate() { Open(); }
  bool allHeld() const { return m_state->holding.load() == m_threads; }
  void Open() {
    if (!m_isOpen) m_state->open.set_value();
    m_isOpen = true;
  }

 private:
  struct State {
    std::promise<void> open;
    std::shared_future<void> opened;
    std::atomic<int> holding{0};
  };
  std::shared_ptr<State> m_state;
  int m_threads = 0;
  bool m_isOpen = false;
};

// The rows whose items the list's viewport shows, found item by item.
std::vector<int> RowsShown(const QListView& list) {
  std::vector<int> rows;
  for (int r = 0; r < list.model()->rowCount(); ++r)
    if (list.visualRect(list.model()->index(r, 0)).intersects(list.viewport()->rect())) rows.push_back(r);
  return rows;
}

#ifndef _WIN32
unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
#endif

}  // namespace

class BrowsePageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }
  void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(PoolsIdle(), kWaitMs); }

  void tileRect_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRect>("drawn");
    const QSize medium(100, 90);
    QTest::newRow("landscape") << QSize(400, 300) << medium << QRect(0, 7, 100, 75);
    QTest::newRow("portrait") << QSize(300, 400) << medium << QRect(16, 0, 67, 90);
    // 0.9 in double is above the box ratio in single precision: the tall branch.
    QTest::newRow("exact fit") << QSize(1000, 900) << medium << QRect(0, 0, 100, 90);
    QTest::newRow("1 x 10000") << QSize(1, 10000) << medium << QRect(50, 0, 0, 90);
    QTest::newRow("10000 x 1") << QSize(10000, 1) << medium << QRect(0, 45, 100, 0);
    QTest::newRow("square large") << QSize(500, 500) << QSize(200, 180) << QRect(10, 0, 180, 180);
    QTest::newRow("camera small") << QSize(6000, 4000) << QSize(50, 45) << QRect(0, 6, 50, 33);
    QTest::newRow("unreadable") << QSize(0, 0) << medium << QRect();
  }
  void tileRect() {
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QRect, drawn);
    QCOMPARE(TileRect(picture, box), drawn);
  }

  void drawnTiles() {
    test::TempDir dir;
    WritePicture(dir / "land.png", {400, 300}, Qt::red);
    WritePicture(dir / "tall.jpg", {300, 400}, Qt::blue, "JPEG");
    test::WriteBytes(dir / "text.jpg", "not a picture");
    const QSize box(100, 90);

    QImage land = DrawTile(dir / "land.png", box);
    QCOMPARE(land.size(), box);
    QCOMPARE(land.pixelColor(0, 0), kGrey);
    QCOMPARE(land.pixelColor(99, 89), kGrey);
    QCOMPARE(land.pixelColor(50, 3), QColor(Qt::white));   // above the picture
    QCOMPARE(land.pixelColor(50, 86), QColor(Qt::white));  // below it
    QCOMPARE(land.pixelColor(50, 7), QColor(Qt::red));
    QCOMPARE(land.pixelColor(50, 81), QColor(Qt::red));

    QImage tall = DrawTile(dir / "tall.jpg", box);
    QVERIFY(Near(tall.pixelColor(50, 45), Qt::blue));
    QCOMPARE(tall.pixelColor(8, 45), QColor(Qt::white));
    QCOMPARE(tall.pixelColor(90, 45), QColor(Qt::white));

    for (const char* name : {"text.jpg", "missing.png"}) {
      QImage blank = DrawTile(dir / name, box);
      QCOMPARE(blank.size(), box);
      QCOMPARE(blank.pixelColor(0, 45), kGrey);
      QCOMPARE(blank.pixelColor(99, 0), kGrey);
      for (int y = 1; y < 89; y += 11)
        for (int x = 1; x < 99; x += 7) QCOMPARE(blank.pixelColor(x, y), QColor(Qt::white));
    }
  }

  // The places are collected on a worker: the page is there, with an empty
  // tree, while a slow collection (tens of thousands of bookmarks, a dead
  // share) is still running; they come in when it ends.
  void placesAreCollectedOnAWorker() {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    BrowsePageInputs inputs;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    inputs.collectPlaces = [released, finished] {
      released.wait_for(std::chrono::seconds(10));
      finished->store(true);
      return std::vector<UserPlace>{{PlaceKind::Home, "/home/u", {}}, {PlaceKind::Root, "/", "/"}};
    };
    CBrowsePageDlg page(std::move(inputs));
    QSignalSpy ready(&page, &CBrowsePageDlg::placesReady);
    QVERIFY2(!finished->load(), "the page waited for the places");
    QCOMPARE(page.folderTree()->model()->rowCount(), 0);
    release->set_value();
    QVERIFY(ready.wait(kWaitMs));
    QCOMPARE(Names(*page.folderTree()->model()).size(), 2);
  }

  // A tile never decodes what its header says is beyond the display budget.
  void bombsGiveTheBlankTile_data() {
    QTest::addColumn<std::string>("bytes");
    for (const test::PictureBomb& bomb : test::PictureBombs()) QTest::newRow(bomb.name) << bomb.bytes;
  }
  void bombsGiveTheBlankTile() {
    QFETCH(std::string, bytes);
    test::TempDir dir;
    test::WriteBytes(dir / "bomb.jpg", bytes);
    QVERIFY(IsBlank(DrawTile(dir / "bomb.jpg", {100, 90})));
  }

  // A decode asked to stop gives the blank tile at once, good picture or not.
  void cancelledTileIsBlank() {
    test::TempDir dir;
    WritePicture(dir / "a.jpg", {800, 600}, Qt::red, "JPEG");
    WritePicture(dir / "a.png", {800, 600}, Qt::red, "PNG");
    for (const char* name : {"a.jpg", "a.png"}) {
      QVERIFY(!IsBlank(DrawTile(dir / name, {100, 90}, [] { return false; })));
      QVERIFY(IsBlank(DrawTile(dir / name, {100, 90}, [] { return true; })));
    }
  }

  // An EXIF thumbnail claiming 8000 x 6000 pixels is decoded within the budget
  // too: its data ends at once, so the picture itself is drawn.
  void exifThumbnailBombIsNotDrawn() {
    test::TempDir dir;
    QImage main(600, 400, QImage::Format_RGB32);
    main.fill(Qt::red);
    test::JpegLayout thumb;
    thumb.claimedWidth = 8000;
    thumb.claimedHeight = 6000;
    test::WriteBytes(dir / "camera.jpg", test::WithApp1(Encode(main, "JPEG"),
                                                        test::ExifWithThumbnail(test::MakeJpeg(thumb))));
    const QImage tile = DrawTile(dir / "camera.jpg", {100, 90});
    for (int y : {12, 45, 77}) QVERIFY(Near(tile.pixelColor(50, y), Qt::red));
  }

  void exifThumbnailWhenLargeEnough() {
    test::TempDir dir;
    QImage main(600, 400, QImage::Format_RGB32);
    main.fill(Qt::red);
    // A camera's 4:3 thumbnail of a 3:2 picture: black bars above and below.
    QImage thumb(160, 120, QImage::Format_RGB32);
    thumb.fill(Qt::black);
    for (int y = 6; y < 114; ++y)
      for (int x = 0; x < 160; ++x) thumb.setPixelColor(x, y, Qt::blue);
    test::WriteBytes(dir / "camera.jpg",
                     test::WithApp1(Encode(main, "JPEG"), test::ExifWithThumbnail(Encode(thumb, "JPEG"))));

    // 100 x 90: drawn 100 x 66 at (0, 12) from the thumbnail, bars cut away.
    QImage medium = DrawTile(dir / "camera.jpg", {100, 90});
    for (int y : {12, 45, 77}) QVERIFY(Near(medium.pixelColor(50, y), Qt::blue));
    QCOMPARE(medium.pixelColor(50, 11), QColor(Qt::white));
    // 200 x 180 needs more pixels than the thumbnail has: the picture is decoded.
    QImage large = DrawTile(dir / "camera.jpg", {200, 180});
    QVERIFY(Near(large.pixelColor(100, 90), Qt::red));
  }

  void sharedCacheWrittenThenDrawnFrom() {
    test::TempDir dir, cache;
    const fs::path root = cache / "thumbnails";
    WritePicture(dir / "a.jpg", {400, 300}, Qt::red, "JPEG");
    WritePicture(dir / "b.png", {40, 30}, Qt::green);
    {
      Page p({}, 0, root);
      QVERIFY(p.List(dir.path().string()));
      QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 2, kWaitMs);
      QCOMPARE(p.model().sharedCacheCount(), 0);
    }
    const struct {
      const char* name;
      QSize size;
      QColor colour;
    } written[] = {{"a.jpg", {128, 96}, Qt::red}, {"b.png", {40, 30}, Qt::green}};  // never enlarged
    for (const auto& w : written) {
      const fs::path file = dir / w.name;
      const fs::path entry = EntryPathOf(root, ThumbnailFlavor::Normal, FileUriOf(file));
      QVERIFY2(fs::is_regular_file(entry), w.name);
      const EntryRead read = ReadEntry(entry);
      QCOMPARE(read.size, w.size);
      QVERIFY(Near(read.centre, w.colour));
      QCOMPARE(QString::fromStdString(read.keys.uri), QUrl::fromLocalFile(QtPath(file)).toString(QUrl::FullyEncoded));
      QCOMPARE(CheckEntry(read.keys, FileUriOf(file), *StampOfFile(file)), EntryVerdict::Fresh);
#ifndef _WIN32  // file modes
      QCOMPARE(ModeOf(entry), 0600u);
#endif
    }
#ifndef _WIN32
    QCOMPARE(ModeOf(root), 0700u);
    QCOMPARE(ModeOf(root / "normal"), 0700u);
#endif

    // An entry drawn over, as another program might: the tile shows the entry.
    const fs::path entryA = EntryPathOf(root, ThumbnailFlavor::Normal, FileUriOf(dir / "a.jpg"));
    WriteEntry(entryA, {128, 96}, Qt::blue, ReadEntry(entryA).keys);
    Page again({}, 0, root);
    QVERIFY(again.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(again.model().drawnCount(), 2, kWaitMs);
    QCOMPARE(again.model().sharedCacheCount(), 2);
    QCOMPARE(again.Tile(0).pixelColor(50, 45), QColor(Qt::blue));
    QCOMPARE(again.Tile(0).pixelColor(50, 6), QColor(Qt::white));  // drawn 100 x 75 at (0, 7)
    QCOMPARE(again.Tile(1).pixelColor(50, 45), QColor(Qt::green));

    // The cache's own files get no entries.
    const auto entries = [&] {
      int n = 0;
      for (const auto& e : fs::recursive_directory_iterator(root)) n += e.is_regular_file();
      return n;
    };
    const int before = entries();
    QVERIFY(again.List((root / "normal").string()));
    QTRY_COMPARE_WITH_TIMEOUT(again.model().drawnCount(), 2, kWaitMs);
    QCOMPARE(again.model().sharedCacheCount(), 0);
    QCOMPARE(entries(), before);
  }

  void entriesOfOtherPrograms_data() {
    QTest::addColumn<QByteArray>("flavor");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("keys");  // which key is off
    QTest::addColumn<bool>("used");
    QTest::newRow("fresh, no size key") << QByteArray("normal") << QSize(128, 96) << QByteArray("no size") << true;
    QTest::newRow("fresh, large only") << QByteArray("large") << QSize(256, 192) << QByteArray("") << true;
    QTest::newRow("file modified since") << QByteArray("normal") << QSize(128, 96) << QByteArray("mtime") << false;
    QTest::newRow("file size changed") << QByteArray("normal") << QSize(128, 96) << QByteArray("size") << false;
    QTest::newRow("another file's URI") << QByteArray("normal") << QSize(128, 96) << QByteArray("uri") << false;
    QTest::newRow("bigger than its folder") << QByteArray("normal") << QSize(200, 150) << QByteArray("") << false;
    QTest::newRow("not a PNG") << QByteArray("normal") << QSize() << QByteArray("") << false;
  }
  void entriesOfOtherPrograms() {
    QFETCH(QByteArray, flavor);
    QFETCH(QSize, size);
    QFETCH(QByteArray, keys);
    QFETCH(bool, used);
    test::TempDir dir, cache;
    const fs::path root = cache / "thumbnails";
    const fs::path file = dir / "photo.jpg";
    WritePicture(file, {400, 300}, Qt::red, "JPEG");
    const std::string uri = FileUriOf(file);
    ThumbnailKeys k = KeysFor(uri, *StampOfFile(file));
    if (keys == "no size") k.size.clear();
    if (keys == "mtime") k.mtime = std::to_string(std::stoll(k.mtime) - 60);
    if (keys == "size") k.size = std::to_string(std::stoll(k.size) + 1);
    if (keys == "uri") k.uri = FileUriOf(dir / "other.jpg");
    const ThumbnailFlavor f = flavor == "large" ? ThumbnailFlavor::Large : ThumbnailFlavor::Normal;
    const fs::path entry = EntryPathOf(root, f, uri);
    if (size.isValid()) WriteEntry(entry, size, Qt::blue, k);
    else test::WriteBytes(entry, "not a PNG but named like an entry");

    Page p({}, 0, root);
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 1, kWaitMs);
    QCOMPARE(p.model().sharedCacheCount(), used ? 1 : 0);
    QVERIFY(Near(p.Tile(0).pixelColor(50, 45), used ? QColor(Qt::blue) : QColor(Qt::red)));
    // An entry that was not used is made again for the medium tiles.
    const EntryRead normal = ReadEntry(EntryPathOf(root, ThumbnailFlavor::Normal, uri));
    if (!used) {
      QCOMPARE(CheckEntry(normal.keys, uri, *StampOfFile(file)), EntryVerdict::Fresh);
      QVERIFY(Near(normal.centre, Qt::red));
    }
  }

  void damagedFileRecordedAsFailure() {
    test::TempDir dir, cache;
    const fs::path root = cache / "thumbnails";
    std::string jpeg = Encode(QImage(400, 300, QImage::Format_RGB32), "JPEG");
    test::WriteBytes(dir / "cut.jpg", jpeg.substr(0, 200));  // header kept, pixels gone
    const std::string uri = FileUriOf(dir / "cut.jpg");
    for (int visit = 0; visit < 2; ++visit) {
      Page p({}, 0, root);
      QVERIFY(p.List(dir.path().string()));
      QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 1, kWaitMs);
      QCOMPARE(p.Tile(0).pixelColor(50, 45), QColor(Qt::white));
      QCOMPARE(p.model().sharedCacheCount(), visit);  // the second visit reads the record
    }
    const fs::path failure = FailEntryPathOf(root, uri);
    QVERIFY(fs::is_regular_file(failure));
    QCOMPARE(CheckEntry(ReadEntry(failure).keys, uri, *StampOfFile(dir / "cut.jpg")), EntryVerdict::Fresh);
    QVERIFY(!fs::exists(EntryPathOf(root, ThumbnailFlavor::Normal, uri)));
  }

  void changedFileDrawnAgainWithoutRefresh() {
    test::TempDir dir, other;
    WritePicture(dir / "a.png", {40, 30}, Qt::red);
    WritePicture(dir / "b.png", {40, 30}, Qt::blue);
    Page p;  // no shared cache: the page's own tiles only
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 2, kWaitMs);
    QVERIFY(p.List(other.path().string()));
    WritePicture(dir / "a.png", {40, 30}, Qt::green);  // same size in bytes, new time
    fs::last_write_time(dir / "a.png", fs::last_write_time(dir / "a.png") + std::chrono::seconds(5));

    QSignalSpy shown(&p.model(), &PictureListModel::tileShown);
    QVERIFY(p.List(dir.path().string()));
    // Both tiles show at once from memory; only the changed one is drawn again.
    QCOMPARE(p.model().drawnCount(), 2);
    QCOMPARE(p.Tile(1).pixelColor(20, 45), QColor(Qt::blue));
    QTRY_COMPARE_WITH_TIMEOUT(p.Tile(0).pixelColor(20, 45), QColor(Qt::green), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(PoolsIdle() && p.page->loader()->queuedCount() == 0, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.first().at(0).toInt(), 0);
  }

  void listingFilterCountAndTiles() {
    test::TempDir dir;
    WritePicture(dir / "a.JPG", {400, 300}, Qt::red, "JPEG");
    WritePicture(dir / "b.png", {40, 30}, Qt::green);
    test::WriteBytes(dir / "c.txt", "text");
    WritePicture(dir / "d.jpeg2", {30, 40}, Qt::blue, "PNG");  // decoded by its content
    fs::create_directory(dir / "subfolder.png");
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QCOMPARE(Names(p.model()), L({"a.JPG", "b.png", "d.jpeg2"}));
    QCOMPARE(p.CountText(), QStringLiteral("共3个文件"));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 3, kWaitMs);
    QVERIFY(Near(p.Tile(0).pixelColor(50, 45), Qt::red));
    QCOMPARE(p.Tile(1).pixelColor(50, 45), QColor(Qt::green));
    QCOMPARE(p.Tile(2).pixelColor(50, 45), QColor(Qt::blue));
    QCOMPARE(p.model().cacheBytes(), qsizetype{3 * 100 * 90 * 4});

    // A folder that cannot be listed (with the reason), and no folder at all: count 0.
    QVERIFY(p.List((dir / "missing").string()));
    QCOMPARE(p.model().rowCount(), 0);
    QCOMPARE(p.CountText(), QStringLiteral("共0个文件（文件夹不存在）"));
    QVERIFY(p.List(""));
    QCOMPARE(p.CountText(), QStringLiteral("共0个文件"));
  }

  void cacheBoundedInBytesDrawsEvictedTilesAgain() {
    test::TempDir dir;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) WritePicture(dir / ("t" + std::to_string(i) + ".png"), {40, 30}, colours[i]);
    Page p({}, 1);  // one worker: the tiles arrive in list order, the first is let go first
    const qsizetype tile = 100 * 90 * 4;
    p.model().SetCacheBytes(2 * tile);
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 3, kWaitMs);
    QVERIFY(p.model().cacheBytes() <= 2 * tile);
    // The first tile was let go; showing it asks for it again, and it comes back right.
    QSignalSpy shown(&p.model(), &PictureListModel::tileShown);
    QImage first = p.Tile(0);
    QCOMPARE(first.pixelColor(50, 45), QColor(Qt::white));  // the stand-in while it is drawn
    QCOMPARE(p.model().drawnCount(), 2);
    QVERIFY(shown.wait(kWaitMs));
    QCOMPARE(shown.last().at(0).toInt(), 0);
    QCOMPARE(p.model().drawnCount(), 3);
    QCOMPARE(p.Tile(0).pixelColor(50, 45), QColor(Qt::red));
    QVERIFY(p.model().cacheBytes() <= 2 * tile);
  }

  // The tiles on screen are drawn before the others, in reading order, and
  // follow the view as the user scrolls (also back to rows seen before).
  void tilesOnScreenAreDrawnFirst_data() {
    QTest::addColumn<QStringList>("scrolls");
    QTest::newRow("first screen") << QStringList{};
    QTest::newRow("scrolled to the end") << L({"end"});
    QTest::newRow("to the end and back to the top") << L({"end", "top"});
    QTest::newRow("to the middle, the end, the middle") << L({"middle", "end", "middle"});
  }
  void tilesOnScreenAreDrawnFirst() {
    QFETCH(QStringList, scrolls);
    test::TempDir dir;
    const int count = 150;
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "p%03d.png", i);
      WritePicture(dir / name, {40, 30}, Qt::darkCyan);
    }
    Page p({}, 1);  // one worker: the tiles come in the order they are taken
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QListView* list = p.page->pictureList();
    QSignalSpy shown(&p.model(), &PictureListModel::tileShown);
    ThumbnailPoolGate gate;
    QTRY_VERIFY_WITH_TIMEOUT(gate.allHeld(), kWaitMs);
    QVERIFY(p.List(dir.path().string()));
    QTRY_VERIFY_WITH_TIMEOUT(list->visualRect(p.model().index(count - 1)).isValid(), kWaitMs);
    const auto paint = [&] {
      // The view paints, and the page hands the rows on screen over at the next turn.
      list->viewport()->repaint();
      QCoreApplication::processEvents();
    };
    paint();
    QScrollBar* bar = list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    for (const QString& to : scrolls) {
      bar->setValue(to == QStringLiteral("end")      ? bar->maximum()
                    : to == QStringLiteral("middle") ? bar->maximum() / 2
                                                     : 0);
      paint();
    }
    const std::vector<int> onScreen = RowsShown(*list);
    QVERIFY(!onScreen.empty());
    QVERIFY(static_cast<int>(onScreen.size()) < count);
    QCOMPARE(shown.count(), 0);

    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), count, kWaitMs);
    std::vector<int> order;
    for (const QList<QVariant>& signal : shown) order.push_back(signal.at(0).toInt());
    QCOMPARE(static_cast<int>(order.size()), count);
    const std::vector<int> first(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(onScreen.size()));
    QCOMPARE(first, onScreen);
    // The rest follow in list order.
    std::vector<int> rest(order.begin() + static_cast<std::ptrdiff_t>(onScreen.size()), order.end());
    QVERIFY(std::is_sorted(rest.begin(), rest.end()));
  }

  // Tiles that are ready together (a folder read from the shared cache) are
  // handed on a few dozen per turn of the event loop, not in one long call.
  void burstOfTilesIsHandedOnOverSeveralTurns() {
    test::TempDir dir;
    const int count = 3 * ThumbnailLoader::kTilesPerTurn + 5;
    std::vector<fs::path> paths;
    for (int i = 0; i < count; ++i) {
      paths.push_back(dir / ("b" + std::to_string(i) + ".png"));
      WritePicture(paths.back(), {8, 6}, Qt::darkRed);
    }
    ThumbnailLoader loader(2);
    QSignalSpy ready(&loader, &ThumbnailLoader::tileReady);
    std::vector<int> all(static_cast<std::size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    loader.Start(paths, QSize(100, 90));
    loader.Queue(all);
    // Every tile drawn while the GUI thread looks away.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!(loader.queuedCount() == 0 && ThumbnailPool()->activeThreadCount() == 0) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QVERIFY(loader.queuedCount() == 0 && ThumbnailPool()->activeThreadCount() == 0);
    QCOMPARE(ready.count(), 0);
    // Then one turn at a time.
    std::vector<int> perTurn;
    while (ready.count() < count && std::chrono::steady_clock::now() < deadline) {
      const int before = static_cast<int>(ready.count());
      QCoreApplication::processEvents();
      if (ready.count() > before) perTurn.push_back(static_cast<int>(ready.count()) - before);
    }
    QCOMPARE(static_cast<int>(ready.count()), count);
    QVERIFY(perTurn.size() >= 4);
    for (int n : perTurn) QVERIFY2(n <= ThumbnailLoader::kTilesPerTurn, qPrintable(QString::number(n)));
  }

  void nameThatIsNotUtf8() {
    TABULON_SKIP_ON_WINDOWS("names are UTF-16 on Windows: no name is a byte sequence outside UTF-8");
    test::TempDir dir;
    const std::string gbk = "\xb2\xe2\xca\xd4.png";
    WritePicture(dir / gbk, {20, 20}, Qt::magenta);
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QCOMPARE(p.model().rowCount(), 1);
    QCOMPARE(p.model().name(0).bytes, gbk);
    QVERIFY(!p.model().name(0).text.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 1, kWaitMs);
    QCOMPARE(p.Tile(0).pixelColor(50, 45), QColor(Qt::magenta));
    p.Select({0});
    p.page->AddSelectedPictures();
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{1}, kWaitMs);
    QCOMPARE(p.adds[0].pictures.size(), std::size_t{1});
    QCOMPARE(p.adds[0].pictures[0].fileName, gbk);
  }

  void switchingFoldersShowsOnlyTheNewFolder() {
    test::TempDir dir;
    fs::create_directory(dir / "old");
    fs::create_directory(dir / "new");
    for (int i = 0; i < 40; ++i)
      WritePicture(dir / "old" / ("r" + std::to_string(i) + ".png"), {1600, 1200}, Qt::red);
    for (int i = 0; i < 3; ++i)
      WritePicture(dir / "new" / ("b" + std::to_string(i) + ".png"), {160, 120}, Qt::blue);
    Page p({}, 2);
    QVERIFY(p.List((dir / "old").string()));
    QSignalSpy shown(&p.model(), &PictureListModel::tileShown);
    QVERIFY(shown.wait(kWaitMs));  // the old folder's tiles are being drawn
    QVERIFY(p.model().drawnCount() < 40);

    QVERIFY(p.List((dir / "new").string()));
    shown.clear();
    QCOMPARE(Names(p.model()), L({"b0.png", "b1.png", "b2.png"}));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 3, kWaitMs);
    // Let every worker of the old folder end and every posted result arrive.
    QTRY_VERIFY_WITH_TIMEOUT(PoolsIdle(), kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(p.model().drawnCount(), 3);
    for (const QList<QVariant>& args : shown) QVERIFY(args.at(0).toInt() < 3);
    for (int r = 0; r < 3; ++r) QCOMPARE(p.Tile(r).pixelColor(50, 45), QColor(Qt::blue));
    QCOMPARE(p.page->loader()->queuedCount(), std::size_t{0});
  }

  void newTileSizeRelists() {
    test::TempDir dir;
    WritePicture(dir / "a.png", {400, 300}, Qt::red);
    WritePicture(dir / "b.png", {300, 400}, Qt::blue);
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 2, kWaitMs);
    auto* menu = test::Find<QMenu>(*p.page, "browseSizeMenu");
    const struct {
      const char* action;
      QSize box;
    } sizes[] = {{"browseLargeTiles", {200, 180}}, {"browseSmallTiles", {50, 45}},
                 {"browseMediumTiles", {100, 90}}};
    for (const auto& s : sizes) {
      QSignalSpy listed(p.page.get(), &CBrowsePageDlg::folderListed);
      menu->findChild<QAction*>(QString::fromLatin1(s.action))->trigger();
      QVERIFY(listed.count() > 0 || listed.wait(kWaitMs));
      QCOMPARE(listed.last().at(0).toInt(), 2);
      QCOMPARE(p.page->thumbnailSize(), s.box);
      QCOMPARE(p.page->pictureList()->iconSize(), s.box);
      QCOMPARE(p.CountText(), QStringLiteral("共2个文件"));
      QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 2, kWaitMs);
      QCOMPARE(p.Tile(0).size(), s.box);
      QCOMPARE(p.Tile(0).pixelColor(s.box.width() - 1, s.box.height() - 1), kGrey);
    }
  }

  void addSelectedSelectAllAndDoubleClick() {
    test::TempDir dir;
    const std::string folder = (dir / "order7").string();
    fs::create_directory(folder);
    WritePicture(folder + "/p1.png", {40, 30}, Qt::red);
    test::WriteBytes(folder + "/p2.jpg", "damaged");
    WritePicture(folder + "/p3.png", {50, 20}, Qt::green);
    WritePicture(folder + "/p10.png", {60, 10}, Qt::blue);
    Page p;
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QVERIFY(p.List(folder + "/"));
    QCOMPARE(Names(p.model()), L({"p1.png", "p2.jpg", "p3.png", "p10.png"}));

    // Nothing selected: nothing at all, not even the batch end.
    test::Find<QToolButton>(*p.page, "browseAddButton")->click();
    QVERIFY(!p.page->isMeasuring());
    QVERIFY(p.adds.empty());
    QCOMPARE(p.started, 0);
    QVERIFY(p.finished.empty());

    // Selected out of order, added in list order, as one batch started at the click.
    p.Select({3, 0});
    test::Find<QToolButton>(*p.page, "browseAddButton")->click();
    QCOMPARE(p.started, 1);
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{1}, kWaitMs);
    const std::vector<ScannedPicture>& first = p.adds[0].pictures;
    QCOMPARE(first.size(), std::size_t{2});
    QCOMPARE(first[0].fileName, std::string("p1.png"));
    QCOMPARE(first[1].fileName, std::string("p10.png"));
    for (const ScannedPicture& picked : first) {
      QCOMPARE(picked.folderLabel, std::string("order7"));
      QCOMPARE(picked.folderPath, folder);
    }
    QCOMPARE(first[0].info.pixelWidth, 40.0);
    QCOMPARE(first[1].info.pixelHeight, 10.0);

    // "全选": every measurable picture, the damaged one left out.
    test::Find<QToolButton>(*p.page, "browseSelectAllButton")->click();
    QCOMPARE(p.page->pictureList()->selectionModel()->selectedIndexes().size(), 4);
    p.page->AddSelectedPictures();
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{2}, kWaitMs);
    QCOMPARE(p.adds[1].pictures.size(), std::size_t{3});
    QCOMPARE(p.adds[1].pictures[1].fileName, std::string("p3.png"));

    // A double-click selects the item and adds it alone.
    QListView* list = p.page->pictureList();
    QTRY_VERIFY_WITH_TIMEOUT(list->visualRect(p.model().index(2)).isValid(), kWaitMs);
    const QPoint at = list->visualRect(p.model().index(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{3}, kWaitMs);
    QCOMPARE(p.adds[2].pictures.size(), std::size_t{1});
    QCOMPARE(p.adds[2].pictures[0].fileName, std::string("p3.png"));

    // Only unmeasurable pictures selected: the batch still ends, with no rows.
    list->clearSelection();
    p.Select({1});
    p.page->AddSelectedPictures();
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{4}, kWaitMs);
    QVERIFY(p.adds[3].pictures.empty());

    // Each add handed its pictures to the batch it started, then finished it.
    QCOMPARE(p.started, 4);
    for (std::size_t i = 0; i < p.adds.size(); ++i) QCOMPARE(p.adds[i].batch, BatchId(i + 1));
    QCOMPARE(p.finished, (std::vector<BatchId>{1, 2, 3, 4}));
  }

  // However few, picked pictures are measured on a worker: one file on a slow
  // share would otherwise hold up the window.
  void selectionMeasuredOffTheGuiThread_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("one picture") << 1;
    QTest::newRow("a few") << 3;
    QTest::newRow("many") << 12;
  }
  void selectionMeasuredOffTheGuiThread() {
    QFETCH(int, n);
    test::TempDir dir;
    for (int i = 0; i < n; ++i)
      WritePicture(dir / ("f" + std::to_string(i) + ".png"), {10 + i, 10}, Qt::red);
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QSignalSpy added(p.page.get(), &CBrowsePageDlg::picturesAdded);
    p.page->SelectAll();
    p.page->AddSelectedPictures();
    // The batch starts at the command; the rows come later, from the worker; a
    // second add meanwhile is ignored.
    QCOMPARE(p.started, 1);
    QVERIFY(p.adds.empty());
    QVERIFY(p.page->isMeasuring());
    p.page->AddSelectedPictures();
    QCOMPARE(p.started, 1);
    QVERIFY(added.wait(kWaitMs));
    QVERIFY(!p.page->isMeasuring());
    QTRY_COMPARE_WITH_TIMEOUT(p.adds.size(), std::size_t{1}, kWaitMs);
    QCOMPARE(p.adds[0].batch, BatchId{1});
    QCOMPARE(p.finished, std::vector<BatchId>{1});
    QCOMPARE(static_cast<int>(p.adds[0].pictures.size()), n);
    for (int i = 0; i < n; ++i) {
      QCOMPARE(p.adds[0].pictures[static_cast<std::size_t>(i)].fileName,
               "f" + std::to_string(i) + ".png");
      QCOMPARE(p.adds[0].pictures[static_cast<std::size_t>(i)].info.pixelWidth, 10.0 + i);
    }
  }

  void thumbnailSwitchKeepsDrawnTiles() {
    test::TempDir dir;
    WritePicture(dir / "a.png", {400, 300}, Qt::red);
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 1, kWaitMs);
    auto* box = test::Find<QCheckBox>(*p.page, "browseThumbnailBox");
    QVERIFY(box->isChecked());
    QSignalSpy switched(p.page.get(), &CBrowsePageDlg::thumbnailsSwitched);
    box->setChecked(false);
    QVERIFY(!p.page->ShowsThumbnails());
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.last().at(0).toBool(), false);
    QCOMPARE(p.page->pictureList()->viewMode(), QListView::ListMode);
    QVERIFY(!p.model().index(0).data(Qt::DecorationRole).isValid());
    QCOMPARE(p.model().index(0).data().toString(), QStringLiteral("a.png"));
    p.page->SetShowThumbnails(true);
    QVERIFY(box->isChecked());
    QCOMPARE(switched.count(), 2);
    QCOMPARE(p.page->pictureList()->viewMode(), QListView::IconMode);
    QCOMPARE(p.Tile(0).pixelColor(50, 45), QColor(Qt::red));
    QCOMPARE(p.model().drawnCount(), 1);
    QCOMPARE(p.page->loader()->queuedCount(), std::size_t{0});
  }

  // Tiles flow in rows from left to right, scrolled up and down, whatever the
  // "缩略图" box went through: clicked off and on, or on after a start without.
  void tilesFlowInRowsAfterTheSwitch_data() {
    QTest::addColumn<bool>("startWithTiles");
    QTest::newRow("unticked and ticked") << true;
    QTest::newRow("started unticked, ticked") << false;
  }
  void tilesFlowInRowsAfterTheSwitch() {
    QFETCH(bool, startWithTiles);
    test::TempDir dir;
    for (int i = 0; i < 12; ++i) WritePicture(dir / ("p" + std::to_string(i) + ".png"), {40, 30}, Qt::red);
    Page p;
    p.page->SetShowThumbnails(startWithTiles);
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    QVERIFY(p.List(dir.path().string()));
    auto* box = test::Find<QCheckBox>(*p.page, "browseThumbnailBox");
    if (startWithTiles) {
      QTest::mouseClick(box, Qt::LeftButton);
      QVERIFY(!box->isChecked());
    }
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QListView* list = p.page->pictureList();
    QTRY_VERIFY_WITH_TIMEOUT(list->visualRect(p.model().index(11)).isValid(), kWaitMs);
    const QRect first = list->visualRect(p.model().index(0));
    const QRect second = list->visualRect(p.model().index(1));
    QCOMPARE(second.top(), first.top());
    QVERIFY(second.left() > first.right());
    // Twelve 120-pixel cells do not fit one row of the list: the last is below.
    QVERIFY(list->visualRect(p.model().index(11)).top() > first.bottom());
    QVERIFY(!list->horizontalScrollBar()->isVisible());
  }

  // Every name gets the room its view has: in list view the column is as wide
  // as the longest name (no wider than the view), with tiles the whole cell.
  // The first name is short, which other items' sizes must not follow. The
  // tooltip holds the whole name.
  void namesHaveTheRoomOfTheView_data() {
    QTest::addColumn<bool>("tiles");
    QTest::addColumn<QSize>("box");
    QTest::newRow("list view") << false << CBrowsePageDlg::kMediumTiles;
    QTest::newRow("small tiles") << true << CBrowsePageDlg::kSmallTiles;
    QTest::newRow("medium tiles") << true << CBrowsePageDlg::kMediumTiles;
  }
  void namesHaveTheRoomOfTheView() {
    QFETCH(bool, tiles);
    QFETCH(QSize, box);
    test::TempDir dir;
    const char* names[] = {"a.png", "海报A.png", "海报B.png", "位图_客户订单_第二批_0001.png"};
    for (const char* name : names) WritePicture(dir / name, {40, 30}, Qt::red);
    Page p;
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    p.page->SetThumbnailSize(box);
    QVERIFY(p.List(dir.path().string()));
    if (!tiles) QTest::mouseClick(test::Find<QCheckBox>(*p.page, "browseThumbnailBox"), Qt::LeftButton);
    QCOMPARE(p.page->ShowsThumbnails(), tiles);
    QListView* list = p.page->pictureList();
    QTRY_VERIFY_WITH_TIMEOUT(list->visualRect(p.model().index(3)).isValid(), kWaitMs);
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < 4; ++row) {
      const QModelIndex item = p.model().index(row);
      const QString name = item.data().toString();
      const QRect rect = list->visualRect(item);
      QCOMPARE(item.data(Qt::ToolTipRole).toString(), name);
      if (tiles) {
        QCOMPARE(rect.size(), list->gridSize());
        QVERIFY(rect.width() >= box.width() + 20);
      } else {
        QVERIFY2(rect.width() > metrics.horizontalAdvance(name), qPrintable(name));
        QVERIFY(rect.width() <= list->viewport()->width());
      }
    }
  }

  // The count label says "共N个文件" once the names are in, nothing of the
  // folder before while the next one is being listed, and why a folder could
  // not be read. Folders are picked by clicks in the tree.
  void countLabelFollowsTheListing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("count");
    QTest::newRow("folder") << "folder" << "共2个文件";
    QTest::newRow("empty folder") << "empty" << "共0个文件";
    QTest::newRow("gone") << "missing" << "共0个文件（文件夹不存在）";
    QTest::newRow("a file") << "file" << "共0个文件（不是文件夹）";
  }
  void countLabelFollowsTheListing() {
    QFETCH(QString, kind);
    QFETCH(QString, count);
    test::TempDir dir;
    fs::create_directories(dir / "first");
    for (const char* name : {"a.png", "b.png", "c.png"}) WritePicture(dir / "first" / name, {10, 10}, Qt::red);
    const fs::path second = dir / "second";
    if (kind == QStringLiteral("folder") || kind == QStringLiteral("empty")) fs::create_directories(second);
    if (kind == QStringLiteral("folder"))
      for (const char* name : {"x.png", "y.png"}) WritePicture(second / name, {10, 10}, Qt::red);
    if (kind == QStringLiteral("file")) test::WriteBytes(second, "not a folder");
    Page p({UserPlace{PlaceKind::Bookmark, (dir / "first").string(), "first"},
            UserPlace{PlaceKind::Bookmark, second.string(), "second"}});
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    CFolderTree* tree = p.page->folderTree();
    QSignalSpy listed(p.page.get(), &CBrowsePageDlg::folderListed);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(0, 0)).center());
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(p.CountText(), QStringLiteral("共3个文件"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 0)).center());
    QVERIFY2(!p.CountText().contains(QLatin1Char('3')), qPrintable(p.CountText()));
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(p.CountText(), count);
  }

  // The size button says what it does, shows an arrow with room of its own,
  // and opens its menu of three sizes, each with its image, from a click on
  // its picture.
  void sizeButtonOpensItsMenu() {
    Page p;
    p.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.page.get()));
    auto* button = test::Find<QToolButton>(*p.page, "browseSizeButton");
    QCOMPARE(button->toolTip(), QStringLiteral("缩略图大小"));
    QToolButton plain;
    plain.setIcon(button->icon());
    plain.setAutoRaise(button->autoRaise());
    plain.setToolButtonStyle(button->toolButtonStyle());
    QVERIFY2(button->sizeHint().width() >= plain.sizeHint().width() + 8,
             qPrintable(QStringLiteral("%1 vs %2").arg(button->sizeHint().width()).arg(plain.sizeHint().width())));
    QVERIFY(button->width() >= button->sizeHint().width());

    auto* menu = test::Find<QMenu>(*p.page, "browseSizeMenu");
    QList<QImage> images;
    for (QAction* action : menu->actions()) {
      QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
      images << action->icon().pixmap(16, 16).toImage();
    }
    QCOMPARE(images.size(), 3);
    QVERIFY(images[0] != images[1] && images[1] != images[2] && images[0] != images[2]);

    // The menu runs a loop of its own: the small size is picked in it.
    bool picked = false;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == menu, 5000);
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(2)).center());
      picked = true;
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->iconSize().width() / 2 + 2, button->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(picked, 5000);
    QCOMPARE(p.page->thumbnailSize(), CBrowsePageDlg::kSmallTiles);
  }

  void refreshDrawsAgainAndClosingCancels() {
    test::TempDir dir;
    WritePicture(dir / "a.png", {40, 30}, Qt::red);
    Page p;
    QVERIFY(p.List(dir.path().string()));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 1, kWaitMs);
    WritePicture(dir / "a.png", {40, 30}, Qt::green);
    WritePicture(dir / "b.png", {40, 30}, Qt::green);
    QSignalSpy listed(p.page.get(), &CBrowsePageDlg::folderListed);
    test::Find<QToolButton>(*p.page, "browseRefreshButton")->click();
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(p.CountText(), QStringLiteral("共2个文件"));
    QTRY_COMPARE_WITH_TIMEOUT(p.model().drawnCount(), 2, kWaitMs);
    QCOMPARE(p.Tile(0).pixelColor(20, 45), QColor(Qt::green));

    // Closing while many tiles are queued returns at once and leaves nothing behind.
    for (int i = 0; i < 60; ++i)
      WritePicture(dir / ("big" + std::to_string(i) + ".png"), {1200, 900}, Qt::blue);
    QVERIFY(p.List(dir.path().string()));
    QVERIFY(p.page->loader()->queuedCount() > 0);
    p.listTester.reset();
    p.page.reset();
    QTRY_VERIFY_WITH_TIMEOUT(PoolsIdle(), kWaitMs);
    QCoreApplication::processEvents();
  }

  // The drive letters stand together under one computer item, which is no folder:
  // it cannot be selected and lists nothing; a drive is a folder like any other.
  void driveLettersStandUnderTheComputerItem() {
    test::TempDir dir;
    const std::string drive = (dir / "c").string();
    fs::create_directories(PathFromText(drive + "/订单"));
    CFolderTree tree({UserPlace{PlaceKind::Desktop, (dir / "desk").string(), "桌面"},
                      UserPlace{PlaceKind::Drive, drive, "本地磁盘 (C:)"},
                      UserPlace{PlaceKind::Drive, (dir / "not-ready").string(), "可移动磁盘 (E:)"},
                      UserPlace{PlaceKind::Pictures, (dir / "pics").string(), "图片"}});
    FolderTreeModel& model = *tree.folderModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Names(model, {}), L({"桌面", FolderTreeModel::kComputerText, "图片"}));
    const QModelIndex computer = model.index(1, 0);
    QCOMPARE(Names(model, computer), L({"本地磁盘 (C:)", "可移动磁盘 (E:)"}));
    QVERIFY(!(model.flags(computer) & Qt::ItemIsSelectable));
    QCOMPARE(model.PathOf(computer), std::string());
    tree.expand(computer);
    QCOMPARE(model.listingsStarted(), 0);

    QSignalSpy listed(&model, &FolderTreeModel::listed);
    const QModelIndex c = model.index(0, 0, computer);
    QCOMPARE(model.PathOf(c), drive);
    QVERIFY(model.flags(c) & Qt::ItemIsSelectable);
    tree.expand(c);
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(Names(model, c), L({"订单"}));
    // A drive that cannot be read loses its button once opened, and nothing waits on it.
    const QModelIndex e = model.index(1, 0, computer);
    tree.expand(e);
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(listed.last().at(1).toBool(), false);
    QVERIFY(!model.hasChildren(e));
  }

  void treeListsFoldersLazily() {
    test::TempDir dir;
    const std::string root = (dir / "root").string();
#ifdef _WIN32
    const std::string gbk = "照片";  // names are UTF-16 there, never GBK bytes
#else
    const std::string gbk = "\xd5\xd5\xc6\xac";
#endif
    for (const std::string& sub : {std::string("b"), std::string("a10"), std::string("a9"), gbk,
                                   std::string("empty"), std::string(".hidden")})
      fs::create_directories(PathFromText(root + "/" + sub));
    fs::create_directories(root + "/b/inner");
    test::WriteBytes(root + "/picture.jpg", "x");
    CFolderTree tree({UserPlace{PlaceKind::Home, root, {}}, UserPlace{PlaceKind::Mount, (dir / "gone").string(), {}}});
    FolderTreeModel& model = *tree.folderModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy listed(&model, &FolderTreeModel::listed);

    const QModelIndex top = model.index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("root"));
    QVERIFY(model.hasChildren(top));  // an expand button before listing
    QCOMPARE(model.rowCount(top), 0);
    QVERIFY(model.hasChildren(model.index(1, 0)));

    tree.expand(top);
    QCOMPARE(model.rowCount(top), 1);  // "…" while the worker lists
    QVERIFY(model.IsPending(model.index(0, 0, top)));
    QCOMPARE(model.index(0, 0, top).data().toString(), QString::fromUtf8(FolderTreeModel::kPendingText));
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(Names(model, top).size(), 5);
    QCOMPARE(Names(model, top).mid(0, 4), L({"a9", "a10", "b", "empty"}));
    QCOMPARE(model.PathOf(model.index(4, 0, top)), JoinPath(root, gbk));
    QCOMPARE(model.listingsStarted(), 1);

    // Listed once: folding and unfolding again lists nothing, a new folder stays unseen.
    fs::create_directories(root + "/new");
    tree.collapse(top);
    tree.expand(top);
    QCOMPARE(model.listingsStarted(), 1);
    QCOMPARE(model.rowCount(top), 5);

    // A folder without subfolders shows its button until it is listed, then
    // loses it and is not listed again. Clicked as a user does.
    tree.resize(400, 300);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex empty = model.index(3, 0, top);
    QVERIFY(model.hasChildren(empty));
    const QRect row = tree.visualRect(empty);
    const QPoint button(row.left() - tree.indentation() / 2, row.center().y());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, button);
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(listed.last().at(1).toBool(), true);
    QCOMPARE(listed.last().at(2).toInt(), 0);
    QCOMPARE(model.listingsStarted(), 2);
    QVERIFY(!model.hasChildren(empty));
    QVERIFY(!tree.isExpanded(empty));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, button);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(empty).center());
    tree.expand(empty);
    QCOMPARE(model.listingsStarted(), 2);
    QVERIFY(!model.hasChildren(empty));

    // A folder that cannot be opened loses its button on the first try.
    const QModelIndex gone = model.index(1, 0);
    tree.expand(gone);
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(listed.last().at(1).toBool(), false);
    QVERIFY(!model.hasChildren(gone));
    QVERIFY(!tree.isExpanded(gone));
  }

  void treeExpandsABigFolderWithoutListingItOnTheGuiThread() {
    test::TempDir dir;
    const std::string big = (dir / "big").string();
    fs::create_directories(big + "/sub1");
    fs::create_directories(big + "/sub2");
#ifdef _WIN32
    constexpr int kFiles = 5000;  // wine makes files slowly; the listing is a worker's all the same
#else
    constexpr int kFiles = 50000;
#endif
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = big + "/IMG_" + std::to_string(i) + ".jpg";
      QVERIFY(std::ofstream(name).good());
    }
    CFolderTree tree({UserPlace{PlaceKind::Bookmark, big, "订单"}});
    FolderTreeModel& model = *tree.folderModel();
    QSignalSpy listed(&model, &FolderTreeModel::listed);
    const QModelIndex top = model.index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("订单"));
    tree.expand(top);
    QCOMPARE(listed.count(), 0);
    QCOMPARE(Names(model, top), QStringList{QString::fromUtf8(FolderTreeModel::kPendingText)});
    QVERIFY(listed.wait(kWaitMs));
    QCOMPARE(Names(model, top), L({"sub1", "sub2"}));
  }

  void selectingATreeItemListsItsPictures() {
    test::TempDir dir;
    const std::string folder = (dir / "photos").string();
    fs::create_directories(folder);
    WritePicture(folder + "/x.png", {20, 20}, Qt::red);
    Page p({UserPlace{PlaceKind::Pictures, folder, {}}});
    QSignalSpy listed(p.page.get(), &CBrowsePageDlg::folderListed);
    CFolderTree* tree = p.page->folderTree();
    tree->setCurrentIndex(tree->model()->index(0, 0));
    QVERIFY(listed.count() > 0 || listed.wait(kWaitMs));
    QCOMPARE(p.page->folderPath(), folder);
    QCOMPARE(tree->selectedPath(), folder);
    QCOMPARE(Names(p.model()), L({"x.png"}));
  }
};

QTEST_MAIN(BrowsePageTest)
#include "browse_page_test.moc"
