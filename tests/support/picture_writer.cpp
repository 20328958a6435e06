/*
 * Builds picture files in memory as byte strings, for tests. Small helpers append 16- and 32-bit
 * integers in either byte order. WriteIfd lays out the TIFF-style directories that MakeExif and
 * MakeTiff share, and PatchU32 fills in offsets once a later position is known. JPEG and WebP
 * bytes come from libjpeg and libwebp and are then rewritten or wrapped; PNG, BMP, GIF, TIFF and
 * PSD are written field by field. Payload bytes come from Filler, so equal layouts give equal
 * bytes.
 */
#include "support/picture_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <webp/encode.h>

namespace tabulon::test {
namespace {

// Little-endian: low byte first, so 0x1234 appends 0x34 then 0x12; only the low 16 bits of v are
// written.
void PutLe16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Two 16-bit halves, low half first: 0x11223344 appends 44 33 22 11.
void PutLe32(std::string& s, std::uint32_t v) {
  PutLe16(s, v & 0xFFFF);
  PutLe16(s, v >> 16);
}
// Big-endian: high byte first, so 0x1234 appends 0x12 then 0x34.
void PutBe16(std::string& s, unsigned v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void PutBe32(std::string& s, std::uint32_t v) {
  PutBe16(s, v >> 16);
  PutBe16(s, v & 0xFFFF);
}
// The be flag carries one file's byte order through every field, so the EXIF and TIFF writers can
// produce both orders from one layout.
void Put16(std::string& s, unsigned v, bool be) { be ? PutBe16(s, v) : PutLe16(s, v); }
void Put32(std::string& s, std::uint32_t v, bool be) { be ? PutBe32(s, v) : PutLe32(s, v); }

// Deterministic pseudo-random bytes: the seed is scrambled into a start value, and each byte is
// the top byte of the next linear congruential step. Callers pass different seeds for different
// parts of a file, and the same n and seed always give the same bytes.
std::string Filler(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// Rationals as n/10000 so that 299.9994 and 118.11 survive.
void Rational(double v, std::uint32_t& num, std::uint32_t& den) {
  // Fixed denominator, with the numerator rounded to nearest: 299.9994 becomes 2999994/10000 and
  // 72 becomes 720000/10000.
  den = 10000;
  num = static_cast<std::uint32_t>(std::llround(v * den));
}

// A little TIFF directory writer shared by EXIF and TIFF files.
struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::string value;  // already in the file's byte order
};

std::string ShortValue(unsigned v, bool be) {
  std::string s;
  Put16(s, v, be);
  return s;
}
std::string LongValue(std::uint32_t v, bool be) {
  std::string s;
  Put32(s, v, be);
  return s;
}
// Numerator then denominator, 8 bytes, so WriteIfd always stores a rational outside its entry.
std::string RationalValue(double v, bool be) {
  std::uint32_t n, d;
  Rational(v, n, d);
  std::string s;
  Put32(s, n, be);
  Put32(s, d, be);
  return s;
}

// Writes an IFD at out.size() (relative offsets from base), values beyond 4
// bytes after it. Returns the position of its next-IFD field.
std::size_t WriteIfd(std::string& out, std::size_t base, std::vector<Entry> entries, bool be) {
  std::size_t ifdAt = out.size();
  // Layout: a 2-byte entry count, 12 bytes per entry, then the 4-byte next-directory field; longer
  // values follow at once. Three entries at position 8 put the values at 8 + 2 + 36 + 4 = 50.
  std::size_t valuesAt = ifdAt + 2 + entries.size() * 12 + 4;
  std::string values;
  Put16(out, static_cast<unsigned>(entries.size()), be);
  for (const Entry& e : entries) {
    Put16(out, e.tag, be);
    Put16(out, e.type, be);
    Put32(out, e.count, be);
    // Values of up to 4 bytes sit inside the entry, zero-padded to the field's 4 bytes.
    if (e.value.size() <= 4) {
      std::string v = e.value;
      v.resize(4, '\0');
      out += v;
    } else {
      // The offset is counted from base; base 0 makes it relative to the start of out, where the
      // TIFF header begins.
      Put32(out, static_cast<std::uint32_t>(valuesAt + values.size() - base), be);
      values += e.value;
      // Each outside value starts on an even offset, so an odd length gets a pad byte.
      if (values.size() & 1) values += '\0';
    }
  }
  // The next-directory field is written as 0, and its position is returned so a caller can patch
  // in a following directory.
  std::size_t next = out.size();
  Put32(out, 0, be);
  out += values;
  return next;
}

// Overwrites 4 bytes already in s; used for offsets that are known only after later data has been
// written.
void PatchU32(std::string& s, std::size_t at, std::uint32_t v, bool be) {
  std::string b;
  Put32(b, v, be);
  s.replace(at, 4, b);
}

// Adds only what is asked for: a positive x, y or unit. Callers add these after their
// lower-numbered tags, so the entries stay in tag order.
void ResolutionEntries(std::vector<Entry>& e, double x, double y, int unit, bool be) {
  if (x > 0) e.push_back({282, 5, 1, RationalValue(x, be)});
  if (y > 0) e.push_back({283, 5, 1, RationalValue(y, be)});
  if (unit > 0) e.push_back({296, 3, 1, ShortValue(static_cast<unsigned>(unit), be)});
}

// Bitwise CRC-32 with initial and final inversion, over data from index from to its end, as PNG
// chunks need.
std::uint32_t Crc32(const std::string& data, std::size_t from) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) {
    c ^= static_cast<unsigned char>(data[i]);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c ^ 0xFFFFFFFFu;
}

// Length, 4-byte type, data, CRC; at marks where the type begins, so the CRC covers type and data
// but not the length field.
void PngChunk(std::string& out, const char* type, const std::string& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  std::size_t at = out.size();
  out += type;
  out += data;
  PutBe32(out, Crc32(out, at));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
  // Two-byte zlib header, then stored blocks of at most 65535 bytes each.
  std::string z = "\x78\x01";
  std::size_t at = 0;
  // A do-while loop, so that empty input still gets one final block of length 0.
  do {
    std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    // 1 marks the final block: 150000 raw bytes give blocks of 65535, 65535 and 18930, and only
    // the last is marked final.
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    PutLe16(z, static_cast<unsigned>(n));
    // Each stored block carries its length and that length's ones' complement, both little-endian.
    PutLe16(z, static_cast<unsigned>(~n & 0xFFFF));
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, appended big-endian after the last block.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, b << 16 | a);
  return z;
}

}  // namespace

// Writes a TIFF header and IFD0 at offset 8. When a thumbnail or an IFD1 resolution is asked for,
// it also writes IFD1, linked from IFD0's next field, followed by the thumbnail bytes.
std::string MakeExif(const ExifLayout& layout) {
  bool be = layout.bigEndian;
  // Byte-order mark and magic number; the first-directory offset 8 that follows points right
  // behind this header.
  std::string out = be ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  Put32(out, 8, be);
  std::vector<Entry> ifd0;
  std::string make = "Maker";
  // Make is at least 1 byte long. "Maker" is cut or padded with 'r' to makeBytes, and the last
  // byte becomes the NUL: 6 gives "Maker" plus NUL, and 3 gives "Ma" plus NUL.
  make.resize(layout.makeBytes < 1 ? 1 : layout.makeBytes, 'r');
  make.back() = '\0';
  ifd0.push_back({271, 2, static_cast<std::uint32_t>(make.size()), make});
  ResolutionEntries(ifd0, layout.xRes, layout.yRes, layout.unit, be);
  if (layout.makerNoteBytes > 0) {
    ifd0.push_back({0xC4A5, 7, static_cast<std::uint32_t>(layout.makerNoteBytes),
                    Filler(layout.makerNoteBytes, 7)});
  }
  std::size_t next = WriteIfd(out, 0, ifd0, be);
  if (layout.thumbnailBytes > 0 || layout.ifd1XRes > 0 || layout.ifd1YRes > 0) {
    // Points IFD0's next field at IFD1, which starts at the current end of out.
    PatchU32(out, next, static_cast<std::uint32_t>(out.size()), be);
    std::vector<Entry> ifd1;
    ifd1.push_back({259, 3, 1, ShortValue(6, be)});
    ResolutionEntries(ifd1, layout.ifd1XRes, layout.ifd1YRes, layout.ifd1Unit, be);
    std::size_t thumbOffsetField = 0;
    if (layout.thumbnailBytes > 0) {
      ifd1.push_back({513, 4, 1, LongValue(0, be)});
      ifd1.push_back({514, 4, 1, LongValue(static_cast<std::uint32_t>(layout.thumbnailBytes), be)});
      // The offset entry is the second to last; its value sits 8 bytes into its entry, after tag,
      // type and count. With IFD1 at 100 holding compression plus the two thumbnail entries: 100 +
      // 2 + 1 × 12 + 8 = 122.
      thumbOffsetField = out.size() + 2 + (ifd1.size() - 2) * 12 + 8;
    }
    WriteIfd(out, 0, ifd1, be);
    if (layout.thumbnailBytes > 0) {
      // The thumbnail starts right after IFD1 and its outside values, so its offset is only known
      // now.
      PatchU32(out, thumbOffsetField, static_cast<std::uint32_t>(out.size()), be);
      std::string thumb = "\xFF\xD8";
      thumb += Filler(layout.thumbnailBytes - 4, 3);
      thumb += "\xFF\xD9";
      // Start and end markers around filler; substr keeps the total at exactly thumbnailBytes.
      out += thumb.substr(0, layout.thumbnailBytes);
    }
  }
  return out;
}

// Encodes a generated pattern with libjpeg into a memory buffer. APP markers are written between
// jpeg_start_compress and the first scanline, as libjpeg requires. The finished bytes can then
// have the frame header's size rewritten and the scan padded.
std::string MakeJpeg(const JpegLayout& layout) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(layout.width);
  c.image_height = static_cast<JDIMENSION>(layout.height);
  c.input_components = layout.components;
  c.in_color_space = layout.components == 1 ? JCS_GRAYSCALE
                     : layout.components == 4 ? JCS_CMYK
                                            : JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space is set before it; the settings
  // after it override its defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 80, TRUE);
  if (layout.progressive) jpeg_simple_progression(&c);
  // The density fields reach the file only through the JFIF header.
  c.write_JFIF_header = layout.jfif ? TRUE : FALSE;
  c.density_unit = static_cast<UINT8>(layout.densityUnit);
  c.X_density = static_cast<UINT16>(layout.xDensity);
  c.Y_density = static_cast<UINT16>(layout.yDensity);
  jpeg_start_compress(&c, TRUE);
  if (!layout.exif.empty()) {
    std::string app1 = std::string("Exif\0\0", 6) + layout.exif;
    jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.data()),
                      static_cast<unsigned>(app1.size()));
  }
  if (layout.iccBytes > 0) {
    std::string icc = Filler(layout.iccBytes, 11);
    jpeg_write_icc_profile(&c, reinterpret_cast<const JOCTET*>(icc.data()),
                           static_cast<unsigned>(icc.size()));
  }
  // Splits app13Bytes into markers of at most 65000 filler bytes, each behind its own prefix:
  // 150000 bytes give 65000, 65000 and 20000.
  for (std::size_t left = layout.app13Bytes; left > 0;) {
    std::size_t n = left < 65000 ? left : 65000;
    std::string app13 = std::string("Photoshop 3.0\0", 14) + Filler(n, 13);
    jpeg_write_marker(&c, JPEG_APP0 + 13, reinterpret_cast<const JOCTET*>(app13.data()),
                      static_cast<unsigned>(app13.size()));
    left -= n;
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(layout.width * layout.components));
  while (c.next_scanline < c.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Samples change along and down the picture; & 0xFF keeps each in byte range.
      row[i] = static_cast<JSAMPLE>((i * 7 + c.next_scanline * 3) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // Copied out before the compressor is destroyed and the buffer freed.
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  // Rewrites the first start-of-frame marker found (0xC0, 0xC1 or 0xC2). Height then width follow
  // its 2-byte length and 1-byte precision, so they begin at i + 5. The scan data keeps the
  // encoded size.
  if (layout.claimedWidth > 0 && layout.claimedHeight > 0) {
    // Starting at 2 skips the start-of-image marker; i + 9 < size keeps the four replaced bytes
    // inside the string.
    for (std::size_t i = 2; i + 9 < out.size(); ++i) {
      auto m = static_cast<unsigned char>(out[i + 1]);
      if (static_cast<unsigned char>(out[i]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
        std::string dims;
        PutBe16(dims, static_cast<unsigned>(layout.claimedHeight));
        PutBe16(dims, static_cast<unsigned>(layout.claimedWidth));
        out.replace(i + 5, 4, dims);
        break;
      }
    }
  }
  if (layout.padScanTo > out.size()) {
    // Filler without 0xFF keeps the scan free of markers.
    std::string pad = Filler(layout.padScanTo - out.size(), 5);
    for (auto& ch : pad) {
      if (static_cast<unsigned char>(ch) == 0xFF) ch = 0x7F;
    }
    // Inserted before the last 2 bytes, the end-of-image marker, so the file grows to padScanTo
    // bytes with the filler inside the scan.
    out.insert(out.size() - 2, pad);
  }
  return out;
}

// Writes the signature, then IHDR, optional pHYs and tEXt, one IDAT and IEND, each through
// PngChunk.
std::string MakePng(const PngLayout& layout) {
  std::string out = "\x89PNG\r\n\x1A\n";
  std::string ihdr;
  PutBe32(ihdr, layout.width);
  PutBe32(ihdr, layout.height);
  // Bit depth 8, colour type 2, then compression, filter and interlace methods, all 0.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  PngChunk(out, "IHDR", ihdr);
  if (layout.phys) {
    std::string phys;
    PutBe32(phys, layout.xPpm);
    PutBe32(phys, layout.yPpm);
    phys += static_cast<char>(layout.unit);
    PngChunk(out, "pHYs", phys);
  }
  if (layout.textBytes > 0) {
    // The keyword, a NUL separator, then textBytes 'x' characters.
    std::string text = std::string("Comment\0", 8) + std::string(layout.textBytes, 'x');
    PngChunk(out, "tEXt", text);
  }
  if (layout.idatBytes > 0) {
    // The chunk is well formed and its CRC right, but it holds filler bytes instead of compressed
    // pixels.
    PngChunk(out, "IDAT", Filler(layout.idatBytes, 17));
  } else {
    std::string raw;
    // Each row is a filter byte of 0 followed by width × 3 samples: 40 × 30 gives 30 × 121 = 3630
    // raw bytes.
    for (std::uint32_t y = 0; y < layout.height; ++y) {
      raw += '\0';
      for (std::uint32_t x = 0; x < layout.width * 3; ++x) raw += static_cast<char>(x + y);
    }
    PngChunk(out, "IDAT", StoredZlib(raw));
  }
  PngChunk(out, "IEND", "");
  return out;
}

// The info header is built first, since its size fixes the file size and the pixel offset in the
// 14-byte file header.
std::string MakeBmp(const BmpLayout& layout) {
  std::string info;
  PutLe32(info, layout.infoSize);
  std::size_t rowBytes;
  // The 12-byte core header has 16-bit width and height. Any other size gets the 40-byte field
  // set, then is zero-padded or cut to infoSize.
  if (layout.infoSize == 12) {
    PutLe16(info, static_cast<unsigned>(layout.width));
    PutLe16(info, static_cast<unsigned>(layout.height));
    PutLe16(info, 1);
    PutLe16(info, 24);
  } else {
    PutLe32(info, static_cast<std::uint32_t>(layout.width));
    PutLe32(info, static_cast<std::uint32_t>(layout.height));
    PutLe16(info, 1);
    PutLe16(info, 24);
    PutLe32(info, 0);  // BI_RGB
    PutLe32(info, 0);
    PutLe32(info, static_cast<std::uint32_t>(layout.xPpm));
    PutLe32(info, static_cast<std::uint32_t>(layout.yPpm));
    PutLe32(info, 0);
    PutLe32(info, 0);
    info.resize(layout.infoSize, '\0');
  }
  // Rows are padded to a multiple of 4 bytes: width 40 gives 120, width 41 gives (123 + 3) / 4 × 4
  // = 124. abs lets negative width or height still size the data.
  rowBytes = (static_cast<std::size_t>(std::abs(layout.width)) * 3 + 3) / 4 * 4;
  std::string pixels = Filler(rowBytes * static_cast<std::size_t>(std::abs(layout.height)), 19);
  std::string out = "BM";
  // File size, then a reserved 0, then the offset where the pixels begin, right after both
  // headers.
  PutLe32(out, static_cast<std::uint32_t>(14 + info.size() + pixels.size()));
  PutLe32(out, 0);
  PutLe32(out, static_cast<std::uint32_t>(14 + info.size()));
  return out + info + pixels;
}

// Only the logical screen size comes from the arguments. The image inside is always the fixed 1 ×
// 1 picture, so width and height are what the screen descriptor claims.
std::string MakeGif(std::uint16_t width, std::uint16_t height) {
  std::string out = "GIF89a";
  PutLe16(out, width);
  PutLe16(out, height);
  out += std::string("\x80\x00\x00", 3);           // 2-colour global table
  out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
  out += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);  // 1 × 1 image
  out += std::string("\x02\x02\x44\x01\x00", 5);   // LZW data of one pixel
  out += ';';
  return out;
}

// Writes one uncompressed strip. The directory is built before the pixel position is final: the
// StripOffsets value is replaced once pixelsAt is known, and the first-directory offset is patched
// last.
std::string MakeTiff(const TiffLayout& layout) {
  bool be = layout.bigEndian;
  // Bilevel only with 1 bit per sample and no sample count given; it then gets 1 sample and
  // photometric 0, and everything else gets 3 samples and photometric 2.
  bool bilevel = layout.bitsPerSample == 1 && layout.samplesPerPixel == 0;
  const unsigned samples = layout.samplesPerPixel ? static_cast<unsigned>(layout.samplesPerPixel) : bilevel ? 1 : 3;
  // Bits per row rounded up to whole bytes: 40 bilevel pixels give (40 + 7) / 8 = 5 bytes, and 40
  // RGB pixels at 8 bits give 120.
  const std::size_t rowBytes =
      (static_cast<std::size_t>(layout.width) * samples * static_cast<unsigned>(layout.bitsPerSample) + 7) / 8;
  std::string pixels = Filler(layout.pixelBytes ? layout.pixelBytes : rowBytes * layout.height, 23);
  std::string out = be ? std::string("MM\0*", 4) : std::string("II*\0", 4);
  std::size_t firstIfdField = out.size();
  Put32(out, 0, be);
  // When the pixels come first, they start right after the 8-byte header.
  std::size_t pixelsAt = 8;
  if (layout.directoryAfterPixels) {
    out += pixels;
    // Padded so that the directory starts on an even offset.
    if (out.size() & 1) out += '\0';
  }
  std::size_t ifdAt = out.size();
  std::vector<Entry> e;
  e.push_back({256, 4, 1, LongValue(layout.width, be)});
  if (layout.long8Height) {
    // A BigTIFF type in a classic file.
    std::string v = be ? LongValue(0, be) + LongValue(layout.height, be) : LongValue(layout.height, be) + LongValue(0, be);
    e.push_back({257, 16, 1, v});
  } else {
    e.push_back({257, 4, 1, LongValue(layout.height, be)});
  }
  std::string bps;
  for (unsigned i = 0; i < samples; ++i) bps += ShortValue(static_cast<unsigned>(layout.bitsPerSample), be);
  // One SHORT per sample: 3 samples make 6 bytes, stored outside the entry.
  e.push_back({258, 3, samples, bps});
  e.push_back({259, 3, 1, ShortValue(1, be)});
  e.push_back({262, 3, 1, ShortValue(bilevel ? 0 : 2, be)});
  // The index is kept, since the offset is only known after the value sizes of every entry are
  // summed.
  const std::size_t stripOffsetsEntry = e.size();
  e.push_back({273, 4, 1, LongValue(0, be)});
  e.push_back({277, 3, 1, ShortValue(samples, be)});
  e.push_back({278, 4, 1, LongValue(layout.height, be)});
  if (layout.stripByteCounts) e.push_back({279, 4, 1, LongValue(static_cast<std::uint32_t>(pixels.size()), be)});
  ResolutionEntries(e, layout.xRes, layout.yRes, layout.unit, be);
  // Pixels follow the directory and its values.
  if (!layout.directoryAfterPixels) {
    std::size_t values = 0;
    // Follows WriteIfd's layout, with outside values rounded up to even length. RGB with x and y
    // resolution and no unit gives 11 entries and 6 + 8 + 8 = 22 value bytes, so pixels land at 8
    // + 2 + 132 + 4 + 22 + 64 = 232.
    for (const Entry& entry : e) values += entry.value.size() > 4 ? (entry.value.size() + 1) / 2 * 2 : 0;
    pixelsAt = ifdAt + 2 + e.size() * 12 + 4 + values + 64;
  }
  // Still a 4-byte value, so the layout summed above is unchanged.
  e[stripOffsetsEntry].value = LongValue(static_cast<std::uint32_t>(pixelsAt), be);
  // Tags must be sorted; the resolution ones (282, 283, 296) come after 279.
  const std::size_t next = WriteIfd(out, 0, e, be);
  PatchU32(out, next, layout.nextDirectory, be);
  // The header's first-directory offset is now known and is patched in.
  PatchU32(out, firstIfdField, static_cast<std::uint32_t>(ifdAt), be);
  if (!layout.directoryAfterPixels) {
    // Zero bytes fill the space from the end of the directory to pixelsAt.
    out.resize(pixelsAt, '\0');
    out += pixels;
  }
  return out;
}

// Writes the header, empty colour mode data, the image resources and raw data for three 8-bit
// channels. Each section carries a big-endian length.
std::string MakePsd(const PsdLayout& layout) {
  std::string out = "8BPS";
  PutBe16(out, 1);
  out += std::string(6, '\0');
  PutBe16(out, 3);
  PutBe32(out, layout.height);
  PutBe32(out, layout.width);
  PutBe16(out, 8);
  PutBe16(out, 3);  // RGB
  PutBe32(out, 0);  // colour mode data
  std::string resources;
  if (layout.otherResourceBytes > 0) {
    resources += "8BIM";
    PutBe16(resources, 0x0404);
    // A length byte 3 and "abc": 4 bytes in all, which keeps the name even.
    resources += std::string("\x03" "abc", 4);  // name "abc", padded to even
    PutBe32(resources, static_cast<std::uint32_t>(layout.otherResourceBytes));
    resources += Filler(layout.otherResourceBytes, 29);
    // Resource data is padded to even length, while the size field keeps the unpadded length.
    if (layout.otherResourceBytes & 1) resources += '\0';
  }
  if (layout.xRes > 0 || layout.yRes > 0) {
    resources += "8BIM";
    PutBe16(resources, 0x03ED);
    resources += std::string("\0\0", 2);  // empty name
    // 16 bytes of data: each resolution as 16.16 fixed point followed by two 16-bit fields; 72
    // becomes 72 × 65536 = 4718592.
    PutBe32(resources, 16);
    PutBe32(resources, static_cast<std::uint32_t>(std::llround(layout.xRes * 65536)));
    PutBe16(resources, 1);
    PutBe16(resources, 2);
    PutBe32(resources, static_cast<std::uint32_t>(std::llround(layout.yRes * 65536)));
    PutBe16(resources, 1);
    PutBe16(resources, 2);
  }
  PutBe32(out, static_cast<std::uint32_t>(resources.size()));
  out += resources;
  PutBe32(out, 0);  // layer and mask information
  PutBe16(out, 0);  // raw image data
  // width × height × 3 bytes, one plane per channel.
  out += Filler(static_cast<std::size_t>(layout.width) * layout.height * 3, 31);
  return out;
}

// Encodes a lossless picture with libwebp. Without EXIF, that simple file is returned as it is.
// With EXIF, its image chunk goes into an extended container with VP8X first and EXIF last, and
// the RIFF size is recomputed.
std::string MakeWebp(int width, int height, const std::string& exif) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  // Values wrap modulo 256.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 5);
  std::uint8_t* encoded = nullptr;
  std::size_t size = WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &encoded);
  std::string simple(reinterpret_cast<char*>(encoded), size);
  WebPFree(encoded);
  if (exif.empty()) return simple;
  // RIFF header (12 bytes), then the VP8L chunk; wrap it as VP8X + VP8L + EXIF.
  std::string body = "WEBP";
  body += "VP8X";
  PutLe32(body, 10);
  body += static_cast<char>(0x08);  // EXIF present
  body += std::string(3, '\0');
  // Canvas width and height are stored minus one, 24 bits each: 64 × 48 gives 63 and 47.
  std::uint32_t w = static_cast<std::uint32_t>(width - 1), h = static_cast<std::uint32_t>(height - 1);
  body += static_cast<char>(w & 0xFF);
  body += static_cast<char>((w >> 8) & 0xFF);
  body += static_cast<char>((w >> 16) & 0xFF);
  body += static_cast<char>(h & 0xFF);
  body += static_cast<char>((h >> 8) & 0xFF);
  body += static_cast<char>((h >> 16) & 0xFF);
  // Drops the 12-byte RIFF header and keeps the encoded image chunk with its own chunk header.
  body += simple.substr(12);
  body += "EXIF";
  PutLe32(body, static_cast<std::uint32_t>(exif.size()));
  body += exif;
  // Chunks are padded to even length, while the size field gives the unpadded EXIF length.
  if (exif.size() & 1) body += '\0';
  std::string out = "RIFF";
  // The RIFF size counts everything after this field, starting with "WEBP".
  PutLe32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

}  // namespace tabulon::test
