#include "gui/print/print_frm.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

#include "qtprint/print_painter.h"

namespace tabulon {

namespace {

void ShowFailureBox(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, QStringLiteral("提示"), text);
}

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
  // The dialog refers to the printer: it goes first.
  delete m_dialog.data();
  if (m_owner && m_owner->isHidden()) m_owner->show();
}

void CPrintFrm::ShowPreview(const QString& caption) {
  m_dialog = new QPrintPreviewDialog(m_printer.get(), nullptr);
  m_dialog->setObjectName(QStringLiteral("printPreview"));
  m_dialog->setWindowTitle(caption);
  // The owner is hidden, so closing the preview must not end the program.
  m_dialog->setAttribute(Qt::WA_QuitOnClose, false);
  if (m_owner) m_dialog->setWindowIcon(m_owner->windowIcon());
  connect(m_dialog, &QPrintPreviewDialog::paintRequested, this, &CPrintFrm::Paint);
  connect(m_dialog, &QDialog::finished, this, &CPrintFrm::OnFinished);
  // The dialog's own print button leaves the preview open when the print
  // dialog is cancelled; ours closes it either way.
  const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* action : m_dialog->findChildren<QAction*>()) {
    if (action->text() != printText) continue;
    action->setObjectName(QStringLiteral("printAction"));
    disconnect(action, &QAction::triggered, m_dialog, nullptr);
    connect(action, &QAction::triggered, this, &CPrintFrm::PrintFromPreview);
  }
  if (m_owner) m_owner->hide();
  m_dialog->showMaximized();
}

void CPrintFrm::Paint(QPrinter* printer) {
  if (!printer) return;
  const PaintOutcome outcome = PaintPrintJob(m_job, *printer);
  if (outcome != PaintOutcome::Done && m_report) {
    QWidget* parent = m_dialog && m_dialog->isVisible() ? static_cast<QWidget*>(m_dialog) : m_owner.data();
    m_report(parent, FailureText(*printer, outcome));
  }
}

void CPrintFrm::PrintFromPreview() {
  if (!m_dialog) return;
  if (m_askPrint && m_askPrint(m_dialog, *m_printer)) Paint(m_printer.get());
  if (m_dialog) m_dialog->accept();
}

void CPrintFrm::OnFinished() {
  if (m_owner) m_owner->show();
  Q_EMIT closed();
  if (m_dialog) m_dialog->deleteLater();
  deleteLater();
}

}  // namespace tabulon
