// The converter's settings: the settings INI file, the setters, the
// separator rules and the discovery of the pitch and macro folders.
#include <gtest/gtest.h>

#include <cstdlib>

#include "eps_environment.h"
#include "settings_lines.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

class EpsEnvironmentTest : public InScratchFolder {
protected:
    EpsEnvironment Read(const std::string& text) {
        WriteFile(Path("conv.ini"), text);
        EpsEnvironment env;
        EXPECT_EQ(0, env.ReadIniFile("conv.ini"));
        return env;
    }
};

TEST_F(EpsEnvironmentTest, SettingsKeysAndTheirRules) {
    EpsEnvironment env = Read(
        "MIDALL=y.lst // list\r\n"
        "// BMP=ignored\r\n"
        "BMP = C:\\out\r\n"
        "MID=D:\r\n"
        "PITCHPATH=\\tables\\\r\n"
        "HOMEPATH=C:\\My Files\r\n"
        "PITCHTBL=fonts.tbl\r\n"
        "PAPERSIZE = A3\r\n"
        "UNKNOWN=1\r\n"
        "midall=lower-case keys are other keys\r\n");
    EXPECT_EQ("y.lst", env.GetListFile());
    EXPECT_EQ("C:\\out\\", env.GetEpsPath());
    EXPECT_EQ("D:", env.GetMidPath());
    EXPECT_EQ("\\tables\\", env.GetPitchPath());
    // Blanks inside a value stay: the folder keeps its name.
    EXPECT_EQ("C:\\My Files\\", env.GetHomePath());
    EXPECT_EQ("fonts.tbl", env.GetFontTableName());
    EXPECT_EQ(EpsEnvironment::kPaperA3, env.GetPaperCode());
    EXPECT_EQ("\\tables\\fonts.tbl", env.GetFontTablePath());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EpsEnvironmentTest, KeyRule) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"KEY=value", "KEY", "value"},        {"  KEY \t= =  value  ", "KEY", "value"},
        {"KEY", "KEY", ""},                   {"KEY other=value", "KEY", ""},
        {"KEY=a b\tc", "KEY", "a b\tc"},      {"KEY==x=y", "KEY", "x=y"},
        {"=value", "", "value"},              {"KEY=", "KEY", ""},
    };
    for (const Case& c : cases) {
        std::string key = "?", value = "?";
        SplitSettingsKey(c.line, key, value);
        EXPECT_EQ(c.key, key) << c.line;
        EXPECT_EQ(c.value, value) << c.line;
    }
}

TEST_F(EpsEnvironmentTest, LineRule) {
    static const char kBytes[] = "  A=1  // note\r\n\r\n\n// comment\rB=2\0C=3\x1a\x1a  \t\nD=4";
    const std::string bytes(kBytes, sizeof kBytes - 1);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    std::string_view raw;
    while (NextRawSettingsLine(bytes, pos, raw)) lines.push_back(CleanSettingsLine(raw));
    EXPECT_EQ((std::vector<std::string>{"A=1", "", "B=2", "C=3", "", "D=4"}), lines);
    // A line of any length stays whole.
    std::string longLine(5000, 'x');
    pos = 0;
    ASSERT_TRUE(NextRawSettingsLine(longLine, pos, raw));
    EXPECT_EQ(longLine, CleanSettingsLine(raw));
}

TEST_F(EpsEnvironmentTest, PaperSizeOfTheFileKeepsAnUnknownPaper) {
    EpsEnvironment env;
    env.SetPaperName("B5");
    WriteFile(Path("a.ini"), "PAPERSIZE=Letter\r\n");
    env.ReadIniFile("a.ini");
    EXPECT_EQ(EpsEnvironment::kPaperB5, env.GetPaperCode());
    // The setter takes any other text as no paper.
    env.SetPaperName("Letter");
    EXPECT_EQ(EpsEnvironment::kPaperNone, env.GetPaperCode());
    const struct {
        const char* name;
        int code;
    } papers[] = {{"B4", 1}, {"A3", 2}, {"B3", 3}, {"A5", 4}, {"B5", 5}, {"a3", 0}, {"A3 ", 0}, {nullptr, 0}};
    for (const auto& p : papers) {
        env.SetPaperName(p.name);
        EXPECT_EQ(p.code, env.GetPaperCode()) << (p.name ? p.name : "null");
    }
    env.SetPaperName("B4");
    EXPECT_TRUE(env.IsB4());
    EXPECT_FALSE(env.IsA3());
}

