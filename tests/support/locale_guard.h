#pragma once
// Runs a test under another process locale and restores the old one afterwards.

#include <clocale>
#include <string>

namespace tabulon::test {

class LocaleGuard {
 public:
  explicit LocaleGuard(const char* name) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    old_ = old ? old : "C";
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleGuard() { std::setlocale(LC_ALL, old_.c_str()); }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string old_;
  bool ok_ = false;
};

// The locale whose decimal separator is a comma; installed by install-deps.sh
// (Windows has it built in).
#ifdef _WIN32
inline constexpr const char* kCommaLocale = "German_Germany.1252";
#else
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";
#endif

}  // namespace tabulon::test
