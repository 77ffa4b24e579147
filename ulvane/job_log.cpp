#include "job_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/log_file.h"
#include "util/codepage_util.h"

void WriteJobLog(std::string_view ansiText) {
    std::string line(ansiText);
    line += "\r\n";
    // A log that cannot be written never stops a job; its line is told on
    // standard error, as the driver's message boxes are.
    if (!platform::AppendToLog(kJobLogName, line)) {
        line.resize(line.size() - 2);
        std::fprintf(stderr, "ulvane: %s\n", platform::AnsiToUtf8Lenient(line).c_str());
    }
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

std::string DriverText(std::string_view utf8) { return platform::Utf8ToAnsiShown(utf8); }

namespace {

// A folder of the job in this system's form, UTF-8, with one '/' at its
// end (none for an empty folder: the current one).
std::string NativeFolder(std::string_view ansiFolder) {
    std::string native = platform::ToNativePath(ansiFolder);
    while (native.size() > 1 && native.back() == '/' && native[native.size() - 2] == '/') native.pop_back();
    return native;
}

}  // namespace

std::string LogPath(std::string_view ansiPath) { return platform::Utf8ToAnsiShown(NativeFolder(ansiPath)); }

std::string LogPath(std::string_view ansiFolder, std::string_view utf8Name) {
    std::string native = NativeFolder(ansiFolder);
    if (!native.empty() && native.back() != '/') native += '/';
    native += utf8Name;
    return platform::Utf8ToAnsiShown(native);
}
