// The standard text item as the definition reader makes it: its attribute
// lines, its value handling, its switches and its copies.
#include <memory>

#include "definition/def_codes.h"
#include "layout/text/std_item.h"
#include "layout/text/style_fixture.h"
#include "support/def_error_line.h"

namespace {

// Each call to Item reads a new registry and replaces the old one, which destroys the registry
// read before, so only the item from the latest call should be used.
class StdItemAttr : public styletest::StyleTest {
 protected:
  // The item I of a definition holding a style S and the ITEMDEF lines.
  CStdItem* Item(const std::string& lines) {
    m_registry = std::make_unique<CatDefTemp>();
    styletest::ReadDef(*m_registry, "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n<ITEMDEF\nNAME=I\nTYPE=STANDARD\n" +
                                        lines + ">\n");
    // Returns the first standard item among the entries, or nullptr if reading made none.
    for (int i = 0; i < m_registry->Count(); ++i)
      if (auto* item = dynamic_cast<CStdItem*>(m_registry->Entry(i))) return item;
    return nullptr;
  }
  std::unique_ptr<CatDefTemp> m_registry;
};

TEST_F(StdItemAttr, AttributeLines) {
  // Only the bits in flags are required to be set; other bits are not checked, and an empty check
  // tests the flags alone.
  struct Case {
    const char* lines;
    uint32_t flags;   // flag bits expected set (all of them)
    const char* check;  // what else: key=value of the item's fields
  };
  // A single NULLRESETPOS token serves both positions (3 gives 3,3), a lowercase t is taken as T,
  // an unknown RIGHTALIGNMODE letter gives 0, and LFCHAR and NOTBREAK2 keep only their first
  // character.
  const Case cases[] = {
      {"", 0, "textpos=BL"},
      {"TEXTPOS=TR\n", 0, "textpos=TR"},
      {"TUME=OFF\n", CStdItem::kTumeOff, ""},
      {"TUME=ON\n", CStdItem::kTumeT, ""},
      {"TUME=T\n", CStdItem::kTumeT, ""},
      {"TUME=K\n", CStdItem::kTumeK, ""},
      {"NULLRESETPOS=0,1\n", CStdItem::kNullResetPos, "reset=0,1"},
      {"NULLRESETPOS=3\n", CStdItem::kNullResetPos, "reset=3,3"},
      {"ALIGN=X\n", CStdItem::kAlignX, ""},
      {"DICT=1\n", CStdItem::kDict, ""},
      {"NULLMODE=1\n", CStdItem::kSwitchOnBlank, ""},
      {"NULLMODE=2\n", CStdItem::kSwitchByValue, ""},
      {"NULLKEI=1\n", CStdItem::kNullKei, ""},
      {"TRELVAKEI=TGL\n", CStdItem::kTrelvaToggle, ""},
      {"NULLSTR=なし\n", CStdItem::kNullStr, ""},
      {"CODECHG=0,0,1,2\n", 0, "codechg=2052"},
      {"CODECHG=1,0,0,0\nCODECHG=2\n", 0, "codechg=257"},
      {"BACKWORDOVERLAP=U,2.5\n", 0, "overlap=2,2.5"},
      {"BACKWORDOVERLAP=D,4\nBACKWORDOVERLAP=L\n", 0, "overlap=5,0"},
      {"RIGHTALIGNMODE=C\n", 0, "ramode=2"},
      {"RIGHTALIGNMODE=t\n", 0, "ramode=1"},
      {"RIGHTALIGNMODE=X\n", 0, "ramode=0"},
      {"LFCHAR=\\\\n\n", 0, "lf=\\\\"},
      {"LFCHAR=＃＃\n", 0, "lf=＃"},
      {"CTRLCHAR=[]\n", 0, "ctrl=[]"},
      {"CTRLCHAR=【】\n", 0, "ctrl=【】"},
      {"NOTBREAK2=〔〕\n", 0, "nb=〔 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    CStdItem* item = Item(c.lines);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFlags() & c.flags, c.flags);
    const std::string check = c.check;
    // rfind with position 0 is a starts-with test, so each check runs only the getter its prefix
    // names.
    if (check.rfind("textpos=", 0) == 0) {
      // The text position is compared as exactly two characters.
      EXPECT_EQ(std::string(item->GetTextPos(), 2), check.substr(8));
    }
    if (check.rfind("reset=", 0) == 0) {
      EXPECT_EQ(std::to_string(item->GetNullResetPos()[0]) + "," +
                    std::to_string(item->GetNullResetPos()[1]),
                check.substr(6));
    }
    if (check.rfind("codechg=", 0) == 0) { EXPECT_EQ(std::to_string(item->GetCodeChg()), check.substr(8)); }
    if (check.rfind("overlap=", 0) == 0) {
      EXPECT_EQ(std::to_string(item->GetOverlapDir()) + "," + styletest::N(item->GetOverlapLen()),
                check.substr(8));
    }
    if (check.rfind("ramode=", 0) == 0) {
      EXPECT_EQ(std::to_string(item->GetRightAlignMode()), check.substr(7));
    }
    if (check.rfind("lf=", 0) == 0) { EXPECT_EQ(item->GetLFChar(), check.substr(3)); }
    if (check.rfind("ctrl=", 0) == 0) {
      EXPECT_EQ(item->GetCtrlChar1() + item->GetCtrlChar2(), check.substr(5));
    }
    if (check.rfind("nb=", 0) == 0) {
      bool two = false;
      // The out flag tells whether the characters came from the NOTBREAK2 form, shown as 2.
      const std::string& nb = item->GetNotBreak(&two);
      EXPECT_EQ(nb + " " + (two ? "2" : "1"), check.substr(3));
    }
  }
  // Checked once after the loop: no case may log a definition error.
  EXPECT_EQ(Log(), "");
}

TEST_F(StdItemAttr, NothingChangesForOtherValues) {
  // TUME of another value, NULLRESETPOS 0: nothing.
  CStdItem* item = Item("TUME=X\nNULLRESETPOS=0\n");
  ASSERT_NE(item, nullptr);
  // An unknown TUME value and a NULLRESETPOS of 0 leave every flag clear.
  EXPECT_EQ(item->GetFlags(), 0u);
}

TEST_F(StdItemAttr, MissingTokensAreAbsentAfterLongerLines) {
  // A line with more tokens comes first: the next line's missing tokens
  // are not taken from it.
  CStdItem* item = Item("SUBSTLIST=a,b,c,d\nCODECHG=1\nBACKWORDOVERLAP=U\n");
  ASSERT_NE(item, nullptr);
  // CODECHG of one token gives 1, and BACKWORDOVERLAP without a length gives 0, even though the
  // SUBSTLIST line before had four tokens.
  EXPECT_EQ(item->GetCodeChg(), 1);
  EXPECT_EQ(item->GetOverlapLen(), 0.0);
}

TEST_F(StdItemAttr, CtrlCharWithoutTwoCharactersIsADefinitionError) {
  CStdItem* item = Item("CTRLCHAR=[\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetCtrlChar1(), "");
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 8, ATR_CTRLCHAR, "["));
}

TEST_F(StdItemAttr, RelItemWithoutContinuationIsReported) {
  CStdItem* item = Item("RELITEM=A\n");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 8, ATR_RELITEM, "A"));
}

