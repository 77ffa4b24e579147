// The page-file rewriter: every line kind under the four turns, with offset
// and scale; blocks; the insert header; opening with retries; the page size.
#include "out_file_men.h"
#include "pagefile/page_file_reader.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;

class Rewriter : public UlvaneTest {
protected:
    // The target's text after inserting text as a page file.
    std::string Insert(const std::string& text, int rotation = 0, UlvanePoint offset = {}, double dx = 0,
                       double dy = 0) {
        WriteFile(Path("page.utf"), text);
        COutFileMen target;
        target.SetStrMode(1);
        target.OpenWrite("sheet");
        int r = rotation == 0 ? m_reader.InsFile(target, offset, Path("page.utf").string())
                              : m_reader.InsFileRotated(target, offset, Path("page.utf").string(), rotation, dx, dy);
        EXPECT_EQ(0, r);
        target.Flush();
        std::string out;
        target.GetStr(out);
        return out;
    }
    // The lines of the page after the insert header (and the turn's tag).
    std::string Body(const std::string& text, int rotation = 0, UlvanePoint offset = {}, double dx = 0,
                     double dy = 0) {
        std::string out = Insert(text, rotation, offset, dx, dy);
        // The page writer's defaults; an unturned page sets its text upright.
        const std::string header = std::string("<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n"
                                               "<TA SL=0>\n<TA KANA=0>\n<TA YAKUH=0>\n<TA SUJIH=0>\n<TA F_E=0>\n"
                                               "<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>") +
                                   (rotation == 0 ? "\n<TA RA=0>\r\n" : "\r\n");
        EXPECT_EQ(header, out.substr(0, header.size()));
        out.erase(0, header.size());
        if (rotation != 0) {
            const std::string tag = rotation == 1 ? "<TA RA=90>\n\r\n" : rotation == 2 ? "<TA RA=180>\n\r\n"
                                                                                       : "<TA RA=270>\n\r\n";
            EXPECT_EQ(tag, out.substr(0, tag.size()));
            out.erase(0, tag.size());
        }
        return out;
    }
    COutFileMen m_reader{4096};
};

struct LineCase {
    int rotation;
    UlvanePoint offset;
    const char* in;
    const char* out;  // the rewritten lines
};

