// The common case of the converter's number texts, formed in a few
// register operations: |x| with N decimals below 8e12 units of the last
// place. The body writes millions of path coordinates, so this part is
// inline where the path lines are formed; eps_number.cpp takes the rest
// (near a tie, large numbers, many decimals) from the exact digits.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/number_util.h"

namespace eps_number_fast {

// Two digits at a time (kDigitPairs) halve the chain of divisions.
using ::kDigitPairs;

inline constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The bytes one number of this conversion may write at its place.
inline constexpr std::size_t kFastRoom = 24;

// Copies the two digits of r (below 100) to p.
inline void PutPair(char* p, std::uint32_t r) { std::memcpy(p, kDigitPairs + 2 * r, 2); }

// The two digits of r (below 100) as the bytes of a 16-bit value.
inline std::uint64_t PairBytes(std::uint32_t r) {
    std::uint16_t pair;
    std::memcpy(&pair, kDigitPairs + 2 * r, 2);
    return pair;
}

// "0000" to "9999": the numbers' four decimals, and most of their integer
// parts, in one step each.
inline constexpr std::array<char, 40000> kDigitFours = [] {
    std::array<char, 40000> fours{};
    for (std::size_t i = 0; i < 10000; ++i) {
        fours[4 * i] = static_cast<char>('0' + i / 1000);
        fours[4 * i + 1] = static_cast<char>('0' + i / 100 % 10);
        fours[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
        fours[4 * i + 3] = static_cast<char>('0' + i % 10);
    }
    return fours;
}();

// The four decimals 1 to 9999 without their trailing zeros: how many
// digits are left.
inline constexpr std::array<std::uint8_t, 10000> kFourCut = [] {
    std::array<std::uint8_t, 10000> cut{};
    for (std::uint32_t i = 1; i < 10000; ++i) {
        std::uint32_t left = 4;
        for (std::uint32_t d = i; d % 10 == 0; d /= 10) --left;
        cut[i] = static_cast<std::uint8_t>(left);
    }
    return cut;
}();

// The four digits of r (below 10^4) as the bytes of a 32-bit value.
inline std::uint64_t FourBytes(std::uint32_t r) {
    std::uint32_t four;
    std::memcpy(&four, kDigitFours.data() + 4 * r, 4);
    return four;
}

// The digits of v at p, at least one; the end. The integer parts of the
// body's numbers are short: below 10^4 the four digits are formed in a
// register and the leading zeros shifted out without a branch (four bytes
// are written at p in any case).
inline char* PutInteger(char* p, std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        if (v < 10000) {
            const auto w = static_cast<std::uint32_t>(v);
            const int lead = (w < 10) + (w < 100) + (w < 1000);
            const auto digits = static_cast<std::uint32_t>(FourBytes(w) >> (8 * lead));
            std::memcpy(p, &digits, 4);
            return p + 4 - lead;
        }
    }
    char digits[20];
    char* q = digits + sizeof digits;
    while (v >= 100) {
        q -= 2;
        PutPair(q, static_cast<std::uint32_t>(v % 100));
        v /= 100;
    }
    if (v >= 10) {
        q -= 2;
        PutPair(q, static_cast<std::uint32_t>(v));
    } else {
        *--q = static_cast<char>('0' + v);
    }
    const auto n = static_cast<std::size_t>(digits + sizeof digits - q);
    std::memcpy(p, q, n);
    return p + n;
}

// Exactly N (1 to 6) digits of d (below 10^N), leading zeros included, as
// the bytes of a 64-bit value, the first digit in the lowest byte.
template <int N>
inline std::uint64_t DecimalBytes(std::uint32_t d) {
    if constexpr (N == 1) {
        return '0' + d;
    } else if constexpr (N == 2) {
        return PairBytes(d);
    } else if constexpr (N == 4) {
        return FourBytes(d);
    } else if constexpr (N % 2 == 1) {
        constexpr auto kRest = static_cast<std::uint32_t>(kPow10[N - 1]);
        return ('0' + d / kRest) | DecimalBytes<N - 1>(d % kRest) << 8;
    } else {
        constexpr auto kRest = static_cast<std::uint32_t>(kPow10[N - 2]);
        return PairBytes(d / kRest) | DecimalBytes<N - 2>(d % kRest) << 16;
    }
}

// Exactly N digits of d at p, leading zeros included.
template <int N>
inline void PutDecimals(char* p, std::uint32_t d) {
    if constexpr (N % 2 == 1) {
        p[0] = static_cast<char>('0' + d / static_cast<std::uint32_t>(kPow10[N - 1]));
        d %= static_cast<std::uint32_t>(kPow10[N - 1]);
        ++p;
    }
    if constexpr (N >= 6) {
        PutPair(p, d / 10000);
        d %= 10000;
        p += 2;
    }
    if constexpr (N >= 4) {
        PutPair(p, d / 100);
        d %= 100;
        p += 2;
    }
    if constexpr (N >= 2) PutPair(p, d);
}

// The decimals d (1 to 10^N - 1) written at p without their trailing
// zeros; the end. Up to eight bytes are written at p in any case.
template <int N>
inline char* PutDecimalsCut(char* p, std::uint32_t d) {
    if constexpr (N == 4) {
        std::memcpy(p, kDigitFours.data() + 4 * d, 4);
        return p + kFourCut[d];
    } else if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t digits = DecimalBytes<N>(d);
        std::memcpy(p, &digits, 8);
        // The digit values, each byte less '0': the trailing zeros are the
        // highest of the N bytes that hold 0, and d is not 0.
        constexpr std::uint64_t kZeros = 0x3030303030303030ULL >> (8 * (8 - N));
        const int zeros = std::countl_zero((digits - kZeros) << (64 - 8 * N)) / 8;
        return p + N - zeros;
    } else {
        PutDecimals<N>(p, d);
        p += N;
        while (p[-1] == '0') --p;
        return p;
    }
}

