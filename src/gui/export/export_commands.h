#pragma once
// The two commands of the export menu: "导出数据为txt文件" and "导出数据为Excel文件".
// Each commits an open cell edit, asks for the file, writes it through the core
// and offers to open it. Failures are reported with the file and the reason.

#include <QObject>

#include <array>
#include <functional>
#include <memory>

#include "gui/export/export_prompts.h"

class QComboBox;
class QLabel;
class QTableView;
class QWidget;

namespace tabulon {

class Desktop;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // window: parent of the dialogs; totals: quantity, area and amount labels;
  // desktop: asked each time, the window may replace it.
  ExportCommands(QWidget* window, QTableView* view, std::array<QLabel*, 3> totals,
                 QComboBox* customers, std::function<Desktop&()> desktop);

  void SetPrompts(std::shared_ptr<ExportPrompts> prompts) { m_prompts = std::move(prompts); }
  // Replaces how an open cell edit is committed (default: CommitOpenEdit on the view).
  void SetCommitEdit(std::function<void()> commit) { m_commitEdit = std::move(commit); }

 public Q_SLOTS:
  void ExportText();
  void ExportExcel();

 private:
  void Run(ExportKind kind);

  QWidget* m_window;
  QTableView* m_view;
  std::array<QLabel*, 3> m_totals;
  QComboBox* m_customers;
  std::function<Desktop&()> m_desktop;
  std::function<void()> m_commitEdit;
  std::shared_ptr<ExportPrompts> m_prompts;
};

}  // namespace tabulon
