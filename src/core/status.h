#pragma once
// Errors are values in the core: an outcome with a message for the user.

#include <string>
#include <utility>

namespace tabulon {

struct Status {
  bool ok = true;
  std::string message;  // UTF-8; empty when ok

  static Status Ok() { return {}; }
  static Status Error(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace tabulon
