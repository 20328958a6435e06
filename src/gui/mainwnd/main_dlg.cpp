/*
 * Builds and wires the main window: a top row of command buttons and the customer selector, a
 * middle area with the tabbed pages, totals row, preview and result list, and a status line.
 * MainState holds the table, model and settings. ConnectState ties its signals to the widgets and
 * the widgets' edits back to it, and m_applyingWidth keeps column widths from echoing between the
 * two. The customer list is read on a worker pool and posted back, and a fill counter makes sure
 * only the newest read is adopted. On close, the window place and thumbnail choice are saved once
 * through the state.
 */
#include "gui/mainwnd/main_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QListView>
#include <QScreen>
#include <QStringListModel>

#include <algorithm>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/home_page.h"
#include "core/settings/settings_dir.h"
#include "core/customers/customer_file.h"
#include "core/customers/customer_prices.h"
#include "core/text/number_text.h"
#include "gui/app/desktop.h"
#include "gui/app/path_io.h"
#include "gui/controls/app_icons.h"
#include "gui/controls/choice_combo_box.h"
#include "gui/controls/write_failure_box.h"
#include "gui/controls/link_label.h"
#include "gui/controls/prompt_box.h"
#include "gui/controls/tool_button.h"
#include "gui/export/export_commands.h"
#include "gui/mainwnd/about_dlg.h"
#include "gui/mainwnd/middle_area.h"
#include "gui/mainwnd/preview_pane.h"
#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"
#include "gui/pages/browse_page_dlg.h"
#include "gui/pages/calc_page_dlg.h"
#include "gui/pages/scan_page_dlg.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"
#include "gui/settings/registrar_launcher.h"
#include "gui/settings/setting_dlg.h"

