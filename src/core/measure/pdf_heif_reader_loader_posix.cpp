// The PDF and HEIF readers through their module, loaded once and kept.
#include <string>
#include <utility>

#include "core/measure/pdf_heif_reader_module.h"
#include "core/app/program_module.h"

namespace tabulon {
namespace {

constexpr const char* kReaderName = "PDF and HEIF reader";

const LoadedProgramModule& Module() {
  // Once, whichever thread comes first.
  static const LoadedProgramModule module = LoadProgramModule(kPdfHeifReaderModuleName, kPdfHeifReaderEntry);
  return module;
}

// Runs job in the module: empty, or why it could not.
std::string Run(const PdfHeifReaderJob& job) {
  const LoadedProgramModule& module = Module();
  if (!module.entry) return std::string(kReaderName) + " not available: " + module.failure;
  if (!reinterpret_cast<PdfHeifReaderEntry>(module.entry)(&job)) return std::string(kReaderName) + " of another build";
  return {};
}

}  // namespace

DocumentPages ReadPdfPageTreeInModule(const ReaderInput& input) {
  DocumentPages pages;
  std::string failure = Run({kPdfHeifReaderAbi, &input, &pages, nullptr});
  return failure.empty() ? pages : UnreadableDocument(std::move(failure));
}

HeifBoxes ReadHeifBoxesInModule(const ReaderInput& input) {
  HeifBoxes boxes;
  std::string failure = Run({kPdfHeifReaderAbi, &input, nullptr, &boxes});
  if (failure.empty()) return boxes;
  HeifBoxes unreadable;
  unreadable.status = HeifBoxes::Status::Unreadable;
  unreadable.detail = std::move(failure);
  return unreadable;
}

}  // namespace tabulon
