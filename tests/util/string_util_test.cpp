/*
 * Tests the line and token helpers: cutting comments, splitting key and value, splitting by a
 * character, copying, replacing a range, taking a number and testing for blanks. Outputs start
 * filled with stale values, so every case also shows that the helper overwrites or clears them,
 * failures included.
 */
#include "util/string_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// Each double quote toggles quoting, so a "//" between quotes survives and an unclosed quote keeps
// the rest; a comment-only line gives kCutCommentLine and a blank one kCutBlankLine, both with
// empty text.
TEST(CutComment, CutsOutsideDoubleQuotesAndTrims) {
    const struct {
        const char* line;
        int result;
        const char* text;
    } cases[] = {
        {"STR=\"a//b\" // note", 0, "STR=\"a//b\""},
        {"  x = 1\t// c", 0, "x = 1"},
        {"x//", 0, "x"},
        {"a \"b // c", 0, "a \"b // c"},  // an open quote runs to the end
        {"\"q\"\"//\" // c", 0, "\"q\"\"//\""},
        {"  // only a comment", kCutCommentLine, ""},
        {"//", kCutCommentLine, ""},
        {"", kCutBlankLine, ""},
        {" \t ", kCutBlankLine, ""},
        {" x/y ", 0, "x/y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out = "stale";
        EXPECT_EQ(CutComment(c.line, out), c.result);
        EXPECT_EQ(out, c.text);
        std::string inPlace = c.line;
        EXPECT_EQ(CutComment(inPlace), c.result);
        EXPECT_EQ(inPlace, c.text);
    }
}

// Key and value are trimmed; -1 comes with no separator, an empty value or a blank inside the key,
// yet an empty key before the separator is accepted.
TEST(SplitKeyVal, SplitsAtTheFirstSeparator) {
    const struct {
        const char* str;
        char sep;
        int result;
        const char* key;
        const char* val;
    } cases[] = {
        {"  XPOS =  10, L ", '=', 0, "XPOS", "10, L"},
        {"H: a:b", ':', 0, "H", "a:b"},
        {"\tK\t=\tv w\t", '=', 0, "K", "v w"},
        {"=v", '=', 0, "", "v"},
        {"A B=1", '=', -1, "A B", ""},
        {"NOSEP", '=', -1, "", ""},
        {"K=", '=', -1, "K", ""},
        {"K=  ", '=', -1, "K", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str);
        std::string key = "x", val = "y";
        EXPECT_EQ(SplitKeyVal(c.str, key, val, c.sep), c.result);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(val, c.val);
    }
}

// The cases expect tabs removed everywhere, a token's leading blanks dropped but trailing ones
// kept ("a "), no tokens from an empty string and an empty last token after a trailing separator.
TEST(SplitByChar, SplitsIntoAtMostTwentyTokens) {
    const struct {
        const char* str;
        char sep;
        Tokens tokens;
    } cases[] = {
        {"a,,b", ',', {"a", "", "b"}},
        {"", ',', {}},
        {" a , b", ',', {"a ", "b"}},
        {"a\tb,\t c", ',', {"ab", "c"}},
        {"a,", ',', {"a", ""}},
        {",", ',', {"", ""}},
        {"あ,い う", ',', {"あ", "い う"}},
        {"a,\xE3\x81", ',', {"a", "\xE3\x81"}},  // cut sequence at the end
        {"BoundingBox: 0 0 612 792", ' ', {"BoundingBox:", "0", "0", "612", "792"}},
        {"RATE=80", '=', {"RATE", "80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str);
        Tokens out{"stale", "tokens", "from", "before", "x", "y", "z"};
        EXPECT_EQ(SplitByChar(c.str, out, c.sep), static_cast<int>(c.tokens.size()));
        EXPECT_EQ(out, c.tokens);
    }

    // Of 25 comma-ended numbers only the first kMaxSplitTokens (twenty) are kept, so the last
    // token is "19".
    std::string many;
    for (int i = 0; i < 25; ++i) many += std::to_string(i) + ",";
    Tokens out;
    ASSERT_EQ(SplitByComma(many, out), kMaxSplitTokens);
    EXPECT_EQ(out.front(), "0");
    EXPECT_EQ(out.back(), "19");
    EXPECT_EQ(SplitByBlank("1 2", out), 2);
}

TEST(StringHelpers, CopyReplaceAndNumbers) {
    EXPECT_EQ(DupStr(nullptr), nullptr);
    const char* text = "abc";
    std::unique_ptr<char[]> copy(DupStr(text));
    ASSERT_NE(copy.get(), text);
    EXPECT_STREQ(copy.get(), "abc");

    const struct {
        const char* dst;
        size_t start, end;
        const char* src;
        const char* result;
        size_t next;
    } replaces[] = {
        {"abcdef", 1, 3, "XYZ", "aXYZdef", 4},
        {"abcdef", 0, 6, "", "", 0},
        {"abc", 3, 3, "de", "abcde", 5},
        {"abc", 10, 20, "!", "abc!", 4},  // beyond the text: appended
        {"abc", 2, 1, "-", "ab-c", 3},    // an end before the start removes nothing
    };
    for (const auto& r : replaces) {
        SCOPED_TRACE(r.dst);
        std::string dst = r.dst;
        // [start, end) is replaced and the index just past the inserted text returned; a start
        // past the text appends, an end before the start removes nothing.
        EXPECT_EQ(ReplaceRange(dst, r.start, r.end, r.src), r.next);
        EXPECT_EQ(dst, r.result);
    }

    const struct {
        const char* src;
        const char* num;
        size_t next;
    } numbers[] = {
        {" ,\t-12.5abc", "-12.5", 8},
        {"abc", "", 0},
        {", 3,4", "3", 3},
        {"--1", "-", 1},
        {"", "", 0},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.src);
        std::string dst = "x";
        // Leading blanks and commas are skipped and the index returned lies past the number: "
        // ,\t-12.5abc" stops at 8; "--1" takes one sign only.
        EXPECT_EQ(GetNumStr(dst, n.src), n.next);
        EXPECT_EQ(dst, n.num);
    }

    // Only "" and a single space count as blank here.
    EXPECT_EQ(IsBlankStr(""), 1);
    EXPECT_EQ(IsBlankStr(" "), 1);
    EXPECT_EQ(IsBlankStr("  "), 0);
    EXPECT_EQ(IsBlankStr("a"), 0);
}

}  // namespace
