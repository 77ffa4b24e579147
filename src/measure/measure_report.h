// Faults found while measuring text (a font number the table does not
// have). The line goes to the pitch log as the font functions write it;
// this is also the one place that hands such faults to the run's error log.
#pragma once

#include <string_view>

void ReportMeasureError(std::string_view line);
