#pragma once
// Runs a scope of this thread under the C numeric conventions (decimal point)
// while the rest of the process keeps its locale. C libraries that format
// numbers with printf (libxlsxwriter) otherwise write "4,84" under de_DE.

#include <locale.h>

namespace tabulon {

class NumericCLocale {
 public:
  NumericCLocale();
  ~NumericCLocale();
  NumericCLocale(const NumericCLocale&) = delete;
  NumericCLocale& operator=(const NumericCLocale&) = delete;

  bool active() const { return locale_ != nullptr; }

 private:
  locale_t locale_ = nullptr;
  locale_t previous_ = nullptr;
};

}  // namespace tabulon
