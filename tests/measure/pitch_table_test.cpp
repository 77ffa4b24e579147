#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "measure/pitch_test_env.h"
#include "platform/gdi_dc.h"
#include "support/log_lines.h"

namespace {

constexpr double kMinchoA = 77 / 128.0;

class PitchTable : public pitchtest::PitchTest {};

double Hankaku(char c, const char* font) { return GetHankakuPitch(static_cast<unsigned char>(c), font, 0); }

}  // namespace

// Font type 0: single bytes from the table plus the addend, the space half
// an em whatever the table says, double-byte characters one em.
TEST_F(PitchTable, FontTypeZeroFromTables) {
    g_PTbl.SetPitInfo(Path("fonts.tbl").c_str(), nullptr, Path("ascii.pit").c_str(), 0.125);
    ASSERT_EQ(0, g_PTbl.SetTbl());
    EXPECT_DOUBLE_EQ(kMinchoA + 0.125, Hankaku('A', "12"));
    EXPECT_DOUBLE_EQ(90 / 128.0 + 0.125, Hankaku('A', "13"));
    // By name as well as by number; '_' in front asks by name.
    EXPECT_DOUBLE_EQ(kMinchoA + 0.125, Hankaku('A', "MINCHO_N"));
    EXPECT_DOUBLE_EQ(0.5, Hankaku(' ', "12"));
    EXPECT_DOUBLE_EQ(1.0, GetZenkakuPitch(0xE6, 0xBC, "12", 0));
    // An unknown font keeps the half em of the lookup.
    EXPECT_DOUBLE_EQ(0.5 + 0.125, Hankaku('A', "99"));
}

// Font type 2 loads nothing and takes GetPitch as it stands: no addend,
// the space half an em.
TEST_F(PitchTable, FontTypeTwo) {
    ASSERT_EQ(0, ReadTable(Path("fonts.tbl").c_str(), Path("ascii.pit").c_str(), 1));
    g_PTbl.SetFontType(2);
    g_PTbl.SetPitInfo(Path("missing.tbl").c_str(), nullptr, nullptr, 0.25);
    ASSERT_EQ(0, g_PTbl.SetTbl());
    EXPECT_TRUE(g_PTbl.IsLoaded());
    EXPECT_DOUBLE_EQ(kMinchoA, Hankaku('A', "12"));
    EXPECT_DOUBLE_EQ(0.5, Hankaku(' ', "12"));
    EXPECT_DOUBLE_EQ(kMinchoA, Hankaku('A', "MINCHO_N"));
}

// The tables are loaded once per run; ResetPitInfo starts the next run.
TEST_F(PitchTable, LoadsOncePerRun) {
    LoadStandard();
    g_FontMap.Reset();
    EXPECT_EQ(0, g_PTbl.SetTbl());
    EXPECT_EQ(0u, g_FontMap.Size());
    g_PTbl.ResetPitInfo();
    EXPECT_FALSE(g_PTbl.IsLoaded());
    EXPECT_EQ(-1, g_PTbl.GetAsciiRet());
    LoadStandard();
    EXPECT_NE(0u, g_FontMap.Size());
}

