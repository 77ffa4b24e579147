// Texts of blocks, record after record: every text states its own
// attributes in the page file, whatever the text of the block before it
// left in force there -- its Latin and numeral fonts and sizes, its kana,
// punctuation and digit pitch switches and the host's note on it -- and the
// EPS prints each text in its own direction, size and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

// Two blocks of 80 x 66 mm chosen by the record's first field: VB holds a
// vertical text (style S_V: Latin and numeral fonts and sizes of its own,
// the three pitch switches) set from its top-right corner, HB a horizontal
// text (style S_H) that sets none of them and so relies on the values of a
// new page. Blocks hang from (10, 287), placed by the array given.
std::string Definition(const std::string& array) {
    return "<HEADER\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,V,H\n>\n"
           "<STYLEDEF\nNAME=S_V\nFONT=1\nFONTE=2\nFONTN=2\nCSIZE=5\nCSIZEE=4\nCSIZEN=4.5\nTY=T\nKANA=1\nYAKUH=1\n"
           "SUJIH=1\nMAXLNO=1\n>\n"
           "<STYLEDEF\nNAME=S_H\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n"
           "<ITEMDEF\nNAME=T_V\nTYPE=STANDARD\nSTYLEREF=S_V\nSIZE=8,60\nTEXTPOS=TR\nXPOS=-2,R,P,R\nYPOS=-2,T,P,T\n>\n"
           "<ITEMDEF\nNAME=T_H\nTYPE=STANDARD\nSTYLEREF=S_H\nSIZE=60,8\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
           "<BLOCKDEF\nNAME=VB\nSIZE=80,66\nPATTERNREF=PV\n>\n<BLOCKDEF\nNAME=HB\nSIZE=80,66\nPATTERNREF=PH\n>\n"
           "<PATTERNDEF\nNAME=PV\nITEMSET=V,T_V\n>\n<PATTERNDEF\nNAME=PH\nITEMSET=H,T_H\n>\n"
           "<PAGEDEF\nSIZE=210,297\nOUTFILE=B%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\nYPOS=-10,T,P,T\n"
           "ARRAY=" + array + "\nBLOCK=VB,1\nBLOCK=HB,1\n>\n>\n";
}

std::string L(const std::string& line) { return line + "\r\n"; }

std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A block's text in the page file, its block's lower-left corner at (x, y).
// A vertical text states all its own values. A horizontal one states the
// main ones; after a vertical one (restate) also the values of a new page
// for all the vertical text had set otherwise, its note among them.
std::string Text(bool vertical, int x, int y, const std::string& text, bool restate) {
    std::string t = L("<TA F=1>") + L(vertical ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                    L(vertical ? "<TA BP=TR>" : "<TA BP=BL>") + L("<TA SZ=5>");
    if (vertical)
        t += L("<TA KANA=1>") + L("<TA YAKUH=1>") + L("<TA SUJIH=1>") + L("<TA F_E=2>") + L("<TA F_N=2>") +
             L("<TA SZ_E=4.00>") + L("<TA SZ_N=4.50>");
    else if (restate)
        t += L("<TA KANA=0>") + L("<TA YAKUH=0>") + L("<TA SUJIH=0>") + L("<TA F_E=0>") + L("<TA F_N=0>") +
             L("<TA SZ_E=0>") + L("<TA SZ_N=0>");
    t += L("<TA CP=0.00>");
    if (vertical) t += L("<TA NC=note>");
    else if (restate) t += L("<TA NC=null>");
    return t + L("<TA TT=0>") + L("T " + (vertical ? Pt(x + 78, y + 64) : Pt(x + 2, y + 56)) + " " + text);
}

class BlockTexts : public OwnPages {};

// Records VB, HB, VB, HB (or HB first), the host's note (USERATTR) on every
// vertical text. (The horizontal texts after a vertical one were left with
// its Latin and numeral fonts and sizes, its pitch switches and its note in
// force in the page file.) The converter takes none of those tags for the
// main font, size or direction: every text prints as it did.
TEST_F(BlockTexts, EveryTextStatesItsOwnAttributes) {
    struct Case {
        const char* what;
        std::string array;
        std::vector<std::string> kinds;        // the record's block, in record order
        std::vector<std::pair<int, int>> at;  // the blocks' lower-left corners
    };
    const Case cases[] = {
        {"blocks down the page", "1,R,0,N,4,D,70,N", {"VB", "HB", "VB", "HB"}, {{10, 221}, {10, 151}, {10, 81}, {10, 11}}},
        {"blocks in two columns", "2,R,90,N,2,D,70,N", {"VB", "HB", "VB", "HB"}, {{10, 221}, {100, 221}, {10, 151}, {100, 151}}},
        {"a horizontal text first", "2,R,90,N,2,D,70,N", {"HB", "VB", "HB", "VB"}, {{10, 221}, {100, 221}, {10, 151}, {100, 151}}},
    };
    const std::string texts[] = {"縦書きAB12", "横書きAB12", "縦にCD34", "横にCD34"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string records, page = L("<HD PSIZE=210,297>") + L("<HD RGB=0>"), printed;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            const bool vertical = c.kinds[i] == "VB";
            records += c.kinds[i] + (vertical ? "," + texts[i] + ",\n" : ",," + texts[i] + "\n");
            page += Text(vertical, c.at[i].first, c.at[i].second, texts[i], !vertical && i > 0);
            printed += texts[i];
        }
        const JobRun run = Run(Definition(c.array), records, {"--chg", "V,USERATTR,note"});
        EXPECT_EQ(page, ReadFile(run.PageFile(run.pages[0])));
        EXPECT_EQ("", ErrLog(run));
        EXPECT_EQ(std::vector<std::string>{printed}, TextOfEachEps(run.EpsFiles(), CidFontMapFile(), Path("page.pdf")));
        // Each text's ink stands where its block puts it, in its own
        // direction: a column 5 mm wide down from the vertical item's top
        // right corner, a line 5 mm high from the horizontal item's left.
        const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
        ASSERT_GT(img.width, 0);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            SCOPED_TRACE(texts[i]);
            const auto [x, y] = c.at[i];
            if (c.kinds[i] == "VB") {
                EXPECT_LE(img.Darkest(x + 73.5, y + 46, x + 77.5, y + 63), 60) << "the column";
                EXPECT_GE(img.Darkest(x + 78.5, y + 20, x + 80, y + 66), 235) << "right of the item";
                EXPECT_GE(img.Darkest(x + 50, y + 58, x + 72, y + 66), 235) << "a line across";
            } else {
                EXPECT_LE(img.Darkest(x + 3, y + 56.5, x + 22, y + 60.5), 60) << "the line";
                EXPECT_GE(img.Darkest(x, y + 20, x + 8, y + 55), 235) << "a column down";
            }
        }
    }
}

}  // namespace
