// Placed figures through orlath-run --eps, many items on one page: DXF
// drawings whose header says it has no extents, and figures stretched or
// fitted into their boxes by every insertion base. Each page file is
// compared whole, the EPS renders without an error, and every figure's ink
// stands in its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "own_pages.h"
#include "support/dos_eps.h"
#include "support/dxf_text.h"

namespace {

using namespace jobtest;

std::string L(const std::string& line) { return line + "\r\n"; }

// A number of a page file: at most four decimals, no trailing zeros.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Pt(double x, double y) { return Num(x) + "," + Num(y); }

// One page of 210 x 297 mm whose block covers it; the items given, each
// with its own field F0, F1, ... of the one record.
std::string Definition(const std::vector<std::string>& items) {
    std::string fields, defs, sets;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string n = std::to_string(i);
        fields += (i ? ",F" : "F") + n;
        defs += "<ITEMDEF\nNAME=FIG" + n + "\n" + items[i] + ">\n";
        sets += "ITEMSET=F" + n + ",FIG" + n + "\n";
    }
    return "<HEADER\nERRMODE=1\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n>\n<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"" +
           std::to_string(items.size()) + ")\nITEM=" + fields + "\n>\n" + defs +
           "<BLOCKDEF\nNAME=BODY\nSIZE=210,297\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n" + sets +
           ">\n<PAGEDEF\nSIZE=210,297\nOUTFILE=F%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n"
           "ARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
}

// The one record: the file name of every item.
std::string Record(const std::string& file, std::size_t items) {
    std::string record;
    for (std::size_t i = 0; i < items; ++i) record += (i ? "," : "") + file;
    return record + "\n";
}

using testdxf::Dxf;
using testeps::DosEps;

// An arch of 200 x 200 units from 0,0: a floor line, two posts of 100 and a
// half circle over them (centre 100,100, radius 100), whose top is the
// drawing's highest point.
const char kArch[] =
    "0 SECTION\n2 ENTITIES\n0 LINE\n8 WALL\n10 0\n20 0\n11 200\n21 0\n0 LINE\n10 0\n20 0\n11 0\n21 100\n"
    "0 LINE\n10 200\n20 0\n11 200\n21 100\n0 ARC\n10 100\n20 100\n40 100\n50 0\n51 180\n0 ENDSEC\n0 EOF\n";

// The arch moved by dx, dy units: a plan in real units, far from 0,0.
std::string ArchAt(int dx, int dy) {
    const std::string x0 = std::to_string(dx), x1 = std::to_string(dx + 200), xm = std::to_string(dx + 100);
    const std::string y0 = std::to_string(dy), y1 = std::to_string(dy + 100);
    return "0 SECTION\n2 ENTITIES\n0 LINE\n8 WALL\n10 " + x0 + "\n20 " + y0 + "\n11 " + x1 + "\n21 " + y0 +
           "\n0 LINE\n10 " + x0 + "\n20 " + y0 + "\n11 " + x0 + "\n21 " + y1 + "\n0 LINE\n10 " + x1 + "\n20 " +
           y0 + "\n11 " + x1 + "\n21 " + y1 + "\n0 ARC\n10 " + xm + "\n20 " + y1 +
           "\n40 100\n50 0\n51 180\n0 ENDSEC\n0 EOF\n";
}

// A header with the extents given.
std::string Header(const std::string& min, const std::string& max) {
    auto xy = [](const std::string& p) {
        const std::size_t comma = p.find(',');
        return "10 " + p.substr(0, comma) + "\n20 " + p.substr(comma + 1) + "\n30 0\n";
    };
    return "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1009\n9 $EXTMIN\n" + xy(min) + "9 $EXTMAX\n" + xy(max) +
           "9 $LIMMIN\n10 0\n20 0\n0 ENDSEC\n";
}

// The arch's lines as a page file has them: drawn at scale s from the
// lower-left corner (x, y) of its extents.
std::string ArchLines(double x, double y, double s) {
    return L("L " + Pt(x, y) + " " + Pt(x + 200 * s, y)) + L("L " + Pt(x, y) + " " + Pt(x, y + 100 * s)) +
           L("L " + Pt(x + 200 * s, y) + " " + Pt(x + 200 * s, y + 100 * s)) +
           L("A " + Pt(x + 100 * s, y + 100 * s) + " " + Num(100 * s) + " 0 180");
}