TEST_F(EpsEnvironmentTest, EmptyFolderValuesLeaveTheFieldsUnset) {
    EpsEnvironment env = Read("BMP=C:\\out\r\nBMP=\r\nMID=\r\nPITCHPATH=\r\nHOMEPATH=\r\nPITCHTBL=\r\nMIDALL=\r\n");
    EXPECT_EQ("C:\\out\\", env.GetEpsPath());
    EXPECT_EQ("", env.GetMidPath());
    EXPECT_EQ("PITCH\\", env.GetPitchPath());
    EXPECT_EQ("", env.GetHomePath());
    // An emptied table name falls back to the default after reading.
    EXPECT_EQ("EPSFONT.TBL", env.GetFontTableName());
    EXPECT_EQ("", env.GetListFile());
}

TEST_F(EpsEnvironmentTest, OnlyTheFirst2048BytesCount) {
    std::string head = "MIDALL=a.lst\r\n";
    std::string filler = "// " + std::string(2048 - head.size() - 3 - 2, '-') + "\r\n";
    ASSERT_EQ(2048u, head.size() + filler.size());
    EpsEnvironment env = Read(head + filler + "BMP=C:\\late\r\n");
    EXPECT_EQ("a.lst", env.GetListFile());
    EXPECT_EQ("", env.GetEpsPath());

    // A line that the limit cuts is dropped, not used cut short.
    std::string lead = "MIDALL=b.lst\r\n//" + std::string(2048 - 14 - 2 - 2 - 10, ' ') + "\r\n";
    EpsEnvironment cut = Read(lead + "HOMEPATH=C:\\a\\long\\folder\r\n");
    EXPECT_EQ("b.lst", cut.GetListFile());
    EXPECT_EQ("", cut.GetHomePath());

    // A line that ends exactly at the limit is whole.
    std::string exact = std::string(2048 - 12, ' ') + "MIDALL=c.lst";
    EpsEnvironment whole = Read(exact + "\r\nBMP=x\r\n");
    EXPECT_EQ("c.lst", whole.GetListFile());
    EXPECT_EQ("", whole.GetEpsPath());
}

TEST_F(EpsEnvironmentTest, ValuesOfAnyLength) {
    std::string folder = "C:\\" + std::string(300, 'f');
    EpsEnvironment env = Read("MID=" + folder + "\r\n");
    EXPECT_EQ(folder + "\\", env.GetMidPath());
}

TEST_F(EpsEnvironmentTest, SettingsFileNotGiven) {
    EpsEnvironment env;
    EXPECT_EQ(-1, env.ReadIniFile(nullptr));
    EXPECT_EQ(-1, env.ReadIniFile(""));
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ("INIファイルが設定されていません", Messages()[0].text);
    EXPECT_EQ("ERROR!!", Messages()[0].caption);
}

TEST_F(EpsEnvironmentTest, SettingsFileNotFound) {
    EpsEnvironment env;
    EXPECT_EQ(-1, env.ReadIniFile("missing-vostrel.ini"));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("missing-vostrel.iniファイルが見つかりません", Messages()[0].text);
    EXPECT_EQ("ERROR!!", Messages()[0].caption);
}

TEST_F(EpsEnvironmentTest, SettingsFileFoundAlongPathAndWithoutRegardToCase) {
    WriteFile(Path("bin/Conv.INI"), "MIDALL=path.lst\r\n");
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (Path("bin").string() + ":" + oldPath).c_str(), 1);
    EpsEnvironment env;
    int result = env.ReadIniFile("conv.ini");
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(0, result);
    EXPECT_EQ("path.lst", env.GetListFile());
}

TEST_F(EpsEnvironmentTest, PageSizeText) {
    EpsEnvironment env;
    EXPECT_EQ("595.2756 841.8898", env.GetPageSizeText());
    env.SetPageSize(257, 364);
    EXPECT_EQ("728.5039 1031.8110", env.GetPageSizeText());
    env.SetPageSize(257, 0);
    EXPECT_EQ("595.2756 841.8898", env.GetPageSizeText());
}

