#include "measure/measure_report.h"

#include "measure/pitch_log.h"

void ReportMeasureError(std::string_view line) {
    WritePitchLog(line, 1);
    // The run's error log takes these lines once it is linked in.
}
