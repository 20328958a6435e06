#pragma once
// The thumbnail browse page: a folder tree on the left, the pictures of the
// selected folder on the right as tiles (or names), and the commands that add
// the selected pictures to the table. The page knows nothing of the main
// window: each add is a batch it starts, hands the measured pictures and
// finishes through functions (bound to the state's batch operations).

#include <QSize>
#include <QWidget>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/browse/user_places.h"
#include "core/scan/scan_job.h"
#include "gui/state/row_batch.h"

class QCheckBox;
class QLabel;
class QListView;
class QMenu;
class QToolButton;

namespace tabulon {

class CFolderTree;
class ItemSizeDelegate;
class PictureListModel;
class GuiPoster;
class ThumbnailLoader;
struct ListedName;

struct BrowsePageInputs {
  // At the user's add (never when nothing is selected), before measuring:
  // starts the batch of its rows.
  std::function<BatchId()> startBatch;
  // The measured pictures of that add, in list order (none when no selected
  // file could be measured), then the batch's end.
  std::function<void(BatchId, std::vector<ScannedPicture>)> addPictures;
  std::function<void(BatchId)> finishBatch;
  // The tree's top-level places; unset: collected on a worker by collectPlaces
  // (by default the user's places of this session), and placesReady follows.
  std::optional<std::vector<UserPlace>> places;
  std::function<std::vector<UserPlace>()> collectPlaces;
  // Tiles drawn at the same time; 0 = one per core.
  unsigned thumbnailWorkers = 0;
  // The shared thumbnail cache folder; unset: the user's; empty: none.
  std::optional<std::filesystem::path> thumbnailCache;
};

class CBrowsePageDlg : public QWidget {
  Q_OBJECT

 public:
  // The three tile sizes of the size menu.
  static constexpr QSize kLargeTiles{200, 180};
  static constexpr QSize kMediumTiles{100, 90};
  static constexpr QSize kSmallTiles{50, 45};

  explicit CBrowsePageDlg(BrowsePageInputs inputs, QWidget* parent = nullptr);
  // Cancels listing, tiles and measuring at once; never waits for a worker.
  ~CBrowsePageDlg() override;

  // Lists the folder's pictures (on a worker); folderListed follows.
  void ListFolderPictures(const std::string& folder);
  void SetThumbnailSize(QSize box);
  // The "刷新" command: lists the folder again and draws its tiles anew.
  void Refresh();
  void SelectAll();
  void AddSelectedPictures();

  // Off while the table takes no rows from here (a scan is adding its own): the
  // add button is off and a double-click adds nothing. A measuring already under
  // way still hands its pictures to the sink.
  void SetAddEnabled(bool on);
  bool isAddEnabled() const { return m_addEnabled; }

  // The "缩略图" switch (setting blListThunmPic): icon view with tiles, or names.
  bool ShowsThumbnails() const;
  void SetShowThumbnails(bool on);

  const std::string& folderPath() const { return m_folderPath; }
  QSize thumbnailSize() const { return m_box; }
  bool isMeasuring() const { return m_measuring; }
  CFolderTree* folderTree() const { return m_tree; }
  QListView* pictureList() const { return m_list; }
  PictureListModel* pictureModel() const { return m_model; }
  ThumbnailLoader* loader() const { return m_loader; }

 Q_SIGNALS:
  // After the names of a listing are in the list.
  void folderListed(int count);
  // After the sink got the pictures of one add.
  void picturesAdded(int count);
  // The "缩略图" switch was turned (by the user or by SetShowThumbnails).
  void thumbnailsSwitched(bool on);
  // The places collected on a worker are in the tree.
  void placesReady();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void CollectPlaces();
  // error: the errno value when the folder could not be read, else 0.
  void OnListing(quint64 generation, const std::string& folder, int error, std::vector<ListedName> names);
  void ShowCount(int count, int error = 0);
  void FitNamesInListView();
  // The tiles the list shows are drawn before the others.
  void ScheduleTilesOnScreen();
  // The measured pictures go to the batch, which ends.
  void FinishPick(BatchId batch, std::vector<ScannedPicture> measured);
  void SetMeasuring(bool on);
  void UpdateAddButton();
  void ApplyViewMode();

  BrowsePageInputs m_inputs;
  std::shared_ptr<GuiPoster> m_poster;
  ThumbnailLoader* m_loader;
  PictureListModel* m_model;
  CFolderTree* m_tree = nullptr;
  QListView* m_list = nullptr;
  ItemSizeDelegate* m_itemSize = nullptr;
  QToolButton* m_addButton = nullptr;
  QToolButton* m_selectAllButton = nullptr;
  QToolButton* m_refreshButton = nullptr;
  QToolButton* m_sizeButton = nullptr;
  QMenu* m_sizeMenu = nullptr;
  QLabel* m_countLabel = nullptr;
  QCheckBox* m_thumbBox = nullptr;

  std::string m_folderPath;
  QSize m_box = kMediumTiles;
  int m_widestName = -1;  // pixels; -1: not measured since the last listing
  quint64 m_listGeneration = 0;
  std::shared_ptr<std::atomic<bool>> m_listCancel;
  std::shared_ptr<std::atomic<bool>> m_measureCancel;
  bool m_measuring = false;
  bool m_addEnabled = true;
  bool m_tilesOnScreenQueued = false;
};

}  // namespace tabulon
