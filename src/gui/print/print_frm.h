#pragma once
// The preview frame of one print job: a maximised preview window over the job,
// with the owner window hidden while it is open. Its print button prints the
// job (to a PDF file when no printer is installed) and closes it. The frame
// deletes itself, with its job, when the preview closes.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "core/print/print_job.h"
#include "gui/print/preview_window.h"

class QPrinter;
class QWidget;

namespace tabulon {

class CPrintFrm : public QObject {
  Q_OBJECT

 public:
  // owner: hidden while the preview is open, parent of the failure message.
  CPrintFrm(PrintJob job, QWidget* owner);
  ~CPrintFrm() override;

  // Lays the job out for the printer's paper, opens the preview captioned
  // caption, maximised, and hides the owner. Pages are drawn as they are shown.
  void ShowPreview(const QString& caption);

  PrintPreviewWindow* preview() const { return m_preview; }
  QPrinter& printer() { return *m_printer; }
  const PrintJob& job() const { return m_job; }

  // Lays the job out for the printer's paper and paints its pages: what the
  // print button prints. A painter that cannot start is reported.
  void Paint(QPrinter* printer);

  // The preview's print button: the print dialog, then the job printed on the
  // printer chosen there (laid out again for its paper); the preview closes
  // afterwards, printed or cancelled.
  void PrintFromPreview();

  // Replaces the message box that reports a failure (tests).
  void SetReportFailure(std::function<void(QWidget*, const QString&)> report) {
    m_report = std::move(report);
  }
  // Replaces the print dialog (tests): true prints on the printer as it was left.
  void SetAskPrint(std::function<bool(QWidget*, QPrinter&)> ask) { m_askPrint = std::move(ask); }

 Q_SIGNALS:
  // The preview has closed and the owner is shown again; the frame is deleted next.
  void closed();

 private:
  void OnFinished();

  PrintJob m_job;
  QPointer<QWidget> m_owner;
  std::unique_ptr<QPrinter> m_printer;
  QPointer<PrintPreviewWindow> m_preview;
  std::function<void(QWidget*, const QString&)> m_report;
  std::function<bool(QWidget*, QPrinter&)> m_askPrint;
};

}  // namespace tabulon
