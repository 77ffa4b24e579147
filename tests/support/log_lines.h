// Whole-line checks of log files. A log line is compared as a whole, never
// by its start or a piece of it, so that a line that grows a wrong tail or
// loses its end fails. The time stamp that stamped logs (the pitch log, the
// PDF log) put before a line ("2024/05/01 12:34:56 ") changes from run to
// run and is masked as "<T> ".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace testlog {

inline std::string MaskStamps(std::string_view log) {
    static const std::regex stamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
    return std::regex_replace(std::string(log), stamp, "<T> ");
}

// The lines of a log, stamps masked. CR LF (or LF alone) ends a line; a last
// line without an end counts as a line.
inline std::vector<std::string> Lines(std::string_view log) {
    const std::string text = MaskStamps(log);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

// How many lines of the log are exactly line (stamps masked).
inline int CountLine(std::string_view log, const std::string& line) {
    const std::vector<std::string> lines = Lines(log);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Whether the log holds line as one whole line; a failure shows the log.
inline ::testing::AssertionResult HasLine(std::string_view log, const std::string& line) {
    if (CountLine(log, line) > 0) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "no line\n  [" << line << "]\nin the log:\n";
    for (const std::string& l : Lines(log)) failure << "  [" << l << "]\n";
    return failure;
}

}  // namespace testlog