namespace tabulon {

namespace {

// Large buttons get 24-pixel icons and small ones get 16-pixel icons. The option's second field is
// false for each button made here.
QToolButton* MakeButton(const QString& text, ButtonIcon icon, const char* name, QWidget* parent,
                        bool large) {
  return MakeToolButton(text, icon, name, parent, {large ? QSize(24, 24) : QSize(16, 16), false});
}

// addAction makes the menu the action's parent. name is read as Latin-1.
QAction* MakeAction(QMenu* menu, const QString& text, const char* name) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

}  // namespace

// Order matters here. The list gets its model before stored widths are applied. The tabs, top row
// and totals row exist before MiddleArea takes them. ConnectState comes after the row builders,
// because it connects m_unitPrice and m_customers.
CMainDlg::CMainDlg(std::filesystem::path settingsDir, std::filesystem::path startFolder,
                   QWidget* parent)
    : QWidget(parent),
      m_state(std::make_unique<MainState>(std::move(settingsDir))),
      m_startFolder(std::move(startFolder)),
      m_desktop(std::make_shared<SystemDesktop>()),
      m_registrar(std::make_shared<ProcessRegistrarLauncher>()) {
  setObjectName(QStringLiteral("mainDlg"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(AppIcon());
  // Closing hides the window rather than deleting it, so closeEvent can run more than once;
  // m_saved in closeEvent handles that.
  setAttribute(Qt::WA_DeleteOnClose, false);

  m_list = new CResultList;
  m_list->setObjectName(QStringLiteral("resultList"));
  // The list shows the state's own model; the destructor detaches it again.
  m_list->setModel(&m_state->model());
  m_preview = new PreviewPane;
  m_preview->setObjectName(QStringLiteral("previewPane"));
  m_tabs = new QTabWidget;
  m_tabs->setObjectName(QStringLiteral("tabStrip"));
  // BuildTabs needs m_state (for the scan page and the thumbnail setting) and m_tabs, both made
  // above.
  BuildTabs();

  QWidget* top = BuildTopRow();
  QWidget* totals = BuildTotalsRow();
  m_middle = new MiddleArea(m_tabs, totals, m_preview, m_list);
  m_middle->setObjectName(QStringLiteral("middleArea"));

  m_status = new QLabel(QStringLiteral("状态：就绪"));
  m_status->setObjectName(QStringLiteral("statusLabel"));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(11, 8, 11, 6);
  outer->setSpacing(6);
  outer->addWidget(top);
  outer->addWidget(m_middle, 1);
  outer->addWidget(m_status);

  BuildMenus();
  m_list->ApplyStoredWidths(m_state->settings().columnWidths);
  // The state holds the widths as the list took them.
  for (int c = 1; c <= kStoredColumnCount; ++c) m_state->SetColumnWidth(c, m_list->ColumnWidth(c));
  // SyncMergeChecks runs after BuildMenus has made the merge actions, and again on each
  // settingsChanged.
  SyncMergeChecks();
  ConnectState();
  ConnectRowOperations();
  // The preview follows the current row however it moves (clicks, keys, a
  // delete); a click on the current row looks at its file again.
  connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { ShowPreviewOfRow(current.isValid() ? current.row() : -1); });
  // A merge resets the rows and leaves no current row, without announcing it.
  connect(&m_state->model(), &QAbstractItemModel::modelReset, this, [this] { ShowPreviewOfRow(-1); });
  connect(m_list, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { ShowPreviewOfRow(index.row()); });
  // Viewport events pass through this window's eventFilter first.
  m_list->viewport()->installEventFilter(this);

  // Starts the background read; until it lands, the selector lists only the add-customer item.
  FillCustomerSelector();
  UpdateTotalsLabels();
  // This is the default size; RestorePlace replaces it when a place is stored.
  resize(1000, 640);
  RestorePlace();
}

// A stored width or height of 0 or less means nothing is stored, and the window keeps the 1000 by
// 640 default. The position is restored only when some screen contains the stored rectangle's
// center; otherwise only the size is used.
void CMainDlg::RestorePlace() {
  const WindowPlace& place = m_state->settings().window;
  if (place.width <= 0 || place.height <= 0) return;
  const QRect stored(place.left, place.top, place.width, place.height);
  // A screen that was there last time may be gone: then the window opens on
  // the primary screen where the window manager puts it. Either way a stored
  // size larger than the screen (a damaged or hand-made Config.dat) is cut to it.
  QScreen* screen = QGuiApplication::screenAt(stored.center());
  QScreen* shows = screen ? screen : QGuiApplication::primaryScreen();
  // With no screen at all, the size is only raised to the minimum and is not bounded.
  const QRect fitted = shows ? FitToScreen(stored, shows->availableGeometry(), minimumSizeHint())
                             : QRect(stored.topLeft(), stored.size().expandedTo(minimumSizeHint()));
  resize(fitted.size());
  if (screen) move(fitted.topLeft());
  // The normal size and position are set first, and maximizing lays on top of them.
  if (place.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

// The size is raised to the minimum, then cut to the available area. Because it is cut last, the
// clamp's upper bound is never below its lower bound. For example, stored (-100, 50, 3000x900) on
// available (0, 0, 1920x1040) gives size 1920x900, left clamp(-100, 0, 0) = 0 and top clamp(50, 0,
// 140) = 50, so (0, 50, 1920x900).
QRect CMainDlg::FitToScreen(QRect stored, QRect available, QSize minimum) {
  const QSize size = stored.size().expandedTo(minimum).boundedTo(available.size());
  const int left = std::clamp(stored.left(), available.left(), available.left() + available.width() - size.width());
  const int top = std::clamp(stored.top(), available.top(), available.top() + available.height() - size.height());
  return QRect(QPoint(left, top), size);
}

// An open cell edit is dropped before anything goes: its focus-out would
// otherwise commit into a model and window that are being destroyed.
CMainDlg::~CMainDlg() {
  m_list->CancelCellEdit();
  // The list is a child widget, deleted by the QWidget base after the members, and so after
  // m_state. Detaching here keeps it from reaching the state's model once that is gone.
  m_list->setModel(nullptr);
}

// Export commands ask desktop() on each run, so a desktop set here also applies to later exports.
void CMainDlg::SetDesktop(std::shared_ptr<Desktop> desktop) { m_desktop = std::move(desktop); }

void CMainDlg::ConnectState() {
  MainState* s = m_state.get();
  // A commit request from the state reaches the list's open cell editor.
  connect(s, &MainState::commitEditsRequested, m_list, &CResultList::CommitCellEdit);
  connect(s, &MainState::totalsChanged, this, &CMainDlg::UpdateTotalsLabels);
  // Posted: the edit is committed from focus and scroll handlers, which a modal
  // box must not run inside.
  connect(&s->model(), &ResultTableModel::editRefused, this,
          [this](const QString& message) { ShowPrompt(this, QMessageBox::NoIcon, message); },
          Qt::QueuedConnection);
  connect(s, &MainState::statusChanged, m_status, &QLabel::setText);
  // The table commands are off while the state is busy.
  connect(s, &MainState::busyChanged, this, [this](bool busy) { SetTableCommandsEnabled(!busy); });
  connect(s, &MainState::settingsChanged, this, &CMainDlg::SyncMergeChecks);
  // Clearing the table empties the preview.
  connect(s, &MainState::tableCleared, this, [this] { m_preview->SetPath({}); });
  connect(s, &MainState::columnWidthChanged, this, [this](int column, int width) {
    // m_applyingWidth marks widths that come from the state, so the sectionResized handler below
    // does not write them back.
    m_applyingWidth = true;
    m_list->SetColumnWidth(column, width);
    m_applyingWidth = false;
  });
  // Widths dragged in the list are the state's widths too.
  connect(m_list->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (!m_applyingWidth) m_state->SetColumnWidth(column, m_list->ColumnWidth(column));
  });
  connect(s, &MainState::unitPriceChanged, this, [this](const QString& text) {
    // Only a differing text is set, so a change that started in this edit does not come back to
    // it.
    if (m_unitPrice->text() != text) m_unitPrice->setText(text);
  });
  connect(m_unitPrice, &QLineEdit::textChanged, s, &MainState::SetUnitPriceText);
  // A price typed with a Chinese input method is shown in ASCII once committed.
  connect(m_unitPrice, &QLineEdit::editingFinished, this, [this] {
    // setText fires textChanged, so the state also receives the converted text.
    const QString ascii = QString::fromStdString(AsciiNumberText(m_unitPrice->text().toStdString()));
    if (ascii != m_unitPrice->text()) m_unitPrice->setText(ascii);
  });
  connect(s, &MainState::customerNameChanged, this, [this](const QString& name) {
    // setEditText is used because the name need not be one of the list's items.
    if (m_customers->currentText() != name) m_customers->setEditText(name);
  });
  // currentTextChanged covers both a picked item and typed text.
  connect(m_customers, &QComboBox::currentTextChanged, s, &MainState::SetCustomerName);
}

// The export and merge buttons get their menus later, in BuildMenus; settings, print and exit are
// connected here.
QWidget* CMainDlg::BuildTopRow() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("topRow"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  m_settingsButton = MakeButton(QStringLiteral("设置"), ButtonIcon::Settings, "settingsButton", row, true);
  m_printButton = MakeButton(QStringLiteral("打印"), ButtonIcon::Print, "printButton", row, true);
  m_exportButton = MakeButton(QStringLiteral("导出"), ButtonIcon::Export, "exportButton", row, true);
  m_mergeButton = MakeButton(QStringLiteral("合并"), ButtonIcon::Merge, "mergeButton", row, true);
  auto* exitButton = MakeButton(QStringLiteral("退出"), ButtonIcon::Exit, "exitButton", row, true);
  auto* helpButton = MakeButton(QStringLiteral("帮助"), ButtonIcon::Help, "helpButton", row, true);
  // Exit goes through close, and so through closeEvent and its save.
  connect(exitButton, &QToolButton::clicked, this, &QWidget::close);

  auto* separator = new QFrame(row);
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);

  auto* customerLabel = new QLabel(QStringLiteral("客户"), row);
  m_customers = new ChoiceComboBox(row);
  m_customers->setObjectName(QStringLiteral("customerSelector"));
  m_customers->setEditable(true);
  // Typed names are not added to the list; the list is only what FillCustomerSelector sets.
  m_customers->setInsertPolicy(QComboBox::NoInsert);
  m_customers->setMinimumWidth(200);
  m_customerNames = new QStringListModel(m_customers);
  m_customers->setModel(m_customerNames);
  // Rows of one height: the open list does not measure every name first.
  if (auto* list = qobject_cast<QListView*>(m_customers->view())) list->setUniformItemSizes(true);

  for (QWidget* w : {static_cast<QWidget*>(m_settingsButton), static_cast<QWidget*>(m_printButton),
                     static_cast<QWidget*>(m_exportButton), static_cast<QWidget*>(m_mergeButton)})
    h->addWidget(w);
  h->addWidget(separator);
  h->addWidget(customerLabel);
  h->addWidget(m_customers);
  // The stretch pushes exit and help to the right end of the row.
  h->addStretch(1);
  h->addWidget(exitButton);
  h->addWidget(helpButton);

  connect(m_settingsButton, &QToolButton::clicked, this, &CMainDlg::OpenSettings);
  connect(m_printButton, &QToolButton::clicked, this, &CMainDlg::Print);

  auto* helpMenu = new QMenu(helpButton);
  QAction* home = MakeAction(helpMenu, QStringLiteral("访问主页"), "actionHomePage");
  QAction* about = MakeAction(helpMenu, QStringLiteral("关于"), "actionAbout");
  connect(home, &QAction::triggered, this, &CMainDlg::OpenHomePage);
  connect(about, &QAction::triggered, this, &CMainDlg::ShowAbout);
  helpButton->setMenu(helpMenu);
  // A click opens the help menu at once; the button has no action of its own.
  helpButton->setPopupMode(QToolButton::InstantPopup);
  return row;
}

// The unit price edit starts with the state's text, in bold blue. The three totals labels show 0
// until UpdateTotalsLabels runs at the end of the constructor.
QWidget* CMainDlg::BuildTotalsRow() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("totalsRow"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);

  m_unitPrice = new QLineEdit(m_state->unitPriceText(), row);
  m_unitPrice->setObjectName(QStringLiteral("unitPriceEdit"));
  m_unitPrice->setAlignment(Qt::AlignCenter);
  m_unitPrice->setFixedWidth(80);
  QFont bold = m_unitPrice->font();
  bold.setWeight(QFont::ExtraBold);
  m_unitPrice->setFont(bold);
  QPalette pal = m_unitPrice->palette();
  pal.setColor(QPalette::Text, QColor(0, 0, 255));
  m_unitPrice->setPalette(pal);

  m_applyButton = MakeButton(QStringLiteral("应用"), ButtonIcon::Apply, "applyButton", row, false);
  m_addRowButton = MakeButton(QStringLiteral("添加空行"), ButtonIcon::AddRow, "addRowButton", row, false);
  m_deleteButton = MakeButton(QStringLiteral("删除"), ButtonIcon::Delete, "deleteButton", row, false);
  m_clearButton = MakeButton(QStringLiteral("清空"), ButtonIcon::Clear, "clearButton", row, false);
  m_previewBox = new QCheckBox(QStringLiteral("预览"), row);
  m_previewBox->setObjectName(QStringLiteral("previewCheck"));
  connect(m_previewBox, &QCheckBox::toggled, this, &CMainDlg::SetPreviewVisible);

  const char* totalNames[] = {"totalQuantityLabel", "totalAreaLabel", "totalAmountLabel"};
  // m_totals is in the order quantity, area, amount, the same order UpdateTotalsLabels writes. The
  // quantity label is at least 40 pixels wide and the other two at least 70.
  for (int i = 0; i < 3; ++i) {
    auto* label = new CLinkLabel(QStringLiteral("0"), row);
    label->setObjectName(QString::fromLatin1(totalNames[i]));
    label->SetFontBold(true);
    label->SetTextColor(QColor(0, 0, 255));
    label->setMinimumWidth(i == 0 ? 40 : 70);
    m_totals[static_cast<std::size_t>(i)] = label;
  }

  // Read in order, the row forms one sentence: unit price, count, total area, total amount.
  h->addWidget(new QLabel(QStringLiteral("单价："), row));
  h->addWidget(m_unitPrice);
  h->addWidget(new QLabel(QStringLiteral("元/㎡"), row));
  h->addWidget(m_applyButton);
  h->addSpacing(12);
  h->addWidget(new QLabel(QStringLiteral("扫描文件"), row));
  h->addWidget(m_totals[0]);
  h->addWidget(new QLabel(QStringLiteral("个，"), row));
  h->addWidget(new QLabel(QStringLiteral("总面积"), row));
  h->addWidget(m_totals[1]);
  h->addWidget(new QLabel(QStringLiteral("㎡，"), row));
  h->addWidget(new QLabel(QStringLiteral("总金额"), row));
  h->addWidget(m_totals[2]);
  h->addWidget(new QLabel(QStringLiteral("元"), row));
  h->addStretch(1);
  h->addSpacing(12);  // "元" and "预览" stay apart at the smallest width
  h->addWidget(m_previewBox);
  h->addWidget(m_addRowButton);
  h->addWidget(m_deleteButton);
  h->addWidget(m_clearButton);
  return row;
}

// pages[i] gives the object name, icon and caption of widgets[i]; the captions keep their trailing
// spaces as written.
void CMainDlg::BuildTabs() {
  const struct {
    const char* caption;
    ButtonIcon icon;
    const char* name;
  } pages[] = {
      {"扫描图片文件夹     ", ButtonIcon::ScanTab, "scanPage"},
      {"根据缩略图选择图片 ", ButtonIcon::BrowseTab, "browsePage"},
      {"尺寸价格计算器         ", ButtonIcon::CalcTab, "calcPage"},
  };
  m_scanPage = new CScanPageDlg(*m_state);
  m_browsePage = new CBrowsePageDlg(BrowseInputs());
  // The thumbnail choice comes from the settings, and closeEvent writes it back.
  m_browsePage->SetShowThumbnails(m_state->settings().listThumbnails);
  m_calcPage = new CCalcPageDlg;
  QWidget* widgets[] = {m_scanPage, m_browsePage, m_calcPage};
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    widgets[i]->setObjectName(QString::fromLatin1(pages[i].name));
    m_tabs->addTab(widgets[i], StandardIcon(pages[i].icon), QString::fromUtf8(pages[i].caption));
  }
  m_tabs->setCurrentIndex(0);
}

