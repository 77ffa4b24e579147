// The EPS document frame: the header as whole text, the encodings, the
// macro and font files, the body copy, the trailer and the path operators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "eps_environment.h"
#include "eps_file.h"
#include "eps_font_names.h"
#include "orlath_font.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// The text with every "\n" made CR LF, as the EPS file has its lines.
std::string Crlf(std::string_view text) {
    std::string out;
    // Each LF gains a CR in front of it, and a CR already in the text is kept. So "a\nb" becomes
    // "a\r\nb", while "a\r\nb" would become "a\r\r\nb".
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The comment block from the supplied resources up to the prolog's resource comments, as written
// when no paper set is chosen. Here the fixed tile box is followed by the document-preview line.
// In the paper-set cases that line gives way to a second tile box, and paper-rectangle and margin
// lines replace the resolution and layer-count lines.
const char kCommentsNoSet[] = R"(%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0
%%+ procset Adobe_typography_AI5 1.0 0
%%+ procset Adobe_Illustrator_AI5 1.0 0
%%+ procset Adobe_cshow 2.0 8
%AI5_FileFormat 2.5
%AI3_ColorUsage: Color
%AI3_TemplateBox: 0 0 595.2756 841.8898
%AI3_TileBox: 36 6 574 787
%AI3_DocumentPreview: Macintosh_ColorPic
%AI5_ArtSize: 595.2756 841.8898
%AI5_RulerUnits: 1
%AI5_ArtFlags: 1 0 0 1 0 0 1 1 0
%AI5_TargetResolution: 800
%AI5_NumLayers: 1
%AI5_OpenToView: 90 516 2 635 437 18 0 1 47 79
%AI5_OpenViewLayers: 7
%%EndComments
%%BeginProlog
%%BeginResource: procset Adobe_level2_AI5 1.0 0
%%Title: (Adobe Illustrator (R) Version 5.0 Level 2 Emulation)
%%Version: 1.0 
%%CreationDate: (04/10/93) ()
)";

// The fixed end of every full header here, written after the last setup macro file: the layer
// begin, the default paint state and the gray fill. Its layer-name string stays in escaped octal
// and is compared byte for byte.
const char kSetupEnd[] = R"(%%EndSetup
%AI5_BeginLayer
1 1 1 1 0 0 0 79 128 255 Lb
(\203\214\203C\203\204\201[ 1) Ln
0 A
0 R
0 0 0 1 K
0 i 0 J 0 j 0.2835 w 4 M []0 d
%AI3_Note:
0 D
1 g
)";

// Gives each test a scratch folder with the four macro files under prog/macro. It points the
// environment's macro and pitch paths there before any header is written.
class EpsHeaderTest : public InScratchFolder {
protected:
    void SetUp() override {
        // The base set-up runs first, ahead of every file written through Path.
        InScratchFolder::SetUp();
        m_macro = Path("prog/macro");
        // In the expected headers, font files go in before this "[fonts]" line. The encoding
        // blocks follow the whole of EPSMCR2.DAT.
        WriteMacros("%setup1\n[fonts]\n");
        // Headers read their macro files from this folder unless a NIVRA.INI folder comes first,
        // as a later test shows.
        g_EpsEnv.SetFilePaths(FolderText(m_macro).c_str(), FolderText(Path("prog/pitch")).c_str());
    }
    // Rewrites all four macro files, each a one-line marker, so an expected header shows exactly
    // where each file's text lands. Only EPSMCR2.DAT takes its text from the caller.
    void WriteMacros(const std::string& mcr2) {
        WriteFile(m_macro / "EPSMACRO.DAT", Crlf("%prolog\n"));
        WriteFile(m_macro / "EPSMCR2.DAT", Crlf(mcr2));
        WriteFile(m_macro / "EPSMCR3.DAT", Crlf("%setup2\n"));
        WriteFile(m_macro / "EPSMCR4.DAT", Crlf("%setup3\n"));
    }
    // The header of a page of width x height points into a file of its
    // own; its text, and the result in *result.
    std::string Header(double width, double height, const char* paperMode, int rotation,
                       const char* epsName = "C:\\out\\page01.eps", int* result = nullptr) {
        // A fresh CEpsFile on each call, so names or colours seen by another object do not reach
        // this header. The global font map and environment still do.
        CEpsFile eps(4096);
        EXPECT_NE(0, eps.Open(Path("out.eps").c_str()));
        // When the caller passes result, the code is handed back unchecked so failure codes can be
        // tested; otherwise any non-zero code fails the test. The file is read back even after a
        // failure and holds what was written up to it.
        int r = eps.WriteHeader(m_tables, width, height, paperMode, rotation, epsName);
        if (result) *result = r;
        else EXPECT_EQ(0, r);
        eps.Close();
        return ReadFile(Path("out.eps"));
    }

    // Tests remove or move files in this folder to make WriteHeader stop early.
    fs::path m_macro;
    // Passed to every header; tests add part fonts and gradients to it first.
    CAttrTables m_tables;
};

// 210 mm times 72 / 25.4. Headers print it as 595.2756, and as 595 in the integer box.
constexpr double kA4W = 595.2755905511812;
constexpr double kA4H = 841.8897637795276;

