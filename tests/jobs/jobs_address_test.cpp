// The address example (examples/address) end to end: twenty postcards set
// vertically, each converted to EPS. Every card renders without a
// PostScript error inside its bounding box, and its text comes back in the
// order the card draws it: the postal code in its two parts, the address,
// the name with "様", then the sender.
#include <gtest/gtest.h>

#include "job_run.h"

namespace {

using namespace jobtest;

// The sender's texts of the definition, as the card draws them.
const char kSender[] = "東京都新宿区西新宿二丁目八番一号株式会社オルラス印刷〒163-0001";

class AddressJob : public ExampleJob {
protected:
    void SetUp() override {
        ExampleJob::SetUp();
        RunExample("address", "address.def", "addresses.csv");
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_records.size(), m_run.pages.size());  // a card a record
    }
};

TEST_F(AddressJob, EveryCardRendersInsideItsBox) {
    ExpectEachDrawsInsideItsBox(m_run.EpsFiles(), CidFontMapFile());
}

// The postal codes (font 2 of the example's fonts.tbl) are drawn in
// Gothic, the vertical one in its vertical form, the vertical address,
// name and sender (font 1) in Mincho's vertical form. (Every text was drawn in Mincho: the converter's sample
// table named no font 1 or 2.)
TEST_F(AddressJob, EveryTextIsDrawnInTheFontItsNumberNames) {
    ExpectTextsInTheirFonts(m_run, {std::string(testfonts::kGothic) + "H", std::string(testfonts::kGothic) + "V",
                                    std::string(testfonts::kMincho) + "V"});
}

TEST_F(AddressJob, EachCardGivesItsRecordBack) {
    const std::vector<std::string> texts = TextOfEachEps(m_run.EpsFiles(), CidFontMapFile(), Path("cards.pdf"));
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        SCOPED_TRACE(m_run.pages[i]);
        // ,code,address,surname,given name
        const std::vector<std::string> f = Fields(m_records[i]);
        ASSERT_EQ(5u, f.size());
        const std::size_t dash = f[1].find('-');
        ASSERT_NE(std::string::npos, dash);
        const std::string expected = "〒" + f[1].substr(0, dash) + f[1].substr(dash + 1) +
                                     WithoutBlanks(f[2]) + f[3] + f[4] + "様" + kSender;
        EXPECT_EQ(expected, texts[i]);
    }
}

// A card whose address takes two columns, whole: the code in its boxes as
// the postal-code item sets it, the address broken into a second column,
// the spaced name, "様" after it, the sender at the bottom left.
TEST_F(AddressJob, CardWithALongAddressIsTheExpectedPageFile) {
    EXPECT_EQ(ReadFile(fs::path(ORLATH_TEST_DATA) / "jobs" / "address_AD008.utf"),
              ReadFile(m_run.PageFile("AD008")));
}

}  // namespace
