// The converter's attribute tables: the chain of named entries, the font
// table file, line types, colours and tints.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "attr_tables.h"
#include "eps_number.h"
#include "font_table_entries.h"
#include "platform/codepage.h"
#include "util/number_util.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

std::vector<std::pair<std::string, std::string>> Entries(const CStyleTbl& table) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const CTables* e = &table; e; e = e->GetNext())
        if (e->HasName()) out.emplace_back(e->GetName(), static_cast<const CStyleTbl*>(e)->GetText());
    return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(AttrTableChain, AddEntryReusesTheFirstUnnamedEntry) {
    CPartsFont table;
    EXPECT_EQ(&table, table.AddEntry());  // the empty first entry itself
    table.SetName("_A");
    CTables* second = table.AddEntry();
    ASSERT_NE(&table, second);
    EXPECT_EQ(CTables::kPartsFont, second->GetKind());
    EXPECT_NE(nullptr, dynamic_cast<CPartsFont*>(second));
    EXPECT_EQ(second, table.AddEntry());  // still without a name
    second->SetName("");                   // an empty name is a name
    CTables* third = table.AddEntry();
    EXPECT_NE(second, third);
    EXPECT_EQ(nullptr, table.Find("_B"));
    EXPECT_EQ(second, table.Find(""));
    EXPECT_EQ(nullptr, table.Find("_a"));  // exact comparison
    EXPECT_EQ(&table, table.Find("_A"));
}

TEST(AttrTableChain, ColoursAndTintsChainPlainEntries) {
    CColorTbl colour;
    colour.SetName("x");
    CTables* next = colour.AddEntry();
    EXPECT_EQ(CTables::kPlain, next->GetKind());
    EXPECT_EQ(nullptr, dynamic_cast<CColorTbl*>(next));
}

TEST(AttrTableChain, FindOrAddMarkUsedAndNextUnmarked) {
    CPartsFont fonts;
    EXPECT_EQ(nullptr, fonts.FindOrAdd("_Ryumin-Light-83pv-RKSJ-H"));  // new: not returned
    CTables* found = fonts.FindOrAdd("_Ryumin-Light-83pv-RKSJ-H");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(&fonts, found);
    EXPECT_EQ(nullptr, fonts.FindOrAdd("_Helvetica"));
    EXPECT_EQ(nullptr, fonts.FindOrAdd("_Courier"));

    fonts.MarkUsed("_Helvetica");
    fonts.MarkUsed("_Unknown");
    std::vector<std::string> unmarked;
    std::string name;
    for (CTables* e = fonts.NextUnmarked(name); e; e = e->GetNext() ? e->GetNext()->NextUnmarked(name) : nullptr)
        unmarked.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"_Ryumin-Light-83pv-RKSJ-H", "_Courier"}), unmarked);

    // An unmarked entry without a name ends the walk.
    CPartsFont empty;
    EXPECT_EQ(nullptr, empty.NextUnmarked(name));
}

TEST(AttrTableChain, LongTablesAreBuiltAndFreedWithoutRecursion) {
    auto fonts = std::make_unique<CStyleTbl>();
    std::string text;
    for (int i = 0; i < 200000; ++i) text += std::to_string(i) + ":_F\n";
    fonts->LoadText(text);
    const CTables* last = fonts.get();
    int count = 0;
    for (const CTables* e = fonts.get(); e; e = e->GetNext(), ++count) last = e;
    EXPECT_EQ(200000, count);
    EXPECT_EQ("199999", last->GetName());
    fonts.reset();
}

TEST(FontTableFile, NameColonAndPostScriptText) {
    CStyleTbl table;
    table.LoadText(
        "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO,further words\r\n"
        "Arial:_Helvetica\r\n"
        "\r\n"
        "a,b:c\r\n"
        "x:y:z\r\n"
        "9 : \"ＭＳ ゴシック\", x\n"
        "last:_NoLineEnd");
    EXPECT_EQ((Pairs{{"12", "_Ryumin-Light-83pv-RKSJ-H"},
                     {"Arial", "_Helvetica"},
                     {"", ""},
                     {"a", ""},
                     {"x", "yz"},
                     {"9 ", " \"ＭＳ ゴシック\""},
                     {"last", "_NoLineEnd"}}),
              Entries(table));
}

