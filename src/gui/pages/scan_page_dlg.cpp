/*
 * Builds the scan page's widgets and wires them to a ScanRunner. StartScan checks the folder box
 * and the log, opens a row batch in MainState and starts the runner. AddPictures adds each
 * picturesReady batch to that row batch, ShowProgress updates the progress line, and finished
 * reaches EndScan, which writes the summary, closes the batch and emits scanFinished. The log is
 * kept in m_logText as well as in the box, because ShowLog rewrites the box from it and the rescan
 * question searches it. Each press that gets past the isScanning check either finishes its batch
 * at once or leaves that to EndScan.
 */
#include "gui/pages/scan_page_dlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/fs/atomic_file.h"
#include "core/fs/path_text.h"
#include "gui/app/path_io.h"
#include "gui/controls/app_icons.h"
#include "gui/controls/file_dialog_columns.h"
#include "gui/controls/link_label.h"
#include "gui/controls/tool_button.h"
#include "gui/pages/read_error_text.h"
#include "gui/pages/scan_question.h"
#include "gui/pages/scan_runner.h"
#include "gui/state/main_state.h"

namespace tabulon {

CScanPageDlg::CScanPageDlg(MainState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_question(std::make_shared<MessageBoxScanQuestion>()),
      m_runner(new ScanRunner(this)) {
  setObjectName(QStringLiteral("scanPage"));

  m_folderEdit = new QLineEdit(this);
  m_folderEdit->setObjectName(QStringLiteral("scanFolderEdit"));
  m_browseLink = new CLinkLabel(QStringLiteral("选择文件夹"), this);
  m_browseLink->setObjectName(QStringLiteral("scanBrowseLink"));
  m_browseLink->SetLink(true, Qt::PointingHandCursor);
  m_browseLink->SetTextColor(QColor(0, 0, 255));
  m_browseLink->SetFontBold(false);
  m_browseLink->SetFontUnderline(true);

  m_subfolderBox = new QCheckBox(QStringLiteral("扫描子文件夹"), this);
  m_subfolderBox->setObjectName(QStringLiteral("scanSubfolderBox"));
  auto button = [this](const QString& text, ButtonIcon icon, const char* name) {
    return MakeToolButton(text, icon, name, this, {QSize(), true});
  };
  m_startButton = button(QStringLiteral("开始扫描"), ButtonIcon::ScanTab, "scanStartButton");
  m_rulesButton = button(QStringLiteral("扫描规则"), ButtonIcon::Help, "scanRulesButton");
  m_rulesButton->hide();
  m_clearButton = button(QStringLiteral("清空"), ButtonIcon::Clear, "scanClearLogButton");

  m_logBox = new QPlainTextEdit(this);
  m_logBox->setObjectName(QStringLiteral("scanLogBox"));
  m_logBox->setReadOnly(true);
  m_logBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  m_progressPanel = new QWidget(this);
  m_progressPanel->setObjectName(QStringLiteral("scanProgressPanel"));
  m_progressBar = new QProgressBar(m_progressPanel);
  m_progressBar->setRange(0, 0);  // busy: the number of files is not known ahead
  m_progressBar->setMaximumWidth(160);
  m_progressLabel = new QLabel(m_progressPanel);
  m_progressLabel->setObjectName(QStringLiteral("scanProgressLabel"));
  m_cancelButton = new QPushButton(QStringLiteral("取消"), m_progressPanel);
  m_cancelButton->setObjectName(QStringLiteral("scanCancelButton"));
  auto* progressRow = new QHBoxLayout(m_progressPanel);
  progressRow->setContentsMargins(0, 0, 0, 0);
  progressRow->addWidget(m_progressBar);
  progressRow->addWidget(m_progressLabel, 1);
  progressRow->addWidget(m_cancelButton);
  // Only SetScanning shows this panel, and only while a scan runs.
  m_progressPanel->hide();

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_folderEdit, 1);
  folderRow->addWidget(m_browseLink);
  auto* commandRow = new QHBoxLayout;
  commandRow->addWidget(m_subfolderBox);
  commandRow->addWidget(m_startButton);
  commandRow->addWidget(m_rulesButton);
  commandRow->addStretch(1);
  commandRow->addWidget(m_clearButton);
  auto* column = new QVBoxLayout(this);
  column->addLayout(folderRow);
  column->addLayout(commandRow);
  column->addWidget(m_logBox, 1);
  column->addWidget(m_progressPanel);

  // Both ways of starting reach StartScan, which ignores a press while a scan runs.
  connect(m_startButton, &QToolButton::clicked, this, &CScanPageDlg::StartScan);
  connect(m_folderEdit, &QLineEdit::returnPressed, this, &CScanPageDlg::StartScan);
  connect(m_clearButton, &QToolButton::clicked, this, &CScanPageDlg::ClearLog);
  connect(m_cancelButton, &QPushButton::clicked, this, &CScanPageDlg::CancelScan);
  connect(m_browseLink, &CLinkLabel::clicked, this, &CScanPageDlg::BrowseForFolder);
  connect(m_runner, &ScanRunner::picturesReady, this, &CScanPageDlg::AddPictures);
  connect(m_runner, &ScanRunner::progressChanged, this, &CScanPageDlg::ShowProgress);
  connect(m_runner, &ScanRunner::finished, this, &CScanPageDlg::EndScan);
}

CScanPageDlg::~CScanPageDlg() = default;

void CScanPageDlg::SetFolder(const std::filesystem::path& folder) {
  // Both the path and its shown text are kept, so FolderToScan can tell whether the box was edited
  // since.
  m_setFolder = folder;
  m_setFolderText = DisplayPath(folder);
  m_folderEdit->setText(m_setFolderText);
}

std::filesystem::path CScanPageDlg::FolderToScan() const {
  QString text = m_folderEdit->text();
  // While the box still shows exactly the text SetFolder put there, the stored path bytes are
  // used, so a name that is not UTF-8 survives; any edit falls back to converting the typed text.
  // The empty check keeps an empty box from matching when SetFolder never ran.
  if (!m_setFolderText.isEmpty() && text == m_setFolderText) return m_setFolder;
  return PathFromQString(text);
}

void CScanPageDlg::SetQuestion(std::shared_ptr<ScanQuestion> question) {
  m_question = std::move(question);
}

bool CScanPageDlg::isScanning() const { return m_runner->isRunning(); }

void CScanPageDlg::StartScan() {
  if (isScanning()) return;
  // A cell being edited goes into its row before any row is added: the totals
  // shown while the scan runs count it, and no editor stays open meanwhile.
  m_state.CommitOpenEdits();
  const QString folder = m_folderEdit->text();
  m_logText = m_logBox->toPlainText();
  // An empty box would mean the whole file system: nothing is scanned.
  // A press that scans nothing still ends its batch (of no rows).
  if (folder.isEmpty()) {
    m_logText += QStringLiteral("请选择要扫描的文件夹。\n");
    ShowLog();
    // An empty batch is opened and finished, so the caller sees the same batch and scanFinished
    // sequence as after a real scan.
    m_state.FinishBatch(m_state.StartBatch(BatchKind::Scan));
    Q_EMIT scanFinished();
    return;
  }
  // Any log text that contains the typed folder as a substring counts as scanned before, so
  // clearing the log removes the question.
  if (m_logText.contains(folder) && !m_question->ContinueRescan(this)) {
    m_state.FinishBatch(m_state.StartBatch(BatchKind::Scan));
    Q_EMIT scanFinished();
    return;
  }
  m_logText += QStringLiteral("正在扫描文件夹：%1，请稍候...\n").arg(folder);
  m_state.SetStatusText(QStringLiteral("状态：扫描中..."));
  ShowLog();
  // The batch is opened only after both early returns, so it holds this scan's rows alone.
  m_batch = m_state.StartBatch(BatchKind::Scan);
  m_scanFolderText = folder;
  m_scannedCount = 0;

  ScanParameters parameters;
  // The scan takes the bytes from FolderToScan, while the log and the error line use the text as
  // typed.
  parameters.folder = PathText(FolderToScan());
  parameters.subfolders = m_subfolderBox->isChecked();
  SetScanning(true);
  // Resets the label with a default progress and the zeroed picture count before the first batch
  // arrives.
  ShowProgress(ScanProgress{});
  m_runner->Start(parameters);
}

// Returns at once; EndScan still follows, with result.cancelled set.
void CScanPageDlg::CancelScan() { m_runner->Cancel(); }

void CScanPageDlg::ClearLog() {
  m_logText.clear();
  m_logBox->clear();
}

void CScanPageDlg::BrowseForFolder() {
  QFileDialog dialog(this, QStringLiteral("选择一个文件夹"), m_folderEdit->text());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  // A cancelled dialog or an empty choice leaves the box as it was.
  if (!chosen.isEmpty() && !chosen.first().isEmpty()) SetFolder(PathFromQString(chosen.first()));
}

void CScanPageDlg::AddPictures(const std::vector<ScannedPicture>& pictures) {
  m_state.AddPictures(m_batch, pictures);
  // Counted here because both the progress label and the closing log line show the pictures found.
  m_scannedCount += pictures.size();
}

void CScanPageDlg::ShowProgress(const ScanProgress& progress) {
  m_progressLabel->setText(QStringLiteral("已查看%1个文件，找到%2张图片")
                               .arg(progress.filesSeen)
                               .arg(m_scannedCount));
}

void CScanPageDlg::EndScan(const ScanResult& result) {
  if (!result.folderReadable) {
    m_logText += QStringLiteral("无法读取此文件夹：%1（%2）\n")
                     .arg(m_scanFolderText, ReadErrorText(result.folderError));
  }
  if (result.unreadableFolders > 0) {
    m_logText += QStringLiteral("有%1个子文件夹无法读取，已跳过。\n").arg(result.unreadableFolders);
  }
  if (result.linkLoops > 0) {
    m_logText += QStringLiteral("有%1个子文件夹链接形成循环，已跳过。\n").arg(result.linkLoops);
  }
  // Files of a known kind that could not be measured, with why (the reason as
  // the core words it).
  for (const auto& [path, reason] : result.unreadableDocuments) {
    m_logText += QStringLiteral("无法读取此文件：%1（%2）\n")
                     .arg(DisplayPath(PathFromText(path)), QString::fromStdString(reason));
  }
  // The total is the count of pictures added, not the files seen.
  QString countLine = result.cancelled ? QStringLiteral("\n共%1个文件，扫描已取消。\n\n")
                                       : QStringLiteral("\n共%1个文件，扫描完毕。\n\n");
  m_logText += countLine.arg(m_scannedCount);
  ShowLog();
  m_state.SetStatusText(QStringLiteral("状态：就绪"));
  SetScanning(false);
  // m_batch goes back to 0 between scans.
  m_state.FinishBatch(std::exchange(m_batch, 0));
  Q_EMIT scanFinished();
}

void CScanPageDlg::SetScanning(bool on) {
  m_startButton->setEnabled(!on);
  m_folderEdit->setReadOnly(on);
  m_subfolderBox->setEnabled(!on);
  m_browseLink->setEnabled(!on);
  // The log is what the rescan question searches: it stays while rows come in.
  m_clearButton->setEnabled(!on);
  m_progressPanel->setVisible(on);
  // Keeps MainState busy for the whole scan.
  m_state.SetBusy(on);
}

void CScanPageDlg::ShowLog() {
  m_logBox->setPlainText(m_logText);
  QScrollBar* bar = m_logBox->verticalScrollBar();
  // setPlainText replaces the whole text, so the view is scrolled to the end to show the newest
  // line.
  bar->setValue(bar->maximum());
}

}  // namespace tabulon
