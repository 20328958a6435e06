#include "gui/export/export_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "core/export/excel_export.h"
#include "core/export/text_export.h"
#include "gui/app/desktop.h"
#include "gui/app/path_io.h"
#include "gui/export/export_source.h"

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

ExportCommands::ExportCommands(QWidget* window, QTableView* view, std::array<QLabel*, 3> totals,
                               QComboBox* customers, std::function<Desktop&()> desktop)
    : QObject(window),
      m_window(window),
      m_view(view),
      m_totals(totals),
      m_customers(customers),
      m_desktop(std::move(desktop)),
      m_commitEdit([view] { CommitOpenEdit(*view); }),
      m_prompts(std::make_shared<SystemExportPrompts>()) {
  setObjectName(QStringLiteral("exportCommands"));
}

void ExportCommands::ExportText() { Run(ExportKind::Text); }

void ExportCommands::ExportExcel() { Run(ExportKind::Excel); }

void ExportCommands::Run(ExportKind kind) {
  // The menu command ends an edit in progress first, so the typed value is exported.
  if (m_commitEdit) m_commitEdit();

  if (!m_view->model() || m_view->model()->rowCount() == 0) {
    m_prompts->ShowMessage(m_window, QMessageBox::NoIcon, QStringLiteral("没有导出的数据。"));
    return;
  }
  const QString chosen = m_prompts->AskSavePath(m_window, kind);
  if (chosen.isEmpty()) return;
  const std::filesystem::path path = PathFromQString(chosen);

  Status status;
  ExcelExportReport report;
  {
    // The cursor is back before any box shows, so the box is not under a wait cursor.
    WaitCursor wait;
    const ExportTable table = BuildExportTable(
        *m_view, {m_totals[0]->text(), m_totals[1]->text(), m_totals[2]->text()},
        m_customers ? m_customers->currentText() : QString());
    status = kind == ExportKind::Text ? tabulon::ExportText(table, path)
                                      : tabulon::ExportExcel(table, path, report);
  }

  if (!status) {
    QString text = QStringLiteral("导出数据错误！\n");
    text += DisplayText(status.message);
    m_prompts->ShowMessage(m_window, QMessageBox::Critical, text);
    return;
  }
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
