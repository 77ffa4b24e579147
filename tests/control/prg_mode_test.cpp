/*
 * Drives the global g_PrgMode and g_ErrLog through header attributes, Reset and ResetAll, the
 * trigger-item list, the list file, output renaming and the output-name table. Each test works in
 * a temporary folder and checks fields or written files. Because the state is global, a value set
 * in one step of a test carries into the next step of the same test. For example, m_cOption is set
 * by hand and then has the EPSCNVT value ORed in.
 */
#include <cmath>
#include <filesystem>

#include "definition/def_codes.h"
#include "control/error_log.h"
#include "control/prg_mode.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

// Attr expects 0 from every attribute it applies, including an unknown code.
class PrgModeTest : public runtest::InTempDir {
protected:
    void Attr(int code, const std::string& text, std::vector<std::string> tokens = {})
    {
        EXPECT_EQ(g_PrgMode.ApplyHeaderAttr(code, text, tokens), 0);
    }
};

TEST_F(PrgModeTest, UnitsTakeTheirLetterAndFactor)
{
    struct Case { const char* text; char letter; double factor; } cases[] = {
        {"P", 'P', 25.4 / 72.0}, {"p", 'M', 1.0}, {"I", 'I', 25.4}, {"Q", 'Q', 0.25},
        {"H", 'H', 0.25}, {"M", 'M', 1.0}, {"X", 'M', 1.0}, {"", 'M', 1.0},
    };
    for (const Case& c : cases) {
        Attr(ATR_POSUNIT, c.text);
        EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, c.letter) << c.text;
        EXPECT_DOUBLE_EQ(g_PrgMode.m_Units.m_dPosFactor, c.factor) << c.text;
    }
    // The gap and character-size units take the same letters as the position unit, each into a
    // factor of its own.
    Attr(ATR_GAPUNIT, "I");
    Attr(ATR_CSZUNIT, "Q");
    EXPECT_DOUBLE_EQ(g_PrgMode.m_Units.m_dGapFactor, 25.4);
    EXPECT_DOUBLE_EQ(g_PrgMode.m_Units.m_dCszFactor, 0.25);
    EXPECT_NEAR(25.4 / 72.0, 0.3527777, 1e-6);
}

