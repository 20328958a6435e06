#include "core/export/numeric_c_locale.h"

namespace tabulon {

NumericCLocale::NumericCLocale() {
  // Keep everything of the current locale (character types, messages) but the
  // numeric part.
  locale_t current = ::uselocale(nullptr);
  locale_t copy = ::duplocale(current);
  if (!copy) return;
  locale_ = ::newlocale(LC_NUMERIC_MASK, "C", copy);
  if (!locale_) {
    ::freelocale(copy);
    return;
  }
  previous_ = ::uselocale(locale_);
}

NumericCLocale::~NumericCLocale() {
  if (!locale_) return;
  ::uselocale(previous_);
  ::freelocale(locale_);
}

}  // namespace tabulon
