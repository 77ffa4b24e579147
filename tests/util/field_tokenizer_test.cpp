#include "util/field_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(SplitFields, SplitsOutsideQuotes) {
    const struct {
        const char* line;
        char delim;
        Fields fields;
    } cases[] = {
        {"a, b ,c", ',', {"a", "b ", "c"}},
        {"'x,y',z", ',', {"x,y", "z"}},
        {"\"a\"b\"", ',', {"a\"b"}},
        {"", ',', {}},
        {"   ", ',', {}},
        {",", ',', {"", ""}},
        {"a\tb,\t c", ',', {"ab", "c"}},
        {"\"", ',', {""}},  // a lone quote character becomes empty
        {"'a,b", ',', {"'a,b"}},  // an unclosed quote keeps the rest in one field
        {"\"a' ,b\",'c\"'", ',', {"a' ,b", "c\""}},
        {" 'pad' ", ',', {"'pad' "}},  // the trailing blank stays, so the quotes do too
        {"MS明朝,ＭＳ 明朝", ',', {"MS明朝", "ＭＳ 明朝"}},
        {"a,\xE3\x81", ',', {"a", "\xE3\x81"}},
        {"Ryumin-Light-KL", '-', {"Ryumin", "Light", "KL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Fields out{"stale", "fields"};
        EXPECT_EQ(SplitFields(c.line, out, c.delim), static_cast<int>(c.fields.size()));
        EXPECT_EQ(out, c.fields);
    }
}

// CP932 text is stepped by its own characters: a trail byte never ends a
// field and a lead byte never takes the delimiter after it; the table step
// is UTF-8 only for a text that is UTF-8 throughout.
TEST(SplitFields, Cp932TextByWholeCharacters) {
    const std::string tai = "\x91\xCC";      // 体, trail byte 0xCC
    const std::string po = "\x83\x7C";       // ポ, trail byte '|'
    const std::string kai = "\x8A\x4B";      // 楷
    const struct {
        std::string line;
        char delim;
        Fields fields;
    } cases[] = {
        {"\x96\xBE\x92\xA9" + tai + ",MINCHO", ',', {"\x96\xBE\x92\xA9" + tai, "MINCHO"}},
        {po + "|U+E000", '|', {po, "U+E000"}},
        {kai + "\t" + tai, ',', {kai + tai}},  // tabs are dropped in any code
        {"\xC3,\xB1", ',', {"\xC3", "\xB1"}},   // half-width katakana are single bytes
        {"a,\x91", ',', {"a", "\x91"}},          // a lead byte at the end stands alone
    };
    for (const auto& c : cases) {
        Fields out;
        EXPECT_EQ(SplitFields(c.line, out, c.delim, 0, CharStep::kAnsi), static_cast<int>(c.fields.size()));
        EXPECT_EQ(out, c.fields);
    }
    EXPECT_EQ(TableCharStep("ＭＳ 明朝,体"), CharStep::kUtf8);
    EXPECT_EQ(TableCharStep("ASCII only"), CharStep::kUtf8);
    EXPECT_EQ(TableCharStep("ok\n" + tai), CharStep::kAnsi);
}

TEST(SplitFields, StopsAtTheFieldLimit) {
    std::string line;
    for (int i = 0; i < 120; ++i) line += (i ? "," : "") + std::to_string(i);
    Fields out;
    ASSERT_EQ(SplitFields(line, out, ',', 0), kMaxFields);
    EXPECT_EQ(out.back(), "99");
    ASSERT_EQ(SplitFields(line, out, ',', 50), 50);
    EXPECT_EQ(out.back(), "49");
    EXPECT_EQ(SplitFields(line, out, ',', 500), kMaxFields);
    EXPECT_EQ(SplitFields("a,b,c", out, ',', 2), 2);
    EXPECT_EQ(out, (Fields{"a", "b"}));
}

TEST(GetNameValue, SplitsNameAndValue) {
    const struct {
        const char* str;
        int result;
        const char* name;
        const char* value;
    } cases[] = {
        {"KEY = 'v' ", 1, "KEY", "v"},
        {"K Y=1", 0, "", ""},
        {"  NAME=value text \t", 1, "NAME", "value text"},
        {"\tA\t=\t\"q\"", 1, "A", "q"},
        {"A='x\"", 1, "A", "'x\""},  // quotes of different kinds stay
        {"A=\"", 1, "A", "\""},
        {"NAME", 0, "NAME", ""},
        {"NAME =   ", 0, "NAME", ""},
        {"=x", 1, "", "x"},
        {"", 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.str);
        std::string name = "stale", value = "stale";
        EXPECT_EQ(GetNameValue(c.str, name, value, '='), c.result);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TrimComment, CutsAtTheFirstDoubleSlash) {
    const struct {
        const char* buf;
        int result;
        const char* text;
    } cases[] = {
        {"  abc // c", 1, "abc"},
        {"a\"//\"b", 1, "a\""},  // quotes do not protect
        {"x\t", 1, "x"},
        {"// x", 0, ""},
        {"   ", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buf);
        std::string buf = c.buf;
        EXPECT_EQ(TrimComment(buf), c.result);
        EXPECT_EQ(buf, c.text);
    }
}

TEST(GetMemLine, ReadsLinesOfATextInMemory) {
    const struct {
        const char* name;
        std::string text;
        Fields lines;
    } cases[] = {
        {"crlf_and_empty_line", "a\r\n\r\nb", {"a", "", "b"}},
        {"ctrl_z_ends_a_line", "x\x1Ay\n", {"x", "y"}},
        {"lone_cr_is_dropped", "a\rb\n", {"ab"}},
        {"only_cr_left", "a\n\r", {"a"}},
        {"single_lf", "\n", {""}},
        {"no_final_line_end", "abc", {"abc"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fields lines;
        std::string line;
        size_t pos = 0;
        while (GetMemLine(c.text, line, pos) == 1) {
            lines.push_back(line);
            ASSERT_LE(lines.size(), 10u);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(line.empty());
        EXPECT_EQ(GetMemLine(c.text, line, pos), 0);
    }
}

}  // namespace