TEST_F(PrgModeTest, HeaderAttributes)
{
    // "TL" and "XY" both give 1, while "NOP" gives 2.
    Attr(ATR_TPOS, "TL");
    EXPECT_EQ(g_PrgMode.m_cTPos, 1);
    Attr(ATR_TPOS, "XY");
    EXPECT_EQ(g_PrgMode.m_cTPos, 1);
    Attr(ATR_TPOS, "NOP");
    EXPECT_EQ(g_PrgMode.m_cTPos, 2);

    // Of the two texts, only CLIPBASE sets the mark to 1.
    Attr(ATR_EPSBASE, "OTHER");
    EXPECT_EQ(g_PrgMode.m_cEpsBase, 0);
    Attr(ATR_EPSBASE, "CLIPBASE");
    EXPECT_EQ(g_PrgMode.m_cEpsBase, 1);

    // EPSCNVT sets the low bits and keeps what is already there: 0x10 | 5 = 0x15.
    g_PrgMode.m_cOption = 0x10;   // from the option letter
    Attr(ATR_EPSCNVT, "5");
    EXPECT_EQ(g_PrgMode.m_cOption, 0x15);

    // The first token is the count, and the tokens after it alternate between item and source.
    // With tokens 2,A,B,C,D the items are A and C, and the sources are B and D.
    Attr(ATR_FONTCHG, "2", {"2", "A", "B", "C", "D"});
    ASSERT_EQ(g_PrgMode.m_nFontChg, 2);
    EXPECT_EQ(g_PrgMode.m_pszFontChgItem, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(g_PrgMode.m_pszFontChgSrc, (std::vector<std::string>{"B", "D"}));
    // A count beyond the pairs given stays inside the tokens.
    Attr(ATR_FONTCHG, "3", {"3", "A", "B"});
    // The count sizes the vectors. With count 3 and one pair given, the missing entries are empty
    // strings.
    EXPECT_EQ(g_PrgMode.m_pszFontChgItem, (std::vector<std::string>{"A", "", ""}));

    // The first token is the source font, and the tokens after it are the items. With a single
    // token, item 0 is empty.
    Attr(ATR_SPCFONT, "SRC", {"SRC"});
    EXPECT_EQ(g_PrgMode.m_pszSpcFont, "SRC");
    EXPECT_EQ(g_PrgMode.m_pszSpcFontItem[0], "");
    Attr(ATR_SPCFONT, "S,T1,T2", {"S", "T1", "T2"});
    EXPECT_EQ(g_PrgMode.m_pszSpcFontItem[1], "T2");

    Attr(ATR_POFFSET, "1.5,-2", {"1.5", "-2"});
    EXPECT_DOUBLE_EQ(g_PrgMode.m_dOfs[0], 1.5);
    EXPECT_DOUBLE_EQ(g_PrgMode.m_dOfs[1], -2.0);

    Attr(ATR_NOTCHKLIM, "0");
    EXPECT_EQ(g_PrgMode.m_nNoLimit, 0);
    // A count of 3 is stored as 0x11, not as 3.
    Attr(ATR_NOTCHKLIM, "3");
    EXPECT_EQ(g_PrgMode.m_nNoLimit, 0x11);

    Attr(ATR_DXFCHK, "0");
    Attr(ATR_PHOTOCHK, "2");
    EXPECT_EQ(g_PrgMode.m_cDataChk, 2);
    // The values accumulate: 1 then 4 leaves 5.
    Attr(ATR_TEXTBOX, "1");
    Attr(ATR_TEXTBOX, "4");
    EXPECT_EQ(g_PrgMode.m_cTextBox, 5);

    // ERRMODE and ERRDSP are stored in g_ErrLog, not in g_PrgMode.
    Attr(ATR_ERRMODE, "1000");
    Attr(ATR_ERRDSP, "7");
    EXPECT_EQ(g_ErrLog.m_nErrMode, 1000);
    EXPECT_EQ(g_ErrLog.m_nErrDsp, 7);
    // Only the leading digits count, so "12abc" gives 12. Text with no digits, such as "x" for
    // APSELECT, gives 0.
    Attr(ATR_TOEPS, "12abc");
    EXPECT_EQ(g_PrgMode.m_cToEps, 12);
    Attr(ATR_APSELECT, "x");
    EXPECT_EQ(g_PrgMode.m_cApSelect, 0);
    Attr(ATR_FIGFILE, "a,b", {"a", "b"});
    EXPECT_EQ(g_PrgMode.m_pszFigFile[1], "b");
    Attr(9999, "ignored");   // unknown attributes are no error
}

// With m_nSetFilePath 0, the ERRLOG path is kept as given. With it at 1, the file names of ERRLOG
// and WARNINGF are joined to m_strLogDir, and JIDORIFILE is joined to m_strJidoriDir. FILEERR
// keeps its full path in both cases.
TEST_F(PrgModeTest, LogNamesJoinTheHostLogFolder)
{
    Attr(ATR_ERRLOG, "C:\\x\\my.log");
    EXPECT_EQ(g_ErrLog.GetLogPath(), "C:\\x\\my.log");
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strLogDir = "D:\\logs\\";
    g_PrgMode.m_strJidoriDir = "D:\\jd\\";
    Attr(ATR_ERRLOG, "C:\\x\\my.log");
    Attr(ATR_WARNINGF, "w\\warn.log");
    Attr(ATR_JIDORIFILE, "C:\\y\\jidori.ini");
    Attr(ATR_FILEERR, "C:\\z\\nf.log");
    EXPECT_EQ(g_ErrLog.GetLogPath(), "D:\\logs\\my.log");
    EXPECT_EQ(g_ErrLog.GetWarnPath(), "D:\\logs\\warn.log");
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "D:\\jd\\jidori.ini");
    EXPECT_EQ(g_ErrLog.GetFileErrPath(), "C:\\z\\nf.log");   // not joined
}