TEST_F(Rewriter, LinesOfEveryKind) {
    const LineCase cases[] = {
        // straight lines
        {3, {10, 20}, "L 0,0 100,50", "L 10,20 60,-80"},
        {0, {1, 2}, "L LC 1,2 3,4", "L LC 2,4 4,6"},
        {0, {0, 0}, "L LA 1,2 3,4", "L 1,2 3,4"},
        {1, {0, 0}, "L 1,2 3,4", "L -2,1 -4,3"},
        {0, {0.5, 0}, "L 1.25,-2.5 3", "L 1.75,-2.5 3.5,0"},  // a missing y is 0
        // arcs: radius kept, angles turned with the page
        {0, {1, 1}, "A R LC AC 5,5 2 0 90", "A R LC AC 6,6 2 0 90"},
        {1, {0, 0}, "A R LC AC 5,5 2 0 90", "A R LC AC -5,5 2 90 180"},
        {2, {0, 0}, "A 18,2 2 270 360", "A -18,-2 2 90 180"},
        {1, {0, 0}, "A 18,2 2 270 360", "A -2,18 2 0 90"},
        {3, {0, 0}, "A R 10,10 5 90 0", "A R 10,-10 5 0 -90"},
        {0, {0, 0}, "AR 10,20 5 0 90", "A 10,20 5 0 90"},
        {0, {0, 0}, "AB 1,2", "AB 1,2"},
        // circles; clip groups pass through
        {0, {1, 1}, "C 1.25,-2.5 3.3333", "C 2.25,-1.5 3.3333"},
        {2, {0, 0}, "C LC AC 1,2 3", "C LC AC -1,-2 3"},
        {0, {5, 5}, "CS", "CS"},
        {0, {5, 5}, "CEND", "CEND"},
        // texts: options and TL values kept, the position moved
        {0, {1, 1}, "T 10,20.125 two  blanks and a tail ", "T 11,21.125 two  blanks and a tail "},
        {0, {1, 1}, "T TC -10.5,-0.25 coloured text", "T TC -9.5,0.75 coloured text"},
        {0, {1, 1}, "T TY TL=0.50,1.25 10,10 underlined", "T TY TL=0.50,1.25 11,11 underlined"},
        {3, {0, 0}, "T TL=0.50,1.25,2.00,3.00,4.00 10,0 boxed", "T TL=0.50,1.25,2.00,3.00,4.00 0,-10 boxed"},
        {0, {1, 1}, "T 5,5", "T 6,6 "},
        // images and photos
        {1, {0, 0}, "IF 10,40 \"map.dxf\" DXF 30,15 TC 0.5 0.5", "IF -40,10  \"map.dxf\" DXF 30,15 TC 0.5 0.5 270"},
        {2, {0, 0}, "IN 10,60 \"own.eps\" EPS 20,10 ML 1 2", "IN -10,-60  \"own.eps\" EPS 20,10 ML 1 2 180"},
        {3, {0, 0}, "IP 10,20 \"logo.eps\" EPS 30,15 BL 1 1", "IP 20,-10  \"logo.eps\" EPS 30,15 BL 1 1 90"},
        {0, {1, 2}, "IP 10,20 \"logo.eps\" EPS 30,15 BL 1 1", "IP 11,22  \"logo.eps\" EPS 30,15 BL 1 1"},
        {0, {1, 2}, "PH 5,80 P1 0 25,30 photo.jpg", "PH 6,82 P1 0 25,30 photo.jpg"},
        // a turned photo frame: its lower left corner, its extent swapped by
        // a quarter turn (the file name may hold blanks)
        {2, {0, 0}, "PH 10,10 p.jpg JPEG 20,30 BL", "PH -30,-40 p.jpg JPEG 20,30 BL"},
        {1, {0, 0}, "PH 10,10 p.jpg JPEG 20,30 BL", "PH -40,10 p.jpg JPEG 30,20 BL"},
        {3, {5, 5}, "PH 10,10 my photo.jpg JPEG 20,30.5 BL", "PH 15,-25 my photo.jpg JPEG 30.5,20 BL"},
        {2, {0, 0}, "PH 5,80", "PH -5,-80"},
        // kept as they are
        {1, {9, 9}, "E 1,2 3 4 0", "E 1,2 3 4 0"},
        {1, {9, 9}, "EA 1,2 3 4 0 90 0", "EA 1,2 3 4 0 90 0"},
        {1, {9, 9}, "P 1,2", "P 1,2"},
        {1, {9, 9}, "MS", "MS"},
        {1, {9, 9}, "MEND", "MEND"},
        // a text's own rotation: the turn added, within [0, 360); unturned
        // it stays as the page wrote it
        {0, {9, 9}, "<TA RA=90>", "<TA RA=90>"},
        {0, {9, 9}, "<TA RA=-90>", "<TA RA=-90>"},
        {1, {9, 9}, "<TA RA=0>", "<TA RA=90>"},
        {2, {9, 9}, "<TA RA=270>", "<TA RA=90>"},
        {3, {9, 9}, "<TA RA=90>", "<TA RA=0>"},
        {3, {9, 9}, "<TA RA=0>", "<TA RA=270>"},
        {3, {9, 9}, "<TA RA=45.25>", "<TA RA=315.25>"},
        {1, {9, 9}, "<TA RA=-90>", "<TA RA=0>"},
        {2, {9, 9}, "<TA RA=725>", "<TA RA=185>"},
        {1, {9, 9}, "<TA RAX=1>", "<TA RAX=1>"},
        {1, {9, 9}, "<HD TPOS=0>", "<HD TPOS=0>"},
        {1, {9, 9}, "<TA BX=1,2 3.5,4.25 TL>", "<TA BX=1,2 3.5,4.25 TL>"},
        {1, {9, 9}, "12,13", "12,13"},
        {1, {9, 9}, "  ", "  "},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(std::string(c.out) + "\r\n", Body(std::string(c.in) + "\r\n", c.rotation, c.offset))
            << c.in << " turn " << c.rotation;
    }
}

