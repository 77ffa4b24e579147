// The converter's page-file reader: how each drawing line fills the
// drawing record and how each tag changes the attribute states. Each case
// is a page text; what the reader made of it is described line by line (or
// after its last line) and compared whole with the expected text.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "body_run.h"
#include "platform/codepage.h"
#include "util/number_util.h"

namespace {

using namespace vostreltest;

// Turns the reader's ANSI text back into UTF-8 so it can be compared with the UTF-8 expectations
// in this file. If the conversion fails, the text is returned unchanged, so a failure shows up as
// a mismatch rather than an empty field.
std::string Utf8(const std::string& ansi) {
    std::string utf8;
    return platform::AnsiToUtf8(ansi, utf8) ? utf8 : ansi;
}

std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The record: kind (hex), the option letters (direction, closure, line,
// area and text colour; '.' for none), every field that holds text, and
// the base position, image kind and corner radii where they apply.
std::string DescribeRecord(CAttriButes& reader) {
    // One name per field index, in the order of CDrawRecord::Field. The loop below reads kNames[f]
    // for every f below kFieldCount, so a field added to the record needs its name added here at
    // the same place.
    static const char* const kNames[] = {"x0", "y0", "x1", "y1", "x2", "y2", "x3", "y3", "sa",
                                         "ea", "r",  "ry", "rot", "v1", "v2", "turn", "text", "file", "name"};
    CDrawRecord& d = reader.Record();
    std::ostringstream s;
    // The kind is printed in hex so that the expectations can be written as the record's kind
    // values, for example 1002 for a polyline vertex and 100000 for the polyline end.
    s << std::hex << d.GetKind() << std::dec << ' ';
    for (char c : {d.m_cDirection, d.m_cClosure, d.m_cLineColor, d.m_cAreaColor, d.m_cTextColor}) s << (c ? c : '.');
    for (int f = 0; f < CDrawRecord::kFieldCount; ++f) {
        const auto field = static_cast<CDrawRecord::Field>(f);
        // Fields before kText are shown as the number text exactly as read, so ".5" stays ".5" and
        // a missing y stays absent. Fields from kText onward are strings. Empty fields are left
        // out, so only what the line set appears.
        const std::string t(field < CDrawRecord::kText ? d.NumberText(field) : std::string_view(d.Text(field)));
        if (!t.empty()) s << ' ' << kNames[f] << '=' << Utf8(t);
    }
    // The base position is shown only for image or text-area-block kinds. In the text-area case
    // the inner 500 record shows bp=4, while the closing 100 record does not.
    if (d.HasKind(kKindImage | kKindAreaBlock)) s << " bp=" << int(d.m_nBasePos);
    if (d.HasKind(kKindImage)) s << " ik=" << int(d.m_nImageKind);
    // The radii are printed only when they differ from a value-initialised Radii. This is why only
    // the rounded-rectangle records carry rr=.
    if (d.m_dRectRadii != CDrawRecord::Radii{}) {
        s << " rr=";
        for (std::size_t i = 0; i < 4; ++i) s << (i ? "," : "") << Num(d.m_dRectRadii[i]);
    }
    return s.str();
}

// Each line's record as the writer is handed it.
std::string RecordsOf(const std::string& lines) {
    // Collects one description per record handed to the writer, each ending in a newline. The
    // writer itself is only needed to drive BodyOfPage.
    std::string out;
    CEpsBodyWriter writer;
    BodyOfPage(PageText(lines), writer,
               [&](CAttriButes& reader, const std::string&) { out += DescribeRecord(reader) + "\n"; });
    return out;
}

// A named case: name feeds SCOPED_TRACE, lines is the page body, and expected is the whole
// description compared at once.
struct Case {
    const char* name;
    std::string lines;
    std::string expected;
};

// No members of its own; each test gets the scratch folder that InScratchFolder sets up.
class PageReader : public InScratchFolder {};

// Fields carry over from line to line unless the line rewrites them. For example, after "P 1,2"
// the ignored PH, CS and CEND lines still show x0=1 y0=2.
TEST_F(PageReader, DrawingLinesFillTheRecord) {
    const Case cases[] = {
        {"arc with option R; AR without a blank keeps R in the keyword",
         "A R 10,20 5 0 90\nAR 10,20 5 0 90\n",
         "4 R.... x0=10 y0=20 sa=0 ea=90 r=5\n4 ..... x0=10 y0=20 sa=0 ea=90 r=5\n"},
        {"line colour option LC, and a line without it",
         "L LC 1,2 3,4\nL 1,2 3,4\n", "1 ..C.. x0=1 y0=2 x1=3 y1=4\n1 ..... x0=1 y0=2 x1=3 y1=4\n"},
        {"circle: angles 0 and 360", "C 1,2 3\n", "8 ..... x0=1 y0=2 sa=0 ea=360 r=3\n"},
        {"polyline: begin, vertices (one without y), end",
         "PL C AC LC\n0,0\n12.5\nPLEND\n",
         "1000 .CCC.\n1002 .C... x0=0 y0=0\n1002 .C... x0=12.5\n100000 .C... x0=12.5\n"},
        {"END alone is an ellipse with empty fields", "END\n", "20 .....\n"},
        {"arc line inside a polyline", "PL C\nA 18,2 2 270 360\nPLEND\n",
         "1000 .C...\n1004 ..... x0=18 y0=2 sa=270 ea=360 r=2\n100000 ..... x0=18 y0=2 sa=270 ea=360 r=2\n"},
        {"numbers: a sign, a bare point, a missing y", "L -1.5,.5 2\n", "1 ..... x0=-1.5 y0=.5 x1=2\n"},
        {"text after the one character behind the point; TC",
         "T 10,20  two blanks \nT TC -10.5,-0.25 coloured\nT 1,2\n",
         "100 ..... x0=10 y0=20 text= two blanks \n100 ....C x0=-10.5 y0=-0.25 text=coloured\n"
         "100 ..... x0=1 y0=2\n"},
        {"text with TY and TL: the position follows the TL values",
         "T TY TL=0.50,1.25 10,10 underlined\nT TC TL=0.50,1.25,2.00,3.00,4.00 10,0 boxed\n",
         "100 ..... x0=10 y0=10 text=underlined\n100 ....C x0=10 y0=0 text=boxed\n"},
        {"text converted from UTF-8: geta mark for what CP932 lacks",
         "T 1,1 名前\xF0\x9F\x98\x80\xFF!\n", "100 ..... x0=1 y0=1 text=名前〓〓!\n"},
        {"text block: a text inside it waits for its end",
         "MT 5,5\nT 1,1 inner\nMTEND\n",
         "200 ..... x0=5 y0=5\n300 ..... x0=1 y0=1 text=inner\n100 ..... x0=1 y0=1 text=inner\n"},
        {"text block lines become the record's text",
         "MT 5,5\nfirst line\n2 lines\nMTEND\n",
         "200 ..... x0=5 y0=5\n200 ..... x0=5 y0=5 text=first line\n200 ..... x0=5 y0=5 text=2 lines\n"
         "0 ..... x0=5 y0=5 text=2 lines\n"},
        {"text area block with its base position",
         "AT AC 0,0 50,20 MC\nT 1,1 in\nATEND\n",
         "400 ...C. x0=0 y0=0 x1=50 y1=20 bp=4\n500 ..... x0=1 y0=1 x1=50 y1=20 text=in bp=4\n"
         "100 ..... x0=1 y0=1 x1=50 y1=20 text=in\n"},
        {"Bezier and spline blocks: four points a line, nothing drawn",
         "BZ LC\n0,0 1,1 2,2 3,3\nBZEND\nSP\nSPEND\n",
         "2000 ..C..\n2000 ..C.. x0=0 y0=0 x1=1 y1=1 x2=2 y2=2 x3=3 y3=3\n0 ..C.. x0=0 y0=0 x1=1 y1=1 x2=2 y2=2 x3=3 y3=3\n"
         "4000 ..... x0=0 y0=0 x1=1 y1=1 x2=2 y2=2 x3=3 y3=3\n0 ..... x0=0 y0=0 x1=1 y1=1 x2=2 y2=2 x3=3 y3=3\n"},
        {"ellipse and elliptic arc", "E 50,50 10 5 30\nEA 50,50 10 5 30 120 15\n",
         "20 ..... x0=50 y0=50 r=10 ry=5 rot=30\n10 ..... x0=50 y0=50 sa=30 ea=120 r=10 ry=5 rot=15\n"},
        {"P reads a point and draws nothing; PH, CS, CEND are ignored",
         "P 1,2\nPH 5,80 P1 0 25,30 photo.jpg\nCS\nCEND\n",
         "0 ..... x0=1 y0=2\n0 ..... x0=1 y0=2\n0 ..... x0=1 y0=2\n0 ..... x0=1 y0=2\n"},
        {"mask group start and end", "MS\nMEND\n", "2000000 .....\n4000000 .....\n"},
        {"image lines: quoted names with blanks, base position, scales",
         "IP 10,20 \"logo file.eps\" EPS 30,15 BL 1 2\nIF 10,40 \"写真.eps\" 図 30,15 TC 0.5 0.5\n"
         "PF 1,2 b.eps EPS 3,4 MR 2 0\n",
         "1000000 ..... x0=10 y0=20 x1=30 y1=15 v1=1 v2=2 file=logo file.eps name=EPS bp=0 ik=2\n"
         "1000000 ..... x0=10 y0=40 x1=30 y1=15 v1=0.5 v2=0.5 file=写真.eps name=図 bp=7 ik=1\n"
         "1000000 ..... x0=1 y0=2 x1=3 y1=4 v1=2 v2=0 file=b.eps name=EPS bp=5 ik=1\n"},
        {"image lines of a turned page: the turn after the scales",
         "IN 48,218  \"L.eps\" EPS 29.9861,20.1083 BL 1 1 180\nIP 1,2 \"a.eps\" AI 3,4 BL 0 0 90\n",
         "1000000 ..... x0=48 y0=218 x1=29.9861 y1=20.1083 v1=1 v2=1 turn=180 file=L.eps name=EPS bp=0 ik=0\n"
         "1000000 ..... x0=1 y0=2 x1=3 y1=4 v1=0 v2=0 turn=90 file=a.eps name=AI bp=0 ik=2\n"},
        {"image line without a base position: read without its scales",
         "IN 1,2 \"a.eps\" EPS 3,4\n", "1000000 ..... x0=1 y0=2 x1=3 y1=4 file=a.eps name=EPS bp=0 ik=0\n"},
        {"an arc line of the letter alone", "A\n", "4 .....\n"},
        // Unlike the reader of old, an empty line or a tag inside a
        // polyline adds no vertex at 0,0.
        {"empty line and tag inside a polyline add no vertex",
         "PL O\n\n<LA W=1>\n1,1\nPLEND\n",
         "1000 .O...\n1000 .O...\n1000 .O...\n1002 .O... x0=1 y0=1\n100000 .O... x0=1 y0=1\n"},
        {"polyline point lines: a minus alone is none; a minus or a point before digits, a comma first, a point alone",
         "PL O\n-\n-.5,1\n,2,3\n.\nPLEND\n",
         "1000 .O...\n1000 .O...\n1002 .O... x0=-.5 y0=1\n1002 .O... x0=2 y0=3\n1002 .O... x0=.\n"
         "100000 .O... x0=.\n"},
        // Unlike the reader of old, the rounded rectangle is read whole.
        {"rounded rectangle: options, radii, corner points, drawn at its end",
         "RT AC LC\nR=1.00,2.00,3.00,0.50\n50,0\n70,0\n70,10\n50,10\n50,0\nRTEND\n",
         "8000 ..CC.\n8000 ..CC. rr=1,2,3,0.5\n8000 ..CC. x0=50 y0=0 rr=1,2,3,0.5\n"
         "8000 ..CC. x0=50 y0=0 x1=70 y1=0 rr=1,2,3,0.5\n"
         "8000 ..CC. x0=50 y0=0 x1=70 y1=0 x2=70 y2=10 rr=1,2,3,0.5\n"
         "8000 ..CC. x0=50 y0=0 x1=70 y1=0 x2=70 y2=10 x3=50 y3=10 rr=1,2,3,0.5\n"
         "8000 ..CC. x0=50 y0=0 x1=70 y1=0 x2=70 y2=10 x3=50 y3=10 rr=1,2,3,0.5\n"
         "40 ..CC. x0=50 y0=0 x1=70 y1=0 x2=70 y2=10 x3=50 y3=10 rr=1,2,3,0.5\n"},
        {"RTEND without its head, and R lines outside a rectangle, change nothing",
         "RTEND\nR=1,1,1,1\n", "0 .....\n0 .....\n"},
    };
    // Each case is run through a fresh RecordsOf. The trace names the failing case, since all
    // cases share one assertion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, RecordsOf(c.lines));
    }
}

// The states after the last line, as far as they differ from their start,
// with the change bits the last line set (hex).
std::string DescribeStates(CAttriButes& r) {
    // Each entry below is printed only when it differs from the state's start. Font, size and
    // direction are compared with a default CTextAttr. LP is compared with 'L', BL with 'M' and
    // TPOS with 1, with zero as the start for the rest.
    std::ostringstream s;
    const CTextAttr& t = r.TextState();
    const CTextAttr t0;
    auto letter = [](char c) { return c ? std::string(1, c) : std::string("."); };
    if (t.m_strFont != t0.m_strFont) s << " F=" << Utf8(t.m_strFont);
    if (t.m_dSize != t0.m_dSize) s << " SZ=" << Num(t.m_dSize);
    if (t.m_cDirection != t0.m_cDirection) s << " K=" << letter(t.m_cDirection);
    // Letter and value are shown together, with '.' for a cleared letter. "TT=.25.5" therefore
    // means the letter was cleared while the value 25.5 stayed.
    if (t.m_cChLetter || t.m_dChRatio) s << " CH=" << letter(t.m_cChLetter) << Num(t.m_dChRatio);
    if (t.m_cTtLetter || t.m_dTtValue) s << " TT=" << letter(t.m_cTtLetter) << Num(t.m_dTtValue);
    if (t.m_cLpLetter != 'L' || t.m_dLpValue) s << " LP=" << letter(t.m_cLpLetter) << Num(t.m_dLpValue);
    if (t.m_cSlLetter || t.m_dSlValue) s << " SL=" << letter(t.m_cSlLetter) << Num(t.m_dSlValue);
    if (t.m_cBpVertical || t.m_cBpHorizontal) s << " BP=" << letter(t.m_cBpVertical) << letter(t.m_cBpHorizontal);
    if (t.m_cBlLetter != 'M') s << " BL=" << letter(t.m_cBlLetter);
    if (t.m_dAngle) s << " RA=" << Num(t.m_dAngle);
    // FormatCL's first three characters are dropped so that only the four colour values remain, as
    // in "CL=0,100,100,0".
    if (t.m_pColor) s << " CL=" << t.m_pColor->FormatCL().substr(3);
    if (t.m_pTint) s << " AM=" << t.m_pTint->Value(0) << "," << t.m_pTint->Value(1) << "," << t.m_pTint->Value(2);
    if (t.m_nMirror) s << " MR=" << int(t.m_nMirror);
    if (t.m_nOutline || t.m_dOutlineWidth) s << " TR=" << int(t.m_nOutline) << "," << Num(t.m_dOutlineWidth);
    if (t.m_pOutlineColor) s << " TRCL=" << t.m_pOutlineColor->FormatCL().substr(3);
    if (t.m_nChanged) s << " text-bits=" << std::hex << t.m_nChanged << std::dec;
    const CLineAttr& l = r.LineState();
    if (l.m_dWidth) s << " W=" << Num(l.m_dWidth);
    if (l.m_pDash) {
        s << " T=" << l.m_pDash->GetCount() << ":";
        // Prints the dash count, then at most ten lengths. For example, "<LA T=2,1.5,0.5,1,0.25>"
        // gives "T=4:1.5,0.5,1,0.25", and T=0 gives "T=0:" with no lengths.
        for (int i = 0; i < std::min(l.m_pDash->GetCount(), 10); ++i) s << (i ? "," : "") << Num(l.m_pDash->GetLength(i));
    }
    if (l.m_pColor) s << " LCL=" << l.m_pColor->FormatCL().substr(3);
    if (l.m_pTint) s << " LAM=" << l.m_pTint->Value(0);
    if (l.m_nChanged) s << " line-bits=" << std::hex << l.m_nChanged << std::dec;
    const CAreaAttr& a = r.AreaState();
    if (a.m_pColor) s << " ACL=" << a.m_pColor->FormatCL().substr(3);
    if (a.m_pTint) s << " AAM=" << a.m_pTint->Value(0);
    if (a.m_nChanged) s << " area-bits=" << std::hex << a.m_nChanged << std::dec;
    const CPageHead& h = r.PageHead();
    if (h.m_dWidth || h.m_dHeight) s << " PSIZE=" << Num(h.m_dWidth) << "," << Num(h.m_dHeight);
    if (h.m_nRotate) s << " ROTATE=" << h.m_nRotate;
    if (h.m_nTPos != 1) s << " TPOS=" << h.m_nTPos;
    // Every entry starts with a blank, so the first one is cut off. A state equal to its start
    // gives an empty string, which is what the cases with no visible change expect.
    return s.str().empty() ? std::string() : s.str().substr(1);
}

// The states after the lines; the change bits are cleared before the last
// line, so that those shown are the ones it set.
std::string StatesAfter(const std::string& lines) {
    // The page is read twice. The first pass only counts the lines. The second pass, after Reset,
    // replays them from fresh states so the bits can be cleared just before the last line.
    std::string text = PageText(lines);
    WriteFile("page.utf", text);
    // CreateRecord is called before Open, as in every use of the reader in this file.
    CAttriButes reader(4096);
    reader.CreateRecord();
    EXPECT_NE(0, reader.Open("page.utf"));
    std::string line;
    std::vector<std::string> all;
    while (reader.ReadRecord(line)) all.push_back(line);
    reader.Close();
    // Without Reset the second pass would start from the states the first pass left behind. A
    // repeated value would then set no change bit, and a toggle would undo itself.
    reader.Reset();
    // Again, with the bits cleared before the last line.
    EXPECT_NE(0, reader.Open("page.utf"));
    // Clearing the bits only before the last line means, for example, that "<TA CH=C,R=0.80>\n<TA
    // CH=0>" shows text-bits=8 because the clearing line itself set it.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i + 1 == all.size()) {
            reader.TextState().m_nChanged = 0;
            reader.LineState().m_nChanged = 0;
            reader.AreaState().m_nChanged = 0;
        }
        reader.ReadRecord(line);
    }
    std::string described = DescribeStates(reader);
    reader.Close();
    return described;
}

