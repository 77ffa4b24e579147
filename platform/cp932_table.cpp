#include "platform/cp932_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace platform {

const Cp932Table& Cp932Table::Get() {
    static const Cp932Table table;
    return table;
}

Cp932Table::Cp932Table()
    : m_cd(iconv_open("CP932", "UTF-8")), m_cdBulk(iconv_open("CP932//IGNORE", "UTF-8")), m_Codes(new std::uint16_t[0x10000]) {}

Cp932Table::~Cp932Table() {
    if (ok()) iconv_close(m_cd);
    if (m_cdBulk != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cdBulk);
}

namespace {

// Each character of a page is followed by a line feed when the page is
// converted in one piece: CP932 writes it as the single byte 0x0A, which is
// never part of another character's bytes (a trail byte is 0x40 or more),
// so the output splits at it into the characters' own bytes, and a
// character left out leaves its field empty. U+000A itself is converted on
// its own.
constexpr char kSeparator = '\n';

}  // namespace

std::uint16_t Cp932Table::CodeOf(const char* bytes, std::size_t n) {
    if (n == 0) return kNone;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (n == 1 && !IsAnsiLeadByte(b0)) return b0;
    if (n == 2 && IsAnsiLeadByte(b0)) return static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[1]));
    // Any other form would be no single CP932 character: the code point
    // counts as one CP932 cannot hold.
    return kNone;
}

void Cp932Table::FillOne(char32_t cp) const {
    std::string utf8;
    AppendUtf8(cp, utf8);
    char* src = utf8.data();
    std::size_t srcLeft = utf8.size();
    char bytes[8];
    char* dst = bytes;
    std::size_t dstLeft = sizeof bytes;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) return;
    m_Codes[cp] = CodeOf(bytes, static_cast<std::size_t>(dst - bytes));
}

void Cp932Table::FillPage(std::size_t page) const {
    std::lock_guard<std::mutex> lock(m_Converting);
    if (m_Filled[page].load(std::memory_order_relaxed)) return;  // filled while this thread waited
    // What the conversion below leaves out (surrogates, what CP932 cannot
    // hold) stays kNone.
    std::fill_n(m_Codes.get() + (page << 8), 256, kNone);
    // The page's characters, each with its separator, in one text that
    // iconv converts in one call, leaving out what CP932 cannot hold (its
    // separator then follows the one before at once). A call for each
    // character would pay iconv's set-up 256 times a page.
    std::string utf8;
    std::vector<char32_t> chars;
    chars.reserve(256);
    utf8.reserve(256 * 4);
    for (char32_t cp = static_cast<char32_t>(page << 8); cp < static_cast<char32_t>((page + 1) << 8); ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates are no characters
        if (cp == static_cast<char32_t>(kSeparator) || m_cdBulk == reinterpret_cast<iconv_t>(-1)) {
            FillOne(cp);
            continue;
        }
        chars.push_back(cp);
        AppendUtf8(cp, utf8);
        utf8 += kSeparator;
    }
    if (chars.empty()) {
        m_Filled[page].store(true, std::memory_order_release);
        return;
    }
    // Two bytes a character and its separator at most.
    std::string out(3 * chars.size() + 8, '\0');
    char* src = utf8.data();
    std::size_t srcLeft = utf8.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    iconv(m_cdBulk, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        const std::size_t before = srcLeft;
        // A character left out ends the call with EILSEQ, after the rest.
        if (iconv(m_cdBulk, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ || srcLeft == before) break;
    }
    // The output splits into one field a character, or the page is asked
    // a character at a time.
    std::vector<std::uint16_t> codes;
    codes.reserve(chars.size());
    const char* at = out.data();
    const char* const outEnd = dst;
    while (srcLeft == 0 && at < outEnd && codes.size() < chars.size()) {
        const auto* sep = static_cast<const char*>(std::memchr(at, kSeparator, static_cast<std::size_t>(outEnd - at)));
        if (!sep) break;
        codes.push_back(CodeOf(at, static_cast<std::size_t>(sep - at)));
        at = sep + 1;
    }
    if (codes.size() == chars.size() && at == outEnd) {
        for (std::size_t i = 0; i < chars.size(); ++i) m_Codes[chars[i]] = codes[i];
    } else {
        for (const char32_t cp : chars) FillOne(cp);
    }
    m_Filled[page].store(true, std::memory_order_release);
}

}  // namespace platform
