/*
 * Settings dialog over MainState. Build creates the widgets, and Load fills them from the config
 * file's stored texts. The constructor then connects the controls that act at once: the menu check
 * starts the registrar, the column checks set widths, and combo choices set the unit and decimals.
 * Everything else waits for done(), which runs Save once. Save folds the widgets into a copy of
 * the state's settings, updates the state, writes every shown key to the config file and reports a
 * failed write.
 */
#include "gui/settings/setting_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/app_settings.h"
#include "core/table/result_columns.h"
#include "core/text/number_text.h"
#include "gui/controls/choice_combo_box.h"
#include "gui/controls/text_spin_box.h"
#include "gui/controls/write_failure_box.h"
#include "gui/settings/registrar_launcher.h"
#include "gui/state/main_state.h"

namespace tabulon {

namespace {

// Box i stands for column i + 1; the constructor's width connections and Save's width list use the
// same order.
const char* const kColumnBoxTexts[kStoredColumnCount] = {
    "文件夹名", "文件名", "金额", "宽", "高", "数量",
    "像素尺寸", "分辨率", "色深", "面积", "单价", "文件路径"};

QString Text(const std::string& s) { return QString::fromStdString(s); }
std::string Bytes(const QString& s) { return s.toStdString(); }

// The combo is editable with NoInsert, so text typed into it is kept as edit text, and saved as
// such, without becoming a new item.
ChoiceComboBox* MakeCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* combo = new ChoiceComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (const char* item : items) combo->addItem(QString::fromUtf8(item));
  return combo;
}

}  // namespace

CSettingDlg::CSettingDlg(MainState& state, RegistrarLauncher& registrar, QWidget* parent)
    : QDialog(parent), m_state(state), m_registrar(registrar) {
  setObjectName(QStringLiteral("settingDlg"));
  setWindowTitle(QStringLiteral("设置"));
  Build();
  Load();

  // Only user clicks move the enabled state; Load sets the starting state from the stored key.
  connect(m_alertColor, &QCheckBox::clicked, m_alertPix, &QWidget::setEnabled);
  // Each click starts the registrar at once with the add or the remove argument; the check state
  // itself is also written by Save.
  connect(m_runByMenu, &QCheckBox::clicked, this,
          [this](bool on) { m_registrar.Start(RegistrarArgument(on)); });
  for (int i = 0; i < kStoredColumnCount; ++i) {
    const int column = i + 1;
    connect(m_columns[static_cast<std::size_t>(i)], &QCheckBox::clicked, this, [this, column](bool on) {
      // Unchecking hides a column with width 0. Checking gives it DefaultShownWidth, not the width
      // it had before.
      m_state.SetColumnWidth(column, on ? DefaultShownWidth(column) : 0);
    });
  }
  // Only choosing another item takes effect at once; typed text waits for the
  // file. The box's own index also moves when typed text matches an item as
  // the focus leaves it, which is not a choice.
  auto onChoice = [this](ChoiceComboBox* combo, auto apply) {
    // Each combo's lambda holds its own chosen, starting at -1. Choosing index 2 and then 2 again
    // applies once; choosing 1 next applies again.
    connect(combo, &ChoiceComboBox::itemChosen, this, [apply, chosen = -1](int index) mutable {
      if (index == chosen) return;
      chosen = index;
      apply(index);
    });
  };
  // The cast makes item i mean DisplayUnit value i, so the items' order has to follow the enum's
  // order.
  onChoice(m_unit, [this](int index) { m_state.SetUnit(static_cast<DisplayUnit>(index)); });
  // The items are 0 up to the maximum, so the chosen index is the number of decimals itself.
  onChoice(m_amountDecimals, [this](int index) { m_state.SetAmountDecimals(index); });
  onChoice(m_areaDecimals, [this](int index) { m_state.SetAreaDecimals(index); });
}

