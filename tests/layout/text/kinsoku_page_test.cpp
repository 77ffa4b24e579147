// Line-break prohibition (kinsoku) on whole pages through OrlathMain4, each
// page file compared whole: a settings file saved with a byte-order mark,
// texts flowing in a group block whose next text would start a line with a
// forbidden line-head character, and lines cut into font pieces (the Dqv
// mode) whose break moves back past a piece's start.
//
// Style S sets 5 mm characters (1 em each in the table pitches) with a
// line pitch of 6 mm (LTYPE G,1).
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_ink.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;
using textpage::kStyleTags;

// The tables, a data link of the fields, style S with the lines given, the
// definitions given, one pattern of the entries given, a block of
// 100 x 40 mm at (10, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& styleLines,
                       const std::string& defs, const std::string& entries,
                       const std::string& header = "KINSOKUFILE=k.txt\n") {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  for (size_t i = 0; i < fields.size(); ++i) link += (i ? "," : "") + fields[i];
  return "<HEADER\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n" + link +
         "\n>\n<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n" + styleLines + ">\n" + defs +
         "<PATTERNDEF\nNAME=P\n" + entries + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

std::string Item(const std::string& name, const std::string& lines,
                 const char* type = "STANDARD") {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=" + type + "\n" + lines + "\n>\n";
}

struct NoBreakCase;

class KinsokuPage : public textpage::TextPageTest {
 protected:
  void TearDown() override {
    SetDqvMode(0);
    textpage::TextPageTest::TearDown();
  }
  // Each case's page whole, its ink drawn in its box and on no other text.
  void ExpectNoBreakPages(const std::vector<NoBreakCase>& cases);
};

}  // namespace

