#include "gui/customers/customer_dlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/app/path_io.h"
#include "gui/customers/customer_list_model.h"
#include "gui/customers/customer_list_view.h"
#include "gui/customers/customer_prompts.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {

namespace {

using Column = CustomerListModel::Column;

// The dialog's size in dialog units: a quarter of the average character width
// and an eighth of the line height of its font.
constexpr int kWidthDlu = 339;
constexpr int kHeightDlu = 247;
constexpr int kRowHeight = 18;

QString Text(const std::string& s) { return QString::fromStdString(s); }
std::string Bytes(const QString& s) { return s.toStdString(); }

QPushButton* MakeButton(QWidget* parent, const char* text, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

CCustomerDlg::CCustomerDlg(std::filesystem::path customerFile, QWidget* parent, CustomerPrompts* prompts)
    : QDialog(parent),
      m_file(std::move(customerFile)),
      m_prompts(prompts),
      m_poster(GuiPoster::For(this)) {
  if (!m_prompts) {
    m_ownPrompts = std::make_unique<SystemCustomerPrompts>();
    m_prompts = m_ownPrompts.get();
  }
  setObjectName(QStringLiteral("customerDlg"));
  setWindowTitle(QStringLiteral("添加客户"));
  // Caption, system menu and close box; a fixed size, no help button.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Build();
  Load();
}

CCustomerDlg::~CCustomerDlg() = default;

void CCustomerDlg::Build() {
  m_name = new QLineEdit(this);
  m_name->setObjectName(QStringLiteral("nameEdit"));
  m_price = new QLineEdit(this);
  m_price->setObjectName(QStringLiteral("priceEdit"));

  auto* boxes = new QHBoxLayout;
  boxes->addWidget(new QLabel(QStringLiteral("客户名称"), this));
  boxes->addWidget(m_name, 159);
  boxes->addSpacing(6);
  boxes->addWidget(new QLabel(QStringLiteral("单价"), this));
  boxes->addWidget(m_price, 68);
  boxes->addWidget(new QLabel(QStringLiteral("元/㎡"), this));

  auto* add = MakeButton(this, "添加", "addButton");
  auto* modify = MakeButton(this, "修改", "modifyButton");
  auto* remove = MakeButton(this, "删除", "deleteButton");
  auto* exportButton = MakeButton(this, "导出", "exportButton");
  auto* importButton = MakeButton(this, "导入", "importButton");
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  buttons->addStretch(1);
  for (QWidget* w : {static_cast<QWidget*>(add), static_cast<QWidget*>(modify), static_cast<QWidget*>(remove),
                     static_cast<QWidget*>(separator), static_cast<QWidget*>(exportButton),
                     static_cast<QWidget*>(importButton)})
    buttons->addWidget(w);

  m_commands = {add, modify, remove, exportButton, importButton};

  m_model = new CustomerListModel(this);
  m_list = new CustomerListView(this);
  m_list->setObjectName(QStringLiteral("customerList"));
  m_list->setModel(m_model);
  m_list->setColumnWidth(Column::kNumberColumn, 50);
  m_list->setColumnWidth(Column::kNameColumn, 200);
  m_list->setColumnWidth(Column::kPriceColumn, 200);
  m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_list->horizontalHeader()->setHighlightSections(false);
  m_list->verticalHeader()->hide();
  m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
  m_list->setShowGrid(true);
  m_list->setWordWrap(false);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

  // Hidden OK (the default button) and Cancel: no visible button is drawn as the
  // default, and one that has the focus takes Enter as its own click.
  auto* ok = MakeButton(this, "OK", "okButton");
  ok->setDefault(true);
  ok->hide();
  auto* cancel = MakeButton(this, "Cancel", "cancelButton");
  cancel->hide();
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* v = new QVBoxLayout(this);
  v->addLayout(boxes);
  v->addLayout(buttons);
  v->addWidget(m_list, 1);

  connect(add, &QPushButton::clicked, this, &CCustomerDlg::Add);
  connect(modify, &QPushButton::clicked, this, &CCustomerDlg::Modify);
  connect(remove, &QPushButton::clicked, this, &CCustomerDlg::Delete);
  connect(exportButton, &QPushButton::clicked, this, &CCustomerDlg::Export);
  connect(importButton, &QPushButton::clicked, this, &CCustomerDlg::Import);
  connect(m_list, &QTableView::clicked, this, &CCustomerDlg::FillBoxes);

  const QFontMetrics fm(font());
  const int averageWidth = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                "abcdefghijklmnopqrstuvwxyz")) + 26) / 52;
  const QSize units(kWidthDlu * averageWidth / 4, kHeightDlu * fm.height() / 8);
  setFixedSize(units.expandedTo(minimumSizeHint()));
}

void CCustomerDlg::Load(std::function<void()> afterLoad) {
  m_model->Reset({});
  m_afterLoad = std::move(afterLoad);
  SetLoading(true);
  const unsigned load = ++m_load;
  // A list of some hundred thousand customers takes seconds to read and
  // decode; the window answers meanwhile.
  FileWaitPool()->start([poster = m_poster, path = m_file, load, this] {
    auto records = std::make_shared<std::vector<CustomerRecord>>();
    Status loaded = LoadCustomerFile(path, *records);
    poster->Post([this, load, loaded, records] { TakeLoaded(load, loaded, std::move(*records)); });
  });
}