class FigureGrid;

class PlacedFigures : public OwnPages {
protected:
    void ExpectPlaced(const FigureGrid& grid);
};

// Drawings whose header gives no extents -- the "no extents" values 1e20 /
// -1e20 or 1e10 / -1e10 that many writers leave, on both axes or on one;
// zeros, or extents of no width or no height; a header without $EXTMAX, or
// no header at all -- take the extents of their entities on those axes, and
// stand in their boxes of 40 x 40 mm as a drawing with good extents does;
// whatever the box and scale modes say, which a drawing does not heed.
// (Every line lay at -1e20 mm, or about -1e10, off the page; a drawing with
// zero or missing extents was drawn unscaled from its box's corner, one of
// zero height scaled by its width alone, twice the box's height.)
TEST_F(PlacedFigures, DrawingsWithoutHeaderExtentsStandInTheirBoxes) {
    struct Case {
        const char* what;
        std::string header;
        const char* lines;  // item lines besides the size and position
        double x, y, scale;  // where the arch's extents start, its scale
        std::string body = kArch;
    };
    // Boxes from (10 + 50 col, 237 - 50 row), by their lower-left corners.
    const Case cases[] = {
        {"1e20 sentinels", Header("1e20,1e20", "-1e20,-1e20"), "", 0, 0, 0.2},
        {"1e10 sentinels", Header("1e10,1e10", "-1e10,-1e10"), "", 0, 0, 0.2},
        {"good extents", Header("0,0", "200,200"), "", 0, 0, 0.2},
        // x from the header, -100 to 300: scale 0.1, the arch 10 mm in.
        {"y alone turned inside out", Header("-100,1e20", "300,-1e20"), "", 10, 0, 0.1},
        {"x alone turned inside out", Header("1e20,-200", "-1e20,200"), "", 0, 20, 0.1},
        {"BOXMODE 4, SCALEMODE 2", Header("1e20,1e20", "-1e20,-1e20"), "BOXMODE=4\nSCALEMODE=2\n", 0, 0, 0.2},
        {"BOXMODE 1, SCALEMODE 1, INSBASE MC", Header("1e20,1e20", "-1e20,-1e20"),
         "BOXMODE=1\nSCALEMODE=1\nINSBASE=MC\n", 0, 0, 0.2},
        {"zero extents", Header("0,0", "0,0"), "", 0, 0, 0.2},
        {"extents of no height", Header("0,0", "200,0"), "", 0, 0, 0.2},
        {"extents of no width", Header("0,0", "0,200"), "", 0, 0, 0.2},
        {"a header without extents", "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1009\n0 ENDSEC\n", "", 0, 0, 0.2},
        {"a header with $EXTMIN alone", "0 SECTION\n2 HEADER\n9 $EXTMIN\n10 0\n20 0\n0 ENDSEC\n", "", 0, 0, 0.2},
        {"no header", "", "", 0, 0, 0.2},
        {"no header, a plan far from 0,0", "", "", 0, 0, 0.2, ArchAt(5000, -3000)},
        {"SCALEMODE 3 in a box placed by its top right corner", Header("1e10,1e10", "-1e10,-1e10"),
         "SCALEMODE=3\n", 0, 0, 0.2},
    };
    std::vector<std::string> items;
    std::string drawn;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string n = std::to_string(i);
        WriteFile(Path("d" + n + ".dxf"), Dxf(c.header + c.body));
        const double bx = 10 + 50.0 * (i % 4), by = 237 - 50.0 * (i / 4);
        const std::string pos = i + 1 == std::size(cases) ? "XPOS=" + Num(bx + 40) + ",R,P,L\nYPOS=" + Num(by + 40) + ",T,P,B\n"
                                       : "XPOS=" + Num(bx) + ",L,P,L\nYPOS=" + Num(by) + ",B,P,B\n";
        items.push_back("TYPE=CAD,DXF\nSIZE=40,40\nFNAME=d" + n + ".dxf\nFILEPATH=" + m_dir.string() + "/\n" + pos +
                        c.lines);
        drawn += ArchLines(bx + c.x, by + c.y, c.scale);
    }
    const JobRun run = Run(Definition(items), Record("x", items.size()));
    EXPECT_EQ(L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA TT=0>") + L("<LA W=0.1>") + drawn,
              ReadFile(run.PageFile(run.pages[0])));
    EXPECT_EQ("", ErrLog(run));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const double x = 10 + 50.0 * (i % 4) + c.x, y = 237 - 50.0 * (i / 4) + c.y, s = c.scale;
        // The floor's middle and the top of the half circle.
        EXPECT_LE(img.Darkest(x + 90 * s, y - 0.5, x + 110 * s, y + 0.5), 128) << "the floor";
        EXPECT_LE(img.Darkest(x + 90 * s, y + 200 * s - 0.5, x + 110 * s, y + 200 * s + 0.5), 128) << "the top";
    }
}