// A settings file written by an editor that puts a UTF-8 byte-order mark in
// front of its first line: that line ("H:」") still counts. Item A of 30 mm
// (six characters) holds "あいうえおか」き": 」 would begin the second line
// and is pulled into the first, which the page-file reader squeezes from
// 35 to 30 mm; き alone on the second line. The two lines stand at the
// bottom of the 20 mm box: 267 + 6 = 273 and 267. Without the mark's skip the
// first line read as the key "\xEF\xBB\xBFH" and nothing was forbidden.
TEST_F(KinsokuPage, SettingsFileWithAByteOrderMark) {
  for (const char* bom : {"", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(*bom ? "with the mark" : "without");
    runtest::WriteFile("k.txt", std::string(bom) + "H:」\r\n");
    const std::string def =
        Definition({"A"}, "KINSOKU=1\n",
                   Item("IA", "STYLEREF=S\nSIZE=30,20\nXPOS=0,L,P,L\nYPOS=0,T,P,T"),
                   "ITEMSET=A,IA\n");
    ASSERT_EQ(Run(def, "あいうえおか」き\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                          L("<TA BP=BL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
                          L("<TA TT=T,R=30>") + L("T 10,273 あいうえおか」") + L("<TA TT=0>") +
                          L("T 10,267 き"));
    EXPECT_EQ(Log(), "");
  }
}

namespace {

// Text items IA, IB and IC of style S flowing in the block item BK
// (GTYPE 2, ITEMGAP 2, 30 x 20 mm, its top-left corner at (15, 282)): IA at
// BK's top-left corner, IB after IA, IC after IB; more lines of each.
std::string FlowDefinition(const std::string& more = "") {
  auto item = [&more](const char* name, const char* pos) {
    return Item(name, more + "STYLEREF=S\nSIZE=30,20\n" + pos);
  };
  return Definition({"A", "B", "C"}, "KINSOKU=11\n",
                    item("IA", "XPOS=0,L,P,L\nYPOS=0,T,P,T") +
                        item("IB", "XPOS=0,L,A,R\nYPOS=0,T,A,T") +
                        item("IC", "XPOS=0,L,B,R\nYPOS=0,T,B,T") +
                        Item("BK",
                             "XPOS=5,L,P,L\nYPOS=-5,T,P,T\nSIZE=30,20\nGTYPE=2\nITEMGAP=2\n"
                             "<ITEMLINE\nITEMSET=A,IA\nITEMSET=B,IB\nITEMSET=C,IC\n>",
                             "BLOCK"),
                    "BLKITEM=BK\n");
}

}  // namespace

// A text that would begin a line of the flow with a forbidden line-head
// character keeps that character on the line before, after the text that
// filled it, as kinsoku keeps it inside one text; the page-file reader
// squeezes it into the room left. Lines stand 6 mm apart from the top of
// the flow (282): bottoms at 277 and 271.
//   "あいうえお" 0-25, "」かき" from 27: 」 (27-32) passes the 30 mm and
//   would start the next line: it stays at 27, squeezed to 3 mm; かき and
//   さ go on at the next line's start. It was "」かき" / "さ" on line 2.
//   "あいうえ" 0-20, "か" 22-27, "、さし" from 29: 、 stays at 29 squeezed
//   to 1 mm; さし starts the next line.
TEST_F(KinsokuPage, FlowKeepsALineHeadCharacterOnTheLineBefore) {
  runtest::WriteFile("k.txt", "H:」、\r\n");
  ASSERT_EQ(Run(FlowDefinition(), "あいうえお,」かき,さ\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あいうえお") + L("<TA TT=T,R=3>") +
                        L("T 42,277 」") + L("<TA TT=0>") + L("T 15,271 かき") +
                        L("T 27,271 さ"));
  EXPECT_EQ(Log(), "");
  ASSERT_EQ(Run(FlowDefinition(), "あいうえ,か,、さし\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kStyleTags + L("T 15,277 あいうえ") + L("T 37,277 か") +
                        L("<TA TT=T,R=1>") + L("T 44,277 、") + L("<TA TT=0>") +
                        L("T 15,271 さし"));
  EXPECT_EQ(Log(), "");
}

// SetDqvMode(2) cuts each line where the font class changes (FONTE 2: the
// Latin letters are a piece of their own), and the line's break is decided
// on the whole line as the fit decides it: 「 may not end a line, so the
// break before え moves back past the start of the piece 「えお」か to the
// end of ABC. Item A of 20 mm, 4 mm characters (in font 1 A 2.41 mm, B
// and C 3 mm). The pieces broke one by one, and the first line ended with
// 「 (squeezed), the second began with えお.
TEST_F(KinsokuPage, FontPiecesBreakWhereTheWholeLineBreaks) {
  runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  runtest::WriteFile("k.txt", "T:「\r\n");
  const std::string def =
      Definition({"A"}, "KINSOKU=11\nFONTE=2\nCSIZE=4\n",
                 Item("IA", "STYLEREF=S\nSIZE=20,20\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL"),
                 "ITEMSET=A,IA\n");
  const std::string tags = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                           L("<TA SZ=4>");
  // Without the Dqv mode: one piece a line.
  ASSERT_EQ(Run(def, "あいうABC「えお」かき\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + tags + L("<TA F_E=2>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L("T 10,287 あいうABC") + L("T 10,279 「えお」か") + L("T 10,271 き"));
  EXPECT_EQ(Log(), "");
  // In the Dqv mode ABC is set in font "2_E" (2 mm a letter here): あいう
  // and ABC end at 18 mm, 「 would end at 22, within the 2 mm a line may
  // pass its 20.
  SetDqvMode(2);
  ASSERT_EQ(Run(def, "あいうABC「えお」かき\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + tags + L("<TA CP=0.00>") + L("<TA TT=0>") + L("T 10,287 あいう") +
                        L("<TA F=2_E>") + L("T 22,287 ABC") + L("<TA F=1>") +
                        L("T 10,279 「えお」か") + L("T 10,271 き"));
  EXPECT_EQ(Log(), "");
}

// The same for a continuation (LASTITEM) that goes on after its related
// text: A "あいうえおかきくけこさ" ends at 55 of its 60 mm (x 10 to 65), B
// goes on 3 mm after it; its 」 (58-63) passes the line and stays there,
// squeezed to 2 mm; かき begin the line below. It was "」かき" on the line
// below.
TEST_F(KinsokuPage, ContinuationKeepsALineHeadCharacterAfterTheRelatedText) {
  runtest::WriteFile("k.txt", "H:」\r\n");
  const std::string def = Definition(
      {"A", "B"}, "KINSOKU=1\n",
      Item("IA", "STYLEREF=S\nSIZE=60,12\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL",
           "STANDARD,TOP") +
          Item("IB", "STYLEREF=S\nSIZE=60,12\nLASTITEM=A,Y,3,0", "STANDARD,CONT"),
      "ITEMSET=A,IA\nITEMSET=B,IB\n");
  ASSERT_EQ(Run(def, "あいうえおかきくけこさ,」かき\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                        L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L("T 10,287 あいうえおかきくけこさ") + L("<TA TT=T,R=2>") +
                        L("T 68,287 」") + L("<TA TT=0>") + L("T 10,281 かき"));
  EXPECT_EQ(Log(), "");
}

namespace {

// Items A and B of 30 mm lines (six characters of style S; vertically of
// style V), B a continuation 0 mm after A's text; more lines of both.
std::string ContinuationItems(bool tate, const char* textPos, const std::string& more = "") {
  const std::string style = tate ? "V" : "S";
  const std::string size = tate ? "SIZE=18,30\n" : "SIZE=30,18\n";
  return (tate ? "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=1\nTY=T\n>\n"
               : std::string()) +
         Item("IA", more + "STYLEREF=" + style + "\n" + size +
                        "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=" + textPos,
              "STANDARD,TOP") +
         Item("IB", more + "STYLEREF=" + style + "\n" + size + "LASTITEM=A," +
                        (tate ? "T" : "Y") + ",0,0",
              "STANDARD,CONT");
}

}  // namespace

// A text that goes on after another text's full line (a continuation after
// its related text, the next text of a group block's flow) and begins with
// a character that may not begin a line, or with a half-width character,
// begins the next line: no room is left on the line for it. Before, the
// character was set after the full line, past the box (・ at 40 of a box
// ending at 40), unsqueezed. A row of six 5 mm characters fills the
// 30 mm line; a line of the flow or of A is 6 mm deep.
TEST_F(KinsokuPage, ALineHeadOrHalfWidthCharacterAfterAFullLineBeginsTheNext) {
  runtest::WriteFile("k.txt", "H:、」・ー\r\n");
  const struct {
    const char* label;
    std::string def;
    const char* kbp;   // the direction (Y or T) and the base point of the pages' text
    const char* data;  // two records, a page each
    std::string pages[2];
  } cases[] = {
      {"continuation, from the top left",
       Definition({"A", "B"}, "KINSOKU=1\n", ContinuationItems(false, "TL"),
                  "ITEMSET=A,IA\nITEMSET=B,IB\n"),
       "YTL", "あいうえおか,・かき\nあいうえおか,4かき\n",
       {L("T 10,287 あいうえおか") + L("T 10,281 ・かき"),
        L("T 10,287 あいうえおか") + L("T 10,281 4かき")}},
      {"continuation, from the bottom right",
       Definition({"A", "B"}, "KINSOKU=1\n", ContinuationItems(false, "BR"),
                  "ITEMSET=A,IA\nITEMSET=B,IB\n"),
       "YBR", "あいうえおか,・かき\nあいうえおか,4かき\n",
       {L("T 40,275 あいうえおか") + L("T 40,269 ・かき"),
        L("T 40,275 あいうえおか") + L("T 40,269 4かき")}},
      {"vertical continuation, from the top right",
       Definition({"A", "B"}, "KINSOKU=1\n", ContinuationItems(true, "TR"),
                  "ITEMSET=A,IA\nITEMSET=B,IB\n"),
       "TTR", "あいうえおか,ーかき\nあいうえおか,4かき\n",
       {L("T 28,287 あいうえおか") + L("T 22,287 ーかき"),
        L("T 28,287 あいうえおか") + L("T 22,287 4かき")}},
      {"group flow", FlowDefinition(), "YBL", "あいうえおか,」かき,さ\nあいうえおか,4かき,さ\n",
       {L("T 15,277 あいうえおか") + L("T 15,271 」かき") + L("T 32,271 さ"),
        L("T 15,277 あいうえおか") + L("T 15,271 4かき") + L("T 29.5,271 さ")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(Run(c.def, c.data), 0) << Log();
    const std::string tags = L("<TA F=1>") + L(std::string("<TA K=") + c.kbp[0] + ">") +
                             L("<TA CH=0>") + L(std::string("<TA BP=") + (c.kbp + 1) + ">") +
                             L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
    EXPECT_EQ(Page(), kHead + tags + c.pages[0]);
    EXPECT_EQ(pagerun::ReadIfThere("P002.utf"), kHead + tags + c.pages[1]);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(10, 276, 20, 281), 60) << "the continuation's line is drawn";
      EXPECT_EQ(img.Darkest(40.5, 270, 60, 292), 255) << "nothing right of the box";
    }
  }
}

// A continuation, or the next text of a group block's flow, that begins
// with a no-break run (NOTBREAK2) which has no room after the text before
// goes to the line below whole, where it has the whole line. Before, the
// run of a continuation was taken for one longer than a line and broken
// like text: 4 stood after A's full line, past the box (at 40 of a box
// ending at 40), か after あいうえお.
TEST_F(KinsokuPage, NoBreakRunBeginningATextAfterAnotherGoesBelowWhole) {
  runtest::WriteFile("k.txt", "H:、」・ー\r\n");
  const struct {
    const char* label;
    bool tate;
    const char* textPos;
    std::string pages[2];
  } cases[] = {
      {"group flow", false, "BL",
       {L("T 15,277 あいうえおか") + L("T 15,271 4-5あ") + L("T 29.5,271 さ"),
        L("T 15,277 あいうえお") + L("T 15,271 かきくけ") + L("T 37,271 さ")}},
      {"horizontal", false, "TL",
       {L("T 10,287 あいうえおか") + L("T 10,281 4-5あ"),
        L("T 10,287 あいうえお") + L("T 10,281 かきくけ")}},
      {"vertical", true, "TR",
       {L("T 28,287 あいうえおか") + L("T 22,287 4-5あ"),
        L("T 28,287 あいうえお") + L("T 22,287 かきくけ")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const bool flow = &c == &cases[0];
    const std::string def =
        flow ? FlowDefinition("NOTBREAK2=＃\n")
             : Definition({"A", "B"}, "KINSOKU=1\n",
                          ContinuationItems(c.tate, c.textPos, "NOTBREAK2=＃\n"),
                          "ITEMSET=A,IA\nITEMSET=B,IB\n");
    ASSERT_EQ(Run(def, flow ? "あいうえおか,＃4-5＃あ,さ\nあいうえお,＃かきく＃け,さ\n"
                            : "あいうえおか,＃4-5＃あ\nあいうえお,＃かきく＃け\n"),
              0)
        << Log();
    const std::string tags = L("<TA F=1>") + L(c.tate ? "<TA K=T>" : "<TA K=Y>") +
                             L("<TA CH=0>") + L(std::string("<TA BP=") + c.textPos + ">") +
                             L("<TA SZ=5>") + L("<TA CP=0.00>") + L("<TA TT=0>");
    EXPECT_EQ(Page(), kHead + tags + c.pages[0]);
    EXPECT_EQ(pagerun::ReadIfThere("P002.utf"), kHead + tags + c.pages[1]);
    EXPECT_EQ(Log(), "");
  }
}

// The rules read the characters of a line, not its markup: with T:「（ in
// the settings (KINSOKU=3) and eight characters a line (A, 40 mm of 5 mm
// characters; vertically 40 mm down), a bracket that would end a line
// begins the next one also when an inline style opens or closes around it
// or a label of the Dqv main mode follows it, taking the markup right
// before it along. The line's width is that of its characters at their
// sizes (the 4 mm （ goes with the line below). Before, the rules stepped
// through the markup's bytes as characters: the bracket stayed at the line's
// end.
TEST_F(KinsokuPage, ABracketBeforeOrInsideMarkupBeginsTheNextLine) {
  runtest::WriteFile("k.txt", "H:」）\r\nT:「（\r\n");
  runtest::WriteFile("spacepit.tbl", "");
  const struct {
    bool dqv;   // through DqvVuskMain (its labels)
    bool tate;
    const char* value;
    std::string lines;
  } cases[] = {
      {false, false, "あいうえおかき（けこ", L("T 10,287 あいうえおかき") + L("T 10,281 （けこ")},
      {false, false, "あいうえおかき［M4］（［けこ",
       L("T 10,287 あいうえおかき") + L("<TA SZ=4.00>") + L("T 10,281 （") + L("<TA SZ=5.00>") +
           L("T 14,281 けこ")},
      {false, false, "あいうえおかき（［F2］けこ",
       L("T 10,287 あいうえおかき") + L("T 10,281 （") + L("<TA F=2>") + L("T 15,281 けこ") +
           L("<TA F=1>")},
      {false, false, "あいうえおかき［M4］「［けこ",
       L("T 10,287 あいうえおかき") + L("<TA SZ=4.00>") + L("T 10,281 「") + L("<TA SZ=5.00>") +
           L("T 14,281 けこ")},
      {false, true, "あいうえおかき［M4］（［けこ",
       L("T 50,287 あいうえおかき") + L("<TA SZ=4.00>") + L("T 44,287 （") + L("<TA SZ=5.00>") +
           L("T 44,283 けこ")},
      {false, true, "あいうえおかき［Y］（［けこ",
       L("T 50,287 あいうえおかき") + L("<TA K=Y>") + L("T 44,287 （") + L("<TA K=T>") +
           L("T 44,282 けこ")},
      {true, false, "あいうえおかき（￥文字サイズ（4）けこ",
       L("T 10,287 あいうえおかき") + L("T 10,281 （") + L("<TA SZ=4.00>") + L("T 15,281 けこ") +
           L("<TA SZ=5.00>")},
      {true, false, "あいうえおかき「￥長体（20）けこ",
       L("T 10,287 あいうえおかき") + L("T 10,281 「") + L("<TA CH=C,R=0.8>") + L("T 15,281 けこ") +
           L("<TA CH=0>")},
  };
  const std::string styles = "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nTY=T\n>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.tate ? " vertical" : "") + (c.dqv ? " Dqv" : ""));
    const std::string def = Definition(
        {"A"}, "KINSOKU=3\n",
        styles + Item("IA", std::string(c.tate ? "STYLEREF=V\nSIZE=40,40\nTEXTPOS=TR\n"
                                               : "STYLEREF=S\nSIZE=40,20\nTEXTPOS=TL\n") +
                                "XPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］"),
        "ITEMSET=A,IA\n");
    if (c.dqv) {
      runtest::WriteFile("text.def", pagerun::Crlf(def));
      runtest::WriteFile("text.csv", std::string(c.value) + "\n");
      ASSERT_EQ(DqvVuskMain(const_cast<char*>("text.def"), const_cast<char*>("text.csv"), "", 0, nullptr, 1,
                            0, const_cast<char*>("")),
                0)
          << Log();
    } else {
      ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    }
    const std::string tags = L("<TA F=1>") + L(c.tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                             L(c.tate ? "<TA BP=TR>" : "<TA BP=TL>") + L("<TA SZ=5>") + L("<TA CP=0.00>") +
                             L("<TA TT=0>");
    const std::string tail =
        c.dqv ? L("<HD BLKINFO=10.00,247.00,100.00,40.00,0>") + L("<HD BLKKEY>") : std::string();
    const std::string page = Page();
    EXPECT_EQ(page, kHead + tags + c.lines + tail);
    EXPECT_EQ(Log(), "");
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
}

// A line fitted to its box (a deformed style in a box of defined length,
// condensed or flattened across the line) whose bracket goes to the next
// line with markup around it spreads over the gaps between the characters
// it keeps, the markup not counted as characters: its pieces end at the
// box's end. Before, the markup taken along was counted off the line's
// characters (［M4］（［ as six), so that each gap took more of the spread:
// the pieces ran up to 13 mm past the box. Horizontally and vertically,
// with a piece set across the line, the bracket inside an inline style and
// before one.
TEST_F(KinsokuPage, ALineFittedToItsBoxCountsItsCharactersNotTheMarkupPushedOn) {
  runtest::WriteFile("k.txt", "H:」）\r\nT:「（\r\n");
  runtest::WriteFile("spacepit.tbl", "");
  const struct {
    bool tate;
    const char* value;
    std::string lines;
  } cases[] = {
      {false, "あいう［T］12［えおか［M4］（［けこ",
       L("<TA TT=T,R=16.6667>") + L("T 10,287 あいう") + L("<TA K=T>") + L("<TA TT=0>") +
           L("T 27.5,287 12") + L("<TA K=Y>") + L("<TA TT=T,R=16.6667>") + L("T 33.3333,287 えおか") +
           L("<TA SZ=4.00>") + L("<TA TT=T,R=4>") + L("T 10,283.5 （") + L("<TA SZ=5.00>") +
           L("<TA TT=T,R=23>") + L("T 27,283.5 けこ")},
      {false, "あいう［T］12［えおか（［M4］けこ［",
       L("<TA TT=T,R=16.6667>") + L("T 10,287 あいう") + L("<TA K=T>") + L("<TA TT=0>") +
           L("T 27.5,287 12") + L("<TA K=Y>") + L("<TA TT=T,R=16.6667>") + L("T 33.3333,287 えおか") +
           L("<TA TT=T,R=5>") + L("T 10,283.5 （") + L("<TA SZ=4.00>") + L("<TA TT=T,R=21.5>") +
           L("T 28.5,283.5 けこ") + L("<TA SZ=5.00>") + L("<TA TT=0>")},
      {true, "あいう［Y］12［えおか［M4］（［けこ",
       L("<TA TT=T,R=16.6667>") + L("T 50,287 あいう") + L("<TA K=Y>") + L("<TA TT=0>") +
           L("T 50,269.5 12") + L("<TA K=T>") + L("<TA TT=T,R=16.6667>") + L("T 50,263.6667 えおか") +
           L("<TA SZ=4.00>") + L("<TA TT=T,R=4>") + L("T 46.5,287 （") + L("<TA SZ=5.00>") +
           L("<TA TT=T,R=23>") + L("T 46.5,270 けこ")},
      {true, "あいう［Y］12［えおか（［M4］けこ［",
       L("<TA TT=T,R=16.6667>") + L("T 50,287 あいう") + L("<TA K=Y>") + L("<TA TT=0>") +
           L("T 50,269.5 12") + L("<TA K=T>") + L("<TA TT=T,R=16.6667>") + L("T 50,263.6667 えおか") +
           L("<TA TT=T,R=5>") + L("T 46.5,287 （") + L("<TA SZ=4.00>") + L("<TA TT=T,R=21.5>") +
           L("T 46.5,268.5 けこ") + L("<TA SZ=5.00>") + L("<TA TT=0>")},
  };
  const std::string styles =
      "<STYLEDEF\nNAME=SH\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nCH=H,0.5\n>\n"
      "<STYLEDEF\nNAME=SV\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nTY=T\nCH=C,0.5\n>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.tate ? " vertical" : ""));
    const std::string def = Definition(
        {"A"}, "KINSOKU=3\n",
        styles + Item("IA", std::string(c.tate ? "STYLEREF=SV\nSIZE=40,40\nTEXTPOS=TR\n"
                                               : "STYLEREF=SH\nSIZE=40,20\nTEXTPOS=TL\n") +
                                "XPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］"),
        "ITEMSET=A,IA\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    const std::string tags = L("<TA F=1>") + L(c.tate ? "<TA K=T>" : "<TA K=Y>") +
                             L(c.tate ? "<TA CH=C,R=0.5>" : "<TA CH=H,R=0.5>") +
                             L(c.tate ? "<TA BP=TR>" : "<TA BP=TL>") + L("<TA SZ=5>") + L("<TA CP=0.00>");
    const std::string page = Page();
    EXPECT_EQ(page, kHead + tags + c.lines);
    EXPECT_EQ(Log(), "");
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
}

namespace {

// A text item of 5 mm characters, KINSOKU 3 with the line-end rules of
// k.txt, NOTBREAK2 ＃ and CTRLCHAR ［］: 40 x 20 mm (eight characters to a
// line) or, vertical, 29 x 40 mm, at the block's corner, TEXTPOS pos.
struct NoBreakCase {
  bool tate;
  const char* pos;
  const char* value;
  std::string lines;  // the page's text lines after the style tags
};

}  // namespace

void KinsokuPage::ExpectNoBreakPages(const std::vector<NoBreakCase>& cases) {
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  runtest::WriteFile("spacepit.tbl", "");
  const std::string styles =
      "<STYLEDEF\nNAME=SH\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\n>\n"
      "<STYLEDEF\nNAME=SV\nFONT=1\nCSIZE=5\nLTYPE=G,1\nKINSOKU=3\nTY=T\n>\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.tate ? " vertical " : " ") + c.pos);
    const std::string def = Definition(
        {"A"}, "KINSOKU=3\n",
        styles + Item("IA", std::string(c.tate ? "STYLEREF=SV\nSIZE=29,40\n" : "STYLEREF=SH\nSIZE=40,20\n") +
                                "TEXTPOS=" + c.pos + "\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nCTRLCHAR=［］\nNOTBREAK2=＃"),
        "ITEMSET=A,IA\n", "KINSOKUFILE=k.txt\nTEXTBOX=1\n");
    ASSERT_EQ(Run(def, std::string(c.value) + "\n"), 0) << Log();
    const std::string box = c.tate ? L("<TA BX=10,247 39,287 BL>") : L("<TA BX=10,267 50,287 BL>");
    const std::string tags = L("<TA F=1>") + L(c.tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                             L(std::string("<TA BP=") + c.pos + ">") + L("<TA SZ=5>") + L("<TA CP=0.00>");
    const std::string page = Page();
    EXPECT_EQ(page, kHead + box + tags + c.lines);
    EXPECT_EQ(Log(), "");
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
}

// A no-break run (NOTBREAK2 ＃...＃) closes on the line, and the character
// after it does not fit; the line-end rules would end the line before the
// run's last character, （, which may not end a line, so splitting the
// run. The run goes to the next line whole, as a run past the line's end
// does; a run that began the line has nowhere to go and is broken there.
// The piece ［T］12［ (［Y］ in vertical writing) is set across the line, one
// character long.
// It was: a line after the run's first part holding （ alone, the rest
// after it taken as a new run, so four lines where three were room (the
// record logged as an overflow and not set, -99); in vertical writing
// with the piece the fit counted four columns while the output set three,
// which stood a column off their place (from x 28, not 22).
TEST_F(KinsokuPage, ANoBreakRunTheLineEndRulesWouldSplitGoesToTheNextLineWhole) {
  const std::string across = L("<TA TT=0>");
  ExpectNoBreakPages({
      {false, "TL", "マンション＃あい（＃美咲花子あいうえおかきく",
       across + L("T 10,287 マンション") + L("T 10,281 あい（美咲花子あ") + L("T 10,275 いうえおかきく")},
      {false, "TL", "［T］12［マンション＃あ（＃美咲花子あいうえおかきく",
       L("<TA K=T>") + across + L("T 10,287 12") + L("<TA K=Y>") + L("T 15,287 マンション") +
           L("T 10,281 あ（美咲花子あい") + L("T 10,275 うえおかきく")},
      {false, "BR", "［T］12［マンション＃あ（＃美咲花子あいうえおかきく",
       L("<TA K=T>") + across + L("T 25,279 12") + L("<TA K=Y>") + L("T 50,279 マンション") +
           L("T 50,273 あ（美咲花子あい") + L("T 50,267 うえおかきく")},
      {true, "TL", "［Y］12［マンション＃あ（＃美咲花子あいうえおかきく",
       L("<TA K=Y>") + across + L("T 22,287 12") + L("<TA K=T>") + L("T 22,282 マンション") +
           L("T 16,287 あ（美咲花子あい") + L("T 10,287 うえおかきく")},
      {true, "TR", "マンション＃あい（＃美咲花子あいうえおかきく",
       across + L("T 39,287 マンション") + L("T 33,287 あい（美咲花子あ") + L("T 27,287 いうえおかきく")},
      {false, "TL", "＃あいうえおかき（＃美咲花子",
       across + L("T 10,287 あいうえおかき") + L("T 10,281 （美咲花子")},
      {true, "TL", "＃あいうえおかき（＃美咲花子",
       across + L("T 16,287 あいうえおかき") + L("T 10,287 （美咲花子")},
  });
}

// A no-break run goes to the next line whole (it does not fit in what is
// left of the line, or the line-end rules would split it, above): the
// line-end rules apply at its start as at any break outside a run, and
// the characters before it that may not end a line (「, and （ after it) go
// with it. They ended the line before.
TEST_F(KinsokuPage, ANoBreakRunGoingToTheNextLineTakesTheCharactersThatMayNotEndOneWithIt) {
  const std::string tt = L("<TA TT=0>");
  ExpectNoBreakPages({
      // The run past the line's end.
      {false, "TL", "あいうえお「＃かきく＃けこさしす",
       tt + L("T 10,287 あいうえお") + L("T 10,281 「かきくけこさし") + L("T 10,275 す")},
      {true, "TR", "あいうえお「＃かきく＃けこさしす",
       tt + L("T 39,287 あいうえお") + L("T 33,287 「かきくけこさし") + L("T 27,287 す")},
      {false, "TL", "あいうえ「（＃かきくけ＃こさしす",
       tt + L("T 10,287 あいうえ") + L("T 10,281 「（かきくけこさ") + L("T 10,275 しす")},
      // The run the line-end rules would split.
      {false, "TL", "あいうえ「＃おか（＃きくけこさし",
       tt + L("T 10,287 あいうえ") + L("T 10,281 「おか（きくけこ") + L("T 10,275 さし")},
      {true, "TL", "あいうえ「＃おか（＃きくけこさし",
       tt + L("T 22,287 あいうえ") + L("T 16,287 「おか（きくけこ") + L("T 10,287 さし")},
  });
}
