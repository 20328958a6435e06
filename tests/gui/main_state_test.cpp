// The state the main window and its pages share, driven without any window: its
// operations, the signals that announce them, what it writes to Config.dat and
// how a failed write is reported.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <string>

#include "core/fs/atomic_file.h"
#include "core/settings/app_settings.h"
#include "core/settings/table_settings.h"
#include "core/table/result_columns.h"
#include "core/text/gb18030.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;

namespace {

std::string Stored(const MainState& s, const char* key) {
  return ProfileFile(s.configPath()).GetString(keys::kSection, key, "<missing>");
}

}  // namespace

class MainStateTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void startsFromConfigDat() {
    test::TempDir dir;
    QVERIFY(ProfileFile(dir / "Config.dat")
                .Write(keys::kSection, {{"dw", "英寸(inch)"}, {"mj", "2"}, {"blFileName", "0"},
                                        {"imenucheck2", "1"}}));
    MainState s(dir.path());
    QCOMPARE(s.settings().unit, DisplayUnit::Inch);
    QCOMPARE(s.settings().areaDecimals, 2);
    QCOMPARE(s.settings().columnWidths[kColFileName - 1], 0);
    QVERIFY(s.settings().mergeSameFolder);
    QCOMPARE(s.model().headerData(kColWidth, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("宽(inch)"));
    QCOMPARE(s.unitPriceText(), QStringLiteral("50.00"));
    QCOMPARE(s.statusText(), QStringLiteral("状态：就绪"));
    QVERIFY(!s.isBusy());

    // The merge option read from the file merges the next batch.
    test::AddBatch(s, {test::Photo("a.jpg"), test::Photo("b.jpg"), test::Photo("c.jpg", 10)});
    QCOMPARE(s.model().rowCount(), 2);
    QCOMPARE(s.table().totalQuantityText(), std::string("3"));
  }

  // Each setter announces a change once, and only a change.
  void settersAnnounceChangesOnce() {
    test::TempDir dir;
    MainState s(dir.path());
    QSignalSpy busy(&s, &MainState::busyChanged);
    QSignalSpy status(&s, &MainState::statusChanged);
    QSignalSpy price(&s, &MainState::unitPriceChanged);
    QSignalSpy customer(&s, &MainState::customerNameChanged);
    QSignalSpy width(&s, &MainState::columnWidthChanged);
    QSignalSpy settings(&s, &MainState::settingsChanged);

    for (int round = 0; round < 2; ++round) {
      s.SetBusy(true);
      s.SetStatusText(QStringLiteral("状态：扫描中..."));
      s.SetUnitPriceText(QStringLiteral("30"));
      s.SetCustomerName(QStringLiteral("王记影楼"));
      s.SetColumnWidth(3, 0);
    }
    QCOMPARE(busy.count(), 1);
    QCOMPARE(busy[0][0].toBool(), true);
    QCOMPARE(status.count(), 1);
    QCOMPARE(price.count(), 1);
    QCOMPARE(customer.count(), 1);
    QCOMPARE(width.count(), 1);
    QCOMPARE(width[0][0].toInt(), 3);
    QCOMPARE(width[0][1].toInt(), 0);
    QCOMPARE(settings.count(), 1);
    QCOMPARE(s.settings().columnWidths[2], 0);

    // Columns outside 1 to 12 are not stored widths.
    for (int column : {0, 13, 14, -1}) s.SetColumnWidth(column, 10);
    QCOMPARE(width.count(), 1);

    s.SetBusy(false);
    QCOMPARE(busy.count(), 2);
    QCOMPARE(busy[1][0].toBool(), false);
  }

