// The font tables of a run through the command-line host: without --table
// the definition's own table (PITCH FONTTBL, a key:value table in the
// examples' form) measures the texts with the widths of its pitch file;
// --table NAME hands the host's table over (SetNewTbl), which the engine
// reads as a comma-separated list whatever its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measure/pitch_test_env.h"
#include "own_pages.h"
#include "platform/codepage.h"
#include "support/page_ink.h"

namespace {

using namespace jobtest;

std::string L(const std::string& line) { return line + "\r\n"; }

// Font 2 as the GOTHIC record of the pitch file measures it: A 90/128 em,
// the other letters 100/128.
double GothicEm(const std::string&, std::string_view ch) {
    return ch.size() > 1 ? 1.0 : (ch[0] == 'A' ? 90 : 100) / 128.0;
}

class HostTables : public OwnPages {
protected:
    // The definition, its tables and a record in the test's folder, which
    // is the run's table folder; --out is a folder of its own.
    ProgramRun RunWith(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {(BuildFolder() / "orlath-run").string(), "--out", Path("out").string(),
                                         "--eps", Path("out/eps").string(), "--folders",
                                         ",,," + m_dir.string() + "/,,"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(Path("job.def").string());
        args.push_back(Path("job.csv").string());
        return RunProgram(args);
    }
};

// "ABCDEFGHIJK" in font 2 at 5 mm in a line of 40 mm: with the GOTHIC
// widths the letters take 42.6 mm and K begins the second line; at half an
// em (no widths) they take 27.5 mm and stand on one line. The list given by
// --table is saved in CP932; the definition's key:value table given by
// --table is no list and loads no font. Before, without --table no table
// was read at all (the host handed the engine an empty table of its own).
TEST_F(HostTables, TheDefinitionsTableOrTheHostsList) {
    WriteFile(Path("job.def"),
              "<HEADER\nPOSUNIT=M\nTEXTBOX=1\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
              "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"1)\nITEM=A\n>\n"
              "<STYLEDEF\nNAME=S\nFONT=2\nCSIZE=5\nLTYPE=G,1\n>\n"
              "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
              "<PATTERNDEF\nNAME=P\nITEMSET=A,IA\n>\n<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
              "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\n"
              "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n");
    WriteFile(Path("job.csv"), "ABCDEFGHIJK\n");
    WriteFile(Path("fonts.tbl"), "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
    WriteFile(Path("ascii.pit"), pitchtest::StandardPitFile());
    WriteFile(Path("spacepit.tbl"), "GOTHIC_N,0.25\r\n");
    std::string list;
    ASSERT_TRUE(platform::Utf8ToAnsi("YKT_FONT_TABLE\r\nFONTELIST\r\nE2,x,GOTHIC_N,ゴシック体,GOTHIC\r\n", list));
    WriteFile(Path("list.tbl"), list);

    const std::string head = L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA BX=10,275 50,287 BL>") +
                             L("<TA F=2>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") +
                             L("<TA CP=0.00>") + L("<TA TT=0>");
    const std::string twoLines = head + L("T 10,281 ABCDEFGHIJ") + L("T 10,275 K");
    const struct {
        const char* label;
        std::vector<std::string> extra;
        std::string page;
        pageink::EmWidth em;
    } cases[] = {
        {"the definition's FONTTBL", {}, twoLines, GothicEm},
        {"--table: a list in CP932", {"--table", Path("list.tbl").string()}, twoLines, GothicEm},
        {"--table: a key:value table", {"--table", Path("fonts.tbl").string()}, head + L("T 10,275 ABCDEFGHIJK"),
         pageink::TableEm()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(Path("out"));
        const ProgramRun run = RunWith(c.extra);
        ASSERT_EQ(0, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("result: 0")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("eps: 1 pages converted")) << run.output;
        EXPECT_FALSE(fs::exists(Path("out/ERR_u.LOG")));
        const std::string page = ReadFile(Path("out/P001.utf"));
        EXPECT_EQ(c.page, page);
        const pageink::InkPage ink = pageink::ReadInk(page, c.em);
        EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
        // As printed: the lines the page gives, from the bottom of the box
        // (two lines: A on the upper one, K on the lower).
        const vostreltest::GrayImage img = Render(Path("out/eps/P001.eps"));
        EXPECT_LT(img.Darkest(10.5, 275.5, 13, 279), 128) << "a letter on the bottom line";
        EXPECT_EQ(c.page == twoLines, img.Darkest(10.5, 281.5, 13, 285) < 128) << "A on the line above";
        EXPECT_EQ(255, img.Darkest(51, 274, 70, 288)) << "nothing past the box";
    }
}

}  // namespace
