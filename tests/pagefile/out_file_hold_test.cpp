// Hold-back of page output during a fit attempt: what a dropped attempt
// wrote never reaches the page, and the tags it stated are stated again by
// the next attempt.
#include <filesystem>

#include "control/run_test_env.h"
#include "writer_fixture.h"

namespace {

using pagefile_test::WriterTest;

class HoldTest : public WriterTest {
 protected:
  void Attempt(const char* font, const char* line) {
    w.SetTaFontSize(font, 3.0, 0.0);
    w.WriteTaTags();
    w.WriteLine(line);
  }
  // What was written, with LF line ends (the lines here are markers, not
  // drawing lines).
  std::string Lines() { return pagefile_test::ToLf(Bytes()); }
};

TEST_F(HoldTest, DroppedAttemptLeavesNothingAndItsTagsAreStatedAgain) {
  w.WriteLine("before");
  int mark = w.BeginHold();
  Attempt("Mincho", "first try");
  g_nColorMode = 1;  // a colour of the attempt switched the page to RGB
  w.DropHold(mark);
  EXPECT_FALSE(w.IsHolding());
  EXPECT_EQ(g_nColorMode, 0);
  mark = w.BeginHold();
  Attempt("Mincho", "second try");
  w.CommitHold(mark);
  w.WriteLine("after");
  EXPECT_EQ(Lines(), "before\n<TA F=Mincho>\n<TA SZ=3>\nsecond try\nafter\n");
}

TEST_F(HoldTest, NestedHoldsCommitIntoTheirEnclosingHold) {
  struct Case {
    const char* name;
    bool dropInner;
    bool dropOuter;
    const char* expected;
  };
  const Case cases[] = {
      {"both kept", false, false, "a\nouter\ninner\nouter end\nz\n"},
      {"inner dropped", true, false, "a\nouter\nouter end\nz\n"},
      {"outer dropped with a kept inner", false, true, "a\nz\n"},
      {"both dropped", true, true, "a\nz\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    w.WriteLine("a");
    int outer = w.BeginHold();
    w.WriteLine("outer");
    int inner = w.BeginHold();
    w.WriteLine("inner");
    if (c.dropInner) w.DropHold(inner);
    else w.CommitHold(inner);
    w.WriteLine("outer end");
    if (c.dropOuter) w.DropHold(outer);
    else w.CommitHold(outer);
    w.WriteLine("z");
    EXPECT_EQ(Lines(), c.expected);
  }
}

TEST_F(HoldTest, DroppingAnOuterMarkClosesTheHoldsOpenedAfterIt) {
  w.WriteLine("a");
  int outer = w.BeginHold();
  w.BeginHold();
  w.WriteLine("lost");
  w.DropHold(outer);
  EXPECT_FALSE(w.IsHolding());
  w.WriteLine("b");
  EXPECT_EQ(Lines(), "a\nb\n");
}

// A real file with a small buffer: held text larger than the buffer does
// not leak to the file, and bytes buffered before the hold keep their place.
class HoldFileTest : public runtest::InTempDir {};

TEST_F(HoldFileTest, HeldTextLargerThanTheBufferStaysOutOfTheFile) {
  COutFileVusk f(64);
  ASSERT_GT(f.OpenWrite("page.utf"), 0);
  f.WriteLine("head");
  int mark = f.BeginHold();
  for (int i = 0; i < 50; ++i) f.WriteLine("dropped line that is long enough to fill the buffer");
  EXPECT_EQ(runtest::ReadFile("page.utf"), "");
  f.DropHold(mark);
  mark = f.BeginHold();
  for (int i = 0; i < 3; ++i) f.WriteLine("kept line " + std::to_string(i) + " padded past the buffer size");
  f.CommitHold(mark);
  f.WriteLine("tail");
  ASSERT_EQ(f.Flush(), 0);
  f.Close();
  EXPECT_EQ(runtest::ReadFile("page.utf"),
            "head\r\nkept line 0 padded past the buffer size\r\n"
            "kept line 1 padded past the buffer size\r\n"
            "kept line 2 padded past the buffer size\r\ntail\r\n");
}

// A flush while a hold is open (a page that ends, an item that flushes)
// hands on nothing held; the text before the hold goes to the file with
// what the hold kept, in order, and the bytes after it too.
TEST_F(HoldFileTest, FlushInsideAHoldWritesNothingHeld) {
  COutFileVusk f(64);
  ASSERT_GT(f.OpenWrite("page.utf"), 0);
  f.WriteLine("head");
  int outer = f.BeginHold();
  f.WriteLine("outer");
  int inner = f.BeginHold();
  f.WriteLine("inner, dropped after a flush");
  ASSERT_EQ(f.Flush(), 0);
  EXPECT_EQ(runtest::ReadFile("page.utf"), "");
  f.DropHold(inner);
  f.CommitHold(outer);
  for (int i = 0; i < 4; ++i) f.WriteLine("after " + std::to_string(i) + ", long enough to pass the buffer");
  ASSERT_EQ(f.Flush(), 0);
  f.Close();
  std::string expected = "head\r\nouter\r\n";
  for (int i = 0; i < 4; ++i) expected += "after " + std::to_string(i) + ", long enough to pass the buffer\r\n";
  EXPECT_EQ(runtest::ReadFile("page.utf"), expected);

  // The next page starts with nothing staged by the last one.
  ASSERT_GT(f.OpenWrite("next.utf"), 0);
  f.CommitHold(f.BeginHold());
  f.WriteLine("never flushed");
  f.Close();  // a failed page: closed without a flush
  ASSERT_GT(f.OpenWrite("next.utf"), 0);
  f.WriteLine("page 2");
  ASSERT_EQ(f.Flush(), 0);
  f.Close();
  EXPECT_EQ(runtest::ReadFile("next.utf"), "page 2\r\n");
}

// A page larger than the staging block: what is written outside holds goes
// to the file in blocks before the page ends (the held text is never all
// kept in memory), and the file is the whole page, in order, once flushed.
TEST_F(HoldFileTest, APageLargerThanTheStagingBlockReachesItsFileWhole) {
  COutFileVusk f(8192);
  ASSERT_GT(f.OpenWrite("page.utf"), 0);
  std::string expected;
  const std::size_t lines = 3 * CBufFileVusk::kStagedBlock / 40;
  for (std::size_t i = 0; i < lines; ++i) {
    const int mark = f.BeginHold();
    const std::string line = "line " + std::to_string(i) + std::string(24, '.');
    f.WriteLine(line);
    if (i % 3 == 2) {
      f.DropHold(mark);
      continue;
    }
    f.CommitHold(mark);
    expected += line + "\r\n";
  }
  const std::string before = runtest::ReadFile("page.utf");
  EXPECT_GE(before.size(), CBufFileVusk::kStagedBlock);
  EXPECT_EQ(before, expected.substr(0, before.size()));
  ASSERT_EQ(f.Flush(), 0);
  f.Close();
  EXPECT_EQ(runtest::ReadFile("page.utf"), expected);
}

// String mode: a page counts once it is flushed; one closed without a flush
// (a page that failed) leaves nothing in the text, however long it was.
TEST(StringModePages, OnlyFlushedPagesAreText) {
  COutFileVusk f(64);
  f.SetStrMode(1);
  f.OpenWrite("p1");
  f.WriteLine("page 1");
  int mark = f.BeginHold();
  f.WriteLine(std::string(200, 'd'));
  f.DropHold(mark);
  ASSERT_EQ(f.Flush(), 0);
  f.Close();
  f.OpenWrite("p2");
  for (int i = 0; i < 20; ++i) f.WriteLine("failed page, longer than the buffer");
  f.Close();
  f.OpenWrite("p3");
  f.WriteLine("page 3");
  std::string text;
  f.GetStr(text);
  EXPECT_EQ(text, "page 1\r\n");  // page 3 is not flushed yet
  ASSERT_EQ(f.Flush(), 0);
  std::string taken = "the caller's old text";
  f.TakeStr(taken);
  EXPECT_EQ(taken, "page 1\r\npage 3\r\n");
  f.GetStr(text);
  EXPECT_EQ(text, "");
  f.SetStrMode(0);
}

}  // namespace
