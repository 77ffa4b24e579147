// Sheets of jobs with the real engine and converter: every page keeps on
// the sheet what it shows in its own page file (its fills, its upright
// text, its photo frame), turned pages included, and a sheet carries the
// pages of its own job only.
#include "real_job_env.h"

namespace {

using namespace ulvtest;

const char* kWhiteForm = "PL C AC\r\n0,0\r\n140,0\r\n140,90\r\n0,90\r\n0,0\r\nPLEND\r\n";

// The form of a card moved to x on the sheet (its fill tag as given).
std::string FormAt(double x, const std::string& fill) {
    return "<LA T=0>\r\n" + fill + "PL C AC\r\n" + Pt(x, 0) + "\r\n" + Pt(x + 140, 0) + "\r\n" + Pt(x + 140, 90) +
           "\r\n" + Pt(x, 90) + "\r\n" + Pt(x, 0) + "\r\nPLEND\r\n";
}

TEST_F(RealJob, EveryFillKeepsItsColourOnTheSheet) {
    // Three cards in a row, each on a form laid under it: a white one, whose
    // fill states no colour (white is where a page starts), a cyan one and
    // a white one again.
    WriteFile(m_dir / "white.utf", kWhiteForm);
    WriteFile(m_dir / "cyan.utf", std::string("<AA CL=100,0,0,0>\r\n") + kWhiteForm);
    WriteFile(m_dir / "WHITE.def", CardDefinition(140, 90, false, "<LAYOUT\r\nFNAME=white.utf\r\n>\r\n"));
    WriteFile(m_dir / "CYAN.def", CardDefinition(140, 90, false, "<LAYOUT\r\nFNAME=cyan.utf\r\n>\r\n"));
    Pattern("<ARYPTRN\r\nNAME=P3\r\nDATANUM=3\r\nDATAORDER=1,2,3\r\n>\r\n"
            "<BLKARY\r\nNAME=S3\r\nPTRN=150,3,100,1\r\nPAPERSZ=440,90\r\n>\r\n");
    ASSERT_EQ(0, Run("P3|S3\r\nWHITE.def|A01|白一\r\nCYAN.def|A02|青\r\nWHITE.def|A03|白二\r\n", 0,
                     Path("sheet.eps").string()));
    EXPECT_EQ("<HD PSIZE=440.00,90.00>\r\n" + kInsert + kRgb + FormAt(0, "") + CardName(10, 67, "白一") + kInsert + kRgb +
                  FormAt(150, "<AA CL=100,0,0,0>\r\n") + CardName(160, 67, "青") + kInsert + kRgb +
                  FormAt(300, "") + CardName(310, 67, "白二"),
              Sheet());

    // The middle of each form, away from the name.
    const vostreltest::GrayImage img = Render(Path("sheet.eps"));
    ASSERT_EQ(1247, img.width);
    const double px = 72 / 25.4;
    auto at = [&](double xmm, double ymm) {
        return static_cast<int>(img.At(static_cast<int>(xmm * px), img.height - 1 - static_cast<int>(ymm * px)));
    };
    EXPECT_EQ(255, at(100, 30)) << "the first white form";
    EXPECT_GT(at(250, 30), 100) << "the cyan form";
    EXPECT_LT(at(250, 30), 220) << "the cyan form";
    EXPECT_EQ(255, at(400, 30)) << "the white form after the cyan one";
}

TEST_F(RealJob, OnlyTurnedPagesHaveTheirTextTurned) {
    // A portrait card lies on its side; the landscape card after it does
    // not, and its name runs along the sheet.
    SetTatekaiten(1);
    WriteFile(m_dir / "PORT.def", CardDefinition(90, 140));
    Pattern("<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
            "<BLKARY\r\nNAME=S2\r\nPTRN=150,2,150,1\r\nPAPERSZ=300,150\r\n>\r\n");
    ASSERT_EQ(0, Run("P2|S2\r\nPORT.def|A01|縦向きの名前\r\nCARD.def|A02|横向きの名前\r\n", 1));
    // The portrait page (90 x 140) turned clockwise: its name at (10, 117)
    // comes to (117, -10), raised by the turned page's height, 90.
    EXPECT_EQ("<HD PSIZE=300.00,150.00>\r\n" + TurnedInsert(270) + kRgb + CardName(117, 80, "縦向きの名前") + kInsert +
                  kRgb + CardName(160, 67, "横向きの名前"),
              Sheet());

    // The sheet through the converter: the turned name runs down the
    // sheet, the other one along it.
    const std::string sheetPath = Home() + "UTF\\PageUp.utf";
    ASSERT_EQ(0, Links().midToEps3(sheetPath.c_str(), Path("sheet.eps").c_str(), "", 0, "", Home().c_str(), "", 0));
    const vostreltest::GrayImage img = Render(Path("sheet.eps"));
    const auto turned = InkExtent(img, 0, 0, 140, 150);
    const auto upright = InkExtent(img, 150, 0, 300, 150);
    EXPECT_GT(turned.second, 3 * turned.first) << turned.first << " x " << turned.second;
    EXPECT_GT(upright.first, 3 * upright.second) << upright.first << " x " << upright.second;
}

TEST_F(RealJob, PhotoFramesTurnWithTheirPages) {
    WriteFile(m_dir / "PHOTO.def", CardDefinition(140, 90, true));
    WriteFile(m_dir / "PORTPH.def", CardDefinition(90, 140, true));
    Pattern("<ARYPTRN\r\nNAME=P1\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
            "<BLKARY\r\nNAME=S1\r\nPTRN=150,1,150,1\r\nPAPERSZ=150,150\r\n>\r\n");
    // A half turn: the frame at (10, 10), 20 x 30, of a 140 x 90 page lies
    // at (110, 50) with the same size.
    SetUramenKaiten(9);
    ASSERT_EQ(0, Run("P1|S1\r\nPHOTO.def|A01|写真|p.jpg\r\n", 1));
    EXPECT_EQ("<HD PSIZE=150.00,150.00>\r\n" + TurnedInsert(180) + kRgb + CardName(130, 23, "写真") +
                  "PH 110,50 photos\\p.jpg JPEG 20,30 BL\r\n",
              Sheet());
    // A quarter turn: the frame of a portrait page lies at (10, 60), its
    // width and height swapped.
    SetUramenKaiten(0);
    SetTatekaiten(1);
    ASSERT_EQ(0, Run("P1|S1\r\nPORTPH.def|A01|写真|p.jpg\r\n", 1));
    EXPECT_EQ("<HD PSIZE=150.00,150.00>\r\n" + TurnedInsert(270) + kRgb + CardName(117, 80, "写真") +
                  "PH 10,60 photos\\p.jpg JPEG 30,20 BL\r\n",
              Sheet());
}

// Two rows of two cards with crop marks.
const char* kFourUp =
    "<ARYPTRN\r\nNAME=P4\r\nDATANUM=4\r\nDATAORDER=1,2,3,4\r\n>\r\n"
    "<ARYPTRN\r\nNAME=H3\r\nDATANUM=3\r\nDATAORDER=1,0,2,3\r\n>\r\n"
    "<BLKARY\r\nNAME=S4\r\nTMB=tombo.utf\r\nPTRN=150,2,100,2\r\nPAPERSZ=300,200\r\n>\r\n";

TEST_F(RealJob, HoleInTheOrderStaysEmptyAndEveryEntryIsLaidOut) {
    Pattern(kFourUp);
    const std::string holeJob = "H3|S4\r\nCARD.def|A01|新一\r\nCARD.def|A02|新二\r\nCARD.def|A03|新三\r\n";
    // Position 1 has no page; the three entries go to positions 0, 2, 3.
    ASSERT_EQ(0, Run(holeJob, 1));
    std::vector<std::string> log{"MakeMidFile"};
    for (const char* page : {"A01", "A02", "A03"}) {
        log.push_back(Home() + "UTF/" + page + ".utf");
        log.push_back("CARD.def");
        std::error_code none;
        const auto size = fs::file_size(m_dir / "UTF" / (std::string(page) + ".UTF"), none);
        log.push_back(Cp932("ファイルサイズ=") + std::to_string(size));
    }
    EXPECT_EQ(log, LogLines());
    const std::string sheet = "<HD PSIZE=300.00,200.00>\r\n" + kInsert + "L 0,0 1,0\r\n" + kInsert + kRgb +
                              CardName(10, 167, "新一") + kInsert + kRgb + CardName(10, 67, "新二") + kInsert + kRgb +
                              CardName(160, 67, "新三");
    EXPECT_EQ(sheet, Sheet());
    // After a job of four pages, the same sheet: none of that job's pages.
    ASSERT_EQ(0, Run("P4|S4\r\nCARD.def|A01|旧一\r\nCARD.def|A02|旧二\r\nCARD.def|A03|旧三\r\nCARD.def|A04|旧四\r\n", 1));
    ASSERT_EQ(0, Run(holeJob, 1));
    EXPECT_EQ(sheet, Sheet());
}

}  // namespace

