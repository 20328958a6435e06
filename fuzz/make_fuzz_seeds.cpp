// Writes seed files for the picture fuzz targets: OUTDIR/<target>/<name>.
#include <filesystem>
#include <string>
#include <vector>

#ifdef TABULON_HAVE_PDF_HEIF
#include "support/pdf_writer.h"
#endif
#ifdef TABULON_HAVE_CDR
#include "support/cdr_writer.h"
#endif
#include "support/picture_writer.h"
#include "support/temp_dir.h"

// Takes exactly one argument, the output folder; any other count returns 2 before anything is
// written.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  using namespace tabulon::test;
  namespace fs = std::filesystem;
  fs::path out = argv[1];
  // Creates the target's folder before each write, so seeds can go to any target in any order.
  auto put = [&](const char* target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / target);
    WriteBytes(out / target / name, bytes);
  };
  // Reused for the EXIF JPEG below and as the exif target's le seed; it carries both resolutions,
  // a unit, IFD1 resolutions and a thumbnail.
  std::string exif = MakeExif({.xRes = 300, .yRes = 300, .unit = 2, .ifd1XRes = 72,
                               .ifd1YRes = 72, .thumbnailBytes = 200});
  // The big-endian counterpart with fractional resolutions, used for the be EXIF seed and the WebP
  // with EXIF.
  std::string exifBe = MakeExif({.xRes = 118.11, .yRes = 118.11, .unit = 3, .bigEndian = true});
  std::vector<std::pair<std::string, std::string>> jpegs = {
      {"jfif", MakeJpeg({.width = 8, .height = 8})},
      {"exif", MakeJpeg({.width = 8, .height = 8, .jfif = false, .exif = exif})},
      {"cmyk_icc", MakeJpeg({.width = 8, .height = 8, .components = 4, .exif = {},
                             .iccBytes = 3000, .app13Bytes = 500})},
      {"progressive", MakeJpeg({.width = 8, .height = 8, .components = 1, .progressive = true})},
  };
  // Each JPEG seeds the JPEG header reader under its plain name and the general and display
  // readers under a .jpg name.
  for (auto& [name, bytes] : jpegs) {
    put("jpeg_header", name, bytes);
    put("general_picture", name + ".jpg", bytes);
    put("display_header", name + ".jpg", bytes);
  }
  // A progressive 8 by 8 JPEG whose header claims 65000 by 65000, so the display reader meets a
  // size far above what the data holds.
  put("display_header", "progressive_claiming_65000.jpg",
      MakeJpeg({.width = 8, .height = 8, .progressive = true, .claimedWidth = 65000,
                .claimedHeight = 65000}));
  put("exif", "le", exif);
  put("exif", "be", exifBe);
  put("png_header", "phys", MakePng({.width = 4, .height = 3, .phys = true, .xPpm = 11811,
                                     .yPpm = 11811, .textBytes = 20}));
  put("png_header", "plain", MakePng({.width = 4, .height = 3}));
  put("bmp_header", "info", MakeBmp({.width = 4, .height = -3, .xPpm = 3780, .yPpm = 3780}));
  put("bmp_header", "core", MakeBmp({.width = 4, .height = 3, .infoSize = 12}));
  put("gif_header", "gif", MakeGif(4, 3));
#ifdef TABULON_HAVE_PDF_HEIF
  // The second page adds a trim box, a rotation of 90 and a user unit of 2, beside a default first
  // page.
  PdfPage rotated;
  rotated.trimBox = PdfBox{10, 10, 300, 400};
  rotated.rotate = 90;
  rotated.userUnit = 2;
  const std::string pdf = MakePdf({{PdfPage{}, rotated}});
  put("pdf_pages", "two_pages", pdf);
  // The page leaves its media box unset, so the size and rotation must come from the other
  // arguments.
  put("pdf_pages", "inherited", MakePdf({{PdfPage{.mediaBox = std::nullopt}}, PdfBox{0, 0, 200, 100}, 270}));
  put("pdf_pages", "encrypted", EncryptPdf(pdf, "", "owner"));
#endif
#ifdef TABULON_HAVE_CDR
  // The CDR seeds differ in the version character passed first, in their page counts and sizes,
  // and in compression.
  put("cdr_pages", "two_pages", MakeCdr({'9', {{8.27, 11.69}, {20, 10}}}));
  put("cdr_pages", "sixteen_bit", MakeCdr({'5', {{8.5, 11}}}));
  put("cdr_pages", "version_13", MakeCdr({'D', {{1, 2}, {3, 4}, {5, 6}}}));
  put("cdr_pages", "compressed", MakeCdr({'9', {{8.27, 11.69}, {2, 1}}, 0, true}));
  put("cdr_pages", "package", MakeCdrPackage(MakeCdr({'E', {{4, 3}}, 0, true})));
#endif
  // One EPS gives its bounding box in the header with a hi-res box; the other defers it to the
  // trailer and uses CRLF line ends.
  put("eps_header", "plain", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 596 842\n"
                             "%%HiResBoundingBox: 0 0 595.28 841.89\n%%EndComments\n");
  put("eps_header", "atend", "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: (atend)\r\n%%EndComments\r\n"
                             "%%Trailer\r\n%%BoundingBox: 0 0 10 20\r\n");
  put("tiff_header", "le", MakeTiff({.width = 4, .height = 3, .xRes = 300, .yRes = 300, .unit = 2}));
  put("tiff_header", "be_end", MakeTiff({.width = 9, .height = 3, .xRes = 118.5, .yRes = 118.5,
                                         .unit = 3, .bitsPerSample = 1,
                                         .directoryAfterPixels = true, .bigEndian = true}));
  // Near the checks a damaged directory fails: odd bits and samples, strips that
  // leave the file, a height of a BigTIFF type.
  put("tiff_header", "odd_samples", MakeTiff({.width = 5, .height = 2, .bitsPerSample = 12, .samplesPerPixel = 5,
                                              .nextDirectory = 0x7FFFFFF0}));
  // No strip byte counts, and the height stored with an 8-byte type.
  put("tiff_header", "no_counts", MakeTiff({.width = 1, .height = 3, .bitsPerSample = 16, .samplesPerPixel = 1,
                                            .stripByteCounts = false, .long8Height = true}));
  put("webp_header", "plain", MakeWebp(4, 3));
  put("webp_header", "exif", MakeWebp(4, 3, exifBe));
  put("psd_header", "res", MakePsd({.width = 4, .height = 3, .xRes = 300, .yRes = 300,
                                    .otherResourceBytes = 5}));
  // Copies every single-format seed into general_picture and display_header, prefixed with its
  // target so png_header/plain and webp_header/plain stay apart; the JPEG loop already created
  // both destination folders, which copy_file needs.
  for (const char* t : {"png_header", "bmp_header", "gif_header", "tiff_header", "webp_header",
                        "psd_header"}) {
    for (auto& e : fs::directory_iterator(out / t)) {
      for (const char* to : {"general_picture", "display_header"})
        fs::copy_file(e.path(), out / to / (std::string(t) + "_" + e.path().filename().string()),
                      fs::copy_options::overwrite_existing);
    }
  }
  return 0;
}
