// Placed figures and framed blocks on pages that the job driver turns onto
// its sheet, with the real engine and converter: a cell of the sheet shows
// its page as the page converted alone shows it, turned. The figures are
// hand-made EPS files of an L (a leg up the left, a foot along the bottom),
// placed by every kind of figure item: referred to and copied in by the
// converter, read in (copied, or merged when it is Illustrator art),
// converted into the page, and within a mask; the frames are KAKOMIKEI
// frames of four rulers with corners of unequal radii.
#include <cmath>

#include "real_job_env.h"

namespace {

using namespace ulvtest;

// An L of 85 x 57 points (30 x 20.1 mm) over its box: as a plain EPS, and
// as Illustrator art, which a figure item can read into the page.
const char kPlainL[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Shape Tool 1.0\n%%BoundingBox: 0 0 85 57\n%%EndComments\n"
    "0 setgray newpath 0 0 moveto 85 0 lineto 85 15 lineto 20 15 lineto 20 57 lineto 0 57 lineto closepath fill\n"
    "%%EOF\n";
const char kIllustratorL[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: 0 0 85 57\n%%EndComments\n"
    "%%EndProlog\n%%BeginSetup\n%%EndSetup\n0 0 0 1 k\n0 0 m\n85 0 l\n85 15 l\n20 15 l\n20 57 l\n0 57 l\nf\n"
    "%%PageTrailer\n%%Trailer\n%%EOF\n";

// A card of 90 x 130 mm whose record is page | name: the name at the top,
// and written downwards at the right, the block's items and the block's own lines (blockLines: a frame) in a
// block of 80 x 120 mm at (5, 5).
std::string TurnedCard(const std::string& items, const std::string& blockLines) {
    std::string sets, defs;
    std::size_t n = 0;
    for (std::size_t at = 0; at < items.size();) {
        const std::size_t end = items.find("\n\n", at);
        const std::string item = items.substr(at, end - at + 1);
        const std::string name = "FIG" + std::to_string(n++);
        defs += "<ITEMDEF\r\nNAME=" + name + "\r\n" + item + ">\r\n";
        sets += "ITEMSET=NAME," + name + "\r\n";
        at = end == std::string::npos ? items.size() : end + 2;
    }
    return "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
           "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
           "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"2)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
           "ITEM=PAGE,NAME\r\n>\r\n"
           "<STYLEDEF\r\nNAME=S_TEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
           "<STYLEDEF\r\nNAME=S_VTEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\nTY=T\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=60,8\r\n"
           "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_VNAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_VTEXT\r\nSIZE=8,40\r\n"
           "XPOS=-1,R,P,R\r\nYPOS=-5,T,P,T\r\n>\r\n" +
           defs +
           "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=80,120\r\nPATTERNREF=PCARD\r\n" + blockLines +
           ">\r\n"
           "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nITEMSET=NAME,T_VNAME\r\n" +
           sets +
           ">\r\n"
           "<PAGEDEF\r\nSIZE=90,130\r\nOUTPATH=UTF/\r\n"
           "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=5,B,P,B\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";
}

// The darkest and the lightest pixel of a box of an image rendered at 72
// dpi (mm, y upward).
std::pair<int, int> Shades(const vostreltest::GrayImage& img, double x0, double y0, double x1, double y1) {
    const double px = 72 / 25.4;
    int darkest = 255, lightest = 0;
    for (int y = static_cast<int>(img.height - y1 * px); y <= static_cast<int>(img.height - y0 * px); ++y)
        for (int x = static_cast<int>(x0 * px); x <= static_cast<int>(x1 * px); ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            darkest = std::min(darkest, static_cast<int>(img.At(x, y)));
            lightest = std::max(lightest, static_cast<int>(img.At(x, y)));
        }
    return {darkest, lightest};
}

// Where a point of a page of width w and height h lands on the sheet, the
// page turned by rotation (the driver's codes: 2 a half turn, 3 a quarter
// turn clockwise) with its origin moved to (dx, dy).
std::pair<double, double> OnSheet(double x, double y, int rotation, double dx, double dy) {
    if (rotation == 2) return {dx - x, dy - y};
    if (rotation == 3) return {dx + y, dy - x};
    return {dx + x, dy + y};
}

// The points, 1 mm apart, where the page alone is inked all around (0.7 mm
// each way) and the cell shows no ink there, or where the page is blank all
// around and the cell shows ink: one line each, at most a few.
std::vector<std::string> CellUnlikePage(const vostreltest::GrayImage& sheet, const vostreltest::GrayImage& page,
                                        int rotation, double dx, double dy) {
    std::vector<std::string> unlike;
    const double w = page.width * 25.4 / 72, h = page.height * 25.4 / 72;
    for (double x = 1; x < w - 1; x += 1)
        for (double y = 1; y < h - 1; y += 1) {
            const auto [darkest, lightest] = Shades(page, x - 0.7, y - 0.7, x + 0.7, y + 0.7);
            const bool inked = lightest < 128, blank = darkest > 200;
            if (!inked && !blank) continue;
            const auto [sx, sy] = OnSheet(x, y, rotation, dx, dy);
            const int cell = Shades(sheet, sx - 0.2, sy - 0.2, sx + 0.2, sy + 0.2).first;
            if (inked != (cell < 128) && unlike.size() < 8)
                unlike.push_back("page " + Pt(x, y) + (inked ? " inked" : " blank") + ", sheet " + Pt(sx, sy) +
                                 " " + std::to_string(cell));
        }
    return unlike;
}

class TurnedPages : public RealJob {
protected:
    void SetUp() override {
        RealJob::SetUp();
        // One page on a sheet of 150 x 150 mm.
        Pattern("<ARYPTRN\r\nNAME=P1\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
                "<BLKARY\r\nNAME=S1\r\nPTRN=140,1,140,1\r\nPAPERSZ=150,150\r\n>\r\n");
        WriteFile(m_dir / "plain_l.eps", kPlainL);
        WriteFile(m_dir / "ai_l.eps", kIllustratorL);
        // A mask that shows the lower left half of a figure's box.
        WriteFile(m_dir / "mask.utf", "<HD PSIZE=20,15>\r\nPL C\r\n0,0\r\n20,0\r\n0,15\r\nPLEND\r\n");
    }
    void TearDown() override {
        SetTatekaiten(0);
        SetUramenKaiten(0);
        RealJob::TearDown();
    }
    // The page file converted alone by the converter (unturned) into eps,
    // rendered.
    vostreltest::GrayImage Converted(const std::string& pageFile, const char* eps) {
        EXPECT_EQ(0, Links().midToEps3(pageFile.c_str(), Path(eps).c_str(), "", 0, "", Home().c_str(), "", 0));
        return Render(Path(eps));
    }
    // A figure item of file in a box of w x h mm at (x, y) of the block,
    // placed by base, with the item lines given.
    std::string Figure(const char* file, double x, double y, double w, double h, const char* base,
                       const char* lines) const {
        return "TYPE=CAD,EPS\r\nSCALEMODE=1\r\n" + std::string(lines) + "SIZE=" + Num(w) + "," + Num(h) +
               "\r\nINSBASE=" + base + "\r\nFNAME=" + file + "\r\nFILEPATH=" + Home() + "\r\nXPOS=" + Num(x) +
               ",L,P,L\r\nYPOS=" + Num(y) + ",B,P,B\r\n\n";
    }
};

// Figures of every kind, by several insertion bases, and frames whose
// corners have unequal radii, on a portrait card turned a quarter turn
// (Tatekaiten) and a half turn (Uramenkaiten 9): the job answers 0, the
// sheet holds the page turned, and the sheet converted shows the page as
// the page converted alone does, turned. (A figure copied in by the
// converter was drawn upright from its turned point, beside its place; a
// rounded corner of a frame came out at the wrong corner on a quarter
// turn.)
TEST_F(TurnedPages, FiguresAndFramesTurnWithTheirPage) {
    const std::string figures =
        Figure("plain_l.eps", 5, 5, 30, 20, "BL", "") + Figure("plain_l.eps", 40, 5, 35, 25, "MC", "READIN=1\r\n") +
        Figure("ai_l.eps", 5, 40, 30, 20, "TR", "READIN=1\r\n") +
        Figure("ai_l.eps", 40, 40, 35, 25, "BL", "BOXMODE=4\r\n") +
        Figure("plain_l.eps", 5, 75, 40, 25, "TR", "") +
        Figure("plain_l.eps", 48, 78, 20, 15, "BL", ("MASK=" + Home() + "mask.utf,BL,0,0\r\n").c_str());
    const std::string rulers = "RULER=1,1,0.5,0,0,0,100\r\nRULER=3,1,0.5,0,0,0,100\r\nRULER=4,1,0.5,0,0,0,100\r\n"
                               "RULER=6,1,0.5,0,0,0,100\r\n";
    struct Card {
        const char* what;
        std::string items, block;
    };
    const Card cards[] = {
        {"figures", figures, ""},
        {"a frame with its lower right corner rounded", "",
         "<KAKOMIKEI\r\n" + rulers + "CORNER=4,1,20,20\r\n>\r\n"},
        {"figures in a frame with two corners rounded", figures,
         "<KAKOMIKEI\r\n" + rulers + "CORNER=4,1,25,25\r\nCORNER=1,1,10,10\r\n>\r\n"},
    };
    // The figures' lines and the frame as the sheet holds them, the page
    // turned: each image line with its turn after its scales, the frame's
    // radius line as it stands on the page.
    const std::string home = Home();
    auto image = [&](const char* kind, const std::string& at, const char* file, const char* scale, int turn) {
        return std::string(kind) + " " + at + "  \"" + home + file + "\" EPS 29.9861,20.1083 BL " + scale + " " +
               scale + " " + std::to_string(turn) + "\r\n";
    };
    auto lines = [](std::initializer_list<const char*> all) {
        std::string out;
        for (const char* l : all) out += std::string(l) + "\r\n";
        return out;
    };
    struct Turn {
        const char* what;
        int tatekaiten, uramenKaiten;
        int rotation;
        double dx, dy;  // where the turned page's origin lands
        std::string sheet;  // the sheet of the figures in a frame
    };
    const Turn turns[] = {
        {"quarter turn", 1, 0, 3, 0, 90,
         "<HD PSIZE=150.00,150.00>\r\n" + TurnedInsert(270) + kRgb + CardName(112, 80, "名前") +
             lines({"<TA K=T>", "T 80,14 名前"}) +
             image("IN", "10,80", "plain_l.eps", "0.9946", 90) +
             image("IP", "10.7647,45", "plain_l.eps", "1.1672", 90) +
             image("IP", "45,79.8246", "ai_l.eps", "0.9946", 90) +
             lines({"<LA W=0.1>", "<AA CL=0,0,0,100>", "PL C AC", "45,45", "45,10", "51.1765,10", "51.1765,36.7647",
                    "68.4706,36.7647", "68.4706,45", "PLEND"}) +
             image("IN", "80,77.2807", "plain_l.eps", "1.2433", 90) +
             lines({"MS", "CS", "<LA T=0>", "PL C", "83,37", "83,17", "98,37", "PLEND", "CEND"}) +
             image("IN", "83,37", "plain_l.eps", "0.667", 90) + lines({"MEND", "<LA W=0.5>", "<LA T=0>", "RT", "R=0.00,25.00,10.00,10.00", "5,85", "5,5", "125,5", "125,85", "5,85",
                    "RTEND"})},
        {"half turn", 0, 9, 2, 90, 130,
         "<HD PSIZE=150.00,150.00>\r\n" + TurnedInsert(180) + kRgb + CardName(80, 18, "名前") +
             lines({"<TA K=T>", "T 14,50 名前"}) +
             image("IN", "80,120", "plain_l.eps", "0.9946", 180) +
             image("IP", "45,119.2353", "plain_l.eps", "1.1672", 180) +
             image("IP", "79.8246,85", "ai_l.eps", "0.9946", 180) +
             lines({"<LA W=0.1>", "<AA CL=0,0,0,100>", "PL C AC", "45,85", "10,85", "10,78.8235", "36.7647,78.8235",
                    "36.7647,61.5294", "45,61.5294", "PLEND"}) +
             image("IN", "77.2807,50", "plain_l.eps", "1.2433", 180) +
             lines({"MS", "CS", "<LA T=0>", "PL C", "37,47", "17,47", "37,32", "PLEND", "CEND"}) +
             image("IN", "37,47", "plain_l.eps", "0.667", 180) + lines({"MEND", "<LA W=0.5>", "<LA T=0>", "RT", "R=0.00,25.00,10.00,10.00", "85,125", "5,125", "5,5", "85,5", "85,125",
                    "RTEND"})},
    };
    for (const Card& card : cards) {
        WriteFile(m_dir / "TURN.def", TurnedCard(card.items, card.block));
        for (const Turn& t : turns) {
            SCOPED_TRACE(std::string(card.what) + ", " + t.what);
            SetTatekaiten(t.tatekaiten);
            SetUramenKaiten(t.uramenKaiten);
            ASSERT_EQ(0, Run("P1|S1\r\nTURN.def|A01|名前\r\n", 1));
            if (!card.items.empty() && !card.block.empty()) EXPECT_EQ(t.sheet, Sheet());
            const vostreltest::GrayImage alone = Converted(Home() + "UTF\\A01.UTF", "page.eps");
            const vostreltest::GrayImage sheet = Converted(Home() + "UTF\\PageUp.utf", "sheet.eps");
            ASSERT_GT(alone.width, 0);
            ASSERT_GT(sheet.width, 0);
            EXPECT_EQ(std::vector<std::string>{}, CellUnlikePage(sheet, alone, t.rotation, t.dx, t.dy));
        }
    }
}

}  // namespace
