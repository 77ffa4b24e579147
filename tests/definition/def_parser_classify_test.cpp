// Classification of single logical lines: codes, block kinds, tokens and
// string values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition/def_codes.h"
#include "definition/def_parser.h"

namespace {

// Snapshot of everything the parser exposes after one Classify call, so a case can compare result,
// codes, tokens and value together.
struct Classified {
  int result;
  int code;
  int blockKind;
  int strCode;
  std::vector<std::string> toks;
  const char* value;  // null: no value
};

// Reuses the caller's parser, so state left by earlier lines (an open DEFINE, raw ITEM lines,
// macros) shapes this line's result. Tokens are copied into strings because the parser's own
// buffers change with the next line.
Classified ClassifyOne(CDefParser& p, const std::string& line) {
  p.SetLine(line);
  Classified c{};
  c.result = p.Classify();
  c.code = p.Code();
  c.blockKind = p.BlockKind();
  c.strCode = p.StrCode();
  for (int i = 0; i < p.TokCount(); ++i) c.toks.push_back(p.Tok(i));
  c.value = p.Value();
  return c;
}

}  // namespace

TEST(DefParserClassify, SingleLines) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    int result;
    int blockKind;
    int strCode;
    V toks;
    const char* value;
  };
  // Each row gives the expected result, block kind, string code, tokens and value. For example,
  // "OUTPATH=C:\\out" and its quoted form both come back as "C:\\out\\": quotes are removed and
  // one backslash is added.
  const Case cases[] = {
      {"XPOS = 10 , L , P , T", 21, 0, 0, V{"10", "L", "P", "T"}, "10 , L , P , T"},
      {"OUTPATH=C:\\out", 7, 0, 7, V{}, "C:\\out\\"},
      {"OUTPATH=C:\\out\\", 7, 0, 7, V{}, "C:\\out\\"},
      {"OUTPATH=\"C:\\out\"", 7, 0, 7, V{}, "C:\\out\\"},
      {"FILEPATH=\"\"", 30, 0, 30, V{}, "\\"},
      // A folder that ends in either separator takes no further one.
      {"FILEPATH=figs/", 30, 0, 30, V{}, "figs/"},
      {"OUTPATH=out/", 7, 0, 7, V{}, "out/"},
      {"NAME=\"A B\"", 51, 0, 51, V{}, "A B"},
      {"NAME=A", 51, 0, 51, V{}, "A"},
      {"NAME=\"", 51, 0, 51, V{}, ""},
      {"NAME=\"A", 51, 0, 51, V{}, "\"A"},
      {"NAME=A=B", 51, 0, 51, V{}, "A=B"},
      {"STR=a//b", 911, 0, 911, V{}, "a//b"},
      {"MAXREC=100", 28, 0, 0, V{}, "100"},
      {"NEXTDEF=X", 986, 0, 986, V{}, "X"},
      {"DICTFILE=\"d.txt\"", 876, 0, 876, V{}, "d.txt"},
      // A style's switch written alone is switched on.
      {"KANA", 858, 0, 0, V{}, "1"},
      {"SUJIH", 857, 0, 0, V{}, "1"},
      {" YAKUH ", 856, 0, 0, V{}, "1"},
      {"YAKUH=0", 856, 0, 0, V{}, "0"},
      {"<NEXTDEF", 1002, 1, 0, V{}, nullptr},
      {"<BLOCKREF", 101, 1, 0, V{}, nullptr},
      {"BLOCKREF", 101, 0, 0, V{}, nullptr},
      {"<DATA", 401, 2, 0, V{}, nullptr},
      {"DATA", 401, 2, 0, V{}, nullptr},
      {"<LAYOUT", 207, 1, 0, V{}, nullptr},
      {"<STYLE", 204, 1, 0, V{}, nullptr},
      {"DISPLAY VERSION", 981, 0, 0, V{}, nullptr},
      {">", 0, 0, 0, V{}, nullptr},
      {"> rest", 0, 0, 0, V{}, nullptr},
      // Empty tokens inside the list stay; one empty token is none.
      {"SIZE=10,,20", 41, 0, 0, V{"10", "", "20"}, "10,,20"},
      {"SIZE= ,", 41, 0, 0, V{"", ""}, ","},
      // Failures.
      {"<PAGEDEF>", -1, 1, 0, V{}, nullptr},
      {"NEXTDEF", -1, 0, 0, V{}, nullptr},
      {"ZOOM=1", -1216, 0, 0, V{}, nullptr},
      {"name=A", -1216, 0, 0, V{}, nullptr},
      {"XFOO=1", -1, 0, 0, V{}, nullptr},
      {"KEY=", -1, 0, 0, V{}, nullptr},
      {"NAME=   ", -1, 0, 0, V{}, nullptr},
      {"NA ME=A", -1, 0, 0, V{}, nullptr},
      {"VERSION", -1, 0, 0, V{}, nullptr},
      // Other attributes need their value.
      {"MAXLNO", -1, 0, 0, V{}, nullptr},
      {"<DISPLAY", -1, 1, 0, V{}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh parser per case, so no block or raw state from an earlier row affects the next.
    CDefParser p;
    const Classified r = ClassifyOne(p, c.line);
    EXPECT_EQ(r.result, c.result);
    // A failure is reported with code -1, whatever the first letter was.
    EXPECT_EQ(r.code, c.result < 0 ? -1 : c.result);
    EXPECT_EQ(r.blockKind, c.blockKind);
    EXPECT_EQ(r.strCode, c.strCode);
    EXPECT_EQ(r.toks, c.toks);
    if (c.value) {
      // An ASSERT leaves the whole test, so a missing value stops the remaining cases instead of
      // passing a null to STREQ.
      ASSERT_NE(r.value, nullptr);
      EXPECT_STREQ(r.value, c.value);
    } else {
      EXPECT_EQ(r.value, nullptr);
    }
  }
}

