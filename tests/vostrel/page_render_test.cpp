// Whole pages converted and rendered by Ghostscript with the installed
// prolog: what prints where. Each page is a hand-written page file of
// 100 x 100 mm; the rendering (8-bit gray, 72 dpi) is probed by boxes in
// millimetres, whose darkest pixel must lie in a range of gray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "body_run.h"
#include "conversion.h"
#include "ghostscript_folder.h"
#include "png_gray.h"
#include "support/cid_font_map.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// The darkest pixel of the box (mm, y upward) must lie in lo..hi.
struct Probe {
    const char* what;
    double x0, y0, x1, y1;
    int lo, hi;
};

constexpr int kInk = 60;      // black, or nearly
constexpr int kPaper = 235;   // white, or nearly

Probe Dark(const char* what, double x, double y) { return {what, x - 0.5, y - 0.5, x + 0.5, y + 0.5, 0, kInk}; }
Probe Dark(const char* what, double x0, double y0, double x1, double y1) { return {what, x0, y0, x1, y1, 0, kInk}; }
Probe White(const char* what, double x, double y) {
    return {what, x - 0.5, y - 0.5, x + 0.5, y + 0.5, kPaper, 255};
}

class PageRender : public GhostscriptFolder {
protected:
    void SetUp() override {
        GhostscriptFolder::SetUp();
        if (HasFatalFailure()) return;
        WriteFile(Path("cidfmap"), testprog::CidFontMap());
    }

    // The page file of lines ("\n" becomes CR LF) after its size tag,
    // converted (the call answering result) and rendered; Ghostscript must
    // draw one page without a PostScript error.
    GrayImage Render(const std::string& lines, int result = 0) {
        std::string page = "<HD PSIZE=100,100>\r\n";
        for (char c : lines) page += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteFile(Path("page.utf"), page);
        GrayImage img;
        EXPECT_EQ(result, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
        fs::remove(Path("page.png"));
        ProgramRun png = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
                                     "-sCIDFMAP=" + Path("cidfmap").string(), "-dEPSCrop",
                                     "-sOutputFile=" + Path("page.png").string(), Path("page.eps").string()});
        EXPECT_EQ(0, png.exitCode) << png.output;
        EXPECT_FALSE(HasPostScriptError(png.output)) << png.output;
        EXPECT_TRUE(img.Read(ReadFile(Path("page.png"))));
        return img;
    }


    void ExpectProbes(const std::string& lines, const std::vector<Probe>& probes, int result = 0) {
        const GrayImage img = Render(lines, result);
        ASSERT_GT(img.width, 0);
        for (const Probe& p : probes) {
            const int gray = img.Darkest(p.x0, p.y0, p.x1, p.y1);
            EXPECT_TRUE(gray >= p.lo && gray <= p.hi) << p.what << ": gray " << gray << ", wanted " << p.lo << ".."
                                                      << p.hi;
        }
    }
};

struct RenderCase {
    const char* name;
    std::string lines;
    std::vector<Probe> probes;
};

// A 4 mm black rule across the page at y 50, under a square from 20 to 80.
const std::string kTextAndRule = "T 10,85 見出し\n<LA W=4>\nL 10,50 90,50\n";

