// Helpers behind the exported font functions, shared with the pitch-table
// object.
#pragma once

#include <string>
#include <string_view>

// The folder of an ANSI path: up to and including its last separator
// ('\', ':' or '/'); empty when it has none.
std::string PathFolder(std::string_view path);

// Fills the widths of every font of the map that the pitch file lists: a
// record of one byte per character gives the widths of 0x20..0x7F, any
// other the second bytes of its first 94 two-byte cells those of
// 0x21..0x7E. Records shorter than that fill what they hold. A file that
// cannot be opened fills nothing.
void LoadPitchFileWidths(const char* pitFile);

// Sum over the ANSI text bytes [from, to), clipped to the text: a
// double-byte character one em (two bytes), any other byte its pitch from
// GetPitch with flags (one em each with countOnly); failed when a pitch
// lookup failed (its 0.5 is in the sum).
struct AnsiTextSum {
    double width = 0.0;
    int count = 0;
    bool failed = false;
};
AnsiTextSum SumAnsiText(const char* text, int from, int to, const char* font, int flags,
                        bool countOnly);
