// Number fields of the page file, independent of the process locale.
#pragma once

#include <cstddef>
#include <string>

namespace pagenum {

// Up to four decimals, trailing zeros and a bare point removed.
void AppendNum4(std::string& out, double v);
// The same with up to two decimals.
void AppendNum2(std::string& out, double v);
// Exactly two decimals ("%.2f").
void AppendFixed2(std::string& out, double v);
// Decimal integer ("%d").
void AppendInt(std::string& out, long v);

// The room TryWriteNum4 may fill.
inline constexpr std::size_t kNumRoom = 24;
// v at p as AppendNum4 writes it, for the values it forms without the
// general conversion (nearly all a page holds): the end of what was
// written; null, nothing written, for the others. A writer of several
// numbers forms them in one piece this way and appends once.
char* TryWriteNum4(char* p, double v);

}  // namespace pagenum
