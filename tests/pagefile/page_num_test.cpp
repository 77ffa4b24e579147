// Number fields of the page file: the quick forms of numbers with up to
// four or two decimals, and of "%.2f", give exactly what the engine's
// general conversion and printf give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "pagefile/page_num.h"
#include "util/number_util.h"

namespace {

TEST(PageNum, FourAndTwoDecimalsAsTheGeneralConversion) {
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 0.00005, -0.00005, 0.00004999,
                                10.0 / 3, 1e15, -1e15, 123456789.1234, 2.5e-5, 0.12345,
                                1e300, -1e-300, 9007199254740992.0, 0.30000000000000004,
                                99999999.99995, 99999999.99994999, 100000000.00005, -99999999.99995,
                                std::nan(""), HUGE_VAL, -HUGE_VAL, 0.49995, 0.49994999999999995};
  // Each length of the integer part, and the last decimal at each place.
  for (double ten = 1; ten <= 1e8; ten *= 10) {
    for (double d : {ten - 0.0001, ten, ten + 0.0001, ten + 0.001, ten + 0.01, ten + 0.1, ten - 0.5,
                     ten + 0.25, ten - 0.00005, ten + 0.00015}) {
      values.push_back(d);
      values.push_back(-d);
    }
  }
  std::mt19937_64 rng(20);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_int_distribution<int> ticks(-100000000, 100000000);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(wide(rng));
    values.push_back(ticks(rng) / 10000.0);   // four decimals
    values.push_back(ticks(rng) / 20000.0);   // ties of the fifth decimal
    values.push_back(ticks(rng) * 0.0001 * 3.0);
    // Beside a tie of the fifth decimal, a few units of the last place off.
    const double tie = (2.0 * ticks(rng) + 1) / 20000.0;
    values.push_back(std::nextafter(tie, 1e300));
    values.push_back(std::nextafter(tie, -1e300));
    values.push_back(std::nextafter(std::nextafter(tie, 1e300), 1e300));
    values.push_back(tie * (1 + 1e-12));
    // Large values, near the bound of the quick form.
    values.push_back(wide(rng) * 1e2 + (ticks(rng) % 2 ? 0.00005 : 0.00004));
    values.push_back(std::ldexp(wide(rng), 10) + ticks(rng) / 20000.0);
    values.push_back(std::ldexp(wide(rng), 24) + ticks(rng) / 30000.0);
    // Ties of the third decimal and beside them, for two decimals.
    const double tie2 = (2.0 * ticks(rng) + 1) / 200.0;
    values.push_back(tie2);
    values.push_back(std::nextafter(tie2, 1e300));
    values.push_back(std::nextafter(tie2, -1e300));
  }
  for (double v : values) {
    std::string quick;
    pagenum::AppendNum4(quick, v);
    ASSERT_EQ(quick, DblToStr4(v)) << v;
    // The same values with up to two decimals.
    std::string two;
    pagenum::AppendNum2(two, v);
    ASSERT_EQ(two, DblToStr(v, 2)) << v;
  }
}

TEST(PageNum, TwoFixedDecimalsAsPrintf) {
  std::vector<double> values = {0.0,   -0.0,   0.005, -0.005, 0.004999, -0.001, 0.125,  0.375,  2.675,
                                1e10,  -1e10,  1e12,  1e300,  -1e-300,  99.995, 1.005, 1234.5678,
                                std::nan(""), HUGE_VAL, -HUGE_VAL};
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> wide(-1e6, 1e6);
  std::uniform_int_distribution<int> ticks(-100000000, 100000000);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(wide(rng));
    values.push_back(ticks(rng) / 100.0);
    const double tie = (2.0 * ticks(rng) + 1) / 200.0;  // a third decimal of 5
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 1e300));
    values.push_back(std::nextafter(tie, -1e300));
    values.push_back(std::ldexp(wide(rng), 24) + ticks(rng) / 300.0);
  }
  for (double v : values) {
    std::string quick;
    pagenum::AppendFixed2(quick, v);
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.2f", v);
    ASSERT_EQ(quick, printed) << v;
  }
}

}  // namespace