TEST_F(PageRender, FillsTakeTheirOwnColour) {
    const RenderCase cases[] = {
        {"a fill asked for before any area colour is white, also after a text",
         kTextAndRule + "PL C AC\n20,40\n80,40\n80,60\n20,60\nPLEND\n",
         {White("the square over the rule", 50, 50), Dark("the rule beside it", 15, 50)}},
        {"a tint fill asked for before any tint is white",
         kTextAndRule + "PL C AA\n20,40\n80,40\n80,60\n20,60\nPLEND\n",
         {White("the square over the rule", 50, 50), Dark("the rule beside it", 15, 50)}},
        {"a circle filled before any area colour",
         kTextAndRule + "C AC 50,50 10\n", {White("the disc over the rule", 50, 50), Dark("the rule", 15, 50)}},
        {"an empty line inside a filled polygon adds no vertex",
         "<AA CL=0,0,0,50>\nPL C AC\n10,10\n90,10\n90,90\n\n50,95\n10,90\nPLEND\n",
         {{"the middle is filled", 49, 49, 51, 51, 100, 160},
          {"the point at the top is filled", 49.5, 91, 50.5, 92, 100, 160},
          White("nothing below the first side", 50, 5)}},
        {"a tag line inside a filled polygon neither splits nor strokes it",
         "<AA CL=0,0,0,50>\nPL C AC\n10,10\n90,10\n90,90\n<LA W=1>\n50,95\n10,90\nPLEND\n",
         {{"the middle is filled", 49, 49, 51, 51, 100, 160},
          {"the point at the top is filled", 49.5, 91, 50.5, 92, 100, 160},
          {"the side is not stroked", 49, 9, 51, 11, 100, 160}}},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProbes(c.lines, c.probes);
    }
}

