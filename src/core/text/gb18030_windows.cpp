// GB18030 conversion through the Windows code page 54936. The conversion functions
// either convert a whole buffer or fail, so input is cut into sequences by the
// byte pattern of GB18030 first, and a sequence that does not convert is replaced
// alone, as with iconv elsewhere.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "core/text/gb18030.h"
#include "core/text/utf8.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {
namespace {

constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";

// A system without code page 54936 (some Windows emulations) gets the two-byte
// characters through 936, the code page of the files' origin, and the four-byte
// ones computed from the ranges below.
bool HaveGb18030CodePage() {
  static const bool have = ::IsValidCodePage(54936) != 0;
  return have;
}

UINT Gb18030CodePage() { return HaveGb18030CodePage() ? 54936 : 936; }

// The BMP characters GB18030 writes with four bytes, in runs: the first code
// point of a run and its four-byte index. Indexes run on without gaps from 0 to
// kLastBmpIndex, so a run ends where the next one starts.
struct FourByteRun {
  char16_t first;
  std::uint32_t index;
};
constexpr FourByteRun kFourByteRuns[] = {
    {0x0080, 0}, {0x00A5, 36}, {0x00A9, 38}, {0x00B2, 45}, {0x00B8, 50},
    {0x00D8, 81}, {0x00E2, 89}, {0x00EB, 95}, {0x00EE, 96}, {0x00F4, 100},
    {0x00F8, 103}, {0x00FB, 104}, {0x00FD, 105}, {0x0102, 109}, {0x0114, 126},
    {0x011C, 133}, {0x012C, 148}, {0x0145, 172}, {0x0149, 175}, {0x014E, 179},
    {0x016C, 208}, {0x01CF, 306}, {0x01D1, 307}, {0x01D3, 308}, {0x01D5, 309},
    {0x01D7, 310}, {0x01D9, 311}, {0x01DB, 312}, {0x01DD, 313}, {0x01FA, 341},
    {0x0252, 428}, {0x0262, 443}, {0x02C8, 544}, {0x02CC, 545}, {0x02DA, 558},
    {0x03A2, 741}, {0x03AA, 742}, {0x03C2, 749}, {0x03CA, 750}, {0x0402, 805},
    {0x0450, 819}, {0x0452, 820}, {0x2011, 7922}, {0x2017, 7924}, {0x201A, 7925},
    {0x201E, 7927}, {0x2027, 7934}, {0x2031, 7943}, {0x2034, 7944}, {0x2036, 7945},
    {0x203C, 7950}, {0x20AD, 8062}, {0x2104, 8148}, {0x2106, 8149}, {0x210A, 8152},
    {0x2117, 8164}, {0x2122, 8174}, {0x216C, 8236}, {0x217A, 8240}, {0x2194, 8262},
    {0x219A, 8264}, {0x2209, 8374}, {0x2210, 8380}, {0x2212, 8381}, {0x2216, 8384},
    {0x221B, 8388}, {0x2221, 8390}, {0x2224, 8392}, {0x2226, 8393}, {0x222C, 8394},
    {0x222F, 8396}, {0x2238, 8401}, {0x223E, 8406}, {0x2249, 8416}, {0x224D, 8419},
    {0x2253, 8424}, {0x2262, 8437}, {0x2268, 8439}, {0x2270, 8445}, {0x2296, 8482},
    {0x229A, 8485}, {0x22A6, 8496}, {0x22C0, 8521}, {0x2313, 8603}, {0x246A, 8936},
    {0x249C, 8946}, {0x254C, 9046}, {0x2574, 9050}, {0x2590, 9063}, {0x2596, 9066},
    {0x25A2, 9076}, {0x25B4, 9092}, {0x25BE, 9100}, {0x25C8, 9108}, {0x25CC, 9111},
    {0x25D0, 9113}, {0x25E6, 9131}, {0x2607, 9162}, {0x260A, 9164}, {0x2641, 9218},
    {0x2643, 9219}, {0x2E82, 11329}, {0x2E85, 11331}, {0x2E89, 11334}, {0x2E8D, 11336},
    {0x2E98, 11346}, {0x2EA8, 11361}, {0x2EAB, 11363}, {0x2EAF, 11366}, {0x2EB4, 11370},
    {0x2EB8, 11372}, {0x2EBC, 11375}, {0x2ECB, 11389}, {0x2FFC, 11682}, {0x3004, 11686},
    {0x3018, 11687}, {0x301F, 11692}, {0x302A, 11694}, {0x303F, 11714}, {0x3094, 11716},
    {0x309F, 11723}, {0x30F7, 11725}, {0x30FF, 11730}, {0x312A, 11736}, {0x322A, 11982},
    {0x3232, 11989}, {0x32A4, 12102}, {0x3390, 12336}, {0x339F, 12348}, {0x33A2, 12350},
    {0x33C5, 12384}, {0x33CF, 12393}, {0x33D3, 12395}, {0x33D6, 12397}, {0x3448, 12510},
    {0x3474, 12553}, {0x359F, 12851}, {0x360F, 12962}, {0x361B, 12973}, {0x3919, 13738},
    {0x396F, 13823}, {0x39D1, 13919}, {0x39E0, 13933}, {0x3A74, 14080}, {0x3B4F, 14298},
    {0x3C6F, 14585}, {0x3CE1, 14698}, {0x4057, 15583}, {0x4160, 15847}, {0x4338, 16318},
    {0x43AD, 16434}, {0x43B2, 16438}, {0x43DE, 16481}, {0x44D7, 16729}, {0x464D, 17102},
    {0x4662, 17122}, {0x4724, 17315}, {0x472A, 17320}, {0x477D, 17402}, {0x478E, 17418},
    {0x4948, 17859}, {0x497B, 17909}, {0x497E, 17911}, {0x4984, 17915}, {0x4987, 17916},
    {0x499C, 17936}, {0x49A0, 17939}, {0x49B8, 17961}, {0x4C78, 18664}, {0x4CA4, 18703},
    {0x4D1A, 18814}, {0x4DAF, 18962}, {0x9FA6, 19043}, {0xE76C, 33469}, {0xE7C8, 33470},
    {0xE7E7, 33471}, {0xE815, 33484}, {0xE819, 33485}, {0xE81F, 33490}, {0xE827, 33497},
    {0xE82D, 33501}, {0xE833, 33505}, {0xE83C, 33513}, {0xE844, 33520}, {0xE856, 33536},
    {0xE865, 33550}, {0xF92D, 37845}, {0xF97A, 37921}, {0xF996, 37948}, {0xF9E8, 38029},
    {0xF9F2, 38038}, {0xFA10, 38064}, {0xFA12, 38065}, {0xFA15, 38066}, {0xFA19, 38069},
    {0xFA22, 38075}, {0xFA25, 38076}, {0xFA2A, 38078}, {0xFE32, 39108}, {0xFE45, 39109},
    {0xFE53, 39113}, {0xFE58, 39114}, {0xFE67, 39115}, {0xFE6C, 39116}, {0xFF5F, 39265},
    {0xFFE6, 39394},
};
constexpr std::uint32_t kLastBmpIndex = 39419;
constexpr std::uint32_t kFirstSupplementaryIndex = 189000;  // U+10000 is 90 30 81 30

std::uint32_t FourByteIndex(std::string_view b) {
  auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
  return (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
}

// The code point of a four-byte sequence, 0 when it names none.
char32_t DecodeFourBytes(std::string_view bytes) {
  const std::uint32_t index = FourByteIndex(bytes);
  if (index <= kLastBmpIndex) {
    const FourByteRun* run = std::upper_bound(
        std::begin(kFourByteRuns), std::end(kFourByteRuns), index,
        [](std::uint32_t i, const FourByteRun& r) { return i < r.index; });
    --run;  // the first run starts at index 0
    return run->first + (index - run->index);
  }
  if (index >= kFirstSupplementaryIndex && index - kFirstSupplementaryIndex <= 0xFFFFF)
    return 0x10000 + (index - kFirstSupplementaryIndex);
  return 0;
}

std::string FourBytesOf(std::uint32_t index) {
  std::string b(4, '\0');
  b[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  b[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  b[1] = static_cast<char>(0x30 + index % 10);
  b[0] = static_cast<char>(0x81 + index / 10);
  return b;
}

// The four-byte form of a code point that has one, else empty.
std::string EncodeFourBytes(char32_t c) {
  if (c >= 0x10000) return c <= 0x10FFFF ? FourBytesOf(kFirstSupplementaryIndex + (c - 0x10000)) : "";
  const FourByteRun* run = std::upper_bound(
      std::begin(kFourByteRuns), std::end(kFourByteRuns), c,
      [](char32_t cp, const FourByteRun& r) { return cp < r.first; });
  if (run == std::begin(kFourByteRuns)) return {};
  const FourByteRun* next = run;
  --run;
  const std::uint32_t length =
      (next == std::end(kFourByteRuns) ? kLastBmpIndex + 1 : next->index) - run->index;
  if (c - run->first >= length) return {};
  return FourBytesOf(run->index + (c - run->first));
}

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// Length of the GB18030 sequence at the start of s by its byte pattern, 0 when
// the bytes form none.
std::size_t SequenceLength(std::string_view s) {
  const auto c0 = static_cast<unsigned char>(s[0]);
  if (c0 < 0x80) return 1;
  if (!InRange(c0, 0x81, 0xFE) || s.size() < 2) return 0;
  const auto c1 = static_cast<unsigned char>(s[1]);
  if (InRange(c1, 0x40, 0x7E) || InRange(c1, 0x80, 0xFE)) return 2;
  if (InRange(c1, 0x30, 0x39) && s.size() >= 4 &&
      InRange(static_cast<unsigned char>(s[2]), 0x81, 0xFE) &&
      InRange(static_cast<unsigned char>(s[3]), 0x30, 0x39))
    return 4;
  return 0;
}

// Converts bytes that form whole sequences; false when any of them does not map.
bool Decode(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return true;
  if (!HaveGb18030CodePage() && bytes == "\xA2\xE3") {
    out += kEuroUtf8;  // 936 has no character there
    return true;
  }
  if (!HaveGb18030CodePage() && bytes.size() == 4 && SequenceLength(bytes) == 4) {
    const char32_t c = DecodeFourBytes(bytes);
    if (c == 0) return false;
    AppendUtf8(out, c);
    return true;
  }
  if (bytes.size() > INT_MAX) return false;
  const int length = static_cast<int>(bytes.size());
  const int count = ::MultiByteToWideChar(Gb18030CodePage(), MB_ERR_INVALID_CHARS, bytes.data(),
                                          length, nullptr, 0);
  if (count <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  if (::MultiByteToWideChar(Gb18030CodePage(), MB_ERR_INVALID_CHARS, bytes.data(), length,
                            wide.data(), count) != count)
    return false;
  out += Utf8FromWide(wide);
  return true;
}

}  // namespace

std::string Gb18030ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A run of well-formed sequences converts in one call.
    std::size_t end = i;
    while (end < bytes.size()) {
      const std::size_t n = SequenceLength(bytes.substr(end));
      if (n == 0) break;
      end += n;
    }
    // Without the code page, runs are decoded one sequence at a time.
    if (end > i && HaveGb18030CodePage() && Decode(bytes.substr(i, end - i), out)) {
      i = end;
      continue;
    }
    if (end > i) {
      // Some sequence of the run does not map: convert one at a time.
      const std::size_t n = SequenceLength(bytes.substr(i));
      if (Decode(bytes.substr(i, n), out)) {
        i += n;
        continue;
      }
    }
    // 0x80 is "€" in code page 936; GB18030 has no single-byte 0x80.
    out += static_cast<unsigned char>(bytes[i]) == 0x80 ? kEuroUtf8 : kReplacementUtf8;
    ++i;
  }
  return out;
}

// Without code page 54936: each character through 936 when it has a two-byte form
// there, else its four-byte form.
static std::string EncodeWithoutCodePage(const std::wstring& wide) {
  std::string out;
  out.reserve(wide.size() * 2);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    std::size_t units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      units = 2;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // 936 writes the euro sign as one byte 0x80; GB18030 has it at A2 E3.
    if (c == 0x20AC) {
      out += "\xA2\xE3";
      continue;
    }
    std::string four = EncodeFourBytes(c);
    if (four.empty() && c < 0x10000) {
      char two[4] = {};
      BOOL usedDefault = FALSE;
      const int n = ::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &wide[i], 1, two, sizeof two,
                                          nullptr, &usedDefault);
      if (n == 2 && !usedDefault) {
        out.append(two, 2);
        i += units - 1;
        continue;
      }
    }
    out += four.empty() ? EncodeFourBytes(0xFFFD) : four;
    i += units - 1;
  }
  return out;
}

std::string Utf8ToGb18030(std::string_view utf8) {
  // Invalid UTF-8 becomes U+FFFD here, which GB18030 holds.
  const std::wstring wide = WideFromUtf8(ValidUtf8(utf8));
  if (!HaveGb18030CodePage()) return EncodeWithoutCodePage(wide);
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int count = ::WideCharToMultiByte(Gb18030CodePage(), 0, wide.data(), length, nullptr, 0,
                                          nullptr, nullptr);
  if (count <= 0) return {};
  std::string bytes(static_cast<std::size_t>(count), '\0');
  ::WideCharToMultiByte(Gb18030CodePage(), 0, wide.data(), length, bytes.data(), count, nullptr,
                        nullptr);
  return bytes;
}

}  // namespace tabulon