// With no paper mode and no paper name, the plain comment block is written and rotation 0 adds no
// rotate lines. The used horizontal 83pv font brings its vertical RKSJ-V partner into the resource
// list, the IncludeFont lines and the encoding blocks.
TEST_F(EpsHeaderTest, NoPaperSetAndAUsedJapaneseFont) {
    AddUsedFont("_Ryumin-Light-83pv-RKSJ-H");
    std::string expected = std::string(R"(%!PS-Adobe-3.0 EPSF-3.0
%%Creator: 
%%For: (TOBRIN)()
%%Title: (page01.eps)
%%CreationDate: 
%%BoundingBox: 0 0 595 841
%%HiResBoundingBox: 0 0 595.2756 841.8898
%%DocumentProcessColors: Black
%%
%%
%%+ Ryumin-Light-83pv-RKSJ-H
%%+ Ryumin-Light-RKSJ-V
)") + kCommentsNoSet + R"(%prolog
%%EndProlog
%%BeginSetup
%%IncludeFont: Ryumin-Light-83pv-RKSJ-H
%%IncludeFont: Ryumin-Light-RKSJ-V
%setup1
[fonts]
%AI3_BeginEncoding: _Ryumin-Light-83pv-RKSJ-H Ryumin-Light-83pv-RKSJ-H
[/_Ryumin-Light-83pv-RKSJ-H/Ryumin-Light-83pv-RKSJ-H 0 1 0 TZ
%AI3_EndEncoding
%AI3_BeginEncoding: _Ryumin-Light-RKSJ-V Ryumin-Light-RKSJ-V
[/_Ryumin-Light-RKSJ-V/Ryumin-Light-RKSJ-V 0 1 0 TZ
%AI3_EndEncoding
%setup2
%setup3
)" + kSetupEnd;
    // The whole header is compared, its expected lines given CR LF by Crlf. The title is the part
    // of the path after the last backslash.
    EXPECT_EQ(Crlf(expected), Header(kA4W, kA4H, "", 0));
}

// A Biblos font has no vertical partner, so it is listed alone. The environment's title replaces
// the file-name title. Its page size of 364 by 257 mm gives the template box and art size: 364 x
// 72 / 25.4 = 1031.8110 and 257 x 72 / 25.4 = 728.5039.
TEST_F(EpsHeaderTest, B4SetBiblosFontQuarterTurnAndTitle) {
    AddUsedFont("_Ryumin-Light-Biblos-83pv-RKSJ-H");
    g_EpsEnv.SetTitle("Sheet A");
    g_EpsEnv.SetPageSize(364, 257);
    // A landscape page turned upright: the box has width and height swapped.
    std::string expected = R"(%!PS-Adobe-3.0 EPSF-3.0
%%Creator: 
%%For: (TOBRIN)()
%%Title: (Sheet A)
%%CreationDate: 
%%BoundingBox: 0 0 595 841
%%HiResBoundingBox: 0 0 595.2756 841.8898
%%DocumentProcessColors: Black
%%
%%
%%+ Ryumin-Light-Biblos-83pv-RKSJ-H
%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0
%%+ procset Adobe_typography_AI5 1.0 0
%%+ procset Adobe_Illustrator_AI5 1.0 0
%%+ procset Adobe_cshow 2.0 8
%AI5_FileFormat 2.5
%AI3_ColorUsage: Color
%AI3_TemplateBox: 0 0 1031.8110 728.5039
%AI3_TileBox: 36 6 574 787
%AI3_TileBox: 4 4 720 1027
%AI5_ArtSize: 1031.8110 728.5039
%AI5_RulerUnits: 1
%AI5_ArtFlags: 1 0 0 1 0 0 1 1 0
%%AI3_PaperRect:-4 1027 720 -4
%%AI3_Margin:4 -4 -4 4
%AI5_OpenToView: 90 516 2 635 437 18 0 1 47 79
%AI5_OpenViewLayers: 7
%%EndComments
%%BeginProlog
%%BeginResource: procset Adobe_level2_AI5 1.0 0
%%Title: (Adobe Illustrator (R) Version 5.0 Level 2 Emulation)
%%Version: 1.0 
%%CreationDate: (04/10/93) ()
%prolog
%%EndProlog
%%BeginSetup
%%IncludeFont: Ryumin-Light-Biblos-83pv-RKSJ-H
%setup1
[fonts]
%AI3_BeginEncoding: _Ryumin-Light-Biblos-83pv-RKSJ-H Ryumin-Light-Biblos-83pv-RKSJ-H
[/_Ryumin-Light-Biblos-83pv-RKSJ-H/Ryumin-Light-Biblos-83pv-RKSJ-H 0 1 0 TZ
%AI3_EndEncoding
90 rotate
0 -595.28 translate
%setup2
%setup3
)" + std::string(kSetupEnd);
    // The page is passed as landscape A4. Rotation 3 swaps the boxes back to 595 by 841 and
    // translates by minus the passed height, 595.28. The mode "iB4" picks the B4 set's tile box,
    // paper rectangle and margin.
    EXPECT_EQ(Crlf(expected), Header(kA4H, kA4W, "iB4", 3));
}

// No paper mode is given, so the A3 paper name alone picks the A3 set. Rotation 4 writes a half
// turn translated by minus both width and height.
TEST_F(EpsHeaderTest, A3SetFromThePaperCodeHalfTurnAndProcessColours) {
    g_EpsEnv.SetPaperName("A3");
    // Without a "[fonts]" mark, and with no fonts used, EPSMCR2.DAT is copied as it stands.
    WriteMacros("%setup1 without a mark\n");
    // The body, written before the header through the same object, used
    // magenta and black.
    CEpsFile eps(4096);
    // The body goes through the same object into body.tmp and is ended by Flush, Close and
    // ResetWrite. The colours its lines used still reach the header written next: "0 0.5 0 0 k"
    // gives Magenta and the tint "50 K" gives Black.
    ASSERT_NE(0, eps.Open(Path("body.tmp").c_str()));
    eps.WriteLine("0 0.5 0 0 k");
    eps.WriteLine("50 K");
    eps.Flush();
    eps.Close();
    eps.ResetWrite();
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    // With "/" separators the title is likewise the part after the last one, page02.eps.
    ASSERT_EQ(0, eps.WriteHeader(m_tables, kA4W, kA4H, "", 4, "/srv/out/page02.eps"));
    eps.Close();
    // The A3 set writes its paper rectangle and margin with four decimals, where the B4 set writes
    // integers.
    std::string expected = R"(%!PS-Adobe-3.0 EPSF-3.0
%%Creator: 
%%For: (TOBRIN)()
%%Title: (page02.eps)
%%CreationDate: 
%%BoundingBox: 0 0 595 841
%%HiResBoundingBox: 0 0 595.2756 841.8898
%%DocumentProcessColors: Magenta Black
%%
%%
%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0
%%+ procset Adobe_typography_AI5 1.0 0
%%+ procset Adobe_Illustrator_AI5 1.0 0
%%+ procset Adobe_cshow 2.0 8
%AI5_FileFormat 2.5
%AI3_ColorUsage: Color
%AI3_TemplateBox: 0 0 595.2756 841.8898
%AI3_TileBox: 36 6 574 787
%AI3_TileBox: 13 13 827 1175
%AI5_ArtSize: 595.2756 841.8898
%AI5_RulerUnits: 1
%AI5_ArtFlags: 1 0 0 1 0 0 1 1 0
%%AI3_PaperRect:-14.4003 1176.0269 828.0189 -14.4003
%%AI3_Margin:14.4003 -14.4003 -14.8803 14.4003
%AI5_OpenToView: 90 516 2 635 437 18 0 1 47 79
%AI5_OpenViewLayers: 7
%%EndComments
%%BeginProlog
%%BeginResource: procset Adobe_level2_AI5 1.0 0
%%Title: (Adobe Illustrator (R) Version 5.0 Level 2 Emulation)
%%Version: 1.0 
%%CreationDate: (04/10/93) ()
%prolog
%%EndProlog
%%BeginSetup
%setup1 without a mark
180 rotate
-595.28 -841.89 translate
%setup2
%setup3
)" + std::string(kSetupEnd);
    EXPECT_EQ(Crlf(expected), ReadFile(Path("out.eps")));
}

// Each row pairs a mode and a paper-name index with the line expected after the fixed tile box.
// "IA3" and "ia3" pick A3, even over the name B4. "iB4" picks B4, even over A3. "I" and "IA3x"
// with no name pick B4. An empty or null mode falls back to the name: B4 and A3 pick their sets,
// while B3 picks none. A mode of "A3" with no name also picks none.
TEST_F(EpsHeaderTest, PaperSetChoice) {
    struct Case {
        const char* mode;
        int paperCode;
        const char* tileLine;
    } cases[] = {
        {"IA3", 0, "%AI3_TileBox: 13 13 827 1175"},  {"ia3", 1, "%AI3_TileBox: 13 13 827 1175"},
        {"iB4", 2, "%AI3_TileBox: 4 4 720 1027"},    {"I", 0, "%AI3_TileBox: 4 4 720 1027"},
        {"IA3x", 0, "%AI3_TileBox: 4 4 720 1027"},   {"", 1, "%AI3_TileBox: 4 4 720 1027"},
        {"", 2, "%AI3_TileBox: 13 13 827 1175"},     {"", 3, "%AI3_DocumentPreview: Macintosh_ColorPic"},
        {"A3", 0, "%AI3_DocumentPreview: Macintosh_ColorPic"},
        {nullptr, 2, "%AI3_TileBox: 13 13 827 1175"},
    };
    // Indexed by paperCode; 0 means no paper name.
    const char* papers[] = {"", "B4", "A3", "B3"};
    for (const Case& c : cases) {
        // The environment keeps the name between cases, so each case sets its own.
        g_EpsEnv.SetPaperName(papers[c.paperCode]);
        std::string text = Header(kA4W, kA4H, c.mode, 0);
        EXPECT_NE(std::string::npos, text.find("%AI3_TileBox: 36 6 574 787\r\n" + std::string(c.tileLine) + "\r\n"))
            << (c.mode ? c.mode : "null") << " with paper code " << c.paperCode;
    }
}

// Header is given landscape A4. Rotations 0 and 4 keep the landscape boxes, and 4 adds a half
// turn. Every other value tried here, 5 and -1 included, writes the quarter turn and swaps the
// boxes.
TEST_F(EpsHeaderTest, RotationsAndTheirBoxes) {
    struct Case {
        int rotation;
        const char* lines;
        const char* box;
    } cases[] = {
        {0, "", "%%BoundingBox: 0 0 841 595\r\n%%HiResBoundingBox: 0 0 841.8898 595.2756\r\n"},
        {4, "180 rotate\r\n-841.89 -595.28 translate\r\n",
         "%%BoundingBox: 0 0 841 595\r\n%%HiResBoundingBox: 0 0 841.8898 595.2756\r\n"},
        {1, "90 rotate\r\n0 -595.28 translate\r\n", "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
        {2, "90 rotate\r\n0 -595.28 translate\r\n", "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
        {3, "90 rotate\r\n0 -595.28 translate\r\n", "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
        {5, "90 rotate\r\n0 -595.28 translate\r\n", "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
        {-1, "90 rotate\r\n0 -595.28 translate\r\n", "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
    };
    for (const Case& c : cases) {
        std::string text = Header(kA4H, kA4W, "", c.rotation);
        // The rotation lines sit between the end of EPSMCR2.DAT and the start of EPSMCR3.DAT. For
        // rotation 0, the empty string checks that nothing sits there.
        EXPECT_NE(std::string::npos, text.find("[fonts]\r\n" + std::string(c.lines) + "%setup2\r\n")) << c.rotation;
        EXPECT_NE(std::string::npos, text.find(c.box)) << c.rotation;
    }
    // A portrait B5 page turned by a quarter: the translation is its height.
    std::string text = Header(515.9055, 728.5039, "", 2);
    EXPECT_NE(std::string::npos, text.find("90 rotate\r\n0 -728.50 translate\r\n"));
    EXPECT_NE(std::string::npos, text.find("%%BoundingBox: 0 0 728 515\r\n"));
}

// Page sizes beyond what a PostScript integer holds (a page header of 301
// digits, an infinite or undefined size) are held at its bounds before
// the boxes and the rotation are written; sizes within them are written as
// they are, a negative one by its absolute size.
TEST_F(EpsHeaderTest, PageSizesBeyondTheIntegerRangeAreHeldAtItsBounds) {
    const double inf = std::numeric_limits<double>::infinity();
    // In these rows 1e300 and infinity are held at 2147483647, and the high-resolution box prints
    // that bound without decimals while in-range sizes keep four. NaN becomes 0. 2147483647.5 is
    // held, while 2147483646.5 is kept and truncated to 2147483646 in the integer box. A held size
    // moves with the rotation like any other: it is swapped in the box at 1, and translated with
    // two decimals at 3 and 4.
    const struct Case {
        double width, height;
        int rotation;
        const char* lines;
    } cases[] = {
        {1e300, kA4H, 0, "%%BoundingBox: 0 0 2147483647 841\r\n%%HiResBoundingBox: 0 0 2147483647 841.8898\r\n"},
        {kA4W, inf, 0, "%%BoundingBox: 0 0 595 2147483647\r\n%%HiResBoundingBox: 0 0 595.2756 2147483647\r\n"},
        // A negative size frames the page by its absolute size: a box is
        // never negative, nor a translation doubly signed.
        {-inf, -1e20, 0,
         "%%BoundingBox: 0 0 2147483647 2147483647\r\n%%HiResBoundingBox: 0 0 2147483647 2147483647\r\n"},
        {-kA4W, -kA4H, 0, "%%BoundingBox: 0 0 595 841\r\n%%HiResBoundingBox: 0 0 595.2756 841.8898\r\n"},
        {-kA4W, kA4H, 1, "%%BoundingBox: 0 0 841 595\r\n%%HiResBoundingBox: 0 0 841.8898 595.2756\r\n"},
        {-kA4W, -kA4H, 3, "90 rotate\r\n0 -841.89 translate\r\n"},
        {-kA4W, -kA4H, 4, "180 rotate\r\n-595.28 -841.89 translate\r\n"},
        {std::nan(""), kA4H, 0, "%%BoundingBox: 0 0 0 841\r\n%%HiResBoundingBox: 0 0 0 841.8898\r\n"},
        {2147483647.5, 2147483646.5, 0,
         "%%BoundingBox: 0 0 2147483647 2147483646\r\n%%HiResBoundingBox: 0 0 2147483647 2147483646.5\r\n"},
        {1e300, kA4H, 1, "%%BoundingBox: 0 0 841 2147483647\r\n"},
        {kA4W, 1e300, 3, "90 rotate\r\n0 -2147483647.00 translate\r\n"},
        {1e300, 1e300, 4, "180 rotate\r\n-2147483647.00 -2147483647.00 translate\r\n"},
    };
    for (const Case& c : cases) {
        // std::to_string prints doubles in fixed notation, so 1e300 labels its case with a
        // 301-digit integer part.
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " turn " +
                     std::to_string(c.rotation));
        EXPECT_NE(std::string::npos, Header(c.width, c.height, "", c.rotation).find(c.lines));
    }
    // The template box and art size of a page size set by the host.
    g_EpsEnv.SetPageSize(1e300, inf);
    EXPECT_NE(std::string::npos, Header(kA4W, kA4H, "", 0).find("%AI3_TemplateBox: 0 0 2147483647.0000 "
                                                                 "2147483647.0000\r\n"));
}

// Fonts come from a font-map entry marked used, from the parts-font table, from names added to the
// object and from AddUsedFont. As the expected text shows, the used font comes first. The map's
// GothicBBB and its vertical partner follow, ahead of the earlier-added part font Helvetica. The
// object's names come last. The same name from two sources, or added twice, is listed once.
TEST_F(EpsHeaderTest, FontsOfTheMapOfPlacedPartsAndOfTheWriter) {
    auto entry = std::make_unique<CFontPitchEntry>();
    entry->m_strName = "_GothicBBB-Medium-83pv-RKSJ-H";
    entry->m_bUsed = 1;
    g_FontMap.Store("13", std::move(entry));
    m_tables.m_PartsFont.FindOrAdd("_Helvetica");
    m_tables.m_PartsFont.FindOrAdd("_GothicBBB-Medium-83pv-RKSJ-H");
    // A table name without "_" is set by the writer as "_Times-Roman" and
    // defined from the font Times-Roman.
    AddUsedFont("Times-Roman");
    CEpsFile eps(4096);
    eps.AddFontName("_Gaiji");
    eps.AddFontName("_Gaiji");
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    ASSERT_EQ(0, eps.WriteHeader(m_tables, kA4W, kA4H, "", 0, "x.eps"));
    eps.Close();
    std::string text = ReadFile(Path("out.eps"));
    EXPECT_NE(std::string::npos, text.find(Crlf("%%\n%%\n"
                                                 "%%+ Times-Roman\n"
                                                 "%%+ GothicBBB-Medium-83pv-RKSJ-H\n"
                                                 "%%+ GothicBBB-Medium-RKSJ-V\n"
                                                 "%%+ Helvetica\n"
                                                 "%%+ Gaiji\n"
                                                 "%%DocumentSuppliedResources:")))
        << text;
    EXPECT_NE(std::string::npos, text.find(Crlf("%%BeginSetup\n"
                                                 "%%IncludeFont: Times-Roman\n"
                                                 "%%IncludeFont: GothicBBB-Medium-83pv-RKSJ-H\n"
                                                 "%%IncludeFont: GothicBBB-Medium-RKSJ-V\n"
                                                 "%%IncludeFont: Helvetica\n"
                                                 "%%IncludeFont: Gaiji\n"
                                                 "%setup1\n")));
    // The name Times-Roman, given without "_", is encoded as "_Times-Roman" from the PostScript
    // name Times-Roman. ReencodedFontName and PostScriptFontName give the same pair.
    EXPECT_NE(std::string::npos, text.find(Crlf("%AI3_BeginEncoding: _Times-Roman Times-Roman\n"
                                                 "[/_Times-Roman/Times-Roman 0 1 0 TZ\n"
                                                 "%AI3_EndEncoding\n"
                                                 "%AI3_BeginEncoding: _GothicBBB-Medium-83pv-RKSJ-H")));
    // Every part font is now marked as listed.
    std::string name;
    EXPECT_EQ(nullptr, m_tables.m_PartsFont.NextUnmarked(name));
}

// The header's length, asked while the body is written, is the length the
// header then has, and leaves the used-font list, its marks and the part
// fonts' marks as they were: the header written afterwards is the same.
TEST_F(EpsHeaderTest, HeaderLengthLeavesTheFontListsAsTheyWere) {
    auto entry = std::make_unique<CFontPitchEntry>();
    entry->m_strName = "_GothicBBB-Medium-83pv-RKSJ-H";
    entry->m_bUsed = 1;
    CFontPitchEntry& used = g_FontMap.Store("13", std::move(entry));
    m_tables.m_PartsFont.FindOrAdd("_Helvetica");
    m_tables.m_PartsFont.FindOrAdd("_GothicBBB-Medium-83pv-RKSJ-H");
    AddUsedFont("Times-Roman");
    const std::vector<std::string> usedBefore = g_FontMap.m_UsedFonts;
    CEpsFile eps(4096);
    eps.AddFontName("_Gaiji");
    // Asked twice for the same length, so measuring consumes nothing. The checks after it confirm
    // that the used-font list, the map entry's used mark and the part fonts' marks are unchanged.
    const std::optional<std::size_t> first = eps.HeaderLength(m_tables, kA4W, kA4H, "", 2, "x.eps");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first, eps.HeaderLength(m_tables, kA4W, kA4H, "", 2, "x.eps"));
    EXPECT_EQ(usedBefore, g_FontMap.m_UsedFonts);
    EXPECT_EQ(1, used.m_bUsed);
    std::string name;
    // The first part font added is still unmarked after measuring.
    ASSERT_NE(nullptr, m_tables.m_PartsFont.NextUnmarked(name));
    EXPECT_EQ("_Helvetica", name);

    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    ASSERT_EQ(0, eps.WriteHeader(m_tables, kA4W, kA4H, "", 2, "x.eps"));
    eps.Close();
    const std::string text = ReadFile(Path("out.eps"));
    // The measured length equals the bytes WriteHeader then writes with the same arguments.
    EXPECT_EQ(*first, text.size());
    EXPECT_NE(std::string::npos, text.find(Crlf("%%+ Times-Roman\n"
                                                 "%%+ GothicBBB-Medium-83pv-RKSJ-H\n"
                                                 "%%+ GothicBBB-Medium-RKSJ-V\n"
                                                 "%%+ Helvetica\n"
                                                 "%%+ Gaiji\n")))
        << text;
    // A missing macro file: no length.
    fs::remove(m_macro / "EPSMCR3.DAT");
    // A header that would stop at the missing file gives no length at all, not the length of a
    // part.
    EXPECT_FALSE(eps.HeaderLength(m_tables, kA4W, kA4H, "", 0, "x.eps").has_value());
}

// A .fon file for the used font, in prog/fon beside the macro folder, is copied between
// %%BeginFont and %%EndFont after "%setup1" and before "[fonts]". Helvetica and the vertical
// partner have no file and get no block.
TEST_F(EpsHeaderTest, FontFileOfTheFonFolderGoesInAtTheMark) {
    AddUsedFont("_Ryumin-Light-83pv-RKSJ-H");
    AddUsedFont("_Helvetica");
    // Bytes of any kind, a NUL among them; the final 0x1A goes.
    WriteFile(Path("prog/fon/ryumin-light-83pv-rksj-h.fon"), std::string("%!FontType1\0binary\r\n\x1a", 21));
    std::string text = Header(kA4W, kA4H, "", 0);
    EXPECT_NE(std::string::npos,
              text.find(Crlf("%IncludeFont: Ryumin-Light-RKSJ-V\n"
                             "%%IncludeFont: Helvetica\n"
                             "%setup1\n"
                             "%%BeginFont: Ryumin-Light-83pv-RKSJ-H\n") +
                        std::string("%!FontType1\0binary\r\n", 20) +
                        Crlf("%%EndFont\n"
                             "[fonts]\n"
                             "%AI3_BeginEncoding: _Ryumin-Light-83pv-RKSJ-H")))
        << text;
}

TEST_F(EpsHeaderTest, NoFontFolderWithoutAParentFolder) {
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    // The current folder becomes prog, where fon/F.fon exists, so the bare macro text expected
    // below shows that no font block was written.
    fs::current_path(Path("prog"));
    WriteFile(Path("prog/fon/F.fon"), "font");
    // "macro\" has no parent: no font folder, no fonts.
    ASSERT_EQ(0, eps.WriteFontMacro("macro\\", "EPSMCR2.DAT", {"F"}));
    eps.Close();
    EXPECT_EQ(Crlf("%setup1\n[fonts]\n"), ReadFile(Path("out.eps")));
}

// A missing macro file stops WriteHeader where that file stands, with its own code. Rotation 3
// puts the rotation lines just before EPSMCR3.DAT, so they are the last lines when that file is
// missing.
TEST_F(EpsHeaderTest, MissingMacroFilesEndTheHeaderWhereTheyStand) {
    AddUsedFont("_Ryumin-Light-83pv-RKSJ-H");
    int result = 0;
    const std::string full = Header(kA4W, kA4H, "", 3, "a.eps", &result);
    ASSERT_EQ(0, result);
    struct Case {
        const char* removed;
        int code;
        const char* lastLines;
    } cases[] = {
        {"EPSMACRO.DAT", CEpsFile::kNoMacroFile, "%%CreationDate: (04/10/93) ()\r\n"},
        {"EPSMCR2.DAT", CEpsFile::kNoFontMacroFile, "%%IncludeFont: Ryumin-Light-RKSJ-V\r\n"},
        {"EPSMCR3.DAT", CEpsFile::kNoMacroFile3, "0 -841.89 translate\r\n"},
        {"EPSMCR4.DAT", CEpsFile::kNoMacroFile4, "%setup2\r\n"},
    };
    for (const Case& c : cases) {
        // All four files are rewritten before each case, so only one is missing at a time.
        WriteMacros("%setup1\n[fonts]\n");
        fs::remove(m_macro / c.removed);
        std::string text = Header(kA4W, kA4H, "", 3, "a.eps", &result);
        EXPECT_EQ(c.code, result) << c.removed;
        std::string expectedEnd = c.lastLines;
        // The text must end with the case's last lines, where writing stopped.
        ASSERT_GE(text.size(), expectedEnd.size());
        EXPECT_EQ(expectedEnd, text.substr(text.size() - expectedEnd.size())) << c.removed;
        // What was written before the stop matches the full header byte for byte.
        EXPECT_EQ(full.substr(0, text.size()), text) << c.removed;
    }
}

TEST_F(EpsHeaderTest, FallBackToTheCurrentFolderExceptForTheFontMacroFile) {
    // Moved to the top of the scratch folder, the second one in lower case, these files are still
    // found. The same move of EPSMCR2.DAT gives kNoFontMacroFile.
    fs::rename(m_macro / "EPSMACRO.DAT", Path("EPSMACRO.DAT"));
    fs::rename(m_macro / "EPSMCR3.DAT", Path("epsmcr3.dat"));
    int result = 0;
    std::string text = Header(kA4W, kA4H, "", 0, "a.eps", &result);
    EXPECT_EQ(0, result);
    EXPECT_NE(std::string::npos, text.find("%prolog\r\n%%EndProlog"));
    fs::rename(m_macro / "EPSMCR2.DAT", Path("EPSMCR2.DAT"));
    Header(kA4W, kA4H, "", 0, "a.eps", &result);
    EXPECT_EQ(CEpsFile::kNoFontMacroFile, result);
}

TEST_F(EpsHeaderTest, UnreadableFontFileEndsTheFontResources) {
    AddUsedFont("_A");
    AddUsedFont("_B");
    WriteFile(Path("prog/fon/A.fon"), "fontA\r\n");
    // B.fon is a directory, so it cannot be read as a file. The header stops after A's font block
    // with kNoFontMacroFile, before the "[fonts]" line.
    fs::create_directories(Path("prog/fon/B.fon"));  // there, but cannot be read
    int result = 0;
    std::string text = Header(kA4W, kA4H, "", 0, "a.eps", &result);
    EXPECT_EQ(CEpsFile::kNoFontMacroFile, result);
    std::string end = Crlf("%setup1\n%%BeginFont: A\nfontA\n%%EndFont\n");
    EXPECT_EQ(end, text.substr(text.size() - end.size()));
}

TEST_F(EpsHeaderTest, NivraProgramFolderComesBeforeTheExplicitMacroFolder) {
    // The NIVRA.INI folder holds only EPSMACRO.DAT. Its text is used, and EPSMCR2.DAT counts as
    // missing even though the folder set in SetUp still has it.
    WriteFile(Path("nivra/EPSMACRO.DAT"), "%from nivra\r\n");
    WriteNivra(Path("nivra").string());
    int result = 0;
    std::string text = Header(kA4W, kA4H, "", 0, "a.eps", &result);
    EXPECT_NE(std::string::npos, text.find("%from nivra\r\n%%EndProlog"));
    EXPECT_EQ(CEpsFile::kNoFontMacroFile, result);  // the other files are not there
}

TEST_F(EpsHeaderTest, GradientsOfPlacedArtGoIntoTheSetup) {
    // The named gradient's lines go between EPSMCR3.DAT and EPSMCR4.DAT. With a gradient present,
    // all four process colours are listed.
    auto* g = static_cast<CGradient*>(m_tables.m_Gradient.AddEntry());
    g->SetName("(Fade)");
    g->ClearText();
    g->AddLine("%AI5_BeginGradient: (Fade)");
    g->AddLine("%AI5_EndGradient");
    m_tables.m_Gradient.AddEntry();  // without a name: counting stops
    std::string text = Header(kA4W, kA4H, "", 0);
    EXPECT_NE(std::string::npos,
              text.find(Crlf("%setup2\n%AI5_BeginGradient: (Fade)\n%AI5_EndGradient\n%setup3\n")));
    EXPECT_NE(std::string::npos, text.find("%%DocumentProcessColors: Cyan Magenta Yellow Black\r\n"));
}

TEST_F(EpsHeaderTest, MacroFilesLoseOnlyTheirFinalCtrlZ) {
    // Only a 0x1A at the very end is dropped. The one at index 4095, which ends the first 4096
    // bytes, stays. A file holding only 0x1A and an empty file add nothing, and a missing file
    // gives -1.
    std::string bytes(8192, 'x');
    bytes[4095] = 0x1A;
    bytes[8191] = 0x1A;
    WriteFile(m_macro / "BIG.DAT", bytes);
    WriteFile(m_macro / "ONE.DAT", "\x1a");
    WriteFile(m_macro / "EMPTY.DAT", "");
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    EXPECT_EQ(0, eps.CopyMacroFile(FolderText(m_macro), "BIG.DAT"));
    EXPECT_EQ(0, eps.CopyMacroFile(FolderText(m_macro), "ONE.DAT"));
    EXPECT_EQ(0, eps.CopyMacroFile(FolderText(m_macro), "EMPTY.DAT"));
    EXPECT_EQ(-1, eps.CopyMacroFile(FolderText(m_macro), "NONE.DAT"));
    eps.Close();
    EXPECT_EQ(bytes.substr(0, 8191), ReadFile(Path("out.eps")));
}

TEST_F(EpsHeaderTest, BodyCopyAndTrailer) {
    std::string body(10000, 'b');
    body += "\x1a";
    WriteFile(Path("body.tmp"), body);
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    // Tried before the real body, so the missing file is seen to add nothing. The body then loses
    // its final 0x1A, and the trailer writes the fixed end of the page and the terminate calls.
    EXPECT_EQ(CEpsFile::kNoBodyFile, eps.AppendFile(Path("missing.tmp").c_str()));
    EXPECT_EQ(0, eps.AppendFile(Path("body.tmp").c_str()));
    EXPECT_EQ(0, eps.WriteTrailer(""));
    eps.Close();
    EXPECT_EQ(std::string(10000, 'b') + Crlf(R"(%AI5_EndLayer--
%%PageTrailer
gsave annotatepage grestore showpage
%%Trailer
Adobe_Illustrator_AI5 /terminate get exec
Adobe_typography_AI5 /terminate get exec
Adobe_level2_AI5 /terminate get exec
Adobe_cshow /terminate get exec
%%EOF
)"),
              ReadFile(Path("out.eps")));
}

TEST_F(EpsHeaderTest, EncodingBlocks) {
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    // Each name gets a block with its "_" form and its PostScript form. The horizontal 83pv font
    // also gets one for its vertical partner; the Biblos font and Helvetica do not. Helvetica,
    // given without "_", is written with it.
    eps.WriteEncoding("_Ryumin-Light-83pv-RKSJ-H");
    eps.WriteEncoding("_Ryumin-Light-Biblos-83pv-RKSJ-H");
    eps.WriteEncoding("Helvetica");
    eps.Close();
    EXPECT_EQ(Crlf(R"(%AI3_BeginEncoding: _Ryumin-Light-83pv-RKSJ-H Ryumin-Light-83pv-RKSJ-H
[/_Ryumin-Light-83pv-RKSJ-H/Ryumin-Light-83pv-RKSJ-H 0 1 0 TZ
%AI3_EndEncoding
%AI3_BeginEncoding: _Ryumin-Light-RKSJ-V Ryumin-Light-RKSJ-V
[/_Ryumin-Light-RKSJ-V/Ryumin-Light-RKSJ-V 0 1 0 TZ
%AI3_EndEncoding
%AI3_BeginEncoding: _Ryumin-Light-Biblos-83pv-RKSJ-H Ryumin-Light-Biblos-83pv-RKSJ-H
[/_Ryumin-Light-Biblos-83pv-RKSJ-H/Ryumin-Light-Biblos-83pv-RKSJ-H 0 1 0 TZ
%AI3_EndEncoding
%AI3_BeginEncoding: _Helvetica Helvetica
[/_Helvetica/Helvetica 0 1 0 TZ
%AI3_EndEncoding
)"),
              ReadFile(Path("out.eps")));
}

// By these rows, a name with "83pv-RKSJ-H" loses "83pv-" and its "-H" becomes "-V", and text after
// the name is kept. A Biblos name is left alone. Only the first "-H" changes, and the return value
// tells whether anything changed.
TEST(EpsFontNames, VerticalNameRule) {
    struct Case {
        const char* in;
        const char* out;
        bool changed;
    } cases[] = {
        {"_Ryumin-Light-83pv-RKSJ-H", "_Ryumin-Light-RKSJ-V", true},
        {"_Ryumin-Light-Biblos-83pv-RKSJ-H", "_Ryumin-Light-Biblos-83pv-RKSJ-H", false},
        {"%%+ GothicBBB-Medium-83pv-RKSJ-H", "%%+ GothicBBB-Medium-RKSJ-V", true},
        {"/_Ryumin-Light-83pv-RKSJ-H 11.3386 ", "/_Ryumin-Light-RKSJ-V 11.3386 ", true},
        {"_Helvetica", "_Helvetica", false},
        {"_X-H\r\n-H", "_X-V\r\n-H", true},
        {"-H", "-V", true},
        {"H", "H", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(c.changed, ApplyVerticalNameRule(text)) << c.in;
        EXPECT_EQ(c.out, text) << c.in;
    }
    // ReencodedFontName adds "_" only if missing; PostScriptFontName removes a leading "_" only if
    // there.
    EXPECT_EQ("_A", ReencodedFontName("A"));
    EXPECT_EQ("_A", ReencodedFontName("_A"));
    EXPECT_EQ("A", PostScriptFontName("_A"));
    EXPECT_EQ("A", PostScriptFontName("A"));
}

TEST_F(EpsHeaderTest, PathOperators) {
    CEpsFile eps(4096);
    ASSERT_NE(0, eps.Open(Path("out.eps").c_str()));
    // Coordinates are millimetres written as points with six decimals: 25.4 mm is 72 and 1 mm is
    // 2.834646. GetCurX and GetCurY give back the last point in millimetres.
    eps.MoveTo(25.4, 1);
    eps.LineTo(0, -25.4);
    EXPECT_EQ(0.0, eps.GetCurX());
    EXPECT_EQ(-25.4, eps.GetCurY());
    // With 0 the stroke is written as "S"; with 1 it is written in the special form "(S) *".
    eps.LineStroke(10, 10, 0);
    eps.LineStroke(10, 20, 1);
    EXPECT_EQ(20.0, eps.GetCurY());
    // Traced against the output: the first call writes h, W and n, and 'b' and 'f' write
    // themselves. Without a letter, the second argument chooses s over S and the fourth wraps it
    // as "(s) *" or "(S) *".
    eps.EndPath(0, 1, 1, 1);
    eps.EndPath('b', 1, 0, 1);
    eps.EndPath('f', 0, 0, 0);
    eps.EndPath(0, 1, 0, 1);
    eps.EndPath(0, 0, 0, 1);
    eps.EndPath(0, 1, 0, 0);
    eps.EndPath(0, 0, 0, 0);
    // Numbers beyond the common conversion.
    eps.LineTo(1e12, -0.01);
    eps.Flush();
    eps.Close();
    EXPECT_EQ(Crlf(R"(72 2.834646 m
0 -72 L
28.346457 28.346457 L
S
28.346457 56.692913 L
(S) *
h
W
n
b
f
(s) *
(S) *
s
S
2834645669291.338867 -0.028346 L
)"),
              ReadFile(Path("out.eps")));
}

TEST(EpsProcessColors, ColourOperatorsOfBodyLines) {
    struct Case {
        const char* line;
        unsigned colors;
    } cases[] = {
        {"0 0 0 1 k", CEpsFile::kBlack},
        {"0.5 0 0.25 0 K", CEpsFile::kCyan | CEpsFile::kYellow},
        {"0 0.1 0 0 k", CEpsFile::kMagenta},
        {"0 0 0 0 k", 0},
        {"50 k", CEpsFile::kBlack},
        {"0 k", 0},
        {"0 g", 0},
        {"1 0 0 0 (Spot) 0 x", CEpsFile::kAllColors},
        {"(art.eps)`", CEpsFile::kAllColors},
        {"(text k) Tx", 0},
        {"k", 0},
        {"1 1 k", 0},
    };
    // Per these rows, four operands before k or K mark each non-zero component, and a single tint
    // operand marks black unless it is 0. A custom colour "x" and placed art "`" mark all four.
    // Gray, a Tx text line, a bare operator and two operands mark none.
    for (const Case& c : cases) EXPECT_EQ(c.colors, ProcessColorsOfLine(c.line)) << c.line;
}

}  // namespace
