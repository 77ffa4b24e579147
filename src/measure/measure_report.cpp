#include "measure/measure_report.h"

#include "control/error_log.h"
#include "measure/pitch_log.h"

#include <set>
#include <string>

namespace {

constexpr int kWarningLevel = 99;

std::set<std::string>& Reported() {
    static std::set<std::string> fonts;
    return fonts;
}

}  // namespace

void ReportMeasureError(std::string_view font, std::string_view line) {
    WritePitchLog(line, 1);
    if (!Reported().emplace(font).second) return;
    std::string text(line);
    // The pitch log keeps its own layout; the error log takes the text alone.
    while (!text.empty() && (text.back() == ' ' || text.back() == '-')) text.pop_back();
    ErrMsg(kWarningLevel, AnsiText(text).c_str());
}

void ResetMeasureReports() { Reported().clear(); }
