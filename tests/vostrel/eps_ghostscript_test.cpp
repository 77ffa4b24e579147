// Ghostscript as the oracle of the EPS frame and the converter's prolog
// files: a body written by hand that uses every operator the header and
// the body writer produce, wrapped by the header, the body copy and the
// trailer with the macro files installed beside libvostrel.so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "eps_environment.h"
#include "eps_file.h"
#include "eps_number.h"
#include "orlath_font.h"
#include "ghostscript_folder.h"
#include "support/run_program.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

// Every "%%HiResBoundingBox:" line of a text, in order.
std::vector<Box> HiResBoxes(const std::string& text) {
    std::vector<Box> boxes;
    std::size_t pos = 0;
    const std::string key = "%%HiResBoundingBox:";
    while ((pos = text.find(key, pos)) != std::string::npos) {
        Box b;
        std::istringstream in(text.substr(pos + key.size(), 200));
        in >> b.llx >> b.lly >> b.urx >> b.ury;
        boxes.push_back(b);
        pos += key.size();
    }
    return boxes;
}

// A body by hand, in the forms the body writer writes, on a page of w x h
// millimetres: the whole page filled, then every path, paint, state, text
// and placed-art operator inside it.
class HandBody {
public:
    HandBody(CEpsFile& eps, double w, double h) : m_eps(eps), m_w(w), m_h(h) {}

    void Write() {
        Line("1 g");
        Line("0.1 0 0 0 k");
        m_eps.MoveTo(0, 0);
        m_eps.LineTo(m_w, 0);
        m_eps.LineTo(m_w, m_h);
        m_eps.LineTo(0, m_h);
        m_eps.EndPath('f', 1, 0, 0);
        // Stroked lines and curves with every state operator.
        Line("0 g");
        Line("0 0 0 1 k");
        Line("0.5 w");
        Line("[8.5039 2.8346 ]0 d");
        Line("1 J 1 j 10 M 1 i 0 D 0 A 0 R");
        Line("0.2 0.3 0.4 0.1 K");
        Line(P(0.1, 0.1) + " m");
        Line(P(0.3, 0.1) + " L");
        Line(P(0.3, 0.2) + " " + P(0.35, 0.25) + " " + P(0.45, 0.15) + " c");
        Line("S");
        Line("[]0 d");
        m_eps.MoveTo(0.1 * m_w, 0.3 * m_h);
        m_eps.LineTo(0.25 * m_w, 0.3 * m_h);
        m_eps.LineTo(0.25 * m_w, 0.4 * m_h);
        m_eps.EndPath(0, 1, 0, 0);
        // A tint of half black, filled.
        Line("50 k");
        Rect(0.1, 0.45, 0.25, 0.55);
        m_eps.EndPath('f', 1, 0, 0);
        // Fill and stroke, even-odd.
        Line("1 D");
        Line("0 1 0 0 k");
        Line("0 0 0 1 K");
        Rect(0.5, 0.3, 0.65, 0.4);
        m_eps.EndPath('b', 1, 0, 0);
        Line("0 D");
        // A clip group around placed art.
        Line("q");
        Rect(0.5, 0.45, 0.65, 0.55);
        m_eps.EndPath('f', 1, 1, 0);
        double side = 0.15 * m_w * 72 / 25.4;
        Line("[" + FormatFixed4(side / 100) + " 0 0 " + FormatFixed4(side / 100) + " " + P(0.5, 0.45) + "] 0 0 100 100");
        Line("(inline.eps)`");
        Line("(_VostrelEndArt1) _VostrelArt");
        Line("%%BeginDocument: inline.eps");
        Line("%!PS-Adobe-3.0 EPSF-3.0");
        Line("%%BoundingBox: 0 0 100 100");
        Line("/junk 1 def 1 2 3 0 0 moveto 100 100 lineto 10 setlinewidth stroke showpage");
        Line("%%EndDocument");
        Line("_VostrelEndArt1");
        Line("~");
        Line("Q");
        // The special line type, open and closed.
        Line("0 0 0 1 K");
        Line("0.2835 w");
        m_eps.MoveTo(0.7 * m_w, 0.1 * m_h);
        m_eps.LineStroke(0.9 * m_w, 0.1 * m_h, 1);
        Rect(0.7, 0.3, 0.9, 0.4);
        m_eps.EndPath(0, 1, 0, 1);
        // A horizontal text object as the text writer writes the first one
        // of a page, with a kerned run and an empty last run.
        Line("0 To");
        Line("0 0 0 1 k");
        Line("0 g");
        Line("1 0 0 1 " + P(0.1, 0.85) + " 0 Tp");
        Line("0 Tv");
        Line("TP");
        Line("-2 0 Td");
        Line("0 Tr");
        Line("0 O");
        Line("/_Ryumin-Light-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf");
        Line("0 Ts");
        Line("100 100 Tz");
        Line("1 TV");
        Line("0 TA");
        Line("0 0 0 TC");
        Line("100 100 100 TW");
        Line("0 TG");
        Line("0 0 0 Ti");
        Line("0 Ta");
        Line("0 Tq");
        Line("1 Tg");
        Line("0 0 Tl");
        Line("0 Tw");
        Line("0 Tt");
        Line("0 Tc");
        Line("(\\202\\240\\202\\242) Tx");
        Line("(\\202P) Tx 0 500 Tk");
        Line("(A\\(b\\)c\\\\d) Tx 0 250 Tk");
        Line("() Tx");
        Line("TO");
        // A vertical, outlined, tracked and condensed text with a Latin run.
        Line("0 To");
        Line("0 0 0 1 k");
        Line("1 0 0 1 " + P(0.9, 0.9) + " 0 Tp");
        Line("1 Tv");
        Line("TP");
        Line("0 -2 Td");
        Line("2 Tr");
        Line("0 O");
        Line("1 w");
        Line("1 G");
        Line("/_Ryumin-Light-RKSJ-V 14 0 0 Tf");
        Line("2.5 Ts");
        Line("90 100 Tz");
        Line("0 TV");
        Line("1 Ta");
        Line("250 Tt");
        Line("1.5 Tc");
        Line("(\\202\\240\\202\\242) Tx");
        Line("/_GothicBBB-Medium-83pv-RKSJ-H 14 12.32 -5.04 Tf");
        Line("(AB) Tx");
        Line("0 Tt");
        Line("0 Tc");
        Line("TO");
        Line("0 To");
        Line("1 0 0 1 " + P(0.1, 0.75) + " 0 Tp");
        Line("0 Tv");
        Line("TP");
        Line("0 Tr");
        Line("/_Helvetica 10 8.8 -3.6 Tf");
        Line("(Vostrel) Tx");
        Line("TO");
    }

private:
    std::string P(double fx, double fy) const { return MmToPt4(fx * m_w) + " " + MmToPt4(fy * m_h); }
    void Line(const std::string& text) { m_eps.WriteLine(text); }
    void Rect(double x0, double y0, double x1, double y1) {
        m_eps.MoveTo(x0 * m_w, y0 * m_h);
        m_eps.LineTo(x1 * m_w, y0 * m_h);
        m_eps.LineTo(x1 * m_w, y1 * m_h);
        m_eps.LineTo(x0 * m_w, y1 * m_h);
    }

