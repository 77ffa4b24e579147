// The name-list example (examples/namelist) end to end: its pages
// converted to EPS render without a PostScript error inside their bounding
// boxes, and the text of each page comes back as the whole records it
// holds, in record order: every record on exactly one page, none lost.
#include <gtest/gtest.h>

#include "job_run.h"

namespace {

using namespace jobtest;

class NameListJob : public ExampleJob {
protected:
    void SetUp() override {
        ExampleJob::SetUp();
        RunExample("namelist", "namelist.def", "names.csv");
    }
};

// The text a record puts on its page: a heading its section name; a name
// its surname and given name (one name item) and then the reading.
std::string RecordText(const std::string& record) {
    const std::vector<std::string> f = Fields(record);  // KIND,NO,NAME,MEI,KANA
    if (f.size() != 5) return "?" + record;
    return f[0] == "HEAD" ? f[2] : f[2] + f[3] + f[4];
}

TEST_F(NameListJob, EveryPageRendersInsideItsBox) {
    EXPECT_EQ(2u, m_run.pages.size());
    ExpectEachDrawsInsideItsBox(m_run.EpsFiles(), CidFontMapFile());
}

// The section names (font 2 of the example's fonts.tbl) are drawn in
// Gothic, the names and readings (font 1) in Mincho. (Every text was drawn
// in Mincho: the converter's sample table named no font 1 or 2.)
TEST_F(NameListJob, EveryTextIsDrawnInTheFontItsNumberNames) {
    ExpectTextsInTheirFonts(m_run, {std::string(testfonts::kGothic) + "H", std::string(testfonts::kMincho) + "H"});
}

TEST_F(NameListJob, EachPageGivesItsRecordsBack) {
    const std::vector<std::string> texts = TextOfEachEps(m_run.EpsFiles(), CidFontMapFile(), Path("pages.pdf"));
    std::size_t next = 0;  // the first record not yet found on a page
    for (std::size_t p = 0; p < texts.size(); ++p) {
        SCOPED_TRACE(m_run.pages[p]);
        const std::string& text = texts[p];
        // The page's text is a run of whole records from the next one on.
        std::size_t at = 0;
        const std::size_t first = next;
        while (next < m_records.size() && at < text.size()) {
            const std::string want = RecordText(m_records[next]);
            if (text.compare(at, want.size(), want) != 0) break;
            at += want.size();
            ++next;
        }
        EXPECT_EQ(text.size(), at) << "records " << first + 1 << " to " << next
                                   << " matched; the page goes on with: " << text.substr(at, 120);
        EXPECT_LT(first, next) << "no record on the page";
    }
    EXPECT_EQ(m_records.size(), next) << "records not on any page";
}

}  // namespace
