#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/font_table_text.h"
#include "measure/opentype_adj.h"
#include "orlath_font.h"
#include "measure_test_util.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

struct Expect {
    const char* key;
    const char* name;
    const char* alt;
    const char* pit;
    const char* face;
};

void ExpectEntries(const std::vector<Expect>& expected) {
    EXPECT_EQ(g_FontMap.Size(), expected.size());
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.key);
        CFontPitchEntry* e = g_FontMap.FindByKey(x.key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_strName, x.name);
        EXPECT_EQ(e->m_strAltName, x.alt);
        EXPECT_EQ(e->m_strPitName, x.pit);
        EXPECT_EQ(e->m_strFace, x.face);
    }
}

class FontTableLoad : public ::testing::Test {
protected:
    void SetUp() override {
        g_FontMap.Reset();
        g_nTableVersion = 0;
    }
    void TearDown() override {
        g_FontMap.Reset();
        g_nTableVersion = 0;
    }
    static std::string Text(const char* fixture) { return ReadFile(Fixture(fixture)); }
};

TEST_F(FontTableLoad, KeyValueWithPitchNamesSkipsMalformedLines) {
    LoadKeyValueTable(Text("keyvalue_pitname.tbl"), 1, 0);
    ExpectEntries({{"12", "明朝体", "明朝体", "MINCHO", "ＭＳ 明朝"},
                   {"13", "G", "G", "GOTHIC", "ＭＳ ゴシック"}});
    EXPECT_EQ(g_FontMap.m_strHankaku, "ｱｲｳ()");
    EXPECT_EQ(g_FontMap.m_nTableKind, 0);
}

TEST_F(FontTableLoad, Version1LineReplacesTheLoaderForm) {
    LoadKeyValueTable(Text("keyvalue_version1.tbl"), 1, 0);
    ExpectEntries({{"1", "ZMINCHO", "ZMINCHO", "ＭＳ 明朝", ""},
                   {"3", "XGOTHIC", "XGOTHIC", "GOTHIC", "ＭＳ ゴシック"},
                   {"4", "XMINCHO", "XMINCHO", "MINCHO", "ＭＳ 明朝"}});
    EXPECT_DOUBLE_EQ(g_FontMap.FindByKey("3")->m_dRate, 0.9);
    EXPECT_DOUBLE_EQ(g_FontMap.FindByKey("4")->m_dRate, 0.0);
    EXPECT_EQ(g_FontMap.m_nTableKind, 1);

    g_FontMap.Reset();
    LoadKeyValueTable(Text("keyvalue_version1.tbl"), 0x101, 0);
    EXPECT_EQ(g_FontMap.m_nTableKind, 2);
}

