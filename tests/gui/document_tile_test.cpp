// Tiles of the files Qt does not draw: a rendered PDF page, a decoded HEIC, and
// the page outline with the file's kind for EPS, CorelDRAW and a locked PDF.
#include <QColor>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>

#include "gui/pages/document_tile.h"
#include "gui/pages/thumbnail_tile.h"
#include "support/heif_writer.h"
#include "support/pdf_writer.h"
#include "support/temp_dir.h"

using namespace tabulon;

Q_DECLARE_METATYPE(std::string)

namespace {

const QSize kBox(100, 90);
const QColor kFrame(0xC0, 0xC0, 0xC0);
const QColor kOutline(0x70, 0x70, 0x70);

// A 300 x 150 pt page, its left half painted black.
std::string HalfBlackPdf() {
  const std::string content = "0 0 0 rg 0 0 150 150 re f";
  return test::MakePdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 150] /Contents 4 0 R >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 64; }

}  // namespace

class DocumentTileTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void kindsByExtension() {
    for (const char* name : {"a.pdf", "b.AI", "c.eps", "d.epsf", "e.cdr", "f.HEIC", "g.heif", "h.hif", "i.avif"})
      QVERIFY2(IsDocumentTileFile(name), name);
    for (const char* name : {"a.jpg", "b.png", "c.aiff", "noext", "d.pdfx"}) QVERIFY2(!IsDocumentTileFile(name), name);
  }

  void pdfPage() {
    test::TempDir dir;
    for (const char* name : {"page.pdf", "page.ai"}) {
      test::WriteBytes(dir / name, HalfBlackPdf());
      const QImage tile = DrawTile(dir / name, kBox);
      QCOMPARE(tile.size(), kBox);
      QCOMPARE(tile.pixelColor(0, 0), kFrame);
#ifdef TABULON_HAVE_PDF_RENDER
      // The 2:1 page fills the width, 50 pixels high from y = 20: black left, white right.
      QVERIFY2(IsDark(tile.pixel(25, 45)), name);
      QVERIFY2(!IsDark(tile.pixel(75, 45)), name);
      QCOMPARE(tile.pixelColor(50, 5), QColor(Qt::white));
#else
      // Nothing renders the page: its 2:1 outline, 88 x 44 from x = 6, y = 23.
      QVERIFY2(DrawDocumentPicture(dir / name, QSize(1000, 1000)).isNull(), name);
      QCOMPARE(tile.pixelColor(6, 45), kOutline);
      QCOMPARE(tile.pixelColor(4, 45), QColor(Qt::white));
      QCOMPARE(tile.pixelColor(50, 23), kOutline);
      QCOMPARE(tile.pixelColor(50, 20), QColor(Qt::white));
#endif
    }
  }

  void decodedHeif() {
    test::TempDir dir;
    test::HeifLayout layout;
    layout.orientation = 6;  // 64 x 48 stored, shown 48 x 64
    const std::string heic = test::MakeHeif(layout);
    QVERIFY(!heic.empty());
    test::WriteBytes(dir / "a.heic", heic);
    const QImage picture = DrawDocumentPicture(dir / "a.heic", QSize(1000, 1000));
    QCOMPARE(picture.size(), QSize(48, 64));
    const QImage tile = DrawTile(dir / "a.heic", kBox);
    QCOMPARE(tile.pixelColor(0, 0), kFrame);
    // Taller than the box: drawn 67 x 90 from x = 16, white beside it.
    QCOMPARE(tile.pixelColor(5, 45), QColor(Qt::white));
    QVERIFY(tile.pixelColor(50, 45) != QColor(Qt::white));
  }

  // Outlines in a 100 x 90 box: the page scaled into 88 x 78, centred.
  void outlines_data() {
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<int>("left");  // the outline's left edge; the box is 100 wide
    QTest::newRow("wide EPS") << std::string("a.eps")
                              << std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 400 100\n") << 6;
    QTest::newRow("tall EPS") << std::string("b.eps")
                              << std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 400\n") << 40;
    test::PdfPage page;
    page.mediaBox = test::PdfBox{0, 0, 100, 400};
    QTest::newRow("locked PDF") << std::string("c.pdf")
                                << test::EncryptPdf(test::MakePdf({{page}}), "pw", "owner") << 22;
    // Files that cannot be measured get an A4 outline.
    QTest::newRow("CorelDRAW") << std::string("d.cdr") << std::string("RIFF\x10\0\0\0CDRXvrsn", 16) << 22;
  }

  void outlines() {
    QFETCH(std::string, name);
    QFETCH(std::string, bytes);
    QFETCH(int, left);
    test::TempDir dir;
    test::WriteBytes(dir / name, bytes);
    const QImage tile = DrawTile(dir / name, kBox);
    QCOMPARE(tile.pixelColor(0, 0), kFrame);
    QCOMPARE(tile.pixelColor(left, 45), kOutline);
    QCOMPARE(tile.pixelColor(left - 2, 45), QColor(Qt::white));
    // The kind is written inside: pixels darker than the outline's own line, which
    // small smoothed letters reach even where few of them are near black.
    int dark = 0, darkest = 255;
    for (int y = 0; y < tile.height(); ++y)
      for (int x = left + 2; x < tile.width() - left - 2; ++x) {
        const int gray = qGray(tile.pixel(x, y));
        darkest = std::min(darkest, gray);
        dark += gray < qGray(kOutline.rgb()) ? 1 : 0;
      }
    QVERIFY2(dark > 10, qPrintable(QStringLiteral("%1 dark pixels, the darkest %2").arg(dark).arg(darkest)));
  }
};

QTEST_MAIN(DocumentTileTest)
#include "document_tile_test.moc"
