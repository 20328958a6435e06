// Closing the main window while another program holds the settings lock: the
// write gives up at its deadline, a box names the file and the reason, the window
// closes and Config.dat is unchanged.
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/path_io.h"
#include "gui/app/stat_app.h"
#include "gui/mainwnd/main_dlg.h"
#include "support/gui_fixture.h"
#include "support/lock_holder.h"
#include "support/temp_dir.h"

using namespace tabulon;

class SettingsLockTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  void closingDoesNotWaitForAHeldLock() {
    QTemporaryDir dir;
    const std::filesystem::path settings = test::ToPath(dir);
    const std::string before = "[Setting]\r\nblMoney=0\r\n";
    test::WriteBytes(settings / "Config.dat", before);
    CMainDlg w{settings, {}};
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    test::LockHolder holder(settings / ".Config.dat.lock");
    QVERIFY(holder.holding());

    // Returns only after the write gave up and the box was answered: without a
    // deadline this never ends.
    QString shown;
    test::WhenModalShows<QMessageBox>([&](QMessageBox* box) {
      shown = box->text();
      box->accept();
    });
    QVERIFY(w.close());
    QVERIFY2(shown.contains(DisplayPath(settings / "Config.dat")), qPrintable(shown));
    QVERIFY2(shown.count(QLatin1Char('\n')) >= 1 && !shown.section(QLatin1Char('\n'), 1).trimmed().isEmpty(),
             qPrintable(shown));
    QVERIFY(!w.isVisible());
    QCOMPARE(test::ReadBytes(settings / "Config.dat"), before);

    QVERIFY(holder.Release());
  }
};

QTEST_MAIN(SettingsLockTest)
#include "settings_lock_test.moc"
