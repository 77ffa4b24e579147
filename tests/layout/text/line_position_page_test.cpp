// Where the lines of a text item stand and how they are spread, on whole
// pages through OrlathMain4, each page file compared whole: lines of a
// fixed length (TTYPE T and K) and the limit of their squeeze per gap, the
// dump of squeezed lines (tumeinfo.log), lines aligned by a RIGHTALIGN
// mark, and the pieces of a line cut at inline style changes (a change of
// direction among them) or font changes.
//
// Style S sets 4 mm characters (1 em each in the table pitches) with a
// line pitch of 5 mm (LTYPE G,1).
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "control/append_log.h"
#include "layout/text/text_page_fixture.h"
#include "orlath.h"
#include "support/page_render.h"
#include "support/page_run.h"

namespace {

using pagerun::kHead;
using pagerun::L;

// The tables, a data link of the fields, style S with the lines given, the
// definitions given, one pattern holding field F as item IF, a block of
// 100 x 40 mm at (10, 287).
std::string Definition(const std::vector<std::string>& fields, const std::string& styleLines,
                       const std::string& defs, const std::string& header = "") {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  std::string pattern = "<PATTERNDEF\nNAME=P\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    link += (i ? "," : "") + fields[i];
    pattern += "ITEMSET=" + fields[i] + ",I" + fields[i] + "\n";
  }
  return "<HEADER\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n" + link +
         "\n>\n<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=4\nLTYPE=G,1\n" + styleLines + ">\n" + defs +
         pattern + ">\n<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

// Item I<field> of style S, its top-left corner at the block's, with the
// lines given.
std::string Item(const std::string& field, const std::string& lines) {
  return "<ITEMDEF\nNAME=I" + field + "\nTYPE=STANDARD\nSTYLEREF=S\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n" +
         lines + "\n>\n";
}

// The tags the first text of a page states for style S written
// horizontally from the top-left corner of its lines.
const std::string kTagsTL = L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TL>") +
                            L("<TA SZ=4>") + L("<TA CP=0.00>");

using LinePositionPage = textpage::TextPageTest;

}  // namespace

