#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "measure/pitch_char.h"
#include "measure/pitch_space_code.h"
#include "measure/pitch_test_env.h"
#include "measure/tty_text_len.h"

namespace {

constexpr double kMinchoA = 77 / 128.0;
constexpr double kMinchoDigit = 64 / 128.0;
constexpr double kGothicA = 90 / 128.0;
constexpr double kGothicDigit = 70 / 128.0;

class CharPitch : public pitchtest::PitchTest {
protected:
    void SetUp() override {
        PitchTest::SetUp();
        LoadStandard();
        SetPitchFont("12", nullptr, nullptr);
    }
    double Char(const std::string& text) {
        double p = -1.0;
        size_t len = 0;
        GetCharPitch(text, 0, "ignored", 0, &p, &len);
        return p;
    }
    double Str(const std::string& text) { return GetStrPitch(text, 0, text.size(), "ignored", 0); }
};

}  // namespace

// Single bytes are measured in the base font, whatever font the caller
// names; the C form answers whether two or more bytes were a unit.
TEST_F(CharPitch, SingleBytesInTheBaseFont) {
    double p = 0;
    EXPECT_EQ(0, GetCharPitch("A", "13", 0, &p));
    EXPECT_DOUBLE_EQ(kMinchoA, p);
    EXPECT_EQ(0, GetCharPitch(" ", "12", 0, &p));
    EXPECT_DOUBLE_EQ(0.5, p);
    EXPECT_EQ(1, GetCharPitch("漢", "12", 0, &p));
    EXPECT_DOUBLE_EQ(1.0, p);
    EXPECT_EQ(1, GetCharPitch("\xFF\x08", "12", 0, &p));
    EXPECT_DOUBLE_EQ(1.0 / 3.0, p);
}

// Rates that were never set leave the widths as the table gives them: a
// digit is not zero width before the first SetPitchRate.
TEST_F(CharPitch, UnsetRatesKeepTableWidths) {
    EXPECT_DOUBLE_EQ(kMinchoDigit, Char("1"));
    EXPECT_DOUBLE_EQ(32 / 128.0, Char("."));
    SetPitchFont("12", "13", nullptr);
    EXPECT_DOUBLE_EQ(kGothicA, Char("A"));
}

