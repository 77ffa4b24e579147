// Key/value tables, conditional substitutions and comparison chains.
#include "control/error_log.h"
#include "recdata/vallist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "recdata/codevallist.h"
#include "definition/def_codes.h"
#include "support/comma_locale.h"

namespace {

std::string Found(const std::string* v) { return v ? *v : "<none>"; }

// A '?' on either side matches exactly one byte, and a match must cover both strings whole; the
// first matching entry in the order added wins, so "A?" hides the exact "AB".
TEST(ValListSearch, WildcardsOnEitherSideAndWholeStrings) {
    CValList list;
    list.AddVal("A?", "wild");
    list.AddVal("AB", "exact");
    list.AddVal("B1", "b");
    EXPECT_EQ(Found(list.SearchVal("A1")), "wild");
    EXPECT_EQ(Found(list.SearchVal("AB")), "wild") << "first match in list order";
    EXPECT_EQ(Found(list.SearchVal("B?")), "b") << "'?' in the text matches too";
    EXPECT_EQ(Found(list.SearchVal("A")), "<none>") << "'?' does not match the end";
    EXPECT_EQ(Found(list.SearchVal("A12")), "<none>");

    CValList empty;
    EXPECT_EQ(empty.SearchVal("A"), nullptr);
    std::string out = "unchanged";
    // GetVal returns -1 for a list with no entries, 0 when the key is absent, and 1 when it writes
    // the value into out.
    EXPECT_EQ(empty.GetVal(out, "A"), -1) << "no table";
    EXPECT_EQ(list.GetVal(out, "ZZ"), 0) << "no entry";
    EXPECT_EQ(list.GetVal(out, "B1"), 1);
    EXPECT_EQ(out, "b");

    // A table marked empty (its file failed to open) finds nothing, even
    // when pairs are added behind it.
    CValList failed;
    // SetEmpty marks the list as loaded yet empty; lookups then behave as with no table, even for
    // pairs added later.
    failed.SetEmpty();
    EXPECT_TRUE(failed.IsLoaded());
    failed.AddVal("K", "v");
    EXPECT_EQ(failed.SearchVal("K"), nullptr);
    EXPECT_EQ(failed.GetVal(out, "K"), -1);
}

// Each pair is applied in order to the result of the ones before: "abab" becomes "xx" after the
// first pair, then "yyyy". Matches are taken left to right without overlap, so "aaa" with "aa"→"b"
// gives "ba".
TEST(ValListReplace, NodeByNodeOnTheResultOfTheOnesBefore) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {{{"ab", "x"}, {"x", "yy"}}, "abab", "yyyy"},
        {{{"ab", "Z"}}, "aab", "aZ"},
        {{{"aa", "b"}}, "aaa", "ba"},                    // no overlapping matches
        {{{"東京", "TOKYO"}}, "東京都東京", "TOKYO都TOKYO"},
        {{{"x", ""}}, "axbxc", "abc"},
        {{{"a", "b"}, {"b", "c"}}, "a", "c"},
    };
    for (const Case& c : cases) {
        CValList list;
        for (const auto& [k, v] : c.pairs) list.AddVal(k, v);
        std::string s = c.in;
        EXPECT_EQ(list.ReplaceAll(s), 0);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

// 2,000 bytes × 100 = 200,000 bytes.
TEST(ValListReplace, ResultsLongerThanAnyFixedBuffer) {
    // Every byte becomes 100: a 2,000-byte value grows to 200,000 bytes.
    CValList list;
    list.AddVal("a", std::string(100, 'b'));
    std::string s(2000, 'a');
    list.ReplaceAll(s);
    EXPECT_EQ(s, std::string(200000, 'b'));
}

TEST(ValListReplace, RowsThatFeedThemselvesStopAtTheLimit) {
    // 40 rows "a" -> "aa" would double the text 40 times (2^40 bytes): the
    // substitution stops once the text passes the limit, keeping the rows
    // applied so far, and says so in the error log.
    CValList list;
    for (int i = 0; i < 40; ++i) list.AddVal("a", "aa");
    std::string s(200, 'a');
    // Each row doubles the text, so if the text stops at the last row that keeps it within
    // kMaxReplacedLength, it is at least half that limit.
    EXPECT_EQ(list.ReplaceAll(s), 0);
    EXPECT_LE(s.size(), CValList::kMaxReplacedLength);
    EXPECT_GE(s.size(), CValList::kMaxReplacedLength / 2);
    EXPECT_EQ(s.find_first_not_of('a'), std::string::npos);
    // Closes the global error log that the length-limit message was written to.
    g_ErrLog.Close();
}

// Keys are tried only where a character starts: in "X", あ (3 bytes), "Y", the search steps over あ
// whole and finds "Y" at byte 4.
TEST(ValListSearchInStr, KeysMatchOnlyAtCharacterBoundaries) {
    CValList list;
    list.AddVal("B", "b-value");
    list.AddVal("Y", "y-value");
    EXPECT_EQ(Found(list.SearchInStr("X\xE3\x81\x82Y")), "y-value");

    // The bytes 81 82 of あ (E3 81 82) never match a key inside the
    // character.
    CValList inner;
    inner.AddVal("\x81\x82", "inside");
    EXPECT_EQ(inner.SearchInStr("\xE3\x81\x82"), nullptr);
    EXPECT_EQ(Found(inner.SearchInStr("\x81\x82")), "inside");

    // A cut character at the end is stepped over without reading past it.
    CValList tail;
    tail.AddVal("Q", "q");
    EXPECT_EQ(tail.SearchInStr("ab\xE3"), nullptr);
}

// Clone copies all 1,000 nodes; adding a node to the original afterwards does not reach the copy.
// Clone returns the base type, hence the casts.
TEST(ValListCopy, CloneCopiesEveryNode) {
    CValList list;
    for (int i = 0; i < 1000; ++i) {
        const std::string num = std::to_string(i);
        list.AddVal(std::string("k").append(num), std::string("v").append(num));
    }
    std::unique_ptr<CValList> copy(static_cast<CValList*>(list.Clone()));
    EXPECT_EQ(Found(copy->SearchVal("k999")), "v999");
    list.AddVal("extra", "x");
    EXPECT_EQ(copy->SearchVal("extra"), nullptr);

    CCondList cond;
    cond.AddCond("", "odd", kCondOdd);
    std::unique_ptr<CCondList> condCopy(static_cast<CCondList*>(cond.Clone()));
    EXPECT_EQ(condCopy->GetType(), kCondOdd);
}

// ChkCond writes the value of the first node whose condition holds and returns 1. For "7" the even
// node fails and the odd node holds; "-3" shows that negative values count as odd.
TEST(CondList, FirstConditionThatHoldsGivesTheValue) {
    CCondList list;
    list.AddCond("x", "even", kCondEven);
    list.AddCond("x", "odd", kCondOdd);
    std::string out;
    EXPECT_EQ(list.ChkCond("7", out), 1);
    EXPECT_EQ(out, "odd");
    EXPECT_EQ(list.ChkCond("-3", out), 1);
    EXPECT_EQ(out, "odd");

    struct Case {
        int type;
        const char* key;
        const char* value;
        bool holds;
    };
    // Values are compared as numbers against the key, so "10" equals "10.0", and 9.5 < 10 holds
    // for kCondLt. kCondSubst, and the unknown type 11, never hold in ChkCond.
    const Case cases[] = {
        {kCondEmpty, "", "", true},       {kCondEmpty, "", "a", false},
        {kCondNotEmpty, "", "a", true},   {kCondNotEmpty, "", "", false},
        {kCondEq, "10", "10.0", true},    {kCondNe, "10", "10.0", false},
        {kCondLt, "10", "9.5", true},     {kCondLt, "10", "10", false},
        {kCondLe, "10", "10", true},      {kCondGt, "10", "10.5", true},
        {kCondGe, "10", "9.99", false},   {kCondSubst, "a", "a", false},
        {11, "a", "a", false},
    };
    for (const Case& c : cases) {
        CCondList one;
        one.AddCond(c.key, "hit", c.type);
        std::string got;
        EXPECT_EQ(one.ChkCond(c.value, got), c.holds ? 1 : 0) << c.type << " " << c.value;
    }
}

// Record values and condition keys are read as numbers the same way in any
// locale of the host process: under a locale whose decimal point is ',' the
// C library would read "1.25" as 1.
TEST(ConditionNumbers, DoNotDependOnTheProcessLocale) {
  // The results are stored inside the block and checked after the locale object has gone, so the
  // expectations run under the process's usual locale.
  int ltHolds = 0;
  int orHolds = 0;
  {
    testlocale::ScopedCommaLocale comma;
    if (!comma.Name()) GTEST_SKIP() << "no locale with a decimal comma installed";

    CCondList lt;
    lt.AddCond("1.5", "hit", kCondLt);
    std::string out;
    ltHolds = lt.ChkCond("1.25", out);

    CCodeValList orChain;
    const char* tokens[] = {"0.5"};
    // Under a decimal-comma reading, both 0.25 and 0.5 would become 0 and compare equal.
    orChain.SetCond(ATR_OR, 1, tokens, kCvDouble);
    orHolds = orChain.ChkVal("0.25");
  }
  EXPECT_EQ(ltHolds, 1) << "1.25 < 1.5";
  EXPECT_EQ(orHolds, 0) << "0.25 is not 0.5";
}

// SearchSubst takes its value only from kCondSubst nodes; a kCondEq node with the same key gives
// null.
TEST(CondList, SubstitutionOnlyOnPlainNodes) {
    CCondList subst;
    subst.AddCond("A", "alpha", kCondSubst);
    EXPECT_EQ(Found(subst.SearchSubst("A")), "alpha");
    CCondList cond;
    cond.AddCond("A", "alpha", kCondEq);
    EXPECT_EQ(cond.SearchSubst("A"), nullptr);
}

struct ChainCase {
    int code;
    std::vector<const char*> tokens;
    int type;
    const char* value;
    int holds;
};

// kCvDouble with ATR_ANDL holds for 10 and 19.9 but not for 20, and ATR_AND with kCvInt holds for
// 20. ATR_ANDGL fails at 10 and holds at 11, and ATR_ANDG holds at 20 and fails at 21. Type 0 with
// ATR_OR compares whole strings with case, and kCvFirstByte compares only the first byte: 'B' of
// "Bee" lies between 'A' and 'C'.
TEST(CodeValList, ConditionCommands) {
    const ChainCase cases[] = {
        {ATR_ANDL, {"10", "20"}, kCvDouble, "10", 1},
        {ATR_ANDL, {"10", "20"}, kCvDouble, "19.9", 1},
        {ATR_ANDL, {"10", "20"}, kCvDouble, "20", 0},
        {ATR_AND, {"10", "20"}, kCvInt, "20", 1},
        {ATR_AND, {"10", "20"}, kCvInt, "9", 0},
        {ATR_ANDGL, {"10", "20"}, kCvInt, "10", 0},
        {ATR_ANDGL, {"10", "20"}, kCvInt, "11", 1},
        {ATR_ANDG, {"10", "20"}, kCvInt, "20", 1},
        {ATR_ANDG, {"10", "20"}, kCvInt, "21", 0},
        {ATR_OR, {"A", "B", "C"}, 0, "B", 1},
        {ATR_OR, {"A", "B", "C"}, 0, "b", 0},
        {ATR_OR, {"A", "B", "C"}, 0, "C", 1},
        {ATR_OR, {"A", "B"}, kCvFirstByte, "Bx", 1},
        {ATR_AND, {"A", "C"}, kCvFirstByte, "Bee", 1},
        {ATR_AND, {"5"}, kCvInt, "7", 1},  // one token: a <= v only
        {ATR_AND, {"5"}, kCvInt, "4", 0},
    };
    for (const ChainCase& c : cases) {
        CCodeValList list;
        list.SetCond(c.code, static_cast<int>(c.tokens.size()), c.tokens.data(), c.type);
        EXPECT_EQ(list.ChkVal(c.value), c.holds) << c.code << " " << c.value;
    }
    CCodeValList other;
    const char* tok[] = {"1"};
    // For a code that is not a condition command, SetCond returns 0 and leaves the flags at 0.
    EXPECT_EQ(other.SetCond(ATR_NAME, 1, tok, kCvInt), 0);
    EXPECT_EQ(other.GetFlags(), 0) << "other codes change nothing";
}

}  // namespace
