// The PDF and HEIF readers through their module, loaded once and kept.
#include <string>
#include <utility>

#include "core/measure/pdf_heif_reader_module.h"
#include "core/measure/reader_module_loader.h"

namespace tabulon {
namespace {

constexpr const char* kReaderName = "PDF and HEIF reader";

const LoadedReaderModule& Module() {
  // Once, whichever thread comes first.
  static const LoadedReaderModule module = LoadReaderModule(kPdfHeifReaderModuleName, kPdfHeifReaderEntry, kReaderName);
  return module;
}

// Runs job in the module; false with why when it cannot.
bool Run(PdfHeifReaderJob& job, std::string& failure) {
  const LoadedReaderModule& module = Module();
  if (!module.entry) {
    failure = module.failure;
    return false;
  }
  if (!reinterpret_cast<PdfHeifReaderEntry>(module.entry)(&job)) {
    failure = std::string(kReaderName) + " of another build";
    return false;
  }
  return true;
}

}  // namespace

DocumentPages ReadPdfPageTreeInModule(const ReaderInput& input) {
  DocumentPages pages;
  PdfHeifReaderJob job;
  job.input = &input;
  job.pdfPages = &pages;
  std::string failure;
  return Run(job, failure) ? pages : UnreadableDocument(std::move(failure));
}

HeifBoxes ReadHeifBoxesInModule(const ReaderInput& input) {
  HeifBoxes boxes;
  PdfHeifReaderJob job;
  job.input = &input;
  job.heifBoxes = &boxes;
  std::string failure;
  if (Run(job, failure)) return boxes;
  HeifBoxes unreadable;
  unreadable.status = HeifBoxes::Status::Unreadable;
  unreadable.detail = std::move(failure);
  return unreadable;
}

}  // namespace tabulon
