#pragma once
// The folder scan page: a folder box with its picker, the subfolder switch, the
// start button, the scan log, and while a scan runs a progress line with a
// cancel button. Pictures become rows of the state's table; the state is busy
// while a scan runs.

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "gui/state/row_batch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace tabulon {

class CLinkLabel;
class MainState;
class ScanQuestion;
class ScanRunner;

class CScanPageDlg : public QWidget {
  Q_OBJECT

 public:
  explicit CScanPageDlg(MainState& state, QWidget* parent = nullptr);
  ~CScanPageDlg() override;

  // Puts a folder into the box. Its bytes are scanned as they are while the box
  // shows it unchanged, so a name that is not UTF-8 is not lost on the way.
  void SetFolder(const std::filesystem::path& folder);
  // The folder a scan would take now: the bytes given to SetFolder, or the
  // box's text as typed.
  std::filesystem::path FolderToScan() const;

  void SetQuestion(std::shared_ptr<ScanQuestion> question);
  bool isScanning() const;
  ScanRunner* runner() const { return m_runner; }

 public Q_SLOTS:
  // The "开始扫描" command; also posted by the main window for a start folder.
  void StartScan();
  void CancelScan();
  void ClearLog();
  void BrowseForFolder();

 Q_SIGNALS:
  // After the rows of a press of "开始扫描" are in and FinishBatch ran.
  void scanFinished();

 private:
  void AddPictures(const std::vector<ScannedPicture>& pictures);
  void ShowProgress(const ScanProgress& progress);
  void EndScan(const ScanResult& result);
  void SetScanning(bool on);
  void ShowLog();

  MainState& m_state;
  std::shared_ptr<ScanQuestion> m_question;
  ScanRunner* m_runner;

  QLineEdit* m_folderEdit = nullptr;
  CLinkLabel* m_browseLink = nullptr;
  QCheckBox* m_subfolderBox = nullptr;
  QToolButton* m_startButton = nullptr;
  QToolButton* m_rulesButton = nullptr;
  QToolButton* m_clearButton = nullptr;
  QPlainTextEdit* m_logBox = nullptr;
  QWidget* m_progressPanel = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QLabel* m_progressLabel = nullptr;
  QPushButton* m_cancelButton = nullptr;

  QString m_logText;
  // The folder last set by SetFolder, as bytes and as shown.
  std::filesystem::path m_setFolder;
  QString m_setFolderText;
  // The scan running now: its folder as typed and its batch of rows.
  QString m_scanFolderText;
  BatchId m_batch = 0;
  std::size_t m_scannedCount = 0;
};

}  // namespace tabulon
