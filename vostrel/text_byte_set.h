// A set of byte values, asked for every byte of a text: the single-byte
// characters that a half-width font sets in their full-width form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CByteSet {
public:
    CByteSet() = default;
    explicit CByteSet(std::string_view bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            m_Bits[b >> 6] |= std::uint64_t{1} << (b & 63);
        }
    }
    bool Has(unsigned char c) const { return (m_Bits[c >> 6] >> (c & 63)) & 1; }

private:
    std::uint64_t m_Bits[4] = {};
};

// The set of the last list asked for: the list seldom changes from one run
// of a text to the next, so the set is built only when it does.
class CLastByteSet {
public:
    const CByteSet& Of(std::string_view bytes) {
        if (!m_bBuilt || bytes != m_strBytes) {
            m_strBytes.assign(bytes);
            m_Set = CByteSet(bytes);
            m_bBuilt = true;
        }
        return m_Set;
    }

private:
    bool m_bBuilt = false;
    std::string m_strBytes;
    CByteSet m_Set;
};
