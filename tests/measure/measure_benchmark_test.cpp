// Speed of measuring mixed Japanese text with fonts and glyph advances
// cached, the pitch log written as the font functions write it.
#include "measure/font_list.h"
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/pdflib_width.h"
#include "measure/tty_text_len.h"
#include "measure_test_util.h"
#include "platform/gdi_dc.h"
#include "util/char_util.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdio>

namespace {

// Rates are only required of an optimised build without sanitizers.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = true;
#else
constexpr bool kTimed = false;
#endif

TEST(MeasureBenchmark, MixedJapaneseTextThroughRuns) {
    ScopedTempDir dir;
    g_FontMap.Reset();
    g_nTableVersion = 2;
    LoadFontList(ReadFile(Fixture("list_installed.ftf")), 0);
    OrlathDeviceContext dc(300, 300);
    // 40 characters in 6 runs of Japanese, alphabet and numerals.
    const char* text = "株式会社サンプル商事　営業部第2課 TEL 0312345678（代表）へご連絡";
    ASSERT_EQ(CountMbChars(text), 40);
    const double expected = GetTTYMixTextLen(&dc, text, "1", "1_E", "1_N", 10, 10, 10, 'Y', 0, 1, 0, 0);
    ASSERT_GT(expected, 0);

    // Time on this thread's core (user and system), so that other work on
    // the machine does not count.
    auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec / 1e9;
    };
    const double start = cpuSeconds();
    double elapsed = 0;
    long calls = 0;
    while (elapsed < 0.5) {
        for (int i = 0; i < 2000; ++i) {
            double w = GetTTYMixTextLen(&dc, text, "1", "1_E", "1_N", 10, 10, 10, 'Y', 0, 1, 0, 0);
            if (w != expected) FAIL() << "width changed: " << w;
        }
        calls += 2000;
        elapsed = cpuSeconds() - start;
    }
    FlushPitchLog();
    double rate = calls / elapsed;
    std::printf("GetTTYMixTextLen, 40 characters: %.0f measurements per second (%ld in %.2f s of processor time)\n",
                rate, calls, elapsed);
    RecordProperty("measurements_per_second", static_cast<int>(rate));
    // A floor far below the usual rate (about 300,000 per second): it catches
    // a measurement that has become pathologically slow, not a busy machine.
    if (kTimed) {
        EXPECT_GE(rate, 20000.0);
    }
    DeletePdflib();
    g_FontMap.Reset();
    g_nTableVersion = 0;
}

}  // namespace
