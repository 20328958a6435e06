/*
 * Builds CorelDRAW files in memory as RIFF byte strings, and zip packages around such a form, for
 * tests. Chunk and List frame every piece. Writer holds the version and picks 16- or 32-bit fields
 * from it, which decides how coordinates and counts are written in the page-setup, page-size and
 * flag chunks. MakeCdr lays out the form in this order: "CDR" with the letter, a vrsn chunk, the
 * document list, a master page, one list per page and optional padding. Everything after vrsn can
 * be deflated into a single compressed list.
 */
#include "support/cdr_writer.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tabulon::test {
namespace {

// Appends the low bytes of value, least significant first, and drops the higher bits; PutLe(out,
// 0x1234, 2) appends 0x34 then 0x12.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A chunk: four-character code, little-endian length, data padded to even length.
std::string Chunk(const char* fourCC, const std::string& data) {
  std::string out(fourCC, 4);
  PutLe(out, static_cast<std::uint32_t>(data.size()), 4);
  out += data;
  // The pad byte is not counted in the length written above: 5 data bytes give length 5 but 13
  // bytes in all.
  if (data.size() % 2) out += '\0';
  return out;
}

// The list type's four characters count toward the LIST chunk's length, since they are part of its
// data.
std::string List(const char* type, const std::string& chunks) { return Chunk("LIST", std::string(type, 4) + chunks); }

class Writer {
 public:
  // Versions from 600 on write 32-bit fields and version 500 writes 16-bit fields, for both
  // Coordinate and Unsigned.
  explicit Writer(unsigned version) : version_(version), wide_(version >= 600) {}

  // A length in the file's units: 1/254000 inch (32-bit), 1/1000 inch (16-bit).
  void Coordinate(std::string& out, double inches) const {
    // For example, 8.5 inches becomes 2159000 units when wide and 8500 when narrow.
    const double units = std::round(inches * (wide_ ? 254000.0 : 1000.0));
    if (wide_ ? std::abs(units) > 2147483647.0 : std::abs(units) > 32767.0)
      throw std::invalid_argument("page size beyond the version's coordinates");
    // Going through int32 keeps the two's-complement bits of a negative length, and the 16-bit
    // form keeps the low two bytes, so -1 is written as FF FF.
    PutLe(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(units)), wide_ ? 4 : 2);
  }
  void Unsigned(std::string& out, std::uint32_t value) const { PutLe(out, value, wide_ ? 4 : 2); }

  // The document's page setup ("mcfg"): the default page size, after a
  // version-dependent lead.
  std::string PageSetup(const CdrPageSize& size) const {
    std::string data;
    std::size_t lead = 0;
    // The zero lead before the size is 12 bytes from 1300 on, 4 bytes from 900, and 28 bytes for
    // 600 to 699; versions 500, 700 and 800 have none.
    if (version_ >= 1300) lead = 12;
    else if (version_ >= 900) lead = 4;
    else if (version_ >= 600 && version_ < 700) lead = 0x1c;
    data.append(lead, '\0');
    Coordinate(data, size.widthIn);
    Coordinate(data, size.heightIn);
    data.append(16, '\0');
    return Chunk("mcfg", data);
  }

  // A page's own size: an object description ("loda") with one argument of
  // the page-size type.
  std::string PageSize(const CdrPageSize& size) const {
    const std::uint32_t u = wide_ ? 4 : 2;
    std::string args;
    Coordinate(args, size.widthIn);
    Coordinate(args, size.heightIn);
    std::string data;
    // The data holds five header fields, then the one-entry argument offset table at 5u, then the
    // type table at 6u, then the argument at 7u. With u = 4 the arguments take 8 bytes and the
    // length is 36; with u = 2 they take 4 bytes and the length is 18.
    const std::uint32_t startOfArgs = 5 * u, startOfTypes = 6 * u, argument = 7 * u;
    Unsigned(data, argument + static_cast<std::uint32_t>(args.size()));  // chunk length
    Unsigned(data, 1);                                                   // one argument
    Unsigned(data, startOfArgs);
    Unsigned(data, startOfTypes);
    Unsigned(data, 0);  // chunk type: no shape
    Unsigned(data, argument);
    Unsigned(data, 0x4aba);  // the page-size argument type
    data += args;
    return Chunk("loda", data);
  }

  // The flags value is always 4 bytes, whatever the version.
  static std::string Flags(std::uint32_t flags) {
    std::string data;
    PutLe(data, flags, 4);
    return Chunk("flgs", data);
  }

 private:
  unsigned version_;
  bool wide_;
};

// Deflate sizes the buffer for the worst case with compressBound, then shrinks it to the length
// compress reports; the result is a zlib stream.
std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
               static_cast<uLong>(data.size())) != Z_OK)
    throw std::runtime_error("compress failed");
  out.resize(size);
  return out;
}

