// Definition switches and their conditions: what decides a switch, which
// item stands in, resolving (and refusing) the names, copies, and chains
// of any length.
#include <chrono>

#include "layout/text/db_condition.h"
#include "layout/text/next_def.h"
#include "layout/text/records_fixture.h"
#include "layout/text/specific_style.h"
#include "recdata/vallist.h"

using styletest::ItemDef;
using styletest::kStyleS;
using styletest::ReadPattern;

namespace {

class Switches : public styletest::StyleTest {};

// The pattern: KIND and V are check fields (items of their own), A switches
// by the lines given; I_B and I_C are the definitions that stand in.
std::string SwitchDef(const std::string& aLines) {
  return std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_B", "SIZE=10,5\n") +
         ItemDef("I_C", "SIZE=20,5\n") + ItemDef("I_A", aLines) +
         "<PATTERNDEF\nNAME=P\nITEMSET=KIND,FLAG\nITEMSET=V,FLAG\nITEMSET=A,I_A\n>\n";
}

// One record: the values of A, KIND and V; the name of the item that stands
// in for A, or "-" when the switch does not apply.
std::string Record(ReadPattern& p, const char* own, const char* kind, const char* v,
                   bool reset = true) {
  p.Value("A", own);
  p.Value("KIND", kind);
  p.Value("V", v);
  styled::StyledItem* a = p.Item("A");
  if (reset) a->ResetState(0);
  if (!a->ChkNextDef()) return "-";
  CdbDefBase* target = a->GetNextDefTarget();
  return target && target->GetNamePtr() ? target->GetNamePtr() : "null";
}

struct Rec {
  const char* own;
  const char* kind;
  const char* v;
  const char* expect;
};

}  // namespace

