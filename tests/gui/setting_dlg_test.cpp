/*
 * Checks the settings dialog against a main window or a bare MainState: what it shows without a
 * Config.dat, how each control changes the state and table at once, and what is written to
 * Config.dat. Each test uses a fresh temporary folder as the settings folder, and Stored reads a
 * key back from its Setting section, so the checks compare the stored text itself. Accepting,
 * rejecting and the close box all save. A RecordingLauncher is passed in for the folder-action
 * box, so ticking it only records arguments, except in the one test that runs a script through
 * ProcessRegistrarLauncher.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/settings/app_settings.h"
#include "gui/app/path_io.h"
#include "gui/app/stat_app.h"
#include "gui/controls/text_spin_box.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/state/main_state.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/settings/registrar_launcher.h"
#include "gui/settings/setting_dlg.h"
#include "support/gui_fixture.h"
#include "support/temp_dir.h"

using namespace tabulon;
using tabulon::test::Find;

namespace {

// Records each argument the dialog hands to the registrar, in call order, instead of starting
// anything.
struct RecordingLauncher : RegistrarLauncher {
  void Start(const QString& argument) override { arguments << argument; }
  QStringList arguments;
};

// Returns <missing> when the key is absent, which tells an unwritten key apart from an empty
// value.
std::string Stored(const QTemporaryDir& dir, const char* key) {
  return ProfileFile(test::ToPath(dir) / "Config.dat").GetString("Setting", key, "<missing>");
}

}  // namespace

class SettingDlgTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { CStatApp::PrepareProcess(); }

  void initialStateWithoutConfigFile() {
    QTemporaryDir dir;
    // The fresh folder has no Config.dat, so every control shows its default.
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    CSettingDlg dlg(main.state(), launcher, &main);
    QVERIFY(!Find<QCheckBox>(dlg, "runByMenuCheck")->isChecked());
    QVERIFY(!Find<QCheckBox>(dlg, "alertColorCheck")->isChecked());
    // The resolution box stays disabled until the colour box is ticked, yet already shows 254.
    QVERIFY(!Find<QLineEdit>(dlg, "alertPixEdit")->isEnabled());
    QCOMPARE(Find<QLineEdit>(dlg, "alertPixEdit")->text(), QStringLiteral("254"));
    // All twelve column boxes start ticked.
    for (int i = 1; i <= 12; ++i)
      QVERIFY(Find<QCheckBox>(dlg, QStringLiteral("columnCheck%1").arg(i).toLatin1().constData())->isChecked());
    QCOMPARE(Find<TextSpinBox>(dlg, "rowHeightEdit")->text(), QStringLiteral("55"));
    QCOMPARE(Find<QComboBox>(dlg, "unitCombo")->currentText(), QStringLiteral("厘米(cm)"));
    // The unit box shows 厘米(cm) as text while no item is current: index -1.
    QCOMPARE(Find<QComboBox>(dlg, "unitCombo")->currentIndex(), -1);
    QCOMPARE(Find<QComboBox>(dlg, "amountDecimalsCombo")->currentText(), QStringLiteral("2"));
    QCOMPARE(Find<QComboBox>(dlg, "areaDecimalsCombo")->currentText(), QStringLiteral("4"));
    QCOMPARE(Find<QLineEdit>(dlg, "printTitleEdit")->text(), QString());
    QVERIFY(launcher.arguments.isEmpty());
    // Ticking the colour mark enables the resolution box at once.
    Find<QCheckBox>(dlg, "alertColorCheck")->click();
    QVERIFY(Find<QLineEdit>(dlg, "alertPixEdit")->isEnabled());
  }

  void uncheckedColumnIsStoredAndHiddenAtTheNextStart() {
    QTemporaryDir dir;
    {
      CMainDlg main(test::ToPath(dir), {});
      RecordingLauncher launcher;
      CSettingDlg dlg(main.state(), launcher, &main);
      // Unticking hides column 3 at once by giving it width 0, before the dialog closes.
      Find<QCheckBox>(dlg, "columnCheck3")->click();
      QCOMPARE(main.resultList()->ColumnWidth(3), 0);
      dlg.show();
      // close returns true and saves; leaving the braces ends this window, so the next one reads
      // Config.dat afresh.
      QVERIFY(dlg.close());  // the close box saves like "关闭"
    }
    // blMoney holds column 3's width; 0 stores it as hidden.
    QCOMPARE(Stored(dir, "blMoney"), "0");
    CMainDlg again(test::ToPath(dir), {});
    // A new window over the same folder hides the column, and its dialog shows the box unticked.
    QVERIFY(again.resultList()->isColumnHidden(3));
    RecordingLauncher launcher;
    CSettingDlg dlg(again.state(), launcher, &again);
    QVERIFY(!Find<QCheckBox>(dlg, "columnCheck3")->isChecked());
  }

  void draggedWidthSurvivesAndRecheckingGivesTheDefault() {
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    // A width set in the view, as a drag would set it.
    main.resultList()->setColumnWidth(2, 150);
    {
      CSettingDlg dlg(main.state(), launcher, &main);
      // Even a rejected dialog stores the current widths: 150 under blFileName.
      dlg.reject();  // Escape
    }
    QCOMPARE(Stored(dir, "blFileName"), "150");
    CSettingDlg dlg(main.state(), launcher, &main);
    auto* box = Find<QCheckBox>(dlg, "columnCheck2");
    // Unticking and ticking column 2 again gives the default 200, not the dragged 150.
    box->click();
    box->click();
    QCOMPARE(main.resultList()->ColumnWidth(2), 200);
    dlg.accept();
    QCOMPARE(Stored(dir, "blFileName"), "200");
  }

  void choosingAUnitRetitlesAtOnceAndIsStored() {
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    // 3000×4500 pixels at 300 per inch give 25.40×38.10 cm.
    test::AddBatch(main.state(), {test::Picture("a", "a.jpg", "/p", 25.40, 38.10, 3000, 4500, 300)});
    CSettingDlg dlg(main.state(), launcher, &main);
    dlg.show();
    // Item 1 of the unit list is metres; headers and values change before the dialog closes.
    QVERIFY(test::ChooseFromList(Find<QComboBox>(dlg, "unitCombo"), 1));
    QCOMPARE(main.resultList()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("宽(m)"));
    // Recomputed at once: metre values, area and amount from them.
    const QAbstractItemModel* m = main.resultList()->model();
    // 25.40 cm is 0.254 m, shown as 0.25; 38.10 cm shows as 0.38.
    QCOMPARE(m->index(0, 4).data().toString(), QStringLiteral("0.25"));
    QCOMPARE(m->index(0, 5).data().toString(), QStringLiteral("0.38"));
    // Area comes from the rounded values: 0.25×0.38 = 0.0950 at four decimals, where 0.254×0.381
    // would give 0.0968.
    QCOMPARE(m->index(0, 10).data().toString(), QStringLiteral("0.0950"));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("4.75"));
    QCOMPARE(main.resultList()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("高(m)"));
    // Item 6 of the area list is 6 decimals, applied to the settings at once.
    QVERIFY(test::ChooseFromList(Find<QComboBox>(dlg, "areaDecimalsCombo"), 6));
    QCOMPARE(main.state().settings().areaDecimals, 6);
    dlg.accept();
    QCOMPARE(Stored(dir, "dw"), "米(m)");
    QCOMPARE(Stored(dir, "mj"), "6");
    // Amount decimals were never touched and are stored at their default, 2.
    QCOMPARE(Stored(dir, "je"), "2");
  }

  void typedTextsAreStoredAsTyped() {
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    // Resolutions 11 and 12 lie either side of the threshold typed below.
    test::AddBatch(main.state(), {test::Picture("a", "low.jpg", "/p", 10, 10, 100, 100, 11),
                                  test::Picture("a", "at.jpg", "/p", 10, 10, 100, 100, 12)});
    CSettingDlg dlg(main.state(), launcher, &main);
    Find<QCheckBox>(dlg, "alertColorCheck")->click();
    // Stored as typed, while the state reads the leading digits as 12.
    Find<QLineEdit>(dlg, "alertPixEdit")->setText(QStringLiteral("12ab"));
    // Free text in the editable unit box is stored as typed.
    Find<QComboBox>(dlg, "unitCombo")->setEditText(QStringLiteral("毫米"));
    Find<QLineEdit>(dlg, "printTitleEdit")->setText(QStringLiteral("王记影楼 报价单"));
    dlg.accept();
    QCOMPARE(Stored(dir, "AlertPix"), "12ab");
    QCOMPARE(Stored(dir, "blAlertColor"), "1");
    QCOMPARE(Stored(dir, "dw"), "毫米");
    QCOMPARE(Stored(dir, "PrintTile"), "王记影楼 报价单");
    QCOMPARE(main.state().settings().alertResolution, 12);
    QVERIFY(main.state().settings().alertColor);
    QCOMPARE(main.state().settings().printTitle, std::string("王记影楼 报价单"));
    QCOMPARE(main.state().model().table().alertResolution(), 12);
    main.state().model().MarkLowResolutionRows();  // as the window does after the dialog
    const QAbstractItemModel* m = main.resultList()->model();
    // Only the row below 12 is coloured; the row at exactly 12 is not.
    QCOMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 180, 255));
    QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
  }

  void rowHeightStepsWithinItsRangeAndIsCorrected_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stored");
    // The arrows move one step and stop at 1 and 300.
    QTest::newRow("arrow up") << "55" << 1 << "56";
    QTest::newRow("arrow stops at 300") << "300" << 1 << "300";
    QTest::newRow("arrow stops at 1") << "1" << -1 << "1";
    // Outside the arrows' range is the default, as Config.dat's value is read.
    QTest::newRow("typed beyond the arrows") << "301" << 0 << "55";
    QTest::newRow("taller than a page") << "5000" << 0 << "55";
    QTest::newRow("zero") << "0" << 0 << "55";
    QTest::newRow("below automatic") << "-2" << 0 << "55";
    // No number keeps the default, as an empty value in the file reads.
    QTest::newRow("not a number") << "abc" << 0 << "55";
    QTest::newRow("empty") << "" << 0 << "55";
    QTest::newRow("full-width") << "６０" << 0 << "60";
    // -1 is kept as it is: the automatic height.
    QTest::newRow("automatic") << "-1" << 0 << "-1";
  }
  void rowHeightStepsWithinItsRangeAndIsCorrected() {
    QFETCH(QString, typed);
    QFETCH(int, steps);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    CSettingDlg dlg(main.state(), launcher, &main);
    auto* box = Find<TextSpinBox>(dlg, "rowHeightEdit");
    // Text first, then the optional arrow steps; accept stores the corrected value, and the state
    // holds it as an int.
    box->setText(typed);
    if (steps) box->stepBy(steps);
    dlg.accept();
    QCOMPARE(QString::fromStdString(Stored(dir, "PrintLineHeight")), stored);
    QCOMPARE(main.state().settings().printLineHeight, stored.toInt());
  }

  void folderActionBoxStartsTheRegistrar() {
    TABULON_SKIP_ON_WINDOWS("the stand-in registrar is a shell script");
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    // A stand-in registrar that records its arguments, started the real way.
    const QString script = dir.filePath(QStringLiteral("ambrel"));
    const QString record = dir.filePath(QStringLiteral("args.txt"));
    {
      QFile f(script);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"$(dirname \"$0\")/args.txt\"\n");
      // Owner execute permission, so the launcher can run it.
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ProcessRegistrarLauncher launcher(script);
    CSettingDlg dlg(main.state(), launcher, &main);
    auto* box = Find<QCheckBox>(dlg, "runByMenuCheck");
    box->click();
    // Waiting for the file before the second click keeps the two runs apart, so AddReg is written
    // before DelReg.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 5000);
    box->click();
    // Ticking sends AddReg- joined to this test program's path; unticking sends DelReg.
    const QString expected = QStringLiteral("[AddReg-%1]\n[DelReg]\n").arg(QCoreApplication::applicationFilePath());
    QString got;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          QFile f(record);
          if (!f.open(QIODevice::ReadOnly)) return false;
          got = QString::fromUtf8(f.readAll());
          return got == expected;
        }(),
        5000);
    dlg.accept();
    // The box ended unticked, so 0 is stored.
    QCOMPARE(Stored(dir, "blRunByMenu"), "0");
    // A missing registrar is not reported and the flag still says what was asked for.
    ProcessRegistrarLauncher missing(dir.filePath(QStringLiteral("no-such-ambrel")));
    CSettingDlg again(main.state(), missing, &main);
    Find<QCheckBox>(again, "runByMenuCheck")->click();
    again.accept();
    // No box came up for the missing program, and the flag still follows the ticked box: 1.
    QCOMPARE(Stored(dir, "blRunByMenu"), "1");
  }

  // Opening a list and closing it with Escape, or tabbing through the boxes (Qt
  // then matches the typed text to an item), chooses nothing: an amount typed by
  // hand stays. Only another item picked from the list recomputes.
  void lookingAtTheListsKeepsTypedAmounts() {
    QTemporaryDir dir;
    CMainDlg main(test::ToPath(dir), {});
    RecordingLauncher launcher;
    test::AddBatch(main.state(), {test::Photo("a.jpg")});
    QAbstractItemModel* m = main.resultList()->model();
    // Typed amount 20.27 replaces row 0's computed value.
    QVERIFY(m->setData(m->index(0, 3), QStringLiteral("20.27")));
    CSettingDlg dlg(main.state(), launcher, &main);
    // No settingsChanged while only looking shows nothing was applied.
    QSignalSpy changed(&main.state(), &MainState::settingsChanged);
    dlg.show();
    // The dialog must be active so key clicks reach the popup and Tab moves focus.
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* unit = Find<QComboBox>(dlg, "unitCombo");
    unit->setFocus();
    unit->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(unit->view()->isVisible(), 5000);
    QTest::keyClick(unit->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!unit->view()->isVisible(), 5000);
    // Eight Tabs walk the focus through the dialog's boxes.
    for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Each box matched its text on the way: the index moved, nothing was chosen.
    QCOMPARE(unit->currentIndex(), 0);
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("20.27"));
    QCOMPARE(changed.count(), 0);
    // Picking the other decimals item does recompute.
    QVERIFY(test::ChooseFromList(Find<QComboBox>(dlg, "amountDecimalsCombo"), 1));
    // Item 1 of the amount list recomputes the amount, replacing 20.27.
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("4.8"));
    dlg.accept();
  }

  // Opening a number list by its arrow and pressing Enter keeps the value the
  // box shows: the open list highlights it, not the list's first item.
  void enterInAnOpenedListKeepsTheValue_data() {
    QTest::addColumn<QString>("stored");  // Config.dat's value, empty: none
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<QString>("shown");
    QTest::newRow("area decimals by default") << "" << QByteArray("areaDecimalsCombo") << "4";
    QTest::newRow("area decimals stored") << "mj=3" << QByteArray("areaDecimalsCombo") << "3";
    QTest::newRow("amount decimals by default") << "" << QByteArray("amountDecimalsCombo") << "2";
    QTest::newRow("amount decimals stored") << "je=1" << QByteArray("amountDecimalsCombo") << "1";
    QTest::newRow("unit stored") << "dw=米(m)" << QByteArray("unitCombo") << "米(m)";
  }
  void enterInAnOpenedListKeepsTheValue() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, combo);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    if (!stored.isEmpty()) {
      // key=value is split at = and written to Config.dat before the window reads it.
      const QStringList kv = stored.split(QLatin1Char('='));
      QVERIFY(ProfileFile(test::ToPath(dir) / "Config.dat")
                  .WriteString("Setting", kv[0].toStdString(), kv[1].toStdString()));
    }
    CMainDlg main(test::ToPath(dir), {});
    test::AddBatch(main.state(), {test::Photo("a.jpg")});
    const QAbstractItemModel* m = main.resultList()->model();
    // Area and amount before the list opens, compared after Enter.
    const QString area = m->index(0, 10).data().toString();
    const QString amount = m->index(0, 3).data().toString();
    const MainSettings before = main.state().settings();
    RecordingLauncher launcher;
    CSettingDlg dlg(main.state(), launcher, &main);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    auto* box = Find<QComboBox>(dlg, combo.constData());
    QCOMPARE(box->currentText(), shown);
    // The arrow sits at the right end of the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 5000);
    // The opened list highlights the current value, so Enter picks it again.
    QCOMPARE(box->view()->currentIndex().data().toString(), shown);
    QTest::keyClick(box->view(), Qt::Key_Enter);
    QTRY_VERIFY_WITH_TIMEOUT(!box->view()->isVisible(), 5000);
    QCOMPARE(box->currentText(), shown);
    const MainSettings after = main.state().settings();
    // Picking the same item again changes no setting and no cell.
    QCOMPARE(after.areaDecimals, before.areaDecimals);
    QCOMPARE(after.amountDecimals, before.amountDecimals);
    QCOMPARE(after.unit, before.unit);
    QCOMPARE(m->index(0, 10).data().toString(), area);
    QCOMPARE(m->index(0, 3).data().toString(), amount);
    dlg.accept();
  }

  // A resolution typed in full-width digits counts, and is kept in ASCII.
  void fullWidthWarningResolution() {
    QTemporaryDir dir;
    MainState state(test::ToPath(dir));
    RecordingLauncher launcher;
    {
      // No parent: the dialog works on the state alone.
      CSettingDlg dlg(state, launcher);
      // Full-width digits read as 300 and are stored in ASCII.
      Find<QLineEdit>(dlg, "alertPixEdit")->setText(QStringLiteral("３００"));
      dlg.accept();
    }
    QCOMPARE(state.settings().alertResolution, 300);
    QCOMPARE(Stored(dir, "AlertPix"), "300");
  }

  // The dialog against a state alone, without a main window.
  void dialogChangesAStateAlone() {
    QTemporaryDir dir;
    MainState state(test::ToPath(dir));
    QSignalSpy widths(&state, &MainState::columnWidthChanged);
    QSignalSpy settings(&state, &MainState::settingsChanged);
    RecordingLauncher launcher;
    {
      CSettingDlg dlg(state, launcher);
      Find<QCheckBox>(dlg, "columnCheck3")->click();
      // Unticking column 3 emits columnWidthChanged once and sets columnWidths[2] to 0.
      QCOMPARE(widths.count(), 1);
      QCOMPARE(state.settings().columnWidths[2], 0);
      dlg.show();
      // Item 2 of the unit list is inches.
      QVERIFY(test::ChooseFromList(Find<QComboBox>(dlg, "unitCombo"), 2));
      QCOMPARE(state.settings().unit, DisplayUnit::Inch);
      Find<QCheckBox>(dlg, "alertColorCheck")->click();
      Find<QLineEdit>(dlg, "alertPixEdit")->setText(QStringLiteral("300"));
      dlg.accept();
    }
    QVERIFY(state.settings().alertColor);
    QCOMPARE(state.settings().alertResolution, 300);
    QCOMPARE(state.table().alertResolution(), 300);
    // The changes made in the dialog raised at least three settingsChanged signals.
    QVERIFY(settings.count() >= 3);
    QCOMPARE(Stored(dir, "blMoney"), "0");
    QCOMPARE(Stored(dir, "AlertPix"), "300");
  }

  // Closing the dialog when Config.dat cannot be written: a box names the file.
  void unwritableConfigIsShown() {
    QTemporaryDir dir;
    // The settings folder does not exist, so writing Config.dat fails.
    MainState state(test::ToPath(dir) / "missing");
    RecordingLauncher launcher;
    {
      CSettingDlg dlg(state, launcher);
      dlg.accept();
    }
    QMessageBox* box = nullptr;
    // The failure box is found among the top-level widgets by its object name.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("writeFailureBox")) box = qobject_cast<QMessageBox*>(w);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    // The box names the config path, and the status line reports the failed save.
    QVERIFY(box->text().contains(DisplayPath(state.configPath())));
    QVERIFY(state.statusText().startsWith(QStringLiteral("状态：无法保存设置")));
    // Closed so it does not outlive the test.
    box->close();
  }
};

QTEST_MAIN(SettingDlgTest)
#include "setting_dlg_test.moc"