TEST_F(PrgModeTest, ErrLogNamesTheFileOfTheFirstMessage)
{
    Attr(ATR_ERRLOG, "my.log");
    ErrMsg(1, "x");
    EXPECT_EQ(ReadFile("my.log"), "x\r\n");
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(PrgModeTest, ResetClearsTheRunAndKeepsWhatLastsLonger)
{
    Attr(ATR_POSUNIT, "P");
    Attr(ATR_DICTFILE, "dict.txt");
    Attr(ATR_HENKEIFILE, "chars.txt");
    Attr(ATR_JIDORIFILE, "j.ini");
    Attr(ATR_CTRLCHAR, "^");
    Attr(ATR_APEXCEPT, "2");
    Attr(ATR_TPOS, "TL");
    Attr(ATR_LISTFILE, "list.txt");
    Attr(ATR_KINSOKUFILE, "k.txt");
    g_PrgMode.m_cDqvMode = 1;
    g_PrgMode.m_nPreviewMode = 1;
    g_PrgMode.m_pszFixOutName = "fixed";
    g_PrgMode.m_nTblType = 2;
    g_PrgMode.m_pszTblName = "T";
    g_PrgMode.m_nItemMode = 3;
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_nLowRes = 1;
    g_PrgMode.m_strPreCom = "pre";
    // A trigger item is added so that Reset must free the list and leave the head null.
    g_PrgMode.AddTrgComItem("A", 0, 0, 0, 0, 0, 0, 0);

    // The host's jidori file is set after the JIDORIFILE attribute; Reset restores m_strJidoriFile
    // from this value.
    g_PrgMode.m_strHostJidoriFile = "host.ini";

    g_PrgMode.Reset();
    // The units, the dictionary, the character list, the jidori file, the
    // control characters, the folder mode and the low-resolution mark
    // belong to the run; the jidori file goes back to the host's.
    EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, 'M');
    EXPECT_EQ(g_PrgMode.m_Units.m_dPosFactor, 1.0);
    EXPECT_EQ(g_PrgMode.m_strDictFile, "");
    EXPECT_EQ(g_PrgMode.m_strHenkeiFile, "");
    EXPECT_EQ(g_PrgMode.m_nLowRes, 0);
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "host.ini");
    EXPECT_EQ(g_PrgMode.m_strHostJidoriFile, "host.ini");
    EXPECT_EQ(g_PrgMode.m_strCtrlChar, "");
    EXPECT_EQ(g_PrgMode.m_cMkDirMode, 0);
    // These values outlive Reset: the pre command, the table type, the item mode and the
    // folder-path mode all keep what was set above.
    EXPECT_EQ(g_PrgMode.m_strPreCom, "pre");
    EXPECT_EQ(g_PrgMode.m_nTblType, 2);
    EXPECT_EQ(g_PrgMode.m_nItemMode, 3);
    EXPECT_EQ(g_PrgMode.m_nSetFilePath, 1);
    EXPECT_EQ(g_PrgMode.m_cTPos, 0);
    EXPECT_EQ(g_PrgMode.m_pszListFile, "");
    EXPECT_EQ(g_PrgMode.m_pszKinsokuFile, "");
    EXPECT_EQ(g_PrgMode.m_cDqvMode, 0);
    EXPECT_EQ(g_PrgMode.m_nPreviewMode, 0);
    EXPECT_EQ(g_PrgMode.m_pszFixOutName, "");
    EXPECT_EQ(g_PrgMode.m_pTrgComItem, nullptr);

    // ResetAll also clears the table, the item mode and the folder-path mode. It still leaves the
    // jidori file at the host's value.
    g_PrgMode.ResetAll();
    EXPECT_EQ(g_PrgMode.m_nTblType, 0);
    EXPECT_EQ(g_PrgMode.m_pszTblName, "");
    EXPECT_EQ(g_PrgMode.m_nItemMode, 0);
    EXPECT_EQ(g_PrgMode.m_nSetFilePath, 0);
    EXPECT_EQ(g_PrgMode.m_strJidoriFile, "host.ini");
}

