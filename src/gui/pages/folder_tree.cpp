#include "gui/pages/folder_tree.h"

#include <QHeaderView>

#include "gui/pages/folder_tree_model.h"

namespace tabulon {

CFolderTree::CFolderTree(std::vector<UserPlace> places, QWidget* parent)
    : QTreeView(parent), m_model(new FolderTreeModel(std::move(places), this)) {
  setObjectName(QStringLiteral("folderTree"));
  setModel(m_model);
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Long paths scroll sideways rather than being cut.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  connect(this, &QTreeView::expanded, this, &CFolderTree::OnExpanded);
  connect(m_model, &FolderTreeModel::listed, this, &CFolderTree::OnListed);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { OnCurrentChanged(current); });
}

void CFolderTree::OnExpanded(const QModelIndex& index) { m_model->Expand(index); }

void CFolderTree::OnListed(const QModelIndex& index, bool, int count) {
  // A folder without subfolders, or one that cannot be opened, folds up again
  // (it has lost its expand button).
  if (count == 0) collapse(index);
}

void CFolderTree::OnCurrentChanged(const QModelIndex& current) {
  if (!current.isValid() || m_model->IsPending(current)) return;
  m_selectedPath = m_model->PathOf(current);
  Q_EMIT folderSelected(m_selectedPath);
}

}  // namespace tabulon
