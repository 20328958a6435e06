#pragma once
// The preview pane: the picture of the clicked row, scaled to fit with its aspect
// ratio and centred. The picture is decoded once per path, at the pane's size.

#include <QImage>
#include <QWidget>

#include <filesystem>

namespace tabulon {

class PreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewPane(QWidget* parent = nullptr);

  // An empty path shows nothing.
  void SetPath(const std::filesystem::path& path);
  const std::filesystem::path& path() const { return m_path; }
  bool hasPicture() const { return !m_image.isNull(); }

  // Where the picture goes in a pane of the given size (the fitting rule).
  static QRect FitRect(QSize picture, QSize pane);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Decode();

  std::filesystem::path m_path;
  QImage m_image;
  QSize m_pictureSize;  // the stored size, before scaled decoding
};

}  // namespace tabulon
