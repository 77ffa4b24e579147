// Reduction steps of a style: with and without an order, the flattened
// rule of the Dqv layout mode, the line limit of deformation that adds
// lines, and reducing to a width.
#include <string>
#include <vector>

#include "layout/text/style_fixture.h"

using styletest::N;

namespace {

class StyleReduce : public styletest::StyleTest {
 protected:
  // One line per ReduceSize call: its result, then the size, the rate, the
  // spacing and line reductions and the half-width punctuation switch.
  static std::vector<std::string> Trace(CdbTxtStyle& s, int calls) {
    std::vector<std::string> out;
    for (int i = 0; i < calls; ++i) {
      const int r = s.ReduceSize();
      double cp = 0.0;
      double lp = 0.0;
      s.GetCharSpacing(&cp, 0);
      s.GetLineReduce(&lp);
      std::string line = std::to_string(r) + " sz " + N(s.GetCurSize()) + " r " + N(s.GetCurRate());
      if (cp != 0.0) line += " cp " + N(cp);
      if (lp != 0.0) line += " lp " + N(lp);
      if (s.GetPitchSwitch('Y')) line += " Y";
      out.push_back(line);
      if (r < 0) break;
    }
    return out;
  }
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(StyleReduce, Sequences) {
  struct Case {
    const char* label;
    const char* lines;
    V expect;
  };
  const Case cases[] = {
      {"CH,CS: each size step re-arms the deformation",
       "CSIZE=5,4,0.5\nCH=C,1.0,0.8,0.1\nKAIHI=CH,CS\n",
       {"0 sz 5 r 0.9", "0 sz 5 r 0.8", "0 sz 5 r 1", "0 sz 4.5 r 1", "0 sz 4.5 r 0.9",
        "0 sz 4.5 r 0.8", "0 sz 4.5 r 1", "0 sz 4 r 1", "0 sz 4 r 0.9", "0 sz 4 r 0.8",
        "0 sz 4 r 1", "-1 sz 4 r 1"}},
      // A step past the limit is not taken: the deformation is tried at the
      // smallest size within it.
      {"CS,CH: sizes first, then the deformation once",
       "CSIZE=5,4,0.5\nCH=C,1.0,0.8,0.1\nKAIHI=CS,CH\n",
       {"0 sz 4.5 r 1", "0 sz 4 r 1", "0 sz 4 r 1", "0 sz 4 r 0.9", "0 sz 4 r 0.8",
        "-1 sz 4 r 0.8"}},
      {"CP,CS: spacing down to its largest total, then sizes",
       "CSIZE=5,4,0.5\nCP=1,0.3\nKAIHI=CP,CS\n",
       {"0 sz 5 r 1 cp -0.3", "0 sz 5 r 1 cp -0.6", "0 sz 5 r 1 cp -0.9", "0 sz 5 r 1 cp -0.9",
        "0 sz 4.5 r 1 cp -0.9", "0 sz 4 r 1 cp -0.9", "-1 sz 4 r 1 cp -0.9"}},
      {"Y alone: the step is applied, then none is left", "CSIZE=5\nKAIHI=Y\n",
       {"0 sz 5 r 1 Y", "-1 sz 5 r 1 Y"}},
      {"Y last: applied after the size steps", "CSIZE=5,4,1\nKAIHI=CS,Y\n",
       {"0 sz 4 r 1", "0 sz 4 r 1", "0 sz 4 r 1 Y", "-1 sz 4 r 1 Y"}},
      {"LP", "CSIZE=5\nLP=2,0.5\nKAIHI=LP\n",
       {"0 sz 5 r 1 lp -0.5", "0 sz 5 r 1 lp -1", "0 sz 5 r 1 lp -1.5", "-1 sz 5 r 1 lp -1.5"}},
      // LTYPE's third value gives a limit without a step: no step.
      {"LP from LTYPE's limit alone", "CSIZE=5\nLTYPE=P,6,2\nKAIHI=LP\n", {"-1 sz 5 r 1"}},
      // A step of 0 would answer "step applied" forever.
      {"CP step 0 offers no step", "CSIZE=5,4,1\nCP=1,0\nKAIHI=CP,CS\n",
       {"0 sz 5 r 1", "0 sz 4 r 1", "-1 sz 4 r 1"}},
      {"LP step 0 offers no step", "CSIZE=5\nLP=2,0\nKAIHI=LP,Y\n", {"0 sz 5 r 1", "0 sz 5 r 1 Y",
       "-1 sz 5 r 1 Y"}},
      {"a pair missing from the order is used up", "CSIZE=5\nKAIHI=CH,CS\n",
       {"0 sz 5 r 1", "-1 sz 5 r 1"}},
      // Without an order the counter that passed the limit keeps that step
      // (the text overflows).
      {"no order: sizes down to the limit", "CSIZE=10,8,1\n",
       {"0 sz 9 r 1", "0 sz 8 r 1", "-1 sz 7 r 1"}},
      {"no order: deformation at each size",
       "CSIZE=5,4,0.5\nCH=C,1.0,0.85,0.1\n",
       {"0 sz 5 r 0.9", "0 sz 4.5 r 1", "0 sz 4.5 r 0.9", "0 sz 4 r 1", "0 sz 4 r 0.9",
        "-1 sz 3.5 r 1"}},
      {"no pairs", "CSIZE=5\n", {"-1 sz 5 r 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = Style(c.lines);
    EXPECT_EQ(Trace(*s, 40), c.expect);
    // Reset: every record starts from the defined style.
    s->ResetReductions();
    EXPECT_EQ(N(s->GetCurSize()) + " " + N(s->GetCurRate()) + " " +
                  std::to_string(s->GetPitchSwitch('Y')),
              N(s->GetSizeJ()) + " " + N(s->GetHenkeiRate()) + " 0");
    EXPECT_EQ(Trace(*s, 40), c.expect) << "after ResetReductions";
  }
}

// The flattened rule of the Dqv layout mode widens the characters step by
// step, keeping their height, until they are square; then the style is a
// condensed one of smaller size. What it changed stays from record to
// record.
TEST_F(StyleReduce, FlattenedRuleOfTheDqvMode) {
  g_PrgMode.m_cDqvMode = 1;
  auto s = Style("CSIZE=10\nCSIZEE=8\nCH=H,0.6,0.3,0.1\n");
  EXPECT_EQ(Trace(*s, 2), (V{"0 sz 8.57 r 0.7", "0 sz 7.5 r 0.8"}));
  EXPECT_EQ(N(s->GetSizeOf('E')), "6");
  s->ResetReductions();
  EXPECT_EQ(s->GetDqvSteps(), 2);
  EXPECT_EQ(N(s->GetCurSize()), "7.5");
  EXPECT_EQ(Trace(*s, 2), (V{"0 sz 6.67 r 0.9", "0 sz 6 r 1"}));
  EXPECT_EQ(s->GetHenkeiKind(), 'C');
  EXPECT_EQ(N(s->GetSizeOf('E')), "4.8");
  // Condensed now: the ordinary steps without an order.
  EXPECT_EQ(Trace(*s, 1), (V{"0 sz 6 r 0.9"}));

  // Vertical condensed text has no step in this mode; flattened text
  // without a CH pair has none either (the rule needs the pair's step).
  EXPECT_EQ(Style("TY=T\nCSIZE=10,5\nCH=C,0.8,0.5\n")->ReduceSize(), -1);
  EXPECT_EQ(Style("CSIZE=10,5\nCH=H,0.8\n")->ReduceSize(), -1);
  // Vertical flattened text takes the ordinary steps.
  EXPECT_EQ(Style("TY=T\nCSIZE=10,5\nCH=H,0.8\n")->ReduceSize(), 0);
}

// Step counters count in int: 360 steps do not wrap back to the full size.
TEST_F(StyleReduce, ManyStepsDoNotWrap) {
  auto s = Style("CSIZE=20,2,0.05\n");
  int steps = 0;
  while (s->ReduceSize() == 0) {
    ++steps;
    if (steps == 256) {
      EXPECT_EQ(N(s->GetCurSize()), "7.2");
    }
  }
  EXPECT_EQ(steps, 360);
  EXPECT_EQ(N(s->GetCurSize()), "1.95");
  // A step far smaller than its range ends after a bounded number of steps.
  s = Style("CSIZE=1000000,0,0.000001\n");
  steps = 0;
  while (s->ReduceSize() == 0) ++steps;
  EXPECT_EQ(steps, CdbTxtStyle::kMaxSteps - 1);
}

TEST_F(StyleReduce, MaxLines) {
  struct Case {
    const char* lines;
    int line;
    int expect;
  };
  const Case cases[] = {
      {"MAXLNO=0\n", 5, 0}, {"MAXLNO=2\n", 0, 0}, {"MAXLNO=2\n", 1, 1},
      {"MAXLNO=2\n", 4, 1}, {"MAXLNO=300\n", 298, 0}, {"MAXLNO=300\n", 299, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + std::to_string(c.line));
    EXPECT_EQ(Style(c.lines)->IsMaxLine(c.line), c.expect);
  }
}

// CH with "F": each line is allowed once the deformation is spent on the
// lines before; the allowed lines stay from record to record.
TEST_F(StyleReduce, DeformationThatAddsLines) {
  auto s = Style("CSIZE=5\nCH=C,1,0.7,0.1,F\nMAXLNO=3\nKAIHI=CH\n");
  EXPECT_EQ(s->IsMaxLine(0), 1);  // the deformation has steps left
  EXPECT_EQ(s->GetAllowedLines(), 1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(s->ReduceSize(), 0);
  EXPECT_EQ(N(s->GetCurRate()), "0.7");
  EXPECT_EQ(s->IsMaxLine(0), 1);  // spent: one more line, deformation again
  EXPECT_EQ(s->GetAllowedLines(), 2);
  EXPECT_EQ(N(s->GetCurRate()), "1");
  EXPECT_EQ(s->IsMaxLine(0), 0);
  EXPECT_EQ(s->IsMaxLine(1), 1);
  s->ResetReductions();
  EXPECT_EQ(s->GetAllowedLines(), 2);
  for (int i = 0; i < 3; ++i) s->ReduceSize();
  EXPECT_EQ(s->IsMaxLine(1), 1);
  EXPECT_EQ(s->GetAllowedLines(), 3);
  for (int i = 0; i < 3; ++i) s->ReduceSize();
  EXPECT_EQ(s->IsMaxLine(2), 1);  // MAXLNO reached: no further line
  EXPECT_EQ(s->GetAllowedLines(), 3);
}

TEST_F(StyleReduce, ReduceToFit) {
  auto s = Style("CSIZE=5,3,0.5\n");
  EXPECT_EQ(s->ReduceToFit(10, 50), 0);  // fits as defined
  EXPECT_EQ(s->GetSizeSteps(), 0);
  EXPECT_EQ(s->ReduceToFit(10, 42), 0);
  EXPECT_EQ(N(s->GetCurSize()), "4");
  s->ResetReductions();
  EXPECT_EQ(s->ReduceToFit(10, 10), -1);
  // The character-size unit applies to the defined size too.
  g_PrgMode.m_Units.m_dCszFactor = 0.25;
  s->ResetReductions();
  EXPECT_EQ(s->ReduceToFit(10, 12.5), 0);
  EXPECT_EQ(s->GetSizeSteps(), 0);
  EXPECT_EQ(N(s->GetCurSize()), "1.25");
}
