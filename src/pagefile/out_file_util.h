// Small helpers shared by the parts of the page-file writer.
#pragma once

#include <cstddef>
#include <string>

#include "util/char_util.h"

namespace outfile_detail {

// Length of the UTF-8 character at p, never past end.
inline size_t CharLenAt(const char* p, const char* end) {
  int n = GetMbLen(*p);
  if (n < 2) return 1;
  size_t avail = static_cast<size_t>(end - p);
  return static_cast<size_t>(n) < avail ? static_cast<size_t>(n) : avail;
}

}  // namespace outfile_detail
