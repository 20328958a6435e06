#include "gui/export/export_commands.h"

#include <QApplication>

#include "core/export/excel_export.h"
#include "core/export/export_from_table.h"
#include "core/export/text_export.h"
#include "core/fs/path_text.h"
#include "gui/app/desktop.h"
#include "gui/app/path_io.h"
#include "gui/state/main_state.h"

namespace tabulon {

namespace {

class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

ExportCommands::ExportCommands(MainState& state, QWidget* window, std::function<Desktop&()> desktop)
    : QObject(window),
      m_state(state),
      m_window(window),
      m_desktop(std::move(desktop)),
      m_prompts(std::make_shared<SystemExportPrompts>()) {
  setObjectName(QStringLiteral("exportCommands"));
}

void ExportCommands::ExportText() { Run(ExportKind::Text); }

void ExportCommands::ExportExcel() { Run(ExportKind::Excel); }

void ExportCommands::Run(ExportKind kind) {
  // The menu command ends an edit in progress first, so the typed value is exported.
  m_state.CommitOpenEdits();

  if (m_state.table().rowCount() == 0) {
    m_prompts->ShowMessage(m_window, QMessageBox::NoIcon, QStringLiteral("没有导出的数据。"));
    return;
  }
  const QString chosen =
      m_prompts->AskSavePath(m_window, kind, DisplayPath(PathFromText(m_state.settings().lastExportFolder)));
  if (chosen.isEmpty()) return;
  const std::filesystem::path path = PathFromQString(chosen);

  Status status;
  ExcelExportReport report;
  {
    // The cursor is back before any box shows, so the box is not under a wait cursor.
    WaitCursor wait;
    const ExportTable table = ExportTableFromResultTable(
        m_state.table(), m_state.settings().columnWidths, m_state.customerName().toStdString());
    status = kind == ExportKind::Text ? tabulon::ExportText(table, path)
                                      : tabulon::ExportExcel(table, path, report);
  }

  if (!status) {
    QString text = QStringLiteral("导出数据错误！\n");
    text += DisplayText(status.message);
    m_prompts->ShowMessage(m_window, QMessageBox::Critical, text);
    return;
  }
  // The next save dialog opens here. A failed write is in the status line; the
  // export itself succeeded.
  m_state.RememberExportFolder(path.parent_path());
  QString excelText = QStringLiteral("数据已成功导出到Excel表格中！是否现在查看?");
  if (report.cutCells > 0) {
    // A workbook cell holds at most 32767 characters; say what was cut.
    excelText += QStringLiteral("\n其中 %1 个单元格超过 32767 个字符，已截断。").arg(static_cast<qulonglong>(report.cutCells));
  }
  const bool open =
      kind == ExportKind::Text
          ? m_prompts->AskYesNo(m_window, QMessageBox::NoIcon,
                                QStringLiteral("导出成功，是否现在查看导出内容？"))
          : m_prompts->AskYesNo(m_window, QMessageBox::Question, excelText);
  if (open) m_desktop().OpenUrl(UrlFromPath(path));
}

}  // namespace tabulon
