#include "measure/limit_calc_mode.h"

#include <gtest/gtest.h>

TEST(LimitCalcMode, ReadFromTheSettingFile) {
    const std::string data = std::string(ORLATH_TEST_DATA) + "/measure/";
    struct Case {
        std::string folder;
        int mode;
    } cases[] = {
        {data, 2},                       // section VUSK, first line of the key
        {data + "bad_setting/", 0},      // not a number
        {data + "no_such_folder/", 0},   // no file: the default
    };
    for (const Case& c : cases) {
        g_nLimitCalcMode = -1;
        ReadLimitCalcModeFrom(c.folder);
        EXPECT_EQ(GetLimitCalcMode(), c.mode) << c.folder;
    }
    g_nLimitCalcMode = -1;
    ReadLimitCalcMode();  // the test program's folder has no setting file
    EXPECT_EQ(GetLimitCalcMode(), 0);
}
