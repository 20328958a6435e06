// bench_documents_corpus OUTDIR [HEIC_COUNT] [PDF_PAGES]: writes HEIC_COUNT phone-
// style HEIC files (a few encoded variants: rotations, EXIF resolutions; each
// followed by a 2-3 MB data box as a phone picture's tiles would be) into
// OUTDIR/heic, and one PDF of PDF_PAGES pages of mixed sizes, boxes and
// rotations as OUTDIR/catalogue.pdf.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/heif_writer.h"
#include "support/pdf_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"

namespace {

using namespace tabulon::test;

std::string BoxHeader(std::uint32_t size, const char* type) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((size >> shift) & 0xFF);
  return out + type;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_documents_corpus OUTDIR [HEIC_COUNT] [PDF_PAGES]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const int heicCount = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int pdfPages = argc > 3 ? std::atoi(argv[3]) : 2000;
  std::filesystem::create_directories(out / "heic");

  std::vector<std::string> variants;
  for (int orientation : {1, 6, 8, 3}) {
    for (double dpi : {0.0, 72.0, 300.0}) {
      HeifLayout layout;
      layout.width = 256;
      layout.height = 192;
      layout.orientation = orientation;
      if (dpi > 0) {
        ExifLayout exif;
        exif.xRes = exif.yRes = dpi;
        exif.unit = 2;
        exif.makerNoteBytes = 20000;
        layout.exif = MakeExif(exif);
      }
      std::string bytes = MakeHeif(layout);
      if (bytes.empty()) {
        std::fprintf(stderr, "bench_documents_corpus: no HEVC encoder\n");
        return 1;
      }
      variants.push_back(std::move(bytes));
    }
  }
  for (int i = 0; i < heicCount; ++i) {
    const std::uint32_t filler = (2u << 20) + static_cast<std::uint32_t>((i * 7919) % (1 << 20));
    std::string bytes = variants[static_cast<std::size_t>(i) % variants.size()];
    bytes += BoxHeader(filler, "free");
    bytes.append(filler - 8, '\0');
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.HEIC", i + 1);
    WriteBytes(out / "heic" / name, bytes);
  }

  std::vector<PdfPage> pages;
  for (int i = 0; i < pdfPages; ++i) {
    PdfPage page;
    page.mediaBox = PdfBox{0, 0, 595.2756 + (i % 7) * 100, 841.8898 + (i % 5) * 50};
    if (i % 3 == 0) page.trimBox = PdfBox{9, 9, 586, 832};
    if (i % 4 == 1) page.rotate = 90;
    pages.push_back(page);
  }
  WriteBytes(out / "catalogue.pdf", MakePdf(PdfLayout(pages)));
  return 0;
}
