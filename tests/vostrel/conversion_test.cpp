// The conversion of page files into EPS files: one file, or a list named
// by a settings file; what survives each failure; the temporary body file;
// the result of a call over several files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "body_run.h"
#include "conversion.h"
#include "platform/codepage.h"

namespace {

using namespace vostreltest;

class Conversion : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        WriteMacros(Path("macro"));
        WriteFile(Path("pitch/EPSFONT.TBL"), "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
        g_EpsEnv.SetFilePaths(FolderText(Path("macro")).c_str(), FolderText(Path("pitch")).c_str());
        g_EpsEnv.SetHomePath(FolderText(m_dir).c_str());
    }
    static void WriteMacros(const fs::path& folder) {
        WriteFile(folder / "EPSMACRO.DAT", "%%macro1\r\n");
        WriteFile(folder / "EPSMCR2.DAT", "%%macro2\r\n");
        WriteFile(folder / "EPSMCR3.DAT", "%%macro3\r\n");
        WriteFile(folder / "EPSMCR4.DAT", "%%macro4\r\n");
    }
    // A page file with a line on it.
    void WritePage(const std::string& name, const std::string& extra = std::string()) {
        WriteFile(Path(name), PageText("<HD PSIZE=210,297>\n" + extra + "L 0,0 25.4,0\n"));
    }
    int Convert(const std::string& page, const std::string& eps, const char* paper = "", int rotation = 0,
                const char* settings = "") {
        return ConvertPageFiles(Path(page).c_str(), eps.empty() ? "" : Path(eps).c_str(), paper, rotation, settings);
    }
    // A settings file naming list as MIDALL, the pages folder as MID and
    // the EPS folder as BMP.
    void WriteSettings(const std::string& list) {
        WriteFile(Path("conv.ini"), "MIDALL=" + Path("list.txt").string() + "\r\nMID=" + Path("pages").string() +
                                        "\r\nBMP=" + Path("out").string() + "\r\n");
        WriteFile(Path("list.txt"), list);
        fs::create_directories(Path("out"));
    }
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(m_dir)) {
            std::string n = e.path().filename().string();
            if (n.size() > 4 && n.substr(n.size() - 4) == ".TMP") names.push_back(n);
        }
        return names;
    }
    std::string Messages1() const {
        std::string out;
        for (const Message& m : Messages()) out += m.caption + ": " + m.text + "\n";
        return out;
    }
};

// What follows every placed image on a page without colours.
const std::string kAfterImage = "0 0 0 1 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n";

std::size_t CountOf(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// The body between the layer's opening lines and the trailer.
std::string BodyOfEps(const std::string& eps) {
    const std::string begin = "1 g\r\n";
    std::size_t b = eps.find("%AI3_Note:\r\n0 D\r\n1 g\r\n");
    std::size_t e = eps.find("%AI5_EndLayer--");
    if (b == std::string::npos || e == std::string::npos) return "(no body)";
    b += std::string("%AI3_Note:\r\n0 D\r\n").size() + begin.size();
    return WithLf(eps.substr(b, e - b));
}

TEST_F(Conversion, OneFileAndAgainReplacesIt) {
    WritePage("page.utf");
    ASSERT_EQ(0, Convert("page.utf", "page.eps"));
    const std::string first = ReadFile(Path("page.eps"));
    EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", BodyOfEps(first));
    EXPECT_NE(std::string::npos, first.find("%%BoundingBox: 0 0 595 841\r\n"));
    EXPECT_NE(std::string::npos, first.find("%%Title: (page.eps)\r\n"));
    EXPECT_EQ("%%EOF\r\n", first.substr(first.size() - 7));
    ASSERT_EQ(0, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), nullptr, 0, nullptr));
    EXPECT_EQ(first, ReadFile(Path("page.eps")));
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fs::exists(Path("vostrel_u.log")));
}

