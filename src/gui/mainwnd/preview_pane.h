#pragma once
// The preview pane: the picture of the current row, scaled to fit with its
// aspect ratio and centred. Pictures are decoded on a worker at the pane's size;
// a newer path cancels the decode of an older one, and the picture shows when
// it is ready. A picture beyond the display budget is not decoded: the pane
// stays empty. Setting the same path again looks at the file again: a file replaced or
// deleted since it was decoded is decoded anew or leaves the pane empty.

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

class PreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewPane(QWidget* parent = nullptr);
  ~PreviewPane() override;

  // An empty path shows nothing.
  void SetPath(const std::filesystem::path& path);
  const std::filesystem::path& path() const { return m_path; }
  bool hasPicture() const { return !m_image.isNull(); }
  bool isDecoding() const { return m_decoding; }
  // The picture shown now, as decoded (tests).
  const QImage& image() const { return m_image; }

  // Where the picture goes in a pane of the given size (the fitting rule).
  static QRect FitRect(QSize picture, QSize pane);

 Q_SIGNALS:
  // A decode ended, with a picture or without one.
  void decodeFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void StartDecode();
  void CancelDecode();

  std::filesystem::path m_path;
  // What identifies the file that was decoded (a replaced file differs); none
  // when it is missing.
  std::optional<FileStamp> m_stamp;
  QImage m_image;
  QSize m_pictureSize;  // the stored size, before scaled decoding
  bool m_decoding = false;
  std::uint64_t m_generation = 0;
  std::shared_ptr<std::atomic_bool> m_cancel;
  // Two workers: a decode that is slow to notice its cancellation does not hold
  // up the next one.
  QThreadPool m_pool;
};

}  // namespace tabulon
