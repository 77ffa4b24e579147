// The sheet composer: paper size, crop marks, page positions with offset
// and stretch, repeats, the rotation rules and the rotation code.
#include "out_file_men.h"
#include "sheet_composer.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;

// Before every page: the page writer's defaults and the text upright; before
// a turned page the defaults, then its turn.
const char* kHeader = "<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n<TA SL=0>\n"
    "<TA KANA=0>\n<TA YAKUH=0>\n<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>\n<TA RA=0>\r\n";
// Same defaults as kHeader but without the closing "<TA RA=0>" line; the tests append the turn tag
// ("<TA RA=270>" or "<TA RA=180>", then "\n\r\n") right after it.
const char* kTurnHeader = "<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n<TA SL=0>\n"
    "<TA KANA=0>\n<TA YAKUH=0>\n<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>\r\n";

// Builds the pattern (CDataAray) and grid (CBlkAray) by hand, calls ComposeSheet directly and
// reads back UTF/PageUp.utf, so positions, turns and logs can be checked line by line without an
// engine.
class Composer : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        // UTF holds the page files and the sheet; PATTERN is where crop-mark files are looked up
        // unless explicit folders are set.
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "PATTERN");
    }
    // Page entry i (0-based) with its page file name.page holding text.
    void AddPage(const std::string& name, const std::string& text) {
        UlvanePageEntry e;
        e.defName = "D.def";
        e.recordText = name + "|r";
        e.pagePath = Home() + "UTF\\" + name + ".UTF";
        m_ptrn.m_entries.push_back(e);
        // Keeps the data count equal to the number of entries after each page is added.
        m_ptrn.m_nDataNum = static_cast<int>(m_ptrn.m_entries.size());
        WriteFile(m_dir / "UTF" / (name + ".UTF"), text);
    }
    // Paper is always 420 x 297, so every sheet starts with "<HD PSIZE=420.00,297.00>"; ofs is the
    // grid origin that the positions count from.
    void Grid(double px, int cols, double py, int rows, UlvanePoint ofs) {
        m_blk.m_dPitchX = px;
        m_blk.m_nCols = cols;
        m_blk.m_dPitchY = py;
        m_blk.m_nRows = rows;
        m_blk.m_ofs = ofs;
        m_blk.m_paper = {420, 297};
    }
    int Compose(UlvanePoint offset = {}, UlvanePoint stretch = {1, 1}, int tp = 1) {
        // Reset to -1 so each test sees the rotation that ComposeSheet writes on this call, not
        // one left over from an earlier call.
        m_rotation = -1;
        return ComposeSheet(m_ptrn, m_blk, Home(), m_rotation, offset, stretch, m_sheetPath, tp);
    }
    std::string Sheet() const { return ReadFile(m_dir / "UTF" / "PageUp.utf"); }

    CDataAray m_ptrn;
    CBlkAray m_blk;
    int m_rotation = -1;
    std::string m_sheetPath;
};

TEST_F(Composer, PagesAtTheirPositionsWithRepeats) {
    // 4 positions, each page twice: page 1 on 0 and 1, page 2 on 2 and 3.
    Grid(100, 2, 140, 2, {10, 20});
    AddPage("P1", "<HD PSIZE=130,90>\r\nL 0,0 1,1\r\n");
    AddPage("P2", "<HD PSIZE=130,90>\r\nL 0,0 2,2\r\n");
    m_ptrn.m_nRepeatCnt = 2;
    m_ptrn.m_nDataOrder = {1, 2};
    // The top row is filled first, at y = 20 + 140 = 160, so page 1's "L 0,0 1,1" becomes "L
    // 10,160 11,161"; the page's own PSIZE line is not copied into the sheet.
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(0, m_rotation);
    EXPECT_EQ(Home() + "UTF\\PageUp.utf", m_sheetPath);
    const std::string h = kHeader;
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + h + "L 10,160 11,161\r\n" + h + "L 110,160 111,161\r\n" + h +
                  "L 10,20 12,22\r\n" + h + "L 110,20 112,22\r\n",
              Sheet());
}

TEST_F(Composer, RepeatCountBelowOneCountsAsOne) {
    Grid(100, 2, 140, 1, {0, 0});
    AddPage("P1", "<HD PSIZE=90,130>\r\nL 0,0 1,1\r\n");
    AddPage("P2", "<HD PSIZE=90,130>\r\nL 0,0 2,2\r\n");
    m_ptrn.m_nDataOrder = {1, 2};
    // With repeat 0 or -3, each page is placed once: P1 at x 0, P2 at x 100.
    for (int repeat : {0, -3}) {
        m_ptrn.m_nRepeatCnt = repeat;
        ASSERT_EQ(0, Compose());
        EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 0,0 1,1\r\n" + kHeader +
                      "L 100,0 102,2\r\n",
                  Sheet())
            << repeat;
    }
}

