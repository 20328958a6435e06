#pragma once
// The folder tree's model: the user's places at the top, folders only below,
// listed lazily on a worker thread the first time an item is expanded, in
// natural name order. Names are kept as bytes and shown in a readable form.
// While a folder is listed it shows one "…" child.

#include <QAbstractItemModel>
#include <QIcon>

#include <memory>
#include <string>
#include <vector>

#include "core/browse/user_places.h"

namespace tabulon {

class GuiPoster;
struct FolderListing;

class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr const char* kPendingText = "…";
  // The item that holds the drive letters (Windows).
  static constexpr const char* kComputerText = "此电脑";

  explicit FolderTreeModel(std::vector<UserPlace> places, QObject* parent = nullptr);
  ~FolderTreeModel() override;

  // The top-level places, for a model made without them (collected later).
  void SetPlaces(const std::vector<UserPlace>& places);

  // Lists the item's subfolders unless they are listed already. Returns at
  // once; listed follows.
  void Expand(const QModelIndex& index);

  // The folder an item shows; empty for the "…" item.
  std::string PathOf(const QModelIndex& index) const;
  bool IsPending(const QModelIndex& index) const;
  // Listings started so far (each expansion that lists counts once).
  int listingsStarted() const { return m_listingsStarted; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  // After a listing: opened false when the folder could not be opened; count is
  // the number of subfolders found. With none the item lost its expand button.
  void listed(const QModelIndex& index, bool opened, int count);

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(Node* node) const;
  void ApplyListing(Node* node, quint64 ticket, const FolderListing& listing,
                    std::vector<QString> texts);

  std::vector<std::unique_ptr<Node>> m_top;
  std::shared_ptr<GuiPoster> m_poster;
  QIcon m_folderIcon;
  QIcon m_linkIcon;
  QIcon m_computerIcon;
  QIcon m_driveIcon;
  int m_listingsStarted = 0;
};

}  // namespace tabulon