// Illustrator art (its creator line) of a black rectangle of w x h points
// from 0,0; box mode 4 converts it into the page. The header's and the
// trailer's box comments as given.
std::string Art(int w, int h, const std::string& headBox, const std::string& trailerBox = "") {
    const std::string W = std::to_string(w), H = std::to_string(h);
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n" + headBox +
           "%%EndComments\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n0 0 0 1 k\n0 0 m\n" + W + " 0 l\n" + W + " " + H +
           " l\n0 " + H + " l\nf\n%%PageTrailer\n%%Trailer\n" + trailerBox + "%%EOF\n";
}

// A figure of 100 x 200 points (35.2778 x 70.5556 mm), black all over.
const std::string kTall = Art(100, 200, "%%BoundingBox: 0 0 100 200\n");

// Ink all over the rectangle x0..x1, y0..y1 (its corners, 1 mm in) and
// none around it (1.5 to 2.5 mm out).
void ExpectInkJustIn(const vostreltest::GrayImage& img, double x0, double y0, double x1, double y1) {
    for (double x : {x0 + 1, x1 - 2})
        for (double y : {y0 + 1, y1 - 2}) EXPECT_LE(img.Darkest(x, y, x + 1, y + 1), 60) << x << "," << y;
    EXPECT_GE(img.Darkest(x0 - 2.5, y0, x0 - 1.5, y1), 235) << "left of it";
    EXPECT_GE(img.Darkest(x1 + 1.5, y0, x1 + 2.5, y1), 235) << "right of it";
    EXPECT_GE(img.Darkest(x0, y0 - 2.5, x1, y0 - 1.5), 235) << "below it";
    EXPECT_GE(img.Darkest(x0, y1 + 1.5, x1, y1 + 2.5), 235) << "above it";
}