TEST_F(EpsEnvironmentTest, SeparatorRulesOfTheSetters) {
    EpsEnvironment env;
    env.SetHomePath("C:");
    EXPECT_EQ("C:\\", env.GetHomePath());  // a colon does not count for home folders
    EXPECT_EQ("C:\\PITCH\\", env.GetPitchPath());
    env.SetHomePath("/srv/orlath/");
    EXPECT_EQ("/srv/orlath/", env.GetHomePath());
    // A CP932 character whose second byte is 0x5C is no separator.
    env.SetHomePath("C:\\\x95\x5c");
    EXPECT_EQ("C:\\\x95\x5c\\", env.GetHomePath());

    env.SetFilePaths("m", "C:");
    EXPECT_EQ("m", env.GetExplicitMacroPath());
    EXPECT_EQ("C:", env.GetPitchPath());
    env.SetFilePaths("macro", "pitch\\");
    EXPECT_EQ("macro\\", env.GetExplicitMacroPath());
    EXPECT_EQ("pitch\\", env.GetPitchPath());
    env.SetFilePaths(nullptr, "");
    EXPECT_EQ("", env.GetExplicitMacroPath());
    EXPECT_EQ("", env.GetPitchPath());
}

TEST_F(EpsEnvironmentTest, EnvPathSetsHomeTableAndMode) {
    EpsEnvironment env;
    EXPECT_EQ("PITCH\\EPSFONT.TBL", env.GetFontTablePath());
    env.SetEnvPath("C:\\home", "/tables/full/EPSFONT.TBL");
    EXPECT_EQ(1, env.GetEnvMode());
    EXPECT_EQ("C:\\home\\", env.GetHomePath());
    EXPECT_EQ("C:\\home\\PITCH\\", env.GetPitchPath());
    EXPECT_EQ("/tables/full/EPSFONT.TBL", env.GetFontTablePath());

    // A null table keeps the stored one and its mode; an empty home changes
    // no folder.
    env.SetOldEnvPath("", nullptr);
    EXPECT_EQ(1, env.GetEnvMode());
    EXPECT_EQ("C:\\home\\", env.GetHomePath());
    EXPECT_EQ("/tables/full/EPSFONT.TBL", env.GetFontTablePath());

    // SetHomePath leaves mode and table alone.
    env.SetHomePath("D:\\other");
    EXPECT_EQ(1, env.GetEnvMode());
    EXPECT_EQ("D:\\other\\PITCH\\", env.GetPitchPath());
    EXPECT_EQ("/tables/full/EPSFONT.TBL", env.GetFontTablePath());
}

// A caller without a table of its own (null) leaves the converter's table
// where it is found: in the pitch folder without a mode, as its host named
// it with one. (The mode became 1 and the table the name as stored, a bare
// name that no folder holds, so that no table was read.)
TEST_F(EpsEnvironmentTest, NullTableKeepsTheTableWhereItIsFound) {
    EpsEnvironment env;
    env.SetFilePaths("/lib/", "/lib/PITCH/");
    env.SetEnvPath("/job/home/", nullptr);
    EXPECT_EQ(0, env.GetEnvMode());
    EXPECT_EQ("/job/home/", env.GetHomePath());
    EXPECT_EQ("/lib/PITCH/EPSFONT.TBL", env.GetFontTablePath());
    env.SetEnvPath(nullptr, "/lib/PITCH/OWN.TBL");
    env.SetEnvPath("/job/home/", nullptr);
    EXPECT_EQ(1, env.GetEnvMode());
    EXPECT_EQ("/lib/PITCH/OWN.TBL", env.GetFontTablePath());
    // An empty name is a name: no table.
    env.SetEnvPath("/job/home/", "");
    EXPECT_EQ("", env.GetFontTablePath());
}

TEST_F(EpsEnvironmentTest, PitchTblAsAFullPathAfterSetEnvPath) {
    EpsEnvironment env;
    env.SetEnvPath("C:\\home\\", "EPSFONT.TBL");
    WriteFile(Path("c.ini"), "PITCHTBL=/srv/tables/EPSFONT.TBL\r\nPITCHPATH=/elsewhere\r\n");
    ASSERT_EQ(0, env.ReadIniFile("c.ini"));
    EXPECT_EQ("/srv/tables/EPSFONT.TBL", env.GetFontTablePath());
    // With a mode set NIVRA.INI is not consulted.
    WriteNivra(m_dir.string());
    WriteFile(Path("PITCH/EPSFONT.TBL"), "1:_X\r\n");
    env.FindPitchPath();
    EXPECT_EQ("/elsewhere\\", env.GetPitchPath());
}

TEST_F(EpsEnvironmentTest, ExplicitFoldersStayAgainstLaterHomeFolders) {
    EpsEnvironment env;
    env.SetFilePaths("/macro", "/pitch");
    env.SetEnvPath("/home", "t.tbl");
    EXPECT_EQ("/home\\", env.GetHomePath());
    EXPECT_EQ("t.tbl", env.GetFontTableName());
    EXPECT_EQ("/pitch\\", env.GetPitchPath());
    EXPECT_EQ("/macro\\", env.GetMacroPath());
}