  // Every table operation asks views to commit an open edit before it runs, and
  // the totals follow it.
  void tableOperationsCommitEditsFirst() {
    test::TempDir dir;
    MainState s(dir.path());
    QAbstractItemModelTester tester(&s.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy commits(&s, &MainState::commitEditsRequested);
    QSignalSpy totals(&s, &MainState::totalsChanged);
    QSignalSpy cleared(&s, &MainState::tableCleared);
    // A view's commit must see the table as it was before the operation.
    std::vector<std::size_t> rowsAtCommit;
    connect(&s, &MainState::commitEditsRequested, this, [&] { rowsAtCommit.push_back(s.table().rowCount()); });

    test::AddBatch(s, {test::Photo("a.jpg"), test::Photo("b.jpg")});
    QCOMPARE(s.model().rowCount(), 2);
    QCOMPARE(s.table().totalAmountText(), std::string("9.68"));

    s.SetUnitPriceText(QStringLiteral("100"));
    s.ApplyPriceToSelectedRow(1);
    QCOMPARE(s.table().cell(0, kColUnitPrice), std::string("50.00"));
    QCOMPARE(s.table().cell(1, kColUnitPrice), std::string("100"));
    s.ApplyPriceToSelectedRow(-1);  // no row selected
    s.ApplyPriceToAllRows();
    QCOMPARE(s.table().totalAmountText(), std::string("19.36"));
    QCOMPARE(s.AddEmptyRow(), 2);
    QCOMPARE(s.table().cell(2, kColUnitPrice), std::string("100"));
    s.DeleteRow(0);
    s.DeleteRow(7);  // out of range: nothing
    QCOMPARE(s.model().rowCount(), 2);
    s.ClearTable();
    QCOMPARE(s.model().rowCount(), 0);
    QCOMPARE(cleared.count(), 1);

    QCOMPARE(commits.count(), 8);
    QCOMPARE(rowsAtCommit.front(), std::size_t(2));
    QVERIFY(totals.count() >= 5);
    QCOMPARE(s.table().totalAmountText(), std::string("0.00"));
  }

  void unitAndDecimalsRefreshTheRows() {
    test::TempDir dir;
    MainState s(dir.path());
    test::AddBatch(s, {test::Photo("a.jpg")});
    QSignalSpy settings(&s, &MainState::settingsChanged);
    s.SetUnit(DisplayUnit::Inch);
    QCOMPARE(s.table().cell(0, kColWidth), std::string("10.00"));
    s.SetAreaDecimals(99);  // clamped
    QCOMPARE(s.settings().areaDecimals, kAreaDecimalsMax);
    QCOMPARE(s.table().cell(0, kColArea), std::string("0.096774"));
    s.SetAmountDecimals(0);
    QCOMPARE(s.table().cell(0, kColAmount), std::string("5"));
    QCOMPARE(settings.count(), 3);
  }

  void mergeSwitchesAreExclusiveAndStored() {
    test::TempDir dir;
    MainState s(dir.path());
    QSignalSpy settings(&s, &MainState::settingsChanged);
    QVERIFY(s.ToggleMergeSameSize());
    QVERIFY(s.settings().mergeSameSize);
    QCOMPARE(Stored(s, "imenucheck1"), std::string("1"));
    QVERIFY(s.ToggleMergeSameFolder());
    QVERIFY(!s.settings().mergeSameSize);
    QVERIFY(s.settings().mergeSameFolder);
    QCOMPARE(Stored(s, "imenucheck1"), std::string("0"));
    QCOMPARE(Stored(s, "imenucheck2"), std::string("1"));
    QCOMPARE(settings.count(), 2);
  }

  // A Config.dat that cannot be written: the switch holds for this run, the
  // caller gets the reason, and the status line says it.
  void failedWriteIsReported() {
    test::TempDir dir;
    MainState s(dir / "no-such-folder");
    QSignalSpy status(&s, &MainState::statusChanged);
    const Status result = s.ToggleMergeSameSize();
    QVERIFY(!result);
    QVERIFY(!result.message.empty());
    QVERIFY(s.settings().mergeSameSize);
    QCOMPARE(status.count(), 1);
    QVERIFY(s.statusText().contains(QString::fromStdString(result.message)));
    QVERIFY(!s.SaveColumnWidths());
    QVERIFY(!std::filesystem::exists(s.configPath()));
  }

  void customerChoiceSetsThePrice() {
    test::TempDir dir;
    test::WriteBytes(dir / "CustomInfo.dat", Utf8ToGb18030("张三\r\n30\r\n李四\r\n45\r\n"));
    MainState s(dir.path());
    test::AddBatch(s, {test::Photo("a.jpg")});
    QSignalSpy price(&s, &MainState::unitPriceChanged);
    QVERIFY(s.ChooseCustomer(QStringLiteral("李四")));
    QCOMPARE(s.unitPriceText(), QStringLiteral("45"));
    QCOMPARE(s.table().cell(0, kColUnitPrice), std::string("45"));
    QCOMPARE(price.count(), 1);
    for (const char* name : {"王五", "添加新客户...", ""}) {
      QVERIFY(!s.ChooseCustomer(QString::fromUtf8(name)));
      QCOMPARE(s.unitPriceText(), QStringLiteral("45"));
    }
  }

  // The prices read at a choice are kept for the next ones, but a list changed
  // on disk since (by the dialog, or another copy of the program) is read
  // again: the price stored now counts.
  void customerChoiceUsesThePriceStoredNow_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("price");  // empty: the choice finds nothing
    QTest::newRow("replaced by a rename, same size and time") << QStringLiteral("rename") << QStringLiteral("46");
    QTest::newRow("rewritten in place, another size") << QStringLiteral("in place") << QStringLiteral("460");
    QTest::newRow("removed") << QStringLiteral("remove") << QString();
  }
  void customerChoiceUsesThePriceStoredNow() {
    QFETCH(QString, change);
    QFETCH(QString, price);
    test::TempDir dir;
    const auto file = dir / "CustomInfo.dat";
    test::WriteBytes(file, Utf8ToGb18030("张三\r\n30\r\n李四\r\n45\r\n"));
    MainState s(dir.path());
    QVERIFY(s.ChooseCustomer(QStringLiteral("李四")));
    QCOMPARE(s.unitPriceText(), QStringLiteral("45"));
    QVERIFY(s.ChooseCustomer(QStringLiteral("张三")));
    if (change == QStringLiteral("rename")) {
      const auto modified = std::filesystem::last_write_time(file);
      QVERIFY(WriteFileAtomically(file, Utf8ToGb18030("张三\r\n30\r\n李四\r\n46\r\n")));
      std::filesystem::last_write_time(file, modified);
    } else if (change == QStringLiteral("in place")) {
      test::WriteBytes(file, Utf8ToGb18030("张三\r\n30\r\n李四\r\n460\r\n"));
    } else {
      std::filesystem::remove(file);
    }
    QCOMPARE(s.ChooseCustomer(QStringLiteral("李四")), !price.isEmpty());
    QCOMPARE(s.unitPriceText(), price.isEmpty() ? QStringLiteral("30") : price);
  }

