#include "gui/pages/browse_page_dlg.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/browse/folder_listing.h"
#include "core/fs/path_text.h"
#include "core/scan/scan_paths.h"
#include "gui/app/path_io.h"
#include "gui/pages/folder_tree.h"
#include "gui/pages/folder_tree_model.h"
#include "gui/pages/picture_list_model.h"
#include "gui/pages/read_error_text.h"
#include "gui/pages/rows_on_screen.h"
#include "gui/pages/thumbnail_loader.h"
#include "gui/pages/thumbnail_store.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {
namespace {

constexpr int kTreeWidth = 220;
// Room around a name in list view, and the narrowest column there.
constexpr int kNamePadding = 16;
constexpr int kNarrowestNameColumn = 60;

}  // namespace

// Every item has the size the page gives it: the list lays out items of one
// size (a folder may hold many thousands), and without this that size would be
// the first item's, so every longer name would be cut to it.
class ItemSizeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetItemSize(QSize size) { m_size = size; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return m_size.isValid() ? m_size : QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  QSize m_size;
};

namespace {

// The size menu's item images: a 16 x 16 grid of one, four or nine tiles.
QIcon TileGridIcon(int perSide, const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  const int cell = 16 / perSide;
  const int gap = perSide == 1 ? 2 : 1;
  for (int row = 0; row < perSide; ++row)
    for (int column = 0; column < perSide; ++column)
      painter.fillRect(column * cell + gap, row * cell + gap, cell - 2 * gap, cell - 2 * gap, colour);
  return QIcon(pixmap);
}

QToolButton* MakeButton(const QString& text, QStyle::StandardPixmap icon, const char* name,
                        QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

// The label of a folder's rows: its last path component ("" for a root).
std::string LastComponent(const std::string& folder) { return std::string(LastPathComponent(folder)); }

std::vector<ScannedPicture> Measure(const std::string& folder, const std::vector<std::string>& names,
                                    const std::atomic<bool>* cancel) {
  std::vector<ScannedPicture> measured;
  const std::string label = LastComponent(folder);
  for (const std::string& name : names) {
    if (cancel && cancel->load(std::memory_order_relaxed)) break;
    ForEachScannedPicture(label, name, folder, MeasurePicture(PathFromText(JoinPath(folder, name))),
                          [&measured](ScannedPicture&& picture) { measured.push_back(std::move(picture)); });
  }
  return measured;
}

}  // namespace

CBrowsePageDlg::CBrowsePageDlg(BrowsePageInputs inputs, QWidget* parent)
    : QWidget(parent),
      m_inputs(std::move(inputs)),
      m_poster(GuiPoster::For(this)),
      m_loader(new ThumbnailLoader(
          m_inputs.thumbnailWorkers,
          std::make_shared<const ThumbnailStore>(m_inputs.thumbnailCache ? *m_inputs.thumbnailCache
                                                                         : CacheRootOfProcess()),
          this)),
      m_model(new PictureListModel(m_loader, this)) {
  setObjectName(QStringLiteral("browsePage"));
  BuildControls();
}

CBrowsePageDlg::~CBrowsePageDlg() {
  if (m_listCancel) m_listCancel->store(true);
  if (m_measureCancel) m_measureCancel->store(true);
  m_loader->Cancel();
}

// Bookmarks files can be huge, and the folders they name can sit on a dead
// share: the window never waits for them.
void CBrowsePageDlg::CollectPlaces() {
  std::function<std::vector<UserPlace>()> collect = m_inputs.collectPlaces;
  if (!collect) collect = [] { return CollectUserPlaces(PlaceEnvironment::FromProcess()); };
  FileWaitPool()->start([collect = std::move(collect), poster = m_poster, this] {
    std::vector<UserPlace> places = collect();
    poster->Post([this, places = std::move(places)]() mutable {
      m_tree->folderModel()->SetPlaces(std::move(places));
      Q_EMIT placesReady();
    });
  });
}

void CBrowsePageDlg::BuildControls() {
  m_tree = new CFolderTree(m_inputs.places ? *m_inputs.places : std::vector<UserPlace>{}, this);
  if (!m_inputs.places) CollectPlaces();
  m_tree->setFixedWidth(kTreeWidth);

  m_list = new QListView(this);
  m_list->setObjectName(QStringLiteral("pictureList"));
  m_list->setModel(m_model);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setUniformItemSizes(true);
  m_itemSize = new ItemSizeDelegate(m_list);
  m_list->setItemDelegate(m_itemSize);
  // The name column of list view follows the width of the view.
  m_list->installEventFilter(this);
  // Whatever the view paints (a new listing laid out, a scroll, a resize) may
  // show other tiles: those are drawn first.
  m_list->viewport()->installEventFilter(this);
  // Names of a big folder are laid out in slices, so the window keeps answering.
  m_list->setLayoutMode(QListView::Batched);
  m_list->setBatchSize(500);

  m_addButton = MakeButton(QStringLiteral("添加选中的图片"), QStyle::SP_DialogApplyButton,
                           "browseAddButton", this);
  m_selectAllButton = MakeButton(QStringLiteral("全选"), QStyle::SP_DialogYesButton,
                                 "browseSelectAllButton", this);
  m_refreshButton = MakeButton(QStringLiteral("刷新"), QStyle::SP_BrowserReload,
                               "browseRefreshButton", this);
  m_sizeButton = MakeButton(QString(), QStyle::SP_FileDialogContentsView, "browseSizeButton", this);
  m_sizeButton->setToolTip(QStringLiteral("缩略图大小"));
  // An arrow of its own beside the picture says that the button opens a menu;
  // the picture opens it too.
  m_sizeButton->setPopupMode(QToolButton::MenuButtonPopup);
  connect(m_sizeButton, &QToolButton::clicked, m_sizeButton, &QToolButton::showMenu);
  m_sizeMenu = new QMenu(m_sizeButton);
  m_sizeMenu->setObjectName(QStringLiteral("browseSizeMenu"));
  auto* sizes = new QActionGroup(m_sizeMenu);
  const struct {
    const char* text;
    QSize box;
    const char* name;
    int tilesPerSide;
  } kSizes[] = {{"大图标", kLargeTiles, "browseLargeTiles", 1},
                {"中图标", kMediumTiles, "browseMediumTiles", 2},
                {"小图标", kSmallTiles, "browseSmallTiles", 3}};
  const QColor tileColour = palette().color(QPalette::Highlight);
  for (const auto& s : kSizes) {
    QAction* action = m_sizeMenu->addAction(TileGridIcon(s.tilesPerSide, tileColour), QString::fromUtf8(s.text));
    action->setObjectName(QString::fromLatin1(s.name));
    action->setCheckable(true);
    action->setChecked(s.box == m_box);
    sizes->addAction(action);
    const QSize box = s.box;
    connect(action, &QAction::triggered, this, [this, box] { SetThumbnailSize(box); });
  }
  m_sizeButton->setMenu(m_sizeMenu);

  m_countLabel = new QLabel(this);
  m_countLabel->setObjectName(QStringLiteral("browseCountLabel"));
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::VLine);
  separator->setFrameShadow(QFrame::Sunken);
  m_thumbBox = new QCheckBox(QStringLiteral("缩略图"), this);
  m_thumbBox->setObjectName(QStringLiteral("browseThumbnailBox"));
  m_thumbBox->setChecked(true);

