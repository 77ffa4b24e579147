// What the engine sets is what the converter draws: pages of texts whose
// characters the converter once drew at another size, length or place than
// the engine set them at, run through OrlathMain4 on fixtures of
// tests/data/text, compared with their expected page files, converted and
// rendered text by text, and the ink of every text held against its box
// (TEXTBOX=1), its neighbours and where the page file sets it.
#include <filesystem>
#include <string>
#include <vector>

#include "jobs/job_run.h"
#include "support/golden_pages.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace {

class DrawnAsSet : public pagerun::GoldenPages {
 protected:
  DrawnAsSet() : GoldenPages("text") {}

  // Runs fixture name (.def, .csv) and compares its first page with
  // name_p001.utf; then every text of the page as drawn.
  void ExpectDrawnAsSet(const std::string& name) {
    CopyFixtures({"fonts.tbl"});
    for (const std::string ext : {".def", ".csv"}) runtest::WriteFile(name + ext, Fixture(name + ext));
    ASSERT_EQ(Main4((name + ".def").c_str(), (name + ".csv").c_str()), 0) << Log();
    EXPECT_EQ(Log(), "");
    const std::string page = runtest::ReadFile("P001.utf");
    EXPECT_EQ(page, Fixture(name + "_p001.utf"));
    for (const std::string& f : pageink::DrawnFaults(page, pageink::TableEm())) ADD_FAILURE() << f;
  }
};

}  // namespace

// Condensed and flattened characters are drawn at the length the engine
// set them at, along the line: vertical H (the prolog scaled the first
// factor of Tz across a vertical line, so セントラルパック of ［H0.7］ was
// drawn 40 mm long over あい, a style's H fitted to 40 mm (TT) ran 16 mm
// below its box, a bottom-aligned one out of it), and the spacing of a
// fitted or spaced line (drawn at the size of a character along the line,
// not divided again by the rate: a horizontal C fitted to 40 mm ended
// 1.8 mm past it; a CP spacing of an H across the line was widened by the
// rate). Across the line (vertical C, horizontal H) and set from every end.
TEST_F(DrawnAsSet, CondensedAndFlattenedCharacters) { ExpectDrawnAsSet("drawn_condensed"); }

// Latin letters and digits of a size or font of their own (CSIZEE, CSIZEN,
// FONTE: SZ_E, SZ_N, F_E) are drawn in runs at that size and in that font,
// and punctuation and brackets of YAKUH at half width, as the engine
// measured them: horizontally and vertically, from the start, the middle
// and the end, and the pieces of a font change. Before, the converter
// skipped the four tags and YAKUH: 22 digits of CSIZEN 3.5 ran 14.7 mm
// past their 40 mm box (set from the end, out of it at the start), and a
// YAKUH line set from the end began 10 mm before its box. The styles write
// YAKUH, SUJIH and KANA alone, switched on (before: a definition error
// each, and the style built without the switch).
TEST_F(DrawnAsSet, ScriptsAtTheirOwnSizesAndPunctuationAtHalfWidth) {
  ExpectDrawnAsSet("drawn_scripts");
}

// An inline style closed right before a line feed states its closing tags
// before the next line's opening ones, or before the next line of plain
// text: each line is drawn at the size, shape and font it was set at, and
// the next item at its style's. Before, the closing tags were lost when the
// next line opened another style (one pending slot): １２ and アタゴ were
// drawn at the 6 mm of 阿曽, over each other and out of their box, and the
// 6 mm carried into the next item.
TEST_F(DrawnAsSet, InlineStylesClosedRightBeforeALineFeed) { ExpectDrawnAsSet("drawn_line_feeds"); }

// The fixtures through the command-line host, as a print shop runs them
// (orlath-run --eps, the run's folder as its table folder): the run answers
// 0 and logs nothing, its page file is the expected one and its EPS file is
// byte for byte the drawing the tests above hold against the boxes. (The
// host reads the definition's font table with the standard pitch file,
// whose widths for the Latin letters and digits of font 1 (3/4 em) are not
// those of the runs above: drawn_scripts, of Latin letters and digits, is
// set otherwise there.)
TEST_F(DrawnAsSet, ThroughTheCommandLineHost) {
  namespace fs = std::filesystem;
  for (const std::string name : {"drawn_condensed", "drawn_line_feeds"}) {
    SCOPED_TRACE(name);
    CopyFixtures({"fonts.tbl"});
    runtest::WriteFile("spacepit.tbl", "");
    for (const std::string ext : {".def", ".csv"}) runtest::WriteFile(name + ext, Fixture(name + ext));
    const fs::path here = fs::current_path();
    const testprog::ProgramRun host = testprog::RunProgram(
        {(jobtest::BuildFolder() / "orlath-run").string(), "--out", (here / name).string(), "--eps",
         (here / name / "eps").string(), "--folders", ",,," + here.string() + "/,,",
         (here / (name + ".def")).string(), (here / (name + ".csv")).string()});
    ASSERT_EQ(host.exitCode, 0) << host.output;
    EXPECT_EQ(runtest::ReadFile(here / name / "ERR_u.LOG"), "");
    const std::string page = Fixture(name + "_p001.utf");
    EXPECT_EQ(runtest::ReadFile(here / name / "P001.utf"), page);
    // The expected page converted here, under the host's file names.
    fs::create_directories(here / "own");
    fs::current_path(here / "own");
    runtest::WriteFile("P001.utf", page);
    const int converted = pagerun::Convert("P001.utf", "P001.eps");
    const std::string eps = runtest::ReadFile("P001.eps");
    fs::current_path(here);
    ASSERT_EQ(converted, 0);
    EXPECT_TRUE(runtest::ReadFile(here / name / "eps" / "P001.eps") == eps) << name << ": the EPS files differ";
  }
}