// Items come back in call order. The name, the interval and the last value come from the first,
// sixth and seventh arguments. The flag words gain bits from the arguments: B's 0x18 becomes 0x1D
// when its fourth value is 1.0, and C's 0x1 becomes 5 when its fifth value is 2.0.
TEST_F(PrgModeTest, TrgComItemsKeepCallOrderAndFlagWords)
{
    g_PrgMode.AddTrgComItem("A", 1, 2, 0.0, 0.0, 3, 4, 0);
    g_PrgMode.AddTrgComItem("B", 0, 0, 1.0, 0.0, 0, 0, 0x18);
    g_PrgMode.AddTrgComItem("C", 0, 0, 0.0, 2.0, 0, 0, 0x1);
    const TrgComItem* r = g_PrgMode.m_pTrgComItem;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_strName, "A");
    EXPECT_EQ(r->m_nFlags, 2);
    EXPECT_DOUBLE_EQ(r->m_dInt, 3.0);
    EXPECT_DOUBLE_EQ(r->m_dLast, 4.0);
    r = r->m_pNext;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_strName, "B");
    EXPECT_EQ(r->m_nFlags, 0x1D);
    r = r->m_pNext;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_strName, "C");
    EXPECT_EQ(r->m_nFlags, 5);
    EXPECT_EQ(r->m_pNext, nullptr);
    g_PrgMode.Reset();   // frees all three (the sanitizer build checks)
    EXPECT_EQ(g_PrgMode.m_pTrgComItem, nullptr);
}

// Each line is the file name without its folder and extension, ending in CRLF. A negative result
// (-200) writes no line, while 20 still writes one. In "/srv/out.d/c" the point belongs to the
// folder, so the line is "c".
TEST_F(PrgModeTest, ListLinesHoldTheFileNamesWithoutExtension)
{
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.WriteListLine("C:\\out\\a.utf", 0);
    g_PrgMode.WriteListLine("C:\\out\\b.utf", 20);
    g_PrgMode.WriteListLine("C:\\out\\gone.utf", -200);
    g_PrgMode.WriteListLine("/srv/out.d/c", 0);
    g_PrgMode.m_pListFile.Close();
    EXPECT_EQ(ReadFile("list.txt"), "a\r\nb\r\nc\r\n");
}

// In mode 2, the first line also carries the last folder name ("out\\a") and the mode drops to 1,
// so every later line holds the name only.
TEST_F(PrgModeTest, FolderModeTwoListsTheFolderOnce)
{
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.m_cMkDirMode = 2;
    g_PrgMode.WriteListLine("C:\\out\\a.utf", 0);
    EXPECT_EQ(g_PrgMode.m_cMkDirMode, 1);
    g_PrgMode.WriteListLine("C:\\out\\b.utf", 0);
    g_PrgMode.m_pListFile.Close();
    EXPECT_EQ(ReadFile("list.txt"), "out\\a\r\nb\r\n");
}

TEST_F(PrgModeTest, DeletingTheListStartsItAnewWithoutLosingLines)
{
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.WriteListLine("x\\first.utf", 0);
    // The next page loop deletes the list while it is still open.
    g_PrgMode.DeleteListFile();
    EXPECT_FALSE(fs::exists("list.txt"));
    g_PrgMode.WriteListLine("x\\second.utf", 0);
    // Each line is in the file as soon as it is written.
    EXPECT_EQ(ReadFile("list.txt"), "second\r\n");
    g_PrgMode.WriteListLine("x\\third.utf", 0);
    EXPECT_EQ(ReadFile("list.txt"), "second\r\nthird\r\n");
    // Reset closes the list and leaves it for the user.
    g_PrgMode.Reset();
    EXPECT_EQ(ReadFile("list.txt"), "second\r\nthird\r\n");
}