  auto* commandRow = new QHBoxLayout;
  commandRow->addWidget(m_addButton);
  commandRow->addWidget(m_selectAllButton);
  commandRow->addStretch(1);
  commandRow->addWidget(m_refreshButton);
  commandRow->addWidget(m_sizeButton);
  commandRow->addWidget(m_countLabel);
  commandRow->addWidget(separator);
  commandRow->addWidget(m_thumbBox);
  auto* right = new QVBoxLayout;
  right->addLayout(commandRow);
  right->addWidget(m_list, 1);
  auto* page = new QHBoxLayout(this);
  page->addWidget(m_tree);
  page->addLayout(right, 1);

  ApplyViewMode();
  ShowCount(0);

  connect(m_tree, &CFolderTree::folderSelected, this,
          [this](const std::string& folder) { ListFolderPictures(folder); });
  connect(m_addButton, &QToolButton::clicked, this, &CBrowsePageDlg::AddSelectedPictures);
  connect(m_selectAllButton, &QToolButton::clicked, this, &CBrowsePageDlg::SelectAll);
  connect(m_refreshButton, &QToolButton::clicked, this, &CBrowsePageDlg::Refresh);
  connect(m_thumbBox, &QCheckBox::toggled, this, [this](bool on) {
    ApplyViewMode();
    Q_EMIT thumbnailsSwitched(on);
  });
  connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) AddSelectedPictures();
  });
}

