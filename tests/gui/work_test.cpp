// Results of worker threads reaching the GUI thread: the poster bound to a
// receiver, and the batches a fast producer's output is gathered into.

#include <QElapsedTimer>
#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "gui/work/batch_poster.h"
#include "gui/work/gui_poster.h"

using namespace tabulon;
using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 20000;

// A receiver whose state the posted calls write: a call that ran after it
// was destroyed is a use after free (ASan).
class Receiver : public QObject {
 public:
  int calls = 0;
};

// Collects what a BatchPoster delivers.
struct Deliveries {
  std::vector<int> items;
  int count = 0;
  QElapsedTimer sinceFirst;
};

}  // namespace

class WorkTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A call queued before the receiver went never runs, and one posted after
  // is not posted at all: the worker learns that the receiver is gone.
  void postingAfterTheReceiverDiedPostsNothing_data() {
    QTest::addColumn<bool>("workerPosting");
    QTest::newRow("queued from the GUI thread") << false;
    QTest::newRow("a worker posting throughout") << true;
  }
  void postingAfterTheReceiverDiedPostsNothing() {
    QFETCH(bool, workerPosting);
    auto* receiver = new Receiver;
    std::shared_ptr<GuiPoster> poster = GuiPoster::For(receiver);
    bool ranLate = false;
    QVERIFY(poster->Post([receiver] { ++receiver->calls; }));
    QTRY_COMPARE_WITH_TIMEOUT(receiver->calls, 1, kWaitMs);

    std::atomic<bool> refused{false};
    std::atomic<int> posted{0};
    std::thread worker;
    if (workerPosting) {
      worker = std::thread([&, poster] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < deadline) {
          if (!poster->Post([receiver] { ++receiver->calls; })) {
            refused = true;
            return;
          }
          ++posted;
        }
      });
      QTRY_VERIFY_WITH_TIMEOUT(posted.load() > 1000, kWaitMs);
    }
    QVERIFY(poster->Post([&ranLate] { ranLate = true; }));
    delete receiver;
    QVERIFY(!poster->attached());
    QVERIFY(!poster->Post([&ranLate] { ranLate = true; }));
    if (worker.joinable()) {
      worker.join();
      QVERIFY(refused.load());
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!ranLate);
  }

  // A producer far faster than the window: every item arrives once, in the
  // order added, in batches at least the gap apart (not one call per item).
  void batchesKeepOrderAndComeNoCloserThanTheGap_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("gapMs");
    QTest::newRow("a big scan") << 100000 << 50;
    QTest::newRow("a short gap") << 20000 << 5;
    QTest::newRow("no gap") << 20000 << 0;
  }
  void batchesKeepOrderAndComeNoCloserThanTheGap() {
    QFETCH(int, items);
    QFETCH(int, gapMs);
    QObject receiver;
    Deliveries got;
    auto batches =
        BatchPoster<int>::Make(&receiver, std::chrono::milliseconds(gapMs), [&got](std::vector<int> batch) {
          if (got.count++ == 0) got.sinceFirst.start();
          got.items.insert(got.items.end(), batch.begin(), batch.end());
        });
    std::thread producer([batches, items] {
      for (int i = 0; i < items; ++i) batches->Add(i);
    });
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(got.items.size()), items, kWaitMs);
    const qint64 spanMs = got.sinceFirst.elapsed();
    producer.join();
    for (int i = 0; i < items; ++i) QCOMPARE(got.items[static_cast<std::size_t>(i)], i);
    if (gapMs > 0) {
      QVERIFY2(got.count <= spanMs / gapMs + 2,
               qPrintable(QStringLiteral("%1 deliveries in %2 ms").arg(got.count).arg(spanMs)));
    }
  }

  // Requests without items (progress) are coalesced, and the last one is never
  // lost: a delivery follows it.
  void requestsCoalesceAndTheLastOneIsDelivered() {
    QObject receiver;
    std::atomic<int> requested{0};
    int seenAtLastDelivery = -1;
    int count = 0;
    auto batches = BatchPoster<int>::Make(&receiver, 20ms, [&](std::vector<int> batch) {
      QVERIFY(batch.empty());
      ++count;
      seenAtLastDelivery = requested.load();
    });
    constexpr int kRequests = 200000;
    std::thread producer([&, batches] {
      for (int i = 0; i < kRequests; ++i) {
        requested.store(i + 1);
        batches->Request();
      }
    });
    QTRY_COMPARE_WITH_TIMEOUT(seenAtLastDelivery, kRequests, kWaitMs);
    producer.join();
    QVERIFY2(count < kRequests / 100, qPrintable(QString::number(count)));
  }

  // Flush hands everything over at once; the call a request queued earlier
  // then finds nothing to deliver.
  void flushDeliversAtOnceAndLeavesNothingBehind() {
    QObject receiver;
    Deliveries got;
    auto batches = BatchPoster<int>::Make(&receiver, 10s, [&got](std::vector<int> batch) {
      ++got.count;
      got.items.insert(got.items.end(), batch.begin(), batch.end());
    });
    for (int i = 0; i < 3; ++i) batches->Add(i);
    batches->Flush();
    QCOMPARE(got.count, 1);
    QCOMPARE(got.items, (std::vector<int>{0, 1, 2}));
    // Queued after the requests' call: when it runs, that call ran too.
    bool marker = false;
    GuiPoster::For(&receiver)->Post([&marker] { marker = true; });
    QTRY_VERIFY_WITH_TIMEOUT(marker, kWaitMs);
    QCOMPARE(got.count, 1);
    // Within the gap, a new item waits for it; Flush takes it at once.
    marker = false;
    batches->Add(3);
    GuiPoster::For(&receiver)->Post([&marker] { marker = true; });
    QTRY_VERIFY_WITH_TIMEOUT(marker, kWaitMs);
    QCOMPARE(got.count, 1);
    batches->Flush();
    QCOMPARE(got.count, 2);
    QCOMPARE(got.items, (std::vector<int>{0, 1, 2, 3}));
  }

  // A batch poster whose receiver is gone delivers nothing, while its producer
  // goes on adding.
  void batchesStopWithTheReceiver() {
    auto* receiver = new Receiver;
    auto batches = BatchPoster<int>::Make(receiver, 1ms, [receiver](std::vector<int> batch) {
      receiver->calls += static_cast<int>(batch.size());
    });
    std::atomic<bool> stop{false};
    std::thread producer([&stop, batches] {
      for (int i = 0; !stop.load(); ++i) batches->Add(i);
    });
    QTRY_VERIFY_WITH_TIMEOUT(receiver->calls > 1000, kWaitMs);
    delete receiver;
    // Timers and calls of the gone receiver: none runs (ASan would see it).
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents();
    }
    stop = true;
    producer.join();
  }
};

QTEST_MAIN(WorkTest)
#include "work_test.moc"
