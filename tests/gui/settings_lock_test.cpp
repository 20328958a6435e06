// Closing the main window while another program holds the settings lock: the
// write gives up at its deadline, a box names the file and the reason, the window
// closes and Config.dat is unchanged.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "gui/app/path_io.h"
#include "gui/app/stat_app.h"
#include "gui/mainwnd/main_dlg.h"
#include "support/gui_fixture.h"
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

    int ready[2], release[2];
    QCOMPARE(::pipe2(ready, O_CLOEXEC), 0);
    QCOMPARE(::pipe2(release, O_CLOEXEC), 0);
    const pid_t holder = ::fork();
    QVERIFY(holder >= 0);
    if (holder == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that failed
      ::close(ready[0]);
      ::close(release[1]);
      int fd = ::open((settings / ".Config.dat.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char c = 'r';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      (void)::read(release[0], &c, 1);  // until the test closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);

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

    ::close(release[1]);
    int status = 0;
    ::waitpid(holder, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
};

QTEST_MAIN(SettingsLockTest)
#include "settings_lock_test.moc"