void CBrowsePageDlg::ListFolderPictures(const std::string& folder) {
  ++m_listGeneration;
  if (m_listCancel) m_listCancel->store(true);
  m_listCancel = std::make_shared<std::atomic<bool>>(false);
  m_folderPath = folder.empty() ? std::string() : NormalizeScanRoot(folder);
  m_model->Clear();
  m_widestName = -1;
  if (m_folderPath.empty()) {
    ShowCount(0);
    Q_EMIT folderListed(0);
    return;
  }
  // The previous folder's count goes at once: this folder's comes with its names.
  m_countLabel->setText(QStringLiteral("正在读取..."));
  FileWaitPool()->start([poster = m_poster, cancel = m_listCancel, generation = m_listGeneration,
                        folder = m_folderPath, page = this] {
    FolderListing listing = ListPictureFiles(folder, cancel.get());
    if (listing.cancelled) return;
    std::vector<ListedName> names;
    names.reserve(listing.entries.size());
    for (FolderEntry& entry : listing.entries) {
      QString text = DisplayText(entry.name);
      names.push_back(ListedName{std::move(entry.name), std::move(text)});
    }
    const int error = listing.opened ? 0 : listing.error;
    poster->Post([page, generation, folder, error, names = std::move(names)]() mutable {
      page->OnListing(generation, folder, error, std::move(names));
    });
  });
}

void CBrowsePageDlg::OnListing(quint64 generation, const std::string& folder, int error,
                               std::vector<ListedName> names) {
  if (generation != m_listGeneration) return;  // a folder chosen since
  const int count = static_cast<int>(names.size());
  m_model->Reset(folder, std::move(names), m_box);
  m_widestName = -1;
  if (!ShowsThumbnails()) FitNamesInListView();
  ShowCount(count, error);
  Q_EMIT folderListed(count);
}

void CBrowsePageDlg::ShowCount(int count, int error) {
  QString text = QStringLiteral("共%1个文件").arg(count);
  // An empty list says why when the folder could not be read.
  if (error != 0) text += QStringLiteral("（%1）").arg(ReadErrorText(error));
  m_countLabel->setText(text);
}

void CBrowsePageDlg::SetThumbnailSize(QSize box) {
  m_box = box;
  for (QAction* action : m_sizeMenu->actions()) {
    if (action->isCheckable()) action->setChecked(false);
  }
  const char* name = box == kLargeTiles ? "browseLargeTiles"
                     : box == kSmallTiles ? "browseSmallTiles" : "browseMediumTiles";
  if (auto* action = m_sizeMenu->findChild<QAction*>(QString::fromLatin1(name)))
    action->setChecked(true);
  ApplyViewMode();  // lays the list out for the new size
  ListFolderPictures(m_folderPath);
}

void CBrowsePageDlg::Refresh() {
  m_model->ClearCache();
  ListFolderPictures(m_folderPath);
}

void CBrowsePageDlg::SelectAll() {
  m_list->clearSelection();
  m_list->selectAll();
  m_list->setFocus();
}

bool CBrowsePageDlg::ShowsThumbnails() const { return m_thumbBox->isChecked(); }

// Only the view changes: drawn tiles stay in the cache.
void CBrowsePageDlg::SetShowThumbnails(bool on) { m_thumbBox->setChecked(on); }

