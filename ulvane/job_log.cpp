#include "job_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/log_file.h"
#include "util/codepage_util.h"

void WriteJobLog(std::string_view ansiText) {
    std::string line(ansiText);
    line += "\r\n";
    // A log that cannot be written never stops a job.
    platform::AppendToLog(kJobLogName, line);
}

void WriteJobLogF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, again);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(again);
    WriteJobLog(text);
}

std::string DriverText(std::string_view utf8) {
    std::string ansi;
    if (!Utf8ToAnsi(utf8, ansi)) return std::string(utf8);
    return ansi;
}
