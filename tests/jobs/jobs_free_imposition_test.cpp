// Free impositions (PTRNFREE) through the command-line host: a card of 90
// x 130 mm imposed two across a landscape A4 sheet fits and is converted to
// EPS, both copies drawn on the sheet; three across and two down would
// stand off the sheet: the run is refused (exit status 1), ERR_u.LOG names
// the BLKARY, and the card stays whole, unimposed, under its name.
#include <gtest/gtest.h>

#include "job_run.h"

namespace {

using namespace jobtest;

std::string CardDefinition() {
    const std::string fonts = (ExampleFolder("address") / "fonts.tbl").string();
    return "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
           "<PITCH\r\nFONTTBL=" + fonts + "\r\n>\r\n"
           "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(,\"2)\r\nITEM=KIND,NAME\r\n>\r\n"
           "<STYLEDEF\r\nNAME=S_NAME\r\nFONT=1\r\nCSIZE=8\r\nMAXLNO=1\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_NAME\r\nSIZE=60,10\r\n"
           "XPOS=10,L,P,L\r\nYPOS=-20,T,P,T\r\n>\r\n"
           "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=90,130\r\nPATTERNREF=PCARD\r\n>\r\n"
           "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nHITEMSET=KIND,T_NAME\r\n>\r\n"
           "<BLKARY\r\nNAME=F32\r\nPTRNFREE=A4,3,2,6,8\r\n>\r\n"
           "<BLKARY\r\nNAME=F21\r\nPTRNFREE=A4,2,1,6,8\r\n>\r\n"
           "<PAGEDEF\r\nSIZE=90,130\r\nOUTFILE=P%03d.utf\r\nBLKARYREF=F32\r\nBLKARYREF=F21\r\nARYITEM=KIND\r\n"
           "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=0,L,P,L\r\nYPOS=0,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";
}

class FreeImposition : public JobFolder {
protected:
    ProgramRun Run(const std::string& job, const std::string& record) {
        WriteFile(Path("card.def"), CardDefinition());
        WriteFile(Path(job + ".csv"), record + "\n");
        return RunProgram({(BuildFolder() / "orlath-run").string(), "--out", Path(job).string(), "--eps",
                           Path(job + "-eps").string(), Path("card.def").string(), Path(job + ".csv").string()});
    }
};

TEST_F(FreeImposition, ThroughTheCommandLineHost) {
    const ProgramRun fits = Run("fits", "F21,山田");
    ASSERT_EQ(0, fits.exitCode) << fits.output;
    const std::string sheet = ReadFile(Path("fits") / "P001.utf");
    EXPECT_EQ(0u, sheet.find("<HD PSIZE=297.00,210.00>\r\n<HD ROTATE=2>\r\n")) << sheet.substr(0, 100);
    // The EPS draws both copies of the name, 90 mm apart: what it draws
    // spans more than one copy (the sheet lies on its side in the EPS).
    const ProgramRun gs = GhostscriptBoxes({Path("fits-eps") / "P001.eps"}, CidFontMapFile());
    EXPECT_EQ(0, gs.exitCode) << gs.output;
    EXPECT_FALSE(HasPostScriptError(gs.output)) << gs.output;
    const std::vector<Box> drawn = BoxesAfter(gs.output, "%%HiResBoundingBox:");
    ASSERT_EQ(1u, drawn.size()) << gs.output;
    const double mm = 72 / 25.4;
    EXPECT_GT(std::max(drawn[0].urx - drawn[0].llx, drawn[0].ury - drawn[0].lly), 100 * mm) << gs.output;

    const ProgramRun off = Run("off", "F32,佐藤");
    EXPECT_EQ(1, off.exitCode) << off.output;
    EXPECT_EQ("[Imposition Error] BLKARY:F32 / 3x2 copies of 90.00x130.00 do not fit the sheet 297.00x210.00\r\n",
              ReadFile(Path("off") / "ERR_u.LOG"));
    const std::string page = ReadFile(Path("off") / "P001.utf");
    EXPECT_EQ(0u, page.find("<HD PSIZE=90,130>\r\n")) << page.substr(0, 100);
    EXPECT_EQ(std::string::npos, page.find("ROTATE"));
    EXPECT_TRUE(FilesWithExtension(Path("off-eps"), ".eps").empty());
}

}  // namespace