TEST_F(Composer, SheetOffsetMovesPagesAndCropMarks) {
    Grid(100, 2, 140, 1, {10, 20});
    m_blk.m_strTmb = "tombo.utf";
    m_blk.m_tmbOfs = {5, 5};
    WriteFile(m_dir / "PATTERN" / "tombo.utf", "<HD PSIZE=420,297>\r\nL 0,0 5,5\r\n");
    AddPage("P1", "<HD PSIZE=90,130>\r\nL 0,0 1,1\r\n");
    m_ptrn.m_nDataOrder = {1};
    // The page moves by grid origin plus offset: (10 + 3, 20 - 2) = (13, 18). The crop marks,
    // written before the pages, move by their own offset plus the sheet offset: (5 + 3, 5 - 2) =
    // (8, 3). The mark file's PSIZE line is dropped.
    ASSERT_EQ(0, Compose({3, -2}));
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 8,3 13,8\r\n" + kHeader +
                  "L 13,18 14,19\r\n",
              Sheet());
}

TEST_F(Composer, StretchSpreadsPositionsAboutTheGridOrigin) {
    // A page at grid position (110, 160) lands at (111, 160); the crop
    // marks are scaled by 1.01 in x about (10, 20).
    Grid(100, 2, 140, 2, {10, 20});
    m_blk.m_strTmb = "tombo.utf";
    WriteFile(m_dir / "PATTERN" / "tombo.utf", "L 10,20 110,20\r\nL 0,0 0,100\r\n");
    AddPage("P1", "<HD PSIZE=90,130>\r\nL 0,0 100,0\r\n");
    m_ptrn.m_nDataOrder = {0, 1};
    // Order value 0 leaves the first position empty, so P1 goes to the second one. Crop mark x
    // values scale about 10: 110 gives 10 + 100 * 1.01 = 111, and 0 gives 10 - 10 * 1.01 = -0.1.
    ASSERT_EQ(0, Compose({0, 0}, {1.01, 1}));
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 10,20 111,20\r\nL -0.1,0 -0.1,100\r\n" +
                  kHeader + "L 111,160 211,160\r\n",
              Sheet());
}

TEST_F(Composer, PortraitPagesLieOnTheirSideInTatekaitenPrintJobs) {
    // A 210 x 297 page at (10, 20): turned clockwise, lowered by 87 and
    // raised by its height, the turned page has its lower left at (10, 20).
    Grid(300, 1, 300, 1, {10, 20});
    AddPage("P1", "<HD PSIZE=210,297>\r\nL 0,0 210,297\r\n");
    m_ptrn.m_nDataOrder = {1};
    g_UlvState.tatekaiten = 1;
    // The turn maps (x, y) to (y, -x) and then adds (10, 20 + 210). So (210, 297) becomes (297 +
    // 10, -210 + 230) = (307, 20), and neither the sheet rotation nor m_nTate is set.
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(0, m_rotation);
    EXPECT_EQ(0, m_ptrn.m_nTate);
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kTurnHeader) + "<TA RA=270>\n\r\nL 10,230 307,20\r\n",
              Sheet());
    // In tp 2 jobs nothing is turned.
    ASSERT_EQ(0, Compose({}, {1, 1}, 2));
    EXPECT_EQ(0, m_rotation);
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 10,20 220,317\r\n", Sheet());
}

TEST_F(Composer, EachTurnedPageIsRaisedByItsOwnHeight) {
    Grid(400, 2, 300, 1, {0, 0});
    AddPage("P1", "<HD PSIZE=210,297>\r\nL 0,0 210,297\r\n");
    AddPage("P2", "<HD PSIZE=100,200>\r\nL 0,0 100,200\r\n");
    AddPage("P3", "<HD PSIZE=200,100>\r\nL 0,0 200,100\r\n");
    m_ptrn.m_nDataOrder = {1, 2, 3};
    // Overrides the first Grid call, giving three positions 400 apart.
    Grid(400, 3, 300, 1, {0, 0});
    g_UlvState.tatekaiten = 1;
    // P2 (100 x 200) at x 400 is raised by its width 100: (100, 200) becomes (600, 0). Landscape
    // P3 is not turned and keeps the upright header.
    ASSERT_EQ(0, Compose());
    const std::string turn = std::string(kTurnHeader) + "<TA RA=270>\n\r\n";
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + turn + "L 0,210 297,0\r\n" + turn + "L 400,100 600,0\r\n" + kHeader +
                  "L 800,0 1000,100\r\n",
              Sheet());
}

