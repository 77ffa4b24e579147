// The CP932 form of every Unicode character, looked up in a table instead
// of asking iconv for every field. The table is iconv's own mapping: each
// page of 256 code points of the Basic Multilingual Plane is filled once,
// at its first use, by converting its code points through iconv (a whole
// table at once would cost a short conversion more than it saves, and a
// text touches few pages). CP932 has no character outside that plane.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include <iconv.h>

namespace platform {

class Cp932Table {
public:
    // Find's answer for a character CP932 cannot hold.
    static constexpr std::uint16_t kNone = 0xFFFF;

    // The one table of the process.
    static const Cp932Table& Get();

    Cp932Table(const Cp932Table&) = delete;
    Cp932Table& operator=(const Cp932Table&) = delete;

    // False when iconv knows no CP932.
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // The CP932 form of the code point: a single byte (below 0x100), a lead
    // and a trail byte (lead << 8 | trail), or kNone.
    std::uint16_t Find(char32_t cp) const {
        if (cp >= 0x10000 || !ok()) return kNone;
        const std::size_t page = cp >> 8;
        if (!m_Filled[page].load(std::memory_order_acquire)) FillPage(page);
        return m_Codes[cp];
    }

    // Find for a code point of the Basic Multilingual Plane, the table
    // known to be ok().
    std::uint16_t FindInPlane(char32_t cp) const {
        const std::size_t page = cp >> 8;
        if (!m_Filled[page].load(std::memory_order_acquire)) FillPage(page);
        return m_Codes[cp];
    }

private:
    Cp932Table();
    ~Cp932Table();
    void FillPage(std::size_t page) const;
    // One code point converted on its own.
    void FillOne(char32_t cp) const;
    // The table's code for the CP932 bytes of one character.
    static std::uint16_t CodeOf(const char* bytes, std::size_t n);

    iconv_t m_cd;
    // The same conversion leaving out what CP932 cannot hold: a page in one
    // call.
    iconv_t m_cdBulk;
    // Pages may be asked for from several threads; one fills a page while
    // the others wait, and the converter is one.
    mutable std::mutex m_Converting;
    mutable std::array<std::atomic<bool>, 256> m_Filled{};
    // Left as the allocator gives it: a page is set when it is filled, so
    // a process touches (and the kernel maps) only the pages its texts use.
    std::unique_ptr<std::uint16_t[]> m_Codes;
};

}  // namespace platform