// A figure in a box of 30 x 40 mm placed by its top-left corner, by each of
// the nine insertion bases: stretched into the box by SCALEMODE 2 it fills
// the box whatever the base (it was aligned as if unstretched, and so lay
// left of and below its box); fitted by SCALEMODE 1 (20 x 40 mm) it stands
// left, centred or right in the box, referenced or converted into the page
// (BOXMODE 4). A DXF drawing (the arch, 30 x 30 mm) stands on the box's
// lower-left corner whatever the base.
TEST_F(PlacedFigures, FiguresStandInTheirBoxesByEveryInsertionBase) {
    WriteFile(Path("tall.eps"), kTall);
    WriteFile(Path("arch.dxf"), Dxf(Header("0,0", "200,200") + kArch));
    const std::string path = m_dir.string() + "/tall.eps";
    struct Kind {
        const char* what;
        const char* lines;
        const char* file;
    };
    const Kind kinds[] = {
        {"referenced, SCALEMODE 2", "TYPE=CAD,EPS\nSCALEMODE=2\n", "tall.eps"},
        {"referenced, SCALEMODE 1", "TYPE=CAD,EPS\nSCALEMODE=1\n", "tall.eps"},
        {"converted, SCALEMODE 1", "TYPE=CAD,EPS\nBOXMODE=4\nSCALEMODE=1\n", "tall.eps"},
        {"DXF, SCALEMODE 2", "TYPE=CAD,DXF\nSCALEMODE=2\n", "arch.dxf"},
    };
    const char* const bases[] = {"BL", "BC", "BR", "ML", "MC", "MR", "TL", "TC", "TR"};
    struct Item {
        std::string what;
        int kind;
        double x, y;         // the box's lower-left corner
        double shift;        // the fitted figure's offset from the box's left edge
    };
    std::vector<Item> placed;
    std::vector<std::string> items;
    for (int k = 0; k < 4; ++k)
        for (const char* base : bases) {
            const std::size_t i = placed.size();
            const double x = 5 + 34.0 * (i % 6), top = 290 - 47.0 * (i / 6);
            const char h = base[1];
            placed.push_back({std::string(kinds[k].what) + " " + base, k, x, top - 40,
                              k == 1 || k == 2 ? (h == 'C' ? 5.0 : h == 'R' ? 10.0 : 0.0) : 0.0});
            items.push_back(std::string(kinds[k].lines) + "SIZE=30,40\nINSBASE=" + base + "\nFNAME=" + kinds[k].file +
                            "\nFILEPATH=" + m_dir.string() + "/\nXPOS=" + Num(x) + ",L,P,L\nYPOS=" + Num(top) +
                            ",T,P,B\n");
        }
    const JobRun run = Run(Definition(items), Record("x", items.size()));
    std::string page = L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA TT=0>");
    bool filled = false, lined = false;
    for (const Item& it : placed) {
        if (it.kind == 0) {
            page += L("IN " + Pt(it.x, it.y) + " \"" + path + "\" EPS 35.2778,70.5556 BL 0.8504 0.5669");
        } else if (it.kind == 1) {
            page += L("IN " + Pt(it.x + it.shift, it.y) + " \"" + path + "\" EPS 35.2778,70.5556 BL 0.5669 0.5669");
        } else if (it.kind == 2) {
            const double x = it.x + it.shift, y = it.y;
            if (!lined) page += L("<LA W=0.1>");
            if (!filled) page += L("<AA CL=0,0,0,100>");
            lined = filled = true;
            page += L("PL C AC") + L(Pt(x, y)) + L(Pt(x + 20, y)) + L(Pt(x + 20, y + 40)) + L(Pt(x, y + 40)) +
                    L("PLEND");
        } else {
            page += ArchLines(it.x, it.y, 0.15);
        }
    }
    EXPECT_EQ(page, ReadFile(run.PageFile(run.pages[0])));
    EXPECT_EQ("", ErrLog(run));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (const Item& it : placed) {
        SCOPED_TRACE(it.what);
        if (it.kind == 0)
            ExpectInkJustIn(img, it.x, it.y, it.x + 30, it.y + 40);
        else if (it.kind != 3)
            ExpectInkJustIn(img, it.x + it.shift, it.y, it.x + it.shift + 20, it.y + 40);
        else {
            EXPECT_LE(img.Darkest(it.x + 13, it.y - 0.5, it.x + 17, it.y + 0.5), 128) << "the floor";
            EXPECT_LE(img.Darkest(it.x + 13, it.y + 29.5, it.x + 17, it.y + 30.5), 128) << "the top";
        }
    }
}

// A kind of figure item: its lines, and whether it converts the art into
// the page (else it refers to the file). Its box is 30 x 40 mm, or
// boxWidth x 40 set boxLeft into its slot.
struct FigureKind {
    const char* what;
    const char* lines;
    bool converted;
    double boxLeft = 0, boxWidth = 30;
};

// The figure's offset within its box by the insertion base's letter
// (B/L, M/C, T/R) on an axis of box extent a and figure extent b.
double Within(char letter, double a, double b) {
    if (letter == 'M' || letter == 'C') return (a - b) / 2;
    if (letter == 'T' || letter == 'R') return a - b;
    return 0.0;
}

