// The output of a text item writes the lines its fit composed instead of
// composing them again, wherever a line begins as it began in the fit.
// Whole runs, each made twice: with the fit's lines kept and with the
// output composing every line again; every page file of the two is the
// same text. The cases are those where a line kept from one fit would be
// wrong in the output: the fit redone in another size, box, pattern,
// area, column, start or record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "layout/text/text_page_fixture.h"
#include "support/page_run.h"

namespace {

using textpage::Definition;
using textpage::Item;

class KeptLinesPage : public textpage::TextPageTest {
 protected:
  // The page files of a run of def on data, in order, the output taking
  // the fit's lines or composing them again.
  static std::vector<std::string> Pages(const std::string& def, const std::string& data,
                                        bool composeAgain) {
    for (int n = 1; n < 10; ++n) std::remove(PageName(n).c_str());
    g_PrgMode.m_bOutputComposes = composeAgain;
    const int r = Run(def, data);
    g_PrgMode.m_bOutputComposes = false;
    EXPECT_EQ(r, 0) << Log();
    std::vector<std::string> pages;
    for (int n = 1; n < 10; ++n) {
      std::string page = pagerun::ReadIfThere(PageName(n));
      if (page.empty()) break;
      pages.push_back(std::move(page));
    }
    return pages;
  }
  static std::string PageName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.utf", n);
    return name;
  }
};

const std::string kKana = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも";

// Two patterns: the record's text is fitted in the narrow box of the
// first, does not fit there, and is set in the wide box of the second.
std::string TwoPatterns() {
  std::string def = Definition(
      {"A"},
      "<STYLEDEF\nNAME=ONE\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n" +
          Item("N", "STYLEREF=ONE\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n") +
          Item("W", "STYLEREF=S\nSIZE=95,30\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n") +
          "<PATTERNDEF\nNAME=NARROW\nITEMSET=A,IN\n>\n<PATTERNDEF\nNAME=WIDE\nITEMSET=A,IW\n>\n");
  const std::string ref = "PATTERNREF=P\n";
  def.replace(def.find(ref), ref.size(), "PATTERNREF=NARROW\nPATTERNREF=WIDE\n");
  return def;
}

TEST_F(KeptLinesPage, OutputTakingTheFitsLinesEqualsOutputComposingThemAgain) {
  const std::string at = "XPOS=0,L,P,L\nYPOS=0,T,P,T\nTEXTPOS=TL\n";
  const struct {
    const char* what;
    std::string def;
    std::string data;
  } cases[] = {
      {"the same item in consecutive records, values long and short",
       Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=60,30\n" + at)),
       kKana + "\nあい\n" + kKana.substr(0, 60) + "\n"},
      {"fitted in one pattern, placed by another", TwoPatterns(), "あいう\n" + kKana + "\n"},
      {"reduced until it fits: fitted again in every size",
       Definition({"A"}, "<STYLEDEF\nNAME=R\nFONT=1\nCSIZE=5,2,0.5\nKAIHI=CS\nMAXLNO=2\n>\n" +
                             Item("A", "STYLEREF=R\nSIZE=40,12\n" + at)),
       kKana + "\nあいう\n"},
      {"a NEXT area: the rest of the text fitted there",
       Definition({"A"}, "<STYLEDEF\nNAME=M\nFONT=1\nCSIZE=4\nMAXLNO=2\n>\n" +
                             Item("A", "STYLEREF=M\nSIZE=20,10\n" + at +
                                           "NEXT\nSIZE=30,10\nXPOS=30,L,P,L\nYPOS=0,T,P,T\n")),
       kKana.substr(0, 60) + "\n" + kKana.substr(0, 36) + "\n"},
      {"columns of a multi-column setting",
       Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=95,25\n" + at + "MCOL=2,40,5,L,3,4\n")),
       kKana + "\n" + kKana.substr(0, 48) + "\n"},
      {"a continuation whose start moves with the text it follows",
       Definition({"A", "B"},
                  Item("A", "STYLEREF=S\nSIZE=60,12\n" + at) +
                      Item("B", "STYLEREF=S\nSIZE=60,12\nLASTITEM=A,Y,3,0\n", "STANDARD,CONT")),
       "あいう," + kKana.substr(0, 30) + "\n" + kKana.substr(0, 36) + "," + kKana.substr(0, 30) +
           "\n"},
      {"line feeds, a no-break run and kinsoku",
       Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=52,30\n" + at + "LFCHAR=\\n\nNOTBREAK=##\n")),
       "あいうえおかきく、。けこ\\nさしす#せそたちつてと#なにぬ\n"},
      {"vertical writing",
       Definition({"A"}, "<STYLEDEF\nNAME=V\nFONT=1\nCSIZE=5\nLTYPE=G,1\nTY=T\n>\n" +
                             Item("A", "STYLEREF=V\nSIZE=30,40\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
                                       "TEXTPOS=TR\n")),
       kKana + "\n"},
      {"records over more pages than one",
       Definition({"A"}, Item("A", "STYLEREF=S\nSIZE=60,30\n" + at)),
       kKana + "\n" + kKana + "\nあいう\n" + kKana + "\n" + kKana.substr(0, 45) + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A first record of "Ａ" in every field. "Ａ" is a character the
    // external-character table does not leave out: its output line looks
    // the table up (the test has none), and from then on the output knows
    // that no line records any and takes the fit's lines (before, it
    // composes them all, as a text of kana and kanji alone leaves the
    // table unread).
    std::string data = "Ａ";
    for (size_t i = 0; i < c.data.find('\n'); ++i)
      if (c.data[i] == ',') data += ",Ａ";
    data += "\n" + c.data;
    const std::vector<std::string> kept = Pages(c.def, data, false);
    const std::vector<std::string> composed = Pages(c.def, data, true);
    ASSERT_FALSE(composed.empty());
    EXPECT_NE(composed[0].find("\r\nT "), std::string::npos) << composed[0];
    EXPECT_EQ(kept, composed);
  }
}

}  // namespace
