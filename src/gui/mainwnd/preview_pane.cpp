#include "gui/mainwnd/preview_pane.h"

#include <QPainter>

#include "gui/app/display_decoder.h"
#include "gui/pages/document_tile.h"
#include "gui/work/gui_poster.h"
#include "gui/work/work_pools.h"

namespace tabulon {

namespace {

struct Decoded {
  QImage image;
  QSize pictureSize;
};

// What a worker found: the file's stamp (none: missing) and, unless the file
// was unchanged, its picture.
struct Looked {
  std::optional<FileStamp> stamp;
  bool unchanged = false;
  Decoded decoded;
};

// Runs on a worker: touches no widget.
Decoded DecodePreview(const std::filesystem::path& path, QSize pane, const std::atomic_bool& cancel) {
  if (IsDocumentTileFile(path)) {
    // A PDF page or a HEIF picture, drawn at the pane's size.
    Decoded out;
    out.image = DrawDocumentPicture(path, pane);
    if (cancel.load() || out.image.isNull()) return {};
    out.pictureSize = out.image.size();
    return out;
  }
  DisplayPicture picture = DecodeForDisplay(
      path, [pane](QSize stored) { return PreviewPane::FitRect(stored, pane).size(); },
      [&cancel] { return cancel.load(std::memory_order_relaxed); });
  if (picture.outcome != DisplayOutcome::Decoded || cancel.load()) return {};
  return {std::move(picture.image), picture.stored};
}

// Runs on a worker: the file is looked at here, never on the GUI thread.
Looked LookAndDecode(const std::filesystem::path& path, QSize pane,
                     const std::optional<FileStamp>& unchangedIf, const std::atomic_bool& cancel) {
  Looked looked;
  looked.stamp = StampOfFile(path);
  if (!looked.stamp) return looked;
  looked.unchanged = unchangedIf && *unchangedIf == *looked.stamp;
  if (!looked.unchanged) looked.decoded = DecodePreview(path, pane, cancel);
  return looked;
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent), m_poster(GuiPoster::For(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// A decode still running ends on its own; what it posts is dropped.
PreviewPane::~PreviewPane() { CancelDecode(); }

void PreviewPane::SetPath(const std::filesystem::path& path) {
  const bool again = !path.empty() && path == m_path;
  m_path = path;
  if (again && !m_image.isNull()) m_kept = std::move(m_image);
  m_image = QImage();
  std::optional<FileStamp> unchangedIf;
  if (again && !m_kept.isNull()) {
    // Painted on until the worker says whether the file changed.
    unchangedIf = m_stamp;
  } else {
    m_kept = QImage();
    m_pictureSize = QSize();
    update();
  }
  StartDecode(unchangedIf);
}

void PreviewPane::CancelDecode() {
  if (m_cancel) m_cancel->store(true);
  m_cancel.reset();
  m_decoding = false;
}

void PreviewPane::StartDecode(std::optional<FileStamp> unchangedIf) {
  CancelDecode();
  const std::uint64_t generation = ++m_generation;
  if (m_path.empty()) {
    m_stamp.reset();
    Q_EMIT decodeFinished();
    return;
  }
  m_cancel = std::make_shared<std::atomic_bool>(false);
  m_decoding = true;
  const QSize pane = size().expandedTo(QSize(64, 64));
  // The worker only hands this pane's address on to the posted call.
  PreviewPool()->start([this, poster = m_poster, path = m_path, pane, unchangedIf = std::move(unchangedIf),
                        cancel = m_cancel, generation] {
    Looked looked = LookAndDecode(path, pane, unchangedIf, *cancel);
    if (cancel->load()) return;
    poster->Post([this, generation, looked = std::move(looked)]() mutable {
      if (generation != m_generation) return;  // a newer path came meanwhile
      TakeLooked(looked.stamp, looked.unchanged, std::move(looked.decoded.image), looked.decoded.pictureSize);
    });
  });
}

void PreviewPane::TakeLooked(const std::optional<FileStamp>& stamp, bool unchanged, QImage image,
                             QSize pictureSize) {
  m_decoding = false;
  m_cancel.reset();
  m_stamp = stamp;
  if (unchanged) {
    m_image = std::move(m_kept);
  } else {
    m_image = std::move(image);
    m_pictureSize = m_image.isNull() ? QSize() : pictureSize;
  }
  m_kept = QImage();
  update();
  Q_EMIT decodeFinished();
}

QRect PreviewPane::FitRect(QSize picture, QSize pane) {
  if (picture.isEmpty() || pane.isEmpty()) return {};
  const int pw = pane.width(), ph = pane.height();
  const float r = static_cast<float>(ph) / static_cast<float>(pw);
  const float e = static_cast<float>(picture.height()) / static_cast<float>(picture.width());
  if (e > r) {
    int w = static_cast<int>(static_cast<float>(ph) / e);
    return QRect((pw - w) / 2, 0, w, ph);
  }
  int h = static_cast<int>(static_cast<float>(pw) * e);
  return QRect(0, (ph - h) / 2, pw, h);
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A pane that grew past the decoded size decodes again, sharper; the smaller
  // picture stays until then.
  if (!m_decoding && !m_image.isNull() && m_image.size() != m_pictureSize &&
      FitRect(m_pictureSize, size()).width() > m_image.width())
    StartDecode();
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const QImage& shown = m_image.isNull() ? m_kept : m_image;
  if (shown.isNull()) return;
  QRect inner = rect().adjusted(1, 1, -1, -1);
  QRect target = FitRect(m_pictureSize, inner.size()).translated(inner.topLeft());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, shown);
}

}  // namespace tabulon
