// Placed art through whole conversions, as a host converts: page files with
// placed EPS and Illustrator files and the figures and text after them,
// converted by MidToEps2 of libvostrel.so; the EPS rendered by Ghostscript
// (no PostScript error, the ink of each figure where the page puts it) and
// its text read back through a PDF with pdftotext. The placed files are
// small hand-written art in tests/data/vostrel/placed:
//   ai8_square.eps  Illustrator 8 art: its procedure set in the dictionary
//                   "Adobe_Illustrator_AI5" of userdict, made unless it is
//                   there, with "~" and "`" of its own; a black square over
//                   its 100 x 100 box.
//   own_dict.eps    art with its own dictionary "LogoDict", begun in its
//                   setup, ended in its trailer, with a "~" of its own; a
//                   black square over its 100 x 100 box.
//   chart.eps       a chart program's EPS: its procedures ("cmyk", "box")
//                   in "chartdict", begun in the setup and ended after the
//                   art; a black square over its 100 x 100 box.
//   embedded.eps    a black square over its 100 x 100 box, with a document
//                   of a 10 x 10 box embedded after its "%%EndComments".
//   embedded_no_end.eps  the same without "%%EndComments": a line of
//                   PostScript, then the embedded document.
//   atend.eps       a black square over its box, which its header gives
//                   as "(atend)" and its trailer as 100 x 100.
// and art that breaks the rules of EPS files, each a black square over its
// 100 x 100 box:
//   ends_dicts.eps, clears_dicts.eps  then "end end end", "cleardictstack";
//   ends_past_the_stack.eps  then more "end"s than the stack holds;
//   clears_operands.eps  "clear" first, and leaves operands behind;
//   stops.eps       then an undefined name;
//   erases.eps, initgraphics.eps, page_device.eps  "erasepage",
//                   "initgraphics", a page size by "setpagedevice" first;
//   copypage.eps    then "copypage";
//   dvips_page.eps  a page in the manner of dvips: its paper set by
//                   statusdict's setpageparams and setpage, the page saved,
//                   drawn, restored and shown.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ghostscript_folder.h"
#include "png_gray.h"
#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// Fixed marks of every page: after the placed files a polygon, a rule and a
// text, which print only when the placed art left the page working.
const char kAfterArt[] =
    "<LA W=1>\n<AA CL=0,0,0,100>\n"
    "PL C AC\n10,60\n30,60\n30,70\n10,70\nPLEND\n"
    "L 40,65 90,65\n"
    "T 10,85 After\n";

class PlacedArtPage : public GhostscriptFolder {
protected:
    void SetUp() override {
        GhostscriptFolder::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, RunProgram({"pdftotext", "-v"}).exitCode) << "pdftotext (poppler-utils) is needed";
        ASSERT_TRUE(fs::exists(testprog::kIpaMincho)) << "IPA Mincho (fonts-ipafont-mincho) is needed";
        WriteFile(Path("cidfmap"), testprog::CidFontMap());
        m_lib = dlopen((BuildFolder() / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_lib) << dlerror();
        m_midToEps2 = reinterpret_cast<MidToEps2Fn>(dlsym(m_lib, "MidToEps2"));
        auto epsSetFilePath = reinterpret_cast<int32_t (*)(const char*, const char*)>(
            dlsym(m_lib, "_Z14EpsSetFilePathPKcS0_"));
        ASSERT_NE(nullptr, m_midToEps2);
        ASSERT_NE(nullptr, epsSetFilePath);
        epsSetFilePath(FolderText(BuildFolder()).c_str(), FolderText(BuildFolder() / "PITCH").c_str());
        const fs::path data = fs::path(ORLATH_TEST_DATA) / "vostrel" / "placed";
        for (const char* name :
             {"ai8_square.eps", "own_dict.eps", "chart.eps", "embedded.eps", "embedded_no_end.eps", "atend.eps",
              "ends_dicts.eps", "clears_dicts.eps", "ends_past_the_stack.eps", "clears_operands.eps", "stops.eps",
              "erases.eps", "initgraphics.eps", "page_device.eps", "copypage.eps", "dvips_page.eps"})
            fs::copy_file(data / name, Path(name));
    }
    void TearDown() override {
        if (m_lib) dlclose(m_lib);
        GhostscriptFolder::TearDown();
    }

