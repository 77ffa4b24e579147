// Leaders and rule items through orlath-run --eps, many on one page: leader
// runs of half-width katakana, and diagonal rules whose end lies left of or
// below their start. Each page file is compared whole, the EPS renders
// without an error, and the ink stands where the items say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

std::string L(const std::string& line) { return line + "\r\n"; }

// One page of 210 x 297 mm whose block covers it: the field names given,
// the item definitions and the pattern's entries.
std::string Definition(const std::string& fields, const std::string& defs, const std::string& sets) {
    std::size_t count = 1;
    for (char c : fields) count += c == ',';
    return "<HEADER\nERRMODE=1\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
           "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"" + std::to_string(count) + ")\nITEM=" + fields + "\n>\n"
           "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=3\nMAXLNO=1\n>\n" + defs +
           "<BLOCKDEF\nNAME=BODY\nSIZE=210,297\nPATTERNREF=P\n>\n<PATTERNDEF\nNAME=P\n" + sets +
           ">\n<PAGEDEF\nSIZE=210,297\nOUTFILE=R%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=0,L,P,L\nYPOS=0,B,P,B\n"
           "ARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
}

// A text item of field name of the size given whose lower-left corner is
// (x, y).
std::string Text(const std::string& name, double x, double y, const std::string& size) {
    return "<ITEMDEF\nNAME=I" + name + "\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=" + size + "\nXPOS=" + std::to_string(x) +
           ",L,P,L\nYPOS=" + std::to_string(y) + ",B,P,B\n>\n";
}

std::string Repeat(const std::string& unit, std::size_t n) {
    std::string run;
    for (std::size_t i = 0; i < n; ++i) run += unit;
    return run;
}

// The lines of a rule item with the items A and B it names made those of
// cell n (A0, B0, ...).
std::string OfCell(std::string rule, const std::string& n) {
    for (const char* item : {",A,", ",B,"})
        for (std::size_t at = rule.find(item); at != std::string::npos; at = rule.find(item, at + 1))
            rule.replace(at, 3, std::string(",") + item[1] + n + ",");
    return rule;
}

class LeadersAndRules : public OwnPages {};

// Leaders from x 10 to 3 mm short of a number whose text starts at x 186:
// 173 mm. A half-width katakana is one byte of the host's code page, as "."
// is: it takes half the pitch of the 2 mm style, 173 characters, where a
// full-width "・" takes 86 (they took 86, and the row ended halfway); a
// leader text of a half-width katakana and "." takes the whole pitch. At
// 0.3 mm the run stops at 511 bytes of the host's code page: 511 half-width
// katakana (it stopped at 255), 255 "・".
TEST_F(LeadersAndRules, HalfWidthKatakanaLeadersRunToTheirEnd) {
    struct Case {
        const char* ch;
        const char* size;
        std::size_t count;
        double unit;  // mm a repetition takes
    };
    const Case cases[] = {
        {".", "2", 173, 1},     {"･", "2", 173, 1},      {"ｰ", "2", 173, 1},     {"｡", "2", 173, 1},
        {"ｱ", "2", 173, 1},     {"ﾝ", "2", 173, 1},      {"ﾟ", "2", 173, 1},     {"・", "2", 86, 2},
        {"ｰ.", "2", 86, 2},     {".", "0.3", 511, 0.15}, {"ｰ", "0.3", 511, 0.15}, {"･", "0.3", 511, 0.15},
        {"・", "0.3", 255, 0.3},
    };
    std::string fields, defs, sets, record;
    std::string page = L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string n = std::to_string(i), y = std::to_string(280 - 12 * static_cast<int>(i));
        fields += (i ? ",N" : "N") + n + ",L" + n;
        defs += Text("N" + n, 186, 280 - 12.0 * i, "14,4") + "<ITEMDEF\nNAME=LD" + n +
                "\nTYPE=LEADER\n<STYLEDEF\nFONT=1\nCSIZE=" + c.size + "\n>\nLEADERATTR=N" + n + "," + c.ch +
                ",3\nXPOS=10,L,P,L\nYPOS=" + y + ",B,P,B\n>\n";
        sets += "ITEMSET=N" + n + ",IN" + n + "\nITEMSET=L" + n + ",LD" + n + "\n";
        record += (i ? "," : "") + n + ",";
        page += L("<TA BP=BL>") + L("<TA SZ=3>") + (i ? "" : L("<TA CP=0.00>") + L("<TA TT=0>")) +
                L("T 186," + y + " " + n) + L("<TA BP=BL>") + L(std::string("<TA SZ=") + c.size + ">") +
                L("T 10," + y + " " + Repeat(c.ch, c.count));
    }
    const JobRun run = Run(Definition(fields, defs, sets), record + "\n");
    EXPECT_EQ(page, ReadFile(run.PageFile(run.pages[0])));
    EXPECT_EQ("", ErrLog(run));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.ch) + " " + c.size);
        const double y = 280 - 12.0 * i, end = 10 + c.count * c.unit;
        // Ink up to the run's end, none after it up to the number.
        EXPECT_LE(img.Darkest(end - 3, y - 0.5, end - 0.2, y + 2), 160) << "the run's end at " << end;
        EXPECT_GE(img.Darkest(end + 0.6, y - 0.5, 185.4, y + 2.5), 235) << "after the run";
    }
}

