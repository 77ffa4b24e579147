// Placed EPS and Illustrator art: the head scan of a placed file, the
// placed-art block of image kinds 0 and 1 and the art merged by kind 2,
// each whole body compared with expected text. Placed files are written
// into the scratch folder with LF line ends; the body's own lines end in
// CR LF, which the comparison reads as LF.
#include <gtest/gtest.h>

#include <cstdint>

#include "body_run.h"
#include "placed_art.h"
#include "support/dos_eps.h"

namespace {

using namespace vostreltest;

// What every placed image is followed by on a page without colours.
const std::string kAfter = "0 0 0 1 k\n0 0 0 1 K\n0 0 0 1 k\n0 0 0 1 K\n0 g\n0.2835 w\n";

// An EPS whose box is 0 0 72 72, one inch square in points, with a single stroke after the
// comments; it serves as box.eps and as the text that a copy of that file is expected to start
// with.
const std::string kBox72 =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n%%EndComments\n0 0 moveto 72 72 lineto stroke\n";

// Reads a stored sample from the vostrel/placed folder under the test data root named by
// ORLATH_TEST_DATA; the tests copy it into the scratch folder before placing or scanning it.
std::string Fixture(const std::string& name) {
    return ReadFile(fs::path(ORLATH_TEST_DATA) / "vostrel" / "placed" / name);
}

using testeps::DosEps;

// Tests here write their placed files into the scratch folder; Path() names a file inside it and
// m_dir is the folder itself.
class PlacedArt : public InScratchFolder {
protected:
    // The scan of the bytes as a placed file.
    EpsScan Scan(const std::string& bytes) {
        // Every call rewrites scan.eps, so each case scans only its own bytes.
        WriteFile(Path("scan.eps"), bytes);
        EpsScan scan;
        // The returned value must equal the class kept in the scan; a missing file or a folder
        // gives -2 instead, which HeadScan checks directly.
        const int r = ScanEpsFile(Path("scan.eps").string(), scan);
        EXPECT_EQ(scan.nClass, r);
        return scan;
    }
    // The result of the placed-art writer for the image line (the writer's
    // own aftermath not run).
    int Result(const std::string& imageLine) {
        // The page goes to one.utf and the body to one.tmp by bare names, not through Path(); the
        // body is never read back, so only the writer's result counts.
        WriteFile("one.utf", PageText(imageLine + "\n"));
        CAttrTables tables;
        CAttriButes reader(4096);
        // The record is created and the tables attached before Open, the same order
        // FontsAndGradients uses.
        reader.CreateRecord();
        reader.SetTables(&tables);
        CEpsFile body(4096);
        EXPECT_NE(0, reader.Open("one.utf"));
        EXPECT_NE(0, body.Open("one.tmp"));
        std::string line;
        // The page must yield exactly one record, the image line, and the writer then works on
        // that current record.
        EXPECT_EQ(1, reader.ReadRecord(line));
        CEpsBodyState state;
        // Image kind 2 is merged with a fresh body state, and any other kind goes to the
        // placed-EPS writer. The results these tests expect are 0 when placed, 1 when the file or
        // its image name is not EPS or Illustrator, and 2 when the file is missing.
        const int r = reader.GetImageKind() == 2 ? MergePlacedArt(reader, body, state) : WritePlacedEps(reader, body);
        body.Flush();
        body.Close();
        reader.Close();
        return r;
    }
};

// Each case gives the class, the start and end byte offsets of the PostScript and the box text
// with its leading space; a DOS EPS gives class 1 and its section's offsets, and any other file
// gives class 4.
TEST_F(PlacedArt, HeadScan) {
    struct Case {
        const char* name;
        std::string bytes;
        int nClass;
        std::int64_t start, end;  // an end of -1: the file's length
        std::string bbox;
    };
    // 47 bytes, 24 for the first line and 23 for the box, so a DOS EPS section holding just this
    // ends at 30 + 47 = 77.
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 1 2 3 4\n";
    // 14 bytes long, so the PostScript that follows it starts at offset 14.
    const std::string pjl = "\x1B%-12345X@PJL\n";
    // In the DOS EPS cases the section starts at 30. Where the extra DosEps arguments put the
    // section's length or its offset past the file, or the offset inside the header, the scan
    // falls back to a plain file. That plain scan still finds the PostScript at 30 and ends at the
    // file's 77 bytes.
    const Case cases[] = {
        {"plain file", kBox72, 4, 0, -1, " 0 0 72 72"},
        {"high-resolution box after the box wins",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 73 73\r\n%%HiResBoundingBox: 0.5 0.5 72.5 72.5\r\n%%BoundingBox: 9 9 9 9\n",
         4, 0, -1, " 0.5 0.5 72.5 72.5"},
        {"a box after the prolog's start is not seen",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 73 73\n%%BeginProlog\n%%HiResBoundingBox: 1 1 2 2\n", 4, 0, -1,
         " 0 0 73 73"},
        {"an (atend) box does not replace one with numbers",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 73 73\n%%HiResBoundingBox: (atend)\n", 4, 0, -1, " 0 0 73 73"},
        {"an (atend) box alone", "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n", 4, 0, -1, " (atend)"},
        {"an (atend) box from the trailer, after the prolog",
         "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%EndComments\n%%BeginProlog\n%%EndProlog\nx\n%%Trailer\n"
         "%%BoundingBox: 0 0 72 72\n%%EOF\n",
         4, 0, -1, " 0 0 72 72"},
        {"an (atend) box from the trailer, its high-resolution box winning",
         "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%HiResBoundingBox: (atend)\n%%EndComments\nx\n%%Trailer\n"
         "%%HiResBoundingBox: 0.5 0.5 7.5 7.5\r\n%%BoundingBox: 0 0 8 8\r\n",
         4, 0, -1, " 0.5 0.5 7.5 7.5"},
        {"an (atend) box from beyond the head", "%!PS-Adobe-3.0\n%%BoundingBox:(atend)\n%%EndComments\n" +
         std::string(8000, 'x') + "\n%%Trailer\n%%BoundingBox: 1 1 9 9\n",
         4, 0, -1, " 1 1 9 9"},
        {"the trailer of an embedded document is not the file's",
         "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%EndComments\n%%BeginDocument: a.eps\n%!PS-Adobe-3.0\n"
         "%%BoundingBox: (atend)\n%%Trailer\n%%BoundingBox: 0 0 10 10\n%%EndDocument\n",
         4, 0, -1, " (atend)"},
        {"a box of a document embedded after the header never counts",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n%%BeginDocument: a.eps\n%!PS-Adobe-3.0\n"
         "%%BoundingBox: 0 0 10 10\n%%HiResBoundingBox: 0 0 10 10\n%%EndDocument\n",
         4, 0, -1, " 0 0 100 100"},
        {"without the end of the comments, the first line of PostScript ends the header",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 100 100\r\n0 0 moveto\r\n%%BeginDocument: a.eps\r\n"
         "%%BoundingBox: 0 0 10 10\r\n",
         4, 0, -1, " 0 0 100 100"},
        {"a document embedded within the header ends it",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 100 100\n%%BeginDocument: a.eps\n%%BoundingBox: 0 0 10 10\n", 4, 0,
         -1, " 0 0 100 100"},
        {"a remark and an empty line do not end the header",
         "%!PS-Adobe-3.0\r\r\n% made by hand\r\r\n%%BoundingBox: 0 0 10 10\r\r\n", 4, 0, -1, " 0 0 10 10"},
        {"no box", "%!PS-Adobe-3.0\n%%Title: x\n", 4, 0, -1, ""},
        {"PostScript after a job header starts at its first %!PS-Adobe",
         pjl + "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 1 1\n%!PS-Adobe-2.0\n", 4, 14, -1, " 0 0 1 1"},
        {"not PostScript", "GIF89a", 4, 0, -1, ""},
        {"DOS EPS: its section", DosEps(ps, "preview %%BoundingBox: 9 9 9 9"), 1, 30, 30 + 47, " 1 2 3 4"},
        {"DOS EPS whose section starts with other bytes", DosEps("xx" + ps, "TIFF"), 1, 32, 30 + 49, " 1 2 3 4"},
        {"DOS EPS section beyond the file: a plain file", DosEps(ps, "", 30, 48), 4, 30, 77, " 1 2 3 4"},
        {"DOS EPS offset beyond the file: a plain file", DosEps(ps, "", 78), 4, 30, 77, " 1 2 3 4"},
        {"DOS EPS offset inside its header: a plain file", DosEps(ps, "", 12), 4, 30, 77, " 1 2 3 4"},
        {"DOS EPS header cut short", std::string("\xC5\xD0\xD3\xC6\x1E\x00", 6), 4, 0, 6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EpsScan scan = Scan(c.bytes);
        EXPECT_EQ(c.nClass, scan.nClass);
        EXPECT_EQ(c.start, scan.start);
        // An expected end of -1 stands for the whole file's size.
        EXPECT_EQ(c.end < 0 ? static_cast<std::int64_t>(c.bytes.size()) : c.end, scan.end);
        EXPECT_EQ(c.bbox, scan.bbox);
    }
    // Illustrator art by its header, read on past the high-resolution box,
    // and in a DOS EPS by its section's header.
    EXPECT_TRUE(Scan(Fixture("one_layer.ai")).illustrator);
    EXPECT_TRUE(
        Scan("%!PS-Adobe-3.0\n%%HiResBoundingBox: 0 0 1 1\n%%Creator: Adobe Illustrator(R) 8.0\n").illustrator);
    EXPECT_TRUE(Scan(DosEps("%!PS-Adobe-3.0\n%AI5_FileFormat 3\n", "TIFF")).illustrator);
    EXPECT_FALSE(Scan(kBox72).illustrator);
    // The Illustrator mark sits in the preview here, not in the PostScript section, so it is not
    // seen.
    EXPECT_FALSE(Scan(DosEps("%!PS-Adobe-3.0\n%%BoundingBox: 0 0 1 1\n", "%AI5_FileFormat 3\n")).illustrator);
    EpsScan scan;
    // A missing path and the scratch folder itself both give -2.
    EXPECT_EQ(-2, ScanEpsFile(Path("missing.eps").string(), scan));
    EXPECT_EQ(-2, ScanEpsFile(m_dir.string(), scan));
}

// Each case compares the whole body for one image line: IN lines copy the file between
// %%BeginDocument and an end mark, and IF lines refer to it by %%IncludeFile. Worked fit: a 72 x
// 72 pt box into 50.8 x 25.4 mm = 144 x 72 pt scales uniformly by min(2, 1) = 1, and the position
// 10,20 mm becomes 28.3465, 56.6929 pt.
TEST_F(PlacedArt, PlacedEpsBlocks) {
    // box.eps ends in %%EOF so the copied cases show that line dropped: the copy ends at the last
    // art line, then a CR before %%EndDocument, the mark and a tilde line.
    WriteFile(Path("box.eps"), kBox72 + "%%EOF\n");
    const std::string copied = kBox72 + "\r%%EndDocument\n_VostrelEndArt1\n~\n";
    struct Case {
        const char* name;
        std::string file;   // written as art.eps unless empty
        std::string line;
        std::string body;
    };
    // More worked scales: a 72-wide high-resolution box starting at 0.5, fitted into 50.8 mm = 144
    // pt, scales by 2 and shifts by -0.5 * 2 = -1. A 36-point DOS EPS box fitted into 25.4 mm = 72
    // pt scales by 2. Explicit scales 0.5 and 0 give an x scale of 0.5 and a y scale of 1.
    const Case cases[] = {
        {"the 0 0 72 72 box fitted uniformly into 50.8 x 25.4 mm", "",
         "IN 10,20 \"box.eps\" EPS 50.8,25.4 BL",
         "[1 0 0 1 28.3465 56.6929] 0 0 72 72\n(box.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: box.eps\n" + copied},
        {"kind 1 refers to the file", "", "IF 10,20 \"box.eps\" EPS 50.8,25.4 BL 0 0",
         "[1 0 0 1 28.3465 56.6929] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"explicit scales 1 and 1 keep the art's size", "", "IF 0,0 \"box.eps\" EPS 50.8,50.8 BL 1 1",
         "[1 0 0 1 0 0] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"explicit scales 0.5 and 0", "", "IN 10,20 \"box.eps\" AI 50.8,25.4 BL 0.5 0",
         "[0.5 0 0 1 28.3465 56.6929] 0 0 72 72\n(box.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: box.eps\n" + copied},
        {"no placement size: unscaled", "", "IF 0,0 \"box.eps\" EPS 0,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"the high-resolution box after the box",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 73 73\n%%HiResBoundingBox: 0.5 0.5 72.5 72.5\n",
         "IF 0,0 \"art.eps\" EPS 50.8,50.8 BL 0 0",
         "[2 0 0 2 -1 -1] 0.5 0.5 72.5 72.5\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"an (atend) box is taken from the trailer",
         "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%BeginProlog\n%%Trailer\n%%BoundingBox: 0 0 72 72\n",
         "IF 10,20 \"art.eps\" EPS 50.8,25.4 BL 0 0",
         "[1 0 0 1 28.3465 56.6929] 0 0 72 72\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"an (atend) box without a trailer places the art unscaled at its position",
         "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%BeginProlog\n%%BoundingBox: 0 0 72 72\n",
         "IF 10,20 \"art.eps\" EPS 50.8,25.4 BL 0 0",
         "[1 0 0 1 28.3465 56.6929] 0 0 0 0\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"no box at all", "%!PS-Adobe-3.0\n0 0 moveto\n", "IF 10,20 \"art.eps\" EPS 50.8,25.4 BL 0 0",
         "[1 0 0 1 28.3465 56.6929] 0 0 0 0\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"an empty box: unscaled, moved to its corner", "%!PS-Adobe-3.0\n%%BoundingBox: 5 5 5 5\n",
         "IF 0,0 \"art.eps\" EPS 50.8,25.4 BL 0 0",
         "[1 0 0 1 -5 -5] 5 5 5 5\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"a box text that is not four plain numbers is written as its numbers",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72 junk\n", "IF 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"a DOS EPS copies its PostScript section only",
         DosEps("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 36 36\nnewpath\n%%EOF\r\n", "II*-preview%%EOF"),
         "IN 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
         "[2 0 0 2 0 0] 0 0 36 36\n(art.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: art.eps\n"
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 36 36\nnewpath\n\r%%EndDocument\n_VostrelEndArt1\n~\n"},
        {"the PostScript after a job header, a final Ctrl-Z and the end of file dropped",
         "\x1B%-12345X@PJL\n%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\nx\n%%EOF\r\n\x1A",
         "IN 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(art.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: art.eps\n"
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\nx\n\r%%EndDocument\n_VostrelEndArt1\n~\n"},
        {"without %%EOF the end stays, only a Ctrl-Z goes", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\nx\n\x1A",
         "IN 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(art.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: art.eps\n"
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\nx\n\r%%EndDocument\n_VostrelEndArt1\n~\n"},
        {"a parenthesis and the backslash trail byte of 表 are escaped in the name line",
         kBox72, "IF 0,0 \"表(1).eps\" EPS 25.4,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(\x95\\\\\\(1\\).eps)`\n%%IncludeFile:\x95\\(1).eps\n_VostrelEndArt\n~\n"},
        {"merging a file that is not Illustrator art copies it in",
         "%!PS-Adobe-3.0\n%%Creator: Chart Maker 3.0\n%%BoundingBox: 0 0 72 72\n%%EndComments\n%%EndSetup\n"
         "0 0 72 72 rectfill\nend\n",
         "IP 10,20 \"art.eps\" AI 50.8,25.4 BL 0 0",
         "[1 0 0 1 28.3465 56.6929] 0 0 72 72\n(art.eps)`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: art.eps\n%!PS-Adobe-3.0\n"
         "%%Creator: Chart Maker 3.0\n%%BoundingBox: 0 0 72 72\n%%EndComments\n%%EndSetup\n0 0 72 72 rectfill\n"
         "end\n\r%%EndDocument\n_VostrelEndArt1\n~\n"},
        {"a quarter turn clockwise, as the job driver writes it after the scales, turns the art about its point",
         "", "IF 10,20 \"box.eps\" EPS 50.8,25.4 BL 0 0 90",
         "[0 -1 1 0 28.3465 56.6929] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"a half turn", "", "IF 10,20 \"box.eps\" EPS 50.8,25.4 BL 0 0 180",
         "[-1 0 0 -1 28.3465 56.6929] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"a quarter turn anticlockwise of art whose box starts off its origin, scaled",
         "%!PS-Adobe-3.0\n%%BoundingBox: 10 20 46 56\n", "IF 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0 270",
         "[0 2 -2 0 40 -20] 10 20 46 56\n(art.eps)`\n%%IncludeFile:art.eps\n_VostrelEndArt\n~\n"},
        {"any other angle; a turn of 360 is none", "", "IF 0,0 \"box.eps\" EPS 25.4,25.4 BL 1 1 -30",
         "[0.866 0.5 -0.5 0.866 0 0] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"a turn of 360 is none", "", "IF 0,0 \"box.eps\" EPS 25.4,25.4 BL 1 1 360",
         "[1 0 0 1 0 0] 0 0 72 72\n(box.eps)`\n%%IncludeFile:box.eps\n_VostrelEndArt\n~\n"},
        {"art that holds end marks of its own ends at a mark it does not hold",
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\n(_VostrelEndArt) (_VostrelEndArt1) _VostrelEndArt123x\n",
         "IN 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
         "[1 0 0 1 0 0] 0 0 72 72\n(art.eps)`\n(_VostrelEndArt1111) _VostrelArt\n%%BeginDocument: art.eps\n"
         "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\n(_VostrelEndArt) (_VostrelEndArt1) _VostrelEndArt123x\n"
         "\r%%EndDocument\n_VostrelEndArt1111\n~\n"},
        {"another image name writes nothing", "", "IN 10,20 \"box.eps\" DXF 50.8,25.4 BL 0 0", ""},
        {"a missing file writes nothing", "", "IN 10,20 \"none.eps\" EPS 50.8,25.4 BL 0 0", ""},
        {"a folder writes nothing", "", "IN 10,20 \".\" EPS 50.8,25.4 BL 0 0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's art.eps, so a case without a file of its own finds nothing
        // left over and uses box.eps or a missing name.
        fs::remove(Path("art.eps"));
        if (!c.file.empty()) {
            WriteFile(Path("art.eps"), c.file);
            // The escaping case places 表(1).eps, so each case with a file also writes it under
            // that name.
            WriteFile(Path("表(1).eps"), c.file);
        }
        // BodyOf runs the whole page for the line; every expected body, even an empty one, is
        // followed by kAfter.
        EXPECT_EQ(c.body + kAfter, BodyOf(c.line + "\n"));
    }
}

// The end mark of copied art stands nowhere in the bytes fed, also where
// they come in pieces that cut a mark or its digits.
TEST(ArtEndMark, StandsNowhereInTheArt) {
    // Each case feeds its pieces in order and expects the prefix _VostrelEndArt followed by one
    // more 1 than the longest digit run seen after a whole prefix, also where the prefix or its
    // digits span pieces. Worked: "_VostrelEndArt007" and "_VostrelEndArt12" give runs of 3 and 2,
    // so 4 ones; "_VostrelEndArt" then "1234" gives 5; with no digits after any prefix there is a
    // single 1.
    struct Case {
        std::vector<std::string> pieces;
        const char* mark;
    };
    const Case cases[] = {
        {{}, "_VostrelEndArt1"},
        {{"%!PS-Adobe-3.0\n0 0 moveto\n"}, "_VostrelEndArt1"},
        {{"/_VostrelEndArt { } def _VostrelEndArt\n"}, "_VostrelEndArt1"},
        {{"(_VostrelEndArt1) _VostrelArt\n_VostrelEndArt1\n"}, "_VostrelEndArt11"},
        {{"_VostrelEndArt007 __VostrelEndArt12"}, "_VostrelEndArt1111"},
        {{"x_Vostrel", "EndArt1", "2", "3 _Vostrel_VostrelEndArt1"}, "_VostrelEndArt1111"},
        {{"_VostrelEndArt", "1234"}, "_VostrelEndArt11111"},
        {{"_VostrelEndAr", "_VostrelEndArt11"}, "_VostrelEndArt111"},
        {{"_VostrelEndAr t11 _VostrelEndArt"}, "_VostrelEndArt1"},
    };
    for (const Case& c : cases) {
        std::string all;
        // The pieces are joined with | only to label the trace, showing where they were cut.
        for (const std::string& p : c.pieces) all += p + "|";
        SCOPED_TRACE(all);
        ArtEndMark mark;
        for (const std::string& p : c.pieces) mark.Feed(p);
        EXPECT_EQ(c.mark, mark.Mark());
    }
}

// Only results are checked, no body. An EPS gives 0 whether it is copied or referred to, even when
// its line names AI, and also when an IP line merges it. TIF or DXF names give 1, and a missing
// file gives 2.
TEST_F(PlacedArt, ResultsOfThePlacedEpsWriter) {
    WriteFile(Path("box.eps"), kBox72);
    EXPECT_EQ(0, Result("IN 0,0 \"box.eps\" EPS 10,10 BL 1 1"));
    EXPECT_EQ(0, Result("IF 0,0 \"box.eps\" AI 10,10 BL 1 1"));
    EXPECT_EQ(1, Result("IN 0,0 \"box.eps\" TIF 10,10 BL 1 1"));
    EXPECT_EQ(2, Result("IN 0,0 \"gone.eps\" EPS 10,10 BL 1 1"));
    EXPECT_EQ(0, Result("IP 0,0 \"box.eps\" AI 10,10 BL 1 1"));
    EXPECT_EQ(1, Result("IP 0,0 \"box.eps\" DXF 10,10 BL 1 1"));
    EXPECT_EQ(2, Result("IP 0,0 \"gone.eps\" AI 10,10 BL 1 1"));
}

// Only files that are PostScript by their head are placed, copied, referred
// to or merged: any other file, whatever its name says, is not an EPS or
// Illustrator file (result 1) and nothing of it reaches the page.
TEST_F(PlacedArt, OnlyPostScriptFilesArePlaced) {
    // Each file is written as art.eps and tried with a copy, a reference and a merge. All must
    // give result 1 and leave only kAfter in the body, including the DOS EPS whose section lacks
    // the %!PS head.
    const struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a text file", "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n"},
        {"a page file", "<HD PSIZE=210,297>\r\nL 0,0 25.4,0\r\n"},
        {"an image", "GIF89a\x01\x00\x01\x00\x80\x00\x00"},
        {"an empty file", ""},
        {"DSC comments without the PostScript head", "%%BoundingBox: 0 0 72 72\n%%EndSetup\n10 20 m\n"},
        {"a DOS EPS whose section holds no PostScript", DosEps("%%BoundingBox: 0 0 72 72\nsecret\n", "TIFF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("art.eps"), c.bytes);
        for (const char* line : {"IN 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0", "IF 0,0 \"art.eps\" EPS 25.4,25.4 BL 0 0",
                                 "IP 0,0 \"art.eps\" AI 25.4,25.4 BL 0 0"}) {
            SCOPED_TRACE(line);
            EXPECT_EQ(1, Result(line));
            // The same line run through the whole page must add nothing before kAfter.
            EXPECT_EQ(kAfter, BodyOf(std::string(line) + "\n"));
        }
    }
}

// The name line of any length; the end of a long file found across the
// copy's blocks.
TEST_F(PlacedArt, LongNamesAndLongFiles) {
    // A 150-character folder makes the name line and the %%BeginDocument line long; both must
    // carry the whole name.
    const std::string folder(150, 'f');
    const std::string name = folder + "/art.eps";
    std::string art = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 72 72\n";
    while (art.size() < 64 * 1024 - 30) art += "% padding of the art to a block's length\n";
    // The art is padded to at least 64 * 1024 - 30 = 65506 bytes, so tails of 0 to 110 bytes put
    // the final %%EOF at several offsets near 65536. Each time the copy must end at the tail's
    // line, with %%EOF and the blank line after it dropped.
    for (std::size_t tail : {0, 4, 17, 25, 110}) {
        SCOPED_TRACE(tail);
        const std::string whole = art + std::string(tail, 'x') + "\n";
        WriteFile(Path(name), whole + "%%EOF\r\n\r\n");
        // Scales 1 1 keep the 72-point box at its size and origin, hence the identity matrix.
        EXPECT_EQ("[1 0 0 1 0 0] 0 0 72 72\n(" + name + ")`\n(_VostrelEndArt1) _VostrelArt\n%%BeginDocument: " + name + "\n" + whole +
                      "\r%%EndDocument\n_VostrelEndArt1\n~\n" + kAfter,
                  BodyOf("IN 0,0 \"" + name + "\" EPS 25.4,25.4 BL 1 1\n"));
    }
}

// With a space delimiter, runs of spaces separate fields and tabs are dropped ("1\t2" becomes
// "12"), and leading, trailing and empty fields vanish. With a comma, every comma separates,
// spaces stay inside fields and an empty field between two commas is kept, but nothing after a
// final comma counts.
TEST_F(PlacedArt, SplitAiFields) {
    struct Case {
        std::string line;
        char delimiter;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"10 20 m", ' ', {"10", "20", "m"}},
        {"10 20 m ", ' ', {"10", "20", "m"}},
        {"  10  20\t m\t", ' ', {"10", "20", "m"}},
        {"1\t2 m", ' ', {"12", "m"}},
        {"(a b) Tx", ' ', {"(a", "b)", "Tx"}},
        {"", ' ', {}},
        {"   ", ' ', {}},
        {"a,, b ,c", ',', {"a", "", "b ", "c"}},
        {"a,", ',', {"a"}},
    };
    // The same vector is reused and starts with six stale entries; only the first n entries, n
    // being the returned count, are compared.
    std::vector<std::string> fields = {"old", "old", "old", "old", "old", "old"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int n = SplitAiFields(c.line, fields, c.delimiter);
        ASSERT_EQ(c.fields.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(c.fields, std::vector<std::string>(fields.begin(), fields.begin() + n));
    }
}

// Illustrator art (by its creator or its Illustrator comments) merged into
// the page: coordinates mapped into the placement box, layer brackets by the
// number of layers.
TEST_F(PlacedArt, MergedArt) {
    // Cases whose own text is empty merge these fixture copies instead of writing art.ai.
    WriteFile(Path("one.ai"), Fixture("one_layer.ai"));
    WriteFile(Path("two.ai"), Fixture("two_layers.ai"));
    // This creator line marks the art as Illustrator's, which sends an IP line to the merge; a
    // file without it is copied in whole, as the not-Illustrator case in PlacedEpsBlocks shows.
    const std::string kAi = "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n";
    struct Case {
        const char* name;
        std::string file;  // written as art.ai unless empty
        std::string line;
        std::string body;
    };
    // Only lines after %%EndSetup and before %%PageTrailer or %%Trailer are written, with points
    // given four decimals. Worked: with box 10 10 72 72 and scales 2 and 0.5, the Tp point 20,30
    // becomes (20 - 10) * 2 = 20 and (30 - 10) * 0.5 = 10. Lines the mapping does not take, such
    // as those with other field counts or 1e400, stand as they are.
    const Case cases[] = {
        {"a path point with scale 1 at the origin",
         kAi + "%%BoundingBox: 0 0 72 72\n%%EndSetup\n10 20 m\n%%PageTrailer\n1 2 L\n",
         "IP 0,0 \"art.ai\" AI 25.4,25.4 BL 0 0", "10.0000 20.0000 m\n"},
        {"one layer loses its brackets; points fitted into the box", "",
         "IP 10,20 \"one.ai\" AI 50.8,25.4 BL 0 0",
         "0 0 0 1 k\n28.3465 56.6929 m\n100.3465 56.6929 L\n100.3465 92.6929 l\n"
         "82.3465 128.6929 46.3465 128.6929 28.3465 92.6929 c\nf\n"},
        {"two layers keep theirs", "", "IP 0,0 \"two.ai\" AI 12.7,12.7 BL 0 0",
         "%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Back) Ln\n0.5 w\n0 0 0 1 K\n0.0000 0.0000 m\n"
         "36.0000 36.0000 L\nS\nLB\n%AI5_EndLayer--\n%AI5_BeginLayer\n1 1 1 1 0 0 0 79 128 255 Lb\n(Front) Ln\n"
         "1 0 0 0 k\n18.0000 18.0000 m\n18.0000 36.0000 36.0000 36.0000 v\n36.0000 18.0000 18.0000 18.0000 y\nf\n"
         "LB\n%AI5_EndLayer--\n"},
        {"explicit scales and a text position; other lines as they stand",
         kAi + "%%BoundingBox: 10 10 72 72\n%%EndSetup\n0 To\n2 0 0 2 20 30 0 Tp\n(a b c) Tx\n"
         "1 2 3 4 5 6 7 8 c\n1 2 c\n0 0 0 1 k\n10 10 10 10 x\n1e400 0 m\n   \nTO\n%%Trailer\n%%EOF\n",
         "IP 0,0 \"art.ai\" AI 10,10 BL 2 0.5",
         "0 To\n2 0 0 2 20.0000 10.0000 0 Tp\n(a b c) Tx\n1 2 3 4 5 6 7 8 c\n1 2 c\n0 0 0 1 k\n"
         "10 10 10 10 x\n1e400 0 m\n   \nTO\n"},
        {"a turned page turns the merged art about its point",
         kAi + "%%BoundingBox: 0 0 72 72\n%%EndSetup\n10 20 m\n%%PageTrailer\n",
         "IP 25.4,0 \"art.ai\" AI 25.4,25.4 BL 0 0 90",
         "q\n[0 -1 1 0 72 72] concat\n82.0000 20.0000 m\nQ\n"},
        {"an (atend) box: the art unscaled at its position",
         kAi + "%%BoundingBox: (atend)\n%%EndSetup\n10 20 m\n", "IP 25.4,0 \"art.ai\" AI 50,50 BL 0 0",
         "82.0000 20.0000 m\n"},
        {"art without setup: nothing of it is written", "%!PS-Adobe-3.0\n%AI5_FileFormat 3\n10 20 m\n",
         "IP 0,0 \"art.ai\" AI 25.4,25.4 BL 0 0", ""},
        {"a DOS EPS merges its section only",
         DosEps(kAi + "%%BoundingBox: 0 0 72 72\n%%EndSetup\n1 2 m\n", "\n3 4 m\n"),
         "IP 0,0 \"art.ai\" AI 25.4,25.4 BL 0 0", "1.0000 2.0000 m\n"},
    };
    // In the turned case, the point 10,20 is first moved by the 72 pt x offset to 82,20. The art
    // is then wrapped in q and Q with [0 -1 1 0 72 72], which keeps the placement point 72,0
    // fixed: 0 + 72 = 72 and -72 + 72 = 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.file.empty()) WriteFile(Path("art.ai"), c.file);
        EXPECT_EQ(c.body + kAfter, BodyOf(c.line + "\n"));
    }
}

// The setup's fonts and gradients go to the tables, each gradient once
// and never the built-in ones; the next text object writes its state
// again.
TEST_F(PlacedArt, FontsAndGradientsOfMergedArtAreCollectedOnce) {
    // Both fixtures are merged in turn from one page. The tables must end with one font and one
    // gradient and no next entry, and the gradient text keeps CR LF line ends.
    WriteFile(Path("one.ai"), Fixture("one_layer.ai"));
    WriteFile(Path("two.ai"), Fixture("two_layers.ai"));
    WriteFile("page.utf", PageText("IP 0,0 \"one.ai\" AI 10,10 BL 1 1\nIP 0,0 \"two.ai\" AI 10,10 BL 1 1\n"));
    CAttrTables tables;
    CAttriButes reader(4096);
    reader.CreateRecord();
    reader.SetTables(&tables);
    CEpsFile body(4096);
    ASSERT_NE(0, reader.Open("page.utf"));
    ASSERT_NE(0, body.Open("body.tmp"));
    CEpsBodyState state;
    std::string line;
    while (reader.ReadRecord(line)) {
        // Cleared before each merge, so each merge is seen to set the forced text state to 1
        // itself.
        state.m_nForcedTextState = 0;
        EXPECT_EQ(0, MergePlacedArt(reader, body, state));
        EXPECT_EQ(1, state.m_nForcedTextState);
    }
    body.Flush();
    body.Close();
    reader.Close();
    ASSERT_TRUE(tables.m_PartsFont.HasName());
    EXPECT_EQ("_Ryumin-Light-83pv-RKSJ-H", tables.m_PartsFont.GetName());
    EXPECT_EQ(nullptr, tables.m_PartsFont.GetNext());
    EXPECT_EQ("(Sky)", tables.m_Gradient.GetName());
    EXPECT_EQ(
        "%AI5_BeginGradient: (Sky)\r\n(Sky) 0 2 Bd\r\n[\r\n1 0 0 0 1 50 100 %_Bs\r\n0 0 0 0 1 50 0 %_Bs\r\nBD\r\n"
        "%AI5_EndGradient\r\n",
        tables.m_Gradient.GetText());
    EXPECT_EQ(nullptr, tables.m_Gradient.GetNext());
}

}  // namespace
