#pragma once
// Runs a scope of this thread under the C numeric conventions (decimal point)
// while the rest of the process keeps its locale. C libraries that format
// numbers with printf (libxlsxwriter) otherwise write "4,84" under de_DE.

#include <memory>

namespace tabulon {

class NumericCLocale {
 public:
  NumericCLocale();
  ~NumericCLocale();
  NumericCLocale(const NumericCLocale&) = delete;
  NumericCLocale& operator=(const NumericCLocale&) = delete;

  bool active() const { return saved_ != nullptr; }
  // False where the C run-time has no per-thread locale (the older Windows one):
  // the numeric part of the process's locale is switched then, one scope at a time.
  bool ThreadOnly() const;

 private:
  struct Saved;  // what the platform needs to put the thread's locale back
  std::unique_ptr<Saved> saved_;
};

}  // namespace tabulon
