// Reading definition files: logical lines, INCLUDE, the home macro, and
// the errors a read reports.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_line_cutter.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/def_stand_in.h"
#include "control/prg_mode.h"
#include "definition/shared_def_objects.h"
#include "def_test_objects.h"
#include "control/run_test_env.h"
#include "support/def_error_line.h"

namespace fs = std::filesystem;
using V = std::vector<std::string>;

namespace {

const std::string kData = std::string(ORLATH_TEST_DATA) + "/defread/";

const auto DefErr = testlog::DefErrLine;

class DefReader : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_SharedDefObjs.Clear();
    runtest::InTempDir::TearDown();
  }
  std::string Log() { return runtest::ReadFile("ERR_u.LOG"); }
  int Read(const std::string& file) {
    parser.SetFileName(file);
    return ReadDef(&registry, &parser);
  }
  CDefParser parser;
  CatDefTemp registry;
};

}  // namespace

TEST(DefLineCutter, PhysicalToLogicalLines) {
  struct Case {
    const char* text;
    V lines;
    std::vector<int> lineNos;
  };
  const Case cases[] = {
      {"<BLOCKREF NAME=A>", {"<BLOCKREF", "NAME=A", ">"}, {1, 1, 1}},
      {"<BLOCKREF\r\nNAME=A\r\n>", {"<BLOCKREF", "NAME=A", ">"}, {1, 2, 3}},
      {"NAME=A>", {"NAME=A>"}, {1}},
      {"<BLOCKREF NAME=A XPOS=1", {"<BLOCKREF", "NAME=A XPOS=1"}, {1, 1}},
      {"<BLOCKREF\t  NAME=A  >", {"<BLOCKREF", "NAME=A", ">"}, {1, 1, 1}},
      {"<BLOCKREF >", {"<BLOCKREF", ">"}, {1, 1}},
      {"<PAGEDEF>", {"<PAGEDEF>"}, {1}},
      {"XPOS=1 // note\r\n// whole line\r\nSTR=\"a//b\"", {"XPOS=1", "STR=\"a//b\""}, {1, 3}},
      // Only double quotes protect "//".
      {"STR='a//b'", {"STR='a"}, {1}},
      {"STR=\"a\"//b\"\"", {"STR=\"a\""}, {1}},
      {"STR=\"a//b\" // c", {"STR=\"a//b\""}, {1}},
      {"  \t \r\n\r\nNAME=x", {"NAME=x"}, {3}},
      {"   // indented comment\r\n  NAME=x  ", {"NAME=x"}, {2}},
      {"> rest", {"> rest"}, {1}},
      {"<WHILE 3,10", {"<WHILE", "3,10"}, {1, 1}},
      {"<A B // c >", {"<A", "B"}, {1, 1}},
      {"NAME=a\r\n\r\n\r\nNAME=b\r\n", {"NAME=a", "NAME=b"}, {1, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CDefLineCutter cutter;
    std::size_t pos = 0;
    int lineNo = 0;
    std::string_view line;
    V lines;
    std::vector<int> nos;
    while (cutter.ReadTextLine(c.text, pos, line, &lineNo) == 0) {
      lines.emplace_back(line);
      nos.push_back(lineNo);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(nos, c.lineNos);
  }
}

TEST_F(DefReader, IncludeReadsInPlaceAndErrorsNameTheirOwnFile) {
  g_PrgMode.m_nSetFilePath = 1;
  g_PrgMode.m_strDefDir = kData;
  EXPECT_EQ(Read(kData + "main.def"), 0);
  EXPECT_EQ(Log(), DefErr(kData + "sub.def", 3, -1, "WRONG=1") +
                       DefErr(kData + "main.def", 11, -1, "BADLINE"));
  // Commands of the included file go on as if written in place.
  ASSERT_EQ(registry.Count(), 3);
  EXPECT_EQ(registry.Entry(0)->GetKind(), 0x201);
  EXPECT_STREQ(registry.Entry(0)->GetNamePtr(), "B1");
  EXPECT_STREQ(registry.Entry(1)->GetNamePtr(), "P5");
  EXPECT_STREQ(registry.Entry(2)->GetNamePtr(), "S 1");
  EXPECT_EQ(parser.Depth(), 0);
  EXPECT_EQ(parser.StackDepth(), 0);
  EXPECT_EQ(parser.FileName(), kData + "main.def");
}

TEST_F(DefReader, MissingFilesGiveTheOpenError) {
  // Without the folders of the host a relative INCLUDE name is taken as it
  // stands, here in the current folder, where there is no sub.def.
  EXPECT_EQ(Read(kData + "main.def"), -1110);
  EXPECT_EQ(Log(), "[Open Error] " + runtest::Cp932("定義") + " / FileName:sub.def\r\n");
  EXPECT_EQ(registry.Count(), 1);  // what came before the INCLUDE was read

  runtest::WriteFile("log-reset", "");
  CDefParser p2;
  CatDefTemp r2;
  p2.SetFileName("absent.def");
  EXPECT_EQ(ReadDef(&r2, &p2), -1110);
}

TEST_F(DefReader, OnlyRegularFilesAreRead) {
  // A device or a pipe, as the definition or as an INCLUDE, is refused as a
  // file that cannot be opened (the pipe without waiting for a writer).
  ASSERT_EQ(::mkfifo("pipe.def", 0600), 0);
  fs::create_directory("folder.def");
  struct Case {
    const char* what;
    std::string definition;  // read as the definition file
    const char* refused;     // the name in the open error
  } cases[] = {
      {"device", "/dev/zero", "/dev/zero"},
      {"pipe", "pipe.def", "pipe.def"},
      {"folder", "folder.def", "folder.def"},
      {"INCLUDE of a device", "inc_zero.def", "/dev/zero"},
      {"INCLUDE of a pipe", "inc_pipe.def", "pipe.def"},
  };
  runtest::WriteFile("inc_zero.def", "<INCLUDE FNAME=/dev/zero>\r\n");
  runtest::WriteFile("inc_pipe.def", "<INCLUDE FNAME=pipe.def>\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("ERR_u.LOG");
    g_ErrLog.Close();
    CDefParser p;
    CatDefTemp r;
    p.SetFileName(c.definition);
    EXPECT_EQ(ReadDef(&r, &p), -1110);
    g_ErrLog.Close();
    EXPECT_EQ(Log(), "[Open Error] " + runtest::Cp932("定義") + " / FileName:" + c.refused + "\r\n");
  }
}

TEST_F(DefReader, OneLineIncludesLeaveNoBlockOpen) {
  runtest::WriteFile("leaf.def", "<BLOCKDEF\r\nNAME=L\r\n>\r\n");
  std::string text;
  for (int i = 0; i < 30; ++i) text += "<INCLUDE FNAME=leaf.def>\r\n";
  text += "<INCLUDE\r\nFNAME=\"leaf.def\"\r\n>\r\n<BLOCKDEF NAME=last>\r\n";
  runtest::WriteFile("many.def", text);
  EXPECT_EQ(Read("many.def"), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(registry.Count(), 32);
  EXPECT_STREQ(registry.Entry(31)->GetNamePtr(), "last");
  EXPECT_EQ(parser.Depth(), 0);
}

// An INCLUDE of a file that is already being read is refused at once: a file
// that includes itself three times would otherwise be read 3^16 times.
TEST_F(DefReader, RecursiveIncludeIsRefused) {
  runtest::WriteFile("self.def", "<BLOCKDEF NAME=S>\r\n<INCLUDE FNAME=self.def>\r\n");
  EXPECT_EQ(Read("self.def"), 0);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(Log(), DefErr("self.def", 2, 27, "FNAME=self.def"));
}

TEST_F(DefReader, IncludeCyclesThroughOtherFilesAreRefused) {
  runtest::WriteFile("a.def",
                     "<BLOCKDEF NAME=A>\r\n<INCLUDE FNAME=b.def>\r\n<INCLUDE FNAME=b.def>\r\n"
                     "<INCLUDE FNAME=b.def>\r\n");
  runtest::WriteFile("b.def",
                     "<BLOCKDEF NAME=B>\r\n<INCLUDE FNAME=a.def>\r\n<INCLUDE FNAME=a.def>\r\n"
                     "<INCLUDE FNAME=a.def>\r\n");
  EXPECT_EQ(Read("a.def"), 0);
  // b.def is read three times (including a file again is fine), every INCLUDE
  // of a.def inside it is a cycle.
  EXPECT_EQ(registry.Count(), 4);
}

TEST_F(DefReader, IncludeDepthIsBounded) {
  // f0 includes f1, ... each a different file: the 17th level is refused.
  for (int i = 0; i <= kMaxIncludeLevel + 2; ++i) {
    runtest::WriteFile("f" + std::to_string(i) + ".def",
                       "<BLOCKDEF NAME=F" + std::to_string(i) + ">\r\n<INCLUDE FNAME=f" +
                           std::to_string(i + 1) + ".def>\r\n");
  }
  EXPECT_EQ(Read("f0.def"), 0);
  EXPECT_EQ(registry.Count(), kMaxIncludeLevel + 1);
}

TEST_F(DefReader, IncludeInsideAWhileIsReplayedWithTheBody) {
  runtest::WriteFile("part.def", "<BLOCKDEF\r\nNAME=B%FCNT%\r\n>\r\n");
  runtest::WriteFile("loop.def",
                     "<WHILE 3\r\n<INCLUDE FNAME=part.def>\r\n<STYLEDEF NAME=S%CNT%>\r\n>\r\n"
                     "<BLOCKDEF NAME=after>\r\n");
  EXPECT_EQ(Read("loop.def"), 0);
  EXPECT_EQ(Log(), "");
  V names;
  for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Entry(i)->GetNamePtr());
  EXPECT_EQ(names, (V{"B0", "S0", "B1", "S1", "B2", "S2", "after"}));
}

TEST_F(DefReader, TopLevelCommandsGoToTheirObjects) {
  deftest::Recorder page(0x101);
  parser.SetRootPage(&page);
  runtest::WriteFile("top.def",
                     "<PAGEDEF\r\nNOITEMS=1\r\n<BLOCKREF NAME=A>\r\n>\r\n<HEADER\r\nERRMODE=1000\r\n>\r\n"
                     "<PITCH\r\nFNAME=x\r\n>\r\n<FOO\r\nNAME=x\r\n>\r\n");
  EXPECT_EQ(Read("top.def"), 0);
  EXPECT_EQ(page.lines, (V{"854:1", "101"}));
  ASSERT_EQ(page.children.size(), 1u);
  EXPECT_EQ(page.children[0]->lines, V{"51:A"});
  // No pitch table is given here and FOO is no command: each unrouted line
  // is reported where it stands.
  EXPECT_EQ(Log(), DefErr("top.def", 8, 211, "<PITCH") + DefErr("top.def", 9, 27, "FNAME=x") +
                       DefErr("top.def", 11, -1, "<FOO") + DefErr("top.def", 12, 51, "NAME=x"));
  EXPECT_EQ(registry.Count(), 0);
}

TEST_F(DefReader, AddedItemTextIsReadWithTheSameRules) {
  const std::string text = "<BLOCKDEF NAME=A>\r\n\r\n<INCLUDE FNAME=x.def>\r\n<STYLEDEF\r\nNAME=S";
  parser.SetFileName("added");
  EXPECT_EQ(ReadDefText(&registry, &parser, text), 0);
  ASSERT_EQ(registry.Count(), 2);
  EXPECT_STREQ(registry.Entry(1)->GetNamePtr(), "S");
  // INCLUDE is not followed there; its FNAME line has no object to go to.
  EXPECT_EQ(Log(), DefErr("added", 3, 27, "FNAME=x.def"));
}

TEST(DefHomeMacro, HomeFolderOrTheFolderAboveTheDefinition) {
  struct Case {
    const char* home;
    const char* def;
    const char* expected;  // null: no macro
  };
  const Case cases[] = {
      {"C:\\job", "x.def", "C:\\job\\"},
      {"C:\\job\\", "x.def", "C:\\job\\"},
      {"", "C:\\job\\def\\a.def", "C:\\job\\"},
      {nullptr, "C:\\a.def", "C:"},
      {"", "/srv/job/def/a.def", "/srv/job/"},
      // A home of this system ends in '/': one separator, not "/\\".
      {"/srv/job/", "x.def", "/srv/job/"},
      {"/srv/job", "x.def", "/srv/job\\"},
      // A double-byte character whose trail byte is '\' is no separator;
      // the macro is UTF-8, as the definition lines it goes into.
      {"", "C:\\\x95\\\\def\\a.def", "C:\\表\\"},
      {"C:\\\x97\\\x92\xE8\x95\\", "x.def", "C:\\予定表\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.def);
    CDefParser p;
    DefineHomeMacro(&p, c.home, c.def);
    std::string out;
    const bool found = p.HasMacros() && p.Macros().Lookup(out, "@HOME", 0);
    if (c.expected) {
      ASSERT_TRUE(found);
      EXPECT_EQ(out, c.expected);
    } else {
      EXPECT_FALSE(found);
    }
  }
}

TEST_F(DefReader, IncludeInsideAnObjectIsReportedAndClosesNothing) {
  deftest::Recorder page(0x101);
  parser.SetRootPage(&page);
  runtest::WriteFile("in.def", "<PAGEDEF\r\nNAME=p\r\n<INCLUDE FNAME=data.csv>\r\nNOITEMS=1\r\n>\r\n"
                                "<BLOCKDEF NAME=B>\r\n");
  EXPECT_EQ(Read("in.def"), 0);
  EXPECT_EQ(page.lines, (V{"51:p", "854:1"}));
  EXPECT_EQ(Log(), DefErr("in.def", 3, 107, "<INCLUDE"));
  ASSERT_EQ(registry.Count(), 1);
  EXPECT_EQ(parser.StackDepth(), 0);
}

// A physical line holds at most 511 bytes. A longer one is not stored past
// that bound: unless a comment began within it, the line is refused once,
// with the stored part as its text, and reading goes on with the next line.
TEST_F(DefReader, OverlongPhysicalLinesAreRefusedOnceWithoutBeingStored) {
  const std::string stored(CDefLineCutter::kMaxPhysicalLine, 'x');
  const std::string comment = "// " + std::string(2000, '=');
  runtest::WriteFile("long.def", std::string(1 << 20, 'x') + "\r\n" +               // 1
                                     "<BLOCKDEF NAME=A>\r\n" +                       // 2
                                     "   " + comment + "\r\n" +                      // 3
                                     "<BLOCKDEF NAME=B>   " + comment + "\r\n" +     // 4
                                     "<BLOCKDEF NAME=" + std::string(600, 'n') + ">\r\n" +  // 5
                                     "<BLOCKDEF NAME=C>\r\n");                       // 6
  EXPECT_EQ(Read("long.def"), 0);
  // The refused line of a command leaves no block open.
  EXPECT_EQ(Log(), DefErr("long.def", 1, -1, stored) +
                       DefErr("long.def", 5, -1, ("<BLOCKDEF NAME=" + std::string(600, 'n')).substr(0, 511)));
  ASSERT_EQ(registry.Count(), 3);
  EXPECT_STREQ(registry.Entry(0)->GetNamePtr(), "A");
  EXPECT_STREQ(registry.Entry(1)->GetNamePtr(), "B");
  EXPECT_STREQ(registry.Entry(2)->GetNamePtr(), "C");
  EXPECT_EQ(parser.Depth(), 0);
}

TEST(DefLineCutter, LinesInMemoryKeepTheSameBound) {
  CDefLineCutter cutter;
  const std::string text = std::string(600, ' ') + "NAME=A\r\n" + std::string(511, 'y') + "\r\nNAME=B";
  std::size_t pos = 0;
  int lineNo = 0;
  std::string_view line;
  ASSERT_EQ(cutter.ReadTextLine(text, pos, line, &lineNo), 0);
  EXPECT_TRUE(cutter.Overlong());
  EXPECT_EQ(line, "");  // the stored part, blanks only
  ASSERT_EQ(cutter.ReadTextLine(text, pos, line, &lineNo), 0);
  EXPECT_FALSE(cutter.Overlong());
  EXPECT_EQ(line, std::string(511, 'y'));
  ASSERT_EQ(cutter.ReadTextLine(text, pos, line, &lineNo), 0);
  EXPECT_EQ(line, "NAME=B");
  EXPECT_EQ(lineNo, 3);
}
