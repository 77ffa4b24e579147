// Faults found while measuring text (a font the table does not have). The
// line goes to the pitch log as the font functions write it, and once per
// font and run to the error log as a warning, so that a definition naming a
// font the table lacks is seen without filling the log line after line.
#pragma once

#include <string_view>

// font: the font as given; line: the pitch log's line.
void ReportMeasureError(std::string_view font, std::string_view line);

// Forgets which fonts were reported (the run's clean-up).
void ResetMeasureReports();
