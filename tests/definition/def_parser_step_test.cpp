// Routing of lines through the object stack, macros, and the WHILE, LOOP,
// FIRSTLOOP and NOTFIRST blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "def_test_objects.h"
#include "control/run_test_env.h"
#include "support/def_error_line.h"

using deftest::Recorder;
using V = std::vector<std::string>;
const auto DefErr = testlog::DefErrLine;

namespace {

class DefParserStep : public runtest::InTempDir {
 protected:
  // Feeds logical lines as the reader does: a step answer 1 (nothing open)
  // is counted, and replayed passes are stepped until they end.
  void Feed(const V& lines) {
    int no = 0;
    for (const auto& l : lines) {
      parser.SetLine(l);
      parser.SetLineNo(++no);
      do {
        if (parser.Step() == 1) ++unrouted;
      } while (parser.InReplay());
    }
  }
  std::string Log() { return runtest::ReadFile("ERR_u.LOG"); }

  CDefParser parser;
  Recorder root;
  int unrouted = 0;
};

}  // namespace

TEST_F(DefParserStep, WhileCreatesOneChildPerPassWithCounters) {
  struct Case {
    const char* head;
    const char* arg;
    V names;
    V ypos;
  };
  const Case cases[] = {
      {"<WHILE", "3", {"B0", "B1", "B2"}, {"0", "10", "20"}},
      {"<WHILE", "3,10", {"B0", "B10", "B20"}, {"0", "100", "200"}},
      {"<WHILE", "1", {"B0"}, {"0"}},
      {"<WHILE", "0", {"B0"}, {"0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    CDefParser p;
    Recorder top;
    p.PushObj(&top);
    for (const char* l : {c.head, c.arg, "<BLOCKREF", "NAME=B%FCNT%", "YPOS=%CNT*10%,T,P,T", ">", ">"}) {
      p.SetLine(l);
      do {
        EXPECT_NE(p.Step(), 1);
      } while (p.InReplay());
    }
    ASSERT_EQ(top.children.size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(top.children[i]->lines,
                (V{"51:" + c.names[i], "22:" + c.ypos[i] + ",T,P,T|" + c.ypos[i] + ",T,P,T"}));
    }
    EXPECT_EQ(p.StackDepth(), 1);  // the children were all popped again
    EXPECT_EQ(p.Depth(), 0);
    EXPECT_EQ(p.Iteration(), 0);
  }
}

TEST_F(DefParserStep, FirstLoopNotFirstAndLoopChooseTheirPasses) {
  parser.PushObj(&root);
  Feed({"<WHILE", "3", "<FIRSTLOOP", "NAME=first", "NAME=later", "NAME=all", ">",
        "<NOTFIRST", "XPOS=first", "XPOS=later", ">", "<LOOP", "1", "<BLOCKREF", "NAME=only2", ">",
        ">", ">"});
  EXPECT_EQ(root.lines, (V{"51:first", "51:all", "21:later|later",
                           "51:later", "51:all", "21:first|first", "101",
                           "51:later", "51:all", "21:first|first"}));
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0]->lines, V{"51:only2"});
  EXPECT_EQ(parser.StackDepth(), 1);
  EXPECT_EQ(parser.LoopState(), 0);
}

TEST_F(DefParserStep, PassFiltersOutsideAWhileActAsOnePass) {
  parser.PushObj(&root);
  Feed({"<FIRSTLOOP", "NAME=first", "NAME=later", ">", "<LOOP", "0", "NAME=loop0", ">", "<LOOP",
        "1", "NAME=loop1", ">", "<WHILE", "2", "NAME=body%CNT%", ">"});
  // The filter state of the blocks above does not leak into the WHILE.
  EXPECT_EQ(root.lines, (V{"51:first", "51:loop0", "51:body0", "51:body1"}));
  EXPECT_EQ(Log(), "");
}

TEST_F(DefParserStep, CounterIsZeroOutsideAWhile) {
  parser.PushObj(&root);
  Feed({"NAME=a%CNT%", "<WHILE", "2,10", "NAME=w%CNT-1%", ">", "NAME=b%CNT%%FCNT%"});
  // CNT-1 in the first pass: -1 + 0.1 truncates to 0.
  EXPECT_EQ(root.lines, (V{"51:a0", "51:w0", "51:w9", "51:b00"}));
}