// Each expectation is the DescribeStates text after the last line of its case, with only the
// change bits that line set.
TEST_F(PageReader, TagsChangeTheStates) {
    const Case cases[] = {
        {"a repeated size sets no change bit", "<TA SZ=5.00>\n<TA SZ=5.00>\n", "SZ=5"},
        {"CH with a ratio", "<TA CH=C,R=0.80>\n", "CH=C0.8 text-bits=8"},
        {"CH=0 clears letter and ratio with a change", "<TA CH=C,R=0.80>\n<TA CH=0>\n", "text-bits=8"},
        {"mirror UD, and 0 again", "<TA MR=UD>\n", "MR=4 text-bits=1000"},
        {"mirror off", "<TA MR=LR>\n<TA MR=0>\n", "text-bits=1000"},
        {"TT=0 after a total width clears the letter quietly", "<TA TT=T,R=25.5>\n<TA TT=0>\n", "TT=.25.5"},
        {"TT total width", "<TA TT=T,R=25.5>\n", "TT=T25.5 text-bits=10"},
        {"TT with 0 keeps a pitch in force", "<TA TT=P,R=2>\n<TA TT=0>\n", "TT=P2"},
        {"TT=T,R=0 does not switch a pitch off", "<TA TT=P,R=2>\n<TA TT=T,R=0>\n", "TT=P2"},
        {"TT with another letter ends a pitch", "<TA TT=P,R=2>\n<TA TT=X>\n", "TT=.2"},
        {"TT K", "<TA TT=K,R=3>\n", "TT=K3 text-bits=10"},
        {"CP sets the pitch", "<TA CP=0.12>\n", "TT=P0.12 text-bits=10"},
        {"CP=0 ends it", "<TA CP=0.12>\n<TA CP=0.00>\n", "text-bits=10"},
        {"font, size and direction", "<TA F=Mincho>\n<TA SZ=3.5>\n<TA K=T>\n", "F=Mincho SZ=3.5 K=T text-bits=4"},
        // Unlike the reader of old: the engine's European and numeral fonts
        // and sizes and its kana switch leave font, size and direction.
        {"F_E, F_N, SZ_E, SZ_N and KANA are no font, size or direction",
         "<TA F=Mincho>\n<TA SZ=3.5>\n<TA K=T>\n<TA F_E=Times>\n<TA F_N=Helvetica>\n<TA SZ_E=0>\n<TA SZ_N=2.50>\n"
         "<TA KANA=1>\n",
         "F=Mincho SZ=3.5 K=T"},
        {"SZ_E=0 leaves the size", "<TA SZ=3.5>\n<TA SZ_E=0>\n", "SZ=3.5"},
        {"KANA after K=T keeps the text vertical", "<TA K=T>\n<TA KANA=1>\n", "K=T"},
        {"Japanese font name in CP932", "<TA F=ＭＳ 明朝>\n", "F=ＭＳ 明朝 text-bits=1"},
        {"font name with a character CP932 lacks", "<TA F=Font\xF0\x9F\x98\x80>\n", "F=Font〓 text-bits=1"},
        {"outline with colour", "<TA TR=0.2,CL=0,0,0,100>\n", "TR=1,0.2 TRCL=0,0,0,100"},
        {"outline off keeps its colour", "<TA TR=0.2,CL=0,0,0,100>\n<TA TR=0>\n", "TRCL=0,0,0,100"},
        {"base position", "<TA BP=MC>\n", "BP=MC text-bits=80"},
        {"base position: invalid letters stored as far as valid", "<TA BP=MC>\n<TA BP=X>\n<TA BP= TX>\n",
         "BP=TC text-bits=80"},
        {"LP, SL and BL", "<TA LP=P,R=1.5>\n<TA SL=R,R=0.25>\n<TA BL=B>\n", "LP=P1.5 SL=R0.25 BL=B text-bits=100"},
        {"angle by the whole value", "<TA RA=1e1>\n", "RA=10 text-bits=200"},
        {"text colour and tint", "<TA CL=0,100,100,0>\n<TA AM=50,1,2>\n", "CL=0,100,100,0 AM=50,1,2 text-bits=800"},
        {"a new colour of 0,0,0,0 is no change", "<TA CL=0,0,0,0>\n", "CL=0,0,0,0"},
        {"a key with blanks before its =", "<TA SZ = 12>\n", "SZ=12 text-bits=2"},
        {"keys the converter ignores", "<TA NC=note>\n<TA BX=1,2 3,4 TL>\n<TA YAKUH=2>\n<TA SUJIH=3>\n", ""},
        {"line width", "<LA W=0.25>\n", "W=0.25 line-bits=1"},
        {"dash lengths", "<LA T=2,1.5,0.5,1,0.25>\n", "T=4:1.5,0.5,1,0.25 line-bits=2"},
        {"solid again", "<LA T=2,1.5,0.5,1,0.25>\n<LA T=0>\n", "T=0: line-bits=2"},
        {"line colour and tint", "<LA CL=0,0,0,50>\n<LA AM=30>\n", "LCL=0,0,0,50 LAM=30 line-bits=8"},
        {"area colour and tint", "<AA CL=0,0,20,0>\n<AA AM=30>\n", "ACL=0,0,20,0 AAM=30 area-bits=1"},
        {"page header", "<HD PSIZE=210.5,297>\n<HD ROTATE=2>\n<HD TPOS=0>\n<HD BLKINFO=1,2,3,4,5>\n<HD KOYU>\n",
         "PSIZE=210.5,297 ROTATE=2 TPOS=0"},
        {"TPOS=NOP", "<HD TPOS=NOP>\n", "TPOS=0"},
        // Unlike the reader of old, which stopped reading tags for the rest
        // of the page file: only the faulty line is lost.
        {"a tag of another kind loses only its line", "<XA F=Mincho>\n<TA SZ=3>\n", "SZ=3 text-bits=2"},
        {"an unclosed tag loses only its end", "<TA F=Mincho\n<TA SZ=3>\n", "F=Mincho SZ=3 text-bits=2"},
    };
    // Each case starts from a freshly written page.utf and fresh reader states.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, StatesAfter(c.lines));
    }
}

