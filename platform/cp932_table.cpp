#include "platform/cp932_table.h"

#include <iconv.h>

#include "platform/codepage.h"

namespace platform {

const Cp932Table& Cp932Table::Get() {
    static const Cp932Table table;
    return table;
}

Cp932Table::Cp932Table() {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    m_Codes.assign(0x10000, kNone);
    std::string utf8;
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates are no characters
        utf8.clear();
        AppendUtf8(cp, utf8);
        char* src = utf8.data();
        std::size_t srcLeft = utf8.size();
        char bytes[8];
        char* dst = bytes;
        std::size_t dstLeft = sizeof bytes;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) continue;
        const std::size_t n = static_cast<std::size_t>(dst - bytes);
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        if (n == 1 && !IsAnsiLeadByte(b0)) {
            m_Codes[cp] = b0;
        } else if (n == 2 && IsAnsiLeadByte(b0)) {
            m_Codes[cp] = static_cast<std::uint16_t>(b0 << 8 | static_cast<unsigned char>(bytes[1]));
        }
        // Any other form would not be one CP932 character: left out, the
        // character counts as one CP932 cannot hold.
    }
    iconv_close(cd);
}

}  // namespace platform
