// Placed figures through orlath-run --eps, many items on one page: DXF
// drawings whose header says it has no extents, and figures stretched or
// fitted into their boxes by every insertion base. Each page file is
// compared whole, the EPS renders without an error, and every figure's ink
// stands in its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_pages.h"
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

// An arch of 200 x 200 units from 0,0: a floor line, two posts of 100 and a
// half circle over them (centre 100,100, radius 100), whose top is the
// drawing's highest point.
const char kArch[] =
    "0 SECTION\n2 ENTITIES\n0 LINE\n8 WALL\n10 0\n20 0\n11 200\n21 0\n0 LINE\n10 0\n20 0\n11 0\n21 100\n"
    "0 LINE\n10 200\n20 0\n11 200\n21 100\n0 ARC\n10 100\n20 100\n40 100\n50 0\n51 180\n0 ENDSEC\n0 EOF\n";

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

class PlacedFigures : public OwnPages {};

// Drawings whose header extents are turned inside out -- the "no extents"
// values 1e20 / -1e20 or 1e10 / -1e10 that many writers leave, on both axes
// or on one -- take the extents of their entities on those axes, and stand
// in their boxes of 40 x 40 mm as a drawing with good extents does; whatever
// the box and scale modes say, which a drawing does not heed. (Every line
// lay at -1e20 mm, or about -1e10, off the page.)
TEST_F(PlacedFigures, DrawingsWithoutHeaderExtentsStandInTheirBoxes) {
    struct Case {
        const char* what;
        std::string header;
        const char* lines;  // item lines besides the size and position
        double x, y, scale;  // where the arch's extents start, its scale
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
        {"SCALEMODE 3 in a box placed by its top right corner", Header("1e10,1e10", "-1e10,-1e10"),
         "SCALEMODE=3\n", 0, 0, 0.2},
    };
    std::vector<std::string> items;
    std::string drawn;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string n = std::to_string(i);
        WriteFile(Path("d" + n + ".dxf"), Dxf(c.header + kArch));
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

// A figure of 100 x 200 points (35.2778 x 70.5556 mm), black all over.
// Illustrator art (its creator line): box mode 4 converts it into the page.
const char kTall[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: 0 0 100 200\n%%EndComments\n%%EndProlog\n%%BeginSetup\n"
    "%%EndSetup\n0 0 0 1 k\n0 0 m\n100 0 l\n100 200 l\n0 200 l\nf\n%%PageTrailer\n%%Trailer\n%%EOF\n";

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

}  // namespace
