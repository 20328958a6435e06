#pragma once
// Qt's own file dialog with Chinese columns wide enough for their texts. Qt's
// translation leaves the folder type, sizes and dates to the system locale
// ("Folder", "MiB", English dates on most machines); the dialog gets a model
// in front of its file model that writes them in Chinese, and the columns of
// its detail view take the width of their texts. The Windows version of
// Tabulon keeps the system's own dialog, which is in the user's language.

#include <QIdentityProxyModel>

class QFileDialog;

namespace tabulon {

// The columns of a file dialog's file model: 名称, 大小, 类型, 修改日期.
class FileDialogColumns : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// "3 字节", "1.50 KB", "2.86 MB": bytes below 1 KB, else two decimals.
QString FileSizeText(qint64 bytes);

// Sets up a file dialog before it is shown.
void PrepareFileDialog(QFileDialog& dialog);

}  // namespace tabulon
