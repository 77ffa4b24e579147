#include "pagefile/page_num.h"

#include <charconv>

#include "util/number_util.h"

namespace pagenum {

void AppendNum4(std::string& out, double v) { out += DblToStr4(v); }

void AppendNum2(std::string& out, double v) { out += DblToStr(v, 2); }

void AppendFixed2(std::string& out, double v) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  out.append(buf, r.ptr);
}

void AppendInt(std::string& out, long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

}  // namespace pagenum
