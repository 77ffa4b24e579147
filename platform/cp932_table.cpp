#include "platform/cp932_table.h"

#include <string>

#include "platform/codepage.h"

namespace platform {

const Cp932Table& Cp932Table::Get() {
    static const Cp932Table table;
    return table;
}

Cp932Table::Cp932Table() : m_cd(iconv_open("CP932", "UTF-8")), m_Codes(0x10000, kNone) {}

Cp932Table::~Cp932Table() {
    if (ok()) iconv_close(m_cd);
}

void Cp932Table::FillPage(std::size_t page) const {
    std::lock_guard<std::mutex> lock(m_Converting);
    if (m_Filled[page].load(std::memory_order_relaxed)) return;  // filled while this thread waited
    std::string utf8;
    for (char32_t cp = static_cast<char32_t>(page << 8); cp < static_cast<char32_t>((page + 1) << 8); ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates are no characters
        utf8.clear();
        AppendUtf8(cp, utf8);
        char* src = utf8.data();
        std::size_t srcLeft = utf8.size();
        char bytes[8];
        char* dst = bytes;
        std::size_t dstLeft = sizeof bytes;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) continue;
        const std::size_t n = static_cast<std::size_t>(dst - bytes);
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        if (n == 1 && !IsAnsiLeadByte(b0)) {
            m_Codes[cp] = b0;
        } else if (n == 2 && IsAnsiLeadByte(b0)) {
            m_Codes[cp] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[1]));
        }
        // Any other form would be no single CP932 character: the code point
        // counts as one CP932 cannot hold.
    }
    m_Filled[page].store(true, std::memory_order_release);
}

}  // namespace platform
