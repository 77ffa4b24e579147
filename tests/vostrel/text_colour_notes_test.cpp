// The colours of the text objects' colour lines: the kept answers against
// the line read afresh, and the text colour kind against its former rule
// (the colour's "CL=" text compared with white and the two blacks).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "attributes.h"
#include "body_run.h"
#include "eps_file.h"
#include "text_colour_notes.h"

namespace {

using namespace vostreltest;

// A fill line as the text writer meets it: four fractions and "k", a tint
// and "k", or a line of another operator.
std::string RandomColourLine(std::mt19937& rng) {
    const char* const fractions[] = {"0", "1", "0.5", "0.83", "-0.2", "0.01", "1.27", "0.6"};
    auto fraction = [&] { return std::string(fractions[rng() % std::size(fractions)]); };
    switch (rng() % 4) {
        case 0: return std::to_string(rng() % 101) + " k";
        case 1: return "0 0 0 " + fraction() + " k";
        case 2: return fraction() + " " + fraction() + " " + fraction() + " " + fraction() + (rng() % 5 ? " k" : " K");
        default: return rng() % 2 ? "1 g" : fraction() + " " + fraction() + " x";
    }
}

TEST(TextColourNotes, KeptColoursAreTheLinesOwn) {
    std::mt19937 rng(29);
    CColourLineNotes notes;
    // More lines than there are slots, met in runs and again later.
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) lines.push_back(RandomColourLine(rng));
    int reads = 0;
    auto read = [&](std::string_view line) {
        ++reads;
        return ProcessColorsOfLine(line);
    };
    for (int k = 0; k < 20000; ++k) {
        const std::string& line = lines[rng() % (k < 10000 ? 40 : lines.size())];
        ASSERT_EQ(ProcessColorsOfLine(line), notes.Colours(line, read)) << line;
        // The same line at once again is not read again.
        const int before = reads;
        ASSERT_EQ(ProcessColorsOfLine(line), notes.Colours(line, read)) << line;
        ASSERT_EQ(before, reads) << line;
    }
}

class TextColourKind : public InScratchFolder {};

TEST_F(TextColourKind, AsTheFormerRuleDecides) {
    std::mt19937 rng(28);
    const int values[] = {0, 0, 0, 100, 100, 100, 50, -1, 127, 200, -128, 99, 1};
    std::string lines;
    for (int i = 0; i < 3000; ++i) {
        lines += "<TA CL=";
        for (int k = 0; k < 4; ++k) {
            if (k) lines += ',';
            lines += std::to_string(values[rng() % std::size(values)]);
        }
        lines += rng() % 4 ? ">\nT TC 1,1 x\n" : ">\nT 1,1 x\n";
    }
    WriteFile("page.utf", PageText(lines));
    CAttriButes reader(4096);
    reader.CreateRecord();
    ASSERT_NE(0, reader.Open("page.utf"));
    std::string line;
    int texts = 0;
    while (reader.ReadRecord(line)) {
        if (!reader.Record().HasKind(kKindText)) continue;
        ++texts;
        int former = 1;
        if (reader.Record().m_cTextColor == 'C' && reader.TextState().m_pColor) {
            const std::string cl = reader.TextState().m_pColor->FormatCL();
            former = cl == "CL=0,0,0,0" ? 2 : cl == "CL=0,0,0,100" || cl == "CL=100,100,100,100" ? 1 : 0;
        }
        ASSERT_EQ(former, reader.TextColorKind()) << line;
        std::string op;
        reader.GetTextFillOp(op);
        reader.ClearFigure();
    }
    EXPECT_EQ(3000, texts);
    reader.Close();
}

}  // namespace
