// FILETYPE and ITEM: record types, positions and the checks that keep every
// slice inside its record.
#include "recdata/dbrecformat.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Slices = std::vector<std::pair<int, int>>;

Slices AllSlices(const CDbRecFormat& f) {
    Slices s;
    for (int k = 0; k < f.GetItemCount(); ++k) {
        int a = 0;
        int b = 0;
        f.GetSlice(k, &a, &b);
        s.emplace_back(a, b);
    }
    return s;
}

TEST(FileType, FixedTypesGivePositions) {
    CDbRecFormat f1;
    ASSERT_TRUE(f1.SetFileType("FIXED1(10,0,3,5)"));
    EXPECT_EQ(f1.GetType(), kRecFixed1);
    EXPECT_EQ(f1.GetRecLen(), 10);
    EXPECT_EQ(AllSlices(f1), (Slices{{0, 3}, {3, 5}, {5, 10}}));

    CDbRecFormat f2;
    ASSERT_TRUE(f2.SetFileType("FIXED2(10,1-3,4-2)"));
    EXPECT_EQ(f2.GetType(), kRecFixed2);
    EXPECT_EQ(AllSlices(f2), (Slices{{0, 3}, {3, 5}}));

    // Blanks and other bytes inside the list are ignored.
    CDbRecFormat f2b;
    ASSERT_TRUE(f2b.SetFileType("FIXED2( 12 , 1 - 3 , 4-2 ) "));
    EXPECT_EQ(f2b.GetRecLen(), 12);
    EXPECT_EQ(AllSlices(f2b), (Slices{{0, 3}, {3, 5}}));

    CDbRecFormat f3;
    ASSERT_TRUE(f3.SetFileType("FIXED3(20,3)"));
    EXPECT_EQ(f3.GetType(), kRecFixed3);
    EXPECT_EQ(f3.GetItemCount(), 3);
    EXPECT_TRUE(f3.AddItems("CODE-1-4,NAME-X-5-10"));
    EXPECT_TRUE(f3.AddItems(",")) << "an empty entry is a skipped position";
    EXPECT_EQ(*f3.GetName(0), "CODE");
    EXPECT_EQ(*f3.GetName(1), "NAME-X") << "a name may hold '-'";
    EXPECT_EQ(f3.GetName(2), nullptr);
    EXPECT_EQ(AllSlices(f3), (Slices{{0, 4}, {4, 14}, {0, 0}}));
}

TEST(FileType, CsvTypesGiveSeparatorQuoteAndColumns) {
    CDbRecFormat c1;
    ASSERT_TRUE(c1.SetFileType("CSV1(,\"4)"));
    EXPECT_EQ(c1.GetType(), kRecCsv1);
    EXPECT_EQ(c1.GetSep(), ',');
    EXPECT_EQ(c1.GetQuote(), '"');
    EXPECT_EQ(c1.GetItemCount(), 4);
    EXPECT_EQ(c1.GetColumn(3), 3);

    CDbRecFormat tab;
    ASSERT_TRUE(tab.SetFileType("CSV1(\t_2)"));
    EXPECT_EQ(tab.GetSep(), '\t');
    EXPECT_EQ(tab.GetQuote(), 0) << "'_' means no quote character";

    // CSV2: the first item is the record's first column, each later item
    // lies c_k - c_(k-1) columns after the one before.
    CDbRecFormat c2;
    ASSERT_TRUE(c2.SetFileType("CSV2(;'2,3,7)"));
    EXPECT_EQ(c2.GetSep(), ';');
    EXPECT_EQ(c2.GetQuote(), '\'');
    EXPECT_EQ(c2.GetItemCount(), 3);
    EXPECT_EQ(c2.GetColumn(0), 0);
    EXPECT_EQ(c2.GetColumn(1), 1);
    EXPECT_EQ(c2.GetColumn(2), 5);
}

TEST(FileType, DefinitionErrors) {
    const char* bad[] = {
        "FIXED1(10,5,3)",             // positions go backwards
        "FIXED1(10,0,11)",            // a position past the record
        "FIXED1(0,0)",                // record length 0 would never advance
        "FIXED2(10,0-3)",             // starts count from 1
        "FIXED2(10,8-4)",             // runs past the record
        "FIXED2(10,3)",               // no length
        "FIXED3(10,0)",               // no items
        "CSV2(,\"3,3)",               // columns must go forwards
        "CSV2(,\"5,2)",               // backwards
        "CSV1(,\"0)",                 // no items
        "CSV1(,\"99999999)",          // more items than any record holds
        "CSV1(,\"12345678901234567890)",  // more than 19 digits
        "FIXED1(99999999999,0)",      // does not fit an int
        "CSV1(\xE3\x80\x81" "4)",     // a separator inside a character
        "CSV1(,)",                    // too short
        "FIXED4(10,0)",               // unknown type
        "CSV1",                       // no parenthesis
    };
    for (const char* v : bad) {
        CDbRecFormat f;
        EXPECT_FALSE(f.SetFileType(v)) << v;
        EXPECT_EQ(f.GetType(), kRecNone) << v;
    }
    // A failed FILETYPE leaves an earlier valid one in place.
    CDbRecFormat keep;
    ASSERT_TRUE(keep.SetFileType("CSV1(,\"2)"));
    EXPECT_FALSE(keep.SetFileType("FIXED1(10,5,3)"));
    EXPECT_EQ(keep.GetType(), kRecCsv1);
}

TEST(ItemList, NamesSkippedEntriesAndLimits) {
    CDbRecFormat f;
    EXPECT_FALSE(f.AddItems("A,B")) << "ITEM before FILETYPE";
    ASSERT_TRUE(f.SetFileType("FIXED1(10,0,3,5)"));
    EXPECT_TRUE(f.AddItems("A,,"));
    EXPECT_TRUE(f.AddItems("B,EXTRA,MORE"));
    EXPECT_EQ(*f.GetName(0), "A");
    EXPECT_EQ(f.GetName(1), nullptr);
    EXPECT_EQ(*f.GetName(2), "B");
    EXPECT_EQ(f.FindName("EXTRA"), -1) << "names beyond the item count are not stored";
    EXPECT_EQ(f.FindName("B"), 2);

    CDbRecFormat csv;
    ASSERT_TRUE(csv.SetFileType("CSV1(,\"3)"));
    csv.AddItems(" spaced name ,x");
    EXPECT_EQ(*csv.GetName(0), " spaced name ") << "names are taken as written";
    const std::string longName(300, 'N');
    csv.AddItems(longName);
    EXPECT_EQ(csv.FindName(longName), 2) << "names of any length";

    CDbRecFormat f3;
    ASSERT_TRUE(f3.SetFileType("FIXED3(10,2)"));
    EXPECT_FALSE(f3.AddItems("A-0-3,B-4-2")) << "a start of 0";
    EXPECT_EQ(f3.GetName(0), nullptr);
    EXPECT_EQ(*f3.GetName(1), "B");
    CDbRecFormat f3b;
    ASSERT_TRUE(f3b.SetFileType("FIXED3(10,1)"));
    EXPECT_FALSE(f3b.AddItems("A-8-5")) << "past the record";
    CDbRecFormat f3c;
    ASSERT_TRUE(f3c.SetFileType("FIXED3(10,1)"));
    EXPECT_FALSE(f3c.AddItems("A-8")) << "no length";
}

}  // namespace
