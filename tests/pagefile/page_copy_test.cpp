// Copying page files into a page file: every line kind moved by the offset
// and scaled by the insert scale, compared whole against expected files;
// the copy types, the page-size tags, the attribute tags the target states
// again after a copy, and the reader's own edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pagefile/out_file_vusk.h"
#include "pagefile/writer_fixture.h"
#include "support/page_fixtures.h"

namespace fs = std::filesystem;

namespace pagefile_test {
namespace {

fs::path CopyData(const std::string& name) { return fs::path(ORLATH_TEST_DATA) / "pagecopy" / name; }

class PageCopyTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    std::string tmpl = (fs::temp_directory_path() / "orlath-copy-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    fs::remove_all(dir_);
    WriterTest::TearDown();
  }
  // A page file of the given lines (CR LF added).
  std::string File(const std::string& name, const std::string& lfText) {
    std::string bytes;
    for (char c : lfText) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The target's bytes compared with an expected file (written anew with
  // ORLATH_WRITE_GOLDEN=1).
  void ExpectFile(const std::string& expectedName) {
    const std::string bytes = Bytes();
    const fs::path path = CopyData("expected") / expectedName;
    if (std::getenv("ORLATH_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(ToLf(bytes), ToLf(ReadFileBytes(path.string()))) << expectedName;
  }
  fs::path dir_;
};

const std::string kSource = CopyData("source.utf").string();

// The source holds every drawing line of the format; each case copies it
// whole. Without a scale every point moves by (10, 5) and nothing else
// changes; the page size is dropped (the target keeps its own) except by
// the copy that gives a sheet its size; type 3 states the target's main
// tags again at the end.
TEST_F(PageCopyTest, EveryLineKindMovesWithTheOffset) {
  struct Case {
    int type;
    const char* expected;
  };
  for (Case c : {Case{0, "offset_type0.utf"}, Case{1, "offset_type1.utf"},
                 Case{2, "offset_type2.utf"}, Case{3, "offset_type3.utf"},
                 Case{COutFileVusk::kInsSheetHeader, "offset_sheet_header.utf"}}) {
    Clear();
    COutFileVusk reader(1024);
    const CDblPoint at(10, 5);
    EXPECT_EQ(reader.InsFile(&w, &at, kSource.c_str(), c.type, 0), 0);
    EXPECT_EQ(reader.IsOpen(), c.type == 0) << c.type;
    ExpectFile(c.expected);
  }
}

// Per-axis scales: points scaled then moved, widths by x, sizes by the
// larger factor with a condensed (x smaller) or flattened (y smaller)
// shape tag, radii by the smaller factor. Type 2 keeps the scale for the
// whole file; with type 1 the file's page size (100 x 50, the size assumed
// here) is what the target is scaled from, as it was assumed, so the
// same page results. (Before, the scale in force was scaled once more
// from the file's size: 2 / 100 and 1 / 50, everything 50 times too small.)
TEST_F(PageCopyTest, PerAxisScalesScaleEveryCoordinate) {
  struct Case {
    double sx, sy;
    int type;
    const char* expected;
  };
  for (Case c : {Case{2, 1, 2, "scale_2_1_type2.utf"}, Case{1, 2, 2, "scale_1_2_type2.utf"},
                 Case{2, 1, 1, "scale_2_1_type2.utf"}}) {
    Clear();
    COutFileVusk reader(1024);
    reader.SetInsSize(100 * c.sx, 50 * c.sy);
    reader.SetPSize(100, 50);
    reader.SetInsScale(1, 1.0);
    EXPECT_EQ(reader.CopyState().m_InsScale.x, c.sx);
    EXPECT_EQ(reader.CopyState().m_InsScale.y, c.sy);
    const CDblPoint at(10, 5);
    EXPECT_EQ(reader.InsFile(&w, &at, kSource.c_str(), c.type, 0), 0);
    ExpectFile(c.expected);
  }
}

struct EdgeCase {
  const char* what;
  const char* source;
  double sx, sy;  // 0: no scale
  int type;
  const char* expected;
};

TEST_F(PageCopyTest, EdgeCasesOfTheCopier) {
  const EdgeCase cases[] = {
      {"a line and a tag", "<LA W=0.1>\nL 0,0 1,1\n", 0, 0, 1, "<LA T=0>\n<LA W=0.1>\nL 10,5 11,6\n"},
      {"scale 2,1", "<LA W=0.1>\n<TA SZ=3>\n", 2, 1, 1, "<LA T=0>\n<LA W=0.2>\n<TA SZ=6>\n<TA CH=H,R=0.5>\n"},
      {"scale 1,2", "<LA W=0.1>\n<TA SZ=3>\n", 1, 2, 1, "<LA T=0>\n<LA W=0.1>\n<TA SZ=6>\n<TA CH=C,R=0.5>\n"},
      {"scale 1,1.04: no shape tag", "<TA SZ=3>\n", 1, 1.04, 1, "<LA T=0>\n<TA SZ=3.12>\n"},
      {"tiny ratio: rate at least 0.1", "<TA SZ=1>\n", 1, 100, 1, "<LA T=0>\n<TA SZ=100>\n<TA CH=C,R=0.1>\n"},
      {"coloured text keeps blanks", "T TC 1,2  a  b \n", 0, 0, 1, "<LA T=0>\nT TC 11,7  a  b \n"},
      {"TL values are no position", "T TL=1.00,2.00 3,4 x\n", 0, 0, 1,
       "<LA T=0>\nT TL=1.00,2.00 13,9 x\n"},
      {"IP then IF", "IP 1,1 \"a\" EPS 1,1 BL 1 1\nIF 2,2 \"b\" EPS 1,1 BL 1 1\n", 0, 0, 1,
       "<LA T=0>\nIP 11,6 \"a\" EPS 1,1 BL 1 1\nIF 12,7 \"b\" EPS 1,1 BL 1 1\n"},
      {"circle radius unscaled without a scale", "C 1,1 3\n", 0, 0, 1, "<LA T=0>\nC 11,6 3\n"},
      {"circle radius by the smaller factor", "C 1,1 3\nA 0,0 2 0 90\n", 2, 3, 2,
       "<LA T=0>\nC 12,8 6\nA 10,5 4 0 90\n"},
      {"clip groups stay", "CS\nCEND\n", 0, 0, 1, "<LA T=0>\nCS\nCEND\n"},
      {"type 2 drops the page size", "<HD PSIZE=10,10>\nL 0,0 1,1\n", 0, 0, 2,
       "<LA T=0>\nL 10,5 11,6\n"},
      {"type 1 drops it too", "<HD PSIZE=10,10>\n", 0, 0, 1, "<LA T=0>\n"},
      {"a sheet's header keeps it", "<HD PSIZE=10,10>\n", 0, 0, COutFileVusk::kInsSheetHeader,
       "<LA T=0>\n<HD PSIZE=10,10>\n"},
      {"empty lines dropped", "L 0,0 0,0\n\n\nEND\n", 0, 0, 1, "<LA T=0>\nL 10,5 10,5\nEND\n"},
      {"a vertex without y", "PL O\n12.5\nPLEND\n", 0, 0, 1, "<LA T=0>\nPL O\n22.5,5\nPLEND\n"},
      {"lines without numbers stay", "E\nAT\nMT\nPH\nT\n", 0, 0, 1, "<LA T=0>\nE\nAT\nMT\nPH\nT\n"},
      {"a tag inside a text block is text", "MT 0,0\n<TA SZ=3>\nMTEND\n", 2, 2, 2,
       "<LA T=0>\nMT 10,5\n<TA SZ=3>\nMTEND\n"},
  };
  for (const EdgeCase& c : cases) {
    Clear();
    COutFileVusk reader(1024);
    if (c.sx != 0) {
      reader.SetInsSize(c.sx, c.sy);
      reader.SetPSize(1, 1);
      reader.SetInsScale(1, 1.0);
    }
    const CDblPoint at(10, 5);
    EXPECT_EQ(reader.InsFile(&w, &at, File("edge.utf", c.source).c_str(), c.type, 0), 0) << c.what;
    EXPECT_EQ(ToLf(Bytes()), c.expected) << c.what;
  }
}

// An external-character figure: assumed size s scaled to a 3 mm cell with
// rate 0.9, then its own page size of 10 x 10 is what it is scaled from:
// 3 / 10 x 0.9 = 0.27, whatever size was assumed (before, the scale from
// the assumed size was scaled again: right only for an assumed size of 1,
// 0.027 for 10).
TEST_F(PageCopyTest, FigureScaledFromItsOwnPageSize) {
  for (const double assumed : {1.0, 10.0, 2.5}) {
    Clear();
    COutFileVusk reader(1024);
    reader.SetInsSize(3, 3);
    reader.SetPSize(assumed, assumed);
    reader.SetInsScale(1, 0.9);
    const CDblPoint at(100, 200);
    const std::string fig = File("fig.utf", "<HD PSIZE=10,10>\nL 0,0 10,10\nC 5,5 5\n");
    EXPECT_EQ(reader.InsFile(&w, &at, fig.c_str(), 3, 0), 0);
    EXPECT_DOUBLE_EQ(reader.CopyState().m_InsScale.x, 0.27);
    EXPECT_DOUBLE_EQ(reader.CopyState().m_InsScale.y, 0.27);
    // Type 3 ends with the target's main tags and line tags.
    EXPECT_EQ(ToLf(Bytes()),
              "<LA T=0>\nL 100,200 102.7,202.7\nC 101.35,201.35 1.35\n"
              "<TA F=1>\n<TA K=Y>\n<TA CH=0>\n<TA BP=BL>\n<TA SZ=0>\n<LA W=0>\n<LA T=0>\n")
      << assumed;
  }
}

// A page size of width or height 0 gives nothing to scale from: the scale
// is 1.
TEST_F(PageCopyTest, PageSizeOfZeroLeavesTheScaleAtOne) {
  COutFileVusk reader(1024);
  reader.SetInsSize(3, 3);
  reader.SetPSize(0, 5);
  reader.SetInsScale(1, 0.9);
  EXPECT_EQ(reader.CopyState().m_InsScale.x, 1.0);
  EXPECT_EQ(reader.CopyState().m_InsScale.y, 1.0);
  // No target size: nothing happens.
  COutFileVusk plain(1024);
  plain.SetPSize(10, 10);
  plain.SetInsScale(1, 1.0);
  EXPECT_EQ(plain.CopyState().m_bNonUniform, 0);
  EXPECT_EQ(plain.CopyState().m_InsScale.x, 0.0);
}

// After a copy the target states again what the copy overrode: the next
// text restates font, size and colour although they did not change, and
// the next line restates width and dash.
TEST_F(PageCopyTest, TargetStatesAgainWhatACopyOverrode) {
  const char bl[2] = {'B', 'L'};
  w.SetTaAttr("Gothic", 'Y', 3, bl, nullptr);
  w.WriteTaTags();
  w.WriteLaTags(0.3, 0, nullptr, nullptr, nullptr);
  Clear();
  COutFileVusk reader(1024);
  const std::string layout =
      File("layout.utf", "<TA F=Mincho>\n<TA SZ=9>\n<TA CL=0,100,0,0>\n<LA W=2>\nT 0,0 x\nL 0,0 1,1\n");
  ASSERT_EQ(reader.InsFile(&w, nullptr, layout.c_str(), 1, 0), 0);
  Clear();
  w.SetTaAttr("Gothic", 'Y', 3, bl, nullptr);
  w.WriteTaTags();
  w.WriteText(1, 1, "after", "", 0, 5);
  w.WriteLaTags(0.3, 0, nullptr, nullptr, nullptr);
  w.WriteL(0, 0, 1, 1, 0);
  // The writer's order; the solid dash of "<LA T=0>" is stated too.
  EXPECT_EQ(Text(),
            "<TA F=Gothic>\n<TA SZ=3>\n<TA CL=0,0,0,100>\nT 1,1 after\n<LA W=0.3>\n<LA T=0>\n"
            "L 0,0 1,1\n");
  // Stated once: the next text and line write no tag.
  Clear();
  w.WriteText(2, 2, "again", "", 0, 5);
  w.WriteLaTags(0.3, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Text(), "T 2,2 again\n");
}

// In top-left mode the base point is restated as TL; an NC value a copy
// stated is stated again by the next NC writer.
TEST_F(PageCopyTest, TopLeftBasePointAndNcAreStatedAgain) {
  const char bl[2] = {'B', 'L'};
  w.SetTlMode(1);
  w.SetTaAttr("Gothic", 'Y', 3, bl, nullptr);
  w.WriteTaTags();
  w.WriteTaNc("");
  Clear();
  COutFileVusk reader(1024);
  ASSERT_EQ(reader.InsFile(&w, nullptr, File("bp.utf", "<TA BP=MC>\n<TA NC=copied>\n").c_str(), 1, 0), 0);
  Clear();
  w.WriteTaNc("");
  w.WriteTaTags();
  EXPECT_EQ(Text(), "<TA NC=null>\n<TA BP=TL>\n");
  w.SetTlMode(0);
}

// A reader of type 0 keeps its file open and is rewound by the next copy,
// which starts afresh (a block left open by the first copy is forgotten).
TEST_F(PageCopyTest, ReaderOfTypeZeroIsRewound) {
  COutFileVusk reader(1024);
  const std::string file = File("open.utf", "PL O\n1,1\n");
  const CDblPoint at(1, 1);
  ASSERT_EQ(reader.InsFile(&w, &at, file.c_str(), 0, 0), 0);
  EXPECT_TRUE(reader.IsOpen());
  ASSERT_EQ(reader.InsFile(&w, &at, file.c_str(), 0, 0), 0);
  EXPECT_EQ(ToLf(Bytes()), "<LA T=0>\nPL O\n2,2\n<LA T=0>\nPL O\n2,2\n");
  // Another file name opens that file.
  Clear();
  const std::string other = File("other.utf", "L 0,0 1,1\n");
  ASSERT_EQ(reader.InsFile(&w, &at, other.c_str(), 1, 0), 0);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(ToLf(Bytes()), "<LA T=0>\nL 1,1 2,2\n");
}

TEST_F(PageCopyTest, OffsetsOfTargetAndReader) {
  // flag 0 with odd/even page offsets: the reader takes the target's
  // offset, added behind the insertion point.
  const double ofst[4] = {3, 4, 5, 6};
  w.SetPageOfst(ofst);
  w.SetOffset(100, 200);
  COutFileVusk reader(1024);
  const std::string file = File("p.utf", "L 0,0 1,1\n");
  const CDblPoint at(1, 1);
  ASSERT_EQ(reader.InsFile(&w, &at, file.c_str(), 1, 0), 0);
  ASSERT_EQ(reader.InsFile(&w, &at, file.c_str(), 1, 1), 0);
  COutFileVusk fresh(1024);
  ASSERT_EQ(fresh.InsFile(&w, &at, file.c_str(), 1, 1), 0);
  EXPECT_EQ(ToLf(Bytes()),
            "<LA T=0>\nL 101,201 102,202\n<LA T=0>\nL 101,201 102,202\n<LA T=0>\nL 1,1 2,2\n");
}

TEST_F(PageCopyTest, FilesThatCannotBeReadAndPageSizes) {
  COutFileVusk reader(1024);
  const std::string missing = (dir_ / "missing.utf").string();
  EXPECT_EQ(reader.InsFile(&w, nullptr, missing.c_str(), 1, 0), -1);
  EXPECT_EQ(reader.InsFile(&w, nullptr, dir_.string().c_str(), 1, 0), -1);  // a folder
  EXPECT_EQ(reader.InsFile(&reader, nullptr, kSource.c_str(), 1, 0), -1);
  EXPECT_EQ(Bytes(), "");
  double pw = -1, ph = -1;
  EXPECT_EQ(reader.ReadPSize(missing.c_str(), &pw, &ph), -1);
  EXPECT_EQ(reader.ReadPSize(File("none.utf", "L 0,0 1,1\n").c_str(), &pw, &ph), 0);
  EXPECT_EQ(pw, -1);
  EXPECT_EQ(ph, -1);
  EXPECT_EQ(reader.ReadPSize(File("ps.utf", "<HD RGB=0>\n<HD PSIZE=210.5,297>\n<HD PSIZE=1,1>\n").c_str(),
                             &pw, &ph),
            0);
  EXPECT_EQ(pw, 210.5);
  EXPECT_EQ(ph, 297);
  EXPECT_FALSE(reader.IsOpen());
}

// Lines longer than any buffer are copied whole.
TEST_F(PageCopyTest, LongLinesAreCopiedWhole) {
  const std::string text(20000, 'x');
  COutFileVusk reader(64);
  const CDblPoint at(1, 0);
  ASSERT_EQ(reader.InsFile(&w, &at, File("long.utf", "T 0,0 " + text + "\n" + "<HD X=" + text + ">\n").c_str(), 1, 0), 0);
  EXPECT_EQ(ToLf(Bytes()), "<LA T=0>\nT 1,0 " + text + "\n<HD X=" + text + ">\n");
}

// Every fixture of the shared set copied without offset, by the copy that
// keeps its page size (a sheet's), comes out as it went in, behind the
// copy's solid-dash tag.
TEST_F(PageCopyTest, SharedFixturesCopyUnchangedWithoutOffset) {
  for (const auto& [name, bytes] : pagefixtures::MakeSet()) {
    if (!name.ends_with(".utf")) continue;
    Clear();
    COutFileVusk reader(2048);
    const fs::path path = fs::path(ORLATH_TEST_DATA) / "pagefiles" / name;
    ASSERT_EQ(reader.InsFile(&w, nullptr, path.string().c_str(), COutFileVusk::kInsSheetHeader, 0), 0) << name;
    EXPECT_EQ(Bytes(), "<LA T=0>\r\n" + bytes) << name;
  }
}

}  // namespace
}  // namespace pagefile_test
