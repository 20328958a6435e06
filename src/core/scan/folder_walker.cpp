#include "core/scan/folder_walker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/fs/path_text.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

// Folders deeper than this are closed once listed and their files opened by
// path, so a deep tree never holds a descriptor per level.
constexpr int kMaxOpenDepth = 48;
// Subfolders listed (or being listed) ahead of the walk: bounds memory and
// open descriptors whatever the tree's size.
constexpr std::size_t kMaxListedAhead = 128;
// A listing that takes longer than this came from slow storage (a network
// folder, a cold disk): from then on subfolders are listed ahead. A warm
// folder lists in some tens of microseconds, and starting a thread costs more.
constexpr auto kSlowListing = std::chrono::microseconds(400);

}  // namespace

struct FolderWalker::Node {
  std::string path;
  std::string name;
  std::shared_ptr<const ScanFolder> parent;  // until listed
  int depth = 0;
  enum class State { Waiting, Queued, Running, Done } state = State::Waiting;
  bool counted = false;  // counts towards the folders listed ahead
  ScanListing listing;
  bool childrenMade = false;
  std::vector<std::shared_ptr<Node>> children;  // one per subfolder entry, in order

  // True when the listing was slow.
  bool List() {
    const auto start = std::chrono::steady_clock::now();
    // Paths as long as the system takes are the limit, as for every other
    // program that opens the files found here by path.
    if (path.size() >= MaxPathTextSize()) {
      listing.error = ENAMETOOLONG;
    } else {
      listing = ScanFolderReader::Read(parent.get(), parent ? name : path, depth < kMaxOpenDepth);
    }
    parent.reset();
    return std::chrono::steady_clock::now() - start > kSlowListing;
  }
};

// Lists subfolders ahead of the walk on a few threads, started once a listing
// was slow. Until then, or without threads, every folder is listed by the walk
// itself when it gets there.
class FolderWalker::Lister {
 public:
  Lister(unsigned threads, bool startNow, const std::unordered_set<FolderId, FolderIdHash>& known)
      : maxThreads_(threads), expanded_(known) {
    if (startNow) Start();
  }

  ~Lister() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // The walk needs node's listing now: listed here unless a thread is at it.
  void Fetch(Node& node) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (node.state == Node::State::Waiting || node.state == Node::State::Queued) {
      node.state = Node::State::Running;
      lock.unlock();
      const bool slow = node.List();
      lock.lock();
      node.state = Node::State::Done;
      if (slow && threads_.empty()) Start();
    }
    done_.wait(lock, [&] { return node.state == Node::State::Done; });
    if (node.counted) {
      node.counted = false;
      --ahead_;
    }
  }

  // The subfolders of an entered folder; the first ones are queued for listing.
  std::vector<std::shared_ptr<Node>>& Children(Node& node) {
    std::lock_guard<std::mutex> lock(mutex_);
    expanded_.insert(node.listing.id);
    MakeChildren(node);
    QueueSome(node.children, 0);
    return node.children;
  }

  // After the walk took children[index]: keeps the next ones coming.
  void TopUp(std::vector<std::shared_ptr<Node>>& children, std::size_t from) {
    if (threads_.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    QueueSome(children, from);
  }

 private:
  // With the lock held (or before any thread runs).
  void Start() {
    for (unsigned i = 0; i < maxThreads_; ++i) threads_.emplace_back([this] { Loop(); });
  }

  void MakeChildren(Node& node) {
    if (node.childrenMade) return;
    node.childrenMade = true;
    for (const ScanEntry& entry : node.listing.entries) {
      if (entry.kind != ScanEntryKind::Folder) continue;
      auto child = std::make_shared<Node>();
      child->path = JoinPath(node.path, entry.name);
      child->name = entry.name;
      child->parent = node.listing.folder;
      child->depth = node.depth + 1;
      node.children.push_back(std::move(child));
    }
  }

  // With the lock held.
  void QueueSome(std::vector<std::shared_ptr<Node>>& children, std::size_t from) {
    if (threads_.empty()) return;
    bool queued = false;
    for (std::size_t i = from; i < children.size() && ahead_ < kMaxListedAhead; ++i) {
      Node* child = children[i].get();
      if (!child || child->state != Node::State::Waiting) continue;
      child->state = Node::State::Queued;
      child->counted = true;
      ++ahead_;
      queue_.push_back(children[i]);
      queued = true;
    }
    if (queued) work_.notify_all();
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      std::shared_ptr<Node> node = std::move(queue_.front());
      queue_.pop_front();
      if (node->state != Node::State::Queued) continue;  // the walk took it
      node->state = Node::State::Running;
      lock.unlock();
      node->List();
      lock.lock();
      node->state = Node::State::Done;
      done_.notify_all();
      // Deeper folders are listed ahead too, each folder once: links that lead
      // back must not keep the threads busy.
      const ScanListing& listing = node->listing;
      if (listing.error == 0 && !listing.pseudo && ahead_ < kMaxListedAhead &&
          expanded_.insert(listing.id).second) {
        MakeChildren(*node);
        QueueSome(node->children, 0);
      }
    }
  }

  const unsigned maxThreads_;
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::shared_ptr<Node>> queue_;
  std::size_t ahead_ = 0;
  bool stop_ = false;
  std::unordered_set<FolderId, FolderIdHash> expanded_;
  std::vector<std::thread> threads_;
};