// Blank lines and comments are skipped, a last name without a line end
// converted; a name cut by the end of the first 2048-byte block is read
// whole; names have no length limit.
TEST_F(Conversion, ListOfPageFiles) {
    const std::string longName(200, 'n');
    std::string list = "one\r\n\r\n// two is left out\r\n  two  // a comment after the name\r\n";
    // Pad to put the start of the next name just before byte 2048.
    list += "//" + std::string(2040 - list.size() - 4, '-') + "\r\n";
    ASSERT_EQ(2040u, list.size());
    list += "block-crossing\r\n" + longName + "\nlast";
    for (const std::string& n : {std::string("one"), std::string("two"), std::string("block-crossing"), longName,
                                 std::string("last")})
        WritePage("pages/" + n + ".utf");
    WriteSettings(list);
    EXPECT_EQ(0, Convert("conv.ini", ""));
    for (const std::string& n : {std::string("one"), std::string("two"), std::string("block-crossing"), longName,
                                 std::string("last")})
        EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", BodyOfEps(ReadFile(Path("out/" + n + ".eps")))) << n;
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(Conversion, RotationOfAPageFileStaysForTheLaterFilesOfTheCall) {
    WritePage("pages/a.utf");
    WritePage("pages/b.utf", "<HD ROTATE=3>\n");
    WritePage("pages/c.utf");
    WriteSettings("a\nb\nc\n");
    ASSERT_EQ(0, Convert("conv.ini", ""));
    EXPECT_EQ(std::string::npos, ReadFile(Path("out/a.eps")).find("90 rotate"));
    EXPECT_NE(std::string::npos, ReadFile(Path("out/b.eps")).find("90 rotate\r\n0 -841.89 translate\r\n"));
    EXPECT_NE(std::string::npos, ReadFile(Path("out/c.eps")).find("90 rotate\r\n0 -841.89 translate\r\n"));
    // A call of its own starts from the caller's rotation again; ROTATE=0
    // keeps it.
    ASSERT_EQ(0, Convert("pages/a.utf", "single.eps", "", 4));
    EXPECT_NE(std::string::npos, ReadFile(Path("single.eps")).find("180 rotate"));
}

TEST_F(Conversion, MissingSecondFileStopsTheList) {
    WritePage("pages/first.utf");
    WritePage("pages/third.utf");
    WriteSettings("first\nsecond\nthird\n");
    EXPECT_EQ(-2001, Convert("conv.ini", ""));
    EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", BodyOfEps(ReadFile(Path("out/first.eps"))));
    EXPECT_FALSE(fs::exists(Path("out/second.eps")));
    EXPECT_FALSE(fs::exists(Path("out/third.eps")));
    EXPECT_EQ("ファイルオープンエラー: " + Path("pages").string() + "\\second.utf\n", Messages1());
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(Conversion, SettingsAndListFilesThatAreMissing) {
    EXPECT_EQ(-1, Convert("missing.ini", ""));
    WriteFile(Path("conv.ini"), "MIDALL=" + Path("nolist.txt").string() + "\r\n");
    Messages().clear();
    EXPECT_EQ(-1, Convert("conv.ini", ""));
    EXPECT_EQ("ERROR!!!!: ファイルオープンエラー\n", Messages1());
}

// The temporary body file goes to the home folder, or without one beside
// the EPS file, and never outlives the call.
TEST_F(Conversion, TemporaryBodyFileNeverStays) {
    WritePage("page.utf");
    // The EPS file cannot be opened: its folder is missing.
    EXPECT_EQ(-2003, Convert("page.utf", "nofolder/page.eps"));
    EXPECT_EQ("ファイルオープンエラー: " + Path("nofolder/page.eps").string() + "\n", Messages1());
    EXPECT_TRUE(TempFiles().empty());
    // No temporary name in a home folder that does not exist.
    g_EpsEnv.SetHomePath(Path("nohome").c_str());
    EXPECT_EQ(-2004, Convert("page.utf", "page.eps"));
    EXPECT_FALSE(fs::exists(Path("page.eps")));
    // Without a home folder, beside the EPS file.
    g_EpsEnv = EpsEnvironment();
    g_EpsEnv.SetFilePaths(FolderText(Path("macro")).c_str(), FolderText(Path("pitch")).c_str());
    fs::create_directories(Path("out"));
    EXPECT_EQ(0, Convert("page.utf", "out/page.eps"));
    EXPECT_TRUE(fs::exists(Path("out/page.eps")));
    EXPECT_TRUE(TempFiles().empty());
    // Without a home folder and with the EPS folder missing, it is the EPS
    // file that cannot be made, as with a home folder: named in a message.
    Messages().clear();
    EXPECT_EQ(-2003, Convert("page.utf", "nofolder/page.eps"));
    EXPECT_EQ("ファイルオープンエラー: " + Path("nofolder/page.eps").string() + "\n", Messages1());
    WritePage("pages/a.utf");
    WriteSettings("a\n");
    WriteFile(Path("conv.ini"), "MIDALL=" + Path("list.txt").string() + "\r\nMID=" + Path("pages").string() +
                                    "\r\nBMP=" + Path("noout").string() + "\r\n");
    Messages().clear();
    EXPECT_EQ(-2003, Convert("conv.ini", ""));
    EXPECT_EQ("ファイルオープンエラー: " + Path("noout").string() + "\\a.eps\n", Messages1());
    EXPECT_TRUE(TempFiles().empty());
}

// A missing macro file leaves a complete file and is reported; the list
// goes on.
TEST_F(Conversion, MissingMacroFileIsReportedWithTheFileCompleted) {
    fs::remove(Path("macro/EPSMCR3.DAT"));
    WritePage("pages/a.utf");
    WritePage("pages/b.utf");
    WriteSettings("a\nb\n");
    EXPECT_EQ(-2103, Convert("conv.ini", ""));
    for (const char* n : {"out/a.eps", "out/b.eps"}) {
        const std::string eps = ReadFile(Path(n));
        EXPECT_EQ(std::string::npos, eps.find("%%macro3")) << n;
        EXPECT_NE(std::string::npos, eps.find("0 0 m\r\n0 0 0 1 K\r\n72 0 L\r\nS\r\n%AI5_EndLayer--")) << n;
        EXPECT_EQ("%%EOF\r\n", eps.substr(eps.size() - 7)) << n;
    }
    fs::remove(Path("macro/EPSMACRO.DAT"));
    EXPECT_EQ(-2101, Convert("pages/a.utf", "single.eps"));
    EXPECT_NE(std::string::npos, ReadFile(Path("single.eps")).find("72 0 L\r\nS\r\n%AI5_EndLayer--"));
}

// Every setup file that is missing is named, once a call however many
// pages it converts, the font table first. A missing macro file's code
// comes before the font table's: an EPS without its prolog is never
// answered with the table's code. The header stops at the first macro file
// missing; those after it are named all the same.
TEST_F(Conversion, EveryMissingSetupFileIsNamed) {
    const std::string m1 = Path("macro/EPSMACRO.DAT").string(), m2 = Path("macro/EPSMCR2.DAT").string(),
                      m3 = Path("macro/EPSMCR3.DAT").string(), m4 = Path("macro/EPSMCR4.DAT").string(),
                      table = Path("pitch/EPSFONT.TBL").string();
    const struct Case {
        std::vector<std::string> missing;
        int result;
        std::vector<std::string> named;
    } cases[] = {
        {{m1}, -2101, {m1}},
        {{m2}, -2102, {m2}},
        {{m3}, -2103, {m3}},
        {{m4}, -2104, {m4}},
        {{m4, m2}, -2102, {m2, m4}},
        {{m1, m2, m3, m4}, -2101, {m1, m2, m3, m4}},
        {{m1, m2, m3, m4, table}, -2101, {table, m1, m2, m3, m4}},
        {{m3, table}, -2103, {table, m3}},
        {{table}, -2105, {table}},
        {{}, 0, {}},
    };
    WritePage("pages/a.utf", "T 10,10 a\n");
    WritePage("pages/b.utf");
    WriteSettings("a\nb\n");
    for (const Case& c : cases) {
        std::string expected;
        for (const std::string& n : c.named) expected += "ファイルオープンエラー: " + n + "\n";
        SCOPED_TRACE(expected);
        WriteMacros(Path("macro"));
        WriteFile(table, "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
        for (const std::string& n : c.missing) fs::remove(n);
        Messages().clear();
        EXPECT_EQ(c.result, Convert("pages/a.utf", "single.eps"));
        EXPECT_EQ(expected, Messages1());
        Messages().clear();
        EXPECT_EQ(c.result, Convert("conv.ini", ""));
        EXPECT_EQ(expected, Messages1());
        for (const char* n : {"single.eps", "out/a.eps", "out/b.eps"})
            EXPECT_TRUE(ReadFile(Path(n)).ends_with("72 0 L\r\nS\r\n%AI5_EndLayer--\r\n%%PageTrailer\r\n"
                                                    "gsave annotatepage grestore showpage\r\n%%Trailer\r\n"
                                                    "Adobe_Illustrator_AI5 /terminate get exec\r\n"
                                                    "Adobe_typography_AI5 /terminate get exec\r\n"
                                                    "Adobe_level2_AI5 /terminate get exec\r\n"
                                                    "Adobe_cshow /terminate get exec\r\n%%EOF\r\n"))
                << n;
    }
    // A downloadable font of the font macro file that cannot be read stops
    // the header there: the font file is named.
    WriteFile(Path("macro/EPSMCR2.DAT"), "%%fonts[\r\n");
    fs::create_directories(Path("fon/Ryumin-Light-90msp-RKSJ-H.fon"));
    Messages().clear();
    EXPECT_EQ(-2102, Convert("pages/a.utf", "single.eps"));
    EXPECT_EQ("ファイルオープンエラー: " + Path("fon").string() + "\\Ryumin-Light-90msp-RKSJ-H.fon\n", Messages1());
}

// A host that set up no program folder (no NIVRA.INI, no EpsSetFilePath)
// and whose home folder holds neither the macro files nor the font table:
// each file is named as it was looked for, and the code is the prolog's.
TEST_F(Conversion, SetUpWithoutItsFilesNamesThemAll) {
    g_EpsEnv = EpsEnvironment();
    fs::create_directories(Path("job"));
    WritePage("job/a.utf");
    g_EpsEnv.SetEnvPath(FolderText(Path("job")).c_str(), "EPSFONT.TBL");
    EXPECT_EQ(-2101, Convert("job/a.utf", "job/a.eps"));
    EXPECT_EQ(
        "ファイルオープンエラー: EPSFONT.TBL\nファイルオープンエラー: EPSMACRO.DAT\nファイルオープンエラー: EPSMCR2.DAT\n"
        "ファイルオープンエラー: EPSMCR3.DAT\nファイルオープンエラー: EPSMCR4.DAT\n",
        Messages1());
    // The table found, the macro files still missing.
    Messages().clear();
    g_EpsEnv.SetEnvPath(FolderText(Path("job")).c_str(), Path("pitch/EPSFONT.TBL").c_str());
    EXPECT_EQ(-2101, Convert("job/a.utf", "job/a.eps"));
    EXPECT_EQ(
        "ファイルオープンエラー: EPSMACRO.DAT\nファイルオープンエラー: EPSMCR2.DAT\n"
        "ファイルオープンエラー: EPSMCR3.DAT\nファイルオープンエラー: EPSMCR4.DAT\n",
        Messages1());
    // The macro files in the home folder: nothing missing.
    Messages().clear();
    WriteMacros(Path("job"));
    EXPECT_EQ(0, Convert("job/a.utf", "job/a.eps"));
    EXPECT_EQ("", Messages1());
}

// A page whose body ends on a failure gives 1, and a later file converted
// without one does not hide it. The page file here is a link to a file
// whose reading fails.
TEST_F(Conversion, FailedBodyOfAnEarlierFileIsStillReported) {
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
    fs::create_directories(Path("pages"));
    fs::create_symlink("/proc/self/mem", Path("pages/bad.utf"));
    WritePage("pages/good.utf");
    WriteSettings("bad\ngood\n");
    EXPECT_EQ(1, Convert("conv.ini", ""));
    EXPECT_EQ("%%EOF\r\n", ReadFile(Path("out/bad.eps")).substr(ReadFile(Path("out/bad.eps")).size() - 7));
    EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", BodyOfEps(ReadFile(Path("out/good.eps"))));
    EXPECT_TRUE(TempFiles().empty());
}

// Without a mode the font table is the pitch folder's, for the attribute
// tables and for the font map alike.
TEST_F(Conversion, FontTableOfThePitchFolder) {
    WritePage("page.utf");
    g_FontMap.Reset();
    ASSERT_EQ(0, g_EpsEnv.GetEnvMode());
    ASSERT_EQ(0, Convert("page.utf", "page.eps"));
    EXPECT_NE(nullptr, g_FontMap.FindByKey("Mincho"));
    // With SetEnvPath the table is taken as named.
    WriteFile(Path("own.tbl"), "Gothic:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n");
    g_EpsEnv.SetEnvPath(FolderText(m_dir).c_str(), Path("own.tbl").c_str());
    ASSERT_EQ(0, Convert("page.utf", "page.eps"));
    EXPECT_NE(nullptr, g_FontMap.FindByKey("Gothic"));
    EXPECT_EQ(nullptr, g_FontMap.FindByKey("Mincho"));
}

// A font table that cannot be read is reported by its name and by the
// result; every page is converted all the same, its texts in the default
// font.
TEST_F(Conversion, FontTableThatCannotBeReadIsReported) {
    WritePage("pages/a.utf", "T 10,10 a\n");
    WritePage("pages/b.utf");
    WriteSettings("a\nb\n");
    fs::create_directories(Path("folder.tbl"));
    for (const std::string table : {Path("NOSUCH.TBL").string(), Path("folder.tbl").string()}) {
        SCOPED_TRACE(table);
        Messages().clear();
        g_EpsEnv.SetEnvPath(FolderText(m_dir).c_str(), table.c_str());
        EXPECT_EQ(-2105, Convert("pages/a.utf", "single.eps"));
        EXPECT_EQ("ファイルオープンエラー: " + table + "\n", Messages1());
        EXPECT_NE(std::string::npos, ReadFile(Path("single.eps")).find("/_Ryumin-Light-90msp-RKSJ-H "));
        Messages().clear();
        EXPECT_EQ(-2105, Convert("conv.ini", ""));
        EXPECT_EQ("ファイルオープンエラー: " + table + "\n", Messages1());
        EXPECT_EQ("%%EOF\r\n", ReadFile(Path("out/b.eps")).substr(ReadFile(Path("out/b.eps")).size() - 7));
    }
    // No table named: no report, the texts in the default font.
    Messages().clear();
    g_EpsEnv.SetEnvPath(FolderText(m_dir).c_str(), "");
    EXPECT_EQ(0, Convert("pages/a.utf", "single.eps"));
    EXPECT_EQ("", Messages1());
    // The table back: no report.
    g_EpsEnv.SetEnvPath(FolderText(m_dir).c_str(), Path("pitch/EPSFONT.TBL").c_str());
    EXPECT_EQ(0, Convert("pages/a.utf", "single.eps"));
    EXPECT_EQ("", Messages1());
}

// Texts that CP932 cannot hold are marked and counted: one log line per
// page file in vostrel_u.log of the current folder.
TEST_F(Conversion, SubstitutionsAreLoggedPerPage) {
    WriteFile(Path("pages/odd.utf"), PageText("<TA F=X\xF0\x9F\x98\x80>\nT 1,1 a\xE2\x82\xAC\xFF\nIF 1,1 \"\xF0\x9F\x98\x80.eps\" EPS 1,1 BL 1 1\n"));
    WritePage("pages/plain.utf");
    WriteSettings("odd\nplain\n");
    // The placed file of that name does not exist: the page does without it.
    ASSERT_EQ(1, Convert("conv.ini", ""));
    EXPECT_EQ("MidToEps fn[" + Path("pages").string() + "\\odd.utf] image[\x81\xAC.eps] cannot be opened\r\n"
              "MidToEps fn[" + Path("pages").string() + "\\odd.utf] geta[4]\r\n",
              ReadFile(Path("vostrel_u.log")));
}

// A placed EPS or Illustrator file that is not placed (it cannot be opened,
// or it is no PostScript) leaves its box empty and the rest of the page as
// it would be: the call answers 1, and the converter's log names the page
// file, the placed file and why; by each kind of placement.
TEST_F(Conversion, PlacedFilesLeftOutAreLoggedAndAnswered) {
    const struct File {
        const char* name;
        std::optional<std::string> bytes;
        const char* why;
    } files[] = {
        {"empty.eps", "", "is empty"},
        {"text.eps", "a note, no art\n", "has no PostScript head"},
        {"art.pdf", "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n%%EOF\n", "has no PostScript head"},
        {"doubled.eps", "%%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 moveto 72 72 lineto stroke\n",
         "has no PostScript head"},
        {"missing.eps", std::nullopt, "cannot be opened"},
    };
    const std::string page = Path("page.utf").string();
    for (const File& f : files) {
        if (f.bytes) WriteFile(Path(f.name), *f.bytes);
        for (const char* placement : {"IN", "IF", "IP"}) {
            SCOPED_TRACE(std::string(placement) + " " + f.name);
            const std::string image = std::string(placement) == "IP" ? "AI" : "EPS";
            WritePage("page.utf", std::string(placement) + " 10,10 \"" + f.name + "\" " + image + " 40,40 BL 0 0\n");
            fs::remove(Path("vostrel_u.log"));
            EXPECT_EQ(1, Convert("page.utf", "page.eps"));
            EXPECT_EQ("MidToEps fn[" + page + "] image[" + f.name + "] " + f.why + "\r\n",
                      ReadFile(Path("vostrel_u.log")));
            EXPECT_EQ(kAfterImage + "0 0 m\n0 0 0 1 K\n72 0 L\nS\n", BodyOfEps(ReadFile(Path("page.eps"))));
            EXPECT_EQ("", Messages1());
        }
    }
    // A good EPS: placed, 0, nothing logged; a raster photo is not placed
    // either, and answered as before (0, nothing logged).
    WriteFile(Path("good.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 moveto\n");
    fs::remove(Path("vostrel_u.log"));
    for (const char* line : {"IN 10,10 \"good.eps\" EPS 40,40 BL 0 0", "IF 10,10 \"good.eps\" EPS 40,40 BL 0 0",
                             "IP 10,10 \"good.eps\" AI 40,40 BL 0 0", "IN 10,10 \"m0001.jpg\" jpg 20,25 BL 1 1"}) {
        SCOPED_TRACE(line);
        WritePage("page.utf", std::string(line) + "\n");
        EXPECT_EQ(0, Convert("page.utf", "page.eps"));
        EXPECT_FALSE(fs::exists(Path("vostrel_u.log")));
    }
}

// Several files left out of one page are logged in the page's order; in a
// list, only the pages that did without a file are named, and the call
// answers 1 whichever page it was.
TEST_F(Conversion, PlacedFilesLeftOutOfAListOfPages) {
    WriteFile(Path("good.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n0 0 moveto\n");
    WriteFile(Path("empty.eps"), "");
    WritePage("pages/a.utf", "IN 10,10 \"good.eps\" EPS 40,40 BL 0 0\n");
    WritePage("pages/b.utf", "IN 10,10 \"gone.eps\" EPS 40,40 BL 0 0\nIN 60,10 \"good.eps\" EPS 40,40 BL 0 0\n"
                             "IP 10,60 \"empty.eps\" AI 40,40 BL 0 0\n");
    WritePage("pages/c.utf", "IF 10,10 \"good.eps\" EPS 40,40 BL 0 0\n");
    const std::string b = "MidToEps fn[" + Path("pages").string() + "\\b.utf] ";
    const std::string logged = b + "image[gone.eps] cannot be opened\r\n" + b + "image[empty.eps] is empty\r\n";
    for (const char* list : {"a\nb\nc\n", "b\na\nc\n", "a\nc\nb\n", "a\nc\n"}) {
        SCOPED_TRACE(list);
        const bool withB = std::string(list).find('b') != std::string::npos;
        WriteSettings(list);
        fs::remove(Path("vostrel_u.log"));
        EXPECT_EQ(withB ? 1 : 0, Convert("conv.ini", ""));
        EXPECT_EQ(withB ? logged : "", ReadFile(Path("vostrel_u.log")));
        for (const char* n : {"out/a.eps", "out/c.eps"})
            EXPECT_NE(std::string::npos, ReadFile(Path(n)).find("(good.eps)`")) << n;
        if (withB) {
            const std::string eps = ReadFile(Path("out/b.eps"));
            EXPECT_EQ(1u, CountOf(eps, "(good.eps)`"));
            EXPECT_EQ(std::string::npos, eps.find("(gone.eps)`"));
            EXPECT_EQ(std::string::npos, eps.find("(empty.eps)`"));
        }
    }
}

}  // namespace