// After an unclosed tag and a tag of an unknown kind the figures are drawn
// and the lines are read as before.
TEST_F(PageReader, FaultyTagsLeaveTheRestOfThePageDrawn) {
    // 25.4 page units become 72 in the output, and the width 0.254 becomes 0.72 w, both scaled by
    // 72/25.4. Both lines are drawn even though an unclosed TA tag and an unknown XY tag come
    // before them.
    EXPECT_EQ("0 0 m\n0 0 0 1 K\n72 0 L\nS\n0 0 m\n0.72 w\n72 72 L\nS\n",
              BodyOf("<TA F=Mincho\nL 0,0 25.4,0\n<XY Z=1>\n<LA W=0.254>\nL 0,0 25.4,25.4\n"));
    // The line after an unclosed tag is no text of it.
    EXPECT_EQ("0 .....\n0 .....\n", RecordsOf("<TA SZ=3\nplain text\n"));
}

TEST_F(PageReader, LineEndsAndTheEndOfTheFile) {
    // CR LF, LF, a lone CR and 0x1A end lines; the last line needs no end.
    WriteFile("page.utf", std::string("<TA SZ=1>\r\n<TA SZ=2>\n<TA SZ=3>\r<LA W=1>\x1A<TA SZ=5>"));
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    std::string line;
    std::vector<std::string> lines;
    while (reader.ReadRecord(line)) lines.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"<TA SZ=1>", "<TA SZ=2>", "<TA SZ=3>", "<LA W=1>", "<TA SZ=5>"}), lines);
    // The last tag is applied even though its line has no terminator.
    EXPECT_EQ(5.0, reader.TextState().m_dSize);
    // At the end of the file ReadRecord returns 0 without a read error, so running out of lines is
    // kept apart from a failed read.
    EXPECT_EQ(0, reader.ReadRecord(line));
    EXPECT_FALSE(reader.HadReadError());
    reader.Close();

    // Lines, keys and texts of any length.
    const std::string longText(20000, 'x');
    const std::string longFont(300, 'F');
    WriteFile("long.utf", PageText("<TA F=" + longFont + ">\nT 1,2 " + longText + "\nIF 1,2 \"" +
                                   std::string(500, 'n') + ".eps\" EPS 3,4 BL 1 1\n"));
    reader.Reset();
    ASSERT_NE(0, reader.Open("long.utf"));
    ASSERT_EQ(1, reader.ReadRecord(line));
    EXPECT_EQ(longFont, reader.TextState().m_strFont);
    ASSERT_EQ(1, reader.ReadRecord(line));
    EXPECT_EQ(longText, reader.GetText());
    // Clears the record between figures so that the text field of the previous line does not
    // remain when the image line is read.
    reader.ClearFigure();
    ASSERT_EQ(1, reader.ReadRecord(line));
    EXPECT_EQ(std::string(500, 'n') + ".eps", reader.Record().Text(CDrawRecord::kFileName));
    reader.Close();

    // Number texts of any length, a short one after a long one.
    const std::string longNumber = "1" + std::string(40, '0') + ".25";
    WriteFile("numbers.utf", PageText("L " + longNumber + ",-2 3.5,4\nL 7,8 9,10.125\n"));
    reader.Reset();
    ASSERT_NE(0, reader.Open("numbers.utf"));
    ASSERT_EQ(1, reader.ReadRecord(line));
    EXPECT_EQ(longNumber, reader.Record().NumberText(CDrawRecord::kX0));
    EXPECT_EQ(1e40, reader.Record().Number(CDrawRecord::kX0));
    EXPECT_EQ("-2", reader.Record().NumberText(CDrawRecord::kY0));
    reader.ClearFigure();
    ASSERT_EQ(1, reader.ReadRecord(line));
    // "7" after the 44-character text checks that the field is replaced, not overwritten in place
    // with the old tail left behind.
    EXPECT_EQ("7", reader.Record().NumberText(CDrawRecord::kX0));
    EXPECT_EQ("10.125", reader.Record().NumberText(CDrawRecord::kY1));
    EXPECT_EQ(10.125, reader.Record().Number(CDrawRecord::kY1));
    reader.Close();

    // Number texts of every length up to past the ones kept in place, each
    // after a longer one in the same field, read through the line views
    // (ReadRecord without a line).
    std::vector<std::string> tokens;
    std::string numberLines;
    // Lengths run from 40 down to 1, so each token is written into fields that held a longer one
    // just before.
    for (int n = 40; n >= 1; --n) {
        std::string token;
        // Digits that differ from those of the token before at every place.
        for (int k = 0; k < n; ++k) token += static_cast<char>('0' + (k + 3 * n) % 10);
        // Tokens of one or two characters keep no point, for example "67" and "3".
        if (n > 2) token[static_cast<std::size_t>(n / 2)] = '.';
        tokens.push_back(token);
        numberLines += "L " + token + ",-" + token + " 2,3\n";
    }
    WriteFile("lengths.utf", PageText(numberLines));
    reader.Reset();
    ASSERT_NE(0, reader.Open("lengths.utf"));
    for (const std::string& token : tokens) {
        // ReadRecord without a line argument returns 1 per record and 0 at the end, like the form
        // that takes a line.
        ASSERT_EQ(1, reader.ReadRecord());
        EXPECT_EQ(token, reader.Record().NumberText(CDrawRecord::kX0));
        EXPECT_EQ("-" + token, reader.Record().NumberText(CDrawRecord::kY0));
        // The value must match StrToDbl on the same text, so the record's number is parsed from
        // its stored text.
        EXPECT_EQ(StrToDbl(token), reader.Record().Number(CDrawRecord::kX0)) << token;
        reader.ClearFigure();
    }
    EXPECT_EQ(0, reader.ReadRecord());
    reader.Close();
}