// A mask group whose placed image never came ends at its end: the figures
// after it are drawn, unclipped. One whose image came clips that image.
TEST_F(PageRender, MaskGroupsEndAtTheirEnd) {
    WriteFile(Path("black.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                                 "0 setgray 0 0 100 100 rectfill\n%%EOF\n");
    const std::string after = "<LA W=2>\nL 10,90 90,90\nC 50,30 10\n";
    const RenderCase cases[] = {
        {"no image: the line and the circle after it",
         "MS\nCS\nPL C\n0,0\n5,0\n5,5\n0,5\nPLEND\nCEND\nPL C\n20,20\n80,20\n80,80\n20,80\nPLEND\nMEND\n" + after,
         {Dark("the line", 50, 90), Dark("the circle", 60, 30)}},
        {"an image clipped by the group, then the figures after it",
         "MS\nPL C\n40,40\n60,40\n60,60\n40,60\nPLEND\nIN 10,10 \"" + Path("black.eps").string() +
             "\" EPS 80,80 BL 0 0\nMEND\n" + after,
         {Dark("the image inside the mask", 50, 50), White("the image outside it", 30, 50),
          Dark("the line", 50, 90), Dark("the circle", 60, 30)}},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProbes(c.lines, c.probes);
    }
}

// Placed files that are not placed (no PostScript, or not there) leave
// their boxes empty and everything else of the page as it would be: the
// art placed between them, the texts, rules and figures after them, in a
// clip group too. The call answers 1, and the log names each file.
TEST_F(PageRender, PlacedFilesLeftOutLeaveTheRestOfThePage) {
    WriteFile(Path("empty.eps"), "");
    WriteFile(Path("text.eps"), "a note, no art\n");
    WriteFile(Path("art.pdf"), "%PDF-1.4\n1 0 obj\n<< >>\nendobj\n%%EOF\n");
    WriteFile(Path("doubled.eps"), "%%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n0 0 100 100 rectfill\n");
    WriteFile(Path("black.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                                 "0 setgray 0 0 100 100 rectfill\n%%EOF\n");
    const std::string after = "<TA SZ=8>\nT 5,90 横書き\n<TA K=T>\nT 90,60 縦\n<LA W=2>\nL 10,3 90,3\nC 50,50 3\n";
    const std::vector<Probe> afterProbes = {Dark("the horizontal text", 5, 88, 30, 98),
                                            Dark("the vertical text", 85, 50, 95, 62), Dark("the rule", 50, 3),
                                            Dark("the circle", 53, 50)};
    const struct Case {
        const char* name;
        std::string lines;
        std::vector<Probe> probes;
        std::vector<std::string> logged;
    } cases[] = {
        {"each kind of file left out by each placement, the art between them placed",
         "IN 5,60 \"empty.eps\" EPS 20,20 BL 0 0\nIF 30,60 \"text.eps\" EPS 20,20 BL 0 0\n"
         "IP 55,60 \"art.pdf\" AI 20,20 BL 0 0\nIN 5,10 \"doubled.eps\" EPS 20,20 BL 0 0\n"
         "IP 30,10 \"missing.eps\" AI 20,20 BL 0 0\nIN 65,10 \"black.eps\" EPS 20,20 BL 0 0\n" + after,
         {White("the empty file's box", 15, 70), White("the text file's box", 40, 70), White("the PDF's box", 65, 70),
          White("the box of the file with a %%! head", 15, 20), White("the missing file's box", 40, 20),
          Dark("the art placed", 75, 20)},
         {"image[empty.eps] is empty", "image[text.eps] has no PostScript head",
          "image[art.pdf] has no PostScript head", "image[doubled.eps] has no PostScript head",
          "image[missing.eps] cannot be opened"}},
        {"a file left out of its clip group",
         "MS\nPL C\n40,40\n60,40\n60,60\n40,60\nPLEND\nIN 10,10 \"missing.eps\" EPS 80,80 BL 0 0\nMEND\n" + after,
         {White("the box", 45, 45)},
         {"image[missing.eps] cannot be opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Path("vostrel_u.log"));
        std::vector<Probe> probes = c.probes;
        probes.insert(probes.end(), afterProbes.begin(), afterProbes.end());
        ExpectProbes(c.lines, probes, 1);
        std::string logged;
        for (const std::string& line : c.logged)
            logged += "MidToEps fn[" + Path("page.utf").string() + "] " + line + "\r\n";
        EXPECT_EQ(logged, ReadFile(Path("vostrel_u.log")));
    }
}

// A text of size 0 or of a compression ratio 0 has no extent: it leaves
// the page without an error, and what comes after it prints.
TEST_F(PageRender, TextsWithoutExtentLeaveThePageWhole) {
    const std::string after = "<LA W=2>\nL 10,90 90,90\n";
    const RenderCase cases[] = {
        {"size 0", "<TA SZ=0>\nT 10,40 文字\n" + after, {Dark("the line after it", 50, 90)}},
        {"condensed by 0", "<TA CH=C,R=0>\nT 10,40 文字\n" + after, {Dark("the line after it", 50, 90)}},
        {"flattened by 0", "<TA CH=H,R=0>\nT 10,40 文字\n" + after, {Dark("the line after it", 50, 90)}},
        {"vertical, condensed by 0", "<TA K=T>\n<TA CH=C,R=0>\nT 10,40 文字\n" + after,
         {Dark("the line after it", 50, 90)}},
        {"a text of extent after one without",
         "<TA SZ=0>\nT 10,40 文字\n<TA SZ=20>\nT 10,40 網\n" + after,
         {Dark("the second text", 10, 40, 30, 60), Dark("the line after it", 50, 90)}},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProbes(c.lines, c.probes);
    }
}

// A text of a tint (option TA) prints at its tint, also when texts or
// figures of other colours come between two of them.
TEST_F(PageRender, TextTintsPrintAtTheirTint) {
    const Probe first{"the first tinted text", 5, 40, 25, 60, 100, 160};
    const Probe third{"the tinted text after it", 65, 40, 85, 60, 100, 160};
    const RenderCase cases[] = {
        {"a tint of one half", "<TA SZ=20>\n<TA AM=50>\nT TA 5,40 網\n", {first}},
        {"tinted, black, tinted", "<TA SZ=20>\n<TA AM=50>\nT TA 5,40 網\nT 35,40 網\nT TA 65,40 網\n",
         {first, Dark("the black text", 35, 40, 55, 60), third}},
        {"tinted, a black disc, tinted",
         "<TA SZ=20>\n<TA AM=50>\nT TA 5,40 網\n<AA CL=0,0,0,100>\nC AC 50,80 5\nT TA 65,40 網\n",
         {first, Dark("the disc", 50, 80), third}},
        {"a figure of the same tint after a tinted text",
         "<TA SZ=20>\n<TA AM=50>\nT TA 5,40 網\n<AA AM=50>\nC AA 50,80 5\n",
         {first, {"the disc", 49, 79, 51, 81, 100, 160}}},
        {"a tinted figure after a black text",
         "<AA AM=50>\nC AA 20,80 5\n<TA SZ=20>\nT 35,40 網\nC AA 80,80 5\n",
         {{"the first disc", 19, 79, 21, 81, 100, 160}, Dark("the black text", 35, 40, 55, 60),
          {"the second disc", 79, 79, 81, 81, 100, 160}}},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectProbes(c.lines, c.probes);
    }
}

// What a RIP of the usual implementation limits reads in the body of an
// EPS file: every number within the range of a real (10^38), every string
// operand within 65,535 bytes.
void ExpectWithinPostScriptLimits(const std::string& eps) {
    const std::size_t begin = eps.find("%AI5_BeginLayer");
    ASSERT_NE(std::string::npos, begin);
    std::size_t longest = 0;
    for (std::size_t i = begin; i < eps.size();) {
        const char c = eps[i];
        if (c == '%') {
            i = eps.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '(') {
            // A string: escapes count one byte each, parentheses nest.
            std::size_t bytes = 0;
            int depth = 1;
            for (++i; i < eps.size() && depth > 0; ++i) {
                if (eps[i] == '\\') {
                    ++i;
                    if (i < eps.size() && eps[i] >= '0' && eps[i] <= '7') {
                        while (i + 1 < eps.size() && eps[i + 1] >= '0' && eps[i + 1] <= '7') ++i;
                    }
                } else if (eps[i] == '(') {
                    ++depth;
                } else if (eps[i] == ')' && --depth == 0) {
                    break;
                }
                ++bytes;
            }
            longest = std::max(longest, bytes);
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            std::size_t end = i + 1;
            while (end < eps.size() && ((eps[end] >= '0' && eps[end] <= '9') || eps[end] == '.')) ++end;
            const std::string token = eps.substr(i, end - i);
            EXPECT_LE(std::fabs(std::strtod(token.c_str(), nullptr)), 1e38) << token.substr(0, 60);
            i = end;
            continue;
        }
        ++i;
    }
    EXPECT_LE(longest, 65535u);
}

TEST_F(PageRender, NumbersAndStringsStayWithinPostScriptLimits) {
    const std::string huge(93, '9');
    std::string kanji;
    for (int i = 0; i < 40000; ++i) kanji += "字";
    const GrayImage img = Render("<LA W=1>\nL " + huge + ",50 50,50\nPL C\n10,10\n20," + huge +
                                 "\n30,10\nPLEND\n<TA SZ=2>\nT 5,80 " + kanji + "\n");
    const std::string eps = ReadFile(Path("page.eps"));
    ExpectWithinPostScriptLimits(eps);
    ASSERT_GT(img.width, 0);
    EXPECT_LE(img.Darkest(60, 49, 90, 51), kInk) << "the line towards the far point";
    EXPECT_LE(img.Darkest(5, 80, 95, 82), kInk) << "the long text";
    // The text's strings together hold every character.
    std::size_t escapes = 0;
    for (std::size_t at = eps.find("\\216\\232"); at != std::string::npos; at = eps.find("\\216\\232", at + 8))
        ++escapes;
    EXPECT_EQ(40000u, escapes);

    // Sizes, widths, radii and ratios beyond every page.
    WriteFile(Path("page.utf"), PageText("<HD PSIZE=100,100>\n<LA W=" + huge + ">\nC 50,50 " + huge + "\n<TA SZ=" +
                                         huge + ">\n<TA CH=C,R=" + huge + ">\n<TA TT=T,R=" + huge +
                                         ">\nT 10,10 ab\n"));
    ASSERT_EQ(0, ConvertPageFiles(Path("page.utf").c_str(), Path("page.eps").c_str(), "", 0, ""));
    ExpectWithinPostScriptLimits(ReadFile(Path("page.eps")));
}

}  // namespace
