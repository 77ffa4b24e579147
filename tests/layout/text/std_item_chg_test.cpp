// The host's change information applied to a standard text item read from
// a definition: each text kind through the change rows as SetChgInfoStr
// gives them, against the item's own attributes and its style.
#include <map>
#include <memory>
#include <sstream>

#include "layout/text/std_item.h"
#include "layout/text/style_fixture.h"
#include "neworder/chg_info.h"

namespace {

using State = std::map<std::string, std::string>;

// What the text kinds can change: the item's tume flag (T, K or -, with
// "off" for TUME OFF), text position, line-feed marks and command bits,
// and its style's deformation, tume kind and length, fonts, sizes, lines,
// line pitch, line interval, kana tume and user attribute.
State StateOf(CStdItem* item) {
  using styletest::N;
  State s;
  const uint32_t f = item->GetFlags();
  s["tume"] = (f & CStdItem::kTumeK) == CStdItem::kTumeK ? "K" : (f & CStdItem::kTumeT) ? "T" : "-";
  if (f & CStdItem::kTumeOff) s["tume"] += "off";
  s["pos"] = std::string(item->GetTextPos(), 2);
  s["lf"] = item->GetLFChar();
  s["com"] = std::to_string(item->GetFlags2() & (CStdItem::kPreCom | CStdItem::kPostCom));
  const CdbTxtStyle* st = item->GetStyle();
  if (!st) return s;
  s["ch"] = (st->GetHenkeiKind() ? std::string(1, st->GetHenkeiKind()) : "_") + N(st->GetHenkeiRate());
  s["tk"] = st->GetTumeKind() ? std::string(1, st->GetTumeKind()) : "_";
  if (st->GetTumeKind() == 'P') s["tk"] += N(st->GetFixedLen());
  s["font"] = st->GetFontJ() + "," + st->GetFontE() + "," + st->GetFontN();
  s["size"] = N(st->GetSizeOf('J')) + "," + N(st->GetSizeOf('E')) + "," + N(st->GetSizeOf('N'));
  s["max"] = std::to_string(st->GetMaxLines());
  s["ln"] = (st->GetLineKind() ? std::string(1, st->GetLineKind()) : "_") + N(st->GetLineVal());
  s["yint"] = std::to_string(st->GetYInt());
  s["kana"] = std::to_string(st->GetKana());
  s["ua"] = st->GetUserAttr();
  return s;
}

// base with the fields of "key=value key=value" replaced.
State With(State base, const std::string& changes) {
  std::istringstream in(changes);
  std::string kv;
  while (in >> kv) {
    const size_t eq = kv.find('=');
    base[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  return base;
}

std::string Shown(const State& s) {
  std::string out;
  for (const auto& [k, v] : s) out += k + "=" + v + " ";
  return out;
}

class StdItemChg : public styletest::StyleTest {
 protected:
  void TearDown() override {
    g_ChgInfo.Reset();
    styletest::StyleTest::TearDown();
  }
  // The item I of a definition with these ITEMDEF lines.
  CStdItem* Item(const std::string& lines) {
    m_registry = std::make_unique<CatDefTemp>();
    styletest::ReadDef(*m_registry,
                       "<ITEMDEF\nNAME=I\nTYPE=STANDARD\nSIZE=30,10\nXPOS=1,L,P,L\n" + lines + ">\n");
    for (int i = 0; i < m_registry->Count(); ++i)
      if (auto* item = dynamic_cast<CStdItem*>(m_registry->Entry(i))) return item;
    return nullptr;
  }
  std::unique_ptr<CatDefTemp> m_registry;
};

const char kDefined[] =
    "TUME=K\nTEXTPOS=BL\n<STYLEDEF\nFONT=2\nFONTE=3\nFONTN=4\nCSIZE=5\nCSIZEE=4\nCSIZEN=3\n"
    "MAXLNO=2\nCH=C,0.9\n>\n";

TEST_F(StdItemChg, EachTextKindChangesTheItemOrItsStyle) {
  struct Case {
    const char* key;
    const char* value;
    const char* changed;  // the fields that differ from the definition's
  } cases[] = {
      {"TUME", "1", ""},  // K asked for by the definition stays K
      {"TUME", "0", "tume=-"},
      {"HENKEI", "-80", "ch=H0.8"},
      {"HENKEI", "75", "ch=C0.75"},
      {"TEXTPOS", "TR", "pos=TR"},
      {"TEXTPOS", "MCX", "pos=MC"},
      {"TEXTPOS", "T", ""},     // under two characters
      {"TEXTPOS", "縦横", ""},  // no text position
      {"CP", "2.5", "tk=P2.5"},
      {"CP", "0", ""},
      {"FONT_E", "2,7", "font=2,7,4"},
      {"FONT_E", "5,7", ""},  // another Japanese font
      {"FONT_E", "2", ""},    // one token
      {"CSIZE", "3.5", "size=3.5,4,3"},
      {"MAXLNO", "4", "max=4"},
      {"LFCHAR", "|", "lf=|"},
      {"LFCHAR", "＃＃", "lf=＃"},
      {"LNPITCH", "G,1.5", "ln=G1.5"},
      {"LNPITCH", "G,1.5,2", ""},  // exactly two tokens
      {"YINT", "1", "yint=1"},
      {"TUMESTYLE", "0", "tume=-"},
      {"TUMESTYLE", "T", "tk=T"},
      {"KANATUME", "1", "kana=1"},
      {"USERATTR", "u=1", "ua=u=1"},
      {"PREPOSTCOM", "", "com=3"},
      {"FONTNAME", "6", "font=6,6,6 size=5,5,5"},
      // Not text kinds: the item's text and style stay.
      {"XSIZE", "12", ""},
      {"ISEXIST", "EXIST", ""},
      {"IMAGEBASE", "MC", ""},
      {"ADDRUBI", "山=やま", ""},
  };
  const State defined = StateOf(Item(kDefined));
  EXPECT_EQ(Shown(defined),
            "ch=C0.9 com=0 font=2,3,4 kana=0 lf= ln=_5 max=2 pos=BL size=5,4,3 tk=_ tume=K "
            "ua= yint=0 ");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    CStdItem* item = Item(kDefined);
    ASSERT_NE(item, nullptr);
    g_ChgInfo.Reset();
    ASSERT_EQ(g_ChgInfo.Set("I", c.key, c.value, ChgValueForm::kText), 0);
    ApplyChgInfo("OTHER", item);  // rows of another item do not apply
    EXPECT_EQ(Shown(StateOf(item)), Shown(defined));
    ApplyChgInfo("I", item);
    EXPECT_EQ(Shown(StateOf(item)), Shown(With(defined, c.changed)));
  }
  EXPECT_EQ(Log(), "");
}

// TUMESTYLE 0 switches tume off even where the definition asked for it:
// the composer then sees no tume kind on a box of defined width.
TEST_F(StdItemChg, TumeStyleZeroSwitchesTheDefinedTumeOff) {
  for (const char* tume : {"ON", "K"}) {
    SCOPED_TRACE(tume);
    CStdItem* item = Item(std::string("TUME=") + tume + "\n<STYLEDEF\nCSIZE=5\n>\n");
    ASSERT_NE(item->GetTumeKind('Y'), 0);
    g_ChgInfo.Reset();
    g_ChgInfo.Set("I", "TUMESTYLE", "0", ChgValueForm::kText);
    ApplyChgInfo("I", item);
    EXPECT_EQ(item->GetTumeKind('Y'), 0);
    EXPECT_EQ(item->GetStyle()->GetTumeKind(), 0);
  }
}

// An item without a style of its own takes the item's own kinds and
// leaves the style kinds alone.
TEST_F(StdItemChg, AnItemWithoutAStyle) {
  CStdItem* item = Item("");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetStyle(), nullptr);
  for (const char* key : {"HENKEI", "CP", "FONT_E", "CSIZE", "MAXLNO", "LNPITCH", "YINT",
                          "TUMESTYLE", "KANATUME", "USERATTR", "FONTNAME", "TEXTPOS", "LFCHAR"})
    g_ChgInfo.Set("I", key, "TR", ChgValueForm::kText);
  ApplyChgInfo("I", item);
  EXPECT_EQ(Shown(StateOf(item)), "com=0 lf=TR pos=TR tume=- ");
}

}  // namespace
