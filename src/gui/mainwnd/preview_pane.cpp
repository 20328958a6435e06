#include "gui/mainwnd/preview_pane.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "gui/app/path_io.h"

namespace tabulon {

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewPane::SetPath(const std::filesystem::path& path) {
  if (path == m_path) return;
  m_path = path;
  Decode();
  update();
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

void PreviewPane::Decode() {
  m_image = QImage();
  m_pictureSize = QSize();
  if (m_path.empty()) return;
  std::unique_ptr<QFile> file = OpenFileForReading(m_path);
  if (!file) return;
  QImageReader reader(file.get());
  // The table's sizes are the stored ones, so the preview shows the stored orientation.
  reader.setAutoTransform(false);
  QSize size = reader.size();
  if (size.isValid() && !size.isEmpty()) {
    m_pictureSize = size;
    QRect target = FitRect(size, this->size().expandedTo(QSize(64, 64)));
    if (target.width() < size.width()) reader.setScaledSize(target.size());
  }
  m_image = reader.read();
  if (m_image.isNull()) m_pictureSize = QSize();
  else if (!m_pictureSize.isValid()) m_pictureSize = m_image.size();
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A pane that grew past the decoded size decodes again, sharper.
  if (!m_image.isNull() && m_image.size() != m_pictureSize &&
      FitRect(m_pictureSize, size()).width() > m_image.width())
    Decode();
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
