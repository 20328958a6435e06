#pragma once
// The preview pane: the picture of the current row, scaled to fit with its
// aspect ratio and centred. Pictures are decoded on a worker at the pane's size;
// a newer path cancels the decode of an older one, and the picture shows when
// it is ready. A picture beyond the display budget is not decoded: the pane
// stays empty. Setting the same path again looks at the file again, on the
// worker: an unchanged file keeps its picture, one replaced or deleted since it
// was decoded is decoded anew or leaves the pane empty. The GUI thread never
// looks at the file itself.

#include <QImage>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

class GuiPoster;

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
  // unchangedIf: the stamp of the picture kept while the file is looked at
  // again; a file that still has it is not decoded.
  void StartDecode(std::optional<FileStamp> unchangedIf = std::nullopt);
  void CancelDecode();
  // On the GUI thread, with what the worker found.
  void TakeLooked(const std::optional<FileStamp>& stamp, bool unchanged, QImage image, QSize pictureSize);

  std::filesystem::path m_path;
  // What identifies the file that was decoded (a replaced file differs); none
  // when it is missing.
  std::optional<FileStamp> m_stamp;
  QImage m_image;
  // The picture of the same path, still painted while a worker looks whether
  // its file changed (not counted as shown).
  QImage m_kept;
  QSize m_pictureSize;  // the stored size, before scaled decoding
  bool m_decoding = false;
  std::uint64_t m_generation = 0;
  std::shared_ptr<std::atomic_bool> m_cancel;
  std::shared_ptr<GuiPoster> m_poster;
};

}  // namespace tabulon
