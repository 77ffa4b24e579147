#include "pagefile/page_num.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "util/number_util.h"

namespace pagenum {

namespace {

// The ten-thousandths v rounds to, when v * 10000 is clearly away from a tie
// (a fifth decimal of 5): below 1e12 the product is off the exact value by
// less than 1e-4, so a product within 0.499 of an integer has that integer
// as the value rounded to four decimals, as the general conversion rounds
// it. Most coordinates of a page are measured, not whole ten-thousandths.
// (Further out a product that is a whole number need not be the value's:
// 710223446822.78125 is a tie, whose product rounds to an even integer.)
bool NearScaled(double v, double scale, int64_t& n) {
  const double s = v * scale;
  if (!(std::fabs(s) < 1e12)) return false;
  // The nearest integer, a tie either way: a tie, and a sum that rounds
  // across an integer, fail the test below.
  const int64_t i = static_cast<int64_t>(s < 0 ? s - 0.5 : s + 0.5);
  if (!(std::fabs(s - static_cast<double>(i)) < 0.499)) return false;
  n = i;
  return true;
}

bool NearTenThousandths(double v, int64_t& n) { return NearScaled(v, 10000.0, n); }

// n in units of 10^-Places (Places 2 or 4), written with its decimals and
// without trailing zeros: "-12.5" for -1250 in hundredths.
template <int Places>
void AppendScaled(std::string& out, int64_t n) {
  constexpr int64_t kUnit = Places == 4 ? 10000 : 100;
  // Formed whole and appended once.
  char buf[32];
  char* end = buf;
  if (n < 0) {
    *end++ = '-';
    n = -n;
  }
  end = std::to_chars(end, buf + 24, n / kUnit).ptr;
  const int frac = static_cast<int>(n % kUnit);
  if (frac != 0) {
    *end = '.';
    if constexpr (Places == 4) {
      std::memcpy(end + 1, kDigitPairs + 2 * (frac / 100), 2);
      std::memcpy(end + 3, kDigitPairs + 2 * (frac % 100), 2);
    } else {
      std::memcpy(end + 1, kDigitPairs + 2 * frac, 2);
    }
    end += Places + 1;
    while (end[-1] == '0') --end;
  }
  out.append(buf, static_cast<size_t>(end - buf));
}

}  // namespace

void AppendNum4(std::string& out, double v) {
  int64_t n = 0;
  if (NearTenThousandths(v, n)) {
    // "0" for zero and for a negative value that rounds to it.
    if (n == 0) {
      out += '0';
      return;
    }
    AppendScaled<4>(out, n);
    return;
  }
  out += DblToStr4(v);
}

void AppendNum2(std::string& out, double v) {
  // As AppendNum4, in hundredths.
  int64_t n = 0;
  if (NearScaled(v, 100.0, n)) {
    if (n == 0) {
      out += '0';
      return;
    }
    AppendScaled<2>(out, n);
    return;
  }
  out += DblToStr(v, 2);
}

void AppendFixed2(std::string& out, double v) {
  // Hundredths as the four decimals above: the digits "%.2f" writes, its
  // sign too ("-0.00" for a small negative value).
  int64_t n = 0;
  if (NearScaled(v, 100.0, n)) {
    if (std::signbit(v)) out += '-';
    if (n < 0) n = -n;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n / 100);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
    const int frac = static_cast<int>(n % 100);
    const char digits[3] = {'.', static_cast<char>('0' + frac / 10), static_cast<char>('0' + frac % 10)};
    out.append(digits, sizeof digits);
    return;
  }
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendInt(std::string& out, long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

}  // namespace pagenum
