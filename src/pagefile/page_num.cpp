#include "pagefile/page_num.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "util/number_util.h"

namespace pagenum {

namespace {

// Whole ten-thousandths of v when v * 10000 is an integer below 2^53: the
// value rounded to four decimals is then that integer (the product's
// rounding error is far below half a unit), so it can be written without
// the general conversion. Coordinates of page files mostly are.
bool TenThousandths(double v, int64_t& n) {
  const double s = v * 10000.0;
  if (!(std::fabs(s) < 9007199254740992.0)) return false;
  const double r = std::nearbyint(s);
  if (r != s) return false;
  n = static_cast<int64_t>(r);
  return true;
}

void AppendTenThousandths(std::string& out, int64_t n) {
  if (n < 0) {
    out += '-';
    n = -n;
  }
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n / 10000);
  out.append(buf, r.ptr);
  int frac = static_cast<int>(n % 10000);
  if (frac == 0) return;
  char digits[5] = {'.', static_cast<char>('0' + frac / 1000), static_cast<char>('0' + frac / 100 % 10),
                    static_cast<char>('0' + frac / 10 % 10), static_cast<char>('0' + frac % 10)};
  int len = 5;
  while (digits[len - 1] == '0') --len;
  out.append(digits, static_cast<size_t>(len));
}

}  // namespace

void AppendNum4(std::string& out, double v) {
  int64_t n = 0;
  if (TenThousandths(v, n)) {
    // "0" for zero and for a negative value that rounds to it.
    if (n == 0) {
      out += '0';
      return;
    }
    AppendTenThousandths(out, n);
    return;
  }
  out += DblToStr4(v);
}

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