// The font that measures a byte and the rate applied to it, by SUJIH, the
// digit class and the alternate and digit fonts.
TEST_F(CharPitch, FontsAndRatesBySwitches) {
    struct Case {
        const char* label;
        int sujih;
        const char* alt;
        const char* digit;
        double sizeE, sizeN;
        char ch;
        double expect;
    };
    const Case cases[] = {
        {"SUJIH digit: half, times digit rate", 1, nullptr, nullptr, 0, 5, '1', 0.5 * 0.5},
        {"SUJIH covers '.' and ','", 1, "13", nullptr, 0, 5, ',', 0.5 * 0.5},
        {"SUJIH leaves letters alone", 1, nullptr, nullptr, 0, 5, 'A', kMinchoA},
        {"digit without digit font: alternate font", 0, "13", nullptr, 8, 5, '1', kGothicDigit * 0.5},
        {"letter in the alternate font times its rate", 0, "13", nullptr, 8, 5, 'A', kGothicA * 0.8},
        {"digit font named like the base is kept", 0, "13", "12", 8, 0, '1', kMinchoDigit},
        {"digit font unlike the base is not kept", 0, "13", "20", 8, 0, '1', kGothicDigit},
        // The letter is drawn at the European size in the base font.
        {"alternate equal to base is dropped: the base font at its rate", 0, "12", nullptr, 8, 0,
         'A', kMinchoA * 0.8},
        {"no alternate font: the base font at its rate", 0, nullptr, nullptr, 12, 0, 'A',
         kMinchoA * 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetPitchMode(c.sujih, 0, 1);
        SetPitchFont("12", c.alt, c.digit);
        SetPitchRate(10, c.sizeE, c.sizeN);
        EXPECT_DOUBLE_EQ(c.expect, Char(std::string(1, c.ch)));
    }
}

// YAKUH halves Japanese punctuation and brackets only; with the table
// switch off every other multi-byte character is one em, but for the
// half-width katakana, which are half an em, as single bytes of the ANSI
// code page are and as the converter draws them (before, one em: a line of
// them broke after half of what its box holds).
TEST_F(CharPitch, YakuhAndTableSwitch) {
    SetPitchMode(0, 1, 1);
    for (const char* ch : {"、", "。", "「", "』", "【", "】", "（", "｝", "“", "《"}) {
        SCOPED_TRACE(ch);
        EXPECT_DOUBLE_EQ(0.5, Char(ch));
    }
    EXPECT_DOUBLE_EQ(1.0, Char("漢"));
    EXPECT_DOUBLE_EQ(1.0, Char("・"));
    SetYakuhMode(0);
    EXPECT_DOUBLE_EQ(1.0, Char("「"));
    SetPitchMode(0, 0, 0);
    for (const char* ch : {"ｱ", "ｶ", "ﾞ", "ﾟ", "｡", "･", "ﾝ"}) {
        SCOPED_TRACE(ch);
        EXPECT_DOUBLE_EQ(0.5, Char(ch));
    }
    // Beside them in the code: a full-width partner and the next block.
    EXPECT_DOUBLE_EQ(1.0, Char("ア"));
    EXPECT_DOUBLE_EQ(1.0, Char("ￂ"));
    SetPitchMode(0, 0, 1);
    EXPECT_DOUBLE_EQ(0.5, Char("ｱ"));
    EXPECT_DOUBLE_EQ(0.5 * 3 + 1.0, Str("ｶﾞｲ会"));
}

// Sums over text: characters counted once by their UTF-8 length, codes as
// two-byte units, codes recognised only where a unit starts.
TEST_F(CharPitch, StrPitchStepsByUnits) {
    const struct {
        const char* label;
        std::string text;
        double expect;
    } cases[] = {
        {"three-byte character then ASCII", "漢A", 1.0 + kMinchoA},
        {"々 (E3 80 85) then ASCII: its 0x85 is no code", "々A", 1.0 + kMinchoA},
        {"々 then a byte that would be a code parameter", "々\x14" "A", 1.0 + 0.5 + kMinchoA},
        {"Hangul led by 0xEB and 0xEC are characters", "됀안A", 2.0 + kMinchoA},
        {"four-byte character", "𠀋A", 1.0 + kMinchoA},
        {"em fraction between letters", "A\xFF\x02" "A", kMinchoA * 2 + 0.5},
        {"unlisted fraction: no width, still two bytes", "\xFF\x04" "A", kMinchoA},
        {"absolute code stays in millimetres", "\xFE\x05", 0.5},
        {"code parameter that looks like a lead byte", "\xFE\xE3" "A", 22.7 + kMinchoA},
        {"0xEB code before ASCII", "\xEB\x32" "A", 0.5 + kMinchoA},
        {"NUL parameter", std::string("\xFC\0A", 3), 5.12 + kMinchoA},
        {"character cut by the end", "A\xE3\x81", kMinchoA + 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(c.expect, Str(c.text), 1e-12);
    }
}

TEST_F(CharPitch, StrPitchRanges) {
    const char* text = "A漢A";
    EXPECT_DOUBLE_EQ(kMinchoA, GetStrPitch(text, 0, 1, "12", 0));
    EXPECT_DOUBLE_EQ(1.0 + kMinchoA, GetStrPitch(text, 1, 5, "12", 0));
    // A unit that starts inside the range is measured whole.
    EXPECT_DOUBLE_EQ(1.0, GetStrPitch(text, 1, 2, "12", 0));
    EXPECT_DOUBLE_EQ(0.0, GetStrPitch(text, 3, 3, "12", 0));
    EXPECT_DOUBLE_EQ(0.0, GetStrPitch(nullptr, 0, 3, "12", 0));
    // A code whose parameter is NUL inside the caller's range.
    std::string nul("\xFD\0A", 3);
    EXPECT_DOUBLE_EQ(25.6 + kMinchoA, GetStrPitch(nul.c_str(), 0, 3, "12", 0));
    // A code byte at the end of the caller's range takes the byte after it.
    EXPECT_DOUBLE_EQ(0.5, GetStrPitch("\xFF\x02", 0, 1, "12", 0));
}

// In the Dqv main modes a "￥" label escape is skipped whole: 外字 and 連文字
// count one em, other labels nothing. Outside them "￥" is a character.
TEST_F(CharPitch, StyleLabelsInDqvMode) {
    const std::string gaiji = "￥外字(1234)A";
    const std::string renmoji = "￥連文字(ab)A";
    const std::string size = "￥文字サイズ(12P)A";
    const std::string notLabel = "￥円A";
    // No Dqv mode: every character measured ('(', '2', '3', '4', ')' are
    // 0.75 em in the fixture).
    EXPECT_DOUBLE_EQ(3.0 + kMinchoDigit + 5 * 0.75 + kMinchoA, Str(gaiji));
    g_PrgMode.m_cDqvMainMode = 1;
    EXPECT_DOUBLE_EQ(1.0 + kMinchoA, Str(gaiji));
    EXPECT_DOUBLE_EQ(1.0 + kMinchoA, Str(renmoji));
    EXPECT_DOUBLE_EQ(kMinchoA, Str(size));
    EXPECT_DOUBLE_EQ(2.0 + kMinchoA, Str(notLabel));
    g_PrgMode.m_cDqvMainMode = 0;
}

namespace {

class TextLen : public CharPitch {};

}  // namespace

// Table sums when the text holds a 0xFF code or force is set; otherwise
// the operating system's width.
TEST_F(TextLen, RoutesByCodesAndForce) {
    const double size = 10.0;
    // No 0xFF code: the operating system's width, whatever other codes.
    for (const std::string& text : {std::string("AA"), std::string("\xFE\x05" "A"),
                                   std::string("\xFE\xFF" "A")}) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(GetTTYTextLen(nullptr, text.c_str(), "12", size, 'Y', 0, 1.0, 0.0, 0),
                         CalcTextLen(text.c_str(), "12", size, 'Y', 0, 1.0, 0.0, 0, 0));
    }
    const struct {
        const char* label;
        std::string text;
        int force;
        double em;
    } cases[] = {
        {"0xFF code", "A\xFF\x02", 0, kMinchoA + 0.5},
        {"forced", "AA", 1, 2 * kMinchoA},
        {"absolute code divided by the size", "\xFE\x05" "A", 1, 0.05 + kMinchoA},
        {"half-width katakana half an em", "ｱ\xFF\x14", 0, 0.5 + 1.0},
        {"other characters one em", "漢々됀\xFF\x02", 0, 3.5},
        {"space from the table object", " ", 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(c.em * size, CalcTextLen(c.text.c_str(), "12", size, 'Y', 0, 1.0, 0.0, c.force, 0));
        EXPECT_DOUBLE_EQ(c.em * size, CalcTextLenMix(c.text.c_str(), "12", "13", "20", size, 99, 99, 'Y', 0,
                                                     1.0, 0.0, c.force, 0));
    }
}

// The condensing rate applies to condensed horizontal and flattened
// vertical text; mojikan is not added on the table path.
TEST_F(TextLen, EffectiveSize) {
    const char* text = "A\xFF\x02";
    const double em = kMinchoA + 0.5;
    EXPECT_DOUBLE_EQ(em * 8.0, CalcTextLen(text, "12", 10, 'Y', 'C', 0.8, 3.0, 0, 0));
    EXPECT_DOUBLE_EQ(em * 10.0, CalcTextLen(text, "12", 10, 'T', 'C', 0.8, 3.0, 0, 0));
    EXPECT_DOUBLE_EQ(em * 8.0, CalcTextLen(text, "12", 10, 'T', 'H', 0.8, 0.0, 0, 0));
    EXPECT_DOUBLE_EQ(em * 10.0, CalcTextLen(text, "12", 10, 'Y', 'H', 0.8, 0.0, 0, 0));
    EXPECT_DOUBLE_EQ(0.0, CalcTextLen("\xFE\x05\xFF\x02", "12", 0.0, 'Y', 0, 1.0, 0.0, 0, 0));
}

// Arbitrary bytes -- codes, lead bytes and continuation bytes cut anywhere
// -- are measured without reading outside the text (the sanitizer build
// checks the reads) and every unit advances.
TEST_F(CharPitch, ArbitraryBytesStayInsideTheText) {
    const unsigned char pool[] = {0xFF, 0xFE, 0xFD, 0x85, 0xEB, 0xEC, 0xFC, 0xE3, 0x80,
                                  0x90, 0xF0, 0xC3, 'A', '1', ' ', 0x00, 0xEF, 0xBF, 0xA5};
    unsigned seed = 12345;
    SetPitchMode(1, 1, 1);
    g_PrgMode.m_cDqvMainMode = 1;
    for (int round = 0; round < 3000; ++round) {
        seed = seed * 1103515245u + 12345u;
        size_t len = (seed >> 16) % 13;
        auto bytes = std::make_unique<char[]>(len + 1);
        for (size_t i = 0; i < len; ++i) {
            seed = seed * 1103515245u + 12345u;
            bytes[i] = static_cast<char>(pool[(seed >> 16) % sizeof pool]);
        }
        std::string_view text(bytes.get(), len);
        double sum = GetStrPitch(text, 0, len, "12", 0);
        EXPECT_GE(sum, 0.0);
        for (size_t pos = 0; pos < len;) {
            TextUnit u = UnitAt(text, pos);
            ASSERT_GT(u.len, 0u);
            ASSERT_LE(pos + u.len, len);
            pos += u.len;
        }
        bytes[len] = '\0';
        CalcTextLen(bytes.get(), "12", 10.0, 'Y', 0, 1.0, 0.0, 1, 0);
    }
    g_PrgMode.m_cDqvMainMode = 0;
}
