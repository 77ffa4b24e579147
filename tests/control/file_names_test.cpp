// Names in Japanese: file names written in a definition or a record (UTF-8
// text) reach the disk as written, and paths the host gives in the ANSI
// code page (CP932) keep working. Whole runs through OrlathMain4.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "orlath.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

const char kPage[] = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

// The record link, one block a page and a pattern that writes nothing, for
// an INCLUDE. BOGUS is no attribute: its definition error goes to the log.
const char kLink[] = "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"2)\r\nITEM=V,OUT\r\n>\r\n";
const char kNamingLink[] =
    "<DBLINKDEF\r\nNAME=LINK\r\nFILETYPE=CSV1(,\"2)\r\nOUTITEM\r\nREFNAME=OUT\r\n>\r\n"
    "ITEM=V,OUT\r\n>\r\n";
const char kParts[] =
    "<BLOCKDEF\r\nNAME=ONE\r\nSIZE=40,10\r\nPATTERNREF=P\r\nBOGUS=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=HIDDEN\r\nTYPE=DUMMY\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=P\r\nHITEMSET=V,HIDDEN\r\n>\r\n";

const char kMain[] =
    "<HEADER\r\nLISTFILE=一覧.lst\r\nERRLOG=記録.log\r\n>\r\n"
    "<INCLUDE\r\nFNAME=部品.inc\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=ページ%03d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=ONE,1\r\n>\r\n>\r\n";