// The export actions go to an ExportCommands that is a QObject child of this window. It gets the
// desktop through a function, so SetDesktop still takes effect afterwards.
void CMainDlg::BuildMenus() {
  auto attach = [](QToolButton* button, QMenu* menu) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  };
  auto* exportMenu = new QMenu(m_exportButton);
  m_exportText = MakeAction(exportMenu, QStringLiteral("导出数据为txt文件"), "actionExportText");
  m_exportExcel = MakeAction(exportMenu, QStringLiteral("导出数据为Excel文件"), "actionExportExcel");
  attach(m_exportButton, exportMenu);
  m_exportCommands = new ExportCommands(*m_state, this, [this]() -> Desktop& { return desktop(); });
  connect(m_exportText, &QAction::triggered, m_exportCommands, &ExportCommands::ExportText);
  connect(m_exportExcel, &QAction::triggered, m_exportCommands, &ExportCommands::ExportExcel);

  auto* mergeMenu = new QMenu(m_mergeButton);
  m_mergeSameSize = MakeAction(mergeMenu, QStringLiteral("尺寸相同合并数量"), "actionMergeSameSize");
  m_mergeSameFolder = MakeAction(mergeMenu, QStringLiteral("仅合并路同路径下的文件"), "actionMergeSameFolder");
  // Checkable, so each merge option shows its on or off state.
  for (QAction* a : {m_mergeSameSize, m_mergeSameFolder}) a->setCheckable(true);
  attach(m_mergeButton, mergeMenu);

  auto* applyMenu = new QMenu(m_applyButton);
  m_applyRow = MakeAction(applyMenu, QStringLiteral("应用于当前行"), "actionApplyRow");
  m_applyAll = MakeAction(applyMenu, QStringLiteral("应用于所有行"), "actionApplyAll");
  attach(m_applyButton, applyMenu);
}

