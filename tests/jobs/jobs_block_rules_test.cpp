// Frames and rules of blocks, record after record: every frame and rule is
// drawn in its own colour and line type, whatever the rule of the block
// before it left in force in the page file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

// A block of 80 x 30 mm per record, framed in black (solid, 0.3 mm) and
// divided by a grey dashed rule 10 mm below its top (both directions: rules
// lists more); blocks hang from (10, 287), placed by array. pageLines go
// into the PAGEDEF after the block reference.
std::string Definition(const std::string& array, const std::string& rules, const std::string& pageLines) {
    return "<HEADER\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"1)\nITEM=NAME\n>\n"
           "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n"
           "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,6\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
           "<BLOCKDEF\nNAME=BODY\nSIZE=80,30\nPATTERNREF=P\n"
           "<KAKOMIKEI\nSPOS=0,L,0,B\nEPOS=0,R,0,T\nWIDTH=0.3\nBCOLOR=0,0,0,100\n>\n" +
           rules + ">\n<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\n>\n"
           "<PAGEDEF\nSIZE=210,297\nOUTFILE=R%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n"
           "ARRAY=" + array + "\nBLOCK=BODY,1\n>\n" + pageLines + ">\n";
}

const char kDivider[] = "<KEISEN\nSPOS=0,L,-10,T\nEPOS=0,R,-10,T\nBCOLOR=0,0,0,60\nLNTYPE=1,1,0.5\n>\n";
// A grey dashed rule down the block, 50 mm from its left edge.
const char kUpright[] = "<KEISEN\nSPOS=50,L,0,B\nEPOS=50,L,0,T\nBCOLOR=0,0,0,60\nLNTYPE=1,1,0.5\n>\n";
// A solid black rule across the page below the blocks.
const char kPageRule[] = "<KEISEN\nWIDTH=0.5\nSPOS=10,L,-150,T\nEPOS=-10,R,-150,T\nBCOLOR=0,0,0,100\n>\n";

// One line of a page file.
std::string L(const std::string& line) { return line + "\r\n"; }

std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The block with its lower-left corner at (x, y): the name, the frame, the
// divider and, with upright, the rule down the block. The first block
// of a page states only the frame's width; every later one states its
// solid black too, which the rules of the block before changed.
std::string Block(int x, int y, const std::string& name, bool first, bool upright) {
    std::string b = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") +
                    L("<TA CP=0.00>") + L("<TA TT=0>") + L("T " + Pt(x + 2, y + 22) + " " + name) + L("<LA W=0.3>");
    if (!first) b += L("<LA T=0>") + L("<LA CL=0,0,0,100>");
    b += L("PL C LC") + L(Pt(x, y)) + L(Pt(x + 80, y)) + L(Pt(x + 80, y + 30)) + L(Pt(x, y + 30)) + L(Pt(x, y)) +
         L("PLEND") + L("<LA W=0.1>") + L("<LA T=1,1,0.5>") + L("<LA CL=0,0,0,60>") +
         L("L LC " + Pt(x, y + 20) + " " + Pt(x + 80, y + 20));
    if (upright) b += L("L LC " + Pt(x + 50, y) + " " + Pt(x + 50, y + 30));
    return b;
}

const std::string kHead = L("<HD PSIZE=210,297>") + L("<HD RGB=0>");

struct Case {
    const char* what;
    std::string array, rules, pageLines;
    std::vector<std::pair<int, int>> blocks;  // lower-left corners, in record order
    std::string page;                         // the whole page file
};