TEST_F(EpsEnvironmentTest, PitchFolderDiscoveryOrder) {
    // 1. The program folder of NIVRA.INI, when its PITCH folder holds the
    //    font table (the name matched without regard to case).
    WriteNivra(Path("prog").string());
    WriteFile(Path("prog/PITCH/EPSFONT.TBL"), "12:_Ryumin-Light-83pv-RKSJ-H\r\n");
    WriteFile(Path("pitch/epsfont.tbl"), "12:_Ryumin-Light-83pv-RKSJ-H\r\n");
    {
        EpsEnvironment env;
        env.FindPitchPath();
        EXPECT_EQ(Path("prog").string() + "\\PITCH\\", env.GetPitchPath());
    }
    // 2. Otherwise "pitch\" below the current folder.
    fs::remove(Path("prog/PITCH/EPSFONT.TBL"));
    {
        EpsEnvironment env;
        env.FindPitchPath();
        EXPECT_EQ("pitch\\", env.GetPitchPath());
    }
    // 3. Nothing found: the folder stays as NIVRA.INI made it.
    fs::remove(Path("pitch/epsfont.tbl"));
    {
        EpsEnvironment env;
        env.FindPitchPath();
        EXPECT_EQ(Path("prog").string() + "\\PITCH\\", env.GetPitchPath());
    }
    // 4. Explicit folders are not replaced by NIVRA.INI, and one that holds
    //    the table stands.
    WriteFile(Path("mine/epsfont.tbl"), "");
    {
        EpsEnvironment env;
        env.SetFilePaths(Path("macros").c_str(), Path("mine").c_str());
        env.FindPitchPath();
        EXPECT_EQ(Path("mine").string() + "\\", env.GetPitchPath());
    }
    // 5. Without NIVRA.INI the default folder stands when it holds the table.
    fs::remove(Path("windows/NIVRA.INI"));
    WriteFile(Path("PITCH/EPSFONT.TBL"), "");
    {
        EpsEnvironment env;
        env.FindPitchPath();
        EXPECT_EQ("PITCH\\", env.GetPitchPath());
        EXPECT_EQ("PITCH\\EPSFONT.TBL", env.GetFontTablePath());
    }
}

TEST_F(EpsEnvironmentTest, MacroFolderOrder) {
    EpsEnvironment env;
    EXPECT_EQ("", env.GetMacroPath());
    env.SetHomePath(Path("home").c_str());
    WriteFile(Path("home/PITCH/EPSMACRO.DAT"), "%pitch\r\n");
    EXPECT_EQ(Path("home").string() + "\\PITCH\\", env.GetMacroPath());
    WriteFile(Path("home/EpsMacro.dat"), "%home\r\n");
    EXPECT_EQ(Path("home").string() + "\\", env.GetMacroPath());
    // Without a home folder that holds them: the current folder.
    EpsEnvironment bare;
    WriteFile(Path("EPSMACRO.DAT"), "%here\r\n");
    EXPECT_EQ("", bare.GetMacroPath());
    // Explicit folders win.
    env.SetFilePaths("/opt/macros", "/opt/pitch");
    EXPECT_EQ("/opt/macros\\", env.GetMacroPath());
}

TEST_F(EpsEnvironmentTest, TitleOffsetsAndBaseLine) {
    EpsEnvironment env;
    env.SetTitle("Sheet 1");
    EXPECT_EQ("Sheet 1", env.GetTitle());
    env.SetTitle(nullptr);
    EXPECT_EQ("", env.GetTitle());
    env.SetOffset(1.5, -2);
    EXPECT_EQ(1.5, env.GetOffsetX());
    EXPECT_EQ(-2, env.GetOffsetY());

    EXPECT_EQ(0, env.GetBaseLineMode());
    EXPECT_TRUE(env.SetBaseLine("0123456789", "base.tbl"));
    EXPECT_EQ(1, env.GetBaseLineMode());
    EXPECT_FALSE(env.SetBaseLine("0123", "base.tbl"));  // loaded once
    EXPECT_EQ("0123", env.GetBaseLineName());
    EXPECT_TRUE(env.SetBaseLine("0123", "other.tbl"));
    EXPECT_EQ("other.tbl", env.GetBaseLineFile());
}

}  // namespace
