/*
 * Gives Qt's own file dialog Chinese column texts. FileDialogColumns sits in front of the dialog's
 * QFileSystemModel and rewrites the display text of the size, type and date columns and of the
 * header titles; FileSizeText formats the sizes. PrepareFileDialog must run before the dialog is
 * shown: it forces Qt's dialog, installs the proxy, widens the dialog and sets the column widths.
 * On Windows it leaves the dialog as it is.
 */
#include "gui/controls/file_dialog_columns.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

#include <iterator>

namespace tabulon {

namespace {

// The column order of QFileSystemModel; the identity proxy keeps it one to one.
enum Column { kName, kSize, kType, kModified };

// A minimum only: expandedTo keeps a dialog that is already larger.
constexpr QSize kDialogSize{820, 520};
constexpr int kNameColumnWidth = 300;

}  // namespace

QString FileSizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 字节").arg(bytes);
  // The units the desktop of the Windows version of Tabulon shows, in powers of 1024.
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  // The first division comes before the loop, so the smallest unit is KB: 1536 bytes gives "1.50
  // KB", and 3,000,000 gives 2929.69, then "2.86 MB".
  double value = static_cast<double>(bytes) / 1024;
  std::size_t unit = 0;
  // The loop stops at EB, the last entry; the largest qint64 is about 8 EB, so it never needs
  // more.
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Only display text outside the name column is replaced; names and icons come from the file
  // model, and a source that is not a QFileSystemModel passes through unchanged.
  if (!files || role != Qt::DisplayRole || index.column() == kName)
    return QIdentityProxyModel::data(index, role);
  const QModelIndex source = mapToSource(index);
  const bool folder = files->isDir(source);
  switch (index.column()) {
    case kSize:
      // Folders show an empty size.
      return folder ? QString() : FileSizeText(files->size(source));
    case kType: {
      if (folder) return QStringLiteral("文件夹");
      // As the desktop names a file type it does not know: its extension.
      const QString suffix = files->fileInfo(source).suffix();
      // For example, photo.jpg gives "JPG 文件", and a file without a suffix gives "文件".
      return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
    case kModified: {
      const QDateTime modified = files->lastModified(source);
      // A date the model cannot give shows as empty; the others use a 24-hour clock.
      return modified.isValid() ? modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
    }
    default:
      return QIdentityProxyModel::data(index, role);
  }
}

QVariant FileDialogColumns::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    switch (section) {
      case kName: return QStringLiteral("名称");
      case kSize: return QStringLiteral("大小");
      case kType: return QStringLiteral("类型");
      case kModified: return QStringLiteral("修改日期");
      default: break;
    }
  }
  // Vertical headers and other roles come from the source model.
  return QIdentityProxyModel::headerData(section, orientation, role);
}

void PrepareFileDialog(QFileDialog& dialog) {
#ifdef Q_OS_WIN
  Q_UNUSED(dialog);
#else
  // The proxy and the detail view exist only in Qt's own dialog, so the native dialog is turned
  // off first.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The dialog is the proxy's parent, so the proxy is deleted with it.
  dialog.setProxyModel(new FileDialogColumns(&dialog));
  dialog.resize(dialog.size().expandedTo(kDialogSize));
  // "treeView" is the object name of the detail view in Qt's dialog; when it is not found, the
  // columns keep Qt's widths.
  if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    // Stretching would override the last column's ResizeToContents.
    header->setStretchLastSection(false);
    header->resizeSection(kName, kNameColumnWidth);
    for (int column : {kSize, kType, kModified})
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
#endif
}

}  // namespace tabulon
