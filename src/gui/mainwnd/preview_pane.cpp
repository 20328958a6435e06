#include "gui/mainwnd/preview_pane.h"

#include <QPainter>


#include "gui/app/display_decoder.h"
#include "gui/pages/document_tile.h"

namespace tabulon {

namespace {

struct Decoded {
  QImage image;
  QSize pictureSize;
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

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  m_pool.setMaxThreadCount(2);
}

PreviewPane::~PreviewPane() {
  CancelDecode();
  m_pool.waitForDone();
}

void PreviewPane::SetPath(const std::filesystem::path& path) {
  const std::optional<FileStamp> stamp = path.empty() ? std::nullopt : StampOfFile(path);
  if (path == m_path && stamp == m_stamp) return;
  m_path = path;
  m_stamp = stamp;
  m_image = QImage();
  m_pictureSize = QSize();
  update();
  StartDecode();
}

void PreviewPane::CancelDecode() {
  if (m_cancel) m_cancel->store(true);
  m_cancel.reset();
  m_decoding = false;
}

void PreviewPane::StartDecode() {
  CancelDecode();
  const std::uint64_t generation = ++m_generation;
  if (m_path.empty() || !m_stamp) {
    Q_EMIT decodeFinished();
    return;
  }
  m_cancel = std::make_shared<std::atomic_bool>(false);
  m_decoding = true;
  const QSize pane = size().expandedTo(QSize(64, 64));
  m_pool.start([this, path = m_path, pane, cancel = m_cancel, generation] {
    Decoded decoded = DecodePreview(path, pane, *cancel);
    if (cancel->load()) return;
    // The pane outlives this task (its destructor waits), and a posted call
    // to a pane being destroyed is dropped with it.
    QMetaObject::invokeMethod(
        this,
        [this, generation, decoded = std::move(decoded)]() mutable {
          if (generation != m_generation) return;  // a newer path came meanwhile
          m_decoding = false;
          m_cancel.reset();
          m_image = std::move(decoded.image);
          m_pictureSize = m_image.isNull() ? QSize() : decoded.pictureSize;
          update();
          Q_EMIT decodeFinished();
        },
        Qt::QueuedConnection);
  });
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
  if (m_image.isNull()) return;
  QRect inner = rect().adjusted(1, 1, -1, -1);
  QRect target = FitRect(m_pictureSize, inner.size()).translated(inner.topLeft());
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, m_image);
}

}  // namespace tabulon