// Rule items between a text item A (15 x 5 mm) at the lower left of its
// cell and a text item B at its upper right (45..60 x 40..45 mm from the
// cell's corner), whose start and end points are corners of A and B: the
// diagonal from A's upper-right corner (15, 5) to B's lower-left corner
// (45, 40) reversed on y only (from (15, 5) up to (45, 40), its box placed by
// its top), on x only, on both or on neither, the first also dashed; a
// vertical and a horizontal rule reversed; a frame reversed on y. Every
// diagonal runs between its two points (reversed on one axis it ran along
// the other diagonal, from (15, 40) to (45, 5)); a rule whose box is turned
// over runs from its end to its start, as it always has; the straight rules
// and the frame are as they always were.
TEST_F(LeadersAndRules, RulesRunBetweenTheirPointsWhicheverAxesAreReversed) {
    struct Case {
        const char* what;
        const char* rule;
        std::string drawn;  // the rule's lines; the cells' corners are (10, 230), (75, 230), ...
    };
    const Case cases[] = {
        {"diagonal reversed on y", "SXPOS=0,L,A,R\nSYPOS=0,T,A,T\nEXPOS=0,R,B,L\nEYPOS=0,B,B,B\n",
         L("<LA W=0.1>") + L("L LC 55,270 25,235")},
        {"diagonal reversed on x", "SXPOS=0,L,B,L\nSYPOS=0,T,B,B\nEXPOS=0,R,A,R\nEYPOS=0,B,A,T\n",
         L("L LC 90,235 120,270")},
        {"diagonal reversed on both", "SXPOS=0,L,B,L\nSYPOS=0,B,B,B\nEXPOS=0,R,A,R\nEYPOS=0,T,A,T\n",
         L("L LC 155,235 185,270")},
        {"diagonal reversed on neither", "SXPOS=0,L,A,R\nSYPOS=0,B,A,T\nEXPOS=0,R,B,L\nEYPOS=0,T,B,B\n",
         L("L LC 25,180 55,215")},
        {"dashed diagonal reversed on y",
         "SXPOS=0,L,A,R\nSYPOS=0,T,A,T\nEXPOS=0,R,B,L\nEYPOS=0,B,B,B\nWIDTH=0.3\nLNTYPE=1,1,0.5\n",
         L("<LA W=0.3>") + L("<LA T=1,1,0.5>") + L("L LC 120,215 90,180")},
        {"vertical rule reversed", "SXPOS=0,L,A,R\nSYPOS=0,B,B,B\nEXPOS=0,R,A,R\nEYPOS=0,T,A,T\n",
         L("<LA W=0.1>") + L("<LA T=0>") + L("L LC 155,180 155,215")},
        {"horizontal rule reversed", "SXPOS=0,L,B,L\nSYPOS=0,B,A,B\nEXPOS=0,R,A,R\nEYPOS=0,B,A,B\n",
         L("L LC 25,120 55,120")},
        {"frame reversed on y", "TYPE=2\nSXPOS=0,L,A,R\nSYPOS=0,T,A,T\nEXPOS=0,R,B,L\nEYPOS=0,B,B,B\n",
         L("PL C LC") + L("90,160") + L("120,160") + L("120,125") + L("90,125") + L("90,160") + L("PLEND")},
    };
    std::string fields, defs, sets, record;
    std::string page = L("<HD PSIZE=210,297>") + L("<HD RGB=0>") + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                       L("<TA BP=BL>") + L("<TA SZ=3>") + L("<TA CP=0.00>") + L("<TA TT=0>");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string n = std::to_string(i);
        const int cx = 10 + 65 * static_cast<int>(i % 3), cy = 230 - 55 * static_cast<int>(i / 3);
        fields += (i ? "," : "") + ("A" + n + ",B" + n + ",K" + n);
        defs += Text("A" + n, cx, cy, "15,5") + Text("B" + n, cx + 45, cy + 40, "15,5") + "<KEIITEM\nNAME=K" + n +
                "\n" + OfCell(cases[i].rule, n) + "BCOLOR=0,0,0,100\n>\n";
        sets += "ITEMSET=A" + n + ",IA" + n + "\nITEMSET=B" + n + ",IB" + n + "\nITEMSET=K" + n + ",K" + n + "\n";
        record += (i ? "," : "") + std::string("a,b,");
        page += L("T " + std::to_string(cx) + "," + std::to_string(cy) + " a") +
                L("T " + std::to_string(cx + 45) + "," + std::to_string(cy + 40) + " b") + cases[i].drawn;
    }
    const JobRun run = Run(Definition(fields, defs, sets), record + "\n");
    EXPECT_EQ(page, ReadFile(run.PageFile(run.pages[0])));
    EXPECT_EQ("", ErrLog(run));
    const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
    ASSERT_GT(img.width, 0);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].what);
        const double cx = 10 + 65.0 * (i % 3), cy = 230 - 55.0 * (i / 3);
        // A quarter and three quarters along the diagonal, and along the
        // other diagonal.
        EXPECT_LE(img.Darkest(cx + 21.5, cy + 12.75, cx + 23.5, cy + 14.75), 128) << "on the diagonal";
        EXPECT_LE(img.Darkest(cx + 36.5, cy + 30.25, cx + 38.5, cy + 32.25), 128) << "on the diagonal";
        EXPECT_GE(img.Darkest(cx + 21.5, cy + 30.25, cx + 23.5, cy + 32.25), 235) << "off it";
        EXPECT_GE(img.Darkest(cx + 36.5, cy + 12.75, cx + 38.5, cy + 14.75), 235) << "off it";
    }
}

}  // namespace