TEST_F(DefParserStep, MacrosAreSubstitutedInValues) {
  parser.PushObj(&root);
  Feed({"<DEFINE", "A=x", "B=%A%", "CNTX=no", "EMPTY", ">", "NAME=%A%%B%", "NAME=50%", "NAME=%Z%-%A%",
        "NAME=%CNTX%", "NAME=[%EMPTY%]", "<DEFINE", ">", "NAME=%A", "NAME=%A%"});
  EXPECT_EQ(root.lines, (V{"51:x%A%", "51:50%", "51:%Z%-x", "51:0", "51:[]", "51:x", "51:x"}));
}

TEST_F(DefParserStep, RefusedLinesAreReportedWithTheirPlaceAndReadingGoesOn) {
  parser.SetFileName("a.def");
  parser.PushObj(&root);
  Feed({"ZOOM=1", "", "NAME=ok", "<PAGEDEF>", std::string(600, 'x'), "NAME=ok2"});
  EXPECT_EQ(root.lines, (V{"51:ok", "51:ok2"}));
  const std::string head = runtest::Cp932("［定義エラー］\t定義ファイル名:a.def, 行:");
  const std::string cmd = runtest::Cp932(", コマンド番号:-1, コマンド:");
  EXPECT_EQ(Log(), head + "1" + cmd + "ZOOM=1\r\n" + head + "2" + cmd + "\r\n" + head + "4" + cmd +
                       "<PAGEDEF>\r\n" + head + "5" + cmd + std::string(600, 'x') + "\r\n");
}

TEST_F(DefParserStep, ReplayedErrorsNameTheirOwnLine) {
  parser.SetFileName("w.def");
  parser.PushObj(&root);
  // The object refuses MAXREC in every pass; an unknown keyword is refused
  // by the parser once and not recorded.
  Feed({"<WHILE", "2", "MAXREC=1", "BAD=1", ">"});
  const std::string head = runtest::Cp932("［定義エラー］\t定義ファイル名:w.def, 行:");
  const std::string maxrec = head + "3" + runtest::Cp932(", コマンド番号:28, コマンド:") + "MAXREC=1\r\n";
  const std::string bad = head + "4" + runtest::Cp932(", コマンド番号:-1, コマンド:") + "BAD=1\r\n";
  EXPECT_EQ(Log(), maxrec + bad + maxrec);
}

TEST_F(DefParserStep, TooManyTokensAreReportedAndTheFirstTwentyDelivered) {
  parser.PushObj(&root);
  std::string line = "XPOS=";
  for (int i = 0; i < 22; ++i) line += std::to_string(i) + ",";
  Feed({line});
  ASSERT_EQ(root.lines.size(), 1u);
  EXPECT_NE(root.lines[0].find("|0,1,2"), std::string::npos);
  EXPECT_EQ(root.lines[0].substr(root.lines[0].size() - 3), ",19");
  EXPECT_EQ(Log(), DefErr("", 1, ATR_XPOS, line));
}

TEST_F(DefParserStep, StackDepthIsBoundedWithoutMisroutingLaterLines) {
  parser.PushObj(&root);
  std::vector<std::string> lines;
  for (int i = 0; i < 22; ++i) {
    lines.push_back("<BLOCKREF");
    lines.push_back("NAME=n" + std::to_string(i));
  }
  for (int i = 0; i < 22; ++i) lines.push_back(">");
  lines.push_back("NAME=back");
  Feed(lines);
  // 19 children fit on the stack above the root; the 20th is refused and
  // what its block holds (a further BLOCKREF included) reaches no object.
  std::vector<const Recorder*> chain;
  for (const Recorder* r = &root; !r->children.empty(); r = r->children[0].get()) {
    chain.push_back(r->children[0].get());
  }
  ASSERT_EQ(chain.size(), 20u);
  EXPECT_EQ(chain[18]->lines, (V{"51:n18", "101"}));
  EXPECT_EQ(chain[19]->lines, V{});
  EXPECT_EQ(root.lines.back(), "51:back");
  EXPECT_EQ(parser.StackDepth(), 1);
  // The refused one and the two opened inside it.
  EXPECT_EQ(Log(), DefErr("", 39, CMD_BLOCKREF, "<BLOCKREF") + DefErr("", 41, CMD_BLOCKREF, "<BLOCKREF") +
                       DefErr("", 43, CMD_BLOCKREF, "<BLOCKREF"));
}

