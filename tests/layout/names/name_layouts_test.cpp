// Name layouts by character count: every cell of the tables of layouts 1,
// 2, 4, 7, 8 and 9, their long-name rules, the combinations no rule covers,
// the one-part layout and the half-width spaces turned into codes, as exact
// bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/names/name_layouts.h"

namespace {

// Expected texts are written with the characters themselves: the surname
// takes its characters from 一二三四五六七..., the given name from
// あいうえおかき..., W is the ideographic space, h the half-width space
// and the codes are the in-text spacing codes of a fraction of the em.
#define W "\xE3\x80\x80"
#define h " "
#define Q1 "\xFF\x01"  // [.25]
#define Q2 "\xFF\x02"  // [.5]
#define Q3 "\xFF\x03"  // [.75]
#define T1 "\xFF\x08"  // [1/3]
#define T2 "\xFF\x09"  // [2/3]

const char* const kSurChars[] = {"一", "二", "三", "四", "五", "六", "七", "八",
                                 "九", "十", "百", "千", "万", "億"};
const char* const kGivChars[] = {"あ", "い", "う", "え", "お", "か", "き", "く",
                                 "け", "こ", "さ", "し", "す", "せ"};

std::string Part(const char* const* chars, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += chars[i];
  return s;
}

struct Case {
  int s, g;
  const char* expected;
  int flags = kNameLaidOut;
};

using LayoutFn = int (*)(std::string&, const NameParts&);

void CheckTable(LayoutFn layout, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "s=" << c.s << " g=" << c.g);
    const std::string sur = Part(kSurChars, c.s);
    const std::string giv = Part(kGivChars, c.g);
    std::string out = "previous record";
    EXPECT_EQ(layout(out, NameParts{sur, giv, c.s, c.g}), c.flags);
    EXPECT_EQ(out, c.expected);
  }
}

int Type1(std::string& out, const NameParts& n) { return LayoutType1(out, n, 1); }
int Type1Second(std::string& out, const NameParts& n) { return LayoutType1(out, n, 2); }

constexpr int kLong = kNameLaidOut | kNameLongForm;

TEST(NameLayouts, Type1) {
  CheckTable(Type1, {
      {1, 1, "一" W W W W "あ"},
      {1, 2, "一" W W h "あ" W h "い"},
      {1, 3, "一" W W "あ" h "い" h "う"},
      {1, 4, "一" W Q1 "あ" Q1 "い" Q1 "う" Q1 "え"},
      {2, 1, "一" W h "二" W W h "あ"},
      {2, 2, "一" W "二" W "あ" W "い"},
      {2, 3, "一" Q3 "二" Q3 "あ" Q1 "い" Q1 "う"},
      {3, 1, "一" h "二" h "三" W W "あ"},
      {3, 2, "一" Q1 "二" Q1 "三" Q3 "あ" Q3 "い"},
      {4, 1, "一" Q1 "二" Q1 "三" Q1 "四" W Q1 "あ"},
      // four-character surname alone: the (4, 1) cell with G1 empty
      {4, 0, "一" Q1 "二" Q1 "三" Q1 "四" W Q1},
      // t = 6
      {2, 4, "一二" W "あいうえ"},
      {3, 3, "一二三" W "あいう"},
      {4, 2, "一二三四" W "あい"},
      {1, 5, "一" W "あいうえお"},
      {5, 1, "一二三四五" W "あ"},
      {6, 0, "一二三四五六" W},
      {0, 6, W "あいうえおか"},
      // t of 7 or more: the long form
      {4, 3, "一二三四あいう" W, kLong},
      {3, 4, "一二三あいうえ" W, kLong},
      {4, 4, "一二三四あいうえ" W, kLong},
      {5, 2, "一二三四五あい" W, kLong},
      {7, 0, "一二三四五六七" W, kLong},
      {10, 9, "一二三四五六七八九十あいうえおかきくけ" W, kLong},
      // combinations no rule covers: the part that is there
      {0, 0, ""},
      {1, 0, "一"},
      {3, 0, "一二三"},
      {5, 0, "一二三四五"},
      {0, 1, "あ"},
      {0, 4, "あいうえ"},
      {0, 5, "あいうえお"},
  });
}

TEST(NameLayouts, Type1SecondForm) {
  CheckTable(Type1Second, {
      {2, 2, "一" W "二" W "あ" W "い"},
      {4, 3, "一二三四" W "あいう"},
      {3, 4, "一二三" W "あいうえ"},
      {7, 0, "一二三四五六七" W},
      {3, 3, "一二三" W "あいう"},
  });
}