// A second SetPitInfo changes nothing once a font table is named;
// ResetPitInfo makes it effective again.
TEST_F(PitchTable, SetPitInfoOncePerRun) {
    g_PTbl.SetPitInfo("C:\\tbl\\first.tbl", "kana.pit", "C:\\pit\\ascii.pit", 0.5);
    g_PTbl.SetPitInfo("second.tbl", "kana2.pit", "other.pit", 0.25);
    EXPECT_STREQ("C:\\tbl\\first.tbl", g_PTbl.FontTableFile().c_str());
    EXPECT_STREQ("C:\\pit\\ascii.pit", g_PTbl.AsciiPitchFile().c_str());
    EXPECT_STREQ("C:\\pit\\spacepit.tbl", g_PTbl.SpaceTableFile().c_str());
    EXPECT_STREQ("kana.pit", g_PTbl.KanaPitchFile(0).c_str());
    EXPECT_DOUBLE_EQ(0.5, g_PTbl.GetAddend());
    g_PTbl.ResetPitInfo();
    EXPECT_EQ(nullptr, g_PTbl.FontTableFile().c_str());
    g_PTbl.SetPitInfo("second.tbl", nullptr, "D:other.pit", 0.25);
    EXPECT_STREQ("second.tbl", g_PTbl.FontTableFile().c_str());
    EXPECT_STREQ("D:spacepit.tbl", g_PTbl.SpaceTableFile().c_str());
    EXPECT_EQ(nullptr, g_PTbl.KanaPitchFile(0).c_str());
    // A bare name has the spacing table in the current folder.
    g_PTbl.ResetPitInfo();
    g_PTbl.SetPitInfo(nullptr, nullptr, "a", 0);
    EXPECT_STREQ("spacepit.tbl", g_PTbl.SpaceTableFile().c_str());
}

// The PITCH attributes, with and without the host's table folder.
TEST_F(PitchTable, PitchAttributes) {
    g_PTbl.ApplyPitchAttr(ATR_PITCHASCII, {"C:\\p\\ascii.pit", "C:\\p\\ascii2.pit"});
    g_PTbl.ApplyPitchAttr(ATR_PITCHKANA, {"kana1.pit", "kana2.pit"});
    g_PTbl.ApplyPitchAttr(ATR_PITCHSUJI, {"suji.pit"});
    g_PTbl.ApplyPitchAttr(ATR_PITCHMODE, {"1"});
    EXPECT_STREQ("C:\\p\\ascii.pit", g_PTbl.AsciiPitchFile().c_str());
    EXPECT_STREQ("C:\\p\\ascii2.pit", g_PTbl.AsciiPitchFile2().c_str());
    EXPECT_STREQ("C:\\p\\spacepit.tbl", g_PTbl.SpaceTableFile().c_str());
    EXPECT_STREQ("kana2.pit", g_PTbl.KanaPitchFile(1).c_str());
    EXPECT_STREQ("suji.pit", g_PTbl.SujiPitchFile(0).c_str());
    EXPECT_EQ(nullptr, g_PTbl.SujiPitchFile(1).c_str());

    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strTblDir = "E:\\tables\\";
    g_PTbl.ApplyPitchAttr(ATR_PITCHASCII, {"C:\\p\\new.pit"});
    EXPECT_STREQ("E:\\tables\\new.pit", g_PTbl.AsciiPitchFile().c_str());
    EXPECT_EQ(nullptr, g_PTbl.AsciiPitchFile2().c_str());
    EXPECT_STREQ("E:\\tables\\spacepit.tbl", g_PTbl.SpaceTableFile().c_str());

    // Through the parser's record, as the definition reader hands it over.
    CDefParser parser;
    parser.SetStringAttr(ATR_FONTTBL, "D:\\x\\fonts.tbl");
    EXPECT_EQ(0, g_PTbl.SetAttr(&parser));
    EXPECT_STREQ("E:\\tables\\fonts.tbl", g_PTbl.FontTableFile().c_str());
}

// With a host table type the table is read as a font list (flags 17)
// whatever its name; otherwise the name decides.
TEST_F(PitchTable, HostTableType) {
    g_PrgMode.m_nTblType = 1;
    g_PrgMode.m_pszTblName = Path("fonts_list.txt");
    g_PTbl.SetPitInfo(nullptr, nullptr, Path("ascii.pit").c_str(), 0);
    ASSERT_EQ(0, g_PTbl.SetTbl());
    ASSERT_NE(nullptr, g_FontMap.FindByKey("12"));
    EXPECT_DOUBLE_EQ(kMinchoA, Hankaku('A', "12"));
    EXPECT_EQ(nullptr, g_FontMap.FindByKey("1"));  // the Japanese section is not read
}