void CCustomerDlg::TakeLoaded(unsigned load, Status loaded, std::vector<CustomerRecord> records) {
  if (load != m_load) return;
  // All rows at once: the view learns of them in one reset.
  m_model->Reset(std::move(records));
  SetLoading(false);
  // A missing file is an empty list; one that cannot be read is said so and is
  // never replaced (its owner's list is not ours).
  m_storedUnread = !loaded;
  if (m_storedUnread)
    m_prompts->ShowMessage(this, QMessageBox::Warning,
                           QStringLiteral("客户列表无法读取，关闭时不会保存：") + DisplayText(loaded.message));
  Q_EMIT listLoaded();
  if (std::function<void()> then = std::exchange(m_afterLoad, {})) then();
}

void CCustomerDlg::SetLoading(bool loading) {
  m_loading = loading;
  m_list->SetLoading(loading);
  for (QPushButton* command : m_commands) command->setEnabled(!loading);
  if (loading) {
    setCursor(Qt::BusyCursor);
  } else {
    unsetCursor();
  }
}

const std::vector<CustomerRecord>& CCustomerDlg::Records() const { return m_model->records(); }

void CCustomerDlg::Message(const QString& text) { m_prompts->ShowMessage(this, QMessageBox::NoIcon, text); }

int CCustomerDlg::FirstSelectedRow() const {
  // Whole rows are selected: the top of a range is a selected row, and all of a
  // long list selected is one range, not a row each.
  int first = -1;
  for (const QItemSelectionRange& range : m_list->selectionModel()->selection())
    if (first < 0 || range.top() < first) first = range.top();
  return first;
}

void CCustomerDlg::Add() {
  const std::string name = CustomerNameText(Bytes(m_name->text()));
  const QString price = m_price->text();
  if (name.empty()) return Message(QStringLiteral("客户名不能为空。"));
  if (price.isEmpty()) return Message(QStringLiteral("单价不能为空。"));
  if (m_model->HasName(name)) return Message(QStringLiteral("已有重复的客户名称，请修改后再添加。"));
  m_model->Append({name, CustomerPriceText(Bytes(price))});
  m_list->scrollTo(m_model->index(m_model->rowCount() - 1, Column::kNumberColumn));
  m_edited = true;
}

void CCustomerDlg::Modify() {
  const int row = FirstSelectedRow();
  if (row < 0) return Message(QStringLiteral("没有选中要修改的记录！"));
  if (m_model->Change(row, CustomerNameText(Bytes(m_name->text())), CustomerPriceText(Bytes(m_price->text()))))
    m_edited = true;
}

void CCustomerDlg::Delete() {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  // The numbers of the other rows stay as they are until the next opening.
  m_model->Remove(row);
  m_edited = true;
}

void CCustomerDlg::FillBoxes(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= m_model->rowCount()) return;
  const CustomerRecord& record = m_model->record(index.row());
  m_name->setText(Text(record.name));
  m_price->setText(Text(record.price));
}

void CCustomerDlg::Export() {
  if (m_model->rowCount() == 0) return Message(QStringLiteral("没有导出的数据。"));
  const QString target = m_prompts->AskExportPath();
  if (target.isEmpty()) return;
  // The file as last stored: edits made since the dialog opened are not in it.
  const CustomerCopyResult copy = CopyCustomerFile(m_file, PathFromQString(target));
  if (copy.outcome == CustomerCopyResult::NotCustomerList) {
    return m_prompts->ShowMessage(this, QMessageBox::Warning,
                                  QStringLiteral("导出失败！") + DisplayText(copy.status.message));
  }
  Message(copy ? QStringLiteral("导出成功！") : QStringLiteral("导出失败！稍后再试。"));
}

void CCustomerDlg::Import() {
  const QString source = m_prompts->AskImportPath();
  if (source.isEmpty()) return;
  const CustomerCopyResult copy = CopyCustomerFile(PathFromQString(source), m_file);
  if (copy.outcome == CustomerCopyResult::NotCustomerList) {
    return m_prompts->ShowMessage(this, QMessageBox::Warning,
                                  QStringLiteral("导入失败！") + DisplayText(copy.status.message));
  }
  if (!copy) return Message(QStringLiteral("导入失败！稍后再试。"));
  // Closing writes the list back as read (line ends made CR LF).
  m_edited = true;
  Load([this] { Message(QStringLiteral("导入成功！")); });
}

void CCustomerDlg::Save() {
  // Unchanged, the file stays as it is, byte for byte. While an import is being
  // read again the file already holds the list.
  if (!m_edited || m_loading) return;
  if (m_storedUnread) {
    if (m_edited)
      m_prompts->ShowMessage(this, QMessageBox::Warning,
                             QStringLiteral("客户列表没有保存！原有的客户列表无法读取，不能替换它。"));
    return;
  }
  const Status saved = WriteCustomerFile(m_file, m_model->records());
  if (!saved) {
    m_prompts->ShowMessage(this, QMessageBox::Warning,
                           QStringLiteral("客户列表没有保存！") + DisplayText(saved.message));
  }
}

void CCustomerDlg::RunModal() { exec(); }

void CCustomerDlg::done(int result) {
  // Enter, Escape and the close box all end here, once per showing.
  if (isVisible()) Save();
  QDialog::done(result);
}

void CCustomerDlg::keyPressEvent(QKeyEvent* event) {
  // Enter closes the dialog wherever the focus is, except on a push button,
  // which takes it as a click.
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tabulon