// The first step of FormatFixedFast: |x| in units of the last of N
// decimals, rounded half away from zero on x's exact value, into v; false
// where this conversion does not apply (8e12 units and more, which the
// general conversion takes). N is a constant, so that every division is a
// multiplication.
template <int N>
inline bool ScaleFixed(double x, std::uint64_t& v) {
    constexpr std::uint64_t kScale = kPow10[N];
    const double ax = std::fabs(x);
    const double scaled = ax * static_cast<double>(kScale);
    if (!(scaled < 8.0e12)) return false;
    // Adding and taking away 2^52 rounds to the nearest integer (ties to
    // even) in two exact steps, both shorter than a conversion there and
    // back; the difference is exact too. The product was rounded by less
    // than half its last place, which is at most 2^-11 here: only a
    // difference of exactly one half leaves the side of the tie to the
    // rounding error, which the fused multiply gives exactly.
    static_assert(FLT_EVAL_METHOD == 0, "the rounding below needs sums rounded to double");
    const double nearest = (scaled + 0x1p52) - 0x1p52;
    // (Through a signed integer: the conversion is a single instruction.)
    v = static_cast<std::uint64_t>(static_cast<std::int64_t>(nearest));
    if (std::fabs(scaled - nearest) == 0.5) {
        const bool up = std::fma(ax, static_cast<double>(kScale), -scaled) >= 0.0;
        v = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled - 0.5)) + (up ? 1 : 0);
    }
    return true;
}

// The second step: the text of v units of the last of N decimals, with a
// sign when negative and v is not 0, trailing zeros and a bare point cut,
// written at dst; the end. Up to 24 bytes may be written at dst.
template <int N>
inline char* PutFixed(char* dst, std::uint64_t v, bool negative) {
    constexpr std::uint64_t kScale = kPow10[N];
    char* p = dst;
    if (v == 0) {
        *p = '0';
        return p + 1;
    }
    if (negative) *p++ = '-';
    if constexpr (N == 0) {
        return PutInteger(p, v);
    } else {
        // One division for both parts.
        const std::uint64_t whole = v / kScale;
        const auto decimals = static_cast<std::uint32_t>(v - whole * kScale);
        p = PutInteger(p, whole);
        if (decimals == 0) return p;
        *p++ = '.';
        return PutDecimalsCut<N>(p, decimals);
    }
}

// x with N decimals (0 to 6) written at dst, rounded half away from zero
// on x's exact value, trailing zeros and a bare point cut: the end of the
// text, or null where this conversion does not apply (numbers of 8e12
// units and more, which the general conversion takes). Up to 24 bytes may
// be written at dst.
template <int N>
inline char* FormatFixedFast(char* dst, double x) {
    std::uint64_t v;
    if (!ScaleFixed<N>(x, v)) return nullptr;
    return PutFixed<N>(dst, v, x < 0);
}

// K numbers with N decimals, each followed by a blank, written at dst: the
// end, or null (nothing useful written) when one of them is beyond this
// conversion. All K are scaled before any is written, so that the
// floating-point steps of the numbers overlap; both loops are unrolled, so
// that the numbers stay in registers.
template <int N, std::size_t K>
inline char* FormatFixedRowFast(char* dst, const double (&x)[K]) {
    std::uint64_t v[K]{};
    bool fits = true;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) fits &= ScaleFixed<N>(x[k], v[k]);
    if (!fits) return nullptr;
    char* p = dst;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < K; ++k) {
        p = PutFixed<N>(p, v[k], x[k] < 0);
        *p++ = ' ';
    }
    return p;
}

}  // namespace eps_number_fast