// Each call bumps m_customerFill, and a posted result whose fill number is no longer current is
// dropped. For example, with fills 1 and 2 in flight, the result of 1 arrives, 1 differs from 2,
// and it is discarded. m_customerFillsPending counts reads not yet back, including dropped ones.
void CMainDlg::FillCustomerSelector() {
  // The poster is made on the first call and reused after that.
  if (!m_customerPoster) m_customerPoster = GuiPoster::For(this);
  m_customerNames->setStringList({MainState::AddCustomerItemText()});
  m_customers->setCurrentIndex(-1);
  m_customers->setEditText(QString());
  const unsigned fill = ++m_customerFill;
  ++m_customerFillsPending;
  // A list of some hundred thousand names takes seconds to read and decode.
  FileWaitPool()->start([poster = m_customerPoster, path = m_state->customerPath(), fill, this] {
    QStringList names;
    std::shared_ptr<const CustomerPrices> prices;
    {
      // The version first: a change while reading shows as a newer one.
      const FileVersion version = FileVersionOf(path);
      const std::vector<CustomerRecord> records = ReadCustomerFile(path);
      names.reserve(static_cast<qsizetype>(records.size()) + 1);
      for (const CustomerRecord& c : records) names << QString::fromStdString(c.name);
      // Names and prices come from the same records, so the list matches the prices the state
      // adopts.
      prices = std::make_shared<const CustomerPrices>(version, records);
    }
    // The add-customer item always comes last, after the file's names.
    names << MainState::AddCustomerItemText();
    poster->Post([this, fill, names = std::move(names), prices = std::move(prices)]() mutable {
      // The count drops before the stale check, so dropped results are counted too.
      --m_customerFillsPending;
      if (fill != m_customerFill) return;
      // A choice from these names then costs one look-up.
      m_state->AdoptCustomerPrices(std::move(prices));
      // What was typed meanwhile stays; setting the list would clear it.
      const QString typed = m_customers->currentText();
      m_customerNames->setStringList(std::move(names));
      // No item is left selected, and the edit shows the text typed before the list was replaced.
      m_customers->setCurrentIndex(-1);
      m_customers->setEditText(typed);
    });
  });
}