// A table that cannot be opened is reported and leaves half an em; a
// missing spacing table is reported and keeps the table's widths.
TEST_F(PitchTable, FailedTableReadsAreReported) {
    g_PTbl.SetPitInfo(Path("missing.tbl").c_str(), nullptr, Path("ascii.pit").c_str(), 0);
    EXPECT_EQ(0, g_PTbl.SetTbl());
    EXPECT_EQ(-1, g_PTbl.GetAsciiRet());
    EXPECT_DOUBLE_EQ(0.5, Hankaku('A', "12"));
    std::string log = ErrorLog();
    EXPECT_EQ(log, "[Open Error] " + runtest::Cp932("フォントテーブル") + " / FileName:" + Path("missing.tbl") + "\r\n");

    g_PTbl.ResetPitInfo();
    std::filesystem::remove(m_dir / "spacepit.tbl");
    g_PTbl.SetPitInfo(Path("fonts.tbl").c_str(), nullptr, Path("ascii.pit").c_str(), 0);
    EXPECT_EQ(0, g_PTbl.SetTbl());
    EXPECT_EQ(-2, g_PTbl.GetAsciiRet());
    EXPECT_DOUBLE_EQ(kMinchoA, Hankaku('A', "12"));
    log = ErrorLog();
    EXPECT_TRUE(testlog::HasLine(log, "[Open Error] " + runtest::Cp932("スペースピッチテーブル") + " / FileName:" + Path("spacepit.tbl")));

    // A run that names no table has nothing to report.
    g_PTbl.ResetPitInfo();
    std::filesystem::remove(m_dir / "ERR_u.LOG");
    EXPECT_EQ(0, g_PTbl.SetTbl());
    EXPECT_EQ(-1, g_PTbl.GetAsciiRet());
    EXPECT_EQ("", ErrorLog());
}

// Font type 1: the table name is needed; a failing load returns its code
// minus 1100 and stays unloaded.
TEST_F(PitchTable, FontTypeOneLoad) {
    g_PTbl.SetFontType(1);
    EXPECT_EQ(-1001, g_PTbl.SetTbl());
    g_PTbl.SetPitInfo(Path("missing.tbl").c_str(), nullptr, nullptr, 0);
    EXPECT_EQ(-1101, g_PTbl.SetTbl());
    EXPECT_FALSE(g_PTbl.IsLoaded());

    g_PrgMode.m_pszTblName = Path("fonts.tbl");  // the host's name comes first
    EXPECT_EQ(0, g_PTbl.SetTbl());
    EXPECT_TRUE(g_PTbl.IsLoaded());
    EXPECT_TRUE(std::filesystem::exists(m_dir / "TTFPITCH.ptb"));
    EXPECT_NE(nullptr, g_FontMap.FindByKey("12"));
}

// Font type 1 measures each font's double-byte characters in that font's
// face; a font without an entry falls back to "ＭＳ Ｐ明朝".
TEST_F(PitchTable, DoubleByteCharactersInTheirOwnFont) {
    auto dc = std::make_unique<OrlathDeviceContext>(96, 96);
    LoadStandard();
    g_PTbl.SetFontType(1);
    g_PTbl.SetDC(dc.get());
    const std::string small = "ァ";  // narrow in the proportional face
    double fixed = g_PTbl.GetMbCharPitch(small, "13", 0);        // IPAGothic
    double proportional = g_PTbl.GetMbCharPitch(small, "14", 0); // IPAPGothic
    double fallback = g_PTbl.GetMbCharPitch(small, "99", 0);
    // The font is made 1000 units high as a cell, so a full-width
    // character is somewhat under one em.
    EXPECT_GT(fixed, 0.85);
    EXPECT_LE(fixed, 1.0);
    EXPECT_LT(proportional, fixed * 0.9);
    EXPECT_GT(proportional, 0.3);
    EXPECT_NE(proportional, fallback);
    // Through the character pitch as the composer asks for it.
    SetPitchFont("14", nullptr, nullptr);
    double p = 0;
    EXPECT_EQ(1, GetCharPitch("ァ", "14", 0, &p));
    EXPECT_DOUBLE_EQ(proportional, p);
    // Without a device context the character counts one em.
    g_PTbl.SetDC(nullptr);
    EXPECT_DOUBLE_EQ(1.0, g_PTbl.GetMbCharPitch(small, "14", 0));
}

