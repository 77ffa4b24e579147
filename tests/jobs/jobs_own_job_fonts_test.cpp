// A job of one's own on the examples' font table (fonts.tbl: 1 Mincho, 2
// Gothic) through orlath-run --eps, with the sample font table beside the
// converter: each text is drawn in the font its number names, a vertical
// one in the font's vertical form, and gives its text back.
#include <gtest/gtest.h>

#include <string>

#include "own_pages.h"

namespace {

using namespace jobtest;

class OwnJobFonts : public OwnPages {};

// Four texts, fonts 1 and 2 across and down the page, each an item of its
// own; a record of four fields. (Every text was drawn in Mincho, the
// vertical ones in its horizontal form turned: the converter's sample table
// named no font 1 or 2.)
TEST_F(OwnJobFonts, FontsOneAndTwoInBothDirections) {
    const std::string styles =
        "<STYLEDEF\nNAME=M_Y\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n<STYLEDEF\nNAME=G_Y\nFONT=2\nCSIZE=6\nMAXLNO=1\n>\n"
        "<STYLEDEF\nNAME=M_T\nFONT=1\nTY=T\nCSIZE=6\nMAXLNO=1\n>\n"
        "<STYLEDEF\nNAME=G_T\nFONT=2\nTY=T\nCSIZE=6\nMAXLNO=1\n>\n";
    auto item = [](const std::string& name, const std::string& style, const std::string& size,
                   const std::string& x, const std::string& y) {
        return "<ITEMDEF\nNAME=" + name + "\nTYPE=STANDARD\nSTYLEREF=" + style + "\nSIZE=" + size + "\nXPOS=" + x +
               ",L,P,L\nYPOS=" + y + ",T,P,T\n>\n";
    };
    const std::string definition =
        "<HEADER\nERRMODE=1\nPOSUNIT=M\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
        "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"4)\nITEM=A,B,C,D\n>\n" +
        styles + item("IA", "M_Y", "80,10", "0", "0") + item("IB", "G_Y", "80,10", "0", "-15") +
        item("IC", "M_T", "10,80", "100", "0") + item("ID", "G_T", "10,80", "120", "0") +
        "<PATTERNDEF\nNAME=P\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\nITEMSET=D,ID\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=190,100\nPATTERNREF=P\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=F%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=10,L,P,L\n"
        "YPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
    const JobRun run = Run(definition, "明朝の横,ゴシックの横,明朝の縦,ゴシックの縦\n");
    EXPECT_EQ("", ErrLog(run));
    ExpectTextsInTheirFonts(run, {std::string(testfonts::kMincho) + "H", std::string(testfonts::kGothic) + "H",
                                  std::string(testfonts::kMincho) + "V", std::string(testfonts::kGothic) + "V"});
    ExpectEachDrawsInsideItsBox(run.EpsFiles(), CidFontMapFile());
    const std::vector<std::string> texts = TextOfEachEps(run.EpsFiles(), CidFontMapFile(), Path("own.pdf"));
    ASSERT_EQ(1u, texts.size());
    for (const char* text : {"明朝の横", "ゴシックの横", "明朝の縦", "ゴシックの縦"})
        EXPECT_NE(std::string::npos, texts[0].find(text)) << text << " in " << texts[0];
    // Each text's ink in its item's box: the horizontal ones in their rows,
    // the vertical ones in their columns, ending at the box's foot (BL).
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(10, 277, 40, 287), 128) << "font 1 across";
    EXPECT_LE(img.Darkest(10, 262, 40, 272), 128) << "font 2 across";
    EXPECT_LE(img.Darkest(110, 208, 117, 230), 128) << "font 1 down";
    EXPECT_LE(img.Darkest(130, 208, 137, 230), 128) << "font 2 down";
    EXPECT_EQ(255, img.Darkest(110, 250, 140, 286)) << "above the vertical texts";
    EXPECT_EQ(255, img.Darkest(91, 200, 108, 286)) << "between the texts";
    EXPECT_EQ(255, img.Darkest(10, 150, 200, 200)) << "below the texts";
}

}  // namespace