// A compressed list: the packed size, 12 bytes, "CPng" 1 4, the packed chunks
// and the packed table of block lengths (empty: chunk lengths are taken as they
// are written).
std::string CompressedList(const std::string& chunks) {
  const std::string packed = Deflate(chunks);
  std::string data = "cmpr";
  PutLe(data, static_cast<std::uint32_t>(packed.size()), 4);
  // The layout after the packed size: 12 zero bytes, "CPng", then 1 and 4 as 16-bit values.
  data.append(12, '\0');
  data += "CPng";
  PutLe(data, 1, 2);
  PutLe(data, 4, 2);
  // The deflated empty string is a valid zlib stream, so the empty block-length table can be
  // inflated like the chunks.
  data += packed + Deflate("");
  return Chunk("LIST", data);
}

}  // namespace

unsigned CdrVersionNumber(char version) {
  // The cast to unsigned char keeps a negative char out of the range tests. '1' to '9' give 100 to
  // 900, 'A' to 'Z' give 1000 to 3500, and any other character, including '0' and lowercase
  // letters, throws.
  const auto c = static_cast<unsigned char>(version);
  if (c >= '1' && c <= '9') return 100 * (c - '0');
  if (c >= 'A' && c <= 'Z') return 100 * (c - 'A' + 10);
  throw std::invalid_argument("not a version letter");
}

std::string MakeCdr(const CdrLayout& layout) {
  const unsigned version = CdrVersionNumber(layout.version);
  const Writer writer(version);
  // With no pages, the document setup uses 8.5 by 11 inches and only the master page list follows.
  const CdrPageSize first = layout.pages.empty() ? CdrPageSize{8.5, 11} : layout.pages.front();
  std::string version16;
  // The number is written in 16 bits; 'A' gives 1000, stored as E8 03.
  PutLe(version16, version, 2);
  std::string body = List("doc ", writer.PageSetup(first));
  // The master page comes first; its flags mark it as no page of the drawing.
  body += List("page", Writer::Flags(0x00980000));
  for (const CdrPageSize& page : layout.pages) body += List("page", Writer::Flags(0) + writer.PageSize(page));
  if (layout.padding > 0) body += Chunk("pads", std::string(layout.padding, '\0'));
  // The doc, page and pads lists are all replaced by one cmpr list; the vrsn chunk stays outside
  // it.
  if (layout.compressed) body = CompressedList(body);
  return Chunk("RIFF", std::string("CDR") + layout.version + Chunk("vrsn", version16) + body);
}

std::string MakeCdrPackage(const std::string& riff) {
  struct Entry {
    std::string name, data;
    std::uint32_t offset = 0;
  };
  // The RIFF entry is written first and so starts at offset 0.
  std::vector<Entry> entries = {{"content/riffData.cdr", riff}, {"META-INF/manifest.xml", "<manifest/>"}};
  std::string zip, directory;
  auto header = [](std::string& out, const Entry& e, bool central) {
    // Entries are stored, so the CRC covers the raw data and both size fields below hold the same
    // length.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    out += central ? std::string("PK\1\2", 4) : std::string("PK\3\4", 4);
    // Only a central record has the "made by" field in front of "version needed".
    if (central) PutLe(out, 20, 2);  // made by
    PutLe(out, 20, 2);                // version needed
    PutLe(out, 0, 2);                 // flags
    PutLe(out, 0, 2);                 // stored
    PutLe(out, 0, 4);                 // time, date
    PutLe(out, crc, 4);
    PutLe(out, static_cast<std::uint32_t>(e.data.size()), 4);
    PutLe(out, static_cast<std::uint32_t>(e.data.size()), 4);
    PutLe(out, static_cast<std::uint32_t>(e.name.size()), 2);
    PutLe(out, 0, 2);  // extra
    if (central) {
      PutLe(out, 0, 2);  // comment
      PutLe(out, 0, 4);  // disk, internal attributes
      PutLe(out, 0, 4);  // external attributes
      PutLe(out, e.offset, 4);
    }
    out += e.name;
  };
  for (Entry& e : entries) {
    // Each entry's offset is recorded before its local header is written; the central records
    // written afterwards point back to it.
    e.offset = static_cast<std::uint32_t>(zip.size());
    header(zip, e, false);
    zip += e.data;
  }
  for (const Entry& e : entries) header(directory, e, true);
  // The directory starts right after the last entry's data.
  const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  zip += std::string("PK\5\6", 4);
  // Two 16-bit disk numbers are written as one zero; the entry count follows twice, once for this
  // disk and once in total.
  PutLe(zip, 0, 4);  // disk numbers
  PutLe(zip, static_cast<std::uint32_t>(entries.size()), 2);
  PutLe(zip, static_cast<std::uint32_t>(entries.size()), 2);
  PutLe(zip, static_cast<std::uint32_t>(directory.size()), 4);
  PutLe(zip, directoryOffset, 4);
  PutLe(zip, 0, 2);  // comment
  return zip;
}

std::string MakeNestedCdr(int depth) {
  // The innermost chunk is a flgs chunk of 4 zero bytes. Each loop pass wraps it in another grp
  // list, so depth 2 gives LIST grp(LIST grp(flgs)), and a depth of 0 or less leaves it bare. No
  // vrsn chunk is written.
  std::string tree = Chunk("flgs", std::string(4, '\0'));
  for (int i = 0; i < depth; ++i) tree = List("grp ", tree);
  return Chunk("RIFF", "CDR9" + tree);
}

}  // namespace tabulon::test