// Three records, 一, 二 and 三.
TEST_F(OwnPages, EveryFrameAndRuleInItsOwnColourAndLineType) {
    const std::vector<Case> cases = {
        {"blocks down the page", "1,R,0,N,3,D,35,N", kDivider, "", {{10, 257}, {10, 222}, {10, 187}},
         kHead + Block(10, 257, "一", true, false) + Block(10, 222, "二", false, false) +
             Block(10, 187, "三", false, false)},
        {"blocks in two columns", "2,R,90,N,2,D,35,N", kDivider, "", {{10, 257}, {100, 257}, {10, 222}},
         kHead + Block(10, 257, "一", true, false) + Block(100, 257, "二", false, false) +
             Block(10, 222, "三", false, false)},
        // The page rule follows the last block's rules: its tags are stated.
        {"rules of both directions, and a page rule after the blocks", "1,R,0,N,3,D,35,N",
         std::string(kDivider) + kUpright, kPageRule, {{10, 257}, {10, 222}, {10, 187}},
         kHead + Block(10, 257, "一", true, true) + Block(10, 222, "二", false, true) +
             Block(10, 187, "三", false, true) + L("<LA W=0.5>") + L("<LA T=0>") + L("<LA CL=0,0,0,100>") +
             L("L LC 10,147 200,147")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JobRun run = Run(Definition(c.array, c.rules, c.pageLines), "一\n二\n三\n");
        EXPECT_EQ(c.page, ReadFile(run.PageFile(run.pages[0])));
        const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
        ASSERT_GT(img.width, 0);
        for (const auto& [x, y] : c.blocks) {
            SCOPED_TRACE("the block at " + Pt(x, y));
            // The frame's left edge below the divider is black, the divider
            // grey (60 % black).
            EXPECT_LE(img.Darkest(x - 0.5, y + 2, x + 0.5, y + 18), 60) << "the frame";
            const int divider = img.Darkest(x + 3, y + 19.5, x + 45, y + 20.5);
            EXPECT_GE(divider, 80) << "the divider";
            EXPECT_LE(divider, 130) << "the divider";
        }
    }
}

// Area fills of frames lie beneath what the frame holds. Four records of
// names in blocks down the page (lower-left corners (10, 257), (10, 222),
// (10, 187), (10, 152)); the fill is painted before each block's text, the
// frame's lines after it; a page frame's fill before everything the page
// holds. Each name shows dark through the pale fill.
TEST_F(OwnPages, AreaFillsLieBeneathTheirContent) {
    // A ruler frame of four rulers over the block with a yellow area, or a
    // rectangle filled yellow (ACOLOR) and outlined; a page frame of four
    // rulers tinted yellow.
    const char kRulerFrame[] =
        "<KAKOMIKEI\nRULER=1,1,0.2,0,0,0,100\nRULER=3,1,0.2,0,0,0,100\nRULER=4,1,0.2,0,0,0,100\n"
        "RULER=6,1,0.2,0,0,0,100\nAREACOLOR=0,0,20,0\n>\n";
    const char kFilledBox[] = "<KAKOMIKEI\nSPOS=0,L,0,B\nEPOS=0,R,0,T\nACOLOR=0,0,20,0\nBCOLOR=0,0,0,100\n>\n";
    const char kPageFrame[] =
        "<KAKOMIKEI\nRULER=1,1,0.5,0,0,0,100\nRULER=3,1,0.5,0,0,0,100\nRULER=4,1,0.5,0,0,0,100\n"
        "RULER=6,1,0.5,0,0,0,100\nAREACOLOR=0,0,10,0\n>\n";
    // A closed rectangle from (x, y) to (x + w, y + h), opened by head.
    auto rect = [](const std::string& head, int x, int y, int w, int h) {
        return L(head) + L(Pt(x, y)) + L(Pt(x + w, y)) + L(Pt(x + w, y + h)) + L(Pt(x, y + h)) + L(Pt(x, y)) +
               L(head == "RT" ? "RTEND" : "PLEND");
    };
    // The name of the block at (10, y) and its black frame.
    auto named = [&](int y, const std::string& name) {
        return L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
               L("<TA TT=0>") + L("T " + Pt(12, y + 22) + " " + name) + L("<LA W=0.3>") + rect("PL C LC", 10, y, 80, 30);
    };
    const std::vector<std::pair<int, std::string>> blocks = {{257, "一"}, {222, "二"}, {187, "三"}, {152, "四"}};
    std::string rulerFramed = kHead, filled = kHead, pageFramed = kHead;
    for (const auto& [y, name] : blocks) {
        rulerFramed += L("<AA CL=0,0,20,0>") + rect("PL C AC", 10, y, 80, 30) + named(y, name) + L("<LA W=0.2>") +
                       L("RT") + L("R=0.00,0.00,0.00,0.00") + rect("RT", 10, y, 80, 30).substr(4);
        filled += L("<AA CL=0,0,20,0>") + L("<LA W=0.1>") + rect("PL C AC", 10, y, 80, 30) + named(y, name) +
                  L("<LA W=0.1>") + rect("PL C LC", 10, y, 80, 30);
    }
    pageFramed += L("<AA CL=0,0,10,0>") + rect("PL C AC", 0, 0, 210, 297);
    for (const auto& [y, name] : blocks) pageFramed += named(y, name);
    pageFramed += L("<LA W=0.5>") + L("RT") + L("R=0.00,0.00,0.00,0.00") + rect("RT", 0, 0, 210, 297).substr(4);
    struct FillCase {
        const char* what;
        std::string rules, pageLines;
        std::string page;  // the whole page file
    };
    const std::vector<FillCase> cases = {
        {"a ruler frame with an area colour over each block", kRulerFrame, "", rulerFramed},
        {"a filled rectangle over each block", kFilledBox, "", filled},
        {"a page frame with an area colour", "", kPageFrame, pageFramed},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const JobRun run = Run(Definition("1,R,0,N,4,D,35,N", c.rules, c.pageLines), "一\n二\n三\n四\n");
        EXPECT_EQ(c.page, ReadFile(run.PageFile(run.pages[0])));
        const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
        ASSERT_GT(img.width, 0);
        for (int y : {257, 222, 187, 152}) {
            SCOPED_TRACE("the block at 10," + std::to_string(y));
            // The name (5 mm from 12, y + 22) is drawn over the fill.
            EXPECT_LE(img.Darkest(12.5, y + 22.5, 16.5, y + 26.5), 60) << "the name";
            // The frame's left edge is black.
            EXPECT_LE(img.Darkest(9.5, y + 2, 10.5, y + 18), 60) << "the frame";
        }
    }
}

}  // namespace