// A 120-character name comes through whole, without its extension.
TEST_F(PrgModeTest, LongListLinesAreWrittenWhole)
{
    g_PrgMode.m_pszListFile = "list.txt";
    std::string name(120, 'n');
    g_PrgMode.WriteListLine((name + ".utf").c_str(), 0);
    g_PrgMode.m_pListFile.Close();
    EXPECT_EQ(ReadFile("list.txt"), name + "\r\n");
}

// Every test starts with out/p.utf holding "PAGE". Page builds a path inside that folder.
class RenameTest : public PrgModeTest {
protected:
    std::string Page(const std::string& file) { return (m_dir / "out").string() + "/" + file; }
    void SetUp() override
    {
        PrgModeTest::SetUp();
        fs::create_directory(m_dir / "out");
        WriteFile(m_dir / "out" / "p.utf", "PAGE");
    }
};

// Only the file-name part of the head value is used, lowered. ".UTF" is appended when the value
// has no extension, so "Key1" becomes "key1.UTF" and "K.utf" becomes "k.utf". Folder parts and
// drives are dropped, and the new path is written back into name.
TEST_F(RenameTest, HeadValueNamesThePageInItsFolder)
{
    struct Case { const char* head; const char* file; } cases[] = {
        {"Key1", "key1.UTF"},
        {"K.utf", "k.utf"},
        {"..\\..\\etc\\Evil", "evil.UTF"},
        {"/tmp/abs", "abs.UTF"},
        {"C:x", "x.UTF"},
    };
    for (const Case& c : cases) {
        // The page is written again on each pass, because the previous rename moved it.
        WriteFile(m_dir / "out" / "p.utf", "PAGE");
        g_PrgMode.m_strRename = c.head;
        std::string name = Page("p.utf");
        EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0) << c.head;
        EXPECT_EQ(name, Page(c.file)) << c.head;
        EXPECT_EQ(ReadFile(name), "PAGE") << c.head;
        EXPECT_FALSE(fs::exists(m_dir / "out" / "p.utf")) << c.head;
    }
    // Nothing left the output folder.
    size_t outside = 0;
    // Counts the entries beside "out" in the temporary folder. Zero means that no traversal or
    // absolute head value placed a file outside the output folder.
    for (const auto& e : fs::directory_iterator(m_dir)) outside += e.path().filename() != "out";
    EXPECT_EQ(outside, 0u);
}

// An existing file with the target name is overwritten by the page.
TEST_F(RenameTest, ExistingFileInTheFolderIsReplaced)
{
    WriteFile(m_dir / "out" / "key1.UTF", "OLD");
    g_PrgMode.m_strRename = "KEY1";
    std::string name = Page("p.utf");
    EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0);
    EXPECT_EQ(ReadFile(m_dir / "out" / "key1.UTF"), "PAGE");
}

// A target equal to the current name must not delete the page.
TEST_F(RenameTest, RenameToItsOwnNameKeepsThePage)
{
    WriteFile(m_dir / "out" / "same.UTF", "PAGE");
    g_PrgMode.m_strRename = "same";
    std::string name = Page("same.UTF");
    EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0);
    EXPECT_EQ(ReadFile(m_dir / "out" / "same.UTF"), "PAGE");
}

// A change of case only must keep the content ("UPPER") under the lowered name.
TEST_F(RenameTest, NameDifferingOnlyInCaseKeepsThePage)
{
    WriteFile(m_dir / "out" / "P.utf", "UPPER");
    g_PrgMode.m_strRename = "p.utf";
    std::string name = Page("P.utf");
    EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0);
    EXPECT_EQ(name, Page("p.utf"));
    EXPECT_EQ(ReadFile(name), "UPPER");
}

TEST_F(RenameTest, JapaneseHeadValueNamesThePageAsWritten)
{
    // The head value is record text (UTF-8); the page name is a path in the
    // ANSI code page, where the second bytes of "ア" and "ソ" are those of
    // 'A' and '\\': neither is lowered nor taken for a separator.
    g_PrgMode.m_strRename = "アソA";
    std::string name = Page("p.utf");
    EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0);
    // The expected name is in CP932 bytes. 'A' is lowered, and the trail bytes of the two kana
    // stay as they are.
    EXPECT_EQ(name, Page(runtest::Cp932("アソa") + ".UTF"));
    EXPECT_EQ(ReadFile(m_dir / "out" / "アソa.UTF"), "PAGE");
}

