/*
 * Writes PDF files as plain text. MakePdf turns a layout into object bodies: the catalog as object
 * 1, the Pages node as 2 and the pages from 3 on. MakePdfFromObjects numbers those bodies, records
 * each one's byte offset, and appends the xref table and a trailer rooted at object 1. EncryptPdf
 * reads such a file into qpdf and writes it out encrypted.
 */
#include "support/pdf_writer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>

namespace tabulon::test {
namespace {

std::string Number(double value) {
  char text[64];
  // %.10g drops trailing zeros, so 595 is written as "595" and 0.5 as "0.5".
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string BoxText(const PdfBox& box) {
  return "[" + Number(box[0]) + " " + Number(box[1]) + " " + Number(box[2]) + " " + Number(box[3]) + "]";
}

}  // namespace

std::string MakePdfFromObjects(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Each xref entry points at the start of its "N 0 obj" line.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // Entry 0 is the head of the free list, with generation 65535; it is why /Size is the object
  // count plus one.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[32];
    // Every entry is exactly 20 bytes: a 10-digit offset, a 5-digit generation, "n" and a newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string MakePdf(const PdfLayout& layout) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Page i is object i + 3, so two pages give "3 0 R 4 0 R ".
  for (std::size_t i = 0; i < layout.pages.size(); ++i) kids += std::to_string(i + 3) + " 0 R ";
  std::string tree = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(layout.pages.size());
  if (layout.treeMediaBox) tree += " /MediaBox " + BoxText(*layout.treeMediaBox);
  if (layout.treeRotate) tree += " /Rotate " + std::to_string(*layout.treeRotate);
  objects.push_back(tree + " >>");
  for (const PdfPage& page : layout.pages) {
    std::string text = "<< /Type /Page /Parent 2 0 R";
    if (page.mediaBox) text += " /MediaBox " + BoxText(*page.mediaBox);
    if (page.cropBox) text += " /CropBox " + BoxText(*page.cropBox);
    if (page.trimBox) text += " /TrimBox " + BoxText(*page.trimBox);
    if (page.rotate) text += " /Rotate " + std::to_string(*page.rotate);
    if (page.userUnit) text += " /UserUnit " + Number(*page.userUnit);
    objects.push_back(text + " >>");
  }
  return MakePdfFromObjects(objects);
}

std::string EncryptPdf(const std::string& pdf, const std::string& userPassword,
                       const std::string& ownerPassword) {
  QPDF in;
  in.processMemoryFile("plain.pdf", pdf.data(), pdf.size());
  QPDFWriter writer(in);
  writer.setOutputMemory();
  // A fixed file ID makes the encrypted output the same on every run.
  writer.setStaticID(true);
  writer.setR6EncryptionParameters(userPassword.c_str(), ownerPassword.c_str(), true, true, true, true,
                                   true, true, qpdf_r3p_full, true);
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  // Copies the writer's buffer into the returned string.
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

}  // namespace tabulon::test
