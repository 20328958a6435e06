// A folder scan run for the window: pictures reach the GUI thread in walk
// order and in batches, progress follows, and a cancel or the runner's end
// leaves nothing behind.

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gui/pages/scan_runner.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;

namespace {

constexpr int kWaitMs = 60000;

// count small pictures named p00000.png, p00001.png, ...: walk order is name order.
void WritePictures(const test::TempDir& dir, int count) {
  const std::string png = test::MakePng({.width = 4, .height = 3});
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%05d.png", i);
    test::WriteBytes(dir / name, png);
  }
}

struct Recorded {
  std::vector<std::string> names;
  int batches = 0;
  int progressAfterFinish = 0;
  int picturesAfterFinish = 0;
  std::vector<ScanResult> finished;
  ScanProgress lastProgress;
};

void Record(ScanRunner& runner, Recorded& r) {
  QObject::connect(&runner, &ScanRunner::picturesReady, &runner,
                   [&r](const std::vector<ScannedPicture>& pictures) {
                     if (!r.finished.empty()) ++r.picturesAfterFinish;
                     ++r.batches;
                     for (const ScannedPicture& p : pictures) r.names.push_back(p.fileName);
                   });
  QObject::connect(&runner, &ScanRunner::progressChanged, &runner, [&r](const ScanProgress& progress) {
    if (!r.finished.empty()) ++r.progressAfterFinish;
    r.lastProgress = progress;
  });
  QObject::connect(&runner, &ScanRunner::finished, &runner,
                   [&r](const ScanResult& result) { r.finished.push_back(result); });
}

}  // namespace

class ScanRunnerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every picture once, in walk order, in batches at least the gap apart: not
  // one call per picture. The last progress counts them all; nothing follows
  // finished.
  void picturesComeInOrderAndInBatches_data() {
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("one thread") << 1u;
    QTest::newRow("a pool") << 0u;
  }
  void picturesComeInOrderAndInBatches() {
    QFETCH(unsigned, threads);
    constexpr int kPictures = 3000;
    test::TempDir dir;
    WritePictures(dir, kPictures);
    ScanRunner runner;
    Recorded r;
    Record(runner, r);
    QElapsedTimer ran;
    ran.start();
    QVERIFY(runner.Start(ScanParameters{dir.path().string(), false, threads}));
    QVERIFY(!runner.Start(ScanParameters{dir.path().string(), false, threads}));
    QTRY_COMPARE_WITH_TIMEOUT(r.finished.size(), std::size_t{1}, kWaitMs);
    const qint64 spanMs = ran.elapsed();
    QVERIFY(!runner.isRunning());
    QCOMPARE(static_cast<int>(r.names.size()), kPictures);
    for (int i = 1; i < kPictures; ++i) QVERIFY(r.names[i - 1] < r.names[i]);
    QVERIFY2(r.batches <= spanMs / ScanRunner::kBatchGap.count() + 2,
             qPrintable(QStringLiteral("%1 batches in %2 ms").arg(r.batches).arg(spanMs)));
    QCOMPARE(r.lastProgress.filesSeen, std::size_t{kPictures});
    QCOMPARE(r.lastProgress.picturesFound, std::size_t{kPictures});
    QVERIFY(!r.finished[0].cancelled);
    // Calls still on their way when the scan ended find nothing to hand on.
    QTest::qWait(3 * static_cast<int>(ScanRunner::kBatchGap.count()));
    QCOMPARE(r.picturesAfterFinish, 0);
    QCOMPARE(r.progressAfterFinish, 0);
    QCOMPARE(r.finished.size(), std::size_t{1});
  }

  // A cancel returns at once; finished follows once, says so, and no picture
  // comes after it. Cancelled before the walk began, the scan hands on none.
  void cancelEndsTheScan_data() {
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("before the walk") << true;
    QTest::newRow("at the first batch") << false;
  }
  void cancelEndsTheScan() {
    QFETCH(bool, atOnce);
    constexpr int kPictures = 3000;
    test::TempDir dir;
    WritePictures(dir, kPictures);
    ScanRunner runner;
    Recorded r;
    Record(runner, r);
    QMetaObject::Connection cancelling;
    if (!atOnce)
      cancelling = connect(&runner, &ScanRunner::picturesReady, &runner, [&runner] { runner.Cancel(); });
    QVERIFY(runner.Start(ScanParameters{dir.path().string(), false, 0}));
    if (atOnce) runner.Cancel();
    QTRY_COMPARE_WITH_TIMEOUT(r.finished.size(), std::size_t{1}, kWaitMs);
    QVERIFY(r.finished[0].cancelled);
    if (atOnce) QCOMPARE(r.names.size(), std::size_t{0});
    QVERIFY(static_cast<int>(r.names.size()) < kPictures);
    QTest::qWait(3 * static_cast<int>(ScanRunner::kBatchGap.count()));
    QCOMPARE(r.picturesAfterFinish, 0);
    QCOMPARE(r.finished.size(), std::size_t{1});
    // The runner takes the next scan.
    disconnect(cancelling);
    QVERIFY(runner.Start(ScanParameters{dir.path().string(), false, 0}));
    QTRY_COMPARE_WITH_TIMEOUT(r.finished.size(), std::size_t{2}, kWaitMs);
    QVERIFY(!r.finished[1].cancelled);
  }

  // A runner destroyed mid-scan stops it and waits for it: nothing it posted
  // runs afterwards (ASan would see it), and its folder can go at once.
  void destroyedWhileScanning() {
    auto dir = std::make_unique<test::TempDir>();
    WritePictures(*dir, 3000);
    auto runner = std::make_unique<ScanRunner>();
    QSignalSpy batches(runner.get(), &ScanRunner::picturesReady);
    QVERIFY(runner->Start(ScanParameters{dir->path().string(), false, 0}));
    QVERIFY(batches.wait(kWaitMs));
    runner.reset();
    dir.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
};

QTEST_MAIN(ScanRunnerTest)
#include "scan_runner_test.moc"
