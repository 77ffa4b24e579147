// The EPS body writer: page-file lines read by the converter's reader and
// written as body operators, each whole body compared with expected text.
// Lengths are chosen in multiples of 25.4 / 72 mm, so that the points are
// short numbers (25.4 mm = 72 pt).
#include <gtest/gtest.h>

#include "body_run.h"

namespace {

using namespace vostreltest;

// A full circle of radius 12.7 mm around (25.4, 25.4) mm, after its "m".
const char* kCircle =
    "108 72 m\n"
    "107.9377 91.9445 91.9445 107.9377 72 108 c\n"
    "52.0555 107.9377 36.0623 91.9445 36 72 c\n"
    "36.0623 52.0555 52.0555 36.0623 72 36 c\n"
    "91.9445 36.0623 107.9377 52.0555 108 72 c\n";

// One table row: the name SCOPED_TRACE reports on failure, the page-file lines with "\n" line ends
// (BodyOf turns them into CR LF), and the whole expected body with LF line ends, since BodyOfPage
// returns its text through WithLf.
struct BodyCase {
    const char* name;
    std::string lines;
    std::string body;
};

// Adds nothing to InScratchFolder; the tests below write page.utf and body.tmp by relative name.
class BodyWriter : public InScratchFolder {};

TEST_F(BodyWriter, RecordsAreWrittenAsTheirOperators) {
    // A std::string copy, so that the string literals of the rows below can be joined to it with
    // +; two const char* operands cannot be added.
    const std::string circle = kCircle;
    const BodyCase cases[] = {
        {"first line of a page without line tags: black once, no width",
         "L 25.4,50.8 12.7,25.4\nL 0,0 25.4,0\n",
         "72 144 m\n0 0 0 1 K\n36 72 L\nS\n0 0 m\n72 0 L\nS\n"},
        {"line colour option and a changed width and dash",
         "<LA W=0.254>\n<LA T=2,2.54,1.27>\n<LA CL=0,0,0,50>\nL LC 0,0 25.4,0\nL 0,0 25.4,0\n",
         "0 0 m\n0.72 w\n[7.2 3.6 ]0 d\n0 0 0 0.5 K\n72 0 L\nS\n"
         "0 0 m\n0 0 0 1 K\n72 0 L\nS\n"},
        {"circle with area and line colour: filled and stroked",
         "<AA CL=0,100,0,0>\n<LA CL=0,0,0,50>\n<LA W=0.254>\nC AC LC 25.4,25.4 12.7\n",
         "1 g\n0 1 0 0 k\n0.72 w\n0 0 0 0.5 K\n" + circle + "b\n"},
        {"circle with area colour alone: filled, no line state",
         "<AA CL=0,100,0,0>\n<LA W=0.254>\nC AC 25.4,25.4 12.7\n", "1 g\n0 1 0 0 k\n" + circle + "f\n"},
        {"circle without options: stroked after the line state",
         "<LA W=0.254>\nC 25.4,25.4 12.7\n", "0.72 w\n0 0 0 1 K\n" + circle + "s\n"},
        {"black area colour: gray 0, and the width follows a gray 0",
         "<AA CL=0,0,0,100>\n<LA CL=100,100,100,100>\nC AC LC 25.4,25.4 12.7\n",
         "0 g\n0 0 0 1 k\n0.2835 w\n1 1 1 1 K\n" + circle + "b\n"},
        {"coloured area: gray 1 before the fractions",
         "<AA CL=0,50,0,0>\nC AC 25.4,25.4 12.7\n", "1 g\n0 0.5 0 0 k\n" + circle + "f\n"},
        {"area colour asked for but never set: filled white, the page file's start value",
         "C AC 25.4,25.4 12.7\n", "1 g\n0 0 0 0 k\n" + circle + "f\n"},
        {"tint asked for but never set: filled white",
         "C AA 25.4,25.4 12.7\n", "1 g\n0 0 0 0 k\n" + circle + "f\n"},
        {"a tint is written when it differs from the last one, also when changed in place",
         "<AA AM=50>\nC AA 25.4,25.4 12.7\nC AA 25.4,25.4 12.7\n<AA AM=60>\nC AA 25.4,25.4 12.7\n",
         "1 g\n50 k\n" + circle + "f\n" + circle + "f\n1 g\n60 k\n" + circle + "f\n"},
        {"clip group, closed polyline and placed EPS",
         "MS\nPL C\n0,0\n25.4,0\n25.4,25.4\nPLEND\nIP 0,0 \"masked.eps\" EPS 25.4,25.4 BL 1 1\n",
         "q\n0 0 0 1 K\n0 0 m\n72 0 L\n72 72 L\nh\nW\nn\nQ\n"
         "0 0 0 1 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n"},
        {"clip group ended by its image, not again by its end",
         "MS\nPL C\n0,0\n25.4,0\n25.4,25.4\nPLEND\nIP 0,0 \"masked.eps\" EPS 25.4,25.4 BL 1 1\nMEND\n",
         "q\n0 0 0 1 K\n0 0 m\n72 0 L\n72 72 L\nh\nW\nn\nQ\n"
         "0 0 0 1 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n"},
        {"clip group without an image ends at its end: the line after it is drawn",
         "MS\nCS\nPL C\n0,0\n25.4,0\n25.4,25.4\nPLEND\nCEND\nMEND\nL 0,0 25.4,0\n",
         "q\n0 0 0 1 K\n0 0 m\n72 0 L\n72 72 L\nh\nW\nn\nQ\n0 0 m\n72 0 L\nS\n"},
        {"placed image on a white area colour",
         "<AA CL=0,0,0,0>\n<TA CL=0,100,0,0>\nIF 0,0 \"a.eps\" EPS 10,10 BL 1 1\n",
         "0 0 0 0 K\n0 0 0 1 k\n0 0 0 1 K\n1 g\n0.2835 w\n"},
        {"placed image after a text colour",
         "<TA CL=0,100,0,0>\nIN 0,0 \"a.eps\" EPS 10,10 BL 1 1\n",
         "0 1 0 0 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n"},
        {"open polyline with the special line type 99",
         "<LA T=99>\nPL O\n0,0\n25.4,0\nPLEND\n", "0 0 0 1 K\n0 0 m\n72 0 L\n(S) *\n"},
        {"closed polyline with the special line type, not filled",
         "<LA T=99>\nPL C\n0,0\n25.4,0\n0,25.4\nPLEND\n", "0 0 0 1 K\n0 0 m\n72 0 L\n0 72 L\n(s) *\n"},
        {"straight line with the special line type",
         "<LA T=99>\nL 0,0 25.4,0\n", "0 0 m\n0 0 0 1 K\n72 0 L\n(S) *\n"},
        {"empty line and tag inside a filled polyline: one path, filled once; the tag counts after it",
         "<AA CL=0,100,0,0>\nPL C AC\n0,0\n25.4,0\n\n<LA W=1>\n25.4,25.4\nPLEND\nL 0,0 25.4,0\n",
         "1 g\n0 1 0 0 k\n0 0 m\n72 0 L\n72 72 L\nf\n0 0 m\n2.8346 w\n0 0 0 1 K\n72 0 L\nS\n"},
        {"filled polyline with rounded corner arcs",
         "<AA CL=0,0,20,0>\nPL C AC\n2.54,0\n25.4,0\n25.4,25.4\n0,25.4\n0,2.54\nA 2.54,2.54 2.54 180 270\nPLEND\n",
         "1 g\n0 0 0.2 0 k\n7.2 0 m\n72 0 L\n72 72 L\n0 72 L\n0 7.2 L\n0.0125 3.2111 3.2111 0.0125 7.2 0 c\nf\n"},
        {"arc alone is stroked",
         "A 25.4,25.4 12.7 0 90\nA R 25.4,25.4 12.7 90 0\n",
         "0 0 0 1 K\n108 72 m\n107.9377 91.9445 91.9445 107.9377 72 108 c\nS\n"
         "72 108 m\n91.9445 107.9377 107.9377 91.9445 108 72 c\nS\n"},
        {"a figure read inside an open block is drawn when the block ends",
         "AT 0,0 25.4,25.4 BL\nL 0,0 25.4,25.4\nATEND\n", "0 0 m\n0 0 0 1 K\n72 72 L\nS\n"},
        {"two figures met after a block are dropped, the figures after them drawn",
         "BZ\nL 0,0 25.4,0\nC 0,0 1\nBZEND\nL 0,0 0,25.4\n", "0 0 m\n0 0 0 1 K\n0 72 L\nS\n"},
        {"vertices without the begin record of their polyline add nothing",
         "BZ\nPL C\n0,0\nBZEND\n25.4,0\nPLEND\nL 0,0 0,25.4\n", "0 0 m\n0 0 0 1 K\n0 72 L\nS\n"},
        {"rounded rectangle: a closed path with its corner arc, filled and stroked",
         "<AA CL=0,0,20,0>\nRT AC LC\nR=2.54,0,0,0\n0,0\n25.4,0\n25.4,12.7\n0,12.7\n0,0\nRTEND\n",
         "1 g\n0 0 0.2 0 k\n7.2 0 m\n72 0 L\n72 36 L\n0 36 L\n0 7.2 L\n0.0125 3.2111 3.2111 0.0125 7.2 0 c\nb\n"},
        {"rounded rectangle given from its upper right corner, stroked",
         "RT\nR=0,0,0,0\n25.4,12.7\n0,12.7\n0,0\n25.4,0\n25.4,12.7\nRTEND\n",
         "0 0 0 1 K\n0 0 m\n72 0 L\n72 36 L\n0 36 L\n0 0 L\ns\n"},
        {"a rounded rectangle keeps each radius at its own point, whichever corner it starts at: "
         "turned a quarter turn clockwise, its lower right corner (the second point) stands at the lower left",
         "RT\nR=0,2.54,0,0\n0,25.4\n0,0\n12.7,0\n12.7,25.4\n0,25.4\nRTEND\n",
         "0 0 0 1 K\n7.2 0 m\n36 0 L\n36 72 L\n0 72 L\n0 7.2 L\n0.0125 3.2111 3.2111 0.0125 7.2 0 c\ns\n"},
        {"and clockwise from its upper left corner, its last corner the lower left",
         "RT\nR=0,0,0,2.54\n0,25.4\n25.4,25.4\n25.4,0\n0,0\n0,25.4\nRTEND\n",
         "0 0 0 1 K\n7.2 0 m\n72 0 L\n72 72 L\n0 72 L\n0 7.2 L\n0.0125 3.2111 3.2111 0.0125 7.2 0 c\ns\n"},
        {"text records go to the text writer: the second asks for a text colour that does not exist",
         "<TA F=Mincho>\nT 10,10 text\nT TC 10,10 coloured\n",
         "0 To\n0 0 0 1 k\n0 g\n1 0 0 1 28.346457 28.346457 0 Tp\n0 Tv\nTP\n0 Tr\n0 O\n"
         "/_Ryumin-Light-90msp-RKSJ-H 11.3386 9.978 -4.0819 Tf\n0 Ts\n100 100 Tz\n1 TV\n"
         "0 TA\n0 0 0 TC\n100 100 100 TW\n0 TG\n0 0 0 Ti\n0 Ta\n0 Tq\n1 Tg\n0 0 Tl\n0 Tw\n0 Tt\n0 Tc\n(text) Tx\nTO\n"
         "0 To\n0 g\n1 0 0 1 28.346457 28.346457 0 Tp\n0 Tv\nTP\n0 Tr\n0 O\n0 Ts\n1 TV\n0 Ta\n(coloured) Tx\nTO\n"},
    };
    // SCOPED_TRACE tags any failure in this iteration with the row's name, so a mismatch can be
    // traced back to its case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole body is compared, so one missing or extra state line fails the case.
        EXPECT_EQ(c.body, BodyOf(c.lines));
    }
}