TEST(NameLayouts, Type2) {
  CheckTable(LayoutType2, {
      {1, 1, "一" W W W "あ"},
      {1, 2, "一" W W "あ" h "い"},
      {1, 3, "一" W "あ" h "い" h "う"},
      {1, 4, "一" W "あいうえ"},
      {2, 1, "一" h "二" W W "あ"},
      {2, 2, "一" h "二" W "あ" h "い"},
      {2, 3, "一" T1 "二" W "あ" T1 "い" T1 "う"},
      {2, 4, "一" T1 "二" W "あ" T1 "い" T1 "う" T1 "え"},
      {3, 1, "一" h "二" h "三" W "あ"},
      {3, 2, "一" T1 "二" T1 "三" W "あ" T1 "い"},
      {3, 3, "一" T1 "二" T1 "三" W "あ" T1 "い" T1 "う"},
      {4, 1, "一" Q1 "二" Q1 "三" Q1 "四" W "あ"},
      {4, 2, "一" Q1 "二" Q1 "三" Q1 "四" W "あ" Q1 "い"},
      // t of 7 or more: the long form
      {4, 3, "一二三四あいう" W, kLong},
      {3, 4, "一二三あいうえ" W, kLong},
      {4, 4, "一二三四あいうえ" W, kLong},
      {7, 0, "一二三四五六七" W, kLong},
      {1, 6, "一あいうえおか" W, kLong},
      // s or g of 5 or more
      {1, 5, "一" W "あいうえお"},
      {5, 1, "一二三四五" W "あ"},
      {5, 0, "一二三四五" W},
      {0, 5, W "あいうえお"},
      {6, 0, "一二三四五六" W},
      // combinations no rule covers
      {0, 0, ""},
      {4, 0, "一二三四"},
      {1, 0, "一"},
      {0, 2, "あい"},
      {0, 4, "あいうえ"},
  });
}

TEST(NameLayouts, Type4) {
  CheckTable(LayoutType4, {
      {1, 1, W "一" W W W "あ" W},
      {1, 2, W "一" W W "あ" W "い"},
      {1, 3, W "一" W W "あいう"},
      {1, 4, W "一" W "あいうえ"},
      {2, 1, "一" W "二" W W "あ" W},
      {2, 2, "一" W "二" W "あ" W "い"},
      {2, 3, "一" W "二" W "あいう"},
      {2, 4, "一" W "二" W "あいうえ"},
      {3, 1, "一二三" W W "あ" W},
      {3, 2, "一二三" W "あ" W "い"},
      {3, 3, "一二三" W "あいう"},
      {4, 1, "一二三四" W W "あ" W},
      {4, 2, "一二三四" W "あ" W "い"},
      // t of 7 or more: SUR W GIV, no long-form flag
      {4, 3, "一二三四" W "あいう"},
      {3, 4, "一二三" W "あいうえ"},
      {7, 0, "一二三四五六七" W},
      {6, 1, "一二三四五六" W "あ"},
      // combinations no rule covers (type 4 and 5 names reach them)
      {5, 1, "一二三四五" W "あ"},
      {1, 5, "一" W "あいうえお"},
      {5, 0, "一二三四五"},
      {6, 0, "一二三四五六"},
      {0, 6, "あいうえおか"},
      {4, 0, "一二三四"},
      {0, 3, "あいう"},
      {0, 0, ""},
  });
}

TEST(NameLayouts, Type7) {
  CheckTable(LayoutType7, {
      {1, 1, "一" W W W "あ"},
      {1, 2, "一" W W "あ" W "い"},
      {1, 3, "一" W h "あ" h "い" h "う"},
      {1, 4, "一" W "あいうえ"},
      {2, 1, "一" W "二" W W "あ"},
      {2, 2, "一" W "二" W "あ" W "い"},
      {2, 3, "一" h "二" W "あ" h "い" h "う"},
      {2, 4, "一" Q1 "二" W "あ" Q1 "い" Q1 "う" Q1 "え"},
      {3, 1, "一" h "二" h "三" W h "あ"},
      {3, 2, "一" h "二" h "三" W "あ" h "い"},
      {3, 3, "一" Q1 "二" Q1 "三" W "あ" Q1 "い" Q1 "う"},
      {4, 1, "一" Q1 "二" Q1 "三" Q1 "四" W Q1 "あ"},
      {4, 2, "一" Q1 "二" Q1 "三" Q1 "四" W "あ" Q1 "い"},
      // t of 7 or more, or a part of 5 or more
      {4, 3, "一二三四" W "あいう"},
      {7, 0, "一二三四五六七" W},
      {5, 1, "一二三四五" W "あ"},
      {1, 5, "一" W "あいうえお"},
      {5, 0, "一二三四五" W},
      {0, 5, W "あいうえお"},
      // combinations no rule covers
      {0, 0, ""},
      {4, 0, "一二三四"},
      {3, 0, "一二三"},
      {0, 2, "あい"},
  });
}