// Figure items in slots of 34 x 47 mm, six a row from the page's top left,
// each box 40 mm high hanging from its slot's top: the items of one record
// and the page file they make.
// A home folder handed to the run (--home) leads a figure's FILEPATH of
// %@HOME%: one separator between the home and the folder below it, in the
// placed file's line of the page file and in the log's line of a file that
// is not there; the converter finds the figure, drawn in its box. Before,
// both read "HOME/\\fig/...".
TEST_F(PlacedFigures, FiguresBelowTheHomeFolder) {
    const fs::path home = Path("home");
    WriteFile(home / "fig" / "tall.eps", kTall);
    std::string def = Definition({"TYPE=CAD,EPS\nSCALEMODE=2\nSIZE=30,40\nFNAME=tall.eps\nFILEPATH=%@HOME%fig/\n"
                                  "XPOS=10,L,P,L\nYPOS=250,T,P,B\n",
                                  "TYPE=CAD,EPS\nSCALEMODE=2\nSIZE=30,40\nFNAME=missing.eps\nFILEPATH=%@HOME%fig/\n"
                                  "XPOS=60,L,P,L\nYPOS=250,T,P,B\n"});
    def.replace(def.find("ERRMODE=1\n"), 10, "ERRMODE=1000\n");
    for (const std::string& given : {home.string(), home.string() + "/"}) {
        SCOPED_TRACE(given);
        const JobRun run = Run(def, Record("x", 2), {"--home", given});
        const std::string page = ReadFile(run.PageFile(run.pages[0]));
        EXPECT_NE(std::string::npos, page.find(L("IN 10,210 \"" + home.string() + "/fig/tall.eps\" EPS 35.2778,70.5556 "
                                                 "BL 0.8504 0.5669")))
            << page;
        EXPECT_EQ(runtest::Cp932("[Open Error] 画像 / FileName:" + home.string() + "/fig/missing.eps\r\n"), ErrLog(run));
        const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
        ASSERT_GT(img.width, 0);
        ExpectInkJustIn(img, 10, 210, 40, 250);
    }
}

class FigureGrid {
public:
    // A figure of file (its box text size, in mm) placed by an item of kind k
    // and the insertion base: drawn w x h at the scale sx, sy (referenced) or
    // converted into the page, where the base puts it in its box.
    void Add(const std::string& dir, const std::string& file, const std::string& size, const FigureKind& k,
             const std::string& base, double w, double h, double sx, double sy) {
        const std::size_t i = m_items.size();
        const double x = 5 + 34.0 * (i % 6) + k.boxLeft, top = 290 - 47.0 * (i / 6);
        const double fx = x + Within(base[1], k.boxWidth, w), fy = top - 40 + Within(base[0], 40, h);
        m_items.push_back(std::string(k.lines) + "SIZE=" + Num(k.boxWidth) + ",40\nINSBASE=" + base + "\nFNAME=" +
                          file + "\nFILEPATH=" + dir + "/\nXPOS=" + Num(x) + ",L,P,L\nYPOS=" + Num(top) + ",T,P,B\n");
        m_drawn.push_back({file + ", " + k.what + ", " + base, fx, fy, w, h});
        if (k.converted) {
            // The first converted figure states the line width and fill.
            if (!m_converted) m_page += L("<LA W=0.1>") + L("<AA CL=0,0,0,100>");
            m_converted = true;
            m_page += L("PL C AC") + L(Pt(fx, fy)) + L(Pt(fx + w, fy)) + L(Pt(fx + w, fy + h)) + L(Pt(fx, fy + h)) +
                      L("PLEND");
        } else {
            m_page += L("IN " + Pt(fx, fy) + " \"" + dir + "/" + file + "\" EPS " + size + " BL " + Num(sx) + " " +
                        Num(sy));
        }
    }
    const std::vector<std::string>& Items() const { return m_items; }
    const std::string& Page() const { return m_page; }
    // Where each figure is drawn: lower-left corner and size.
    struct Drawn {
        std::string what;
        double x, y, w, h;
    };
    const std::vector<Drawn>& DrawnFigures() const { return m_drawn; }

private:
    std::vector<std::string> m_items;
    std::string m_page = L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA TT=0>");
    std::vector<Drawn> m_drawn;
    bool m_converted = false;
};

// The grid's one record run: its page file whole, no log, and each
// figure's ink just in its place.
void PlacedFigures::ExpectPlaced(const FigureGrid& grid) {
    const JobRun run = Run(Definition(grid.Items()), Record("x", grid.Items().size()));
    EXPECT_EQ(grid.Page(), ReadFile(run.PageFile(run.pages[0])));
    EXPECT_EQ("", ErrLog(run));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (const FigureGrid::Drawn& d : grid.DrawnFigures()) {
        SCOPED_TRACE(d.what);
        ExpectInkJustIn(img, d.x, d.y, d.x + d.w, d.y + d.h);
    }
}

