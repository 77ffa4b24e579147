/*
 * Checks the pitch log in three ways. AppendFixed must format doubles exactly as snprintf's "%.Nf"
 * does, over fixed, random and near-halfway values. AppendLogF must follow printf's conversions,
 * widths and flags. Stamped lines must be appended to pitch_u.log in the current folder, and lines
 * are dropped without failing when that name cannot be opened as a file.
 */
#include "measure/pitch_log.h"
#include "measure_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <regex>

namespace {

// Formats one double with a format chosen at run time; 512 bytes hold "%.6f" of 1e300, which is
// 301 digits, a point and six decimals.
std::string Printf(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

TEST(PitchLog, NumbersAreFormattedAsPrintfFormatsThem) {
    // A fixed seed gives the same random values on every run, so a failure can be repeated.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> small(-1000.0, 1000.0);
    std::vector<double> values = {0.0,     -0.0,     0.5,     1.5,     2.5,       0.125,   2.675,
                                  1.00005, 0.00005, -0.00001, 1e9,     123456789.987654321,
                                  1e300,   -1e-300,  283.46456692913387, 35.27777777777778};
    for (int i = 0; i < 20000; ++i) values.push_back(small(rng));
    // Rounding to four decimals and adding 0.00005 puts each value next to a "%.4f" rounding
    // boundary, where only the exact binary value decides the last digit.
    for (int i = 0; i < 2000; ++i) values.push_back(std::round(small(rng) * 10000) / 10000 + 0.00005);
    for (double v : values) {
        for (int prec : {0, 2, 4, 6}) {
            std::string got;
            AppendFixed(got, v, prec);
            char fmt[8];
            // Builds "%.0f" to "%.6f"; eight bytes hold the longest of them with its terminator.
            std::snprintf(fmt, sizeof fmt, "%%.%df", prec);
            ASSERT_EQ(got, Printf(fmt, v)) << v << " precision " << prec;
        }
    }
    std::string line;
    AppendLogF(line, "[%s] %d %x %c %.2f %4f %02d %5s %% %8.2f %08.2f", "t", -12, 255, 'Y', 1.005,
               2.0, 7, "ab", -1.5, -1.5);
    // 1.005 prints as 1.00 because its binary value lies just below 1.005, and "%08.2f" of -1.5
    // pads with zeros after the sign.
    EXPECT_EQ(line, "[t] -12 ff Y 1.00 2.000000 07    ab %    -1.50 -0001.50");
}

TEST(PitchLog, StampedLinesAreAppendedToTheFileInTheCurrentFolder) {
    ScopedTempDir dir;
    WriteFile("pitch_u.log", "earlier\r\n");
    // With 0 the text goes in bare, with neither stamp nor line end, so the next stamped line
    // continues it, as "plain S last" shows.
    WritePitchLog("plain ", 0);
    WritePitchLog("last", 1);
    // 'A' is logged as its hex code 41, and 77/128 = 0.6015625 appears with four decimals as
    // 0.6016.
    WritePitch('A', "12", 77 / 128.0, "ＭＳ 明朝");
    PitchLogLine() << "built " << 5 << " " << "x";
    std::string log = PitchLogText();
    // Each stamp is replaced with "S " so the comparison does not depend on the clock.
    std::regex stamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
    std::string expected =
        "earlier\r\nplain S last\r\n"
        "S WritePitch() \t code=41, pitch=0.6016, fontno=12, fontname=ＭＳ 明朝\r\n"
        "S built 5 x\r\n";
    EXPECT_EQ(std::regex_replace(log, stamp, "S "), expected);
}

TEST(PitchLog, UnwritableFolderLosesTheLinesQuietly) {
    ScopedTempDir dir;
    // A folder under the log's name makes opening the file fail.
    std::filesystem::create_directory("pitch_u.log");  // a folder where the file would be
    WritePitchLog("lost", 1);
    FlushPitchLog();
    // The folder is still there, so the failed write neither removed nor replaced it.
    EXPECT_TRUE(std::filesystem::is_directory("pitch_u.log"));
}

}  // namespace