TEST_F(Composer, FirstPortraitPageTurnsTheSheet) {
    // Without Tatekaiten the first page with a size decides; a page
    // without one takes no part and is logged.
    Grid(100, 6, 100, 1, {0, 0});
    AddPage("P1", "<HD RGB=0>\r\nL 0,0 1,1\r\n");
    AddPage("P2", "<HD PSIZE=90,130>\r\nL 0,0 2,2\r\n");
    for (int i = 3; i <= 6; ++i) {
        const std::string n = std::to_string(i);
        AddPage("P" + n, "<HD PSIZE=130,90>\r\nL 0,0 " + n + "," + n + "\r\n");
    }
    m_ptrn.m_nDataOrder = {1, 2, 3, 4, 5, 6};
    // P1 has no PSIZE, so portrait P2 decides: rotation 3 and m_nTate 1. Across x 0 to 500 the
    // pages then fall in the order 5, 3, 1, 6, 4, 2.
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(3, m_rotation);
    EXPECT_EQ(1, m_ptrn.m_nTate);
    const std::vector<std::string> log = LogLines();
    ASSERT_FALSE(log.empty());
    // The log names the page with '/' even though pagePath was given with '\\'.
    EXPECT_EQ("ReadPSize PSIZE Not Found " + Home() + "UTF/P1.UTF", log[1]);
    // The turned sheet takes its positions in the turned order; the pages
    // themselves are not turned (the conversion turns the sheet).
    const std::string h = kHeader;
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + h + "L 0,0 5,5\r\n" + h + "L 100,0 103,3\r\n" + h +
                  "<HD RGB=0>\r\nL 200,0 201,1\r\n" + h + "L 300,0 306,6\r\n" + h + "L 400,0 404,4\r\n" + h +
                  "L 500,0 502,2\r\n",
              Sheet());

    // A landscape first page leaves the sheet as it is.
    m_ptrn.m_nTate = 0;
    // Drops P1 and P2 so that a landscape 130 x 90 page comes first; m_nTate was cleared by hand
    // beforehand.
    m_ptrn.m_entries.erase(m_ptrn.m_entries.begin(), m_ptrn.m_entries.begin() + 2);
    m_ptrn.m_nDataNum = 4;
    m_ptrn.m_nDataOrder = {1, 2, 3, 4};
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(0, m_rotation);
    EXPECT_EQ(0, m_ptrn.m_nTate);
}

TEST_F(Composer, UramenKaitenNineTurnsEveryPageByAHalfTurn) {
    Grid(300, 2, 300, 1, {0, 0});
    AddPage("P1", "<HD PSIZE=210,297>\r\nL 0,0 10,10\r\n");
    AddPage("P2", "<HD PSIZE=297,210>\r\nL 0,0 10,10\r\n");
    m_ptrn.m_nDataOrder = {1, 2};
    g_UlvState.uramenKaiten = 9;
    // Rule 9 turns both pages a half turn within their own size: on 210 x 297, (10, 10) becomes
    // (200, 287); on 297 x 210 at x 300, it becomes (587, 200). The rotation still comes from the
    // portrait first page.
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(3, m_rotation);
    const std::string turn = std::string(kTurnHeader) + "<TA RA=180>\n\r\n";
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + turn + "L 210,297 200,287\r\n" + turn + "L 597,210 587,200\r\n",
              Sheet());
    // Rule 1 turns only the back of a print job.
    g_UlvState.uramenKaiten = 1;
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(3, m_rotation);  // portrait first page, the ordinary rule
    EXPECT_EQ(std::string::npos, Sheet().find("<TA RA=180>"));
}

TEST_F(Composer, BackOfAPrintJobFollowsTheFrontInOneSheet) {
    Grid(100, 1, 100, 1, {0, 0});
    AddPage("P1", "<HD PSIZE=90,80>\r\nL 0,0 1,1\r\n");
    m_ptrn.m_nDataOrder = {1};
    ASSERT_EQ(0, Compose());
    const std::string front = Sheet();
    g_UlvState.side = kSideBackPrint;
    // On the back side, the sheet is appended to: the front stays, then "<HD PGCHG>", a new PSIZE
    // header and the back pages with the back offset (5, 5).
    ASSERT_EQ(0, Compose({5, 5}));
    EXPECT_EQ(front + "<HD PGCHG>\r\n<HD PSIZE=420.00,297.00>\r\n" + kHeader + "L 5,5 6,6\r\n", Sheet());
}