// An empty value, "..", and a value ending in a separator leave no file name. Each returns -1,
// leaves name unchanged, adds one error line and keeps the page in place.
TEST_F(RenameTest, MissingNameIsAnExecutionError)
{
    for (const char* head : {"", "..", "x\\"}) {
        g_PrgMode.m_strRename = head;
        std::string name = Page("p.utf");
        EXPECT_EQ(g_PrgMode.RenameOutFile(name), -1) << head;
        EXPECT_EQ(name, Page("p.utf"));
    }
    const std::string line = runtest::Cp932("［実行エラー］レコード番号:0, :Missing file name for Rename\r\n");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), line + line + line);
    EXPECT_EQ(ReadFile(m_dir / "out" / "p.utf"), "PAGE");
}

// SetOutNames registers the names. SearchNameVal stores a value for a registered name and returns
// 1, or returns 0 for an unknown name. A registered name with no value reads back as "".
TEST_F(PrgModeTest, DqvNamesAndEpsAlign)
{
    char* names[] = {const_cast<char*>("N1"), const_cast<char*>("N2")};
    g_PrgMode.SetOutNames(2, names);
    EXPECT_EQ(g_PrgMode.SearchNameVal("N2", "v2"), 1);
    EXPECT_EQ(g_PrgMode.SearchNameVal("N3", "v3"), 0);
    EXPECT_STREQ(g_PrgMode.GetNameVal("N2"), "v2");
    EXPECT_STREQ(g_PrgMode.GetNameVal("N1"), "");

    // With m_cOption still at its reset value, GetEpsAlign leaves "TL" as it is. With 0x40 it
    // writes "MC".
    char base[2] = {'T', 'L'};
    g_PrgMode.GetEpsAlign(base);
    EXPECT_EQ(std::string(base, 2), "TL");
    g_PrgMode.m_cOption = 0x40;
    g_PrgMode.GetEpsAlign(base);
    EXPECT_EQ(std::string(base, 2), "MC");
}

}  // namespace

namespace {

// "表" in CP932 is 0x95 0x5C: its second byte is a backslash and must not be
// taken for a folder separator.
const std::string kHyou = "\x95\x5C";

// In "C:\\out\\" + kHyou + "1.utf" the 0x5C trail byte is not a separator, so the line is kHyou +
// "1". In "C:\\" + kHyou + "\\p.utf" only the real backslash splits the path. In folder mode 2 the
// folder kHyou is kept together with its trail byte.
TEST_F(PrgModeTest, ListLinesStepOverDoubleByteCharacters)
{
    g_PrgMode.m_pszListFile = "list.txt";
    g_PrgMode.WriteListLine(("C:\\out\\" + kHyou + "1.utf").c_str(), 0);
    g_PrgMode.WriteListLine(("C:\\" + kHyou + "\\p.utf").c_str(), 0);
    g_PrgMode.m_cMkDirMode = 2;
    g_PrgMode.WriteListLine(("C:\\" + kHyou + "\\p.utf").c_str(), 0);
    g_PrgMode.m_pListFile.Close();
    EXPECT_EQ(ReadFile("list.txt"), kHyou + "1\r\np\r\n" + kHyou + "\\p\r\n");
}

// 'A' is lowered, and the trail byte 0x5C of kHyou stays part of the file name, so ".UTF" follows
// it.
TEST_F(RenameTest, RenameStepsOverDoubleByteCharacters)
{
    // A head value whose last character ends in 0x5C is a name, not a folder.
    g_PrgMode.m_strRename = "A" + kHyou;
    std::string name = Page("p.utf");
    EXPECT_EQ(g_PrgMode.RenameOutFile(name), 0);
    EXPECT_EQ(name, Page("a" + kHyou + ".UTF"));
}

}  // namespace