// After Reset the states are those of a fresh reader: a text record
// without tags has size 4 and runs horizontally; colours and offsets go.
TEST_F(PageReader, ResetReturnsEveryStateToItsStart) {
    WriteFile("page.utf", PageText("<TA SZ=3>\n<TA K=T>\n<TA CL=0,100,0,0>\n<LA W=1>\n<AA AM=5>\n<HD ROTATE=3>\n"
                                   "C AC LC 1,1 1\n"));
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    std::string line;
    while (reader.ReadRecord(line)) {
    }
    // Sets a gray state of 0 so that the check after Reset can see it return to 2.
    reader.SetGrayState(0);
    reader.Close();
    reader.Reset();
    EXPECT_EQ("", DescribeStates(reader));
    // Only the kind and option letters are compared. A kind of 0 and no options show that the
    // circle's AC and LC did not survive Reset.
    EXPECT_EQ("0 .....", DescribeRecord(reader).substr(0, 7));
    EXPECT_EQ(2, reader.GetGrayState());
    int rotation = 3;
    WriteFile("next.utf", PageText("T 1,1 x\n"));
    ASSERT_NE(0, reader.Open("next.utf"));
    ASSERT_EQ(1, reader.ReadRecord(line));
    // With no tags on the new page, a text gets size 4 and runs horizontally, the start values
    // after Reset.
    EXPECT_EQ(4.0, reader.TextState().m_dSize);
    EXPECT_FALSE(reader.TextState().IsVertical());
    reader.GetRotate(rotation);
    EXPECT_EQ(3, rotation);
    reader.Close();
}