// Every figure of a clip group becomes part of the clip path; the placed
// image's aftermath closes the group, so figures after it are painted.
TEST_F(BodyWriter, ClipGroupTurnsFiguresIntoTheClipPathUntilTheNextImage) {
    // Both figures between MS and the image fall inside the group, and only the circle after the
    // image stands outside it.
    const std::string body = BodyOf(
        "MS\nC 25.4,25.4 12.7\nL 0,0 25.4,0\nIP 0,0 \"a.eps\" EPS 1,1 BL 1 1\nC 25.4,25.4 12.7\n");
    // The circle becomes the clip path (h W n). The line is still stroked inside the group before
    // Q. After the image the writer sets its colours, gray and width again, and the last circle is
    // stroked with "s".
    EXPECT_EQ("q\n0 0 0 1 K\n" + std::string(kCircle) +
                  "h\nW\nn\n0 0 m\n72 0 L\nS\nQ\n"
                  "0 0 0 1 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n"
                  + kCircle + "s\n",
              body);
}

// A page file that ends inside a clip group (or a polyline) leaves nothing
// open for the next one: "Q" closes the group at the end of the page.
TEST_F(BodyWriter, PageEndingInsideAClipGroupClosesItAndForgetsThePolyline) {
    // The same writer serves two pages, to show that EndPage and StartPage (both called in
    // BodyOfPage) leave no group or polyline behind.
    CEpsBodyWriter writer;
    // The polyline's vertices so far are written with no closing or painting operator; only Q
    // follows them.
    EXPECT_EQ("q\n0 0 0 1 K\n0 0 m\n72 0 L\nQ\n", BodyOfPage(PageText("MS\nPL C\n0,0\n25.4,0\n"), writer));
    // The group and polyline counters must both be back at 0 after the page's end.
    EXPECT_EQ(0, writer.State().m_nClipGroup);
    EXPECT_EQ(0, writer.State().m_nPolyCount);
    // On the next page the stray vertex and PLEND draw nothing, the line after them is drawn, and
    // black is written again before the circle even though the first page had already set it.
    EXPECT_EQ("0 0 0 1 K\n" + std::string(kCircle) + "s\n0 0 m\n72 0 L\nS\n",
              BodyOfPage(PageText("C 25.4,25.4 12.7\n25.4,0\nPLEND\nL 0,0 25.4,0\n"), writer));
}

