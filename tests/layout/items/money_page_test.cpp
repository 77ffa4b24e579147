// Money amounts (MONEY, UTYPE 1, ￥ before and 円 after) on a whole page
// through OrlathMain4: amounts of fixed-width fields come zero-padded, and
// print without their leading zeros, grouped with their units as the same
// amount unpadded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/page_render.h"

namespace {

using pagerun::L;

class MoneyPage : public textpage::TextPageTest {};

}  // namespace

// Five amounts of one record, one item each, 7 mm apart down the block:
// 00012345, 00500000, 000150 with KETA 2, 0001000 and 12345.
TEST_F(MoneyPage, ZeroPaddedAmountsDropTheirLeadingZeros) {
  const std::vector<std::pair<std::string, std::string>> items = {
      {"A", ""}, {"B", ""}, {"C", "KETA=2\n"}, {"D", ""}, {"E", ""}};
  std::string defs;
  std::vector<std::string> fields;
  for (size_t i = 0; i < items.size(); ++i) {
    fields.push_back(items[i].first);
    defs += textpage::Item(items[i].first,
                           "STYLEREF=S\nSIZE=80,6\nXPOS=0,L,P,L\nYPOS=-" + std::to_string(7 * i) +
                               ",T,P,T\nUTYPE=1\nSTR_B=￥\nSTR_A=円\n" + items[i].second,
                           "MONEY");
  }
  ASSERT_EQ(Run(textpage::Definition(fields, defs), "00012345,00500000,000150,0001000,12345\n"), 0)
      << Log();
  EXPECT_EQ(Page(), pagerun::kHead + textpage::kStyleTags + L("T 10,281 ￥1万2千3百45円") +
                        L("T 10,274 ￥50万円") + L("T 10,267 ￥1万5千円") + L("T 10,260 ￥1千円") +
                        L("T 10,253 ￥1万2千3百45円"));
  EXPECT_EQ(Log(), "");
  pagerun::ConvertAndRender("P001.utf");
}