TEST_F(StdItemAttr, ValueOrder) {
  struct Case {
    const char* lines;
    const char* value;
    const char* expect;
  };
  // The last case shows the order: code change turns the value 1 into full-width １ before the
  // substitution list is searched, so the entry for １ matches.
  const Case cases[] = {
      {"", "abc", "abc"},
      {"CODECHG=1,1,1,1\n", "ab1", "ａｂ１"},
      {"NULLSTR=なし\n", "", "なし"},
      {"NULLSTR=なし\n", "x", "x"},
      {"SUBSTLIST=1,男\nSUBSTLIST=2,女\n", "2", "女"},
      {"SUBSTLIST=1,男\n", "3", "3"},
      {"CODECHG=1,1,1,1\nSUBSTLIST=１,男\n", "1", "男"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + c.value);
    CStdItem* item = Item(c.lines);
    ASSERT_NE(item, nullptr);
    item->SetValue(c.value);
    EXPECT_EQ(item->GetValueText(), c.expect);
  }
}

// HasValue is 1 for an empty or space-only value and 0 for real text.
TEST_F(StdItemAttr, BlankValueHasValueOne) {
  CStdItem* item = Item("");
  for (const char* v : {"", " "}) {
    item->SetValue(v);
    EXPECT_EQ(item->HasValue(), 1) << v;
  }
  item->SetValue("a");
  EXPECT_EQ(item->HasValue(), 0);
}

TEST_F(StdItemAttr, IndentUnits) {
  struct Case {
    const char* line;
    int lineNo;
    double expect;
  };
  const Case cases[] = {
      {"INDENT=1,2,M\n", 1, 2.0},      {"INDENT=1,2,M\n", 2, 2.0},
      {"INDENT=2,1,I\n", 2, 25.4},     {"INDENT=2,1,I\n", 1, 0.0},
      {"INDENT=2,72,P\n", 3, 25.4},    {"INDENT=1,2,C\n", 1, 10.0},
      {"INDENT=1,2\n", 1, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CStdItem* item = Item(c.line);
    EXPECT_NEAR(item->IndentFor(c.lineNo, 5.0), c.expect, 1e-9);
  }
}

TEST_F(StdItemAttr, AdjustByMarginsFollowsTextPos) {
  struct Case {
    const char* textPos;
    char dir;
    const char* expect;
  };
  // MARGIN left 1, right 2, top 3, bottom 4.
  const Case cases[] = {
      {"BL", 'Y', "11 97"}, {"BC", 'Y', "9.5 97"}, {"BR", 'Y', "8 97"},
      {"TL", 'T', "8 97"},  {"ML", 'T', "8 100.5"}, {"BL", 'T', "8 104"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.textPos) + c.dir);
    CStdItem* item = Item(std::string("TEXTPOS=") + c.textPos + "\nMARGIN=1,2,3,4\n");
    double x = 10, y = 100;
    item->AdjustByMargins(&x, &y, c.dir);
    EXPECT_EQ(styletest::N(x) + " " + styletest::N(y), c.expect);
  }
}

TEST_F(StdItemAttr, CopyKeepsInlineStyleAndControlCharacters) {
  CStdItem* item = Item("CTRLCHAR=[]\nLFCHAR=＃\nTEXTPOS=TR\n<STYLEDEF\nCSIZE=3\n>\n");
  ASSERT_NE(item, nullptr);
  // The clone must own a separate style object and still carry the control characters, line-feed
  // mark, text position and name.
  std::unique_ptr<CdbDefBase> copy(item->Clone());
  auto* c = dynamic_cast<CStdItem*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetStyle(), nullptr);
  EXPECT_NE(c->GetStyle(), item->GetStyle());
  EXPECT_EQ(c->GetCtrlChar1() + c->GetCtrlChar2(), "[]");
  EXPECT_EQ(c->GetLFChar(), "＃");
  EXPECT_EQ(std::string(c->GetTextPos(), 2), "TR");
  EXPECT_STREQ(c->GetNamePtr(), "I");
}

}  // namespace