TEST_F(FontTableLoad, ThirdFieldAndPlainForms) {
    LoadKeyValueTable(Text("keyvalue_plain.tbl"), 0, 1);
    ExpectEntries({{"7", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"}});

    g_FontMap.Reset();
    LoadKeyValueTable(Text("keyvalue_plain.tbl"), 0, 0);
    ExpectEntries({{"7", "a", "a", "", "a"},
                   {"8", "a", "a", "", "a"},
                   {"9", "ＭＳ ゴシック", "ＭＳ ゴシック", "", "ＭＳ ゴシック"}});
}

TEST_F(FontTableLoad, FirstFormatListReadsOneSectionPerMode) {
    LoadFontList(Text("list_v1.ftf"), 0);
    ExpectEntries({{"1", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"},
                   {"2", "ＭＳ ゴシック", "ＭＳ ゴシック", "", "ＭＳ ゴシック"}});

    g_FontMap.Reset();
    LoadFontList(Text("list_v1.ftf"), 1);
    ExpectEntries({{"10", "Times", "Times", "TIMES", "Times-Roman"},
                   {"11", "Helvetica", "Helvetica", "", "Helvetica"}});

    g_FontMap.Reset();
    LoadFontList(Text("list_v1.ftf"), 2);
    ExpectEntries({{"10", "TIMES_A", "Times", "TIMES", "Times-Roman"},
                   {"11", "HELV_A", "Helvetica", "", "Helvetica"}});
    EXPECT_EQ(g_nTableVersion, 0);
}

TEST_F(FontTableLoad, VersionLineSwitchesToVersion2) {
    LoadFontList(Text("list_v1_switch.ftf"), 0);
    EXPECT_EQ(g_nTableVersion, 2);
    ExpectEntries({{"1", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"},
                   {"12_E", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"}});
}

TEST_F(FontTableLoad, Version2ListHasThreeSectionsWithSuffixes) {
    g_nTableVersion = 2;
    LoadFontList(Text("list_v2.ftf"), 0);
    ExpectEntries({{"0", "IPAGothic", "IPAGothic", "", "IPAGothic"},
                   {"1", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"},
                   {"12_E", "ＭＳ 明朝", "ＭＳ 明朝", "", "ＭＳ 明朝"},
                   {"5_N", "IPAGothic", "IPAGothic", "", "IPAGothic"}});
    CFontPitchEntry* e = g_FontMap.FindByKey("12_E");
    EXPECT_EQ(e->m_strPdfName, "PdfMincho");
    EXPECT_EQ(e->m_strGaijiSpec, "ext.ttf|");
    EXPECT_EQ(e->m_strFontFile, "/fonts/m.ttf");
    EXPECT_EQ(e->m_strEpsName, "");

    g_FontMap.Reset();
    LoadFontListV2(Text("list_v2.ftf"), 2);
    e = g_FontMap.FindByKey("1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_strName, "MINCHO_A");
    EXPECT_EQ(e->m_strAltName, "ＭＳ 明朝");
    EXPECT_EQ(e->m_strFace, "MS-Mincho");
    EXPECT_EQ(e->m_strPitName, "gaiji.ttf|U+E000-U+E0FF");
    EXPECT_EQ(e->m_strEpsName, "/fonts/mincho.ttf");
    EXPECT_EQ(e->m_strPdfName, "MS-Mincho");
}

TEST_F(FontTableLoad, SpacingTableSetsTheSpaceWidthBySecondName) {
    LoadKeyValueTable(Text("keyvalue_pitname.tbl"), 1, 0);
    ApplySpacePitch(Text("spacepit.tbl"));
    EXPECT_EQ(g_FontMap.FindByKey("12")->m_Widths[0], 32);
    EXPECT_EQ(g_FontMap.FindByKey("13")->m_Widths[0], 64);

    // The width is one byte: values beyond it are held at its bounds.
    ApplySpacePitch("G,3.0\n明朝体,-1\n");
    EXPECT_EQ(g_FontMap.FindByKey("13")->m_Widths[0], 255);
    EXPECT_EQ(g_FontMap.FindByKey("12")->m_Widths[0], 0);
}

// Bytes that fit no format: each loader keeps only the lines its rules
// take, as they stand, and skips the rest.
TEST_F(FontTableLoad, BadTextKeepsOnlyWhatTheRulesTake) {
    const std::string oddKey("\x00\xff\xfe", 3);
    std::string junk = oddKey + ":,,\x1a\r\n:::\n\"\n'\n";
    // A line of commas, and a key whose ':' lies beyond the 511 bytes a line
    // holds.
    junk += std::string(3000, ',') + "\n" + std::string(2000, 'x') + ":a,b\n";
    auto expectEmptyNames = [](const std::string& key) {
        SCOPED_TRACE(key);
        CFontPitchEntry* e = g_FontMap.FindByKey(key);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_strName, "");
        EXPECT_EQ(e->m_strAltName, "");
        EXPECT_EQ(e->m_strFace, "");
        EXPECT_EQ(e->m_strPitName, "");
    };

    // Key:value: only the first line has a key and a value of two fields
    // or more (three empty ones).
    LoadKeyValueTable(junk, 1, 0);
    EXPECT_EQ(g_FontMap.Size(), 1u);
    expectEmptyNames(oddKey);

    // List: the line of commas gives 100 empty fields, its key (no digit)
    // is empty; every other line has fewer than four fields.
    LoadFontList("YKT_FONT_TABLE\nFONTJLIST\n" + junk, 0);
    EXPECT_EQ(g_FontMap.Size(), 2u);
    expectEmptyNames("");
    LoadFontListV2("FONTELIST\n" + junk, 1);
    EXPECT_EQ(g_FontMap.Size(), 3u);
    expectEmptyNames("_E");
    EXPECT_EQ(g_nTableVersion, 0);

    ApplySpacePitch(junk);
    EXPECT_EQ(g_FontMap.Size(), 3u);
    EXPECT_EQ(g_FontMap.m_strHankaku, "");
    EXPECT_EQ(g_FontMap.m_nTableKind, 0);
}

// Tables saved in CP932, as Windows users write them, are split by whole
// CP932 characters: a name whose last byte would lead a UTF-8 sequence (体
// ends in 0xCC, 楷 in 0xE8, ﾃ is 0xC3) keeps the comma behind it, and each
// field keeps its bytes as they stand, so that lookups by the CP932 name
// find it. Every loader of the engine and the converter reads them so.
TEST_F(FontTableLoad, Cp932TablesSplitByWholeCharacters) {
    auto a = [](const std::string& utf8) {
        std::string out;
        EXPECT_TRUE(platform::Utf8ToAnsi(utf8, out)) << utf8;
        return out;
    };
    struct Case {
        const char* label;
        std::string text;  // UTF-8, saved in CP932
        int kind;          // 0 key:value flags 1, 1 list mode 1, 2 version-2 list mode 0
        std::vector<Expect> entries;
    } cases[] = {
        {"key:value", "HANKAKU:ｱｲ\r\n2:明朝体,MINCHO,ＭＳ 明朝\r\n3:教科書体,KYOKA,楷書体\r\n4:ﾃｽﾄ,TEST,ﾃｽﾄ体\r\n", 0,
         {{"2", "明朝体", "明朝体", "MINCHO", "ＭＳ 明朝"},
          {"3", "教科書体", "教科書体", "KYOKA", "楷書体"},
          {"4", "ﾃｽﾄ", "ﾃｽﾄ", "TEST", "ﾃｽﾄ体"}}},
        {"first-format list", "YKT_FONT_TABLE\r\nFONTELIST\r\nE12,明朝体,MINCHO_N,ゴシック体,GOTHIC\r\n", 1,
         {{"12", "MINCHO_N", "MINCHO_N", "GOTHIC", "ゴシック体"}}},
        {"version-2 list", "YKT_FONT_TABLE\r\nVersion,2\r\nFONTJLIST\r\nF1,明朝体,ゴシック体,PdfG体,外字体.ttf|U+E000,/f/体.ttf\r\n", 2,
         {{"1", "ゴシック体", "ゴシック体", "", "ゴシック体"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_FontMap.Reset();
        g_nTableVersion = 0;
        const std::string cp932 = a(c.text);
        if (c.kind == 0) LoadKeyValueTable(cp932, 1, 0);
        else LoadFontList(cp932, c.kind == 1 ? 1 : 0);
        std::vector<std::string> texts;  // the expected fields in CP932
        std::vector<Expect> expected;
        for (const Expect& x : c.entries) {
            for (const char* f : {x.name, x.alt, x.pit, x.face}) texts.push_back(a(f));
        }
        for (size_t i = 0; i < c.entries.size(); ++i)
            expected.push_back({c.entries[i].key, texts[4 * i].c_str(), texts[4 * i + 1].c_str(),
                                texts[4 * i + 2].c_str(), texts[4 * i + 3].c_str()});
        ExpectEntries(expected);
        if (c.kind == 0) {
            EXPECT_EQ(g_FontMap.m_strHankaku, a("ｱｲ"));
            double pitch = 0;
            // A lookup by the CP932 name finds its entry (no widths: half an em).
            EXPECT_EQ(GetPitch(a("明朝体").c_str(), 'A', &pitch, 0), 0);
        }
        if (c.kind == 2) {
            CFontPitchEntry* e = g_FontMap.FindByKey("1");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->m_strPdfName, a("PdfG体"));
            EXPECT_EQ(e->m_strGaijiSpec, a("外字体.ttf|U+E000"));
            EXPECT_EQ(e->m_strFontFile, a("/f/体.ttf"));
        }
    }

    // opentype.dat beside such a table: the face before the TAB is whole.
    COpenTypeAdjTable t;
    t.LoadText(a("楷書体\t1,2\t0.8\t1\n*明朝体\t0.25\n"));
    double v = 0, vals[4] = {};
    ASSERT_EQ(t.GetVals(a("楷書体").c_str(), vals), 1);
    EXPECT_DOUBLE_EQ(vals[2], 0.8);
    EXPECT_DOUBLE_EQ(vals[3], 1.0);
    ASSERT_EQ(t.GetStarValue(a("明朝体").c_str(), &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.25);

    // A long CP932 line is cut at a character boundary: 255 characters of
    // two bytes fill 510 of the 511 bytes.
    std::string longLine;
    for (int i = 0; i < 300; ++i) longLine += a("体");
    EXPECT_EQ(SplitTableLines(longLine + ",x", CharStep::kAnsi)[0], longLine.substr(0, 510));
}

TEST(FontTableName, FormatComesFromTheFileNamesExtension) {
    struct Case {
        const char* path;
        int kind;
    } cases[] = {
        {"fonts.ftf", 1},       {"FONTS.FTF", 1},        {"./t.ftf", 1},
        {"../v1.2/t.ftf", 1},   {"../v1.2/t.tbl", 0},    {"../v1.2/table", -1},
        {"C:\\a.b\\font", -1},  {"C:\\a.b\\font.Ftf", 1}, {"font.ftfx", 0},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FontTableNameKind(c.path), c.kind) << c.path;
}

TEST(FontTableText, LinesEndAtLineFeedOrEndOfFileByte) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitTableLines("a\r\n\r\nb"), (V{"a", "", "b"}));
    EXPECT_EQ(SplitTableLines("a\x1a" "b\n"), (V{"a", "b"}));
    // A line longer than 511 bytes is cut without splitting a character.
    std::string longLine;
    for (int i = 0; i < 200; ++i) longLine += "あ";
    EXPECT_EQ(SplitTableLines(longLine)[0].size(), 510u);
}

}  // namespace
