#pragma once
// The customer dialog's rows: the customer records themselves, each with the
// number it was given when it was loaded or added. Cell texts are made only for
// the rows the view asks about, so a list of some hundred thousand customers
// costs the view no more than a short one.

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "core/customers/customer_file.h"

namespace tabulon {

class CustomerListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kNumberColumn, kNameColumn, kPriceColumn, kColumnCount };

  explicit CustomerListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Every row replaced, numbered from 1.
  void Reset(std::vector<CustomerRecord> records);
  // Appends a row numbered one past the row count before.
  void Append(CustomerRecord record);
  // Sets a row's name and price; a field whose text changes loses the bytes it
  // was read from. False when both stay as they were.
  bool Change(int row, const std::string& name, const std::string& price);
  void Remove(int row);
  bool HasName(const std::string& name) const;

  const CustomerRecord& record(int row) const { return m_records[static_cast<std::size_t>(row)]; }
  // In row order.
  const std::vector<CustomerRecord>& records() const { return m_records; }

 private:
  std::vector<CustomerRecord> m_records;
  std::vector<int> m_numbers;  // not renumbered when a row goes
};

}  // namespace tabulon
