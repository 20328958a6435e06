// GB18030 conversion through iconv.
#include <iconv.h>

#include <cerrno>

#include "core/text/gb18030.h"

namespace tabulon {
namespace {

constexpr std::string_view kReplacementGb18030 = "\x84\x31\xA4\x37";

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of in; a sequence that does not convert is replaced and skipped
  // (one byte at a time, so the next character still gets its chance). A lone
  // byte 0x80 becomes euroInstead when that is given.
  std::string Run(std::string_view in, std::string_view replacement,
                  std::string_view euroInstead = {}) {
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ: invalid sequence; EINVAL: incomplete sequence at the end.
      const bool euro = !euroInstead.empty() && static_cast<unsigned char>(*src) == 0x80;
      out.append(euro ? euroInstead : replacement);
      ++src;
      --left;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

// ASCII bytes mean the same in both encodings (GB18030's single bytes are
// ASCII; 0x80 is not one of them).
bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// One converter per thread and direction, kept: opening one costs far more than
// converting a line, and a customer list converts two lines per customer.
std::string Gb18030ToUtf8(std::string_view bytes) {
  if (IsAscii(bytes)) return std::string(bytes);
  thread_local Converter c("UTF-8", "GB18030");
  if (!c.ok()) return std::string(bytes);
  // 0x80 is "€" in the code page the Windows version of Tabulon writes (936);
  // GB18030 has no single-byte 0x80.
  return c.Run(bytes, kReplacementUtf8, "\xE2\x82\xAC");
}

std::string Utf8ToGb18030(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local Converter c("GB18030", "UTF-8");
  if (!c.ok()) return std::string(utf8);
  return c.Run(utf8, kReplacementGb18030);
}

}  // namespace tabulon