// Figures whose header gives their box as "(atend)" and whose trailer
// gives it (a high-resolution box in the trailer winning over the plain
// one; a DOS EPS file whose preview after its PostScript is longer than
// the part of the end that is searched) stand in their boxes as a figure
// with its box in the header does: by every scale mode and insertion base,
// referenced or converted into the page. (The referenced figure's line
// said 0 x 0 and the converter drew the art unscaled, running out of its
// box; converted art was drawn unscaled.)
TEST_F(PlacedFigures, FiguresWhoseTrailerGivesTheBoxStandInTheirBoxes) {
    const std::string atEnd = "%%BoundingBox: (atend)\n";
    const std::pair<std::string, std::string> files[] = {
        {"atend.eps", Art(100, 200, atEnd, "%%BoundingBox: 0 0 100 200\n")},
        {"atend_hires.eps", Art(100, 200, atEnd + "%%HiResBoundingBox: (atend)\n",
                                "%%HiResBoundingBox: 0 0 100 200\n%%BoundingBox: 0 0 101 201\n")},
        {"atend_dos.eps", DosEps(Art(100, 200, atEnd, "%%BoundingBox: 0 0 100 200\n"), std::string(6000, 'P'))},
    };
    // The figure of 35.3 x 70.6 mm: 20 x 40 fitted, 30 x 40 stretched.
    const FigureKind kinds[] = {
        {"referenced, SCALEMODE 1", "TYPE=CAD,EPS\nSCALEMODE=1\n", false},
        {"referenced, SCALEMODE 2", "TYPE=CAD,EPS\nSCALEMODE=2\n", false},
        // The larger ratio: 20 x 40 mm out of a box of 10 x 40.
        {"referenced, SCALEMODE 3", "TYPE=CAD,EPS\nSCALEMODE=3\n", false, 10, 10},
        {"converted, SCALEMODE 1", "TYPE=CAD,EPS\nBOXMODE=4\nSCALEMODE=1\n", true},
    };
    FigureGrid grid;
    for (const auto& [file, bytes] : files) {
        WriteFile(Path(file), bytes);
        for (const FigureKind& k : kinds)
            for (const char* base : {"BL", "MC", "TR"}) {
                const double w = std::string(k.lines).find("SCALEMODE=2") != std::string::npos ? 30 : 20;
                grid.Add(m_dir.string(), file, "35.2778,70.5556", k, base, w, 40, w / 35.2778, 0.5669);
            }
    }
    ExpectPlaced(grid);
}

// SCALE 1 shrinks a figure larger than its box of 30 x 40 mm into it and
// never enlarges a smaller one, whatever the scale mode says, converted
// into the page or referenced: a square of 12.7 mm keeps its size, the
// figure of 35.3 x 70.6 mm is drawn 20 x 40, both where the insertion base
// puts them. (Converted art was fitted by the scale mode alone: the square
// enlarged to 30 x 30 mm with SCALEMODE 1, the tall figure drawn whole,
// out of its box, with SCALEMODE 2 or none.)
TEST_F(PlacedFigures, ScaleOneShrinksAFigureIntoItsBoxButNeverEnlargesIt) {
    WriteFile(Path("small.eps"), Art(36, 36, "%%BoundingBox: 0 0 36 36\n"));
    WriteFile(Path("tall.eps"), kTall);
    struct Figure {
        const char* file;
        const char* size;  // in the placed line
        double w, h;       // as drawn
        double scale;
    };
    const Figure figures[] = {{"small.eps", "12.7,12.7", 12.7, 12.7, 1.0},
                              {"tall.eps", "35.2778,70.5556", 20, 40, 0.5669}};
    const FigureKind kinds[] = {
        {"referenced, SCALEMODE 1", "TYPE=CAD,EPS\nSCALE=1\nSCALEMODE=1\n", false},
        {"referenced, SCALEMODE 2", "TYPE=CAD,EPS\nSCALE=1\nSCALEMODE=2\n", false},
        {"converted, SCALEMODE 1", "TYPE=CAD,EPS\nSCALE=1\nBOXMODE=4\nSCALEMODE=1\n", true},
        {"converted, SCALEMODE 2", "TYPE=CAD,EPS\nSCALE=1\nBOXMODE=4\nSCALEMODE=2\n", true},
        {"converted, no SCALEMODE", "TYPE=CAD,EPS\nSCALE=1\nBOXMODE=4\n", true},
    };
    FigureGrid grid;
    for (const Figure& f : figures)
        for (const FigureKind& k : kinds)
            for (const char* base : {"BL", "MC", "TR"})
                grid.Add(m_dir.string(), f.file, f.size, k, base, f.w, f.h, f.scale, f.scale);
    ExpectPlaced(grid);
}

