// Number fields of the page file, independent of the process locale.
#pragma once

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

}  // namespace pagenum
