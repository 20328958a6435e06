#pragma once
// Builds small PDF files for tests and fuzz seeds: page trees with chosen boxes,
// rotations and user units written as PDF text with a correct cross-reference
// table, and encrypted copies made with qpdf's writer.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tabulon::test {

using PdfBox = std::array<double, 4>;  // llx lly urx ury, in points

struct PdfPage {
  std::optional<PdfBox> mediaBox = PdfBox{0, 0, 595, 842};  // nullopt: inherited
  std::optional<PdfBox> cropBox;
  std::optional<PdfBox> trimBox;
  std::optional<int> rotate;         // nullopt: inherited or none
  std::optional<double> userUnit;
};

struct PdfLayout {
  PdfLayout(std::vector<PdfPage> pagesOfFile, std::optional<PdfBox> treeBox = std::nullopt,
            std::optional<int> treeRotation = std::nullopt)
      : pages(std::move(pagesOfFile)), treeMediaBox(treeBox), treeRotate(treeRotation) {}
  std::vector<PdfPage> pages;
  std::optional<PdfBox> treeMediaBox;  // on the Pages node, for pages without their own
  std::optional<int> treeRotate;
};

std::string MakePdf(const PdfLayout& layout);

// A PDF of the given objects: objects[i] is the body of object i + 1, object 1
// the catalog. For page trees no layout can describe (loops, shared kids).
std::string MakePdfFromObjects(const std::vector<std::string>& objects);

// The PDF encrypted (AES-256) with these passwords; an empty user password
// opens without one.
std::string EncryptPdf(const std::string& pdf, const std::string& userPassword,
                       const std::string& ownerPassword);

}  // namespace tabulon::test
