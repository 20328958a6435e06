#pragma once
// The folder tree on the left of the browse page. Expanding an item lists its
// subfolders on a worker thread; selecting an item hands its folder on.

#include <QTreeView>

#include <string>
#include <vector>

#include "core/browse/user_places.h"

namespace tabulon {

class FolderTreeModel;

class CFolderTree : public QTreeView {
  Q_OBJECT

 public:
  explicit CFolderTree(std::vector<UserPlace> places, QWidget* parent = nullptr);

  FolderTreeModel* folderModel() const { return m_model; }
  // The folder of the item selected last; empty before the first selection.
  const std::string& selectedPath() const { return m_selectedPath; }

 Q_SIGNALS:
  // The bytes of the selected item's folder.
  void folderSelected(const std::string& folder);

 private:
  void OnExpanded(const QModelIndex& index);
  void OnListed(const QModelIndex& index, bool opened, int count);
  void OnCurrentChanged(const QModelIndex& current);

  FolderTreeModel* m_model;
  std::string m_selectedPath;
};

}  // namespace tabulon