// CR is left out wherever it stands, ':' in the text too; a last line
// without a line feed is an entry when it names, holds a text or has a ':'
// (after its ',' too).
TEST(FontTableFile, CarriageReturnsColonsAndTheLastLine) {
    const struct {
        const char* text;
        Pairs entries;
    } cases[] = {
        {"A\rB:C\r:D\n", {{"AB", "CD"}}},
        {"a:b\n\r", {{"a", "b"}}},
        {"a:b\n,:", {{"a", "b"}, {"", ""}}},
        {"a:b\n:", {{"a", "b"}, {"", ""}}},
        {"a:b\n,x", {{"a", "b"}}},
        {"n,:x\n", {{"n", ""}}},
        {"\n\n", {{"", ""}, {"", ""}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        CStyleTbl table;
        table.LoadText(c.text);
        EXPECT_EQ(c.entries, Entries(table)) << c.text;
    }
}

// The entries kept between calls are those the bytes give: the same table
// again, another one, the first again, one read only in part.
TEST(FontTableFile, EntriesKeptForTheLoadFollowTheBytes) {
    const std::string tables[] = {
        "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n13:_GothicBBB-Medium-83pv-RKSJ-H\r\n",
        "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n13:_GothicBBB-Medium-83pv-RKSJ-H\r\n",
        "ＭＳ 明朝:_Ryumin-Light-90msp-RKSJ-H\n\nx:y:z",
        "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n13:_GothicBBB-Medium-83pv-RKSJ-H\r\n",
        "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n13:_Gothic",
        "",
    };
    CFontTableEntries kept;
    for (const std::string& bytes : tables) {
        SCOPED_TRACE(bytes);
        CStyleTbl read, loaded;
        read.LoadText(bytes);
        kept.LoadInto(loaded, bytes);
        EXPECT_EQ(Entries(read), Entries(loaded));
    }
}

// The table is UTF-8; its names are held in CP932, as the font names of
// the page files are read, with the geta mark for what CP932 lacks.
TEST(FontTableFile, JapaneseNamesAreHeldInCp932) {
    CStyleTbl table;
    table.LoadText("ＭＳ 明朝:_Ryumin-Light-83pv-RKSJ-H,MINCHO\nFont\xF0\x9F\x98\x80:_Helvetica\n");
    std::string mincho, geta;
    ASSERT_TRUE(platform::Utf8ToAnsi("ＭＳ 明朝", mincho));
    ASSERT_TRUE(platform::Utf8ToAnsi("Font〓", geta));
    EXPECT_EQ((Pairs{{mincho, "_Ryumin-Light-83pv-RKSJ-H"}, {geta, "_Helvetica"}}), Entries(table));
    EXPECT_NE(nullptr, table.Find(mincho));
}

TEST(FontTableFile, LongNamesAndTextsAreReadWhole) {
    std::string name(100, 'N');
    std::string text = "_" + std::string(400, 'T');
    CStyleTbl table;
    table.LoadText(name + ":" + text + "\n");
    EXPECT_EQ((Pairs{{name, text}}), Entries(table));
}

class StyleTableLoad : public InScratchFolder {};

TEST_F(StyleTableLoad, FromTheFileAndMissingFile) {
    CStyleTbl table;
    EXPECT_EQ(-1, table.Load(Path("missing.tbl").string()));
    EXPECT_FALSE(table.HasName());
    WriteFile(Path("PITCH/EPSFONT.TBL"), "12:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n13:_GothicBBB-Medium-83pv-RKSJ-H");
    // Found without regard to letter case, as the platform opens files.
    EXPECT_EQ(0, table.Load(Path("pitch/epsfont.tbl").string()));
    EXPECT_EQ((Pairs{{"12", "_Ryumin-Light-83pv-RKSJ-H"}, {"13", "_GothicBBB-Medium-83pv-RKSJ-H"}}), Entries(table));
}

TEST(LineType, ParseAndDash) {
    CLtypeTbl lt;
    EXPECT_EQ("[]0 d", lt.FormatDash());
    EXPECT_EQ(1, lt.Parse("2,3,1"));
    EXPECT_EQ(2, lt.GetCount());
    EXPECT_EQ(3.0, lt.GetLength(0));
    EXPECT_EQ(1.0, lt.GetLength(1));
    EXPECT_EQ("[8.5039 2.8346 ]0 d", lt.FormatDash());
    EXPECT_EQ(0, lt.Parse("2,3,1"));
    EXPECT_EQ(1, lt.Parse("2,3,2"));
    EXPECT_EQ(1, lt.Parse("2,-3,-2"));
    EXPECT_EQ("[8.5039 5.6693 ]0 d", lt.FormatDash());  // absolute values

    CLtypeTbl special;
    EXPECT_EQ(0, special.Parse("99"));
    EXPECT_EQ(99, special.GetCount());
    EXPECT_EQ("[]0 d", special.FormatDash());

    CLtypeTbl solid;
    EXPECT_EQ(0, solid.Parse("0"));
    EXPECT_EQ(0, solid.GetCount());

    // More lengths than the ten held: the count stays, ten lengths are read.
    CLtypeTbl many;
    EXPECT_EQ(1, many.Parse("12,1,2,3,4,5,6,7,8,9,10,11,12"));
    EXPECT_EQ(12, many.GetCount());
    EXPECT_EQ(10.0, many.GetLength(9));
    EXPECT_EQ("[2.8346 5.6693 8.5039 11.3386 14.1732 17.0079 19.8425 22.6772 25.5118 28.3465 ]0 d",
              many.FormatDash());
    // Words instead of numbers read as 0.
    CLtypeTbl words;
    EXPECT_EQ(1, words.Parse("2,a,b"));
    EXPECT_EQ(0.0, words.GetLength(0));
}

TEST(Colour, ParseCompareAndFormat) {
    CColorTbl c;
    EXPECT_EQ(1, c.Parse("0,0,0,100"));
    EXPECT_EQ(0, c.Parse("0,0,0,100"));
    EXPECT_EQ(0, c.Parse(" 0 , 0 ,\t0, 1 0 0"));  // blanks and tabs dropped
    EXPECT_EQ(1, c.IsBlack());
    EXPECT_EQ("CL=0,0,0,100", c.FormatCL());
    EXPECT_EQ("0 0 0 1", c.FormatFractions());

    EXPECT_EQ(1, c.Parse("10"));  // cyan alone
    EXPECT_EQ("CL=10,0,0,100", c.FormatCL());
    EXPECT_EQ("0.1 0 0 1", c.FormatFractions());
    EXPECT_EQ(0, c.IsBlack());

    EXPECT_EQ(1, c.Parse("100,100,100,100,55"));  // a fifth field is not read
    EXPECT_EQ(1, c.IsBlack());
    EXPECT_EQ(1, c.Parse("0,50"));
    EXPECT_EQ("CL=0,50,100,100", c.FormatCL());

    CColorTbl d(0, 50, 100, 100);
    EXPECT_EQ(0, c.Differs(d));
    CColorTbl e(0, 50, 100, 99);
    EXPECT_EQ(1, c.Differs(e));
    c.CopyFrom(e);
    EXPECT_EQ(0, c.Differs(e));
    EXPECT_EQ("0 0.5 1 0.99", c.FormatFractions());
}

TEST(Colour, FractionsWrittenInPlaceMatchTheNumberFormatter) {
    // Every value a colour can hold, in every position.
    for (int v = -128; v <= 127; ++v) {
        const CColorTbl c(v, 100 - v, -v, v / 3);
        const std::string expected = FormatFixed4(c.Cyan() / 100.0) + " " + FormatFixed4(c.Magenta() / 100.0) + " " +
                                     FormatFixed4(c.Yellow() / 100.0) + " " + FormatFixed4(c.Black() / 100.0);
        char text[CColorTbl::kFractionsRoom];
        EXPECT_EQ(expected, std::string(text, c.WriteFractions(text))) << v;
        EXPECT_EQ(expected, c.FormatFractions()) << v;
    }
    CTintTbl t;
    for (const char* value : {"0", "-7", "100", "2147483647", "-2147483648"}) {
        t.Parse(value);
        char text[CTintTbl::kValueRoom];
        EXPECT_EQ(t.FormatValue(), std::string(text, t.WriteValue(text)));
        EXPECT_EQ(value, t.FormatValue());
    }
}

TEST(Colour, LongFieldsAndNumbersOutOfRange) {
    CColorTbl c;
    // A field of 80 bytes or more is read whole.
    std::string zeros(200, '0');
    EXPECT_EQ(1, c.Parse(zeros + "25," + zeros + "," + zeros + "," + zeros + "7"));
    EXPECT_EQ("CL=25,0,0,7", c.FormatCL());
    EXPECT_EQ(1, c.Parse("300,-300,99999999999999999999,x"));
    EXPECT_EQ("CL=127,-128,127,0", c.FormatCL());
    EXPECT_EQ(0, c.Parse("127,-128,127,0"));
}

TEST(Tint, ParseCompareAndFormat) {
    CTintTbl t;
    EXPECT_EQ(1, t.Parse("50,1,2"));
    EXPECT_EQ("50", t.FormatValue());
    EXPECT_EQ(1, t.Value(1));
    EXPECT_EQ(2, t.Value(2));
    EXPECT_EQ(0, t.Parse("50,7"));  // only the tint decides
    EXPECT_EQ(7, t.Value(1));
    EXPECT_EQ(2, t.Value(2));
    CTintTbl u;
    u.Parse("50,7,2");
    EXPECT_EQ(0, t.Differs(u));
    u.Parse("50,7,3");
    EXPECT_EQ(1, t.Differs(u));
    EXPECT_EQ(1, t.Parse(std::string(100, '9')));
    EXPECT_EQ("2147483647", t.FormatValue());
    EXPECT_EQ(1, t.Parse("-99999999999"));
    EXPECT_EQ("-2147483648", t.FormatValue());
}

// The fields of colour and tint texts are read in one pass; they read as
// the rule says: blanks and tabs dropped wherever they stand, the rest read
// as StrToInt reads it. Random texts of signs, digits, white space, commas
// and other bytes, against that rule applied field by field.
TEST(Tint, FieldsReadAsBlanksDroppedThenStrToInt) {
    auto reference = [](std::string_view text, int index) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) {
            const std::size_t comma = text.find(',', start);
            if (comma == std::string_view::npos) return std::optional<int>();
            start = comma + 1;
        }
        std::string field;
        for (char c : text.substr(start, text.find(',', start) - start))
            if (c != ' ' && c != '\t') field += c;
        return std::optional<int>(StrToInt(field));
    };
    const char kBytes[] = {' ', '\t', '\r', '\v', ',', '-', '+', 'x', '.', '9', '0', '5', '1'};
    std::uint64_t seed = 77;
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int length = static_cast<int>((seed >> 33) % 16);
        for (int i = 0; i < length; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            text += (seed >> 61) == 0 ? std::string(12, '9') : std::string(1, kBytes[(seed >> 33) % sizeof kBytes]);
        }
        CTintTbl t;
        t.Parse("11,22,33");
        t.Parse(text);
        const int kept[] = {11, 22, 33};
        for (int i = 0; i < 3; ++i) ASSERT_EQ(reference(text, i).value_or(kept[i]), t.Value(i)) << text << " " << i;
    }
}

TEST(Gradient, LinesAreCollectedWithLineEnds) {
    CGradient g;
    g.SetName("(Fade)");
    g.ClearText();
    g.AddLine("%AI5_BeginGradient: (Fade)");
    g.AddLine("%AI5_EndGradient");
    EXPECT_EQ("%AI5_BeginGradient: (Fade)\r\n%AI5_EndGradient\r\n", g.GetText());
}

}  // namespace
