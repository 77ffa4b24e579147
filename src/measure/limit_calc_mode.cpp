#include "measure/limit_calc_mode.h"

#include "platform/process.h"
#include "platform/profile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int g_nLimitCalcMode = 0;

namespace {

// A decimal integer as the C library reads one (leading blanks, a sign,
// digits up to the first other character; none give 0), held within int.
int DecimalValue(const std::string& text) {
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void ReadLimitCalcModeFrom(const std::string& folder) {
    std::string path = folder + "VuskSetting.ini";
    g_nLimitCalcMode = DecimalValue(platform::GetProfileString("VUSK", "LIMIT_CALC_MODE", "0", path));
}

void ReadLimitCalcMode() { ReadLimitCalcModeFrom(platform::ExecutableFolder()); }

int GetLimitCalcMode() { return g_nLimitCalcMode; }
