// Code-conversion table: entries keyed by whole characters, the old
// two-byte form, large tables and a missing file.
#include "recdata/exgcodetable.h"

#include <gtest/gtest.h>

#include <string>

#include "recdata/recdata_test_util.h"
#include "control/run_test_env.h"

namespace {

std::string Conv(CExgCodeTable& t, const std::string& in) {
    std::string out = "stale";
    t.ConvStr(out, in);
    return out;
}

TEST(ExgCode, TableFileReplacesWholeCharacters) {
    CExgCodeTable t(recdata_test::DataPath("exgcode.tbl"));
    EXPECT_EQ(t.Load(), 0);
    // 4100, E28094, 髙 and C3A9; empty replacements, a code that is not
    // hexadecimal and a line without ':' keep no entry.
    EXPECT_EQ(t.GetCount(), 4u);
    const std::pair<std::string, std::string> cases[] = {
        {"xAy", "x[A]y"},
        {"a\xE2\x80\x94" "b", "a-b"},                 // U+2014
        {"a\xE2\x80\x95" "b", "a\xE2\x80\x95" "b"},   // U+2015 is not U+2014
        {"a\xE2\x80\x98" "b", "a\xE2\x80\x98" "b"},   // nor is U+2018
        {"髙橋", "高橋"},
        {"caf\xC3\xA9", "cafe"},                      // blanks and tabs around the fields
        {"AA", "[A][A]"},                             // two in a row, nothing between
        {"hello", "hello"},
        {"", ""},
        {"A\xE2\x80", "[A]\xE2\x80"},                 // a cut character at the end
        {"\xE2\x80\x94\xE2", "-\xE2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Conv(t, in), out) << in;
}

TEST(ExgCode, OldTwoByteFormStillCoversItsCharacters) {
    // Tables written for two-byte codes name a three-byte character by its
    // first two bytes; such an entry keeps covering every character that
    // begins with them, while whole-character entries win for their own.
    CExgCodeTable t("unused");
    t.AddLine("E280:~");
    t.AddLine("E28094:-");
    t.AddLine("E381:x");  // あ-ん range of hiragana that begin E3 81
    t.Finish();
    EXPECT_EQ(Conv(t, "\xE2\x80\x94\xE2\x80\x95"), "-~");
    EXPECT_EQ(Conv(t, "\xE3\x81\x82\xE3\x82\x93"), "x\xE3\x82\x93");
}

TEST(ExgCode, FirstOfTwoEntriesForOneCharacterWins) {
    CExgCodeTable t("unused");
    t.AddLine("4100:first");
    t.AddLine("A100:other");
    t.AddLine("4100:second");
    t.Finish();
    EXPECT_EQ(Conv(t, "A"), "first");
}

TEST(ExgCode, TablesBeyondSixteenThousandLines) {
    recdata_test::ScratchDir dir;
    std::string text;
    const int n = 40000;
    auto cjk = [](int i) {
        const int cp = 0x4E00 + i;  // U+4E00 .. U+DDxx spans three-byte characters
        std::string s;
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        return s;
    };
    // Written in reverse so that the table has to be sorted.
    for (int i = n - 1; i >= 0; --i) text += cjk(i) + ":" + std::to_string(i) + "\n";
    CExgCodeTable t(dir.Write("big.tbl", text));
    EXPECT_EQ(t.Load(), 0);
    EXPECT_EQ(t.GetCount(), static_cast<size_t>(n));
    EXPECT_EQ(Conv(t, cjk(0) + "|" + cjk(16384) + "|" + cjk(n - 1)), "0|16384|" + std::to_string(n - 1));
}

class ExgCodeLog : public runtest::InTempDir {};

TEST_F(ExgCodeLog, MissingTableIsReportedOnceAndValuesPassThrough) {
    CExgCodeTable t("no-such-table.tbl");
    EXPECT_EQ(Conv(t, "xAy"), "xAy");
    EXPECT_EQ(Conv(t, "abc"), "abc");
    EXPECT_EQ(t.Load(), 0) << "not tried again";
    EXPECT_EQ(runtest::ReadFile("ERR_u.LOG"),
              runtest::Cp932("[Open Error] 外字 / FileName:no-such-table.tbl\r\n"));

    CExgCodeTable direct("no-such-table.tbl");
    EXPECT_EQ(direct.Load(), -1105);
}

TEST(ExgCode, TableOfEmptyReplacementsIsEmpty) {
    recdata_test::ScratchDir dir;
    CExgCodeTable t(dir.Write("e.tbl", "4100:\n4200:\n"));
    EXPECT_EQ(Conv(t, "AB"), "AB");
    EXPECT_EQ(t.GetCount(), 0u);
}

}  // namespace