// The table formats the texts; this runs at start and on each totalsChanged.
void CMainDlg::UpdateTotalsLabels() {
  const ResultTable& t = m_state->table();
  m_totals[0]->setText(QString::fromStdString(t.totalQuantityText()));
  m_totals[1]->setText(QString::fromStdString(t.totalAreaText()));
  m_totals[2]->setText(QString::fromStdString(t.totalAmountText()));
}

// Setting the check box fires toggled, which calls this again. The isChecked test makes that
// second call leave the box alone, so the loop ends.
void CMainDlg::SetPreviewVisible(bool on) {
  // Turning off clears the path first, so the hidden pane holds no picture.
  if (!on) m_preview->SetPath({});
  if (m_previewBox->isChecked() != on) m_previewBox->setChecked(on);
  m_middle->SetPreviewVisible(on);
  // Switched on, it shows the current row at once.
  if (on) ShowPreviewOfRow(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1);
}

// With preview off, nothing is loaded; row is -1 when there is no current row.
void CMainDlg::ShowPreviewOfRow(int row) {
  if (!m_previewBox->isChecked()) return;
  m_preview->SetPath(m_state->model().PicturePath(row));
}

void CMainDlg::OpenSettings() {
  CSettingDlg dialog(*m_state, *m_registrar, this);
  dialog.exec();
  // The list is repainted after the modal dialog, so a change made there shows at once.
  m_list->viewport()->update();
}