    CEpsFile& m_eps;
    double m_w;
    double m_h;
};

class EpsGhostscript : public GhostscriptFolder {
protected:
    // Converts a hand body of w x h mm under rotation into name; the
    // header's high-resolution box goes to *box.
    void WriteEps(const std::string& name, double w, double h, int rotation,
                  const std::string& extraBody = std::string()) {
        g_FontMap.Reset();
        AddUsedFont("_Ryumin-Light-83pv-RKSJ-H");
        AddUsedFont("_GothicBBB-Medium-83pv-RKSJ-H");
        AddUsedFont("_Helvetica");
        CAttrTables tables;
        CEpsFile eps(4096);
        ASSERT_NE(0, eps.Open(Path("body.tmp").c_str()));
        HandBody(eps, w, h).Write();
        if (!extraBody.empty()) eps.WriteString(extraBody);
        eps.Flush();
        eps.Close();
        eps.ResetWrite();
        ASSERT_NE(0, eps.Open(Path(name).c_str()));
        ASSERT_EQ(0, eps.WriteHeader(tables, w * 72 / 25.4, h * 72 / 25.4, "", rotation, name.c_str()));
        ASSERT_EQ(0, eps.AppendFile(Path("body.tmp").c_str()));
        ASSERT_EQ(0, eps.WriteTrailer(""));
        eps.Close();
    }
};

