/*
 * Runs the preview and the printing of one job. ShowPreview lays the job out for the full-page
 * high-resolution printer, gives the page view a callback that draws from m_job, hides the owner
 * and shows the window. The print button leads to PrintFromPreview, which asks through m_askPrint,
 * paints through Paint and closes the preview. The window's closed() leads to OnFinished, which
 * shows the owner again and schedules deletion of the preview and the frame.
 */
#include "gui/print/print_frm.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "gui/print/preview_page_view.h"
#include "gui/print/preview_pages.h"
#include "gui/print/preview_window.h"
#include "qtprint/print_painter.h"

namespace tabulon {

namespace {

void ShowFailureBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("提示"), text);
}

// For example, a begin failure while printing to a PDF file gives 无法开始打印。 followed by 无法写入文件： and
// the file name. Every outcome other than BeginFailed reads 打印没有完成。, and a printer name is added
// only when it is not empty.
QString FailureText(const QPrinter& printer, PaintOutcome outcome) {
  QString text = outcome == PaintOutcome::BeginFailed ? QStringLiteral("无法开始打印。")
                                                      : QStringLiteral("打印没有完成。");
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    text += QStringLiteral("\n无法写入文件：") + printer.outputFileName();
  } else if (!printer.printerName().isEmpty()) {
    text += QStringLiteral("\n打印机：") + printer.printerName();
  }
  return text;
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

CPrintFrm::CPrintFrm(PrintJob job, QWidget* owner)
    : m_job(std::move(job)),
      m_owner(owner),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_report(ShowFailureBox),
      m_askPrint(RunPrintDialog) {
  setObjectName(QStringLiteral("printFrm"));
  // The job keeps its own margins from the paper's edges on every device.
  m_printer->setFullPage(true);
}

CPrintFrm::~CPrintFrm() {
  // The preview draws from the job: it goes first.
  delete m_preview.data();
  // Showing the owner here also covers a frame that is destroyed while its preview is still open.
  if (m_owner && m_owner->isHidden()) m_owner->show();
}

void CPrintFrm::ShowPreview(const QString& caption) {
  m_preview = new PrintPreviewWindow();
  m_preview->setObjectName(QStringLiteral("printPreview"));
  m_preview->setWindowTitle(caption);
  // The owner is hidden, so closing the preview must not end the program.
  m_preview->setAttribute(Qt::WA_QuitOnClose, false);
  if (m_owner) m_preview->setWindowIcon(m_owner->windowIcon());
  const int pages = LayOutForPreview(m_job, *m_printer);
  const PrintGeometry& paper = m_job.geometry();
  m_preview->pageView()->SetPages(pages, QSize(paper.paperWidth, paper.paperHeight),
                                  [this](int page, double scale) { return DrawPreviewPage(m_job, page, scale); });
  connect(m_preview, &PrintPreviewWindow::printRequested, this, &CPrintFrm::PrintFromPreview);
  connect(m_preview, &PrintPreviewWindow::closed, this, &CPrintFrm::OnFinished);
  if (m_owner) m_owner->hide();
  // The size it takes when the user restores it from maximised.
  m_preview->setGeometry(112, 84, 800, 600);
  m_preview->showMaximized();
}

void CPrintFrm::Paint(QPrinter* printer) {
  if (!printer) return;
  const PaintOutcome outcome = PaintPrintJob(m_job, *printer);
  if (outcome != PaintOutcome::Done && m_report) {
    // The failure is reported over the preview while it is on screen, otherwise over the owner,
    // which is null once that window is gone.
    QWidget* parent = m_preview && m_preview->isVisible() ? static_cast<QWidget*>(m_preview) : m_owner.data();
    m_report(parent, FailureText(*printer, outcome));
  }
}

void CPrintFrm::PrintFromPreview() {
  if (!m_preview) return;
  if (m_askPrint && m_askPrint(m_preview, *m_printer)) Paint(m_printer.get());
  // m_preview is tested again because the QPointer turns null if the window was destroyed during
  // the dialog or the printing. A cancelled dialog still closes the preview.
  if (m_preview) m_preview->close();
}

void CPrintFrm::OnFinished() {
  if (m_owner) m_owner->show();
  Q_EMIT closed();
  // This runs from the preview's closed signal, inside its closeEvent, so both objects are deleted
  // later rather than at once.
  if (m_preview) m_preview->deleteLater();
  deleteLater();
}

}  // namespace tabulon