void CMainDlg::ShowAbout() {
  CAboutDlg about(this);
  about.exec();
}

void CMainDlg::OpenHomePage() {
  // The README of this copy, found from where the executable lives; none, nothing opens.
  const std::filesystem::path readme = HomePagePath(ExecutableDir(), DefaultInstallLayout());
  // An empty path means nothing is opened, and no message is shown.
  if (!readme.empty())
    m_desktop->OpenUrl(QUrl::fromLocalFile(QtPath(readme)));
}

void CMainDlg::closeEvent(QCloseEvent* event) {
  // m_saved makes the save happen only on the first close, however many times closeEvent runs.
  if (!m_saved) {
    m_state->SetListThumbnails(m_browsePage->ShowsThumbnails());
    m_saved = true;
    WindowPlace place;
    place.maximized = isMaximized();
    // When maximized, normalGeometry is the rectangle to come back to, so that is what is stored.
    const QRect normal = place.maximized ? normalGeometry() : QRect(pos(), size());
    place.left = normal.left();
    place.top = normal.top();
    place.width = normal.width();
    place.height = normal.height();
    // The old file stays whole when the write fails; the user learns that the
    // settings of this run are not kept, then the window closes.
    if (const Status saved = m_state->SaveAtClose(place); !saved) {
      qWarning("settings not saved: %s", saved.message.c_str());
      // When m_endingBySignal is set, no box is shown and the warning is the only record.
      if (!m_endingBySignal) ExecWriteFailure(this, m_state->configPath(), saved);
    }
  }
  // The base handler runs whether or not the save succeeded, so the window always closes.
  QWidget::closeEvent(event);
}

}  // namespace tabulon