TEST(NameLayouts, Type8) {
  CheckTable(LayoutType8, {
      {1, 1, "一" W W "あ"},
      {1, 2, "一" W "あ" T1 "い"},
      {1, 3, "一" W "あ" Q1 "い" Q1 "う"},
      {1, 4, "一" W "あ" Q1 "い" Q1 "う" Q1 "え"},
      {2, 1, "一" T1 "二" W "あ"},
      {2, 2, "一" h "二" T2 "あ" h "い"},
      {2, 3, "一" Q1 "二" T2 "あ" Q1 "い" Q1 "う"},
      {3, 1, "一" Q1 "二" Q1 "三" W "あ"},
      {3, 2, "一" Q1 "二" Q1 "三" T2 "あ" Q1 "い"},
      {4, 1, "一" Q1 "二" Q1 "三" Q1 "四" W "あ"},
      {4, 0, "一" Q1 "二" Q1 "三" Q1 "四" W},
      // t of 6 or more: set close, character by character
      {3, 3, "一" Q1 "二" Q1 "三" T2 "あ" Q1 "い" Q1 "う"},
      {2, 4, "一" Q1 "二" T2 "あ" Q1 "い" Q1 "う" Q1 "え"},
      {6, 0, "一" Q1 "二" Q1 "三" Q1 "四" Q1 "五" Q1 "六"},
      {0, 6, T2 "あ" Q1 "い" Q1 "う" Q1 "え" Q1 "お" Q1 "か"},
      // every character, also beyond the tenth of a part
      {12, 11,
       "一" Q1 "二" Q1 "三" Q1 "四" Q1 "五" Q1 "六" Q1 "七" Q1 "八" Q1 "九" Q1 "十" Q1 "百" Q1
       "千" T2 "あ" Q1 "い" Q1 "う" Q1 "え" Q1 "お" Q1 "か" Q1 "き" Q1 "く" Q1 "け" Q1 "こ" Q1
       "さ"},
      // combinations no rule covers
      {0, 0, ""},
      {1, 0, "一"},
      {3, 0, "一二三"},
      {5, 0, "一二三四五"},
      {0, 4, "あいうえ"},
      {0, 5, "あいうえお"},
  });
}

TEST(NameLayouts, Type9) {
  CheckTable(LayoutType9, {
      {1, 1, "一" W h "あ"},
      {1, 2, "一" W "あ" T2 "い"},
      {1, 3, "一" W Q1 "あ" Q1 "い" Q1 "う"},
      {1, 4, "一" W Q1 "あ" Q1 "い" Q1 "う" Q1 "え"},
      {2, 1, "一" T2 "二" W h "あ"},
      {2, 2, "一" h "二" h "あ" h "い"},
      {2, 3, "一" h "二" h "あいう"},
      {3, 1, "一二三" W "あ"},
      {3, 2, "一二三" T2 "あ" T2 "い"},
      {4, 1, "一" Q1 "二" Q1 "三" Q1 "四" W Q1 "あ"},
      {4, 0, "一" Q1 "二" Q1 "三" Q1 "四" W Q1},
      // t of 6 or more
      {3, 3, "一二三" T2 "あいう"},
      {7, 0, "一二三四五六七" T2},
      {0, 6, T2 "あいうえおか"},
      {5, 4, "一二三四五" T2 "あいうえ"},
      // combinations no rule covers
      {0, 0, ""},
      {2, 0, "一二"},
      {5, 0, "一二三四五"},
      {0, 1, "あ"},
      {0, 5, "あいうえお"},
  });
}

TEST(NameLayouts, SpecimenNames) {
  std::string out;
  EXPECT_EQ(LayoutType1(out, NameParts{"鈴木", "一郎", 2, 2}, 1), kNameLaidOut);
  EXPECT_EQ(out, "鈴" W "木" W "一" W "郎");
  LayoutType1(out, NameParts{"佐藤", "健", 2, 1}, 1);
  EXPECT_EQ(out, "佐" W h "藤" W W h "健");
  EXPECT_EQ(SpacesToCodes(out), 1);
  EXPECT_EQ(out, "佐" W Q2 "藤" W W Q2 "健");
  LayoutType8(out, NameParts{"長谷川", "美奈子", 3, 3});
  EXPECT_EQ(out, "長" Q1 "谷" Q1 "川" T2 "美" Q1 "奈" Q1 "子");
  // A space of the name itself ("＾") is a character like any other.
  LayoutType1(out, NameParts{"山＾田", "花", 3, 1}, 1);
  EXPECT_EQ(out, "山" h "＾" h "田" W W "花");
}

