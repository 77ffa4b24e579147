// The logs that are appended to run after run (the engine's tume and pitch
// logs, the converter's and the job driver's logs) stay bounded the same
// way: the write that takes a log past kLogRotateSize is the last of that
// file, which is then renamed to NAME.1 (replacing an older one); the next
// line starts a new file. At most two files of about that size are kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint64_t kLogRotateSize = 256ull * 1024 * 1024;

// Appends text to the log file nativePath (created when missing) in one
// write, then renames it to NAME.1 when it is now larger than
// kLogRotateSize. Best effort: false when the text could not be written,
// which a log never reports further.
bool AppendToLog(const std::string& nativePath, std::string_view text);

// Renames the log nativePath to NAME.1 when it is larger than
// kLogRotateSize (a file of an earlier run that ended above the bound).
void RotateLog(const std::string& nativePath);

}  // namespace platform