    // The page file of a 100 x 100 mm page with the lines given (LF line
    // ends) converted by MidToEps2 into name.eps: the call's result.
    int Convert(const std::string& lines, const std::string& name = "page") {
        std::string page = "<HD PSIZE=100,100>\r\n";
        for (char c : lines) page += c == '\n' ? std::string("\r\n") : std::string(1, c);
        WriteFile(Path(name + ".utf"), page);
        return m_midToEps2(Path(name + ".utf").c_str(), Path(name + ".eps").c_str(), "", 0, "",
                           FolderText(m_dir).c_str(), (BuildFolder() / "PITCH" / "EPSFONT.TBL").c_str());
    }

    // page.eps at 72 dpi in gray, as one page; Ghostscript must render it
    // without error, and the EPS's trailer must end what its setup began:
    // the dictionary stack is back to its three permanent dictionaries
    // after it. What Ghostscript printed besides goes to printed. Rendered
    // as an EPS (cropped to its box, shown by Ghostscript), or as a printer
    // prints it (on Ghostscript's own page, shown by its own showpage).
    GrayImage Render(std::string* printed = nullptr, bool asEps = true) {
        fs::remove(Path("page1.png"));
        fs::remove(Path("page2.png"));
        std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
                                         "-sCIDFMAP=" + Path("cidfmap").string()};
        if (asEps) args.push_back("-dEPSCrop");
        args.insert(args.end(), {"-sOutputFile=" + Path("page%d.png").string(), Path("page.eps").string(), "-c",
                                 "(dictionaries after the EPS: ) print countdictstack =="});
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
        const std::string after = "dictionaries after the EPS: 3\n";
        const std::size_t at = run.output.find(after);
        EXPECT_NE(std::string::npos, at) << run.output;
        if (printed) *printed = run.output.substr(0, std::min(at, run.output.size()));
        EXPECT_FALSE(fs::exists(Path("page2.png"))) << "a second page";
        GrayImage img;
        EXPECT_TRUE(img.Read(ReadFile(Path("page1.png"))));
        return img;
    }

    // The text of page.eps, without blanks and line ends.
    std::string TextBack() {
        const ProgramRun pdf = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                           "-sCIDFMAP=" + Path("cidfmap").string(), "-dEPSCrop",
                                           "-sOutputFile=" + Path("page.pdf").string(), Path("page.eps").string()});
        EXPECT_FALSE(HasPostScriptError(pdf.output)) << pdf.output;
        const ProgramRun back = RunProgram({"pdftotext", "-enc", "UTF-8", Path("page.pdf").string(), "-"});
        std::string out;
        for (char c : back.output)
            if (c != ' ' && c != '\n' && c != '\r' && c != '\f') out += c;
        return out;
    }

    using MidToEps2Fn = short (*)(const char*, const char*, const char*, int, const char*, const char*, const char*);
    void* m_lib = nullptr;
    MidToEps2Fn m_midToEps2 = nullptr;
};

