// The steps of the line composer beside plain breaking: the tume attribute
// of a line and its dump, font pieces, the whole-text measure, the host's
// query of an item's room, value-dependent style runs and the two-part
// split of a user item. Table pitches, 5 mm characters, a 30 mm box.
#include <filesystem>
#include <regex>

#include "control/append_log.h"
#include "layout/items/user_item.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/text/composer_fixture.h"
#include "measure/limit_calc_mode.h"
#include "measure/opentype_adj.h"
#include "measure/pitch_table.h"
#include "pagefile/out_file_vusk.h"
#include "util/char_util.h"

namespace {

using composertest::LineComposer;
using styletest::N;

// The first line of value composed in mode by composer, set up for item;
// its result, "@" and the position after it.
std::string FirstLine(CStdItem* item, const char* value, int mode, CLineComposer& composer) {
  item->SetValue(value);
  CDblPoint box;
  item->GetBaseSize(&box);
  composer.Setup(box, mode);
  int pos = 0;
  int end = 0;
  const int r = composer.NextLine(item->GetValueText(), "", &pos, &end, mode);
  return std::to_string(r) + "@" + std::to_string(pos);
}

// The first line of value composed for output, then its tume: "result
// kind target length" (kind 0 when cleared) and "+dump" when the line went
// into tumeinfo.log. The dump is an append log written out at the end of
// every run entry; here the test writes it out as a run's end would.
std::string TumeOf(CStdItem* item, const char* value) {
  CAppendLog::FlushAll();
  std::filesystem::remove("tumeinfo.log");
  CLineComposer c(item);
  FirstLine(item, value, 1, c);
  COutFileVusk writer;
  const int r = c.SetTume(writer);
  CAppendLog::FlushAll();
  const TextAttrState& a = writer.TextAttr();
  std::string out = std::to_string(r) + " ";
  if (a.m_cTtKind == 0 || a.m_cTtKind == TextAttrState::kTtUnset)
    out += "0";
  else
    out += std::string(1, static_cast<char>(a.m_cTtKind)) + " " + N(a.m_dTtLen) + " " + N(a.m_dTtAux);
  if (std::filesystem::exists("tumeinfo.log")) out += " +dump";
  return out;
}

TEST_F(LineComposer, TumeOfALineByItsRule) {
  struct Case {
    const char* label;
    const char* style;
    const char* lines;
    const char* value;
    const char* expect;
  } cases[] = {
      {"1: a deformed style in a box of defined length", "CH=C,0.8\n", "SIZE=30,100\n", "あいう",
       "1 T 30 12"},
      {"1: with fonts by script, fitted as any line", "CH=C,0.8\nFONTE=2\n", "SIZE=30,100\n",
       "あいう", "1 T 30 12"},
      // A short first line of TTYPE T is centred: its spreading target is
      // the line itself.
      {"2: condensed from the right", "CH=C,0.8\nTTYPE=T,30\n", "SIZE=30,100\nTEXTPOS=BR\n",
       "あいう", "1 T 12 12"},
      {"2: a line ended by a line feed", "CH=C,0.8\nTTYPE=T,30\n",
       "SIZE=30,100\nTEXTPOS=BR\nLFCHAR=＃\n", "あいう＃え", "0 0"},
      {"3: a line as long as the limit", "", "SIZE=30,100\n", "あいうえおか", "0 0"},
      {"4: TTYPE T", "TTYPE=T,30\n", "SIZE=30,100\n", "あいうえおか.", "1 T 30 32.5 +dump"},
      {"4: TTYPE T, a short first line is centred", "TTYPE=T,30\n", "SIZE=30,100\n", "あいう",
       "0 0"},
      // (30 - 15) / 4 = 3.75 mm before, between and after the characters.
      {"4: TTYPE K", "TTYPE=K,30\n", "SIZE=30,100\n", "あいう", "1 K 22.5 15 +dump"},
      {"4: a line ended by a line feed", "TTYPE=T,30\n", "SIZE=30,100\nLFCHAR=＃\n", "あいう＃え",
       "0 0"},
      {"5: TTYPE R on a right-aligned item", "TTYPE=R\n", "SIZE=30,100\nRIGHTALIGNMODE=L\n",
       "あいう", "1 T 30 15 +dump"},
      {"5: TTYPE R with a RIGHTALIGN pair", "TTYPE=R\n", "SIZE=30,100\nRIGHTALIGN=＠\n", "あいう",
       "1 T 30 15 +dump"},
      {"5: TTYPE R without right-align: nothing", "TTYPE=R\n", "SIZE=30,100\n", "あいう", "0 0"},
      {"6: a line longer than the limit", "", "SIZE=30,100\n", "あいうえおか.",
       "1 T 30 32.5 +dump"},
      {"6: a short line", "", "SIZE=30,100\n", "あいう", "0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CStdItem* item = Item(c.style, c.lines);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(TumeOf(item, c.value), c.expect);
  }
}

// One dumped line each, whole but for the local time: a line squeezed from
// 32.5 to 30 mm (seven characters, six gaps of -2.5/6 mm) and a TTYPE K
// line spread from 15 to 22.5 mm (three characters, gaps of 3.75 mm). The
// gap was written as 0 whatever the line's spreading. Each line is dumped
// with its own number (it was one higher).
TEST_F(LineComposer, TumeDumpLine) {
  struct Case {
    const char* style;
    const char* value;
    const char* tume;
    const char* fields;
  } cases[] = {
      {"", "あいうえおか.", "1 T 30 32.5 +dump",
       "] m_CurLlen=[32.50] m_Llimit=[30.00] Ttype=[ ] m_nLFUsed=[0] m_flgLastChar=[0] "
       "m_CurLno=[1] m_nLastLine=[1] m_flgDiffFont=[0] m_dTiplen=[0.00] m_dTumeGap=[-0.42] "
       "m_nTipCnt=[0] m_dTiplenTotal=[0.00]"},
      {"TTYPE=K,30\n", "あいう", "1 K 22.5 15 +dump",
       "] m_CurLlen=[15.00] m_Llimit=[30.00] Ttype=[K] m_nLFUsed=[0] m_flgLastChar=[0] "
       "m_CurLno=[1] m_nLastLine=[1] m_flgDiffFont=[0] m_dTiplen=[0.00] m_dTumeGap=[3.75] "
       "m_nTipCnt=[0] m_dTiplenTotal=[0.00]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CStdItem* item = Item(c.style, "SIZE=30,100\n");
    ASSERT_EQ(TumeOf(item, c.value), c.tume);
    const std::string log = runtest::ReadFile("tumeinfo.log");
    const std::string head = "str=[" + runtest::Cp932(c.value) + c.fields;
    ASSERT_GT(log.size(), head.size());
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_TRUE(std::regex_match(log.substr(head.size()),
                                 std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d  :\n)")))
        << log.substr(head.size());
  }
}

// A continuation prefix of two characters is written with the line and
// spread with it: the line "、、あいう" (25 mm) has five characters, and
// TTYPE K,40 puts (40 - 25) / 6 = 2.5 mm before, between and after them,
// the gap by which the figures of external characters after the prefix
// are moved. The prefix counted as one character, which gave 3.75 mm.
TEST_F(LineComposer, APrefixCountsItsCharactersOnASpreadLine) {
  CStdItem* item = Item("TTYPE=K,40\n", "SIZE=40,100\n");
  ASSERT_NE(item, nullptr);
  item->SetValue("あいう");
  CLineComposer c(item);
  c.Setup(CDblPoint(40, 100), 1);
  int pos = 0;
  int end = 0;
  ASSERT_EQ(c.NextLine(item->GetValueText(), "、、", &pos, &end, 1), 10);
  EXPECT_EQ(c.GetCharCount(), 5);
  EXPECT_DOUBLE_EQ(c.GetCurLen(), 25.0);
  COutFileVusk writer;
  ASSERT_EQ(c.SetTume(writer), 1);
  EXPECT_DOUBLE_EQ(c.GetTumeGap(), 2.5);
  CAppendLog::FlushAll();
}

// In output of the Dqv mode a line is cut where the font class changes and
// the style's fonts of the two classes differ; each piece is "30@pos".
TEST_F(LineComposer, FontPiecesWhereTheFontsDiffer) {
  g_PrgMode.m_cDqvMode = 2;
  struct Case {
    const char* label;
    const char* style;
    int mode;
    const char* expect;
  } cases[] = {
      {"E and N fonts of their own", "FONTE=2\nFONTN=3\n", 1, "30@6 30@8 30@10 10@13"},
      {"an E font only: digits stay with their neighbours", "FONTE=2\n", 1, "30@6 10@13"},
      {"one font: no pieces", "", 1, "10@13"},
      {"measuring: no pieces", "FONTE=2\nFONTN=3\n", 0, "10@13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CStdItem* item = Item(c.style, "SIZE=60,100\n");
    EXPECT_EQ(Compose(item, "あいAB12う", c.mode), c.expect);
  }
  g_PrgMode.m_cDqvMode = 0;
  EXPECT_EQ(Compose(Item("FONTE=2\nFONTN=3\n", "SIZE=60,100\n"), "あいAB12う", 1), "10@13")
      << "outside the Dqv mode";
}

TEST_F(LineComposer, FontClassesAndSwitches) {
  const std::string text = "あｱA1.,é-";
  const int expect[] = {1, 1, 2, 3, 3, 3, 2, 2};
  size_t i = 0;
  for (int e : expect) {
    const size_t n = MbCharLen(text, i);
    EXPECT_EQ(CLineComposer::CharClass(text, i, n), e) << i;
    i += n;
  }
}

// Whole-text mode: with the operating system's metrics in the Dqv mode 1
// the rest of the value is measured in one go (one line); a text that does
// not fit keeps the line start (2@0), so that a next area gets it.
TEST_F(LineComposer, WholeTextMeasuredInOneGo) {
  g_PrgMode.m_cDqvMode = 1;
  g_PTbl.SetFontType(1);
  CStdItem* item = Item("", "SIZE=30,100\n");
  EXPECT_EQ(Compose(item, "あいう"), "10@9");
  EXPECT_EQ(Compose(item, "あいうえおかき"), "2@0");
  EXPECT_EQ(Compose(item, "あいうえおか."), "10@19") << "within half a character";
  const int mode = g_nLimitCalcMode;
  g_nLimitCalcMode = 1;
  EXPECT_EQ(Compose(item, "あいうえおか."), "2@0") << "LIMIT_CALC_MODE 1: within 0.01";
  g_nLimitCalcMode = mode;
  g_PTbl.SetFontType(0);
  g_PrgMode.m_cDqvMode = 0;
}

// The host's query of an item's room (SetTrgComItem): the record of the
// item's name gets the room the flags ask for and the item takes the
// record's lengths as one character; with 0x20 the host only learns the
// room and the text is composed; with 0x8 nothing is asked here.
TEST_F(LineComposer, HostQueryOfTheRoom) {
  struct Case {
    const char* label;
    double a;
    int flags;
    const char* expect;
    const char* record;
  } cases[] = {
      {"0x10: a line's room", 1, 0x10, "10@9 len 30 across 5", "30 5 5"},
      {"a and b 0: the box", 0, 0, "10@9 len 30 across 100", "30 100 5"},
      {"otherwise the host's lengths", 1, 1, "10@9 len 7 across 4", "7 4 -9"},
      {"0x20: told, then composed", 1, 0x20, "10@9 len 15 across 5", "5 100 5"},
      {"0x8: not asked", 1, 0x8, "10@9 len 15 across 5", "7 4 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    delete g_PrgMode.m_pTrgComItem;
    g_PrgMode.m_pTrgComItem = nullptr;
    g_PrgMode.AddTrgComItem("I", 7, 4, c.a, 0, 0, 0, c.flags);
    CStdItem* item = Item("", "SIZE=30,100\n");
    item->SetTrgFlags(g_PrgMode.m_pTrgComItem->m_nFlags);
    CLineComposer composer(item);
    const std::string line = FirstLine(item, "あいう", 0, composer);
    EXPECT_EQ(line + " len " + N(composer.GetCurLen()) +
                  " across " + N(composer.GetAcrossTotal() > 0 ? composer.GetAcrossTotal()
                                                               : composer.GetAcrossUsed()),
              c.expect);
    const TrgComItem* rec = g_PrgMode.m_pTrgComItem;
    EXPECT_EQ(N(rec->m_dVal[0]) + " " + N(rec->m_dVal[1]) + " " + N(rec->m_dWritten), c.record);
  }
  delete g_PrgMode.m_pTrgComItem;
  g_PrgMode.m_pTrgComItem = nullptr;
}

// A run of a value-dependent style's special text is text: a NOTBREAK
// mark inside it opens no run.
TEST_F(LineComposer, SpecificStyleRunsAreText) {
  runtest::WriteFile("spec.txt", "＃あ\r\n");
  const char* lines = "SIZE=30,100\nNOTBREAK=＃\n<SPECSTYLE\nFNAME=spec.txt\n>\n";
  EXPECT_EQ(Compose(Item("", "SIZE=30,100\nNOTBREAK=＃\n"), "＃あいうえおかきく＃"), "2@0");
  EXPECT_EQ(Compose(Item("", lines), "＃あいうえおかきく＃"), "0@18 10@30");
}

// A user item of type 1 sets the two parts of its value (split at its
// first run of ideographic spaces) on two lines at one size: the size the
// longer part needs.
TEST_F(LineComposer, UserItemSplitsIntoTwoParts) {
  CStdItem* item = Item("", "SIZE=30,100\n", "USER,1");
  auto* user = dynamic_cast<CUserItem_1*>(item);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(Compose(item, "山田商事　　東京支店"), "0@12/18 10@30");
  CUserItem_1::TwoParts& parts = user->GetTwoParts();
  EXPECT_EQ(parts.state, CUserItem_1::kMeasured);
  EXPECT_EQ(parts.splitPos, 12);
  EXPECT_EQ(parts.textLen, 30);
  EXPECT_EQ(N(parts.width1) + " " + N(parts.width2), "20 20");
  EXPECT_EQ(Compose(item, "山田商事東京支店"), "0@18 10@24") << "no blank: plain text";
  EXPECT_EQ(parts.state, CUserItem_1::kNotSplittable);

  item = Item("CSIZE=5,2,0.5\nKAIHI=CS\n", "SIZE=15,100\n", "USER,1");
  EXPECT_EQ(Compose(item, "山田商事　東京支店会社"), "0@12/15 10@33");
  EXPECT_EQ(N(item->GetStyle()->GetCurSize()), "2.5") << "six characters in 15 mm";
  item = Item("", "SIZE=15,100\n", "USER,1");
  EXPECT_EQ(Compose(item, "山田商事　東京支店"), "-1@0") << "a style that cannot reduce";
}

// A last item finds its related item ("@PREV": the entry before it) and
// takes its base point, position, text position and relations; a total
// item finds every related item and sums their values; a name no entry
// has leaves the item without (not reported).
TEST_F(LineComposer, LastAndTotalItemsFindTheirRelatedItems) {
  CatDefTemp registry;
  styletest::ReadDef(registry,
                     "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n>\n"
                     "<ITEMDEF\nNAME=A\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,10\nTEXTPOS=TR\n>\n"
                     "<ITEMDEF\nNAME=L\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,10\nLASTITEM=@PREV,Y\n>\n"
                     "<ITEMDEF\nNAME=T\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,10\n<TOTAL\n>\n"
                     "RELITEM=X\nRELITEM=Y\n>\n"
                     "<ITEMDEF\nNAME=N\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,10\nLASTITEM=NONE,Y\n>\n"
                     "<PATTERNDEF\nNAME=P\nITEMSET=X,A\nITEMSET=Y,L\nITEMSET=Z,T\nITEMSET=W,N\n>\n");
  std::unique_ptr<CdbItemPtrn> pattern(
      static_cast<CdbItemPtrn*>(registry.SearchDefPtr(kKindItemPtrn, "P")));
  ASSERT_NE(pattern, nullptr);
  ASSERT_EQ(pattern->SetDefPtr(&registry, nullptr, nullptr), 0);
  auto item = [&](const char* field) {
    CatItemList* e = pattern->GetItems()->FindDbName(field, CatItemList::kSearchForward);
    return e ? dynamic_cast<CStdItem*>(e->GetItem()) : nullptr;
  };
  CStdItem* a = item("X");
  CStdItem* last = item("Y");
  CStdItem* total = item("Z");
  ASSERT_TRUE(a && last && total && item("W"));
  EXPECT_EQ(last->GetLastItemRef(), a);
  EXPECT_EQ(std::string(last->GetTextPos(), 2), "TR");
  EXPECT_EQ(item("W")->GetLastItemRef(), nullptr);
  a->SetValue("12");
  last->SetValue("30");
  total->SetTotalValue();
  EXPECT_EQ(total->GetValueText(), "42");
  EXPECT_EQ(Log(), "");
}

// Inline labels of the Dqv main mode change the size and the condensing
// of what follows them; outside that mode they are text.
TEST_F(LineComposer, InlineLabelsOfTheDqvMainMode) {
  CStdItem* item = Item("", "SIZE=100,100\n");
  auto width = [item](const char* value) {
    CLineComposer c(item);
    FirstLine(item, value, 0, c);
    return N(c.GetCurLen());
  };
  g_PrgMode.m_cDqvMainMode = 1;
  const struct {
    const char* value;
    const char* expect;
  } cases[] = {
      {"￥文字サイズ(10Q)あいう", "7.5"}, {"￥文字サイズ(2)あいう", "6"},
      {"￥長体(20)あいう", "12"},         {"￥長体(-20)あいう", "18"},
      {"￥長体(100)あいう", "15"},        {"￥長体(150)あいう", "15"},
      {"￥平体(20)あいう", "15"},         {"￥長体(20)￥長体(0)あいう", "15"},
      {"￥外字(1)あ", "10"},
  };
  for (const auto& c : cases) EXPECT_EQ(width(c.value), c.expect) << c.value;
  g_PrgMode.m_cDqvMainMode = 0;
  EXPECT_NE(width("￥文字サイズ(10Q)あいう"), "7.5") << "outside the Dqv main mode";
}

// The font-metric corrections scale the style's sizes by the OpenType
// scale of their fonts, once per item.
TEST_F(LineComposer, FontMetricsScaleTheSizesOnce) {
  g_OpenTypeTbl.LoadText("MINCHO_N\t0,0\t0.8\nMINCHO\t0,0\t0.8\nIPAMincho\t0,0\t0.8\n");
  ASSERT_EQ(GetOpenTypeScale("1"), 0.8);
  CStdItem* item = Item("", "SIZE=30,100\n");
  EXPECT_EQ(Compose(item, "あいうえおかきくけ"), "0@24 10@27")
      << "eight 4 mm characters a line (the last within the tolerance)";
  EXPECT_EQ(N(item->GetStyle()->GetCurSize()), "4");
  EXPECT_EQ(N(item->GetStyle()->GetScriptSize(1)), "4");
  EXPECT_EQ(Compose(item, "あいうえおかきくけ"), "0@24 10@27") << "not again";
  g_OpenTypeTbl.Clear();
}

}  // namespace
