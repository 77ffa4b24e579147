// Definitions of the tests' own run through orlath-run --eps (own_pages.h):
// what the engine writes reaches the EPS and prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

// A page of 210 x 297 mm with one block per record, its top-left corner at
// (10, 287) mm, the next record's block 70 mm lower.
std::string Definition(const std::string& header, const std::string& items, const std::string& itemSets) {
    return "<HEADER\nERRMODE=1\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\nITEM=KIND,A,B\n>\n"
           "<STYLEDEF\nNAME=S_H\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n"
           "<STYLEDEF\nNAME=S_V\nFONT=2\nCSIZE=6\nMAXLNO=1\nTY=T\n>\n" +
           items + "<BLOCKDEF\nNAME=BODY\nSIZE=150,70\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n" + itemSets +
           ">\n<PAGEDEF\nSIZE=210,297\nOUTFILE=N%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\n"
           "YPOS=-10,T,P,T\nARRAY=1,R,0,N,4,D,70,N\nBLOCK=BODY,1\n>\n>\n";
}

// The heading: a text item across the top of the block.
const char* kHeading = "<ITEMDEF\nNAME=T_HEAD\nTYPE=STANDARD\nSTYLEREF=S_H\nSIZE=100,8\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n";

// Illustrator art of 144 x 72 points (50.8 x 25.4 mm): a white background, then a
// black rule of 4 points across its middle.
const char* kArt =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: 0 0 144 72\n%%EndComments\n"
    "%%EndProlog\n%%BeginSetup\n"
    "%%EndSetup\n0 0 0 0 k\n0 0 m\n144 0 l\n144 72 l\n0 72 l\nf\n0 0 0 1 K\n4 w\n0 36 m\n144 36 l\nS\n"
    "%%PageTrailer\n%%Trailer\n%%EOF\n";

// Surnames with kanji of CP932's extensions, set horizontally and
// vertically: every one comes back as text, in record order.
TEST_F(OwnPages, NamesWithExtensionKanjiComeBack) {
    const std::string items =
        std::string(kHeading) +
        "<ITEMDEF\nNAME=T_V\nTYPE=STANDARD\nSTYLEREF=S_V\nSIZE=8,60\nXPOS=-2,R,P,R\nYPOS=-2,T,P,T\n>\n";
    const std::vector<std::string> names = {"髙橋一郎", "山﨑栁田", "德永", "髙島"};
    std::string records, want;
    for (const std::string& n : names) {
        records += "BODY," + n + "\n";
        want += n + n;
    }
    const JobRun run = Run(Definition("", items, "ITEMSET=A,T_HEAD\nITEMSET=A,T_V\n"), records);
    const std::string page = ReadFile(run.PageFile(run.pages[0]));
    EXPECT_NE(std::string::npos, page.find("<TA K=T>")) << page;
    const std::vector<std::string> texts = TextOfEachEps(run.EpsFiles(), CidFontMapFile(), Path("page.pdf"));
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(want, texts[0]);
}

// A figure converted into the page (BOXMODE 4) after a text: its white
// background is drawn white, not in the text's black over its art.
TEST_F(OwnPages, ConvertedFigureAfterATextKeepsItsWhiteBackground) {
    WriteFile(Path("art.eps"), kArt);
    const std::string items = std::string(kHeading) +
                              "<ITEMDEF\nNAME=F_FIG\nTYPE=CAD,EPS\nSIZE=60,30\nBOXMODE=4\nXPOS=2,L,P,L\n"
                              "YPOS=-40,T,P,T\nFILEPATH=" + m_dir.string() + "/\n>\n";
    const JobRun run = Run(Definition("", items, "ITEMSET=A,T_HEAD\nITEMSET=B,F_FIG\n"),
                           "BODY,見出し,art.eps\n");
    const std::string page = ReadFile(run.PageFile(run.pages[0]));
    // The background is the page file's first polygon, filled without a
    // colour tag before it: white is the start value.
    ASSERT_NE(std::string::npos, page.find("PL C AC\r\n12,217\r\n")) << page;
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(12, 279, 40, 287), 60) << "the heading";
    EXPECT_LE(img.Darkest(36, 229, 38, 230.5), 60) << "the rule of the figure";
    EXPECT_GE(img.Darkest(14, 219, 60, 226), 235) << "the background below the rule";
    EXPECT_GE(img.Darkest(14, 233, 60, 240), 235) << "the background above the rule";
}

// A figure shown as its frame and name (BOXMODE 1 in the frame mode of
// EPSCNVT 16) inside a mask: the mask group ends with the frame, and the
// figure's name and the heading after it print.
TEST_F(OwnPages, MaskedFigureFrameLeavesWhatFollowsDrawn) {
    WriteFile(Path("art.eps"), kArt);
    WriteFile(Path("mask.utf"), "<HD PSIZE=60,30>\r\nPL C\r\n0,0\r\n60,0\r\n60,30\r\n0,30\r\nPLEND\r\n");
    const std::string items = std::string(kHeading) +
                              "<ITEMDEF\nNAME=F_FIG\nTYPE=CAD,EPS\nSIZE=60,30\nBOXMODE=1\nMASK=" +
                              Path("mask.utf").string() + ",BL,0,0\nXPOS=2,L,P,L\nYPOS=-40,T,P,T\nFILEPATH=" +
                              m_dir.string() + "/\n>\n";
    const JobRun run = Run(Definition("EPSCNVT=16\n", items, "ITEMSET=B,F_FIG\nITEMSET=A,T_HEAD\n"),
                           "BODY,見出し,art.eps\n");
    const std::string page = ReadFile(run.PageFile(run.pages[0]));
    ASSERT_NE(std::string::npos, page.find("MS\r\n")) << page;
    ASSERT_NE(std::string::npos, page.find("MEND\r\n")) << page;
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(12, 279, 40, 287), 60) << "the heading";
    EXPECT_LE(img.Darkest(12, 217, 40, 221), 60) << "the figure's name";
}

}  // namespace