TEST_F(Rewriter, HalfTurnWithTheShiftOfThePage) {
    // The point 10,10 of a 210 x 297 page lands at 200,287.
    EXPECT_EQ("L 200,287 210,297\r\n", Body("L 10,10 0,0\r\n", 2, {0, 0}, 210, 297));
    EXPECT_EQ("L 205,280 215,290\r\n", Body("L 10,10 0,0\r\n", 2, {5, -7}, 210, 297));
}

TEST_F(Rewriter, BlocksMoveTheirCornersOrKeepTheirPoints) {
    EXPECT_EQ("PL C AC\r\n11,1\r\nA 19,3 2 270 360\r\n21,11\r\nPLEND\r\n",
              Body("PL C AC\r\n10,0\r\nA 18,2 2 270 360\r\n\r\n20,10\r\nPLEND\r\n", 0, {1, 1}));
    EXPECT_EQ("BZ\r\n0,0 1,1 2,2 3,3\r\nL 1,1 2,2\r\nBZEND\r\n10,10\r\n",
              Body("BZ\r\n0,0 1,1 2,2 3,3\r\nL 0,0 1,1\r\nBZEND\r\n10,10\r\n", 0, {1, 1}));
    EXPECT_EQ("SP\r\n0,0 1,1 2,2 3,3\r\nSPEND\r\n", Body("SP\r\n0,0 1,1 2,2 3,3\r\nSPEND\r\n", 0, {1, 1}));
    EXPECT_EQ("RT AC LC\r\nR=1.00,2.00,3.00,0.50\r\n51,1\r\n71,1\r\n71,11\r\n51,11\r\n51,1\r\nRTEND\r\n10,10\r\n",
              Body("RT AC LC\r\nR=1.00,2.00,3.00,0.50\r\n50,0\r\n70,0\r\n70,10\r\n50,10\r\n50,0\r\n\r\nRTEND\r\n"
                   "10,10\r\n",
                   0, {1, 1}));
    // A text block keeps its lines; its own text lines move.
    EXPECT_EQ("MT 1,1\r\nline one\r\nT 11,11 x\r\nMTEND\r\n",
              Body("MT 1,1\r\nline one\r\nT 10,10 x\r\nMTEND\r\n", 0, {1, 1}));
    // Arc text keeps its texts and arcs up to its end or a tag.
    EXPECT_EQ("AT 1,1 2,2 BL\r\nT 10,10 x\r\nA 1,1 2 0 90\r\nL 1,1 2,2\r\nATEND\r\nT 11,11 y\r\n",
              Body("AT 1,1 2,2 BL\r\nT 10,10 x\r\nA 1,1 2 0 90\r\nL 0,0 1,1\r\nATEND\r\nT 10,10 y\r\n", 0, {1, 1}));
    EXPECT_EQ("AT 1,1 2,2 BL\r\n<TA SZ=3>\r\nT 11,11 y\r\n",
              Body("AT 1,1 2,2 BL\r\n<TA SZ=3>\r\nT 10,10 y\r\n", 0, {1, 1}));
}

TEST_F(Rewriter, AnEllipseLeavesTheNextTextToMove) {
    EXPECT_EQ("E 1,1 2 3 0\r\nT 11,11 after\r\nEA 1,1 2 3 0 90 0\r\nL 1,1 2,2\r\n",
              Body("E 1,1 2 3 0\r\nT 10,10 after\r\nEA 1,1 2 3 0 90 0\r\nL 0,0 1,1\r\n", 0, {1, 1}));
}

TEST_F(Rewriter, PageSizeAndEmptyLinesAreNotCopied) {
    EXPECT_EQ("<HD RGB=0>\r\n<HD KOYU>\r\n<HD TPOS=NOP>\r\n",
              Body("<HD PSIZE=210,297>\r\n\r\n<HD RGB=0>\r\n\r\n<HD KOYU>\r\n<HD TPOS=NOP>\r\n"));
    // An empty file gives the header alone.
    EXPECT_EQ("", Body(""));
}