// Each placement of 40 x 40 mm at (10, 10) and (55, 10): inked all over
// when the art is drawn there, white when nothing is, and nothing drawn
// beyond it; the polygon, the rule and the text after the art always print.
TEST_F(PlacedArtPage, PlacedArtStaysInItsBoxAndLeavesThePageWorking) {
    // What the left placement shows.
    enum Left { kNothing, kWholeBox, kClipOnly };
    struct Case {
        const char* name;
        std::string lines;
        Left left;
        bool right;  // the right placement inked
    };
    const Case cases[] = {
        {"Illustrator 8 art copied in", "IN 10,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n", kWholeBox, false},
        {"Illustrator 8 art twice", "IN 10,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n"
                                    "IN 55,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n",
         kWholeBox, true},
        {"Illustrator 8 art merged, then copied in",
         "IP 10,10 \"ai8_square.eps\" AI 40,40 BL 0 0\nIN 55,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n", kWholeBox,
         true},
        {"Illustrator 8 art referred to, then copied in",
         "IF 10,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\nIN 55,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n", kNothing,
         true},
        {"art with a dictionary and a ~ of its own", "IN 10,10 \"own_dict.eps\" EPS 40,40 BL 0 0\n", kWholeBox,
         false},
        {"a page of this converter with Illustrator 8 art, copied in, and the art beside it",
         "IN 10,10 \"inner.eps\" EPS 40,40 BL 0 0\nIN 55,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\n", kWholeBox,
         true},
        {"inside a clip group", "MS\nCS\nPL C\n10,10\n30,10\n30,30\n10,30\nPLEND\nCEND\n"
                                "IN 10,10 \"ai8_square.eps\" EPS 40,40 BL 0 0\nMEND\n",
         kClipOnly, false},
        {"a chart program's EPS merged: copied in", "IP 10,10 \"chart.eps\" AI 40,40 BL 0 0\n", kWholeBox, false},
        {"a chart program's EPS copied in", "IN 10,10 \"chart.eps\" EPS 40,40 BL 0 0\n", kWholeBox, false},
        {"a document embedded after the header", "IN 10,10 \"embedded.eps\" EPS 40,40 BL 0 0\n", kWholeBox, false},
        {"a document embedded after a line of PostScript, without the end of the comments",
         "IN 10,10 \"embedded_no_end.eps\" EPS 40,40 BL 0 0\n", kWholeBox, false},
        {"a box at the end, referred to and copied in",
         "IF 55,10 \"atend.eps\" EPS 40,40 BL 0 0\nIN 10,10 \"atend.eps\" EPS 40,40 BL 0 0\n", kWholeBox, false},
    };
    // A whole page of the art, to be placed as a page's EPS is.
    ASSERT_EQ(0, Convert("IN 0,0 \"ai8_square.eps\" EPS 100,100 BL 0 0\n", "inner"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, Convert(c.lines + kAfterArt));
        const GrayImage img = Render();
        if (img.width == 0) continue;
        EXPECT_EQ(c.left != kNothing, img.Darkest(15, 15, 25, 25) <= 60) << "the left placement";
        EXPECT_EQ(c.left == kWholeBox, img.Darkest(46, 46, 49, 49) <= 60) << "the left placement's far corner";
        EXPECT_EQ(c.right, img.Darkest(60, 15, 90, 45) <= 60) << "the right placement";
        EXPECT_EQ(255, img.Darkest(52, 15, 53, 45)) << "between the placements";
        EXPECT_EQ(255, img.Darkest(5, 52, 95, 56)) << "above the placements";
        EXPECT_LE(img.Darkest(12, 62, 28, 68), 60) << "the polygon";
        EXPECT_LE(img.Darkest(50, 64, 80, 66), 60) << "the rule";
        EXPECT_EQ("After", TextBack());
    }
}