// Two lines of a 24 mm box, each 28 mm long after kinsoku pulled 」 in, are
// squeezed to 24 mm and dumped with their own line numbers, 1 and 2. They
// were dumped as 2 and 3.
TEST_F(LinePositionPage, TumeDumpNamesEachLineByItsNumber) {
  std::filesystem::remove("tumeinfo.log");
  runtest::WriteFile("k.txt", "H:」\r\n");
  const std::string def = Definition({"A"}, "KINSOKU=1\n", Item("A", "SIZE=24,20\nTEXTPOS=TL"),
                                     "KINSOKUFILE=k.txt\n");
  ASSERT_EQ(Run(def, "あいうえおか」きくけこさし」\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + kTagsTL + L("<TA TT=T,R=24>") + L("T 10,287 あいうえおか」") +
                        L("<TA TT=T,R=24>") +
                        L("T 10,282 きくけこさし」"));
  CAppendLog::FlushAll();
  const std::string log = runtest::ReadFile("tumeinfo.log");
  const std::string fields[] = {
      "str=[" + runtest::Cp932("あいうえおか」きくけこさし」") +
          "] m_CurLlen=[28.00] m_Llimit=[24.00] Ttype=[ ] m_nLFUsed=[0] m_flgLastChar=[0] "
          "m_CurLno=[1] m_nLastLine=[0] m_flgDiffFont=[0] m_dTiplen=[0.00] m_dTumeGap=[-0.67] "
          "m_nTipCnt=[0] m_dTiplenTotal=[0.00]",
      "str=[" + runtest::Cp932("あいうえおか」きくけこさし」") +
          "] m_CurLlen=[28.00] m_Llimit=[24.00] Ttype=[ ] m_nLFUsed=[0] m_flgLastChar=[0] "
          "m_CurLno=[2] m_nLastLine=[1] m_flgDiffFont=[0] m_dTiplen=[0.00] m_dTumeGap=[-0.67] "
          "m_nTipCnt=[0] m_dTiplenTotal=[0.00]"};
  const std::regex time(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d  :\n)");
  size_t at = 0;
  for (const std::string& f : fields) {
    ASSERT_EQ(log.compare(at, f.size(), f), 0) << log;
    at += f.size();
    const size_t end = log.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(std::regex_match(log.substr(at, end + 1 - at), time)) << log;
    at = end + 1;
  }
  EXPECT_EQ(at, log.size()) << log;
}

// "あいう" (12 mm) in a 30 mm box under TTYPE 30, set from the top left,
// the top right and the top centre of the box (10 to 40). T centres a
// short first line in the length: 9 mm before it, not spread. K spreads
// it with (30 - 12) / 4 = 4.5 mm before, between and after the characters:
// 4.5 mm in, spread to 21 mm. Both were spread over the whole 30 mm from
// the box's start (or end).
TEST_F(LinePositionPage, TtypeShortLine) {
  const struct {
    const char* ttype;
    const char* textPos;
    std::string line;
  } cases[] = {
      {"T", "TL", L("<TA TT=0>") + L("T 19,287 あいう")},
      {"T", "TR", L("<TA TT=0>") + L("T 31,287 あいう")},
      {"T", "TC", L("<TA TT=0>") + L("T 25,287 あいう")},
      {"K", "TL", L("<TA TT=T,R=21>") + L("T 14.5,287 あいう")},
      {"K", "TR", L("<TA TT=T,R=21>") + L("T 35.5,287 あいう")},
      {"K", "TC", L("<TA TT=T,R=21>") + L("T 25,287 あいう")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ttype) + " " + c.textPos);
    const std::string def =
        Definition({"A"}, std::string("TTYPE=") + c.ttype + ",30\n",
                   Item("A", std::string("SIZE=30,10\nTEXTPOS=") + c.textPos));
    ASSERT_EQ(Run(def, "あいう\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                          L(std::string("<TA BP=") + c.textPos + ">") + L("<TA SZ=4>") +
                          L("<TA CP=0.00>") + c.line);
    EXPECT_EQ(Log(), "");
  }
}

// Fifteen 4 mm characters under TTYPE 30 in a 40 mm box, from the top
// left. Without a limit a line may pass the 30 mm by half a character:
// eight characters (32 mm) squeezed to 30, seven left on the last line,
// set as they are. A limit per gap decides instead (the squeeze over the
// gaps, negative, may not go below it): -0.2 refuses eight characters
// (-2/7 a gap), so the lines hold seven (28 mm): T centres the first in
// the 30 mm (1 mm in) and spreads the second, K spreads both 0.25 mm in
// (2 mm over eight); one character is left. -1 lets nine in (-6/8 a gap),
// not ten (-10/9): nine squeezed to 30 and six. A positive limit lets no
// line be squeezed. The limit made no difference.
TEST_F(LinePositionPage, TtypeFullLinesAndTheLimitPerGap) {
  const std::string text = "一二三四五六七八九十一二三四五";
  const std::string tags = kTagsTL;
  const std::string sevens = L("T 10,282 八九十一二三四") + L("<TA TT=0>") + L("T 10,277 五");
  const struct {
    const char* ttype;
    std::string lines;
  } cases[] = {
      {"T,30", L("<TA TT=T,R=30>") + L("T 10,287 一二三四五六七八") + L("<TA TT=0>") +
                   L("T 10,282 九十一二三四五")},
      {"K,30", L("<TA TT=T,R=30>") + L("T 10,287 一二三四五六七八") + L("<TA TT=0>") +
                   L("T 10,282 九十一二三四五")},
      {"T,30,-0.2", L("<TA TT=0>") + L("T 11,287 一二三四五六七") + L("<TA TT=T,R=30>") + sevens},
      {"K,30,-0.2", L("<TA TT=T,R=29.5>") + L("T 10.25,287 一二三四五六七") +
                        L("<TA TT=T,R=29.5>") + L("T 10.25,282 八九十一二三四") +
                        L("<TA TT=0>") + L("T 10,277 五")},
      {"T,30,-1", L("<TA TT=T,R=30>") + L("T 10,287 一二三四五六七八九") + L("<TA TT=0>") +
                      L("T 10,282 十一二三四五")},
      {"T,30,0.1", L("<TA TT=0>") + L("T 11,287 一二三四五六七") + L("<TA TT=T,R=30>") + sevens},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ttype);
    const std::string def = Definition({"A"}, std::string("TTYPE=") + c.ttype + "\n",
                                       Item("A", "SIZE=40,20\nTEXTPOS=TL"));
    ASSERT_EQ(Run(def, text + "\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + tags + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// RIGHTALIGN ＠: a line that holds the mark is aligned in the room of its
// line (the 40 mm box, 10 to 50) by RIGHTALIGNMODE, the mark not printed:
// 0 (none given) its end, L its start, C its centre. The writer states the
// base point of the alignment for the line and its own again after it.
// "あい＠うえ" is one line; "あいうえおかきくけこさし＠す" is ten
// characters, then "さしす", the line with the mark. Written vertically
// from the top right of a box 40 mm high, the end of the line is the box's
// bottom (247). The mark did nothing.
TEST_F(LinePositionPage, RightAlignMarkAlignsItsLine) {
  const struct {
    const char* mode;
    std::string bp;
    const char* x;
  } cases[] = {
      {"", "TR", "50"}, {"RIGHTALIGNMODE=L\n", "TL", "10"}, {"RIGHTALIGNMODE=C\n", "TC", "30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bp);
    const std::string def = Definition(
        {"A", "B"}, "",
        Item("A", std::string("SIZE=40,10\nTEXTPOS=TL\nRIGHTALIGN=＠\n") + c.mode) +
            "<ITEMDEF\nNAME=IB\nTYPE=STANDARD\nSTYLEREF=S\nXPOS=0,L,P,L\nYPOS=-12,T,P,T\n"
            "SIZE=40,10\nTEXTPOS=TL\nRIGHTALIGN=＠\n" +
            c.mode + ">\n");
    ASSERT_EQ(Run(def, "あい＠うえ,あいうえおかきくけこさし＠す\n"), 0) << Log();
    const std::string aligned = L("<TA BP=" + c.bp + ">");
    EXPECT_EQ(Page(), kHead + kTagsTL + L("<TA TT=0>") + aligned +
                          L(std::string("T ") + c.x + ",287 あいうえ") + L("<TA BP=TL>") +
                          L("T 10,275 あいうえおかきくけこ") + aligned +
                          L(std::string("T ") + c.x + ",270 さしす") + L("<TA BP=TL>"));
    EXPECT_EQ(Log(), "");
  }
  const std::string def =
      Definition({"A"}, "TY=T\n", Item("A", "SIZE=10,40\nTEXTPOS=TR\nRIGHTALIGN=＠"));
  ASSERT_EQ(Run(def, "あい＠うえ\n"), 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                        L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>") + L("<TA BP=BR>") +
                        L("T 20,247 あいうえ") + L("<TA BP=TR>"));
  EXPECT_EQ(Log(), "");
}

// An inline T in a horizontal line sets its piece vertically where the
// piece before it ended, its top on the line's top, and takes one
// character's width (4 mm) along the line: the next piece follows it. "あ
// いう" 12 mm, "えお" 4 mm wide and 8 mm high, "かき" 8 mm, in a 40 x 40 mm
// box (10 to 50, 247 to 287), set from the top left, the bottom left (the
// line is as high as えお: its top at 255, えお from 255 down to 247), the
// top right (the line of 24 mm ends at 50) and the middle right (the
// line's top at 271, its middle at 267). The same with an inline Y in a
// vertical line ("ＡＢ" 8 mm wide, 4 mm high, its right edge on the line's
// right edge, the line 8 mm wide), from the top right and the bottom left
// (the line from 18 to 10). えお was written at the line's start 16 mm
// below the line (and at the box's end for the end-aligned lines, every
// piece over the others); later the line counted one character across,
// and えお (ＡＢ) left the box at its bottom (left) edge.
TEST_F(LinePositionPage, InlineDirectionPieceStaysOnItsLine) {
  const struct {
    const char* style;
    const char* textPos;
    std::string lines;
  } cases[] = {
      {"", "TL", L("T 10,287 あいう") + L("<TA K=T>") + L("T 22,287 えお") + L("<TA K=Y>") +
                     L("T 26,287 かき")},
      {"", "BL", L("T 10,247 あいう") + L("<TA K=T>") + L("T 22,247 えお") + L("<TA K=Y>") +
                     L("T 26,247 かき")},
      {"", "TR", L("T 38,287 あいう") + L("<TA K=T>") + L("T 42,287 えお") + L("<TA K=Y>") +
                     L("T 50,287 かき")},
      {"", "MR", L("T 38,267 あいう") + L("<TA K=T>") + L("T 42,267 えお") + L("<TA K=Y>") +
                     L("T 50,267 かき")},
      {"TY=T\n", "TR", L("T 50,287 あいう") + L("<TA K=Y>") + L("T 50,275 ＡＢ") +
                           L("<TA K=T>") + L("T 50,271 かき")},
      {"TY=T\n", "BL", L("T 10,259 あいう") + L("<TA K=Y>") + L("T 10,255 ＡＢ") +
                           L("<TA K=T>") + L("T 10,247 かき")},
  };
  for (const auto& c : cases) {
    const bool tate = *c.style != 0;
    SCOPED_TRACE(std::string(tate ? "vertical " : "horizontal ") + c.textPos);
    const std::string def =
        Definition({"A"}, c.style,
                   Item("A", std::string("SIZE=40,40\nCTRLCHAR=［］\nTEXTPOS=") + c.textPos));
    ASSERT_EQ(Run(def, tate ? "あいう［Y］ＡＢ［かき\n" : "あいう［T］えお［かき\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L(tate ? "<TA K=T>" : "<TA K=Y>") +
                          L("<TA CH=0>") + L(std::string("<TA BP=") + c.textPos + ">") +
                          L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>") + c.lines);
    EXPECT_EQ(Log(), "");
  }
}

// The pieces of a line cut at an inline size change follow one another
// whatever the line's alignment: "あいう" 12 mm, "えお" at 3 mm 6 mm,
// "かき" 8 mm make a line of 26 mm, which ends at the box's end (50) or
// stands centred on it (30). Every piece was written at the box's end or
// centre, over the others. Spread over TTYPE K,40 (14 mm over the six
// gaps between its seven characters, 7/3 mm each) the pieces are 16.6667,
// 8.3333 and 10.3333 mm long, from 10, 29 and 39.6667 to 50: centred and
// end-aligned they stand there too. Before, a centred or end-aligned
// spread piece was placed by its composed length, over the piece before.
TEST_F(LinePositionPage, PiecesOfAnEndAlignedLineFollowOneAnother) {
  const struct {
    const char* textPos;
    const char* style;
    std::string lines;
  } cases[] = {
      {"TR", "", L("<TA TT=0>") + L("T 36,287 あいう") + L("<TA SZ=3.00>") + L("T 42,287 えお") +
                     L("<TA SZ=4.00>") + L("T 50,287 かき")},
      {"TC", "", L("<TA TT=0>") + L("T 23,287 あいう") + L("<TA SZ=3.00>") + L("T 32,287 えお") +
                     L("<TA SZ=4.00>") + L("T 39,287 かき")},
      {"TL", "TTYPE=K,40\n",
       L("<TA TT=T,R=16.6667>") + L("T 10,287 あいう") + L("<TA SZ=3.00>") +
           L("<TA TT=T,R=8.3333>") + L("T 29,287 えお") + L("<TA SZ=4.00>") +
           L("<TA TT=T,R=10.3333>") + L("T 39.6667,287 かき")},
      {"TC", "TTYPE=K,40\n",
       L("<TA TT=T,R=16.6667>") + L("T 18.3333,287 あいう") + L("<TA SZ=3.00>") +
           L("<TA TT=T,R=8.3333>") + L("T 33.1667,287 えお") + L("<TA SZ=4.00>") +
           L("<TA TT=T,R=10.3333>") + L("T 44.8333,287 かき")},
      {"TR", "TTYPE=K,40\n",
       L("<TA TT=T,R=16.6667>") + L("T 26.6667,287 あいう") + L("<TA SZ=3.00>") +
           L("<TA TT=T,R=8.3333>") + L("T 37.3333,287 えお") + L("<TA SZ=4.00>") +
           L("<TA TT=T,R=10.3333>") + L("T 50,287 かき")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.textPos) + " " + c.style);
    const std::string def = Definition(
        {"A"}, c.style, Item("A", std::string("SIZE=40,40\nCTRLCHAR=［］\nTEXTPOS=") + c.textPos));
    ASSERT_EQ(Run(def, "あいう［M3］えお［かき\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") +
                          L(std::string("<TA BP=") + c.textPos + ">") + L("<TA SZ=4>") +
                          L("<TA CP=0.00>") + c.lines);
    EXPECT_EQ(Log(), "");
  }
  // So do the pieces the Dqv mode cuts where the font changes: "あいう"
  // and "ABC" in font "2_E" (6 mm) end at 44 and 50.
  runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  SetDqvMode(2);
  const std::string def = Definition({"A"}, "FONTE=2\n", Item("A", "SIZE=40,40\nTEXTPOS=TR"));
  const int r = Run(def, "あいうABC\n");
  SetDqvMode(0);
  ASSERT_EQ(r, 0) << Log();
  EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=TR>") +
                        L("<TA SZ=4>") + L("<TA CP=0.00>") + L("<TA TT=0>") +
                        L("T 44,287 あいう") + L("<TA F=2_E>") + L("T 50,287 ABC"));
  EXPECT_EQ(Log(), "");
}

// RIGHTALIGN ＠ on a line of a fixed length (TTYPE 40 in a box 50 mm long,
// 10 to 60; vertical 287 down to 237, x 10 to 20): "山田＠様" (12 mm) is
// aligned within the TTYPE length where that length stands, its start,
// end or middle by the box's alignment: from the start 10 to 50, from the
// end 20 to 60, from the middle 15 to 55. TTYPE T would centre the short
// line (14 mm in), K spread it to 26 mm with 7 mm before and after: the
// mark's alignment takes the line from where it stands, K keeps its
// spreading. Before, the move was measured from the line moved in, so
// the line went past the TTYPE end and the box (ending at 64 or 57,
// vertically at 233 below the box, or starting at 291 above it) or was
// centred off the TTYPE centre (42.5).
TEST_F(LinePositionPage, RightAlignMarkWithinTheTtypeLength) {
  const struct {
    const char* style;
    const char* textPos;
    const char* mode;
    std::string lines;
  } cases[] = {
      {"TTYPE=T,40\n", "TL", "", L("<TA TT=0>") + L("<TA BP=TR>") + L("T 50,287 山田様")},
      {"TTYPE=T,40\n", "TL", "C", L("<TA TT=0>") + L("<TA BP=TC>") + L("T 30,287 山田様")},
      {"TTYPE=T,40\n", "TL", "L", L("<TA TT=0>") + L("<TA BP=TL>") + L("T 10,287 山田様")},
      {"TTYPE=K,40\n", "TL", "", L("<TA TT=T,R=26>") + L("<TA BP=TR>") + L("T 50,287 山田様")},
      {"TTYPE=T,40\n", "TR", "L", L("<TA TT=0>") + L("<TA BP=TL>") + L("T 20,287 山田様")},
      {"TTYPE=K,40\n", "TR", "C", L("<TA TT=T,R=26>") + L("<TA BP=TC>") + L("T 40,287 山田様")},
      {"TTYPE=T,40\n", "TC", "", L("<TA TT=0>") + L("<TA BP=TR>") + L("T 55,287 山田様")},
      {"TTYPE=T,40\nTY=T\n", "TR", "", L("<TA TT=0>") + L("<TA BP=BR>") + L("T 20,247 山田様")},
      {"TTYPE=T,40\nTY=T\n", "BR", "L", L("<TA TT=0>") + L("<TA BP=TR>") + L("T 20,277 山田様")},
      {"TTYPE=K,40\nTY=T\n", "BR", "", L("<TA TT=T,R=26>") + L("<TA BP=BR>") + L("T 20,237 山田様")},
      {"TTYPE=T,40\nTY=T\n", "MR", "C", L("<TA TT=0>") + L("<TA BP=MR>") + L("T 20,262 山田様")},
  };
  for (const auto& c : cases) {
    const bool tate = std::string(c.style).find("TY=T") != std::string::npos;
    SCOPED_TRACE(std::string(c.style) + c.textPos + " mode " + c.mode);
    const std::string def = Definition(
        {"A"}, c.style,
        Item("A", std::string(tate ? "SIZE=10,50" : "SIZE=50,10") + "\nTEXTPOS=" + c.textPos +
                      "\nRIGHTALIGN=＠" + (*c.mode ? std::string("\nRIGHTALIGNMODE=") + c.mode : "")));
    ASSERT_EQ(Run(def, "山田＠様\n"), 0) << Log();
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L(tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                          L(std::string("<TA BP=") + c.textPos + ">") + L("<TA SZ=4>") +
                          L("<TA CP=0.00>") + c.lines + L(std::string("<TA BP=") + c.textPos + ">"));
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      // Printed: 山田様 ends at the TTYPE end (50); nothing past it.
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(46.5, 284, 49.5, 286.5), 60);
      EXPECT_GE(img.Darkest(50.5, 282, 70, 288), 235);
    }
  }
}

// RIGHTALIGN ＠ on a line cut into pieces at inline size changes (box 10
// to 60; vertical 287 down to 237): the mark aligns the whole line, every
// piece moved by the same amount, whichever piece holds it. "あいう＠かき
// ［M3］くけこ［さし" and "あいう［M3］くけこ［さし＠かき" are pieces of 20,
// 9 and 8 mm or 12, 9 and 16 mm, a line of 37 mm: at its end it begins at
// 23, at its middle at 16.5, at its start at 10 (vertically 274, 280.5,
// 287), each piece anchored by the box's alignment. Before, the piece with
// the mark moved alone, over the others (or past the box), the others
// stayed where they were. In the second of two columns 40 mm wide (55 to
// 95) the line ends at the column's end.
TEST_F(LinePositionPage, RightAlignMarkMovesTheWholeLineOfPieces) {
  const std::string first = "あいう＠かき［M3］くけこ［さし";
  const std::string last = "あいう［M3］くけこ［さし＠かき";
  const auto pieces = [](const std::string& a, const std::string& b, const std::string& c,
                         const std::string& x) {
    const size_t comma1 = x.find('|'), comma2 = x.find('|', comma1 + 1);
    return L("T " + x.substr(0, comma1) + " " + a) + L("<TA SZ=3.00>") +
           L("T " + x.substr(comma1 + 1, comma2 - comma1 - 1) + " " + b) + L("<TA SZ=4.00>") +
           L("T " + x.substr(comma2 + 1) + " " + c);
  };
  // The three pieces of each value at the three points given.
  const auto firstAt = [&](const std::string& x) { return pieces("あいうかき", "くけこ", "さし", x); };
  const auto lastAt = [&](const std::string& x) { return pieces("あいう", "くけこ", "さしかき", x); };
  const struct {
    const char* style;
    const char* textPos;
    const char* mode;
    std::string value;
    std::string lines;
    const char* box = nullptr;
  } cases[] = {
      {"", "TL", "", first, firstAt("23,287|43,287|52,287")},
      {"", "TL", "", last, lastAt("23,287|35,287|44,287")},
      {"", "TL", "C", first, firstAt("16.5,287|36.5,287|45.5,287")},
      {"", "TR", "L", first, firstAt("30,287|39,287|47,287")},
      {"", "TR", "C", last, lastAt("28.5,287|37.5,287|53.5,287")},
      {"", "TC", "", first, firstAt("33,287|47.5,287|56,287")},
      {"TY=T\n", "TR", "", first, firstAt("20,274|20,254|20,245")},
      {"TY=T\n", "BR", "L", last, lastAt("20,275|20,266|20,250")},
      {"TY=T\n", "MR", "", first, firstAt("20,264|20,249.5|20,241")},
      {"", "TL", "", "あいうえおかきくけこ" + first,
       L("T 10,287 あいうえおかきくけこ") + firstAt("58,287|78,287|87,287"),
       "SIZE=90,5\nMCOL=2,40,5,L"},
  };
  for (const auto& c : cases) {
    const bool tate = *c.style != 0;
    SCOPED_TRACE(std::string(tate ? "vertical " : "") + c.textPos + " mode " + c.mode + " " + c.value);
    const std::string def = Definition(
        {"A"}, c.style,
        Item("A", std::string(c.box ? c.box : tate ? "SIZE=10,50" : "SIZE=50,10") + "\nCTRLCHAR=［］\nTEXTPOS=" +
                      c.textPos + "\nRIGHTALIGN=＠" +
                      (*c.mode ? std::string("\nRIGHTALIGNMODE=") + c.mode : "")));
    ASSERT_EQ(Run(def, c.value + "\n"), 0) << Log();
    const std::string& lines = c.lines;
    EXPECT_EQ(Page(), kHead + L("<TA F=1>") + L(tate ? "<TA K=T>" : "<TA K=Y>") + L("<TA CH=0>") +
                          L(std::string("<TA BP=") + c.textPos + ">") + L("<TA SZ=4>") +
                          L("<TA CP=0.00>") + L("<TA TT=0>") + lines);
    EXPECT_EQ(Log(), "");
    if (&c == &cases[0]) {
      // Printed: the line ends at the box's end (さし, 52 to 60), nothing
      // before its start (23).
      const vostreltest::GrayImage img = pagerun::ConvertAndRender("P001.utf");
      EXPECT_LE(img.Darkest(53, 284, 59, 286.5), 60);
      EXPECT_GE(img.Darkest(10.5, 282, 22.5, 288), 235);
    }
  }
  // So do the pieces the Dqv mode cuts where the font changes: "あいう" and
  // "ABC" in font "2_E" (6 mm) end at 60, the mark in the first.
  runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
  SetDqvMode(2);
  const std::string def = Definition(
      {"A"}, "FONTE=2\n", Item("A", "SIZE=50,10\nTEXTPOS=TL\nRIGHTALIGN=＠"));
  const int r = Run(def, "あいう＠ABC\n");
  SetDqvMode(0);
  ASSERT_EQ(r, 0) << Log();
  EXPECT_EQ(Page(), kHead + kTagsTL + L("<TA TT=0>") + L("T 42,287 あいう") + L("<TA F=2_E>") +
                        L("T 54,287 ABC"));
  EXPECT_EQ(Log(), "");
}
