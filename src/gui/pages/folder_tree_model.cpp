/*
 * Backs the folder tree with heap Nodes whose raw pointers ride in each model index. The
 * constructor fills the top level once from the places and groups the drives under one computer
 * item. Expand marks a node Listing, inserts a pending child and lists the folder on the file-wait
 * pool. The result comes back through the model's GuiPoster to ApplyListing. ApplyListing swaps
 * the pending child for the subfolders, or removes the expand button when there are none, and then
 * emits listed. A ticket on each node lets ApplyListing drop a result that no longer matches.
 */
#include "gui/pages/folder_tree_model.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "core/browse/folder_listing.h"
#include "core/fs/path_text.h"
#include "gui/app/path_io.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {

// One tree item, owned by its parent's children vector or by m_top. Its address is the internal
// pointer of its index, so it must stay in place while indexes refer to it. Its state moves from
// NotListed to Listing to Listed and never goes back.
struct FolderTreeModel::Node {
  enum class State { NotListed, Listing, Listed };
  std::string path;
  QString text;
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  State state = State::NotListed;
  bool expandable = true;  // unknown until listed: every folder may have subfolders
  bool isLink = false;
  bool pending = false;    // the "…" child of a folder being listed
  bool computer = false;   // the item that holds the drive letters: no folder itself
  // Raised when each listing starts; a posted result carrying another value is ignored.
  quint64 ticket = 0;
};

namespace {

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  // Uses the style's standard icon when the theme has none of that name.
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

// The folder icon with the open form for the selected item.
QIcon FolderIcon(bool link) {
  const QIcon closed = ThemeIcon("folder", QStyle::SP_DirIcon);
  const QIcon open = ThemeIcon("folder-open", QStyle::SP_DirOpenIcon);
  const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"));
  QIcon icon;
  // Makes 16, 22 and 32 pixel pixmaps, with the closed folder for Normal mode and the open folder
  // for Selected.
  for (int size : {16, 22, 32}) {
    for (auto [source, mode] : {std::pair{&closed, QIcon::Normal}, std::pair{&open, QIcon::Selected}}) {
      QPixmap pixmap = source->pixmap(size, size);
      if (link) {
        QPainter painter(&pixmap);
        // The link emblem fills the lower-left quarter; at size 32 that is a 16x16 square at (0,
        // 16).
        const int e = size / 2;
        const QRect corner(0, size - e, e, e);
        if (!emblem.isNull()) {
          emblem.paint(&painter, corner);
        } else {
          QApplication::style()->standardIcon(QStyle::SP_DirLinkIcon).paint(&painter, corner);
        }
      }
      icon.addPixmap(pixmap, mode);
    }
  }
  return icon;
}

QString PlaceText(const UserPlace& place) {
  // A place without a label shows the last component of its path.
  if (!place.label.empty()) return DisplayText(place.label);
  return DisplayText(std::string(LastPathComponent(place.path)));
}

}  // namespace

FolderTreeModel::FolderTreeModel(std::vector<UserPlace> places, QObject* parent)
    : QAbstractItemModel(parent),
      m_poster(GuiPoster::For(this)),
      m_folderIcon(FolderIcon(false)),
      m_linkIcon(FolderIcon(true)),
      m_computerIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)),
      m_driveIcon(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)) {
  SetPlaces(places);
}

