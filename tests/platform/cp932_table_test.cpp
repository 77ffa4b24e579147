// The table-driven UTF-8 to CP932 conversion against iconv, its source:
// every code point, and random bytes with invalid UTF-8 among them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/cp932_table.h"

namespace {

constexpr std::string_view kGeta = "\x81\xAC";

// One iconv descriptor for the test's life.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts in as far as iconv goes; the bytes taken.
    std::size_t Run(std::string_view in, std::string& out) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        while (left > 0) {
            char buf[256];
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(m_cd, &src, &left, &dst, &room);
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
        }
        return in.size() - left;
    }

private:
    iconv_t m_cd;
};

// iconv's own answer for one code point: its CP932 bytes, or empty when
// CP932 cannot hold it.
std::string IconvCp932(Iconv& cp932, char32_t cp) {
    std::string utf8;
    platform::AppendUtf8(cp, utf8);
    std::string out;
    if (cp932.Run(utf8, out) != utf8.size()) return {};
    return out;
}

TEST(Cp932Table, EveryCodePointAsIconvConvertsIt) {
    Iconv cp932("CP932", "UTF-8");
    ASSERT_TRUE(cp932.ok());
    std::size_t mapped = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string expected = IconvCp932(cp932, cp);
        std::string utf8;
        platform::AppendUtf8(cp, utf8);
        std::string out;
        std::size_t replaced = 0;
        ASSERT_TRUE(platform::Utf8ToAnsi(utf8, out, platform::AnsiReplacement{kGeta, &replaced}));
        if (expected.empty()) {
            ASSERT_EQ(out, kGeta) << "U+" << std::hex << static_cast<unsigned>(cp);
            ASSERT_EQ(replaced, 1u);
        } else {
            ASSERT_EQ(out, expected) << "U+" << std::hex << static_cast<unsigned>(cp);
            ASSERT_EQ(replaced, 0u);
            ++mapped;
        }
    }
    // The whole of CP932: its single bytes and its double-byte characters.
    EXPECT_GT(mapped, 7900u);
}

// The conversion as iconv alone gives it: where iconv stops, a character
// that is well-formed UTF-8 (iconv's UTF-8 reader takes it whole) becomes
// one mark, any other byte one mark.
std::string IconvWithMarks(Iconv& cp932, Iconv& utf32, std::string_view in, std::size_t& marks) {
    std::string out;
    while (!in.empty()) {
        in.remove_prefix(cp932.Run(in, out));
        if (in.empty()) break;
        std::size_t len = 1;
        for (std::size_t k = 1; k <= 4 && k <= in.size(); ++k) {
            std::string ignored;
            if (utf32.Run(in.substr(0, k), ignored) == k) {
                len = k;
                break;
            }
        }
        out += kGeta;
        ++marks;
        in.remove_prefix(len);
    }
    return out;
}

TEST(Cp932Table, RandomBytesAsIconvConvertsThem) {
    Iconv cp932("CP932", "UTF-8");
    Iconv utf32("UTF-32LE", "UTF-8");
    ASSERT_TRUE(cp932.ok());
    ASSERT_TRUE(utf32.ok());
    std::mt19937 random(29);
    // Pieces that make texts of every kind: ASCII, kana and kanji, a
    // character outside CP932, stray continuation and lead bytes,
    // truncated and overlong forms, surrogates and bytes never in UTF-8.
    const std::string_view pieces[] = {"a", "\\", "~", "あ", "表", "ｿ", "①", "髙", "\xF0\x9F\x98\x80", "\x80",
                                       "\xBF", "\xC3", "\xE3\x81", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                       "\xF4\x90\x80\x80", "\xFE", "\xFF", "\xF8\x88\x80\x80\x80", "\xC2\xA5"};
    // The converter passes the same string field after field: what a
    // longer field left in it must not show through.
    std::string reused;
    for (int round = 0; round < 20000; ++round) {
        std::string in;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            if (random() % 4 == 0) in += static_cast<char>(random() & 0xFF);
            else in += pieces[random() % std::size(pieces)];
        }
        std::size_t expectedMarks = 0;
        const std::string expected = IconvWithMarks(cp932, utf32, in, expectedMarks);
        std::string out;
        std::size_t marks = 0;
        ASSERT_TRUE(platform::Utf8ToAnsi(in, out, platform::AnsiReplacement{kGeta, &marks}));
        ASSERT_EQ(out, expected) << testing::PrintToString(in);
        ASSERT_EQ(marks, expectedMarks) << testing::PrintToString(in);
        ASSERT_TRUE(platform::Utf8ToAnsi(in, reused, platform::AnsiReplacement{kGeta}));
        ASSERT_EQ(reused, expected) << testing::PrintToString(in);
        // Without the replacement, invalid UTF-8 fails and leaves what was
        // converted before it.
        std::string plain;
        const bool ok = platform::Utf8ToAnsi(in, plain);
        std::string again = "a longer text that was there before";
        ASSERT_EQ(ok, platform::Utf8ToAnsi(in, again));
        ASSERT_EQ(plain, again) << testing::PrintToString(in);
        if (ok) {
            ASSERT_EQ(plain.size(), expected.size() - expectedMarks * (kGeta.size() - 1));
        }
    }
}

}  // namespace