TEST_F(Rewriter, LinesOfAnyLength) {
    const std::string text(5000, 'x');
    EXPECT_EQ("T 11,11 " + text + "\r\n", Body("T 10,10 " + text + "\r\n", 0, {1, 1}));
    std::string many = "PL O\r\n";
    std::string want = "PL O\r\n";
    for (int i = 0; i < 300; ++i) {
        many += std::to_string(i) + "," + std::to_string(2 * i) + "\r\n";
        want += std::to_string(i + 1) + "," + std::to_string(2 * i + 1) + "\r\n";
    }
    EXPECT_EQ(want + "PLEND\r\n", Body(many + "PLEND\r\n", 0, {1, 1}));
}

TEST_F(Rewriter, ScaleSpreadsPointsButNotRadiiOrAngles) {
    m_reader.SetScale(1.01, 2);
    EXPECT_EQ("L 111,20 212,40\r\nC 111,20 5\r\n", Body("L 100,10 200,20\r\nC 100,10 5\r\n", 0, {10, 0}));
    // A scale of (0, 0) is no scale.
    m_reader.SetScale(0, 0);
    EXPECT_EQ("L 110,10 210,20\r\n", Body("L 100,10 200,20\r\n", 0, {10, 0}));
    m_reader.SetScaleOff();
    EXPECT_EQ("L 110,10 210,20\r\n", Body("L 100,10 200,20\r\n", 0, {10, 0}));
}

TEST_F(Rewriter, TurnIsForgottenAfterTheRotatedCopy) {
    Body("L 1,2 3,4\r\n", 1);
    EXPECT_EQ("L 1,2 3,4\r\n", Body("L 1,2 3,4\r\n"));
}

