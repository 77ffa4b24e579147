// Where a line of the page files' text ends: LF, CR and Ctrl-Z (0x1A) end or
// break a line for every reader of them.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace line_end_scan {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = 0x1A;

inline bool EndsOrBreaksLine(char c) { return c == kLf || c == kCr || c == kCtrlZ; }

// The first byte in [p, stop) that ends or breaks a line, else stop. Bytes
// above 0x1A neither end nor break one, so eight bytes at a time are passed
// over while none of them is below 0x1B: the lowest flag of the test below
// marks the first such byte.
inline const char* LineRunEnd(const char* p, const char* const stop) {
    constexpr std::uint64_t kBelow = 0x1B1B1B1B1B1B1B1BULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    while (p < stop) {
        if constexpr (std::endian::native == std::endian::little) {
            if (stop - p >= 8) {
                std::uint64_t bytes;
                std::memcpy(&bytes, p, 8);
                const std::uint64_t flags = (bytes - kBelow) & ~bytes & kHigh;
                if (flags == 0) {
                    p += 8;
                    continue;
                }
                p += std::countr_zero(flags) / 8;
            }
        }
        if (static_cast<unsigned char>(*p) <= kCtrlZ && EndsOrBreaksLine(*p)) return p;
        ++p;
    }
    return stop;
}

inline char* LineRunEnd(char* p, char* const stop) {
    return const_cast<char*>(LineRunEnd(static_cast<const char*>(p), static_cast<const char*>(stop)));
}

}  // namespace line_end_scan