TEST_F(PageReader, PageSizeRotationAndOffsets) {
    // PSIZE is in millimetres: 254 mm is 254 / 25.4 * 72 = 720 points, and 127 mm is 360 points.
    WriteFile("page.utf", PageText("<HD PSIZE=254,127>\n<HD ROTATE=2>\nC 10,20 5\n"));
    // The offset is added to every point read. The centre 10,20 becomes 11.5,18, while the radius
    // 5 is not shifted.
    g_EpsEnv.SetOffset(1.5, -2);
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    std::string line;
    while (reader.ReadRecord(line)) {
    }
    double w = 0, h = 0;
    reader.GetPageSizePt(w, h);
    EXPECT_DOUBLE_EQ(720.0, w);
    EXPECT_DOUBLE_EQ(360.0, h);
    int rotation = 0;
    reader.GetRotate(rotation);
    EXPECT_EQ(2, rotation);
    ArcValues arc = reader.GetArcValues();
    EXPECT_EQ(11.5, arc.cx);
    EXPECT_EQ(18.0, arc.cy);
    EXPECT_EQ(5.0, arc.radius);
    // SetPoint0 takes the offset off again and stores six decimals. For example, 11.5 - 1.5 gives
    // "10.000000" and 18.25 + 2 gives "20.250000".
    reader.SetPoint0(11.5, 18.25);
    EXPECT_EQ("10.000000", reader.Record().NumberText(CDrawRecord::kX0));
    EXPECT_EQ("20.250000", reader.Record().NumberText(CDrawRecord::kY0));
    reader.Close();
}