TEST(DefParserClassify, TokensNeverShowAnEarlierLine) {
  CDefParser p;
  // Leaves four tokens behind; the next line must not show "2", "3" or "4" at positions it did not
  // fill.
  ClassifyOne(p, "XPOS=1,2,3,4");
  const Classified r = ClassifyOne(p, "YPOS=5");
  EXPECT_EQ(r.toks, std::vector<std::string>{"5"});
  // A receiver reading past the tokens of its line gets empty tokens.
  EXPECT_STREQ(p.Tok(1), "");
  EXPECT_STREQ(p.Tok(3), "");
  EXPECT_STREQ(p.Tok(-1), "");
  EXPECT_STREQ(p.Tok(100), "");
  // A plain string value yields no tokens, so even Tok(0) is empty.
  ClassifyOne(p, "NAME=x");
  EXPECT_EQ(p.TokCount(), 0);
  EXPECT_STREQ(p.Tok(0), "");
}

TEST(DefParserClassify, AtMostTwentyTokensAndTheRestIsFlagged) {
  CDefParser p;
  std::string line = "XPOS=";
  // Builds "XPOS=0,1,...,24" with 25 values and no trailing comma, so five values go past the
  // limit.
  for (int i = 0; i < 25; ++i) line += std::to_string(i) + (i < 24 ? "," : "");
  const Classified r = ClassifyOne(p, line);
  ASSERT_EQ(r.toks.size(), 20u);
  EXPECT_EQ(r.toks.back(), "19");
  EXPECT_TRUE(p.TooManyTokens());
  // The flag belongs to the last line only and is cleared by a line within the limit.
  ClassifyOne(p, "XPOS=1,2");
  EXPECT_FALSE(p.TooManyTokens());
  std::string twenty = "XPOS=";
  for (int i = 0; i < 20; ++i) twenty += std::to_string(i) + (i < 19 ? "," : "");
  // Exactly twenty values fill the limit without setting the flag.
  EXPECT_EQ(ClassifyOne(p, twenty).toks.size(), 20u);
  EXPECT_FALSE(p.TooManyTokens());
}

TEST(DefParserClassify, DefineBlockLinesAreEntries) {
  CDefParser p;
  // Opening DEFINE raises Depth to 1. Until the closing ">", each line is an entry (112) with Key
  // and value, and is not looked up as a command.
  EXPECT_EQ(ClassifyOne(p, "<DEFINE").result, 111);
  EXPECT_EQ(p.Depth(), 1);
  Classified r = ClassifyOne(p, "W=10");
  EXPECT_EQ(r.result, 112);
  EXPECT_EQ(p.Key(), "W");
  EXPECT_STREQ(r.value, "10");
  // Command words and keywords mean nothing inside DEFINE.
  r = ClassifyOne(p, "BLOCKREF=%X%");
  EXPECT_EQ(r.result, 112);
  EXPECT_EQ(p.Key(), "BLOCKREF");
  EXPECT_STREQ(r.value, "%X%");
  r = ClassifyOne(p, "EMPTY");
  EXPECT_EQ(r.result, 112);
  EXPECT_EQ(p.Key(), "EMPTY");
  EXPECT_EQ(r.value, nullptr);
  // The close returns 0 and lowers Depth. After it, lines are classified as commands again.
  EXPECT_EQ(ClassifyOne(p, ">").result, 0);
  EXPECT_EQ(p.Depth(), 0);
  EXPECT_EQ(ClassifyOne(p, "W=1").result, -1);  // W: known initial, unknown keyword
}

