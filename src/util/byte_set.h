// A set of byte values, asked for every byte of a text (the half-width
// characters of a HANKAKU list, for instance): one bit a value.
#pragma once

#include <cstdint>

class CByteSet {
public:
    void Add(unsigned char c) { m_Bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    bool Has(unsigned char c) const { return (m_Bits[c >> 6] >> (c & 63)) & 1; }

private:
    std::uint64_t m_Bits[4] = {};
};
