// The "Tf" lines kept for the last fonts and sizes are the lines a fresh
// cache forms, whatever was kept and dropped before.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text_font_lines.h"

TEST(FontLineCache, KeptLinesAreTheLinesFormedAfresh) {
    const std::pair<std::string, std::string> expected[] = {
        {"_Ryumin-Light-83pv-RKSJ-H", "/_Ryumin-Light-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf|/_Ryumin-Light-RKSJ-V 11.3386 0 0 Tf"},
        {"GothicBBB-Medium-83pv-RKSJ-H", "/_GothicBBB-Medium-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf|/_GothicBBB-Medium-RKSJ-V 11.3386 0 0 Tf"},
        {"_Biblos-83pv-RKSJ-H", "/_Biblos-83pv-RKSJ-H 11.3386 9.978 -4.0819 Tf|/_Biblos-83pv-RKSJ-H 11.3386 0 0 Tf"},
    };
    for (const auto& [font, lines] : expected) {
        CFontLineCache cache;
        const CFontLines& got = cache.Get(font, 11.338582677165356);
        EXPECT_EQ(lines, got.horizontal + "|" + got.vertical);
    }
    // Forty fonts and sizes in turns, more than are kept.
    std::vector<std::pair<std::string, double>> pairs;
    for (int i = 0; i < 40; ++i) pairs.emplace_back("_Font" + std::to_string(i % 7) + "-H", 3.5 + (i % 6) * 0.5);
    CFontLineCache kept;
    for (int round = 0; round < 3; ++round) {
        for (const auto& [font, size] : pairs) {
            CFontLineCache fresh;
            const CFontLines& want = fresh.Get(font, size);
            const CFontLines& got = kept.Get(font, size);
            ASSERT_EQ(want.horizontal, got.horizontal) << font << " " << size;
            ASSERT_EQ(want.vertical, got.vertical) << font << " " << size;
        }
    }
}