  // Batches driven by a script of steps, as pages drive them: "S+" / "P+" start
  // a scan or a pick batch (the pick steps name the latest pick), "S:name" and
  // "P:name" hand the batch a picture, "S." and "P." finish it, "$text" types
  // a unit price. rows: the table afterwards, each "name@price".
  void batchesKeepTheirStartPriceAndOrder_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("rows");
    QTest::newRow("price typed during a scan")
        << QStringLiteral("S+ S:s1 $70 S:s2 S.") << QStringLiteral("s1@50.00 s2@50.00");
    QTest::newRow("pick during a scan follows the scan's rows")
        << QStringLiteral("S+ S:s1 $60 P+ P:p1 P. $70 S:s2 S.") << QStringLiteral("s1@50.00 s2@50.00 p1@60");
    QTest::newRow("pick started before the scan, handed over during it")
        << QStringLiteral("P+ $60 S+ S:s1 P:p1 P. S:s2 S.") << QStringLiteral("s1@60 s2@60 p1@50.00");
    QTest::newRow("pick still open when the scan ends")
        << QStringLiteral("S+ P+ P:p1 S:s1 S. P:p2 P.") << QStringLiteral("s1@50.00 p1@50.00 p2@50.00");
    QTest::newRow("picks during a scan keep their order")
        << QStringLiteral("S+ $1 P+ P:p1 P. $2 P+ P:p2 P. S:s1 S.") << QStringLiteral("s1@50.00 p1@1 p2@2");
    QTest::newRow("pick price typed while measuring")
        << QStringLiteral("P+ $80 P:p1 P.") << QStringLiteral("p1@50.00");
    QTest::newRow("finished batches take nothing")
        << QStringLiteral("S+ S. S:late P+ P. P:late") << QString();
  }
  void batchesKeepTheirStartPriceAndOrder() {
    QFETCH(QString, steps);
    QFETCH(QString, rows);
    test::TempDir dir;
    MainState s(dir.path());
    BatchId scan = 0;
    BatchId pick = 0;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
      const BatchId& batch = step.startsWith(QLatin1Char('S')) ? scan : pick;
      if (step.startsWith(QLatin1Char('$'))) {
        s.SetUnitPriceText(step.mid(1));
      } else if (step == QStringLiteral("S+")) {
        scan = s.StartBatch(BatchKind::Scan);
      } else if (step == QStringLiteral("P+")) {
        pick = s.StartBatch(BatchKind::Pick);
      } else if (step.endsWith(QLatin1Char('.'))) {
        s.FinishBatch(batch);
      } else {
        s.AddPictures(batch, {test::Photo(step.mid(2).toStdString())});
      }
    }
    QStringList table;
    for (std::size_t r = 0; r < s.table().rowCount(); ++r)
      table << QStringLiteral("%1@%2").arg(QString::fromStdString(s.table().cell(r, kColFileName)),
                                           QString::fromStdString(s.table().cell(r, kColUnitPrice)));
    QCOMPARE(table.join(QLatin1Char(' ')), rows);
    // Every batch ended: the totals count every row.
    QCOMPARE(s.table().totalQuantityText(), std::to_string(s.table().rowCount()));
  }

  // New rows keep 49 characters of the unit price, counted as characters
  // whatever their encoded length.
  void unitPriceForRowsKeeps49Characters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("short") << QStringLiteral("50.00") << QStringLiteral("50.00");
    QTest::newRow("ascii") << QString(60, QLatin1Char('9')) << QString(49, QLatin1Char('9'));
    QTest::newRow("chinese") << QStringLiteral("元").repeated(60) << QStringLiteral("元").repeated(49);
    // Outside the basic plane: two UTF-16 units, one character.
    QTest::newRow("astral") << QStringLiteral("😀").repeated(50) << QStringLiteral("😀").repeated(49);
    QTest::newRow("exactly 49") << QStringLiteral("😀").repeated(49) << QStringLiteral("😀").repeated(49);
  }

  void unitPriceForRowsKeeps49Characters() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    test::TempDir dir;
    MainState s(dir.path());
    s.SetUnitPriceText(typed);
    QCOMPARE(QString::fromStdString(s.UnitPriceForRows()), kept);
    QCOMPARE(UnitPriceForNewRows(typed.toStdString()), kept.toStdString());
  }
};

QTEST_MAIN(MainStateTest)
#include "main_state_test.moc"
