// The first page of the listing example as its README runs it (orlath-run
// with the example's folder, 24 records of make_data.py): the whole page
// file as expected, and in the EPS every postal code inside its column and
// set at a width that reads.
#include <gtest/gtest.h>

#include "job_run.h"
#include "listing_run.h"

namespace {

using namespace jobtest;

class ListingPage : public JobFolder {};

// Each box (63 x 32 mm, from x 10.5, 73.5 and 136.5) frames its record 0.5
// mm in; the postal-code column ends 1 mm inside the box's right edge and
// is 5.5 mm wide. The 7 digits of 2.2 mm, condensed to 70 %, are 5.39 mm
// wide (condensed to 45 %, 0.63 mm a digit, they read badly and reached
// past their column of 4 mm to the frame), "〒" above them; both stand in
// the column.
TEST_F(ListingPage, PostalCodesReadInsideTheirColumns) {
    ExpectOracles();
    ASSERT_EQ("", listingjob::MakeData(24, Path("listing.csv")));
    const std::vector<listingjob::Record> records = listingjob::ReadRecords(Path("listing.csv"));
    ASSERT_EQ(24u, records.size());
    const JobRun run = RunJob(m_dir, "listing", ExampleFolder("listing") / "listing.def", Path("listing.csv"));
    ASSERT_EQ(0, run.host.exitCode) << run.host.output;
    EXPECT_NE(std::string::npos, run.host.output.find("result: 0")) << run.host.output;
    ASSERT_EQ(std::vector<std::string>{"L0001"}, run.pages);
    EXPECT_FALSE(fs::exists(run.out / "ERR_u.LOG"));
    EXPECT_EQ(ReadFile(fs::path(ORLATH_TEST_DATA) / "jobs" / "listing_L0001.utf"), ReadFile(run.PageFile("L0001")));

    ExpectEachDrawsInsideItsBox(run.EpsFiles(), CidFontMapFile());
    WritePdf(run.EpsFiles(), CidFontMapFile(), Path("listing.pdf"));
    const std::vector<Word> words = WordsOfPdf(Path("listing.pdf"));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const listingjob::Record& r = records[i];
        SCOPED_TRACE("record " + r.no + " " + r.zip);
        const double boxLeft = 10.5 + 63 * (i % 3), columnLeft = boxLeft + 56.5, columnRight = boxLeft + 62;
        const double top = 285 - 34.0 * (i / 3) - 5;  // the column's top
        std::size_t codes = 0, marks = 0;
        for (const Word& w : words) {
            const bool code = w.text == r.zip, mark = w.text == "〒";
            if (!(code || mark) || w.x1 < boxLeft || w.x0 > boxLeft + 63 || w.y1 < top - 6 || w.y0 > top + 0.5) continue;
            codes += code;
            marks += mark;
            EXPECT_GE(w.x0, columnLeft) << w.text;
            EXPECT_LE(w.x1, columnRight) << w.text;
            EXPECT_LE(w.y1, top + 0.5) << w.text;
            // An uncondensed digit of the font is 0.42 of the word's height:
            // no less than 60 % of that.
            if (code) EXPECT_GE((w.x1 - w.x0) / 7 / (w.y1 - w.y0), 0.25) << w.text;
        }
        EXPECT_EQ(1u, codes);
        EXPECT_EQ(1u, marks);
    }
}

}  // namespace
