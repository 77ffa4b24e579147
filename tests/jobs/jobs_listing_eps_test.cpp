// The listing job end to end to EPS: 1,000 records through liborlath.so,
// every page file through libvostrel.so (MidToEps). Ghostscript renders
// every EPS without a PostScript error inside its bounding box, and the text
// of every page comes back from the EPS (a PDF of all pages, read by
// pdftotext with the CIDFonts of the converter's font table mapped to the
// IPA faces) equal to the values of the records the page holds.
#include <cstdlib>

#include "listing_run.h"
#include "support/cid_font_map.h"
#include "support/text_fonts.h"

namespace {

using namespace listingjob;
using testprog::ProgramRun;
using testprog::RunProgram;

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

// Every "%%HiResBoundingBox:" line of a text, in order.
std::vector<Box> HiResBoxes(const std::string& text) {
    std::vector<Box> boxes;
    const std::string key = "%%HiResBoundingBox:";
    for (std::size_t pos = text.find(key); pos != std::string::npos; pos = text.find(key, pos + key.size())) {
        Box b;
        std::istringstream in(text.substr(pos + key.size(), 200));
        in >> b.llx >> b.lly >> b.urx >> b.ury;
        boxes.push_back(b);
    }
    return boxes;
}

// text without blanks, line and page ends and ideographic spaces.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\f') continue;
        if (text.compare(i, 3, "　") == 0) {
            i += 2;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The text of one page as the records give it: per box the record number,
// the heading where it prints, the reading, the name, the address, the
// amount, the postal mark and code; then the page number and the running
// head.
std::string PageText(const std::vector<Record>& records, const std::vector<bool>& heading, std::size_t first,
                     std::size_t end, int pageNo) {
    std::string text;
    for (std::size_t i = first; i < end; ++i) {
        const Record& r = records[i];
        text += r.no + (heading[i] ? r.pref : "") + r.kana + r.sei + r.mei + r.addr + MoneyText(r.amount) + "〒" +
                r.zip;
    }
    text += "-" + std::to_string(pageNo) + "-" + records[end - 1].pref;
    return Squeezed(text);
}

TEST_F(ListingFolder, EveryPageConvertsRendersAndReadsBackItsRecords) {
    ASSERT_EQ(0, RunProgram({"gs", "--version"}).exitCode) << "Ghostscript (gs) is needed";
    ASSERT_EQ(0, RunProgram({"pdftotext", "-v"}).exitCode) << "pdftotext (poppler-utils) is needed";
    ASSERT_TRUE(fs::exists(testprog::kIpaMincho) && fs::exists(testprog::kIpaGothic))
        << "the IPA Mincho and Gothic fonts are needed";
    ASSERT_EQ("", MakeData(1000, Path("listing.csv")));
    const std::vector<Record> records = ReadRecords(Path("listing.csv"));
    ASSERT_EQ(1000u, records.size());
    ASSERT_EQ(0, RunListing(Path("listing.csv")));
    const std::vector<fs::path> pages = PageFiles(m_dir);
    ASSERT_EQ(42u, pages.size());

    // Each page file to its EPS file, as a host converts them.
    Libs().setHomePath(FolderText(m_dir).c_str());
    std::vector<std::string> epsFiles;
    for (const fs::path& page : pages) {
        fs::path eps = page;
        eps.replace_extension(".eps");
        ASSERT_EQ(0, Libs().midToEps(page.c_str(), eps.c_str(), "", 0, "")) << page;
        epsFiles.push_back(eps.string());
    }

    // Every text in the font its number names: the numbers, heads and
    // amounts (font 2) in Gothic, the rest (font 1) in Mincho. (Every text
    // was drawn in Mincho.)
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(epsFiles[p]);
        const std::vector<std::string> fonts = testfonts::PageTextFonts(ReadText(pages[p]));
        EXPECT_EQ(fonts, testfonts::EpsTextFonts(ReadText(epsFiles[p])));
        EXPECT_NE(fonts.end(), std::find(fonts.begin(), fonts.end(), std::string(testfonts::kGothic) + "H"));
        EXPECT_NE(fonts.end(), std::find(fonts.begin(), fonts.end(), std::string(testfonts::kMincho) + "H"));
    }

    // One Ghostscript run over all pages for each oracle.
    std::vector<std::string> bboxRun = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox"};
    bboxRun.insert(bboxRun.end(), epsFiles.begin(), epsFiles.end());
    const ProgramRun bbox = RunProgram(bboxRun);
    EXPECT_EQ(0, bbox.exitCode) << bbox.output;
    EXPECT_EQ(std::string::npos, bbox.output.find("Error")) << bbox.output;
    const std::vector<Box> drawn = HiResBoxes(bbox.output);
    ASSERT_EQ(pages.size(), drawn.size()) << bbox.output;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(epsFiles[p]);
        const std::vector<Box> declared = HiResBoxes(ReadText(epsFiles[p]));
        ASSERT_EQ(1u, declared.size());
        // What is drawn lies inside the declared box, and covers the
        // frames from the first row to the page number.
        EXPECT_GE(drawn[p].llx, declared[0].llx - 0.5);
        EXPECT_GE(drawn[p].lly, declared[0].lly - 0.5);
        EXPECT_LE(drawn[p].urx, declared[0].urx + 0.5);
        EXPECT_LE(drawn[p].ury, declared[0].ury + 0.5);
        EXPECT_GT(drawn[p].ury - drawn[p].lly, 200 * 72 / 25.4);
    }

    std::ofstream(Path("cidfmap")) << testprog::CidFontMap();
    std::vector<std::string> pdfRun = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                       "-sCIDFMAP=" + Path("cidfmap").string(), "-dEPSCrop",
                                       "-sOutputFile=" + Path("listing.pdf").string()};
    pdfRun.insert(pdfRun.end(), epsFiles.begin(), epsFiles.end());
    const ProgramRun pdf = RunProgram(pdfRun);
    ASSERT_EQ(0, pdf.exitCode) << pdf.output;
    EXPECT_EQ(std::string::npos, pdf.output.find("Error")) << pdf.output;
    // Text in the order it is drawn, one form feed after each page.
    const ProgramRun back = RunProgram({"pdftotext", "-raw", "-enc", "UTF-8", Path("listing.pdf").string(), "-"});
    ASSERT_EQ(0, back.exitCode) << back.output;
    std::vector<std::string> pageTexts;
    std::size_t start = 0;
    for (std::size_t ff = back.output.find('\f'); ff != std::string::npos; ff = back.output.find('\f', start)) {
        pageTexts.push_back(Squeezed(back.output.substr(start, ff - start)));
        start = ff + 1;
    }
    ASSERT_EQ(pages.size(), pageTexts.size());
    const std::vector<bool> heading = Headings(records);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::size_t first = p * kBoxesPerPage, end = std::min(records.size(), first + kBoxesPerPage);
        EXPECT_EQ(PageText(records, heading, first, end, static_cast<int>(p + 1)), pageTexts[p])
            << "page " << p + 1;
    }
}

}  // namespace
