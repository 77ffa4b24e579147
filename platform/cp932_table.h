// The CP932 form of every Unicode character, looked up in a table instead
// of asking iconv character by character. The table is built once, at its
// first use, from iconv itself (every code point of the Basic Multilingual
// Plane converted on its own), so it holds exactly iconv's mapping; CP932
// has no character outside that plane.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Cp932Table {
public:
    // Find's answer for a character CP932 cannot hold.
    static constexpr std::uint16_t kNone = 0xFFFF;

    // The one table of the process.
    static const Cp932Table& Get();

    // False when iconv knows no CP932 (the table is then empty).
    bool ok() const { return !m_Codes.empty(); }
    // The CP932 form of the code point: a single byte (below 0x100), a lead
    // and a trail byte (lead << 8 | trail), or kNone.
    std::uint16_t Find(char32_t cp) const { return cp < m_Codes.size() ? m_Codes[cp] : kNone; }

private:
    Cp932Table();
    std::vector<std::uint16_t> m_Codes;
};

}  // namespace platform