// The colour choices of the reader for texts.
TEST_F(PageReader, TextColourChoice) {
    // The text colour CL is set once and the tint AM once. The texts differ only in their options
    // (none, TC, TA) and in the final white colour.
    WriteFile("page.utf", PageText("<TA CL=0,100,0,0>\nT 1,1 plain\nT TC 1,1 coloured\n<TA AM=50>\nT TA 1,1 a\n"
                                   "T TA 1,1 b\n<TA CL=0,0,0,0>\nT TC 1,1 white\n"));
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    std::string line;
    std::vector<std::string> ops;
    // Tag lines give no text record and are skipped. Each text records its colour kind, the result
    // of GetTextFillOp, and the operator it wrote.
    while (reader.ReadRecord(line)) {
        if (!reader.Record().HasKind(kKindText)) continue;
        const int kind = reader.TextColorKind();
        // op starts as "-" so a call that writes no operator shows as "-", as with the second text
        // sharing the same tint.
        std::string op = "-";
        const int r = reader.GetTextFillOp(op);
        ops.push_back(std::to_string(kind) + " " + std::to_string(r) + " " + op);
        // Clears the record so that the next text's options and fields start empty.
        reader.ClearFigure();
    }
    // A text without TC is black whatever CL says; the same tint twice is
    // chosen once; white counts as kind 2.
    EXPECT_EQ((std::vector<std::string>{"1 3 0 0 0 1 k", "0 2 0 1 0 0 k", "1 2 50 k", "1 0 -", "2 2 0 0 0 0 k"}),
              ops);
    reader.Close();
}

}  // namespace
