#pragma once
// The page of an EPS file, from the comments of its PostScript header: the
// %%HiResBoundingBox, else the %%BoundingBox (also when given "(atend)" in the
// trailer), also inside a DOS EPS binary header. Nothing is interpreted.

#include <string_view>

#include "core/measure/document_pages.h"
#include "core/measure/file_source.h"

namespace tabulon {

// True when the head of a file shows an EPS file: the DOS EPS binary header, or
// a first line "%!PS-Adobe-... EPSF-...".
bool LooksLikeEps(std::string_view head);

// One page of the bounding box's size; Unreadable when there is no usable box.
DocumentPages ReadEpsPage(FileSource& source);

}  // namespace tabulon