void CSettingDlg::Build() {
  m_runByMenu = new QCheckBox(QStringLiteral("在系统文件夹的右键菜单中添加“用Orvane图片尺寸工具扫描...”"), this);
  m_runByMenu->setObjectName(QStringLiteral("runByMenuCheck"));
  m_alertColor = new QCheckBox(QStringLiteral("当扫描图片的分辨率低于"), this);
  m_alertColor->setObjectName(QStringLiteral("alertColorCheck"));
  m_alertPix = new QLineEdit(this);
  m_alertPix->setObjectName(QStringLiteral("alertPixEdit"));
  m_alertPix->setFixedWidth(80);

  auto* alertRow = new QHBoxLayout;
  alertRow->addWidget(m_alertColor);
  alertRow->addWidget(m_alertPix);
  alertRow->addWidget(new QLabel(QStringLiteral("像素/英寸时显示警告色"), this));
  alertRow->addStretch(1);

  auto* group = new QGroupBox(QStringLiteral("扫描结果中显示以下列"), this);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < kStoredColumnCount; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kColumnBoxTexts[i]), group);
    box->setObjectName(QStringLiteral("columnCheck%1").arg(i + 1));
    m_columns[static_cast<std::size_t>(i)] = box;
    // Three boxes per row: box i = 4 lands in row 1, column 1.
    grid->addWidget(box, i / 3, i % 3);
  }

  m_unit = MakeCombo(this, "unitCombo", {"厘米(cm)", "米(m)", "英寸(inch)"});
  m_amountDecimals = MakeCombo(this, "amountDecimalsCombo", {});
  m_areaDecimals = MakeCombo(this, "areaDecimalsCombo", {});
  // The bound is inclusive, so index and value agree from 0 to the maximum.
  for (int i = 0; i <= kAmountDecimalsMax; ++i) m_amountDecimals->addItem(QString::number(i));
  for (int i = 0; i <= kAreaDecimalsMax; ++i) m_areaDecimals->addItem(QString::number(i));
  auto* unitRow = new QHBoxLayout;
  unitRow->addWidget(new QLabel(QStringLiteral("长、宽单位"), this));
  unitRow->addWidget(m_unit);
  unitRow->addSpacing(12);
  unitRow->addWidget(new QLabel(QStringLiteral("总金额保留"), this));
  unitRow->addWidget(m_amountDecimals);
  unitRow->addWidget(new QLabel(QStringLiteral("位小数"), this));
  unitRow->addSpacing(12);
  unitRow->addWidget(new QLabel(QStringLiteral("面积保留"), this));
  unitRow->addWidget(m_areaDecimals);
  unitRow->addWidget(new QLabel(QStringLiteral("位小数"), this));
  unitRow->addStretch(1);

  m_rowHeight = new TextSpinBox(this);
  m_rowHeight->setObjectName(QStringLiteral("rowHeightEdit"));
  m_rowHeight->SetRange(1, 300);
  m_rowHeight->setFixedWidth(80);
  auto* heightRow = new QHBoxLayout;
  heightRow->addWidget(new QLabel(QStringLiteral("打印行高"), this));
  heightRow->addWidget(m_rowHeight);
  heightRow->addWidget(new QLabel(QStringLiteral("打印列宽请直接在主界面列表中拖动调整"), this));
  heightRow->addStretch(1);

  m_printTitle = new QLineEdit(this);
  m_printTitle->setObjectName(QStringLiteral("printTitleEdit"));
  m_printFooter = new QLineEdit(this);
  m_printFooter->setObjectName(QStringLiteral("printFooterEdit"));
  auto* printGrid = new QGridLayout;
  printGrid->addWidget(new QLabel(QStringLiteral("打印标题"), this), 0, 0);
  printGrid->addWidget(m_printTitle, 0, 1);
  printGrid->addWidget(new QLabel(QStringLiteral("打印落款"), this), 1, 0);
  printGrid->addWidget(m_printFooter, 1, 1);

  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  // As the default button, Enter accepts the dialog, and that goes through done() and saves.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch(1);
  closeRow->addWidget(close);

  auto* v = new QVBoxLayout(this);
  v->addWidget(m_runByMenu);
  v->addLayout(alertRow);
  v->addWidget(group);
  v->addLayout(unitRow);
  v->addLayout(heightRow);
  v->addLayout(printGrid);
  v->addLayout(closeRow);
}