namespace {

using namespace ulvtest;

// A two-sided print job leaves one sheet with its back after "<HD PGCHG>";
// converted by the converter library as a host prints it, the front and
// the back are a page each: two cards on the front, one on the back, never
// drawn over each other on one page.
TEST_F(RealJob, TwoSidedSheetPrintsFrontAndBackAsTwoPages) {
    Pattern("<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nREPEATCNT=1\r\nDATAORDER=1,2\r\n>\r\n"
            "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n");
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nCARD.def|A01|表一\r\nCARD.def|A02|表二\r\nPAGEGAE\r\n"
                     "P2|S2\r\nCARD.def|B01|裏一\r\n",
                     1));
    ASSERT_NE(std::string::npos, Sheet().find("<HD PGCHG>\r\n<HD PSIZE="));
    const std::string sheet = Path("UTF/PageUp.utf").string(), eps = Path("sheet.eps").string();
    ASSERT_EQ(0, Links().midToEps3(sheet.c_str(), eps.c_str(), "", 0, "", Home().c_str(), "", 0));
    WriteFile(m_dir / "cidfmap", testprog::CidFontMap());
    const testprog::ProgramRun run = testprog::RunProgram(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-r72", "-sDEVICE=pnggray", "-dDEVICEWIDTHPOINTS=842",
         "-dDEVICEHEIGHTPOINTS=595", "-dFIXEDMEDIA", "-sCIDFMAP=" + Path("cidfmap").string(),
         "-sOutputFile=" + Path("side%d.png").string(), eps});
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Error")) << run.output;
    ASSERT_TRUE(fs::exists(Path("side2.png")));
    EXPECT_FALSE(fs::exists(Path("side3.png")));
    vostreltest::GrayImage front, back;
    ASSERT_TRUE(front.Read(ReadFile(Path("side1.png"))));
    ASSERT_TRUE(back.Read(ReadFile(Path("side2.png"))));
    // The names stand 10 mm right of each card's left edge, their foot at
    // 67 mm: the front has both, the back the first alone.
    EXPECT_LE(front.Darkest(10, 67, 20, 72), 100);
    EXPECT_LE(front.Darkest(160, 67, 170, 72), 100);
    EXPECT_LE(back.Darkest(10, 67, 20, 72), 100);
    EXPECT_EQ(255, back.Darkest(150, 50, 297, 90));
}

}  // namespace