void CBrowsePageDlg::ApplyViewMode() {
  const bool on = ShowsThumbnails();
  m_model->SetShowTiles(on);
  // Every property is set in both modes: a view mode leaves alone what was set
  // by hand before, such as the flow of the other mode.
  m_list->setMovement(QListView::Static);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setWrapping(true);
  m_list->setTextElideMode(Qt::ElideMiddle);
  if (on) {
    // Tiles in rows from left to right, scrolled up and down.
    m_list->setViewMode(QListView::IconMode);
    m_list->setFlow(QListView::LeftToRight);
    m_list->setIconSize(m_box);
    const int line = m_list->fontMetrics().height();
    const QSize cell(std::max(m_box.width() + 20, 80), m_box.height() + 2 * line + 12);
    m_itemSize->SetItemSize(cell);
    m_list->setGridSize(cell);
    m_list->setWordWrap(true);
  } else {
    // Names in columns from top to bottom, scrolled sideways.
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setIconSize(QSize());
    m_list->setWordWrap(false);
    FitNamesInListView();
  }
}

void CBrowsePageDlg::FitNamesInListView() {
  // A column as wide as the longest name, but no wider than the view: a longer
  // name is cut in the middle and shown whole in its tooltip.
  // The names are measured once per listing, not at every resize.
  const QFontMetrics metrics = m_list->fontMetrics();
  if (m_widestName < 0) {
    m_widestName = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
      m_widestName = std::max(m_widestName, metrics.horizontalAdvance(m_model->name(row).text));
  }
  const int room = m_list->viewport()->width() - 2 * m_list->spacing();
  const int width = std::max(kNarrowestNameColumn, std::min(m_widestName + kNamePadding, room));
  const QSize cell(width, metrics.height() + 6);
  m_itemSize->SetItemSize(cell);
  m_list->setGridSize(cell);
}

bool CBrowsePageDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::Resize && !ShowsThumbnails()) FitNamesInListView();
  if (watched == m_list->viewport() && event->type() == QEvent::Paint) ScheduleTilesOnScreen();
  return QWidget::eventFilter(watched, event);
}

// Once per turn of the event loop however many paints came, after the view
// laid its items out.
void CBrowsePageDlg::ScheduleTilesOnScreen() {
  if (m_tilesOnScreenQueued) return;
  m_tilesOnScreenQueued = true;
  QMetaObject::invokeMethod(this, [this] {
    m_tilesOnScreenQueued = false;
    if (ShowsThumbnails() && m_model->rowCount() > 0) m_loader->ShowFirst(RowsOnScreen(*m_list));
  }, Qt::QueuedConnection);
}

void CBrowsePageDlg::AddSelectedPictures() {
  if (m_measuring || !m_addEnabled) return;
  QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(selected.size()));
  for (const QModelIndex& index : selected) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (int row : rows) names.push_back(m_model->name(row).bytes);

  // The batch starts at the command: its rows get the unit price of this moment.
  const BatchId batch = m_inputs.startBatch ? m_inputs.startBatch() : BatchId{0};
  const std::string folder = m_model->folder();
  // Measured on a worker, however few: one file on a slow share would hold up
  // the window. Rows come in order.
  SetMeasuring(true);
  m_measureCancel = std::make_shared<std::atomic<bool>>(false);
  FileWaitPool()->start([poster = m_poster, cancel = m_measureCancel, folder, names = std::move(names),
                        page = this, batch] {
    std::vector<ScannedPicture> measured = Measure(folder, names, cancel.get());
    poster->Post([page, batch, measured = std::move(measured)]() mutable {
      page->SetMeasuring(false);
      page->FinishPick(batch, std::move(measured));
    });
  });
}

void CBrowsePageDlg::FinishPick(BatchId batch, std::vector<ScannedPicture> measured) {
  const int count = static_cast<int>(measured.size());
  if (m_inputs.addPictures) m_inputs.addPictures(batch, std::move(measured));
  if (m_inputs.finishBatch) m_inputs.finishBatch(batch);
  Q_EMIT picturesAdded(count);
}

void CBrowsePageDlg::SetMeasuring(bool on) {
  m_measuring = on;
  UpdateAddButton();
  setCursor(on ? Qt::BusyCursor : Qt::ArrowCursor);
}

void CBrowsePageDlg::SetAddEnabled(bool on) {
  m_addEnabled = on;
  UpdateAddButton();
}

void CBrowsePageDlg::UpdateAddButton() { m_addButton->setEnabled(m_addEnabled && !m_measuring); }

}  // namespace tabulon
