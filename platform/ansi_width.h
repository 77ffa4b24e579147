// Half-width characters of the ANSI code page (CP932) and their full-width
// double-byte forms, as the code page's own single-byte-to-double-byte
// conversion gives them.
#pragma once

#include <cstdint>

namespace platform {

// The double-byte form of the single-byte character c (0x20-0x7E, the
// half-width katakana 0xA1-0xDF) as lead byte << 8 | trail byte; c itself
// for any other byte. The yen sign 0x5C becomes "￥" and 0x7E "￣", as the
// code page shows those bytes.
std::uint16_t AnsiSingleToDouble(unsigned char c);

}  // namespace platform