TEST(NameLayouts, OnePart) {
  const struct {
    const char* part;
    int n;
    const char* expected;
  } cases[] = {
      {"林", 1, W "林" W},
      {"山田", 2, "山" W "田"},
      {"長谷川", 3, "長谷川"},
      {"勅使河原", 4, "勅使河原"},
      {"", 0, ""},
      {"林", 0, ""},
      {"ＡＢ", 2, "Ａ" W "Ｂ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    std::string out = "previous";
    EXPECT_EQ(LayoutOnePart(out, c.part, c.n), kNameLaidOut);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(NameLayouts, SpacesToCodes) {
  const struct {
    std::string text;
    std::string expected;
    int changed;
  } cases[] = {
      {"一" h "二" h "三", "一" Q2 "二" Q2 "三", 1},
      {h "一" h h, Q2 "一" Q2 Q2, 1},
      {"一" W "二", "一" W "二", 0},
      {"", "", 0},
      // The parameter byte of a code is never a space of its own.
      {"一\xFF\x20二" h, "一\xFF\x20二" Q2, 1},
      {"一\xFE\x20二", "一\xFE\x20二", 0},
      {std::string("\xFF\x00 ", 3), std::string("\xFF\x00\xFF\x02", 4), 1},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(SpacesToCodes(text), c.changed) << c.text;
    EXPECT_EQ(text, c.expected);
  }
}

TEST(NameLayouts, ByNameType) {
  std::string out;
  // Types 1, 2, 7, 8 and 9 end with their half-width spaces as codes.
  EXPECT_EQ(LayoutNameByType(1, out, NameParts{"佐藤", "健", 2, 1}), kNameLaidOut);
  EXPECT_EQ(out, "佐" W Q2 "藤" W W Q2 "健");
  EXPECT_EQ(LayoutNameByType(2, out, NameParts{"一二", "あい", 2, 2}), kNameLaidOut);
  EXPECT_EQ(out, "一" Q2 "二" W "あ" Q2 "い");
  LayoutNameByType(7, out, NameParts{"一", "あいう", 1, 3});
  EXPECT_EQ(out, "一" W Q2 "あ" Q2 "い" Q2 "う");
  LayoutNameByType(8, out, NameParts{"一二", "あい", 2, 2});
  EXPECT_EQ(out, "一" Q2 "二" T2 "あ" Q2 "い");
  LayoutNameByType(9, out, NameParts{"一", "あ", 1, 1});
  EXPECT_EQ(out, "一" W Q2 "あ");
  EXPECT_EQ(LayoutNameByType(1, out, NameParts{"一二三四", "あいう", 4, 3}), kLong);
  // Type 3 takes the second form of layout 1, 4 and 5 layout 4.
  EXPECT_EQ(LayoutNameByType(3, out, NameParts{"一二三四", "あいう", 4, 3}), kNameLaidOut);
  EXPECT_EQ(out, "一二三四" W "あいう");
  LayoutNameByType(3, out, NameParts{"一", "あい", 1, 2});
  EXPECT_EQ(out, "一" W W h "あ" W h "い");
  LayoutNameByType(5, out, NameParts{"一", "あ", 1, 1});
  EXPECT_EQ(out, W "一" W W W "あ" W);
  // Types without a layout leave the text alone.
  for (int type : {0, 6, 10, 11, 12, 49, -1}) {
    out = "unchanged";
    EXPECT_EQ(LayoutNameByType(type, out, NameParts{"一", "あ", 1, 1}), 0) << type;
    EXPECT_EQ(out, "unchanged");
  }
}

TEST(NameLayouts, CountsOutsideTheTablesNeverReadPastTheParts) {
  // Counts that do not match the parts, negative or huge: the layouts take
  // what the parts hold and never fail.
  const NameParts odd[] = {
      {"一", "あ", 4, 4}, {"", "", 2, 2}, {"一二", "", -3, 7}, {"一", "あ", 2147483647, 2147483647},
      {"\xE4\xB8", "\xE3", 1, 1},
  };
  LayoutFn layouts[] = {Type1, Type1Second, LayoutType2, LayoutType4, LayoutType7, LayoutType8,
                        LayoutType9};
  for (const NameParts& n : odd)
    for (LayoutFn f : layouts) {
      std::string out;
      EXPECT_NE(f(out, n), 0);
    }
  std::string out;
  LayoutType1(out, NameParts{"一", "あ", 2, 2}, 1);
  EXPECT_EQ(out, "一" W W "あ" W);
}

#undef W
#undef h
#undef Q1
#undef Q2
#undef Q3
#undef T1
#undef T2

}  // namespace
