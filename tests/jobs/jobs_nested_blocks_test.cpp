// Blocks holding a keyed reference of their own, through orlath-run --eps:
// groups of an outer record O and its K records, some groups short. Each
// K prints inside its own O, the O blocks one under the other at their own
// steps, every record once and in the order of the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

// O (180 x 30) down the page 32 mm apart from (15, 287); inside it K
// (80 x 5) in two columns 85 mm apart and two rows 7 mm apart, 8 mm below
// O's top. Each block's record NAME stands at its top-left corner.
std::string Definition() {
    auto block = [](const std::string& name, const std::string& size, const std::string& lines) {
        return "<ITEMDEF\nNAME=T" + name + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=20,5\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
               "<PATTERNDEF\nNAME=P" + name + "\nITEMSET=NAME,T" + name + "\n>\n"
               "<BLOCKDEF\nNAME=" + name + "\nSIZE=" + size + "\nPATTERNREF=P" + name + "\n" + lines + ">\n";
    };
    return "<HEADER\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,NAME\n>\n"
           "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n" +
           block("K", "80,5", "") +
           block("O", "180,30",
                 "<BLOCKREF\nDBLINKREF=RECS\nXPOS=0,L,P,L\nYPOS=-8,T,P,T\nARRAY=2,R,85,N,2,D,7,N\n"
                 "BLOCK=K,1\nBLOCK=O,1\n>\n") +
           "<PAGEDEF\nSIZE=210,297\nOUTFILE=B%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=15,L,P,L\n"
           "YPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,32,N\nBLOCK=O,1\n>\n>\n";
}

class NestedBlocks : public OwnPages {};

}  // namespace

TEST_F(NestedBlocks, ShortGroupsPrintEachRecordInsideItsOwnBlock) {
    const std::vector<int> counts = {4, 2, 1, 0, 3};
    std::string records, printed;
    for (std::size_t g = 0; g < counts.size(); ++g) {
        const std::string o = "O" + std::to_string(g + 1);
        records += "O," + o + "\n";
        printed += o;
        for (int i = 1; i <= counts[g]; ++i) {
            const std::string k = "K" + std::to_string(g + 1) + "." + std::to_string(i);
            records += "K," + k + "\n";
            printed += k;
        }
    }
    const JobRun run = Run(Definition(), records);
    EXPECT_EQ("", ErrLog(run));
    EXPECT_EQ(std::vector<std::string>{printed}, TextOfEachEps(run.EpsFiles(), CidFontMapFile(), Path("page.pdf")));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (std::size_t g = 0; g < counts.size(); ++g) {
        SCOPED_TRACE("group " + std::to_string(g + 1));
        const double top = 287 - 32.0 * static_cast<double>(g);
        EXPECT_LE(img.Darkest(15.3, top - 4.7, 19.5, top - 0.3), 100) << "O's name";
        for (int i = 0; i < 4; ++i) {
            const double x = 15 + 85 * (i % 2), y = top - 8 - 7 * (i / 2) - 5;
            if (i < counts[g])
                EXPECT_LE(img.Darkest(x + 0.3, y + 0.3, x + 4.5, y + 4.7), 100) << "K " << i + 1;
            else
                EXPECT_GE(img.Darkest(x, y, x + 80, y + 5), 235) << "no K " << i + 1;
        }
        // Nothing between this O's last row and the next O.
        EXPECT_GE(img.Darkest(10, top - 30, 200, top - 22.5), 235);
    }
}