// A vertex on its own (no polyline open) draws nothing, not an arc of old
// fields, and does not stop the figures after it.
TEST_F(BodyWriter, AVertexAloneDrawsNothing) {
    // Built by hand rather than through BodyOfPage, so that the record can be changed between
    // reading and writing; no attribute tables are set on this reader.
    WriteFile("page.utf", PageText("A 25.4,25.4 12.7 0 90\nL 0,0 25.4,0\n"));
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    CEpsFile body(4096);
    ASSERT_NE(0, body.Open("body.tmp"));
    CEpsBodyWriter writer;
    std::string line;
    ASSERT_EQ(1, reader.ReadRecord(line));  // the arc's fields stay in the record
    // Clearing the figure and marking the record a vertex turns the read arc into a vertex with no
    // polyline open.
    reader.ClearFigure();
    reader.Record().SetKind(kKindVertex);
    // The write still succeeds, and the writer leaves the record's kind at 0, so nothing of it is
    // drawn later.
    EXPECT_EQ(0, writer.WriteRecord(reader, body));
    EXPECT_EQ(0u, reader.GetKind());
    // The line that follows is read and written as usual.
    ASSERT_EQ(1, reader.ReadRecord(line));
    EXPECT_EQ(0, writer.WriteRecord(reader, body));
    body.Flush();
    body.Close();
    // Only the line's operators reach the body: the arc wrote nothing.
    EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n", WithLf(ReadFile("body.tmp")));
}

// The text counter counts the text records of a page file and starts again
// after every placed image and at every page file.
TEST_F(BodyWriter, TextCounterRestartsAfterImagesAndPages) {
    // One writer is kept, so that its counter can be read after the page and again after a new
    // StartPage.
    CEpsBodyWriter writer;
    std::vector<int> counts;
    // The callback runs before each record is written, so it sees the count left by the records
    // before it. For a, b, the image and c that gives 0, 1, 2 and then 0, because the image
    // restarts the count.
    BodyOfPage(PageText("T 1,1 a\nT 1,1 b\nIF 0,0 \"a.eps\" EPS 1,1 BL 1 1\nT 1,1 c\n"), writer,
               [&](CAttriButes&, const std::string&) { counts.push_back(writer.State().m_nTextCount); });
    EXPECT_EQ((std::vector<int>{0, 1, 2, 0}), counts);
    // Writing c leaves the count at 1; EndPage does not reset it.
    EXPECT_EQ(1, writer.State().m_nTextCount);
    // StartPage is what brings the count back to 0 for the next page file.
    writer.StartPage();
    EXPECT_EQ(0, writer.State().m_nTextCount);
}

}  // namespace
