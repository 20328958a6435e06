/*
 * On POSIX, makes the calling thread use a copy of its current locale whose numeric category alone
 * is "C", and the destructor puts the previous locale back. saved_ is set only when both duplocale
 * and newlocale succeed, so when active() is false nothing was changed and the destructor does
 * nothing.
 */
#include <locale.h>

#include "core/export/numeric_c_locale.h"

namespace tabulon {

struct NumericCLocale::Saved {
  locale_t locale = nullptr;
  locale_t previous = nullptr;
};

NumericCLocale::NumericCLocale() {
  // Keep everything of the current locale (character types, messages) but the
  // numeric part.
  locale_t current = ::uselocale(nullptr);
  locale_t copy = ::duplocale(current);
  if (!copy) return;
  // On success newlocale takes over copy, so copy is freed here only when newlocale fails.
  locale_t numeric = ::newlocale(LC_NUMERIC_MASK, "C", copy);
  if (!numeric) {
    ::freelocale(copy);
    return;
  }
  saved_ = std::make_unique<Saved>();
  saved_->locale = numeric;
  saved_->previous = ::uselocale(numeric);
}

bool NumericCLocale::ThreadOnly() const { return true; }

NumericCLocale::~NumericCLocale() {
  if (!saved_) return;
  ::uselocale(saved_->previous);
  ::freelocale(saved_->locale);
}

}  // namespace tabulon
