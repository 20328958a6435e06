// The C run-time of Windows has no uselocale: this thread is given a locale of
// its own, whose numeric part is then set to "C". Where the run-time cannot give a
// thread its own locale, the process's numeric part is switched for the scope,
// one scope at a time.
#include <locale.h>

#include <mutex>
#include <string>

#include "core/export/numeric_c_locale.h"

namespace tabulon {

namespace {
std::mutex& ProcessWideScope() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

struct NumericCLocale::Saved {
  int previousMode = 0;  // -1: no per-thread locale, the process's was switched
  std::string previousNumeric;
  std::unique_lock<std::mutex> processWide;
};

NumericCLocale::NumericCLocale() {
  auto saved = std::make_unique<Saved>();
  saved->previousMode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (saved->previousMode == -1)
    saved->processWide = std::unique_lock<std::mutex>(ProcessWideScope());
  // Per thread, the copy still equals the process's locale.
  const char* numeric = ::setlocale(LC_NUMERIC, nullptr);
  saved->previousNumeric = numeric ? numeric : "C";
  if (!::setlocale(LC_NUMERIC, "C")) {
    if (saved->previousMode != -1) ::_configthreadlocale(saved->previousMode);
    return;
  }
  saved_ = std::move(saved);
}

bool NumericCLocale::ThreadOnly() const { return saved_ && saved_->previousMode != -1; }

NumericCLocale::~NumericCLocale() {
  if (!saved_) return;
  ::setlocale(LC_NUMERIC, saved_->previousNumeric.c_str());
  if (saved_->previousMode != -1) ::_configthreadlocale(saved_->previousMode);
}

}  // namespace tabulon