TEST_F(Rewriter, MissingFileIsTriedAndLogged) {
    COutFileMen target;
    target.SetStrMode(1);
    target.OpenWrite("sheet");
    const std::string missing = Path("nowhere.utf").string();
    EXPECT_EQ(-1, m_reader.InsFile(target, {}, missing));
    EXPECT_EQ((std::vector<unsigned>{300, 300, 300}), m_clock.sleeps);
    EXPECT_EQ((std::vector<std::string>{"InsFile Input File Read ERROR " + missing,
                                        "InsFile Input File Read ERROR " + missing,
                                        "InsFile Input File Read ERROR " + missing,
                                        "InsFile Input File Read Faild " + missing}),
              LogLines());
    // A failed insertion writes nothing, not even its header.
    std::string out;
    target.GetStr(out);
    EXPECT_EQ("", out);
    // One attempt, nothing logged, for the turned copy.
    ClearLog();
    m_clock.sleeps.clear();
    EXPECT_EQ(-1, m_reader.InsFileRotated(target, {}, missing, 2, 0, 0));
    EXPECT_TRUE(m_clock.sleeps.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(Rewriter, RetriesComeFromTheSettingsFile) {
    const std::vector<std::pair<std::string, std::pair<int, int>>> cases = {
        {"[ULVANE]\r\nINS_READ_MAX_COUNT=2\r\nINS_READ_WAIT_TIME=50\r\n", {2, 50}},
        {"[ULVANE]\r\nINS_READ_MAX_COUNT=0\r\nINS_READ_WAIT_TIME=-5\r\n", {3, 300}},
        {"[ULVANE]\r\nINS_READ_MAX_COUNT=many\r\n", {3, 300}},
        {"", {3, 300}},
    };
    for (const auto& [ini, want] : cases) {
        WriteFile(Path("VuskSetting.ini"), ini);
        ReadJobSettingsFrom(Home());
        EXPECT_EQ(want.first, g_UlvState.insRetryCount) << ini;
        EXPECT_EQ(want.second, g_UlvState.insRetryWaitMs) << ini;
    }
    WriteFile(Path("VuskSetting.ini"), "[ULVANE]\r\nINS_READ_MAX_COUNT=2\r\nINS_READ_WAIT_TIME=50\r\n");
    ReadJobSettingsFrom(Home());
    COutFileMen target;
    target.SetStrMode(1);
    target.OpenWrite("sheet");
    EXPECT_EQ(-1, m_reader.InsFile(target, {}, Path("nowhere.utf").string()));
    EXPECT_EQ((std::vector<unsigned>{50, 50}), m_clock.sleeps);
}

TEST_F(Rewriter, PageSizeOfAPageFile) {
    double w = -1, h = -1;
    WriteFile(Path("p.utf"), "<HD RGB=0>\r\n<HD PSIZE=210.5,297>\r\n<HD PSIZE=1,1>\r\n");
    EXPECT_EQ(0, m_reader.ReadPSize(Path("p.utf").string(), w, h));
    EXPECT_EQ(210.5, w);
    EXPECT_EQ(297, h);
    WriteFile(Path("q.utf"), "<HD RGB=0>\r\nL 0,0 1,1\r\n");
    w = h = -1;
    EXPECT_EQ(COutFileMen::kNoPageSize, m_reader.ReadPSize(Path("q.utf").string(), w, h));
    EXPECT_EQ(-1, w);
    EXPECT_EQ(-1, m_reader.ReadPSize(Path("none.utf").string(), w, h));
    EXPECT_EQ(-1, h);
    EXPECT_TRUE(LogLines().empty());
}

// The shared page files of the engine's writer, rewritten whole under each
// turn with an offset and the shift a turned page gets.
TEST_F(Rewriter, SharedPageFilesUnderEveryTurn) {
    const std::string fixtures = std::string(ORLATH_TEST_DATA) + "/pagefiles/";
    const std::string expected = std::string(ORLATH_TEST_DATA) + "/ulvane/rewritten/";
    const std::string page = ReadFile(fixtures + "all.utf");
    ASSERT_FALSE(page.empty());
    const UlvanePoint shift[4] = {{0, 0}, {297, 0}, {210, 297}, {0, 210}};
    for (int turn = 0; turn < 4; ++turn) {
        const std::string got = Insert(page, turn, {12.5, -7}, shift[turn].x, shift[turn].y);
        const std::string name = "all_turn" + std::to_string(turn) + ".utf";
        if (std::getenv("ULVANE_WRITE_EXPECTED")) WriteFile(expected + name, got);
        EXPECT_EQ(ReadFile(expected + name), got) << name;
    }
    // Every rewritten page still reads as a page file, with all its drawing
    // lines (the page-size line is the sheet's, so it is not copied).
    const pagefile_test::PageFile original = pagefile_test::ReadPageFile(page);
    ASSERT_TRUE(original.ok()) << original.ErrorText();
    for (int turn = 0; turn < 4; ++turn) {
        const std::string body =
            "<HD PSIZE=210,297>\r\n" + Body(page, turn, {12.5, -7}, shift[turn].x, shift[turn].y);
        // Image lines keep the blank that begins the rest of the line behind
        // the blank after their point, and a turned one ends in its angle
        // for the converter: neither is the engine writer's own form.
        const std::string angle[4] = {"", " 270", " 180", " 90"};
        std::string joined;
        for (std::size_t at = 0, end; at < body.size(); at = end) {
            end = body.find('\n', at);
            end = end == std::string::npos ? body.size() : end + 1;
            std::string line = body.substr(at, end - at);
            if (line.size() > 2 && line[0] == 'I') {
                const std::size_t gap = line.find("  ");
                if (gap != std::string::npos) line.erase(gap, 1);
                const std::size_t tail = line.rfind(angle[turn] + "\r\n");
                if (turn != 0 && tail != std::string::npos) line.erase(tail, angle[turn].size());
            }
            joined += line;
        }
        const pagefile_test::PageFile rewritten = pagefile_test::ReadPageFile(joined);
        EXPECT_TRUE(rewritten.ok()) << turn << "\n" << rewritten.ErrorText();
        EXPECT_EQ(original.drawn.size(), rewritten.drawn.size()) << turn;
        EXPECT_EQ(original.lines.size(), rewritten.lines.size()) << turn;
    }
}

}  // namespace
