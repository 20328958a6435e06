/*
 * Serves customer records to a table view, keeping a vector of row numbers beside them. Every edit
 * changes both vectors together and wraps the change in the matching begin/end notifications, so
 * attached views stay in step. Only display text is provided, and items are selectable but not
 * editable.
 */
#include "gui/customers/customer_list_model.h"

#include <algorithm>
#include <numeric>

namespace tabulon {

CustomerListModel::CustomerListModel(QObject* parent) : QAbstractTableModel(parent) {}

int CustomerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int CustomerListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CustomerListModel::data(const QModelIndex& index, int role) const {
  // Only display text is given, and rows past the end yield an empty value.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (index.column()) {
    case kNumberColumn: return QString::number(m_numbers[row]);
    case kNameColumn: return QString::fromStdString(m_records[row].name);
    case kPriceColumn: return QString::fromStdString(m_records[row].price);
    default: return {};
  }
}

QVariant CustomerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case kNumberColumn: return QStringLiteral("序号");
    case kNameColumn: return QStringLiteral("客户名称");
    case kPriceColumn: return QStringLiteral("默认单价(元/㎡)");
    default: return {};
  }
}

Qt::ItemFlags CustomerListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void CustomerListModel::Reset(std::vector<CustomerRecord> records) {
  beginResetModel();
  m_records = std::move(records);
  m_numbers.resize(m_records.size());
  // Three records are numbered 1, 2, 3.
  std::iota(m_numbers.begin(), m_numbers.end(), 1);
  endResetModel();
}

void CustomerListModel::Append(CustomerRecord record) {
  const int row = rowCount();
  beginInsertRows({}, row, row);
  m_records.push_back(std::move(record));
  // The number is the old row count plus one, not the highest number plus one: after removing the
  // second of rows numbered 1, 2, 3, the rest are 1, 3, and appending gives another 3.
  m_numbers.push_back(row + 1);
  endInsertRows();
}

bool CustomerListModel::Change(int row, const std::string& name, const std::string& price) {
  if (row < 0 || row >= rowCount()) return false;
  CustomerRecord& r = m_records[static_cast<std::size_t>(row)];
  bool changed = false;
  if (r.name != name) {
    r.name = name;
    r.nameBytes.reset();
    changed = true;
  }
  if (r.price != price) {
    r.price = price;
    r.priceBytes.reset();
    changed = true;
  }
  // Only the name and price cells are reported; the number column never changes here.
  if (changed) Q_EMIT dataChanged(index(row, kNameColumn), index(row, kPriceColumn), {Qt::DisplayRole});
  return changed;
}

void CustomerListModel::Remove(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  m_records.erase(m_records.begin() + row);
  // Both vectors lose the same row, so they stay equal in length and aligned.
  m_numbers.erase(m_numbers.begin() + row);
  endRemoveRows();
}

bool CustomerListModel::HasName(const std::string& name) const {
  // Exact comparison by linear scan; an empty list has no names.
  return std::any_of(m_records.begin(), m_records.end(), [&](const CustomerRecord& r) { return r.name == name; });
}

}  // namespace tabulon