void CSettingDlg::Load() {
  // The dialog shows the file's texts as stored, not the state's settings.
  const ProfileFile file = m_state.ConfigFile();
  m_runByMenu->setChecked(ReadInt(file, keys::kRunByMenu) != 0);
  const bool alert = ReadInt(file, keys::kAlertColor) != 0;
  m_alertColor->setChecked(alert);
  m_alertPix->setEnabled(alert);
  // As check states a missing column key counts as shown.
  for (std::size_t i = 0; i < kStoredColumnCount; ++i)
    m_columns[i]->setChecked(file.GetInt(keys::kSection, keys::kColumnWidths[i].name, 1) != 0);
  m_alertPix->setText(Text(ReadText(file, keys::kAlertPix)));
  m_printTitle->setText(Text(ReadText(file, keys::kPrintTitle)));
  m_printFooter->setText(Text(ReadText(file, keys::kPrintFooter)));
  // The stored text is shown as it is; only a missing key falls back to the default number written
  // as text.
  m_rowHeight->setText(Text(file.GetString(keys::kSection, keys::kPrintLineHeight.name,
                                           std::to_string(keys::kPrintLineHeight.defaultValue))));
  // Only the texts are set; no item is selected.
  const std::pair<QComboBox*, const TextKey*> combos[] = {
      {m_unit, &keys::kUnit}, {m_amountDecimals, &keys::kAmountDecimals}, {m_areaDecimals, &keys::kAreaDecimals}};
  for (auto [combo, key] : combos) {
    combo->setCurrentIndex(-1);
    combo->setEditText(Text(ReadText(file, *key)));
  }
}

void CSettingDlg::Save() {
  // The copy starts from the state, so its column widths already include the changes the column
  // checks made at once.
  MainSettings s = m_state.settings();
  s.runByMenu = m_runByMenu->isChecked();
  s.alertColor = m_alertColor->isChecked();
  // Numbers typed with a Chinese input method are kept in ASCII.
  const std::string alertPix = AsciiNumberText(Bytes(m_alertPix->text()));
  const std::string rowHeight = AsciiNumberText(Bytes(m_rowHeight->text()));
  // The alert resolution is parsed from the ASCII text, and that same ASCII text is what gets
  // stored under the key.
  s.alertResolution = ParseInt(alertPix);
  s.printTitle = Bytes(m_printTitle->text());
  s.printFooter = Bytes(m_printFooter->text());
  // A height pagination cannot use is corrected; the corrected value is what is
  // kept. A box without a number keeps the default, which is what an empty value
  // in the file reads as.
  s.printLineHeight = StartsWithNumber(rowHeight) ? CorrectPrintRowHeight(ParseInt(rowHeight))
                                                  : keys::kPrintLineHeight.defaultValue;
  m_state.UpdateSettings(s);

  ProfileEntries entries;
  entries.emplace_back(keys::kRunByMenu.name, s.runByMenu ? "1" : "0");
  entries.emplace_back(keys::kAlertColor.name, s.alertColor ? "1" : "0");
  // The widths come from the state, not from the check boxes, so a hidden column is written as 0
  // and a shown one as its width.
  const StoredColumnWidths& widths = s.columnWidths;
  for (std::size_t i = 0; i < kStoredColumnCount; ++i)
    entries.emplace_back(keys::kColumnWidths[i].name, std::to_string(widths[i]));
  entries.emplace_back(keys::kAlertPix.name, alertPix);
  entries.emplace_back(keys::kPrintTitle.name, s.printTitle);
  entries.emplace_back(keys::kPrintFooter.name, s.printFooter);
  entries.emplace_back(keys::kPrintLineHeight.name, std::to_string(s.printLineHeight));
  // Each combo is written as its current text, chosen or typed, with no check that it matches an
  // item.
  entries.emplace_back(keys::kUnit.name, Bytes(m_unit->currentText()));
  entries.emplace_back(keys::kAmountDecimals.name, Bytes(m_amountDecimals->currentText()));
  entries.emplace_back(keys::kAreaDecimals.name, Bytes(m_areaDecimals->currentText()));
  // A file that cannot be written changes nothing on disk; the state holds the
  // values until the program ends. The user just asked for them to be kept: say so.
  if (Status status = m_state.WriteConfig(entries); !status)
    ShowWriteFailure(parentWidget(), m_state.configPath(), status);
}

void CSettingDlg::done(int result) {
  // Accept, reject, Esc and the close box all end in done(). m_saved keeps a second call from
  // saving and writing the file again.
  if (!m_saved) {
    m_saved = true;
    Save();
  }
  QDialog::done(result);
}

}  // namespace tabulon