// The comparisons of a NEXTDEF block, with the value type fixed when a
// comparison is added, and chains of tests.
TEST_F(Switches, ConditionsOfANextdefBlock) {
  struct Case {
    const char* lines;
    std::vector<Rec> records;
  };
  const Case cases[] = {
      {"CHKITEM=KIND\nVALTYPE=INT\nAND=10,20\n",
       {{"x", "9", "", "-"}, {"x", "10", "", "I_B"}, {"x", "20", "", "I_B"}, {"x", "21", "", "-"}}},
      {"CHKITEM=KIND\nVALTYPE=INT\nANDL=10,20\n",
       {{"x", "10", "", "I_B"}, {"x", "19", "", "I_B"}, {"x", "20", "", "-"}}},
      {"CHKITEM=KIND\nVALTYPE=INT\nANDGL=10,20\n",
       {{"x", "10", "", "-"}, {"x", "11", "", "I_B"}, {"x", "20", "", "-"}}},
      {"CHKITEM=KIND\nVALTYPE=INT\nANDG=10,20\n", {{"x", "10", "", "-"}, {"x", "20", "", "I_B"}}},
      {"CHKITEM=KIND\nVALTYPE=DOUBLE\nAND=1.5,2.5\n",
       {{"x", "1.4", "", "-"}, {"x", "1.5", "", "I_B"}, {"x", "2.5", "", "I_B"}}},
      {"CHKITEM=KIND\nVALTYPE=CHAR\nAND=B,D\n",
       {{"x", "A", "", "-"}, {"x", "Bx", "", "I_B"}, {"x", "Dz", "", "I_B"}, {"x", "E", "", "-"}}},
      // STR, or no type: every node compares for equality.
      {"CHKITEM=KIND\nVALTYPE=STR\nAND=a,c\n",
       {{"x", "a", "", "-"}, {"x", "b", "", "-"}, {"x", "c", "", "-"}}},
      {"CHKITEM=KIND\nAND=a,c\n", {{"x", "a", "", "-"}, {"x", "c", "", "-"}}},
      {"CHKITEM=KIND\nOR=a,c\n", {{"x", "a", "", "I_B"}, {"x", "b", "", "-"}, {"x", "c", "", "I_B"}}},
      {"CHKITEM=KIND\nVALTYPE=INT\nOR=1,2,3\n", {{"x", "2", "", "I_B"}, {"x", "4", "", "-"}}},
      // VALTYPE after the comparison leaves it comparing texts.
      {"CHKITEM=KIND\nAND=10,20\nVALTYPE=INT\n", {{"x", "10", "", "-"}, {"x", "15", "", "-"}}},
      // Comparison tests chained by NEXT must all hold.
      {"CHKITEM=KIND\nVALTYPE=INT\nAND=1,5\nNEXT\nCHKITEM=V\nVALTYPE=INT\nOR=7\n",
       {{"x", "3", "7", "I_B"}, {"x", "3", "8", "-"}, {"x", "6", "7", "-"}}},
      // Equality tests: the item's own value equals a check item's; one is
      // enough; an empty own value never matches.
      {"CHKITEM=KIND\nNEXT\nCHKITEM=V\n",
       {{"x", "x", "y", "I_B"}, {"y", "x", "y", "I_B"}, {"z", "x", "y", "-"}, {"", "", "", "-"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadPattern p(SwitchDef(std::string("<NEXTDEF\nNEXTDEF=I_B\n") + c.lines + ">\n"));
    ASSERT_EQ(p.Resolved(), 0);
    EXPECT_EQ(p.Item("A")->Flags() & CTextItemRecords::kSwitchByValue,
              CTextItemRecords::kSwitchByValue);
    for (const Rec& r : c.records) {
      EXPECT_EQ(Record(p, r.own, r.kind, r.v), r.expect) << r.own << "|" << r.kind << "|" << r.v;
    }
  }
  EXPECT_EQ(Log(), "");
}

// Switches given as item attributes: by value lists with NULLMODE 2 (all
// must hold, "?" matches one byte), else by whether the first check item
// has a value.
TEST_F(Switches, CheckItemsAndValueLists) {
  struct Case {
    const char* lines;
    std::vector<Rec> records;
  };
  const Case cases[] = {
      {"NULLMODE=2\nNEXTDEF=I_B\nCHKITEM=KIND\nCHKVAL=B\nCHKVAL=C?\n",
       {{"x", "B", "", "I_B"}, {"x", "C1", "", "I_B"}, {"x", "C", "", "-"}, {"x", "", "", "-"}}},
      {"NULLMODE=2\nNEXTDEF=I_B\nCHKITEM=KIND\nCHKVAL=B\nCHKITEM=V\nCHKVAL=1\n",
       {{"x", "B", "1", "I_B"}, {"x", "B", "2", "-"}, {"x", "A", "1", "-"}}},
      {"NULLMODE=2\nNEXTDEF=I_B\nCHKITEM=KIND\n", {{"x", "B", "", "-"}}},
      {"NEXTDEF=I_B\nCHKITEM=KIND\n", {{"x", "B", "", "I_B"}, {"x", "", "", "-"}, {"x", " ", "", "-"}}},
      {"NULLMODE=1\nNEXTDEF=I_B\nCHKITEM=KIND\n", {{"x", "B", "", "-"}, {"x", " ", "", "I_B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ReadPattern p(SwitchDef(c.lines));
    ASSERT_EQ(p.Resolved(), 0);
    for (const Rec& r : c.records) {
      EXPECT_EQ(Record(p, r.own, r.kind, r.v), r.expect) << r.kind << "|" << r.v;
    }
  }
  EXPECT_EQ(Log(), "");
}

// Two NEXTDEF blocks: the first whose condition holds decides, record after
// record, also without a reset between records.
TEST_F(Switches, TargetFollowsTheMatchesOfEachRecord) {
  ReadPattern p(SwitchDef("<NEXTDEF\nNEXTDEF=I_B\nCHKITEM=KIND\nOR=B,X\n>\n"
                          "<NEXTDEF\nNEXTDEF=I_C\nCHKITEM=KIND\nOR=C,X\n>\n"));
  ASSERT_EQ(p.Resolved(), 0);
  const Rec records[] = {{"a", "A", "", "-"}, {"a", "C", "", "I_C"}, {"a", "B", "", "I_B"},
                         {"a", "C", "", "I_C"}, {"a", "X", "", "I_B"}, {"a", "A", "", "-"}};
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset between records" : "no reset");
    for (const Rec& r : records) EXPECT_EQ(Record(p, r.own, r.kind, r.v, reset), r.expect) << r.kind;
  }
  // The switch chain's reduction reaches the item that stands in now.
  Record(p, "a", "C", "");
  CNextDef* chain = p.Item("A")->Records().GetNextDef();
  auto* target = dynamic_cast<styled::StyledItem*>(chain->GetTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_STREQ(target->GetNamePtr(), "I_C");
  target->Style()->ResetReductions();
  EXPECT_EQ(p.Item("A")->ReduceSize(), -1);  // I_C's style has no steps
  EXPECT_EQ(chain->GetNext()->IsMatched(), 0);
  EXPECT_EQ(chain->IsMatched(), 1);
  p.Item("A")->ResetState(0);
  EXPECT_EQ(chain->IsMatched(), 0);
}

// A switch whose check item or target is not in the definition fails the
// resolution with a pointer-setting error; so does a chain of targets that
// switch back.
TEST_F(Switches, UnresolvedNamesAndCyclesFailTheResolution) {
  struct Case {
    const char* label;
    std::string def;
    const char* logged;  // the report's subject and name
  };
  const std::string tail = "<PATTERNDEF\nNAME=P\nITEMSET=KIND,FLAG\nITEMSET=A,I_A\n>\n";
  const Case cases[] = {
      {"CHKITEM of a NEXTDEF block", SwitchDef("<NEXTDEF\nNEXTDEF=I_B\nCHKITEM=NOPE\nOR=1\n>\n"),
       "次定義参照:NOPE"},
      {"a NEXTDEF block without CHKITEM", SwitchDef("<NEXTDEF\nNEXTDEF=I_B\nOR=1\n>\n"),
       "次定義参照:"},
      {"CHKITEM of a further test", SwitchDef("<NEXTDEF\nNEXTDEF=I_B\nCHKITEM=KIND\nNEXT\nCHKITEM=NOPE\n>\n"),
       "次定義参照:NOPE"},
      {"CHKITEM as an item attribute", SwitchDef("NEXTDEF=I_B\nCHKITEM=NOPE\n"), "次定義参照:NOPE"},
      {"an unknown target", SwitchDef("NEXTDEF=I_Z\nCHKITEM=KIND\n"), "項目名:I_Z"},
      {"A switches to itself",
       std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_A", "NEXTDEF=I_A\nCHKITEM=KIND\n") + tail,
       "項目名:I_A"},
      {"A to B and B to A",
       std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_A", "NEXTDEF=I_B\nCHKITEM=KIND\n") +
           ItemDef("I_B", "NEXTDEF=I_A\nCHKITEM=KIND\n") + tail,
       "項目名:I_A"},
      {"a longer cycle through a block",
       std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_A", "NEXTDEF=I_B\nCHKITEM=KIND\n") +
           ItemDef("I_B", "<NEXTDEF\nNEXTDEF=I_C\nCHKITEM=KIND\nOR=1\n>\n") +
           ItemDef("I_C", "NEXTDEF=I_A\nCHKITEM=KIND\n") + tail,
       "項目名:I_A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      ReadPattern p(c.def);
      EXPECT_NE(p.Resolved(), 0);
    }
    EXPECT_EQ(Log(), LogLine(std::string("［ポインタ設定エラー］\tオブジェクトの") + c.logged));
    std::filesystem::remove("ERR_u.LOG");
  }
  // Targets that switch on to further targets are fine without a cycle.
  ReadPattern p(std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_A", "NEXTDEF=I_B\nCHKITEM=KIND\n") +
                ItemDef("I_B", "NEXTDEF=I_C\nCHKITEM=KIND\n") + ItemDef("I_C") + tail);
  EXPECT_EQ(p.Resolved(), 0);
  EXPECT_EQ(Log(), "");
}

// An unresolved condition is never evaluated against a null item.
TEST_F(Switches, UnresolvedConditionHoldsNothing) {
  CdbCondition cond;
  CDefParser parser;
  parser.SetStringAttr(ATR_CHKITEM, "X");
  cond.SetAttr(&parser);
  EXPECT_EQ(cond.Evaluate("value"), 0);
  EXPECT_EQ(cond.HasValue(), 1);
  EXPECT_EQ(cond.SetDefPtr(nullptr, nullptr), -1210);
  CNextDef sw;
  sw.MakeCondition();
  EXPECT_EQ(sw.Match("value"), 0);
  EXPECT_EQ(sw.GetTarget(), nullptr);
  EXPECT_EQ(sw.ReduceSize(), -1);
}

// A copy of a switching item has its own chain: its own targets and
// conditions, matched on their own.
TEST_F(Switches, CopiesAreIndependent) {
  ReadPattern p(SwitchDef("<NEXTDEF\nNEXTDEF=I_B\nCHKITEM=KIND\nOR=B\n>\n"
                          "<NEXTDEF\nNEXTDEF=I_C\nCHKITEM=KIND\nOR=C\n>\n"));
  ASSERT_EQ(p.Resolved(), 0);
  std::unique_ptr<CdbDefBase> copy(p.Item("A")->Clone());
  auto* c = dynamic_cast<styled::StyledItem*>(copy.get());
  CNextDef* mine = p.Item("A")->Records().GetNextDef();
  CNextDef* theirs = c->Records().GetNextDef();
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
  ASSERT_NE(theirs->GetTarget(), nullptr);
  EXPECT_NE(theirs->GetTarget(), mine->GetTarget());
  EXPECT_STREQ(theirs->GetTarget()->GetNamePtr(), "I_B");
  EXPECT_NE(theirs->GetCondition(), mine->GetCondition());
  EXPECT_EQ(theirs->GetCondition()->GetCheckItem(), mine->GetCondition()->GetCheckItem());
  EXPECT_EQ(c->Flags() & CTextItemRecords::kSwitchByValue, CTextItemRecords::kSwitchByValue);
  p.Value("KIND", "C");
  c->SetValue("x");
  EXPECT_EQ(c->ChkNextDef(), 1);
  EXPECT_STREQ(c->GetNextDefTarget()->GetNamePtr(), "I_C");
  EXPECT_NE(c->GetNextDefTarget(), mine->GetNext()->GetTarget());
  EXPECT_EQ(theirs->IsMatched(), 1);
  EXPECT_EQ(mine->IsMatched(), 0);
}

// Chains built by WHILE loops of up to 200,000 lines are built, resolved,
// matched, copied and deleted in loops: neither the stack nor the time
// grows with them.
TEST_F(Switches, LongChainsFromWhileLoops) {
  const auto start = std::chrono::steady_clock::now();
  const std::string def =
      std::string(kStyleS) + ItemDef("FLAG") + ItemDef("I_B") + ItemDef("I_C") +
      // 60,000 switches by value list, and 100,000 related names.
      ItemDef("I_A", "NULLMODE=2\nNEXTDEF=I_B\n<WHILE\n60000\nCHKITEM=KIND\nCHKVAL=v?\n>\n"
                     "<TOTAL\n>\n<WHILE\n100000\nRELITEM=R%CNT%\n>\n"
                     "<WHILE\n60000\n<SPECSTYLE\n>\n>\n") +
      // A condition of 60,001 equality tests.
      ItemDef("I_A2", "<NEXTDEF\nNEXTDEF=I_C\nCHKITEM=KIND\n<WHILE\n60000\nNEXT\nCHKITEM=KIND\n>\n>\n") +
      // A comparison list of 100,000 values.
      ItemDef("I_A3", "<NEXTDEF\nNEXTDEF=I_C\nCHKITEM=KIND\nVALTYPE=INT\n<WHILE\n100000\nOR=%CNT%\n>\n>\n") +
      "<PATTERNDEF\nNAME=P\nITEMSET=KIND,FLAG\nITEMSET=A,I_A\nITEMSET=A2,I_A2\nITEMSET=A3,I_A3\n>\n";
  {
    ReadPattern p(def);
    ASSERT_EQ(p.Resolved(), 0) << Log();
    CTextItemRecords& r = p.Item("A")->Records();
    int switches = 0;
    for (CNextDef* sw = r.GetNextDef(); sw; sw = sw->GetNext()) ++switches;
    EXPECT_EQ(switches, 60000);
    int specs = 0;
    for (CSpecificStyle* e = r.GetSpecStyle(); e; e = e->GetNext()) ++specs;
    EXPECT_EQ(specs, 60000);
    auto target = [&](const char* field, const char* own, const char* kind) {
      p.Value(field, own);
      p.Value("KIND", kind);
      styled::StyledItem* item = p.Item(field);
      item->ResetState(0);
      return item->ChkNextDef() ? std::string(item->GetNextDefTarget()->GetNamePtr()) : "-";
    };
    EXPECT_EQ(target("A", "x", "v1"), "I_B");  // every list holds
    EXPECT_EQ(target("A", "x", "w1"), "-");
    EXPECT_EQ(target("A2", "x", "x"), "I_C");
    EXPECT_EQ(target("A2", "x", "y"), "-");  // every test tried
    EXPECT_EQ(target("A3", "x", "99999"), "I_C");
    EXPECT_EQ(target("A3", "x", "100000"), "-");
    for (const char* field : {"A", "A2", "A3"}) {
      std::unique_ptr<CdbDefBase> copy(p.Item(field)->Clone());
      EXPECT_NE(copy, nullptr);
    }
  }
  EXPECT_EQ(Log(), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}
