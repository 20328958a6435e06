#pragma once
// The general reader: recognises the format by its content and reports size and
// resolution the way the Windows imaging library reports them.

#include "core/measure/file_source.h"
#include "core/measure/jpeg_header_reader.h"
#include "core/measure/picture_header.h"

namespace tabulon {

enum class PictureFormat { Unknown, Jpeg, Png, Gif, Bmp, Tiff, Webp, Psd };

// The format named by the first bytes of a file.
PictureFormat SniffFormat(std::string_view head);

// Reads the header and fills every missing resolution with kDefaultDpi. When the
// JPEG reader has already looked at this file, pass its outcome (jpegRead false:
// libjpeg rejected it) so that the header is not read twice.
bool ReadGeneralPicture(FileSource& source, PictureHeader& header,
                        const JpegHeader* jpeg = nullptr, bool jpegRead = false);

}  // namespace tabulon