TEST_F(DefParserStep, NestedWhileIsReportedAndItsBodyReadPerOuterPass) {
  parser.PushObj(&root);
  Feed({"<WHILE", "2", "<WHILE", "5", "NAME=in%CNT%", ">", "NAME=out%CNT%", ">", "NAME=after"});
  EXPECT_EQ(root.lines, (V{"51:in0", "51:out0", "51:in1", "51:out1", "51:after"}));
  EXPECT_EQ(Log(), DefErr("", 3, CMD_WHILE, "<WHILE"));
  EXPECT_EQ(parser.StackDepth(), 1);
}

TEST_F(DefParserStep, DefineInsideAWhileIsReadOnceAndLosesNoLines) {
  parser.PushObj(&root);
  Feed({"<WHILE", "3", "<DEFINE", "M=m", ">", "NAME=%M%%CNT%", ">", "NAME=after%M%"});
  EXPECT_EQ(root.lines, (V{"51:m0", "51:m1", "51:m2", "51:afterm"}));
  EXPECT_EQ(parser.StackDepth(), 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(DefParserStep, LinesWithNoObjectOpenAreHandedBack) {
  Feed({"<BLOCKDEF", "NAME=x", ">", "DISPLAY VERSION"});
  EXPECT_EQ(unrouted, 2);
  EXPECT_EQ(g_PrgMode.m_cDqvMode, 1);
  EXPECT_EQ(g_PrgMode.m_nNoLimit, 16);
}

TEST_F(DefParserStep, OverlongMacroValuesAreRefused) {
  parser.PushObj(&root);
  Feed({"<DEFINE", "OK=" + std::string(79, 'v'), "LONG=" + std::string(80, 'v'), ">",
        "NAME=%OK%", "NAME=%LONG%", "NAME=%FCNT" + std::string(80, 'x') + "%"});
  ASSERT_EQ(root.lines.size(), 2u);
  EXPECT_EQ(root.lines[0], "51:" + std::string(79, 'v'));
  EXPECT_EQ(root.lines[1], "51:%LONG%");
  EXPECT_EQ(Log(), DefErr("", 3, CODE_DEFINE_ENTRY, "LONG=" + std::string(80, 'v')) +
                       DefErr("", 7, -1, "NAME=%FCNT" + std::string(80, 'x') + "%"));
}

namespace {

class Counter : public CdbDefBase {
 public:
  int SetAttr(CDefParser*) override {
    ++lines;
    return 0;
  }
  long lines = 0;
};

}  // namespace

TEST_F(DefParserStep, LongWhileRecordingIsReplayedAndFreed) {
  Counter target;
  parser.PushObj(&target);
  parser.SetLine("<WHILE");
  parser.Step();
  parser.SetLine("2");
  parser.Step();
  for (int i = 0; i < 150000; ++i) {
    parser.SetLine("NAME=x");
    parser.Step();
  }
  parser.SetLine(">");
  while (parser.Step() == 2 || parser.InReplay()) {
  }
  EXPECT_EQ(target.lines, 300000);
  EXPECT_EQ(parser.Iteration(), 0);
}

namespace {

// An object whose continuation lines go to a further object (NEXT).
class Chained : public Recorder {
 public:
  int SetAttr(CDefParser* p) override {
    if (p->Code() == CMD_NEXT) {
      p->SetNestedTop();
      return 0;
    }
    return Recorder::SetAttr(p);
  }
  CdbDefBase* GetNestedTarget() override { return &next; }
  Recorder next;
};

}  // namespace

TEST_F(DefParserStep, NestedTargetTakesTheLinesAfterNext) {
  Chained obj;
  Feed({"<BLOCKREF"});  // nothing open: handed back
  parser.PushObj(&obj);
  Feed({"NAME=a", "NEXT", "NAME=b", ">"});
  EXPECT_EQ(obj.lines, V{"51:a"});
  EXPECT_EQ(obj.next.lines, V{"51:b"});
  EXPECT_EQ(parser.StackDepth(), 0);
  EXPECT_EQ(parser.TopObj(), nullptr);
  parser.SetNestedTop();  // empty stack: nothing happens
  EXPECT_EQ(parser.SetTopObj(&obj), &obj);
  EXPECT_EQ(parser.StackDepth(), 0);
}

TEST_F(DefParserStep, MalformedInputNeverBreaksTheParser) {
  // Deterministic pseudo-random lines built from the language's own pieces:
  // whatever the order, the parser reports and goes on, and the stack and
  // block counts stay consistent.
  const char* pieces[] = {"<WHILE", "3,2", "<LOOP", "1", "<FIRSTLOOP", "<NOTFIRST", ">", "> x",
                          "<DEFINE", "A=%B%", "B=%A%", "NAME=%A%%CNT*%", "ITEM=1", "AREA", "<DATA",
                          "<BLOCKREF", "XPOS=,,,,", "=", "<", "%", "%%%", "\xFF\xFE", "DISPLAY VERSION",
                          "NAME=\"", "<INCLUDE", "FNAME=x", "<NEXTDEF", "NEXT", "CNT=1"};
  std::uint32_t seed = 12345;
  Recorder top;
  for (int round = 0; round < 20; ++round) {
    CDefParser p;
    p.PushObj(&top);
    for (int i = 0; i < 500; ++i) {
      seed = seed * 1103515245u + 12345u;
      p.SetLine(pieces[(seed >> 16) % std::size(pieces)]);
      int guard = 0;
      do {
        p.Step();
      } while (p.InReplay() && ++guard < 100000);
      ASSERT_LT(guard, 100000);
      ASSERT_GE(p.Depth(), 0);
    }
  }
}

TEST_F(DefParserStep, BlocksDeeperThanTwentyAreReportedAndStillClosedInOrder) {
  parser.SetFileName("deep.def");
  parser.PushObj(&root);
  V lines;
  for (int i = 0; i < 22; ++i) lines.push_back("<DATA");
  lines.push_back("NAME=inside");
  for (int i = 0; i < 22; ++i) lines.push_back(">");
  lines.push_back("NAME=after");
  Feed(lines);
  // Sub-blocks keep the object: all lines reached it.
  EXPECT_EQ(root.lines.back(), "51:after");
  EXPECT_EQ(parser.Depth(), 0);
  EXPECT_EQ(parser.StackDepth(), 1);
  const std::string head = runtest::Cp932("［定義エラー］\t定義ファイル名:deep.def, 行:");
  const std::string cmd = runtest::Cp932(", コマンド番号:401, コマンド:<DATA\r\n");
  EXPECT_EQ(Log(), head + "21" + cmd + head + "22" + cmd);
}

// A pass count written by mistake (two billion passes from a line of ten
// digits) must not keep the read going for hours: a WHILE that would replay
// more lines than the limit ends after its first pass with a definition
// error, and the lines after it are read as usual.
TEST_F(DefParserStep, WhileBeyondTheReplayLimitEndsAfterItsFirstPass) {
  parser.PushObj(&root);
  Feed({"<WHILE", "2000000000", "NAME=in%CNT%", ">", "NAME=after"});
  EXPECT_EQ(root.lines, (V{"51:in0", "51:after"}));
  EXPECT_EQ(Log(), DefErr("", 4, CODE_CLOSE, ">"));
  EXPECT_EQ(parser.StackDepth(), 1);

  // Within the limit every pass is replayed.
  Recorder other;
  CDefParser p;
  p.PushObj(&other);
  for (const char* l : {"<WHILE", "1000", "NAME=n%CNT%", ">", "NAME=after"}) {
    p.SetLine(l);
    do p.Step(); while (p.InReplay());
  }
  EXPECT_EQ(other.lines.size(), 1001u);
  EXPECT_EQ(other.lines.back(), "51:after");
}

// The pass counter of a WHILE whose step is near the int range stays in
// range instead of overflowing.
TEST_F(DefParserStep, CounterOfAHugeStepStaysInRange) {
  parser.PushObj(&root);
  Feed({"<DEFINE", "N=1", ">", "<WHILE", "3,2000000000", "NAME=n%CNT%", ">"});
  EXPECT_EQ(root.lines, (V{"51:n0", "51:n2000000000", "51:n2147483647"}));
}
