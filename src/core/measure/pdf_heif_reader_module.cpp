// The PDF and HEIF reader module's entry (tabulon-pdf-heif-reader.so).
#include "core/measure/pdf_heif_reader_module.h"

#include "core/measure/pdf_page_tree_reader.h"

extern "C" __attribute__((visibility("default"))) bool tabulon_read_pdf_heif(const tabulon::PdfHeifReaderJob* job) {
  // The ABI must match this build and exactly one result must be requested; any other job gets
  // false, which the loader reports as a module of another build.
  if (!job || job->abi != tabulon::kPdfHeifReaderAbi || !job->input || !job->input->readAt ||
      (job->pdfPages != nullptr) == (job->heifBoxes != nullptr))
    return false;
  if (job->pdfPages) *job->pdfPages = tabulon::ReadPdfPageTree(*job->input);
  if (job->heifBoxes) *job->heifBoxes = tabulon::ReadHeifBoxes(*job->input);
  return true;
}