// Figure items of art that breaks the rules of EPS files (the fixtures of
// tests/data/vostrel/placed, each a black square over its 100 x 100 box),
// all on one page between a heading laid out before them and a foot line
// after them: the run answers 0, the page file places every figure in its
// box of 30 x 30 mm, and the EPS renders as one page, the heading and the
// foot line printed and every figure over its box alone. (Art that ended
// dictionaries it never began stopped the page; art that erased or reset
// the page, or set its paper as a dvips page does, left the page blank up
// to it, the heading included, or moved itself to the page's corner.)
TEST_F(PlacedFigures, FiguresOfArtThatResetsThePageLeaveThePageWhole) {
    const char* const files[] = {"ends_dicts.eps", "clears_dicts.eps", "ends_past_the_stack.eps",
                                 "clears_operands.eps", "stops.eps", "erases.eps", "initgraphics.eps",
                                 "page_device.eps", "copypage.eps", "dvips_page.eps"};
    const fs::path data = fs::path(ORLATH_TEST_DATA) / "vostrel" / "placed";
    const std::string text = "TYPE=STANDARD\nSTYLEREF=S_TEXT\nSIZE=150,10\nXPOS=20,L,P,L\n";
    std::vector<std::string> items{text + "YPOS=280,B,P,B\n"};
    std::string record = "Heading";
    std::string figures;
    struct Box {
        const char* file;
        double x, y;
    };
    std::vector<Box> boxes;
    for (const char* file : files) {
        fs::copy_file(data / file, Path(file));
        const std::size_t i = boxes.size();
        const double x = 20 + 40.0 * (i % 4), y = 220 - 45.0 * (i / 4);
        boxes.push_back({file, x, y});
        items.push_back("TYPE=CAD,EPS\nSCALEMODE=1\nSIZE=30,30\nFNAME=" + std::string(file) + "\nFILEPATH=" +
                        m_dir.string() + "/\nXPOS=" + Num(x) + ",L,P,L\nYPOS=" + Num(y) + ",B,P,B\n");
        record += "," + std::string(file);
        figures +=
            L("IN " + Pt(x, y) + " \"" + m_dir.string() + "/" + file + "\" EPS 35.2778,35.2778 BL 0.8504 0.8504");
    }
    items.push_back(text + "YPOS=40,B,P,B\n");
    record += ",Foot\n";
    std::string definition = Definition(items);
    definition.insert(definition.find("<ITEMDEF"), "<STYLEDEF\nNAME=S_TEXT\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n");
    const JobRun run = Run(definition, record);
    const std::string page = ReadFile(run.PageFile(run.pages[0]));
    EXPECT_EQ(L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                  L("<TA BP=BL>") + L("<TA SZ=6>") + L("<TA CP=0.00>") + L("<TA TT=0>") + L("T 20,280 Heading") +
                  figures + L("T 20,40 Foot"),
              page);
    EXPECT_EQ("", ErrLog(run));
    const ProgramRun pages = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox",
                                         run.EpsFile(run.pages[0]).string()});
    std::size_t boxLines = 0;
    for (std::size_t at = pages.output.find("%%BoundingBox:"); at != std::string::npos;
         at = pages.output.find("%%BoundingBox:", at + 1))
        ++boxLines;
    EXPECT_EQ(1u, boxLines) << pages.output;
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(20, 281, 50, 286), 60) << "the heading";
    EXPECT_LE(img.Darkest(20, 41, 35, 46), 60) << "the foot line";
    EXPECT_EQ(255, img.Darkest(1, 1, 15, 35)) << "the page's corner";
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.file);
        ExpectInkJustIn(img, b.x, b.y, b.x + 30, b.y + 30);
    }
}