TEST(DefParserClassify, ItemStartsRawLinesUntilTheClosingLine) {
  CDefParser p;
  // The DATA block gives Depth 1. ITEM=1 then turns the following lines into raw lines (923) until
  // a ">" or AREA.
  EXPECT_EQ(ClassifyOne(p, "<DATA").result, 401);
  EXPECT_EQ(ClassifyOne(p, "ITEM=1").result, 921);
  Classified r = ClassifyOne(p, "A,B");
  EXPECT_EQ(r.result, 923);
  EXPECT_STREQ(r.value, "A,B");
  EXPECT_TRUE(r.toks.empty());
  r = ClassifyOne(p, "<C");
  EXPECT_EQ(r.result, 923);
  // A leading '<' on a raw line is dropped from its value.
  EXPECT_STREQ(r.value, "C");
  r = ClassifyOne(p, "BLOCKREF");
  EXPECT_EQ(r.result, 923);
  EXPECT_EQ(p.Depth(), 1);  // raw command words open no block
  EXPECT_EQ(ClassifyOne(p, "NAME=%X%").result, 923);
  // This ">" ends the raw lines and also closes the DATA block.
  EXPECT_EQ(ClassifyOne(p, ">").result, 0);
  EXPECT_EQ(p.Depth(), 0);
  EXPECT_EQ(ClassifyOne(p, "NAME=A").result, 51);
  // AREA ends raw lines and is taken as the command.
  ClassifyOne(p, "ITEM=x");
  EXPECT_EQ(ClassifyOne(p, "AREA").result, 206);
  EXPECT_EQ(ClassifyOne(p, "NAME=A").result, 51);
  // ITEM without a value starts nothing.
  EXPECT_EQ(ClassifyOne(p, "ITEM=").result, -1);
  EXPECT_EQ(ClassifyOne(p, "NAME=A").result, 51);
}

TEST(DefParserClassify, WhileAndLoopArgumentLines) {
  CDefParser p;
  EXPECT_EQ(ClassifyOne(p, "<WHILE").result, 199);
  // Only the line right after a WHILE or LOOP head is read as its argument. A second "3,2" has no
  // head before it and fails.
  EXPECT_EQ(ClassifyOne(p, "3,2").result, 198);
  EXPECT_EQ(ClassifyOne(p, "3,2").result, -1);
  EXPECT_EQ(ClassifyOne(p, "<LOOP").result, 195);
  EXPECT_EQ(p.LoopState(), 201);
  EXPECT_EQ(ClassifyOne(p, "1").result, 194);
  EXPECT_EQ(ClassifyOne(p, "<FIRSTLOOP").result, 197);
  EXPECT_EQ(p.LoopState(), 1);
  EXPECT_EQ(ClassifyOne(p, "<NOTFIRST").result, 196);
  EXPECT_EQ(p.LoopState(), 101);
  // WHILE, LOOP, FIRSTLOOP and NOTFIRST each opened a block and none was closed, so the depth is
  // 4.
  EXPECT_EQ(p.Depth(), 4);
}

TEST(DefParserClassify, OverlongLinesAndValuesAreRefused) {
  CDefParser p;
  EXPECT_EQ(ClassifyOne(p, "NAME=" + std::string(506, 'a')).result, 51);  // 511 bytes
  // 512 bytes, one past the limit.
  EXPECT_EQ(ClassifyOne(p, "NAME=" + std::string(507, 'a')).result, -1);
  // Substitution that grows the value past the limit.
  p.Macros().Add("M", std::string(70, 'm'));
  EXPECT_EQ(ClassifyOne(p, "NAME=%M%%M%%M%%M%%M%%M%%M%").result, 51);  // 490
  // Eight uses grow a 29-byte line to a 560-byte value, which is refused after substitution.
  EXPECT_EQ(ClassifyOne(p, "NAME=%M%%M%%M%%M%%M%%M%%M%%M%").result, -1);
  // A refused line inside DEFINE does not end the DEFINE block.
  EXPECT_EQ(ClassifyOne(p, "<DEFINE").result, 111);
  // A 602-byte entry is refused. B=1 still classifies as 112, so the block stayed open.
  EXPECT_EQ(ClassifyOne(p, "A=" + std::string(600, 'a')).result, -1);
  EXPECT_EQ(ClassifyOne(p, "B=1").result, 112);
}