void FolderTreeModel::SetPlaces(const std::vector<UserPlace>& places) {
  // Only the first call with a non-empty list fills the top level. The non-empty list also keeps
  // the inserted row range below from ending at -1.
  if (!m_top.empty() || places.empty()) return;
  // The drive letters go under one computer item, where the first one stands.
  std::vector<std::unique_ptr<Node>> top;
  Node* computer = nullptr;
  for (const UserPlace& place : places) {
    auto node = std::make_unique<Node>();
    node->path = place.path;
    node->text = PlaceText(place);
    if (place.kind != PlaceKind::Drive) {
      top.push_back(std::move(node));
      continue;
    }
    // Made at the first drive, so the computer item stands where that drive would be among the
    // places. It is born Listed, so Expand never lists it.
    if (!computer) {
      auto group = std::make_unique<Node>();
      group->text = QString::fromUtf8(kComputerText);
      group->computer = true;
      group->state = Node::State::Listed;
      computer = group.get();
      top.push_back(std::move(group));
    }
    node->parent = computer;
    computer->children.push_back(std::move(node));
  }
  beginInsertRows({}, 0, static_cast<int>(top.size()) - 1);
  m_top = std::move(top);
  endInsertRows();
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
  // An invalid index stands for the hidden root and maps to null.
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::IndexOf(Node* node) const {
  if (!node) return {};
  // Finds the row by a linear scan of the siblings; a node that is not found gives an invalid
  // index.
  const auto& siblings = node->parent ? node->parent->children : m_top;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == node) return createIndex(static_cast<int>(i), 0, node);
  return {};
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // Only column 0 exists; a negative or out-of-range row gives an invalid index.
  if (column != 0 || row < 0) return {};
  const Node* p = NodeOf(parent);
  const auto& children = p ? p->children : m_top;
  if (static_cast<std::size_t>(row) >= children.size()) return {};
  return createIndex(row, 0, children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  const Node* node = NodeOf(child);
  return node ? IndexOf(node->parent) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 items have children.
  if (parent.column() > 0) return 0;
  const Node* p = NodeOf(parent);
  return static_cast<int>(p ? p->children.size() : m_top.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  const Node* p = NodeOf(parent);
  if (!p) return !m_top.empty();
  // An unlisted folder claims children so the view draws an expand arrow before any listing.
  // Pending items, and folders found empty or unreadable, claim none unless they hold children.
  return !p->children.empty() || (p->expandable && !p->pending);
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  if (!node) return Qt::NoItemFlags;
  // The pending item and the computer item can be shown but not selected.
  if (node->pending) return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  if (node->computer) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  const Node* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole: return node->text;
    case Qt::ToolTipRole:
      return node->pending || node->computer ? QVariant() : QVariant(DisplayText(node->path));
    case Qt::DecorationRole:
      if (node->pending) return {};
      if (node->computer) return m_computerIcon;
      // Children of the computer item are drives and get the drive icon.
      if (node->parent && node->parent->computer) return m_driveIcon;
      return node->isLink ? m_linkIcon : m_folderIcon;
    default: return {};
  }
}

std::string FolderTreeModel::PathOf(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  return node && !node->pending ? node->path : std::string();
}

bool FolderTreeModel::IsPending(const QModelIndex& index) const {
  const Node* node = NodeOf(index);
  return node && node->pending;
}

void FolderTreeModel::Expand(const QModelIndex& index) {
  Node* node = NodeOf(index);
  // Pending items, folders known to have no subfolders, and folders already listing or listed
  // return without work, so each folder is listed at most once.
  if (!node || node->pending || !node->expandable) return;
  if (node->state == Node::State::Listing) return;
  // A folder listed once stays as listed.
  if (node->state == Node::State::Listed) return;

  node->state = Node::State::Listing;
  const quint64 ticket = ++node->ticket;
  ++m_listingsStarted;
  // The folder has no children yet, so the pending item goes in at row 0 while the worker runs.
  beginInsertRows(index, 0, 0);
  auto pending = std::make_unique<Node>();
  pending->text = QString::fromUtf8(kPendingText);
  pending->parent = node;
  pending->pending = true;
  node->children.push_back(std::move(pending));
  endInsertRows();

  // The worker gets its own copy of the path and turns the names into display text itself; only
  // the posted callback touches the model.
  FileWaitPool()->start([poster = m_poster, node, ticket, folder = node->path, model = this] {
    FolderListing listing = ListSubfolders(folder);
    std::vector<QString> texts;
    texts.reserve(listing.entries.size());
    for (const FolderEntry& entry : listing.entries) texts.push_back(DisplayText(entry.name));
    poster->Post([model, node, ticket, listing = std::move(listing), texts = std::move(texts)]() mutable {
      model->ApplyListing(node, ticket, listing, std::move(texts));
    });
  });
}

void FolderTreeModel::ApplyListing(Node* node, quint64 ticket, const FolderListing& listing,
                                   std::vector<QString> texts) {
  // A result whose ticket differs, or that arrives when the node is no longer Listing, is dropped.
  if (ticket != node->ticket || node->state != Node::State::Listing) return;
  const QModelIndex at = IndexOf(node);
  // Away with the "…" child.
  beginRemoveRows(at, 0, static_cast<int>(node->children.size()) - 1);
  node->children.clear();
  endRemoveRows();
  node->state = Node::State::Listed;

  const int count = static_cast<int>(listing.entries.size());
  if (!listing.opened || count == 0) {
    // A folder that cannot be opened, or has no subfolders, loses its expand
    // button and is not listed again.
    Q_EMIT layoutAboutToBeChanged({QPersistentModelIndex(at)});
    node->expandable = false;
    Q_EMIT layoutChanged({QPersistentModelIndex(at)});
    Q_EMIT listed(at, listing.opened, 0);
    return;
  }
  beginInsertRows(at, 0, count - 1);
  for (std::size_t i = 0; i < listing.entries.size(); ++i) {
    auto child = std::make_unique<Node>();
    // texts[i] belongs to entries[i], since the worker built both in the same order.
    child->path = JoinPath(node->path, listing.entries[i].name);
    child->text = std::move(texts[i]);
    child->isLink = listing.entries[i].isLink;
    child->parent = node;
    node->children.push_back(std::move(child));
  }
  endInsertRows();
  Q_EMIT listed(at, true, count);
}

}  // namespace tabulon