TEST_F(EpsGhostscript, EveryPageSizeAndRotationRendersOnePageOnItsBox) {
    const struct {
        const char* name;
        double w, h;
    } sizes[] = {{"A4", 210, 297}, {"A4 landscape", 297, 210}, {"B4", 257, 364}, {"postcard", 100, 148}};
    for (const auto& size : sizes) {
        for (int rotation : {0, 2, 3, 4}) {
            SCOPED_TRACE(std::string(size.name) + " rotation " + std::to_string(rotation));
            WriteEps("page.eps", size.w, size.h, rotation);
            std::vector<Box> header = HiResBoxes(ReadFile(Path("page.eps")));
            ASSERT_EQ(1u, header.size());

            ProgramRun bbox = Gs("bbox", "page.eps");
            EXPECT_EQ(0, bbox.exitCode) << bbox.output;
            EXPECT_FALSE(HasPostScriptError(bbox.output)) << bbox.output;
            std::vector<Box> drawn = HiResBoxes(bbox.output);
            ASSERT_EQ(1u, drawn.size()) << bbox.output;  // one page
            EXPECT_NEAR(header[0].llx, drawn[0].llx, 1.0);
            EXPECT_NEAR(header[0].lly, drawn[0].lly, 1.0);
            EXPECT_NEAR(header[0].urx, drawn[0].urx, 1.0);
            EXPECT_NEAR(header[0].ury, drawn[0].ury, 1.0);

            for (const auto& p : fs::directory_iterator(m_dir))
                if (p.path().extension() == ".out") fs::remove(p.path());
            ProgramRun png = Gs("png16m", "page.eps", "-r24");
            EXPECT_EQ(0, png.exitCode) << png.output;
            EXPECT_FALSE(HasPostScriptError(png.output)) << png.output;
            ASSERT_TRUE(fs::exists(Path("page1.out")));
            EXPECT_FALSE(fs::exists(Path("page2.out")));
            EXPECT_EQ(std::string("\x89PNG", 4), ReadFile(Path("page1.out")).substr(0, 4));
        }
    }
}

// The colour at (fx, fy) of the page (from its lower left) in an RGB
// rendering of the page.
struct Pixels {
    int width = 0, height = 0;
    std::string rgb;
    bool Read(const std::string& ppm) {
        std::istringstream in(ppm);
        std::string magic;
        int maxval = 0;
        in >> magic >> std::ws;
        while (in.peek() == '#') in.ignore(1 << 20, '\n');  // comment lines
        in >> width >> height >> maxval;
        in.get();
        if (magic != "P6" || maxval != 255) return false;
        rgb = ppm.substr(static_cast<std::size_t>(in.tellg()));
        return rgb.size() >= static_cast<std::size_t>(width * height * 3);
    }
    std::array<int, 3> At(double fx, double fy) const {
        int x = static_cast<int>(fx * width);
        int y = height - 1 - static_cast<int>(fy * height);
        std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
        return {static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                static_cast<unsigned char>(rgb[i + 2])};
    }
};

TEST_F(EpsGhostscript, ColourOperatorsFillWithTheirColours) {
    WriteEps("page.eps", 210, 297, 0);
    ProgramRun run = Gs("ppmraw", "page.eps", "-r36");
    ASSERT_EQ(0, run.exitCode) << run.output;
    Pixels px;
    ASSERT_TRUE(px.Read(ReadFile(Path("page1.out"))));
    // What Ghostscript makes of the intended CMYK colours by itself.
    auto reference = [&](const std::string& cmyk) {
        WriteFile(Path("ref.ps"), cmyk + " setcmykcolor 0 0 612 792 rectfill showpage\n");
        ProgramRun r = Gs("ppmraw", "ref.ps", "-r36");
        Pixels ref;
        EXPECT_TRUE(r.exitCode == 0 && ref.Read(ReadFile(Path("page1.out")))) << r.output;
        return ref.At(0.5, 0.5);
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 6) return false;
        return true;
    };
    const struct {
        const char* what;
        double fx, fy;
        const char* cmyk;
    } swatches[] = {
        {"tint 50 k: half black", 0.2, 0.47, "0 0 0 0.5"},
        {"0 1 0 0 k: magenta", 0.6, 0.33, "0 1 0 0"},
        {"0.1 0 0 0 k: the page", 0.05, 0.6, "0.1 0 0 0"},
    };
    std::vector<std::array<int, 3>> got;
    for (const auto& s : swatches) got.push_back(px.At(s.fx, s.fy));
    for (std::size_t i = 0; i < got.size(); ++i) {
        auto want = reference(swatches[i].cmyk);
        EXPECT_TRUE(near(got[i], want)) << swatches[i].what << ": " << got[i][0] << " " << got[i][1] << " "
                                        << got[i][2] << " against " << want[0] << " " << want[1] << " " << want[2];
    }
}

