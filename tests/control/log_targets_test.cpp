// Where the logs of a run go when something other than a regular file stands
// at a log's name: a FIFO (which no one reads), a device, a folder or a
// symbolic link. The run never waits on it and never writes into it: the
// name is refused with the open error, left exactly as it was, and the run
// ends with the same pages and the same result as with a log it can write.
// An ERRLOG so refused keeps the messages in the default ERR_u.LOG.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "layout/items/figure_run.h"
#include "support/alarm_guard.h"

namespace figure_test {
namespace {

namespace fs = std::filesystem;

// One record whose figure (CAD,EPS) names a file that is not there: under
// ERRMODE 1 the run has an open error to write and goes on.
std::string Definition(const std::string& header) {
  return "<HEADER\nERRMODE=1\n" + header + ">\n" +
         PageDef("<ITEMDEF\nNAME=FIG\nTYPE=CAD,EPS\nSIZE=60,30\nXPOS=10,L,P,L\nYPOS=5,B,P,B\n>\n",
                 "ITEMSET=F,FIG\n");
}

// Makes name in the current folder as a "fifo", "device" (a character
// device like /dev/null: false where device nodes cannot be made),
// "folder" or "link" (to a regular file "target" beside it).
bool MakeOther(const std::string& kind, const std::string& name) {
  if (kind == "fifo") return ::mkfifo(name.c_str(), 0600) == 0;
  if (kind == "folder") return fs::create_directory(name);
  if (kind == "link") {
    runtest::WriteFile("target", "kept\n");
    fs::create_symlink("target", name);
    return true;
  }
  return ::mknod(name.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// What stands at name, as a word: the node is to be left as it was.
std::string KindOf(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return "absent";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISCHR(st.st_mode)) return "device";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISLNK(st.st_mode)) return "link";
  return "file";
}

class LogTargets : public FigureRun {};

}  // namespace

TEST_F(LogTargets, LogsThatAreNotRegularFilesAreRefusedAndNeverWaitedOn) {
  AlarmGuard alarm(30);
  // The run with every log writable: its page and result are the measure.
  const int plainResult = Run(Definition(""), "missing.eps\n");
  const std::string plainPage = Page();
  // The open error of the figure and the record left out of its page.
  const std::string openError =
      runtest::Cp932("[Open Error] 画像 / FileName:missing.eps\r\n"
                     "［実行エラー］レコード番号:1, レコードを出力しません:BODY\r\n");
  ASSERT_EQ(Log(), openError);
  fs::remove("ERR_u.LOG");
  fs::remove("P001.utf");

  struct Case {
    const char* header;   // HEADER line naming "node", or "" for ERR_u.LOG itself
    const char* node;     // where the node is made
    std::string errLog;   // ERR_u.LOG after the run
  } cases[] = {
      // The messages stay in the default log, after the refusal.
      {"ERRLOG=node\n", "node", "[Open Error] ERRLOG / FileName:node\r\n" + openError},
      // The warning log takes the open error (level 99) and is refused.
      {"WARNINGF=node\n", "node",
       runtest::Cp932("[Open Error] 画像 / FileName:missing.eps\r\n") +
           "[Open Error] WARNINGF / FileName:node\r\n" +
           runtest::Cp932("［実行エラー］レコード番号:1, レコードを出力しません:BODY\r\n")},
      // The not-found log takes the line of the missing file.
      {"FILEERR=node\n", "node",
       "[Open Error] FILEERR / FileName:node\r\n" +
           runtest::Cp932("［実行エラー］レコード番号:1, レコードを出力しません:BODY\r\n")},
      // The data-check log takes a line for every page once the page is
      // known to hold a record, after the page's own messages.
      {"DXFCHK=1\n", "DATACHK_u.LOG",
       openError + "[Open Error] DATACHK / FileName:DATACHK_u.LOG\r\n"},
      // Nothing can be written at the default name itself.
      {"", "ERR_u.LOG", ""},
  };
  for (const Case& c : cases) {
    for (const std::string kind : {"fifo", "device", "folder", "link"}) {
      SCOPED_TRACE(std::string(c.header) + kind);
      if (!MakeOther(kind, c.node)) {
        ASSERT_EQ(kind, "device") << "cannot make " << c.node;
        continue;  // not allowed to make device nodes here
      }
      EXPECT_EQ(Run(Definition(c.header), "missing.eps\n"), plainResult);
      EXPECT_EQ(Page(), plainPage);
      g_ErrLog.Close();
      EXPECT_EQ(KindOf(c.node), kind);
      if (kind == "link") {
        EXPECT_EQ(runtest::ReadFile("target"), "kept\n");
      }
      if (std::string(c.node) != "ERR_u.LOG") {
        EXPECT_EQ(Log(), c.errLog);
      }
      fs::remove("ERR_u.LOG");
      fs::remove_all(c.node);
      fs::remove("P001.utf");
    }
  }
}

// A record's file name with characters that the ANSI code page cannot hold
// is still named in the not-found line: each such character is shown as
// its code point instead of vanishing.
TEST_F(LogTargets, NamesWithoutAnAnsiFormAreShownInTheLog) {
  struct Case {
    const char* type;
    const char* record;
    const char* line;  // UTF-8 of the ERR_u.LOG line
  } cases[] = {
      {"CAD,EPS", "\U0001F600.eps", "[Open Error] 画像 / FileName:<U+1F600>.eps\r\n"},
      {"CAD,EPS", "写真\u00E9\U0001F600.eps", "[Open Error] 画像 / FileName:写真<U+00E9><U+1F600>.eps\r\n"},
      {"PARTS", "\U0001F600.utf", "[Open Error] UTF / FileName:<U+1F600>.utf\r\n"},
      {"PHOTO,JPEG", "\U0001F600.jpg", "[Open Error] JPEG / FileName:<U+1F600>.jpg\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Run("<HEADER\nERRMODE=1000\n>\n" +
            PageDef(std::string("<ITEMDEF\nNAME=FIG\nTYPE=") + c.type +
                        "\nSIZE=60,30\nXPOS=10,L,P,L\nYPOS=5,B,P,B\n>\n",
                    "ITEMSET=F,FIG\n"),
        std::string(c.record) + "\n");
    EXPECT_EQ(Log(), runtest::Cp932(c.line));
    fs::remove("ERR_u.LOG");
  }
}

}  // namespace figure_test
