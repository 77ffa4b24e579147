// Lines of the font table files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/field_tokenizer.h"

// The lines of a file read whole: a line ends at LF or 0x1A, CR bytes are
// dropped, a line holds at most 511 bytes (the rest of a longer line is
// dropped, cut at a boundary of the characters step goes by).
std::vector<std::string> SplitTableLines(std::string_view text, CharStep step = CharStep::kUtf8);
