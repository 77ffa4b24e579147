// The table-driven UTF-8 to CP932 conversion against iconv, its source:
// every code point, and random bytes with invalid UTF-8 among them.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// The length of the well-formed UTF-8 character at the start of in as
// iconv's UTF-8 reader takes it, or 0 when none starts there.
std::size_t IconvCharacterLength(Iconv& utf32, std::string_view in) {
    for (std::size_t k = 1; k <= 4 && k <= in.size(); ++k) {
        std::string ignored;
        if (utf32.Run(in.substr(0, k), ignored) == k) return k;
    }
    return 0;
}

// The conversion as iconv alone gives it: where iconv stops, a character
// that is well-formed UTF-8 (iconv's UTF-8 reader takes it whole) becomes
// one mark, any other byte one mark.
std::string IconvWithMarks(Iconv& cp932, Iconv& utf32, std::string_view in, std::size_t& marks) {
    std::string out;
    while (!in.empty()) {
        in.remove_prefix(cp932.Run(in, out));
        if (in.empty()) break;
        out += kGeta;
        ++marks;
        in.remove_prefix(std::max<std::size_t>(IconvCharacterLength(utf32, in), 1));
    }
    return out;
}

// The conversions the expected texts are made with.
class Cp932AsIconv : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cp932.ok());
        ASSERT_TRUE(utf32.ok());
    }
    Iconv cp932{"CP932", "UTF-8"};
    Iconv utf32{"UTF-32LE", "UTF-8"};
};

TEST_F(Cp932AsIconv, RandomBytesAsIconvConvertsThem) {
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

// The conversion one character at a time through iconv: a character as
// iconv converts it, or `unmappable` when CP932 has no form for it; each
// byte that starts no character `invalid`, or, without one, the end of the
// conversion (false, out holding what came before).
bool CharacterByCharacter(Iconv& cp932, Iconv& utf32, std::string_view in, std::string_view unmappable,
                          const std::string_view* invalid, std::string& out, std::size_t& marks) {
    out.clear();
    while (!in.empty()) {
        const std::size_t len = IconvCharacterLength(utf32, in);
        if (len == 0) {
            if (!invalid) return false;
            out += *invalid;
            ++marks;
            in.remove_prefix(1);
            continue;
        }
        std::string bytes;
        if (cp932.Run(in.substr(0, len), bytes) == len) {
            out += bytes;
        } else {
            out += unmappable;
            ++marks;
        }
        in.remove_prefix(len);
    }
    return true;
}

// Texts of every kind, alone and after runs of ASCII whose lengths lie
// around the eight-byte steps of the ASCII scan and the 256-byte buffer of
// the output, and before more text.
std::vector<std::string> TextsOfEveryKind() {
    const std::string pieces[] = {
        "",
        "a",
        "ｿﾆｰ",                                  // half-width kana
        "あい表示髙①～",                        // kana, kanji, NEC and IBM extensions
        "\xC2\xA5\xC3\xA9",                      // ¥ and é: two bytes, é without a CP932 form
        "\xF0\x9F\x98\x80",                      // an emoji
        "\xF0\xA0\xAE\xB7",                      // 𠮷, CJK extension B
        "\xE3\x87\xB0\xEF\xBF\xBD",              // BMP characters CP932 lacks
        "\x80",                                  // lone continuation bytes
        "\xBF\xBF",
        "\xE3\x81",                              // truncated
        "\xF0\x9F\x98",
        "\xC3",
        "\xC0\xAF",                              // overlong
        "\xE0\x80\xAF",
        "\xF0\x80\x80\xAF",
        "\xED\xA0\x80",                          // surrogates
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80",                      // above U+10FFFF
        "\xFE\xFF",
        "\xE3\x81\x82\x80",                      // a character and a stray byte
    };
    const std::size_t asciiLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 127, 128, 129, 253, 254, 255, 256, 257, 300};
    std::vector<std::string> texts;
    for (const std::string& piece : pieces) {
        for (std::size_t ascii : asciiLengths) {
            std::string prefix;
            for (std::size_t i = 0; i < ascii; ++i) prefix += static_cast<char>('a' + i % 26);
            texts.push_back(prefix + piece);
            texts.push_back(prefix + piece + "z");
            texts.push_back(prefix + piece + "表" + prefix);
        }
        // Long runs of the piece, across the output buffer many times.
        std::string run;
        for (int i = 0; i < 150; ++i) run += piece;
        texts.push_back(run);
        texts.push_back("x" + run + "あ");
    }
    std::string kanji;
    for (int i = 0; i < 129; ++i) kanji += "漢";
    texts.push_back(kanji);
    texts.push_back("a" + kanji);
    return texts;
}

TEST_F(Cp932AsIconv, TextsOfEveryKindAsIconvConvertsThemOneCharacterAtATime) {
    // The geta mark, and a replacement longer than any buffer of the
    // conversion.
    const std::string longMark(300, '#');
    const std::string_view marks[] = {kGeta, longMark};
    for (const std::string& text : TextsOfEveryKind()) {
        for (std::string_view mark : marks) {
            std::string expected;
            std::size_t expectedCount = 0;
            ASSERT_TRUE(CharacterByCharacter(cp932, utf32, text, mark, &mark, expected, expectedCount));
            // Into a new string and into one holding a longer text.
            std::string out;
            std::size_t count = 0;
            ASSERT_TRUE(platform::Utf8ToAnsi(text, out, platform::AnsiReplacement{mark, &count}));
            ASSERT_EQ(out, expected) << testing::PrintToString(text);
            ASSERT_EQ(count, expectedCount) << testing::PrintToString(text);
            std::string reused(1000, '@');
            ASSERT_TRUE(platform::Utf8ToAnsi(text, reused, platform::AnsiReplacement{mark}));
            ASSERT_EQ(reused, expected) << testing::PrintToString(text);
        }
        // Without a replacement: blanks for what CP932 lacks, and invalid
        // UTF-8 fails, leaving what came before it.
        std::string expected;
        std::size_t blanks = 0;
        const bool valid = CharacterByCharacter(cp932, utf32, text, " ", nullptr, expected, blanks);
        std::string out(1000, '@');
        bool lossy = false;
        ASSERT_EQ(platform::Utf8ToAnsi(text, out, &lossy), valid) << testing::PrintToString(text);
        ASSERT_EQ(out, expected) << testing::PrintToString(text);
        if (valid) {
            ASSERT_EQ(lossy, blanks != 0) << testing::PrintToString(text);
        }
    }
}

}  // namespace