// Art that breaks the rules of EPS files, all placed on one page in boxes
// of 15 x 15 mm, one after the other, between marks drawn before them (a
// rule, a square, a text at the top) and after them: the page renders
// whole, as one page, with each art over its box and nothing of it beyond,
// and the conversion answers 0. Art that ends dictionaries it never began
// stopped the page at "_VostrelEndArt"; art that erased or reset the page
// took the marks and the art before it (or all of the page) with it, or
// moved itself to the page's corner; copypage made a second page. An error
// in the art stops the art alone and is reported.
TEST_F(PlacedArtPage, ArtThatResetsThePageOrItsStacksLeavesThePageWhole) {
    const char* const files[] = {"ends_dicts.eps",  "clears_dicts.eps", "ends_past_the_stack.eps",
                                 "clears_operands.eps", "stops.eps",    "erases.eps",
                                 "initgraphics.eps", "page_device.eps", "copypage.eps",
                                 "dvips_page.eps"};
    std::string lines =
        "<LA W=1>\nL 10,88 90,88\n<AA CL=0,0,0,100>\nPL C AC\n60,74\n75,74\n75,82\n60,82\nPLEND\n"
        "T 40,92 Before\n";
    // Five a row from (5, 20), the second row from (5, 40).
    auto box = [](std::size_t i) { return std::pair{5 + 19.0 * static_cast<double>(i % 5), i < 5 ? 20.0 : 40.0}; };
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const auto [x, y] = box(i);
        lines += "IN " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + " \"" +
                 files[i] + "\" EPS 15,15 BL 0 0\n";
    }
    EXPECT_EQ(0, Convert(lines + kAfterArt));
    std::string printed;
    const GrayImage img = Render(&printed);
    ASSERT_GT(img.width, 0);
    EXPECT_EQ("%%[ placed art ends_past_the_stack.eps stopped: dictstackunderflow ]%%\n"
              "%%[ placed art stops.eps stopped: undefined ]%%\n",
              printed);
    EXPECT_LE(img.Darkest(30, 87.7, 70, 88.3), 60) << "the rule before the art";
    EXPECT_LE(img.Darkest(62, 76, 73, 80), 60) << "the square before the art";
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i]);
        const auto [x, y] = box(i);
        for (const auto& [dx, dy] : {std::pair{1.0, 1.0}, {13.0, 1.0}, {1.0, 13.0}, {13.0, 13.0}, {7.0, 7.0}})
            EXPECT_LE(img.Darkest(x + dx, y + dy, x + dx + 1, y + dy + 1), 60) << "the art at " << dx << "," << dy;
        EXPECT_EQ(255, img.Darkest(x + 15.8, y, x + 18.2, y + 15)) << "right of the art";
    }
    EXPECT_EQ(255, img.Darkest(1, 1, 4, 15)) << "the page's corner";
    EXPECT_EQ(255, img.Darkest(5, 15, 95, 18.5)) << "below the art";
    EXPECT_EQ(255, img.Darkest(5, 36.2, 95, 38.5)) << "between the rows of art";
    EXPECT_EQ(255, img.Darkest(5, 56.5, 95, 58)) << "above the art";
    EXPECT_LE(img.Darkest(12, 62, 28, 68), 60) << "the polygon after the art";
    EXPECT_LE(img.Darkest(50, 64, 80, 66), 60) << "the rule after the art";
    EXPECT_EQ("BeforeAfter", TextBack());
}