TEST_F(Composer, OneUpPlacesItsPageAtPositionOne) {
    Grid(100, 2, 100, 1, {0, 0});
    m_ptrn.m_strName = "ULVANE-1-A";
    AddPage("P1", "<HD PSIZE=90,80>\r\nL 0,0 1,1\r\n");
    m_ptrn.m_nDataOrder = {1, 1};
    g_UlvState.recordLineCount = 1;
    // One record line on a pattern with this name puts the page at grid position 1 (x 100),
    // ignoring offset (7, 7); stretch (2, 1) scales the page itself, so (1, 1) becomes (102, 1).
    ASSERT_EQ(0, Compose({7, 7}, {2, 1}));
    // Neither offset nor stretch moves the position; the page is scaled.
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 100,0 102,1\r\n", Sheet());
    // A sheet of one position has no position 1.
    Grid(100, 1, 100, 1, {3, 4});
    // With only one position the page goes to the grid origin (3, 4).
    ASSERT_EQ(0, Compose());
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 3,4 4,5\r\n", Sheet());
    // More record lines: the ordinary grid.
    g_UlvState.recordLineCount = 2;
    Grid(100, 2, 100, 1, {0, 0});
    ASSERT_EQ(0, Compose());
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 0,0 1,1\r\n" + kHeader +
                  "L 100,0 101,1\r\n",
              Sheet());
}

TEST_F(Composer, MissingPagesAreLoggedAndSkipped) {
    Grid(100, 2, 100, 1, {0, 0});
    m_blk.m_strTmb = "none.utf";
    AddPage("P1", "<HD PSIZE=90,80>\r\nL 0,0 1,1\r\n");
    AddPage("P2", "");
    fs::remove(m_dir / "UTF" / "P2.UTF");
    m_ptrn.m_nDataOrder = {1, 2};
    // A missing crop-mark file or page gives three ERROR lines and one "Faild" line each;
    // composing goes on, skips it and still returns 0.
    ASSERT_EQ(0, Compose());
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 0,0 1,1\r\n", Sheet());
    const std::string tombo = Home() + "PATTERN/none.utf";
    const std::string p2 = Home() + "UTF/P2.UTF";
    EXPECT_EQ((std::vector<std::string>{
                  "InsFile Input File Read ERROR " + tombo, "InsFile Input File Read ERROR " + tombo,
                  "InsFile Input File Read ERROR " + tombo, "InsFile Input File Read Faild " + tombo,
                  "InsFile Input File Read ERROR " + p2, "InsFile Input File Read ERROR " + p2,
                  "InsFile Input File Read ERROR " + p2, "InsFile Input File Read Faild " + p2}),
              LogLines());
}

TEST_F(Composer, SheetThatCannotBeOpenedGivesMinus8) {
    Grid(100, 1, 100, 1, {0, 0});
    AddPage("P1", "<HD PSIZE=90,80>\r\n");
    m_ptrn.m_nDataOrder = {1};
    // Without the UTF folder the sheet cannot be opened, and both front and back return -8.
    fs::remove_all(m_dir / "UTF");
    EXPECT_EQ(-8, Compose());
    g_UlvState.side = kSideBackPrint;
    EXPECT_EQ(-8, Compose());
}

TEST_F(Composer, ExplicitFolders) {
    // With explicit folders the sheet is written to outDir and crop marks are read from tmbDir
    // instead of Home()'s UTF and PATTERN.
    g_UlvState.explicitFolders = true;
    g_UlvState.outDir = Home() + "out/";
    g_UlvState.tmbDir = Home() + "marks/";
    fs::create_directories(m_dir / "out");
    fs::create_directories(m_dir / "marks");
    WriteFile(m_dir / "marks" / "t.utf", "L 0,0 1,0\r\n");
    Grid(100, 1, 100, 1, {0, 0});
    m_blk.m_strTmb = "t.utf";
    ASSERT_EQ(0, Compose());
    EXPECT_EQ(Home() + "out/PageUp.utf", m_sheetPath);
    EXPECT_EQ("<HD PSIZE=420.00,297.00>\r\n" + std::string(kHeader) + "L 0,0 1,0\r\n", ReadFile(m_sheetPath));
}

}  // namespace
