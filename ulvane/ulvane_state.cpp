/*
 * Holds the module's one state instance, the folder helpers that add a trailing backslash, and the
 * reader that fills the retry count and wait from an ini file's ULVANE section.
 */
#include "ulvane_state.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/process.h"
#include "platform/profile.h"

UlvaneState g_UlvState;

namespace {

// The last whole character decides: the second byte of a CP932 character
// is never a separator.
bool EndsInSeparator(const std::string& dir) {
    const char last = platform::LastAnsiSingleByte(dir);
    return last == '\\' || last == '/' || last == ':';
}

// A positive whole number, or the default.
int PositiveOr(const std::string& text, int fallback) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Text after the digits is ignored, so "12ms" gives 12. No digits, zero, negatives and values
    // above 1000000 give fallback, which also keeps the cast to int in range.
    if (end == text.c_str() || v <= 0 || v > 1000000) return fallback;
    return static_cast<int>(v);
}

}  // namespace

std::string WithTrailingSeparator(const char* dir) {
    std::string s = dir ? dir : "";
    if (!s.empty() && !EndsInSeparator(s)) s += '\\';
    return s;
}

std::string JobHome(const char* homeDir) {
    std::string s = homeDir ? homeDir : "";
    const char last = platform::LastAnsiSingleByte(s);
    // Unlike WithTrailingSeparator, a final colon also gets a backslash: "C:" becomes "C:\".
    if (!s.empty() && last != '\\' && last != '/') s += '\\';
    return s;
}

void ReadJobSettings() { ReadJobSettingsFrom(platform::ExecutableFolder()); }

void ReadJobSettingsFrom(const std::string& folder) {
    // folder is joined as given with no separator added, so it must already end in one.
    const std::string ini = folder + "VuskSetting.ini";
    g_UlvState.insRetryCount =
        PositiveOr(platform::GetProfileString("ULVANE", "INS_READ_MAX_COUNT", "3", ini), 3);
    g_UlvState.insRetryWaitMs =
        PositiveOr(platform::GetProfileString("ULVANE", "INS_READ_WAIT_TIME", "300", ini), 300);
}