// Art that reaches past its guard, each row a page: a mark before the art
// (a rule and the text "Before"), the art in a box of 40 x 40 mm at
// (10, 10), then a plain square placed at (55, 10) and the marks after it.
// Every art first fills its 100 x 100 box black, then tries its escape
// (some draw after it): the page, printed as a printer prints it (by the
// EPS's own showpage), renders whole, as one page, with the art
// over its box and nothing beyond, the square and the marks after it drawn;
// the conversion answers 0, and an art that the guard stops is reported.
// Before the guard held: closing currentfile ran the page on into the
// rest of the art or lost it; quit, showpage in globaldict or through
// systemdict, the guard's state restored, replaced or closed by the art
// lost the page; fill in globaldict left the square out; initmatrix and
// initgraphics through systemdict moved the art to the page's corner,
// initclip let it out of its mask, erasepage and setpagedevice through
// systemdict wiped the marks before it.
TEST_F(PlacedArtPage, ArtCannotEscapeItsGuard) {
    const std::string square = "0 setgray newpath 0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath fill\n";
    std::string lines3000;
    for (int i = 0; i < 3000; ++i) lines3000 += "50 50 lineto 60 60 lineto stroke\n";
    std::string padding;
    for (int i = 0; i < 400; ++i) padding += "% padding padding padding padding padding padding padding padding\n";
    struct Case {
        const char* name;
        std::string art;      // after the square
        bool masked = false;  // the art inside a mask of 20 x 20 mm at (10, 10)
        std::string printed;  // what the guard reports
    };
    const Case cases[] = {
        {"closes currentfile, then 3000 lines without a current point",
         "currentfile closefile\n" + lines3000},
        {"closes currentfile, then the file's end and 20 KB of NULs",
         "currentfile closefile\n%%Trailer\n%%EOF\n" + std::string(20000, '\0')},
        {"closes currentfile, then padding and showpage through systemdict",
         "currentfile closefile\n" + padding + "systemdict /showpage get exec\n"},
        {"reads currentfile to its end", "currentfile flushfile\nsystemdict /showpage get exec\n"},
        {"quit", "quit\n"},
        {"quit through systemdict", "systemdict /quit get exec\n"},
        {"showpage put into globaldict in global VM",
         "true setglobal globaldict /showpage {} put false setglobal\n"},
        {"fill put into globaldict in global VM", "true setglobal globaldict /fill { newpath } put false setglobal\n"},
        {"an operator put into globaldict in local VM", "globaldict /fill /newpath load put\n"},
        {"leaves global VM allocation on", "true setglobal globaldict /showpage {} put\n"},
        {"restores the guard's save", "Vostrel_Illustrator /_psave get restore\n",
         false, "%%[ placed art art.eps stopped: typecheck ]%%\n"},
        {"replaces the guard's state", "Vostrel_Illustrator begin /_pops [1 2 3] def /_pfile 1 def "
                                        "/_pdstack [] def /_psave 1 def /_pdicts 99 def end\n"},
        {"calls the prolog's close", "~\n_VostrelEndArt\n"},
        {"restores every save on its dictionary stack, from the top",
         "countdictstack array dictstack dup length 1 sub -1 0 { 1 index exch get "
         "{ exch pop dup type /savetype eq { restore } { pop } ifelse } forall } for pop\n",
         false, "%%[ placed art art.eps stopped: invalidrestore ]%%\n"},
        {"redefines the guard's procedures", "Vostrel_Illustrator /_VostrelArt { } put\n"
                                              "Vostrel_Illustrator /_pclose get 0 /pop put\n",
         false, "%%[ placed art art.eps stopped: invalidaccess ]%%\n"},
        {"initmatrix, then draws in its box", "initmatrix\n" + square},
        {"initgraphics through systemdict, then draws in its box",
         "systemdict /initgraphics get exec\n" + square},
        {"its default matrix, then draws in its box", "matrix defaultmatrix setmatrix\n" + square},
        {"initclip inside a mask", "initclip\n" + square, true},
        {"initclip through systemdict inside a mask", "systemdict /initclip get exec\n" + square, true},
        {"showpage through systemdict", "systemdict /showpage get exec\n"},
        {"erasepage through systemdict", "systemdict /erasepage get exec\n" + square},
        {"setpagedevice through systemdict",
         "systemdict /setpagedevice get << /PageSize [200 200] >> exch exec\n" + square},
        {"copypage through systemdict", "systemdict /copypage get exec\n"},
    };
    WriteFile(Path("square.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n" + square +
                                      "%%EOF\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("art.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n" + square +
                                       c.art + "%%EOF\n");
        const std::string art = "IN 10,10 \"art.eps\" EPS 40,40 BL 0 0\n";
        const std::string placed =
            c.masked ? "MS\nCS\nPL C\n10,10\n30,10\n30,30\n10,30\nPLEND\nCEND\n" + art + "MEND\n" : art;
        EXPECT_EQ(0, Convert("<LA W=1>\nL 10,88 90,88\nT 40,92 Before\n" + placed +
                             "IN 55,10 \"square.eps\" EPS 40,40 BL 0 0\n" + kAfterArt));
        std::string printed;
        const GrayImage img = Render(&printed, false);
        if (img.width == 0) continue;
        EXPECT_EQ(c.printed, printed);
        EXPECT_LE(img.Darkest(30, 87.7, 70, 88.3), 60) << "the rule before the art";
        EXPECT_LE(img.Darkest(15, 15, 25, 25), 60) << "the art";
        EXPECT_EQ(!c.masked, img.Darkest(46, 46, 49, 49) <= 60) << "the art's far corner";
        if (c.masked) EXPECT_EQ(255, img.Darkest(32, 12, 49, 49)) << "the art outside its mask";
        EXPECT_LE(img.Darkest(60, 15, 90, 45), 60) << "the square after the art";
        EXPECT_EQ(255, img.Darkest(1, 1, 8, 8)) << "the page's corner";
        EXPECT_EQ(255, img.Darkest(52, 15, 53, 45)) << "between the placements";
        EXPECT_EQ(255, img.Darkest(5, 52, 95, 56)) << "above the placements";
        EXPECT_LE(img.Darkest(12, 62, 28, 68), 60) << "the polygon";
        EXPECT_LE(img.Darkest(50, 64, 80, 66), 60) << "the rule";
        EXPECT_EQ("BeforeAfter", TextBack());
    }
}

}  // namespace
