// The 40-character mixed text the measuring benchmark times: its width,
// pinned, so that the benchmark times the right measurement.
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/pdflib_width.h"
#include "measure/tty_text_len.h"
#include "measure_test_util.h"
#include "platform/gdi_dc.h"
#include "util/char_util.h"

#include <gtest/gtest.h>

#include "measure/mixed_text_sample.h"

TEST(MixedTextWidth, FortyCharactersInSixRuns) {
    ScopedTempDir dir;
    g_FontMap.Reset();
    g_nTableVersion = 2;
    LoadFontList(ReadFile(Fixture("list_installed.ftf")), 0);
    OrlathDeviceContext dc(300, 300);
    const char* text = kMixedText40;
    ASSERT_EQ(CountMbChars(text), 40);
    // The widths of the IPA fonts that ./test.sh installs, through the PDF
    // width layer; a second measurement (fonts cached) gives the same.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(GetTTYMixTextLen(&dc, text, "1", "1_E", "1_N", 10, 10, 10, 'Y', 0, 1, 0, 0),
                    kMixedTextWidthMm, 1e-9);
    }
    DeletePdflib();
    g_FontMap.Reset();
    g_nTableVersion = 0;
}
