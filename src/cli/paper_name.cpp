/*
 * Maps the exact, case-sensitive names A4, A3, A5 and Letter to paper sizes, returning false and
 * leaving paper unchanged otherwise.
 */
#include "cli/print_pdf.h"

namespace tabulon::cli {

bool ParsePaperName(const std::string& text, PaperName& paper) {
  if (text == "A4") paper = PaperName::A4;
  else if (text == "A3") paper = PaperName::A3;
  else if (text == "A5") paper = PaperName::A5;
  else if (text == "Letter") paper = PaperName::Letter;
  else return false;
  return true;
}

}  // namespace tabulon::cli
