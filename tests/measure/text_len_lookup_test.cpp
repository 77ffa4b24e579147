// TextLen measures a text byte by byte as GetPitch would, without searching
// the font again for every byte. Random texts, fonts and flags must give
// the widths, counts, current font, used marks and pitch-log lines of a
// GetPitch call for every single byte.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "measure/pitch_log.h"
#include "measure/pitch_test_env.h"
#include "platform/codepage.h"
#include "support/log_lines.h"

namespace {

struct Measured {
    double width = 0.0;
    int count = 0;
    const CFontPitchEntry* current = nullptr;
    std::vector<int> used;
    bool operator==(const Measured&) const = default;
};

// The measuring as it was: GetPitch for every single byte.
double GetPitchSum(const char* text, int from, int to, const char* font, int flags, bool countOnly, int& count) {
    const int end = std::min(to, static_cast<int>(std::strlen(text)));
    double width = 0.0;
    count = 0;
    for (int i = std::max(from, 0); i < end;) {
        const auto c = static_cast<unsigned char>(text[i]);
        ++count;
        if (platform::IsAnsiLeadByte(c)) {
            width += 1.0;
            i += 2;
            continue;
        }
        double pitch = 0.5;
        GetPitch(font, static_cast<char>(c), &pitch, flags);
        width += countOnly ? 1.0 : pitch;
        ++i;
    }
    return width;
}

// One measuring call and what it leaves, by the old loop or by TextLen.
struct Call {
    std::string text;
    int from, to;
    const char* font;
    int form;  // 0: TextLen with the half-width flag and the count flag, 1: TextLen with flags
    int flags;
    bool countOnly;
    const char* switchFont;  // a GetPitch before the call, to change the current font
};

Measured Measure(const Call& c, bool reference) {
    double p;
    GetPitch(c.switchFont, 'A', &p, 1);
    Measured m;
    if (reference) {
        const int flags = c.form == 0 ? (c.flags ? 0x101 : 1) : c.flags;
        // The form with flags measures the whole text.
        const int from = c.form == 0 ? c.from : 0;
        const int to = c.form == 0 ? c.to : static_cast<int>(c.text.size());
        m.width = GetPitchSum(c.text.c_str(), from, to, c.font, flags, c.countOnly, m.count);
        if (c.form == 0) g_FontMap.MarkUsed(c.font);
    } else if (c.form == 0) {
        m.width = TextLen(c.text.c_str(), c.from, c.to, c.font, c.flags, 'Y', &m.count, c.countOnly ? 1 : 0);
    } else {
        m.width = TextLen(c.text.c_str(), c.font, c.flags, &m.count);
    }
    m.current = g_FontMap.m_pCurEntry;
    for (const auto& [key, e] : g_FontMap.Entries()) m.used.push_back(e->m_bUsed);
    return m;
}

class TextLenLookup : public pitchtest::PitchTest {
protected:
    void ClearMarks() {
        g_FontMap.m_pCurEntry = nullptr;
        for (const auto& [key, e] : g_FontMap.Entries()) e->m_bUsed = 0;
    }
    // The pitch-log lines written by the calls.
    std::vector<std::string> LogOf(const std::vector<Call>& calls, bool reference, std::vector<Measured>& out) {
        FlushPitchLog();
        const std::size_t before = runtest::ReadFile(m_dir / "pitch_u.log").size();
        ClearMarks();
        for (const Call& c : calls) out.push_back(Measure(c, reference));
        FlushPitchLog();
        return testlog::Lines(runtest::ReadFile(m_dir / "pitch_u.log").substr(before));
    }
};

std::vector<Call> RandomCalls(unsigned seed) {
    static const char* const kFonts[] = {"12", "13", "14", "20", "99", "MINCHO_N", "GOTHIC_N", "Arial",
                                         "IPAMincho", "IPAGothic", "nofont", ""};
    static const int kFlags[] = {0, 1, 0x100, 0x101, 0x10, 0x11};
    static const char kBytes[] = "AAi1. !w(\\\x05\x7F\xB1\xDF";
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Call> calls;
    for (int k = 0; k < 400; ++k) {
        Call c;
        const int n = pick(12);
        for (int i = 0; i < n; ++i) {
            if (pick(4) == 0) {
                c.text += static_cast<char>(0x81 + pick(2));
                c.text += static_cast<char>(pick(2) ? 'A' : 0x9F);
            } else {
                c.text += kBytes[pick(sizeof kBytes - 1)];
            }
        }
        // Now and then a lead byte without its trail byte at the end.
        if (pick(8) == 0) c.text += '\x82';
        const int len = static_cast<int>(c.text.size());
        c.from = pick(3) == 0 ? pick(len + 1) : 0;
        c.to = pick(3) == 0 ? pick(len + 3) : len;
        c.font = kFonts[pick(12)];
        c.form = pick(2);
        c.flags = c.form == 0 ? pick(2) : kFlags[pick(6)];
        c.countOnly = c.form == 0 && pick(5) == 0;
        c.switchFont = kFonts[pick(12)];
        calls.push_back(std::move(c));
    }
    return calls;
}

}  // namespace

TEST_F(TextLenLookup, SameAsGetPitchForEveryByte) {
    for (const char* table : {"fonts.tbl", "fonts.ftf"}) {
        SCOPED_TRACE(table);
        ASSERT_EQ(0, ReadTable(Path(table).c_str(), Path("ascii.pit").c_str(), 1));
        for (unsigned seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(seed);
            const std::vector<Call> calls = RandomCalls(seed);
            std::vector<Measured> expected, actual;
            const std::vector<std::string> expectedLog = LogOf(calls, true, expected);
            const std::vector<std::string> actualLog = LogOf(calls, false, actual);
            ASSERT_EQ(expected.size(), actual.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                ASSERT_EQ(expected[i], actual[i]) << "call " << i << " text [" << calls[i].text << "] font ["
                                                  << calls[i].font << "] flags " << calls[i].flags;
            }
            EXPECT_EQ(expectedLog, actualLog);
            EXPECT_GT(expectedLog.size(), calls.size());
        }
    }
}
