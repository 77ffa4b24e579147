// The engine setting LIMIT_CALC_MODE of "VuskSetting.ini" in the folder of
// the host's executable, read by the line composer.
#pragma once

#include <string>

extern int g_nLimitCalcMode;

// Reads the setting from the host's folder (section VUSK, default 0).
void ReadLimitCalcMode();
// Reads it from the "VuskSetting.ini" of folder (ending in a separator).
void ReadLimitCalcModeFrom(const std::string& folder);
int GetLimitCalcMode();
