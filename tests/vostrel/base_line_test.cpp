// The baseline table and the texts whose baseline characters it raises.
#include <gtest/gtest.h>

#include "base_line_table.h"
#include "text_test_env.h"

namespace {

using namespace vostreltest;

// The table file's bytes and a font name to look up in it, with what Find should return (1 found,
// 0 not), the ratio it should store and what GetCount should give after loading.
struct TableCase {
    const char* name;
    std::string bytes;
    std::string font;
    int found;
    double ratio;
    int entries;
};

TEST(BaseLineTable, LinesBecomeEntriesFoundByNamePrefix) {
    // The font name adds "-H", so the 100-byte entry is a true prefix of it and only matches if
    // the name was kept whole.
    const std::string longName(100, 'N');
    const TableCase cases[] = {
        {"the first entry whose name begins the font name", "A,10\nAB,20\n", "ABC", 1, 0.1, 2},
        {"an empty line leaves no empty entry", "A,10\n\nB,20\n", "B", 1, 0.2, 2},
        {"a last line without its line end is taken", "A,10\nB,20", "Bx", 1, 0.2, 2},
        {"0x1A ends a line, CR is ignored", "A,10\r\nB,30\x1A", "B", 1, 0.3, 2},
        {"a second comma ends what is read of the line", "C,30,40\n", "C", 1, 0.3, 1},
        {"a line without a comma is a name with ratio 0", "D\n", "D", 1, 0.0, 1},
        {"a name of 100 bytes is read whole", longName + ",25\n", longName + "-H", 1, 0.25, 1},
        {"no entry matches", "A,10\n", "B", 0, 0.0, 1},
        {"an entry longer than the font name does not match", "ABC,10\n", "AB", 0, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseLine table;
        table.LoadBytes(c.bytes);
        // Starting at -1 shows that Find writes the ratio even when nothing matches: the "no entry
        // matches" case expects 0.0.
        double ratio = -1;
        // The ratio is the number after the comma over 100, so "A,10" gives 0.1.
        EXPECT_EQ(c.found, table.Find(c.font, ratio));
        EXPECT_DOUBLE_EQ(c.ratio, ratio);
        EXPECT_EQ(c.entries, table.GetCount());
    }
}

class BaseLineFile : public InScratchFolder {};

TEST_F(BaseLineFile, LaterFilesAppendAndUnopenableFilesChangeNothing) {
    CBaseLine table;
    WriteFile("one.txt", "A,10\n");
    WriteFile("two.txt", "A,50\nB,20\n");
    EXPECT_EQ(0, table.Load("one.txt"));
    EXPECT_EQ(0, table.Load("two.txt"));
    double ratio = 0;
    // two.txt is appended after one.txt, so "A,10" is met before "A,50" and Find takes the first
    // match.
    EXPECT_EQ(1, table.Find("A", ratio));
    EXPECT_DOUBLE_EQ(0.1, ratio);
    EXPECT_EQ(1, table.Find("B", ratio));
    EXPECT_DOUBLE_EQ(0.2, ratio);
    // An empty or missing path returns -1 and keeps the three loaded entries, one from one.txt and
    // two from two.txt.
    EXPECT_EQ(-1, table.Load(""));
    EXPECT_EQ(-1, table.Load("missing.txt"));
    EXPECT_EQ(3, table.GetCount());
    table.Clear();
    EXPECT_EQ(0, table.Find("A", ratio));
    // After Clear nothing is found, yet GetCount reports 1.
    EXPECT_EQ(1, table.GetCount());
}

class BaseLineText : public TextWriterTest {
protected:
    // Mincho's PostScript name begins with "_Ryumin", so it gets ratio 0.1; Gothic matches no
    // entry and gets none. The digits are named as the baseline characters.
    void SetUp() override {
        TextWriterTest::SetUp();
        AddFont("Mincho", "_Ryumin-Light-83pv-RKSJ-H");
        AddFont("Gothic", "_GothicBBB-Medium-83pv-RKSJ-H");
        WriteFile("baseline.txt", "_Ryumin,10\n");
        // g_BaseLine is shared and Load appends, so it is cleared first; TearDown clears it again
        // so later tests start without the entry.
        g_BaseLine.Clear();
        ASSERT_EQ(0, g_BaseLine.Load("baseline.txt"));
        g_EpsEnv.SetBaseLine("0123456789", "baseline.txt");
    }
    void TearDown() override {
        g_BaseLine.Clear();
        TextWriterTest::TearDown();
    }
};

// Only the first object of a text carries this font line; later runs leave it out.
const std::string kFontH = "/_Ryumin-Light-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf\n";

// A first text object (counter 0) with its Tp line, font line and strings.
std::string First(const std::string& tp, const std::string& font, const std::string& strings) {
    return "0 To\n0 0 0 1 k\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n" + font +
           "0 Ts\n100 100 Tz\n1 TV\n0 TA\n0 0 0 TC\n100 100 100 TW\n0 TG\n0 0 0 Ti\n0 Ta\n"
           "0 Tq\n1 Tg\n0 0 Tl\n0 Tw\n0 Tt\n0 Tc\n" +
           strings + "TO\n";
}

// A later run: the colour lines of the first run again, no font line.
std::string Later(const std::string& tp, const std::string& strings) {
    return "0 To\n0 0 0 1 k\n0 g\n" + tp + "\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n" + strings + "TO\n";
}

TEST_F(BaseLineText, BaselineCharactersAreRaisedRunByRun) {
    struct Case {
        const char* name;
        std::string lines;
        std::string body;
    } cases[] = {
        {"kanji, digit, kanji: three objects, the digit 0.4 mm higher, each after the last",
         "<TA F=Mincho>\n<TA BP=BL>\nT 25.4,25.4 一1二\n",
         First("1 0 0 1 72 72 0 Tp", kFontH, "(\\210\\352) Tx\n") +
             Later("1 0 0 1 83.338583 73.133858 0 Tp", "(1) Tx\n") +
             Later("1 0 0 1 89.007874 72 0 Tp", "(\\223\\361) Tx\n")},
        {"a font without a ratio: one object, as without the baseline mode",
         "<TA F=Gothic>\nT 25.4,25.4 一1二\n",
         First("1 0 0 1 72 72 0 Tp", "/_GothicBBB-Medium-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf\n",
               "(\\210\\3521\\223\\361) Tx\n")},
        {"only baseline characters: one raised object", "<TA F=Mincho>\nT 25.4,25.4 12\n",
         First("1 0 0 1 72 73.133858 0 Tp", kFontH, "(12) Tx\n")},
        {"no baseline character: written whole", "<TA F=Mincho>\nT 25.4,25.4 一a\n",
         First("1 0 0 1 72 72 0 Tp", kFontH, "(\\210\\352a) Tx\n")},
        {"centred: moved left by half the width once, set left aligned, centred again after",
         "<TA F=Mincho>\n<TA BP=BC>\nT 25.4,25.4 一1二\nT 25.4,25.4 あ\n",
         First("1 0 0 1 57.826772 72 0 Tp", kFontH, "(\\210\\352) Tx\n") +
             Later("1 0 0 1 69.165354 73.133858 0 Tp", "(1) Tx\n") +
             Later("1 0 0 1 74.834646 72 0 Tp", "(\\223\\361) Tx\n") +
             "0 To\n0 g\n1 0 0 1 66.3307 72 0 Tp\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(\\202\\240) Tx\nTO\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// Fixed total width: the runs are spaced by the gap the total asks for,
// and the next text keeps its total width.
TEST_F(BaseLineText, TotalWidthSpacesTheRunsAndStaysForTheNextText) {
    const std::string body = BodyOf("<TA F=Mincho>\n<TA TT=T,R=14>\nT 25.4,25.4 一1二\nT 25.4,25.4 あい\n");
    // Natural width 10 mm, total 14 mm, 3 characters: 2 mm after each.
    EXPECT_NE(std::string::npos, body.find("1 0 0 1 89.0079 73.1339 0 Tp")) << body;
    // 89.0079 + 5.6693 for the digit + 5.6693 for its gap gives 100.3465; the 6 mm gap of the last
    // text is 17.0079 pt.
    EXPECT_NE(std::string::npos, body.find("1 0 0 1 100.3465 72 0 Tp")) << body;
    // The last text: total 14 mm, natural 8 mm, two characters: a 6 mm gap.
    EXPECT_NE(std::string::npos, body.find("1500 Tt\n17.0079 Tc\n(\\202\\240\\202\\242) Tx")) << body;
}

}  // namespace