FolderWalker::FolderWalker(WalkOptions options) : options_(std::move(options)) {}

FolderWalker::~FolderWalker() = default;

WalkResult FolderWalker::Walk(const FileCallback& onFile, const std::atomic<bool>* cancel,
                              std::atomic<std::size_t>* filesSeen) {
  result_ = WalkResult{};
  onFile_ = &onFile;
  cancel_ = cancel;
  filesSeenOut_ = filesSeen;
  entered_.clear();

  Node root;
  root.path = NormalizeScanRoot(options_.root);
  root.name = root.path;
  rootPrefix_ = ScanRootPrefix(root.path);
  // An empty path fails like a missing folder: never the current folder.
  const bool slowRoot = root.List();
  if (root.listing.error != 0) {
    result_.rootReadable = false;
    result_.rootError = root.listing.error;
    return result_;
  }
  if (options_.subfolders) {
    for (const FolderId& id : FolderAncestors(root.path)) entered_.insert(id);
  }
  entered_.insert(root.listing.id);
  lister_ = std::make_unique<Lister>(options_.subfolders ? options_.listingThreads : 0, slowRoot, entered_);
  root.state = Node::State::Done;
  WalkFolder(root);
  lister_.reset();
  return result_;
}

void FolderWalker::WalkFolder(Node& node) {
  const std::string label = FolderLabel(node.path, rootPrefix_);
  const ScanListing& listing = node.listing;
  if (listing.readError) ++result_.unreadableFolders;  // what was read is walked
  std::vector<std::shared_ptr<Node>> none;
  std::vector<std::shared_ptr<Node>>& children =
      options_.subfolders ? lister_->Children(node) : none;
  std::size_t nextChild = 0;
  for (const ScanEntry& entry : listing.entries) {
    if (Cancelled()) {
      result_.cancelled = true;
      return;
    }
    switch (entry.kind) {
      case ScanEntryKind::Folder: {
        if (!options_.subfolders) continue;
        const std::size_t index = nextChild++;
        std::shared_ptr<Node> child = std::move(children[index]);
        lister_->Fetch(*child);
        lister_->TopUp(children, index + 1);
        const ScanListing& sub = child->listing;
        if (sub.error != 0) {
          ++result_.unreadableFolders;
        } else if (!sub.pseudo && entered_.insert(sub.id).second) {
          WalkFolder(*child);
          if (result_.cancelled) return;
        }
        continue;
      }
      case ScanEntryKind::LinkLoop:
      case ScanEntryKind::Unreadable:
        // A link that cannot be followed may well lead to a folder: reported,
        // not passed off as a complete scan.
        if (options_.subfolders) {
          ++(entry.kind == ScanEntryKind::LinkLoop ? result_.linkLoops : result_.unreadableFolders);
          continue;
        }
        break;
      case ScanEntryKind::RegularFile:
      case ScanEntryKind::Other:
      case ScanEntryKind::Missing:
        break;
    }
    CountFile();
    // Pipes, sockets, devices and dangling links are never opened.
    if (entry.kind != ScanEntryKind::RegularFile) continue;
    std::string path = JoinPath(node.path, entry.name);
    std::shared_ptr<const ScanFolder> folder =
        path.size() < MaxPathTextSize() ? listing.folder : nullptr;
    (*onFile_)(WalkedFile{label, node.path, entry.name, std::move(path), std::move(folder)});
  }
}

bool FolderWalker::Cancelled() const {
  return cancel_ && cancel_->load(std::memory_order_relaxed);
}

void FolderWalker::CountFile() {
  ++result_.filesSeen;
  if (filesSeenOut_) filesSeenOut_->store(result_.filesSeen, std::memory_order_relaxed);
}

}  // namespace tabulon
