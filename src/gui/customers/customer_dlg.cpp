#include "gui/customers/customer_dlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/app/path_io.h"
#include "gui/customers/customer_prompts.h"

namespace tabulon {

namespace {

enum Column { kNumberColumn, kNameColumn, kPriceColumn };
// A cell's bytes as read from the file, while its text is unchanged.
constexpr int kStoredBytesRole = Qt::UserRole + 1;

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
    : QDialog(parent), m_file(std::move(customerFile)), m_prompts(prompts) {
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

  m_list = new QTableWidget(0, 3, this);
  m_list->setObjectName(QStringLiteral("customerList"));
  m_list->setHorizontalHeaderLabels(
      {QStringLiteral("序号"), QStringLiteral("客户名称"), QStringLiteral("默认单价(元/㎡)")});
  m_list->setColumnWidth(kNumberColumn, 50);
  m_list->setColumnWidth(kNameColumn, 200);
  m_list->setColumnWidth(kPriceColumn, 200);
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
  connect(m_list, &QTableWidget::clicked, this, &CCustomerDlg::FillBoxes);

  const QFontMetrics fm(font());
  const int averageWidth = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                                "abcdefghijklmnopqrstuvwxyz")) + 26) / 52;
  const QSize units(kWidthDlu * averageWidth / 4, kHeightDlu * fm.height() / 8);
  setFixedSize(units.expandedTo(minimumSizeHint()));
}

void CCustomerDlg::Load() {
  m_list->setRowCount(0);
  std::vector<CustomerRecord> records;
  const Status loaded = LoadCustomerFile(m_file, records);
  // A missing file is an empty list; one that cannot be read is said so, once
  // the dialog shows, and is never replaced (its owner's list is not ours).
  m_storedUnread = !loaded;
  if (m_storedUnread) {
    const QString text = QStringLiteral("客户列表无法读取，关闭时不会保存：") + DisplayText(loaded.message);
    QMetaObject::invokeMethod(
        this, [this, text] { m_prompts->ShowMessage(this, QMessageBox::Warning, text); }, Qt::QueuedConnection);
  }
  // All rows at once: a row inserted at a time costs the view a layout each.
  m_list->setUpdatesEnabled(false);
  m_list->setRowCount(static_cast<int>(records.size()));
  for (int row = 0; row < m_list->rowCount(); ++row) SetRow(row, records[static_cast<std::size_t>(row)]);
  m_list->setUpdatesEnabled(true);
}

void CCustomerDlg::AppendRow(const CustomerRecord& record) {
  const int row = m_list->rowCount();
  m_list->insertRow(row);
  SetRow(row, record);
}

void CCustomerDlg::SetRow(int row, const CustomerRecord& record) {
  m_list->setItem(row, kNumberColumn, new QTableWidgetItem(QString::number(row + 1)));
  const auto cell = [](const std::string& text, const std::optional<std::string>& bytes) {
    auto* item = new QTableWidgetItem(Text(text));
    if (bytes) item->setData(kStoredBytesRole, QByteArray::fromStdString(*bytes));
    return item;
  };
  m_list->setItem(row, kNameColumn, cell(record.name, record.nameBytes));
  m_list->setItem(row, kPriceColumn, cell(record.price, record.priceBytes));
}

std::vector<CustomerRecord> CCustomerDlg::Records() const {
  std::vector<CustomerRecord> records;
  records.reserve(static_cast<std::size_t>(m_list->rowCount()));
  const auto storedBytes = [](const QTableWidgetItem* item) -> std::optional<std::string> {
    const QVariant bytes = item->data(kStoredBytesRole);
    if (!bytes.isValid()) return std::nullopt;
    return bytes.toByteArray().toStdString();
  };
  for (int row = 0; row < m_list->rowCount(); ++row) {
    const QTableWidgetItem* name = m_list->item(row, kNameColumn);
    const QTableWidgetItem* price = m_list->item(row, kPriceColumn);
    records.push_back({Bytes(name->text()), Bytes(price->text()), storedBytes(name), storedBytes(price)});
  }
  return records;
}

void CCustomerDlg::SetCellText(int row, int column, const QString& text) {
  QTableWidgetItem* item = m_list->item(row, column);
  if (item->text() == text) return;
  item->setText(text);
  item->setData(kStoredBytesRole, QVariant());
}

void CCustomerDlg::Message(const QString& text) { m_prompts->ShowMessage(this, QMessageBox::NoIcon, text); }

int CCustomerDlg::FirstSelectedRow() const {
  int first = -1;
  for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
    if (first < 0 || index.row() < first) first = index.row();
  return first;
}

void CCustomerDlg::Add() {
  const QString name = Text(CustomerNameText(Bytes(m_name->text())));
  const QString price = m_price->text();
  if (name.isEmpty()) return Message(QStringLiteral("客户名不能为空。"));
  if (price.isEmpty()) return Message(QStringLiteral("单价不能为空。"));
  for (int row = 0; row < m_list->rowCount(); ++row) {
    if (m_list->item(row, kNameColumn)->text() == name)
      return Message(QStringLiteral("已有重复的客户名称，请修改后再添加。"));
  }
  AppendRow({Bytes(name), CustomerPriceText(Bytes(price))});
  m_list->scrollToItem(m_list->item(m_list->rowCount() - 1, kNumberColumn));
  m_edited = true;
}

void CCustomerDlg::Modify() {
  const int row = FirstSelectedRow();
  if (row < 0) return Message(QStringLiteral("没有选中要修改的记录！"));
  SetCellText(row, kNameColumn, Text(CustomerNameText(Bytes(m_name->text()))));
  SetCellText(row, kPriceColumn, Text(CustomerPriceText(Bytes(m_price->text()))));
  m_edited = true;
}

void CCustomerDlg::Delete() {
  const int row = FirstSelectedRow();
  if (row < 0) return;
  // The numbers of the other rows stay as they are until the next opening.
  m_list->removeRow(row);
  m_edited = true;
}

void CCustomerDlg::FillBoxes(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= m_list->rowCount()) return;
  m_name->setText(m_list->item(index.row(), kNameColumn)->text());
  m_price->setText(m_list->item(index.row(), kPriceColumn)->text());
}

void CCustomerDlg::Export() {
  if (m_list->rowCount() == 0) return Message(QStringLiteral("没有导出的数据。"));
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
  Load();
  m_edited = true;
  Message(QStringLiteral("导入成功！"));
}

void CCustomerDlg::Save() {
  if (m_storedUnread) {
    if (m_edited)
      m_prompts->ShowMessage(this, QMessageBox::Warning,
                             QStringLiteral("客户列表没有保存！原有的客户列表无法读取，不能替换它。"));
    return;
  }
  const Status saved = WriteCustomerFile(m_file, Records());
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
