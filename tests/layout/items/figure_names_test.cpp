// The names of placed files that the figure, part and photo items take from
// the record: a name that is not a regular file (a pipe, a folder, a device) or
// that leads out of the item's search folders (an absolute name, "..") is
// answered at once as a missing file of that name is: the same result, the
// same not-found line, nothing placed. Names written in the definition are
// taken as they stand.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "layout/items/figure_run.h"
#include "support/alarm_guard.h"

namespace figure_test {
namespace {

namespace fs = std::filesystem;

// 144 x 72 points: 50.8 x 25.4 mm, one filled rectangle.
const char kEps[] =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n%%EndComments\n%%EndProlog\n"
    "%%BeginSetup\n%%EndSetup\n0 0 0 1 k\n0 0 m\n144 0 l\n144 72 l\n0 72 l\nf\n%%EOF\n";
const char kDxf[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n";
const char kPart[] = "<HD PSIZE=20,10>\r\nL 0,0 20,10\r\n";
const char* kHead = "<HD PSIZE=210,297>\n<HD RGB=0>\n";

// Makes name in the current folder as something other than a regular file:
// "fifo", "folder" or "device" (a character device like /dev/zero, which
// only a process allowed to make device nodes can make: false otherwise).
bool MakeOther(const std::string& kind, const std::string& name) {
  if (kind == "fifo") return ::mkfifo(name.c_str(), 0600) == 0;
  if (kind == "folder") return fs::create_directory(name);
  return ::mknod(name.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
}

class FigureNames : public FigureRun {
 protected:
  void TearDown() override {
    g_PrgMode.m_cOption = 0;
    FigureRun::TearDown();
  }
  // The page of one record with the item given, without its header; the
  // run's result in *result.
  std::string Placed(const std::string& item, const std::string& record, int* result) {
    *result = Run(PageDef(item, "ITEMSET=F,FIG\n"), record + "\n");
    std::string page = Page();
    if (page.rfind(kHead, 0) == 0) page.erase(0, std::strlen(kHead));
    return page;
  }
  std::string Log() {
    std::string log = FigureRun::Log();
    fs::remove("ERR_u.LOG");
    return log;
  }
};

struct ItemCase {
  const char* what;
  std::string item;  // ITEMDEF of the item FIG
  const char* ext;   // of the names the item is given
  const char* content;
};

std::string Fig(const std::string& type, const std::string& attrs = "") {
  return "<ITEMDEF\nNAME=FIG\nTYPE=" + type + "\nSIZE=60,30\nXPOS=10,L,P,L\nYPOS=5,B,P,B\n" +
         attrs + ">\n";
}

std::vector<ItemCase> Items() {
  return {
      {"EPS", Fig("CAD,EPS"), ".eps", kEps},
      {"DXF", Fig("CAD,DXF"), ".DXF", kDxf},
      {"image", Fig("CAD,IMG"), ".png", "png"},
      {"part", Fig("PARTS"), ".utf", kPart},
      {"photo", Fig("PHOTO,JPEG"), ".jpg", "jpg"},
  };
}

}  // namespace

// A pipe would block the run for ever at its opening, a device give data
// without end, a folder nothing to read: each is found and reported as a
// missing file of its name is, at once.
TEST_F(FigureNames, NamesThatAreNotRegularFilesAreAnsweredAsMissing) {
  AlarmGuard alarm(20);
  for (const ItemCase& c : Items()) {
    SCOPED_TRACE(c.what);
    int missingResult = 0;
    const std::string missingPage = Placed(c.item, std::string("none") + c.ext, &missingResult);
    const std::string missingLog = Log();
    ASSERT_NE(missingLog, "");
    for (const std::string kind : {"fifo", "folder", "device"}) {
      SCOPED_TRACE(kind);
      const std::string name = kind + c.ext;
      if (!MakeOther(kind, name)) {
        ASSERT_EQ(kind, "device") << "cannot make " << name;
        continue;  // not allowed to make device nodes here
      }
      int result = 0;
      EXPECT_EQ(Placed(c.item, name, &result), missingPage);
      EXPECT_EQ(result, missingResult);
      std::string expectedLog = missingLog;
      expectedLog.replace(expectedLog.find("none"), 4, kind);
      EXPECT_EQ(Log(), expectedLog);
      fs::remove(name);
    }
  }
}

// A line longer than any line of its kind -- 1 MB in EPS and DXF files, 16
// MB in a part's page file, as a file without line ends has -- is read past,
// never held: the figure is placed as if the line were empty.
TEST_F(FigureNames, OverlongLinesArePassedOver) {
  struct Case {
    const char* what;
    std::string item;
    const char* ext;
    std::string content;
    std::string line;  // the line of content made overlong
    size_t bound;
  } cases[] = {
      {"EPS", Fig("CAD,EPS"), ".eps", kEps, "%%BoundingBox: 0 0 144 72", 1u << 20},
      {"DXF", Fig("CAD,DXF"), ".DXF", kDxf, "11\n10", 1u << 20},
      {"part", Fig("PARTS"), ".utf", kPart, "L 0,0 20,10", 16u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string overlong = c.content;
    overlong.replace(overlong.find(c.line), c.line.size(), c.line + std::string(c.bound, ' '));
    std::string emptied = c.content;
    const size_t at = emptied.find(c.line);
    // DXF: the value line of the pair is emptied, its code line stays.
    const size_t keep = c.line.find('\n') == std::string::npos ? 0 : c.line.find('\n') + 1;
    emptied.replace(at + keep, c.line.size() - keep, "");
    const std::string name = std::string("fig") + c.ext;
    int longResult = 0, emptyResult = 0;
    Write(name, overlong);
    const std::string longPage = Placed(c.item, name, &longResult);
    const std::string longLog = Log();
    Write(name, emptied);
    const std::string emptyPage = Placed(c.item, name, &emptyResult);
    // Compared whole, shown in part: an overlong line would fill the report.
    EXPECT_TRUE(longPage == emptyPage) << longPage.substr(0, 200) << "\n---\n" << emptyPage;
    EXPECT_EQ(longResult, emptyResult);
    EXPECT_EQ(longLog, Log());
    // The page differs from the file's own, so the line mattered.
    Write(name, c.content);
    EXPECT_NE(emptyPage, Placed(c.item, name, &emptyResult));
  }
}

// FILEPATH figs/: a record's name is looked for below figs/ only. An
// absolute name, one that climbs out with "..", or one that a link below
// figs/ leads out of it, gets the line of a missing file of that name,
// though the file exists; a name in a subfolder of figs/, or a link that
// stays below figs/, is placed.
TEST_F(FigureNames, RecordNamesStayBelowTheSearchFolders) {
  for (const ItemCase& c : Items()) {
    SCOPED_TRACE(c.what);
    const std::string ext = c.ext;
    Write("figs/sub/in" + ext, c.content);
    Write("out" + ext, c.content);
    Write("figs/none" + ext, "");
    fs::remove("figs/none" + ext);
    // Links below figs/: pw to a file outside, linkdir to a folder outside,
    // alias to a file inside.
    Write("outside/secret" + ext, c.content);
    fs::create_symlink(fs::absolute("out" + ext), "figs/pw" + ext);
    fs::create_symlink("../outside", "figs/linkdir");
    fs::create_symlink("sub/in" + ext, "figs/alias" + ext);
    const std::string item = c.item.substr(0, c.item.size() - 2) + "FILEPATH=figs/\n>\n";
    int missingResult = 0;
    const std::string missingPage = Placed(item, "none" + ext, &missingResult);
    const std::string missingLog = Log();
    ASSERT_NE(missingLog, "");
    const std::string absolute = (fs::current_path() / ("out" + ext)).string();
    for (const std::string& name :
         {"../out" + ext, "sub/../../out" + ext, absolute, "pw" + ext, "linkdir/secret" + ext}) {
      SCOPED_TRACE(name);
      int result = 0;
      EXPECT_EQ(Placed(item, name, &result), missingPage);
      EXPECT_EQ(result, missingResult);
      std::string expectedLog = missingLog;
      expectedLog.replace(expectedLog.find("none" + ext), 4 + ext.size(), name);
      EXPECT_EQ(Log(), expectedLog);
    }
    int result = 0;
    const std::string inPage = Placed(item, "sub/in" + ext, &result);
    EXPECT_NE(inPage, "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Log(), "");
    // A link that stays below figs/ is followed: the page names the link.
    std::string aliasPage = Placed(item, "alias" + ext, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Log(), "");
    const size_t at = aliasPage.find("alias" + ext);
    if (at != std::string::npos) aliasPage.replace(at, 5 + ext.size(), "sub/in" + ext);
    EXPECT_EQ(aliasPage, inPage);
    fs::remove_all("figs");
    fs::remove_all("outside");
  }
}

// Names that the definition writes (FNAME of a figure item, of a fixed
// part item) may lie anywhere, as before.
TEST_F(FigureNames, DefinitionNamesAreTakenAsTheyStand) {
  Write("out.eps", kEps);
  Write("out.utf", kPart);
  fs::create_directory("figs");
  const std::string absolute = (fs::current_path() / "out.eps").string();
  struct Case {
    std::string item;
  } cases[] = {
      {Fig("CAD,EPS", "FILEPATH=figs/\nFNAME=../out.eps\n")},
      {Fig("CAD,EPS", "FNAME=" + absolute + "\n")},
      {Fig("FIXPARTS", "FILEPATH=figs/\nFNAME=../out.utf\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    int result = 0;
    EXPECT_NE(Placed(c.item, "x", &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Log(), "");
  }
}

}  // namespace figure_test
