// The bounding box that an EPS header gives as "(atend)": the file states
// it in its trailer, at the end of its PostScript. The engine's EPS reader
// and the converter's placed-art scan both place such a file by the
// trailer's box, read the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How many bytes at the end of the PostScript are searched for the trailer.
inline constexpr std::size_t kEpsTrailerSpan = 4096;

// Whether the text after a bounding-box comment's colon says "(atend)".
bool IsAtEndBox(std::string_view text);

// The box text (after the colon) of the file's trailer in tail, the last
// bytes of the PostScript: from the lines after its last "%%Trailer", a
// "%%HiResBoundingBox:" before a "%%BoundingBox:", each only when isBox
// says it gives a box (four numbers as the caller reads them). The trailer
// of a document embedded near the end (a "%%Trailer" that an
// "%%EndDocument" follows) is not the file's. Empty when the trailer gives
// no box.
std::string TrailerBoxText(std::string_view tail, bool (*isBox)(std::string_view));