class FileNamesTest : public runtest::InTempDir {
protected:
    // The run with the definition and data names (and the home folder) as
    // the host gives them.
    static int Main4(const std::string& ansiDef, const std::string& ansiData, const std::string& ansiHome = "")
    {
        std::string d = ansiDef, f = ansiData;
        return OrlathMain4(d.data(), f.data(), const_cast<char*>(""), 0, nullptr, ansiHome.c_str(), "");
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(m_dir)) {
            // The pitch log of text measurement is no file of the job's.
            if (e.path().filename() != "pitch_u.log") names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileNamesTest, JapaneseNamesOfTheDefinitionReachTheDisk)
{
    WriteFile("定義.def", kMain);
    WriteFile("部品.inc", std::string(kLink) + kParts);
    // Records without a name of their own: OUTFILE names the pages.
    WriteFile("データ.csv", "a,\r\nb,\r\n");
    EXPECT_EQ(Main4(Cp932("定義.def"), Cp932("データ.csv")), 0);
    std::vector<std::string> expected = {"データ.csv", "ページ001.utf", "ページ002.utf", "一覧.lst",
                                         "定義.def",   "記録.log",      "部品.inc"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(ReadFile("ページ001.utf"), kPage);
    EXPECT_EQ(ReadFile("ページ002.utf"), kPage);
    // The list names the pages as the converter opens them: ANSI text.
    EXPECT_EQ(ReadFile("一覧.lst"), Cp932("ページ001\r\nページ002\r\n"));
    // The log quotes the included file by its name.
    EXPECT_EQ(ReadFile("記録.log"), Cp932("［定義エラー］\t定義ファイル名:部品.inc, 行:10, コマンド番号:-1, "
                                          "コマンド:BOGUS=1\r\n"));
}

TEST_F(FileNamesTest, JapaneseNamesOfRecordsNameTheirPages)
{
    WriteFile("定義.def", kMain);
    WriteFile("部品.inc", std::string(kNamingLink) + kParts);
    WriteFile("データ.csv", "a,見積書\r\nb,請求書.utf\r\nc,ソース\r\n");
    EXPECT_EQ(Main4(Cp932("定義.def"), Cp932("データ.csv")), 0);
    // ".UTF" follows a name without ".utf"; "ソ" ends in the byte of '\' in
    // the ANSI code page and is still one character.
    EXPECT_EQ(ReadFile("見積書.UTF"), kPage);
    EXPECT_EQ(ReadFile("請求書.utf"), kPage);
    EXPECT_EQ(ReadFile("ソース.UTF"), kPage);
    EXPECT_EQ(ReadFile("一覧.lst"), Cp932("見積書\r\n請求書\r\nソース\r\n"));
}

// The host's folders are ANSI text; the names the definition puts in them
// are UTF-8 text. Both parts of each path reach the disk as written.
TEST_F(FileNamesTest, HostFoldersInTheAnsiCodePageTakeJapaneseNames)
{
    for (const char* folder : {"定義", "出力", "記録"}) fs::create_directory(folder);
    WriteFile("定義/部品.inc", std::string(kLink) + kParts);
    WriteFile("データ.csv", "a,\r\n");
    WriteFile("定義/定義.def", kMain);
    const std::string root = m_dir.string() + "/";
    VuskSetFilePath(Cp932(root + "定義\\").c_str(), "", Cp932(root + "出力\\").c_str(), "",
                    Cp932(root + "記録\\").c_str(), "");
    EXPECT_EQ(Main4(Cp932("定義/定義.def"), Cp932("データ.csv")), 0);
    EXPECT_EQ(ReadFile("出力/ページ001.utf"), kPage);
    EXPECT_TRUE(fs::exists("記録/記録.log"));
    EXPECT_EQ(ReadFile("一覧.lst"), Cp932("ページ001\r\n"));
}

// A host folder whose last character ends in the byte of '\' in CP932
// (表 is 0x95 0x5C, ソ 0x83 0x5C) takes its separator as any other folder
// does: the INCLUDE file is read from the definition folder, and the pages
// and the log go into their folders. A home folder so ended names its
// folder by @HOME. Before, the separator was taken as there already: the
// page and the log landed beside the folder (予定表ページ001.utf,
// 予定表記録.log), the INCLUDE was looked for as 予定表部品.inc, and @HOME
// was not defined at all. A folder given with its separator stays as it
// is.
TEST_F(FileNamesTest, HostFoldersEndingInTheByteOfABackslashKeepTheirSeparator)
{
    const std::string root = m_dir.string() + "/";
    const char kHomeMain[] =
        "<HEADER\r\nERRLOG=記録.log\r\n>\r\n"
        "<INCLUDE\r\nFNAME=%@HOME%部品.inc\r\n>\r\n"
        "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=ページ%03d.utf\r\n<BLOCKREF\r\nDBLINKREF=LINK\r\n"
        "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=ONE,1\r\n>\r\n>\r\n";
    struct Case {
        const char* folder;     // on disk
        const char* given;      // as the host gives it
    } cases[] = {{"予定表", "予定表"}, {"ソ", "ソ"}, {"出力", "出力"}, {"表示", "表示\\"}};
    WriteFile("データ.csv", "a,\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = c.folder;
        fs::create_directory(folder);
        WriteFile(folder + "/部品.inc", std::string(kLink) + kParts);
        WriteFile(folder + "/定義.def", kMain);
        const std::string given = Cp932(root + c.given);
        VuskSetFilePath(given.c_str(), "", given.c_str(), "", given.c_str(), "");
        EXPECT_EQ(Main4(Cp932(folder + "/定義.def"), Cp932("データ.csv")), 0);
        EXPECT_EQ(ReadFile(folder + "/ページ001.utf"), kPage);
        // The INCLUDE file is the definition folder's.
        const std::string folderPath = root + folder + "\\";
        const std::string log = "［定義エラー］\t定義ファイル名:" + folderPath +
                                "部品.inc, 行:10, コマンド番号:-1, コマンド:BOGUS=1\r\n";
        EXPECT_EQ(ReadFile(folder + "/記録.log"), Cp932(log));
        EXPECT_FALSE(fs::exists(folder + "ページ001.utf"));
        EXPECT_FALSE(fs::exists(folder + "記録.log"));
        ResetAllValue();

        // The home folder: @HOME is the folder and its separator.
        fs::remove(folder + "/ページ001.utf");
        fs::remove(folder + "/記録.log");
        WriteFile("home.def", kHomeMain);
        EXPECT_EQ(Main4(Cp932("home.def"), Cp932("データ.csv"), given), 0);
        EXPECT_EQ(ReadFile("ページ001.utf"), kPage);
        EXPECT_EQ(ReadFile("記録.log"), Cp932(log));
        fs::remove("ページ001.utf");
        fs::remove("記録.log");
    }
}

}  // namespace
