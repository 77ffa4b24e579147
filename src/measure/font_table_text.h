// Lines of the font table files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a file read whole: a line ends at LF or 0x1A, CR bytes are
// dropped, a line holds at most 511 bytes (the rest of a longer line is
// dropped, cut at a character boundary).
std::vector<std::string> SplitTableLines(std::string_view text);