TEST_F(EpsGhostscript, TwoDocumentsInOneStreamGiveTwoPages) {
    WriteEps("front.eps", 210, 297, 0);
    WriteEps("back.eps", 210, 297, 3);
    WriteFile(Path("both.eps"), ReadFile(Path("front.eps")) + ReadFile(Path("back.eps")));
    ProgramRun run = Gs("bbox", "both.eps");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
    std::vector<Box> drawn = HiResBoxes(run.output);
    ASSERT_EQ(2u, drawn.size()) << run.output;
    EXPECT_NEAR(595.28, drawn[0].urx, 1.0);
    EXPECT_NEAR(841.89, drawn[1].urx, 1.0);  // the back turned by a quarter
}

TEST_F(EpsGhostscript, AConvertedFilePlacedInsideAnother) {
    WriteEps("inner.eps", 100, 148, 0);
    std::string inner = ReadFile(Path("inner.eps"));
    // Placed as the placed-art writer places a file: its own prolog runs
    // inside the page and leaves the outer one working.
    std::string placed = "[0.5 0 0 0.5 20 20] 0 0 283 419\r\n(inner.eps)`\r\n%%BeginDocument: inner.eps\r\n" +
                         inner + "\r%%EndDocument\r\n~\r\n0 0 0 1 K\r\n1 w\r\n20 20 m\r\n40 40 L\r\nS\r\n";
    WriteEps("outer.eps", 210, 297, 0, placed);
    ProgramRun run = Gs("bbox", "outer.eps");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
    EXPECT_EQ(1u, HiResBoxes(run.output).size()) << run.output;
}

}  // namespace

namespace {

using namespace vostreltest;

// The installed files as NIVRA.INI finds them: the macro files in the
// program folder, the sample font table in its PITCH folder; every font of
// the sample table is defined by the header and sets a text.
TEST_F(EpsGhostscript, InstalledFilesThroughNivraAndEveryFontOfTheSampleTable) {
    g_EpsEnv = EpsEnvironment();
    WriteNivra(BuildFolder().string());
    g_EpsEnv.FindPitchPath();
    EXPECT_EQ(BuildFolder().string() + "\\PITCH\\", g_EpsEnv.GetPitchPath());
    CAttrTables tables;
    ASSERT_EQ(0, tables.m_Style.Load(g_EpsEnv.GetFontTablePath()));

    g_FontMap.Reset();
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("body.tmp").c_str()));
    double y = 800;
    for (const CTables* e = &tables.m_Style; e; e = e->GetNext()) {
        const std::string& font = static_cast<const CStyleTbl*>(e)->GetText();
        ASSERT_FALSE(font.empty()) << e->GetName();
        AddUsedFont(font.c_str());
        for (const char* vertical : {"0", "1"}) {
            eps.WriteLine("0 To");
            eps.WriteLine("1 0 0 1 50 " + FormatFixed4(y) + " 0 Tp");
            eps.WriteLine(std::string(vertical) + " Tv");
            eps.WriteLine("TP");
            eps.WriteLine("/" + font + " 10 8.8 -3.6 Tf");
            eps.WriteLine("(\\202\\240A) Tx");
            eps.WriteLine("TO");
            y -= 25;
        }
    }
    eps.Flush();
    eps.Close();
    eps.ResetWrite();
    ASSERT_NE(0, eps.Open(Path("fonts.eps").c_str()));
    ASSERT_EQ(0, eps.WriteHeader(tables, 595.2756, 841.8898, "", 0, "fonts.eps"));
    ASSERT_EQ(0, eps.AppendFile(Path("body.tmp").c_str()));
    eps.WriteTrailer("");
    eps.Close();
    std::string text = ReadFile(Path("fonts.eps"));
    EXPECT_NE(std::string::npos, text.find("[/_Ryumin-Light-90msp-RKSJ-V/Ryumin-Light-90msp-RKSJ-V 0 1 0 TZ"));
    EXPECT_NE(std::string::npos,
              text.find("[/_GothicBBB-Medium-90msp-RKSJ-V/GothicBBB-Medium-90msp-RKSJ-V 0 1 0 TZ"));

    ProgramRun run = Gs("bbox", "fonts.eps");
    EXPECT_EQ(0, run.exitCode) << run.output;
    EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
    EXPECT_EQ(1u, HiResBoxes(run.output).size()) << run.output;
}

}  // namespace