// Figures of art that reaches past its guard, placed by the engine and
// converted by orlath-run --eps, each a black square over its 100 x 100
// box that then tries its escape; the figures after each find the page as
// it was: the page is one, whole, each figure in its box. (Closing its own
// file ran the page on into the rest of the art; quit, showpage through
// systemdict or globaldict lost the page; fill put into globaldict left
// every later figure out; initmatrix drew the art at the page's corner.)
TEST_F(PlacedFigures, FiguresOfArtThatEscapesItsGuardLeaveThePageWhole) {
    const std::string square = "0 setgray newpath 0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath fill\n";
    std::string lines;
    for (int i = 0; i < 3000; ++i) lines += "50 50 lineto 60 60 lineto stroke\n";
    const std::pair<const char*, std::string> arts[] = {
        {"closes_its_file.eps", "currentfile closefile\n" + lines},
        {"quits.eps", "quit\n"},
        {"global_fill.eps", "true setglobal globaldict /fill { newpath } put false setglobal\n"},
        {"global_showpage.eps", "globaldict /showpage /newpath load put\n"},
        {"system_showpage.eps", "systemdict /showpage get exec\n"},
        {"init_matrix.eps", "initmatrix\n" + square},
        {"restores_the_guard.eps", "Vostrel_Illustrator /_psave get restore\n"},
        {"plain.eps", ""},
    };
    const std::string text = "TYPE=STANDARD\nSTYLEREF=S_TEXT\nSIZE=150,10\nXPOS=20,L,P,L\n";
    std::vector<std::string> items{text + "YPOS=280,B,P,B\n"};
    std::string record = "Heading";
    std::vector<std::pair<double, double>> boxes;
    for (const auto& [file, art] : arts) {
        WriteFile(Path(file), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n" + square + art +
                                  "%%EOF\n");
        const std::size_t i = boxes.size();
        const double x = 20 + 40.0 * (i % 4), y = 220 - 45.0 * (i / 4);
        boxes.emplace_back(x, y);
        items.push_back("TYPE=CAD,EPS\nSCALEMODE=1\nSIZE=30,30\nFNAME=" + std::string(file) + "\nFILEPATH=" +
                        m_dir.string() + "/\nXPOS=" + Num(x) + ",L,P,L\nYPOS=" + Num(y) + ",B,P,B\n");
        record += "," + std::string(file);
    }
    items.push_back(text + "YPOS=40,B,P,B\n");
    record += ",Foot\n";
    std::string definition = Definition(items);
    definition.insert(definition.find("<ITEMDEF"), "<STYLEDEF\nNAME=S_TEXT\nFONT=1\nCSIZE=6\nMAXLNO=1\n>\n");
    const JobRun run = Run(definition, record);
    EXPECT_EQ("", ErrLog(run));
    // Printed as a printer prints it: by the EPS's own showpage, one page.
    const fs::path eps = run.EpsFile(run.pages[0]);
    const ProgramRun printed = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray",
                                           "-r72", "-sOutputFile=" + Path("printed%d.png").string(), eps.string()});
    EXPECT_EQ("%%[ placed art " + m_dir.string() + "/restores_the_guard.eps stopped: typecheck ]%%\n",
              printed.output);
    EXPECT_TRUE(fs::exists(Path("printed1.png")));
    EXPECT_FALSE(fs::exists(Path("printed2.png")));
    const vostreltest::GrayImage img = Render(eps);
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(20, 281, 50, 286), 60) << "the heading";
    EXPECT_LE(img.Darkest(20, 41, 35, 46), 60) << "the foot line";
    EXPECT_EQ(255, img.Darkest(1, 1, 15, 35)) << "the page's corner";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(arts[i].first);
        ExpectInkJustIn(img, boxes[i].first, boxes[i].second, boxes[i].first + 30, boxes[i].second + 30);
    }
}

}  // namespace
