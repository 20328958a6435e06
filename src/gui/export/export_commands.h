#pragma once
// The two commands of the export menu: "导出数据为txt文件" and "导出数据为Excel文件".
// Each commits an open cell edit, asks for the file, writes the state's table
// through the core (the columns whose width is above 0, the totals and the
// customer name) and offers to open it. Failures are reported with the file and
// the reason.

#include <QObject>

#include <functional>
#include <memory>

#include "gui/export/export_prompts.h"

class QWidget;

namespace tabulon {

class Desktop;
class MainState;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  // window: parent of the dialogs; desktop: asked each time, the window may
  // replace it.
  ExportCommands(MainState& state, QWidget* window, std::function<Desktop&()> desktop);

  void SetPrompts(std::shared_ptr<ExportPrompts> prompts) { m_prompts = std::move(prompts); }

 public Q_SLOTS:
  void ExportText();
  void ExportExcel();

 private:
  void Run(ExportKind kind);

  MainState& m_state;
  QWidget* m_window;
  std::function<Desktop&()> m_desktop;
  std::shared_ptr<ExportPrompts> m_prompts;
};

}  // namespace tabulon