// A face with style words is measured in the face without them: the words
// give weight and slant, not a face name the fonts do not know.
TEST_F(PitchTable, DoubleByteFaceWithStyleWords) {
    auto dc = std::make_unique<OrlathDeviceContext>(96, 96);
    runtest::WriteFile(m_dir / "styled.tbl",
                       "14:PGOTHIC_N,PGOTHIC,IPAPGothic\n15:PGOTHICB_N,PGOTHIC,IPAPGothic Bold\n"
                       "16:PGOTHICI_N,PGOTHIC,IPAPGothic Italic\n");
    ASSERT_EQ(0, ReadTable(Path("styled.tbl").c_str(), Path("ascii.pit").c_str(), 5));
    g_PTbl.SetFontType(1);
    g_PTbl.SetDC(dc.get());
    const std::string small = "ァ";
    const double plain = g_PTbl.GetMbCharPitch(small, "14", 0);
    EXPECT_LT(plain, 0.8);  // the proportional face's narrow small letter
    EXPECT_DOUBLE_EQ(plain, g_PTbl.GetMbCharPitch(small, "15", 0));
    EXPECT_DOUBLE_EQ(plain, g_PTbl.GetMbCharPitch(small, "16", 0));
    EXPECT_EQ(dc->SelectedFont(), nullptr);
    EXPECT_EQ(dc->MapMode(), platform::kMmText);  // the mapping mode is put back
}

// The debug level writes each lookup to the error log.
TEST_F(PitchTable, DebugLines) {
    LoadStandard();
    g_PrgMode.m_nDebugMode = 2;
    Hankaku('A', "12");
    GetZenkakuPitch(0xE6, 0xBC, "12", 0);
    std::string log = ErrorLog();
    EXPECT_TRUE(testlog::HasLine(log, "GetPitch::c1=A, c2=0, font=12, tblpos=1"));
    EXPECT_TRUE(testlog::HasLine(log, "GetPitch::m_AsciiRet=0, m_FontType=0"));
}

TEST(FontTblVusk, EmptyTableYieldsTheRequestedName) {
    CFontTblVusk table;
    std::string face, trunc = "keep";
    EXPECT_EQ(nullptr, table.SearchFname(face, trunc, "Arial", 0));
    EXPECT_EQ("Arial", face);
    EXPECT_EQ("keep", trunc);
}

// PITCH lines as the definition reader hands them over; other attributes
// are ignored without a definition error.
TEST_F(PitchTable, PitchLinesThroughTheParser) {
    CDefParser p;
    p.SetFileName("a.def");
    p.PushObj(&g_PTbl);
    int n = 0;
    for (const char* line : {"PITCHASCII=C:\\p\\a.pit, C:\\p\\b.pit", "FONTTBL=\"C:\\t\\f.tbl\"",
                             "PITCHSUJI=s1.pit,s2.pit", "XPOS=1,L,P,L"}) {
        p.SetLine(line);
        p.SetLineNo(++n);
        p.Step();
    }
    EXPECT_STREQ("C:\\p\\a.pit", g_PTbl.AsciiPitchFile().c_str());
    EXPECT_STREQ("C:\\p\\b.pit", g_PTbl.AsciiPitchFile2().c_str());
    EXPECT_STREQ("C:\\p\\spacepit.tbl", g_PTbl.SpaceTableFile().c_str());
    EXPECT_STREQ("C:\\t\\f.tbl", g_PTbl.FontTableFile().c_str());
    EXPECT_STREQ("s2.pit", g_PTbl.SujiPitchFile(1).c_str());
    EXPECT_EQ("", ErrorLog());
}
