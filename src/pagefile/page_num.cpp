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

char* WritePair(char* p, uint32_t d) {
  std::memcpy(p, kDigitPairs + 2 * d, 2);
  return p + 2;
}

// The decimal digits of q (below 10^10) at p; the end of them. A page's
// coordinates and sizes are mostly below a thousand: one or two pairs.
char* WriteDigits(char* p, uint64_t q) {
  if (q < 10) {
    *p = static_cast<char>('0' + q);
    return p + 1;
  }
  if (q < 100) return WritePair(p, static_cast<uint32_t>(q));
  if (q < 1000) {
    *p = static_cast<char>('0' + q / 100);
    return WritePair(p + 1, static_cast<uint32_t>(q % 100));
  }
  int len = 4;
  for (uint64_t bound = 10000; q >= bound && len < 10; bound *= 10) ++len;
  char* const end = p + len;
  char* w = end;
  while (q >= 100) {
    w -= 2;
    WritePair(w, static_cast<uint32_t>(q % 100));
    q /= 100;
  }
  if (q >= 10)
    WritePair(w - 2, static_cast<uint32_t>(q));
  else
    w[-1] = static_cast<char>('0' + q);
  return end;
}

// n (not 0, below 10^12 either way) in units of 10^-Places (Places 2 or 4)
// at p, with its decimals and without trailing zeros: "-12.5" for -1250 in
// hundredths. The end of what was written.
template <int Places>
char* WriteScaled(char* p, int64_t n) {
  constexpr uint64_t kUnit = Places == 4 ? 10000 : 100;
  if (n < 0) *p++ = '-';
  const uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  p = WriteDigits(p, u / kUnit);
  auto frac = static_cast<uint32_t>(u % kUnit);
  if (frac == 0) return p;
  *p++ = '.';
  if constexpr (Places == 4) {
    // Four decimals: two pairs, the last zeros left off.
    const uint32_t high = frac / 100;
    const uint32_t low = frac % 100;
    if (low == 0) {
      frac = high;
    } else {
      p = WritePair(p, high);
      frac = low;
    }
  }
  // The last pair: one digit when it ends in zero.
  if (frac % 10 == 0) {
    *p = static_cast<char>('0' + frac / 10);
    return p + 1;
  }
  return WritePair(p, frac);
}

template <int Places>
char* TryWriteScaled(char* p, double v) {
  int64_t n = 0;
  if (!NearScaled(v, Places == 4 ? 10000.0 : 100.0, n)) return nullptr;
  // "0" for zero and for a negative value that rounds to it.
  if (n == 0) {
    *p = '0';
    return p + 1;
  }
  return WriteScaled<Places>(p, n);
}

}  // namespace

char* TryWriteNum4(char* p, double v) { return TryWriteScaled<4>(p, v); }

void AppendNum4(std::string& out, double v) {
  char buf[kNumRoom];
  if (const char* end = TryWriteNum4(buf, v))
    out.append(buf, static_cast<size_t>(end - buf));
  else
    out += DblToStr4(v);
}

void AppendNum2(std::string& out, double v) {
  // As AppendNum4, in hundredths.
  char buf[kNumRoom];
  if (const char* end = TryWriteScaled<2>(buf, v))
    out.append(buf, static_cast<size_t>(end - buf));
  else
    out += DblToStr(v, 2);
}

void AppendFixed2(std::string& out, double v) {
  // Hundredths as the four decimals above: the digits "%.2f" writes, its
  // sign too ("-0.00" for a small negative value).
  int64_t n = 0;
  if (NearScaled(v, 100.0, n)) {
    char buf[kNumRoom];
    char* p = buf;
    if (std::signbit(v)) *p++ = '-';
    const uint64_t u = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    p = WriteDigits(p, u / 100);
    *p++ = '.';
    p = WritePair(p, static_cast<uint32_t>(u % 100));
    out.append(buf, static_cast<size_t>(p - buf));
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
