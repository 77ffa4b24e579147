// The record data link: definitions read through the parser, records read
// the way the page loop reads them, keys, output names, page heads,
// counters, several data files, records from memory and shared links.
#include "recdata/dblink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recdata/dbbuffile.h"
#include "recdata/dbdefptrn.h"
#include "recdata/dbrecformat.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "util/name_list.h"
#include "control/prg_mode.h"
#include "recdata/recdata_test_util.h"
#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "support/def_error_line.h"

using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;
using testlog::DefErrLine;

namespace {

using Record = std::vector<std::pair<std::string, std::string>>;

// Each test starts and ends with the static CNameList cursor at 0, since that cursor is shared by
// all name lists and OpenNextData moves it.
class DbLinkTest : public runtest::InTempDir {
protected:
    void SetUp() override {
        runtest::InTempDir::SetUp();
        CNameList::ResetCursor();
    }
    void TearDown() override {
        CNameList::ResetCursor();
        runtest::InTempDir::TearDown();
    }

    // Reads a DBLINKDEF block (the lines after the command, up to and with
    // its ">") into link, the way the definition reader hands them over.
    void Define(CdbDbLink& link, std::initializer_list<std::string> lines) {
        // The link is pushed as the parser's current object and each line is fed in turn. Line
        // numbers restart at 1 on every call, and definition errors are logged with them.
        CDefParser p;
        p.SetFileName("test.def");
        p.PushObj(&link);
        int n = 0;
        for (const std::string& line : lines) {
            p.SetLine(line);
            p.SetLineNo(++n);
            p.Step();
        }
    }

    // The items of the current record, read as a block reads them.
    Record Items(CdbDbLink& link) {
        // Resets the item cursor first, so the items always start at the record's first item. Each
        // value pointer is copied into a std::string right away.
        Record r;
        link.ResetItemCursor();
        std::string name;
        const char* value = nullptr;
        while (link.GetNextItem(name, &value)) r.emplace_back(name, value);
        return r;
    }

    // Every record of the open data, as the page loop reads them.
    std::vector<Record> ReadAll(CdbDbLink& link) {
        // Follows the page loop's order: count the record, and stop if IncRecNo reports MAXREC
        // passed. Then read the head, then the items, then advance. The cap of 100 records guards
        // against a link that never ends.
        std::vector<Record> all;
        while (!link.IsEof() && all.size() < 100) {
            if (link.IncRecNo()) break;
            int pageNo = 0;
            link.ResetItemCursor();
            link.ReadRecHead(&pageNo);
            all.push_back(Items(link));
            link.NextRecord();
        }
        return all;
    }

    // OpenNextData takes the next name from this list each time it opens a file.
    std::unique_ptr<CNameList> Files(std::initializer_list<std::string> names) {
        auto list = std::make_unique<CNameList>();
        for (const std::string& n : names) list->AddName(n);
        return list;
    }
};

TEST_F(DbLinkTest, Csv1RecordsWithQuotesEscapesAndSkippedColumns) {
    CdbDbLink link;
    // Empty entries in ITEM skip a column. NOTE on the following line adds one more item, and the
    // expected records show it as the fifth column.
    Define(link, {"NAME=PEOPLE", "FILETYPE=CSV1(,\"5)", "ITEM=ID,NAME,,CITY,", "NOTE", ">"});
    EXPECT_STREQ(link.GetNamePtr(), "PEOPLE");
    auto files = Files({recdata_test::DataPath("people.csv")});
    ASSERT_EQ(link.OpenNextData(files.get()), 0);
    const std::vector<Record> expected = {
        {{"ID", "001"}, {"NAME", "山田 太郎"}, {"CITY", "東京"}, {"NOTE", "He said \"hi\""}},
        {{"ID", "002"}, {"NAME", "鈴木, 花子"}, {"CITY", "大阪"}, {"NOTE", "C:\\data"}},
        {{"ID", "003"}, {"NAME", "佐藤"}, {"CITY", ""}, {"NOTE", ""}},
        {{"ID", "004"}, {"NAME", ""}, {"CITY", ""}, {"NOTE", ""}},
    };
    EXPECT_EQ(ReadAll(link), expected);
    // The link's record counter and g_ErrLog.m_Recnum both stand at the number of records read;
    // the empty log shows no record was refused.
    EXPECT_EQ(link.GetRecNo(), 4);
    EXPECT_EQ(g_ErrLog.m_Recnum, 4);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "");
}

TEST_F(DbLinkTest, Csv2ColumnsAreCountedFromTheFirstItem) {
    CdbDbLink link;
    // Columns 1, 2 and 4 are read into A, B and C, so C is "d". The short second line gives C as
    // "".
    Define(link, {"FILETYPE=CSV2(;_1,2,4)", "ITEM=A,B,C", ">"});
    link.SetText("a;b;c;d;e\nf;g\n");
    EXPECT_EQ(ReadAll(link), (std::vector<Record>{{{"A", "a"}, {"B", "b"}, {"C", "d"}},
                                                  {{"A", "f"}, {"B", "g"}, {"C", ""}}}));
}

TEST_F(DbLinkTest, FixedTypesSliceMultiByteRecordsWithLineEnds) {
    // 3 bytes of id, 12 of name, 6 of city, CR LF: 23 bytes a record.
    const std::vector<Record> expected = {
        {{"ID", "001"}, {"NAME", "山田太郎"}, {"CITY", "東京"}},
        {{"ID", "002"}, {"NAME", "鈴木"}, {"CITY", "大阪"}},
        {{"ID", "003"}, {"NAME", ""}, {"CITY", "名古"}},
    };
    struct Case {
        const char* fileType;
        const char* items;
    };
    const Case cases[] = {
        {"FIXED2(23,1-3,4-12,16-6)", "ID,NAME,CITY"},
        {"FIXED3(23,3)", "ID-1-3,NAME-4-12,CITY-16-6"},
        // FIXED1 items run to the next position; the entry after each name
        // only closes its slice.
        {"FIXED1(23,0,3,3,15,15,21)", "ID,,NAME,,CITY,"},
    };
    for (const Case& c : cases) {
        CdbDbLink link;
        Define(link, {std::string("FILETYPE=") + c.fileType, std::string("ITEM=") + c.items, ">"});
        auto files = Files({recdata_test::DataPath("people.dat")});
        // Each case opens a new list, so the shared cursor is reset before the open.
        CNameList::ResetCursor();
        ASSERT_EQ(link.OpenNextData(files.get()), 0) << c.fileType;
        EXPECT_EQ(ReadAll(link), expected) << c.fileType;
    }
}

TEST_F(DbLinkTest, FixedEdgeCasesAndNullMode) {
    CdbDbLink f2;
    // Slice 4-2 covers "DE"; the trailing blanks of the record lie outside every item.
    Define(f2, {"FILETYPE=FIXED2(10,1-3,4-2)", "ITEM=X,Y", ">"});
    f2.SetText("ABCDE     ");
    EXPECT_EQ(Items(f2), (Record{{"X", "ABC"}, {"Y", "DE"}}));

    CdbDbLink f1;
    // The empty second name skips bytes 3..5 ("XX"), and B runs from 5 to the record length.
    Define(f1, {"FILETYPE=FIXED1(10,0,3,5)", "ITEM=A,,B", ">"});
    f1.SetText("aaaXXbbbbb");
    EXPECT_EQ(Items(f1), (Record{{"A", "aaa"}, {"B", "bbbbb"}}));

    // NULLMODE bit 0: trailing blanks, then trailing zeros, go.
    g_PrgMode.m_cNullMode = 1;
    CdbDbLink zeros;
    Define(zeros, {"FILETYPE=FIXED2(16,1-6,7-5,12-5)", "ITEM=P,Q,R", ">"});
    zeros.SetText("001200000  12 0 ");
    // P, Q and R get the same three slices traced in the buffer file cases: "001200" becomes
    // "0012", "00000" becomes "", and "12 0 " becomes "12 ".
    EXPECT_EQ(Items(zeros), (Record{{"P", "0012"}, {"Q", ""}, {"R", "12 "}}));
}

TEST_F(DbLinkTest, LeadingEndOfFileMarkGivesOneEmptyRecord) {
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "ITEM=ID,V", ">"});
    // A file whose first byte is the 0x1A mark still yields one record, with all fields empty,
    // before the end.
    auto files = Files({recdata_test::DataPath("leading_1a.csv")});
    ASSERT_EQ(link.OpenNextData(files.get()), 0);
    EXPECT_FALSE(link.IsEof());
    EXPECT_EQ(Items(link), (Record{{"ID", ""}, {"V", ""}}));
    link.NextRecord();
    EXPECT_TRUE(link.IsEof());
}

TEST_F(DbLinkTest, KeysJoinFieldsAndGoThroughTheKeyTable) {
    const std::string table = recdata_test::DataPath("keys.tbl");
    CdbDbLink link;
    // The key takes K1 and K2 in REFNAME order and looks the joined string up in the key table
    // named by FNAME.
    Define(link, {"FILETYPE=CSV1(,\"3)", "<DEFITEM", "REFNAME=K1", "REFNAME=K2", "FNAME=" + table, ">",
                  "ITEM=K1,K2,V", ">"});
    ASSERT_TRUE(link.HasDefItem());
    link.SetText("A,9,first\nB,1,second\n東,x,third\nC,3,fourth\n,,blank\n");
    std::string key;
    // Each record whose key is found is laid out (counted) and passed, as a
    // run does.
    auto layOut = [&] {
        // Counting the record before advancing keeps the record number in step, so a refused key
        // is logged with the right number.
        link.IncRecNo();
        link.NextRecord();
    };
    EXPECT_EQ(link.GetDefItemName(key), 0);
    EXPECT_EQ(key, "BLK_A") << "A9 matches A?";
    // Reading the key leaves the item cursor alone: the same record's items still read in full.
    EXPECT_EQ(Items(link), (Record{{"K1", "A"}, {"K2", "9"}, {"V", "first"}})) << "key reading leaves the items";
    layOut();
    EXPECT_EQ(link.GetDefItemName(key), 0);
    EXPECT_EQ(key, "BLK_B1");
    layOut();
    EXPECT_EQ(link.GetDefItemName(key), 0) << "'?' matches one byte: 東 is three";
    EXPECT_EQ(key, "BLK_EAST") << "東x is 4 bytes, 東? is 4 bytes";
    layOut();
    // "C3" is not in the table. The record is logged under number 4 and skipped, so the next call
    // reads the fifth record.
    EXPECT_EQ(link.GetDefItemName(key), kDbErrKeyNotFound);
    // The record was skipped and reported with its own number: the next
    // key is that of the fifth record.
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              Cp932("［実行エラー］レコード番号:4, キーの値：:C3が見つかりません\r\n"));
    // The fifth record's two empty fields key as two blanks, which are not in the table either,
    // and it is logged as record 5.
    EXPECT_EQ(link.GetDefItemName(key), kDbErrKeyNotFound) << "empty fields key as one blank each";
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("［実行エラー］レコード番号:4, キーの値：:C3が見つかりません\r\n"
                                           "［実行エラー］レコード番号:5, キーの値：:  が見つかりません\r\n"));
    // With no records left, the key reader reports the data end.
    EXPECT_EQ(link.GetDefItemName(key), kDbDataEnd);
}

TEST_F(DbLinkTest, KeysOfFixedRecordsKeepTheirWidth) {
    CdbDbLink link;
    // REFNAME order is C, A, B, not the order of the items.
    Define(link, {"FILETYPE=FIXED2(8,1-2,3-3,6-3)", "<DEFITEM", "REFNAME=C", "REFNAME=A", "REFNAME=B", ">",
                  "ITEM=A,B,C", ">"});
    link.SetText("AA   CC " "XXYYYZZZ");
    std::string key;
    EXPECT_EQ(link.GetDefItemName(key), 0);
    // "AA   CC " gives C="CC", A="AA" and an empty B of 3 bytes, which adds 3 blanks: "CC" + "AA"
    // + "   ".
    EXPECT_EQ(key, "CCAA   ") << "an empty slice adds blanks for its length";
    link.NextRecord();
    EXPECT_EQ(link.GetDefItemName(key), 0);
    EXPECT_EQ(key, "ZZZXXYYY");
    link.NextRecord();
    EXPECT_EQ(link.GetDefItemName(key), kDbDataEnd);
}

TEST_F(DbLinkTest, RecordLengthFarBeyondTheDataCostsOnlyTheData) {
    // FIXED1(2147483647,0,4,4) over a 22-byte file: the second slice ends
    // with the data, and the next record is the end of the data.
    WriteFile("huge.dat", "ABCD0123456789abcdefgh");
    CdbDbLink link;
    Define(link, {"FILETYPE=FIXED1(2147483647,0,4,4)", "ITEM=A,,B", ">"});
    auto files = Files({"huge.dat"});
    ASSERT_EQ(link.OpenNextData(files.get()), 0);
    EXPECT_EQ(ReadAll(link), (std::vector<Record>{{{"A", "ABCD"}, {"B", "0123456789abcdefgh"}}}));

    // An empty key slice keeps its width only as far as a real record could
    // reach.
    CdbDbLink keyed;
    // The K slice starts at byte 30 of 22-byte data and is empty. Its width in the key is capped
    // at kMaxLineBytes blanks instead of its declared length, and nothing is logged.
    Define(keyed, {"FILETYPE=FIXED2(2147483647,1-4,30-2147483000)", "<DEFITEM", "REFNAME=K", ">", "ITEM=A,K", ">"});
    auto again = Files({"huge.dat"});
    CNameList::ResetCursor();
    ASSERT_EQ(keyed.OpenNextData(again.get()), 0);
    std::string key;
    EXPECT_EQ(keyed.GetDefItemName(key), 0);
    EXPECT_EQ(key, std::string(static_cast<size_t>(CdbBufFile::kMaxLineBytes), ' '));
    EXPECT_FALSE(std::filesystem::exists("ERR_u.LOG"));
}

TEST_F(DbLinkTest, DataPastTheBoundIsReportedOnce) {
    // One byte past the bound, so the second record is an over-long line.
    const std::string longField(static_cast<size_t>(CdbBufFile::kMaxLineBytes) + 1, 'x');
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "<DEFITEM", "REFNAME=K", ">", "ITEM=K,V", ">"});
    link.SetText("k1,v1\n" + longField + ",v2\nk3,v3\n");
    std::string key;
    EXPECT_EQ(link.GetDefItemName(key), 0);
    link.NextRecord();
    // The two increments bring the record counter to 2, the number the report must name.
    link.IncRecNo();
    link.IncRecNo();
    // The over-long record gives the negated data-error level and ends the data.
    EXPECT_EQ(link.GetDefItemName(key), -kDbLevelDataError);
    EXPECT_TRUE(link.IsEof());
    EXPECT_EQ(link.GetDefItemName(key), kDbDataEnd);  // the data has ended there
    // The data error was already reported when the key was read, so none is left to take, and the
    // log holds one line.
    EXPECT_EQ(link.TakeDataError(), 0);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("［実行エラー］レコード番号:2, データ:16MBを越える行または項目があります\r\n"));
}

TEST_F(DbLinkTest, ADeviceIsNoDataFile) {
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "ITEM=K,V", ">"});
    auto files = Files({"/dev/zero"});
    // A device is refused at open with -1221 and an open error naming the file.
    EXPECT_EQ(link.OpenNextData(files.get()), -1221);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] データ / FileName:/dev/zero\r\n"));
}

TEST_F(DbLinkTest, EndOfDataAnswersTwoForEveryRecordType) {
    for (const char* type : {"FIXED2(4,1-2)", "CSV1(,\"1)"}) {
        CdbDbLink link;
        Define(link, {std::string("FILETYPE=") + type, "<DEFITEM", "REFNAME=K", ">", "OUTITEM", "REFNAME=K",
                      ">", "ITEM=K", ">"});
        // The fixed record is "ab" plus CR LF, four bytes, and its key slice 1-2 is "ab".
        link.SetText(std::string(type).starts_with("CSV") ? "ab\n" : "ab\r\n");
        std::string key;
        EXPECT_EQ(link.GetDefItemName(key), 0) << type;
        EXPECT_EQ(key, "ab") << type;
        link.NextRecord();
        EXPECT_TRUE(link.IsEof()) << type;
        // After the last record, key and output-name reading both return kDbDataEnd, the same code
        // for fixed and CSV records.
        EXPECT_EQ(link.GetDefItemName(key), kDbDataEnd) << type;
        EXPECT_EQ(link.GetOutFileName(key), kDbDataEnd) << type;
    }
}

TEST_F(DbLinkTest, FieldsOfAnyLengthInKeysAndNames) {
    // Five key fields of 3,000 bytes each, and an output name of 5,000.
    const std::string big(3000, 'k');
    const std::string outName(5000, 'n');
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,_6)", "<DEFITEM", "REFNAME=A", "REFNAME=B", "REFNAME=C", "REFNAME=D",
                  "REFNAME=E", "REFNAME=F", ">", "OUTITEM", "REFNAME=O", ">", "ITEM=A,B,C,D,E,O", ">"});
    EXPECT_EQ(ReadFile("ERR_u.LOG"), DefErrLine("test.def", 8, ATR_REFNAME, "REFNAME=F")) << "a sixth key item";
    link.SetText(big + "," + big + "," + big + "," + big + "," + big + "," + outName + "\n");
    std::string key;
    EXPECT_EQ(link.GetDefItemName(key), 0);
    EXPECT_EQ(key, big + big + big + big + big);
    std::string name;
    EXPECT_EQ(link.GetOutFileName(name), 0);
    EXPECT_EQ(name, outName);

    // Page number and page end of any length, in fixed records too.
    CdbDbLink fixed;
    Define(fixed, {"FILETYPE=FIXED2(4000,1-2000,2001-2000)", "NONBITEM=PNO", "PGENDITEM", "FNAME=END", ">",
                   "ITEM=PNO,END", ">"});
    // The page number item is 2000 bytes: 1996 blanks and then "1234".
    fixed.SetText(std::string(1996, ' ') + "1234" + std::string(2000, 'e'));
    int pageNo = 0;
    EXPECT_EQ(fixed.ReadRecHead(&pageNo), 0);
    EXPECT_EQ(pageNo, 1234);
}

TEST_F(DbLinkTest, OutputNamesStayInsideTheOutputFolder) {
    struct Case {
        std::string value;
        int result;
        std::string name;
    };
    // Names are trimmed, and relative paths with '/' or '\' separators are accepted. Refused are:
    // ".." as a path part, absolute and UNC paths, drive prefixes, "." as a path part and a
    // trailing separator. Dots inside a longer part, as in "..." or "a..b", are allowed.
    const Case cases[] = {
        {"  page001  ", 0, "page001"},
        {"sub/page 2", 0, "sub/page 2"},
        {"sub\\page3", 0, "sub\\page3"},
        {"..", kDbErrOutName, ""},
        {"../up", kDbErrOutName, ""},
        {"a/../../up", kDbErrOutName, ""},
        {"a\\..\\..\\up", kDbErrOutName, ""},
        {"/etc/passwd", kDbErrOutName, ""},
        {"\\\\server\\share", kDbErrOutName, ""},
        {"C:\\out\\x", kDbErrOutName, ""},
        {"c:x", kDbErrOutName, ""},
        {".", kDbErrOutName, ""},
        {"sub/.", kDbErrOutName, ""},
        {"sub/", kDbErrOutName, ""},
        {"...", 0, "..."},
        {"a..b", 0, "a..b"},
        {"名前..utf", 0, "名前..utf"},
    };
    // Collects the log lines the refused cases should write, in case order.
    std::string refused;  // the error log
    for (const Case& c : cases) {
        if (c.result != 0) {
            // The value as read: a doubled backslash inside quotes is one.
            std::string read = c.value;
            // Removes one backslash of each doubled pair, moving past the one that stays.
            for (size_t p = 0; (p = read.find("\\\\", p)) != std::string::npos; ++p) read.erase(p, 1);
            refused += Cp932("［実行エラー］レコード番号:1, 出力ファイル名が不正です:") + read + "\r\n";
        }
        CdbDbLink link;
        Define(link, {"FILETYPE=CSV1(,\"2)", "OUTITEM", "REFNAME=OUT", ">", "ITEM=V,OUT", ">"});
        // The value is quoted, so separators and backslashes inside it go through the quote and
        // escape rules.
        link.SetText("v1,\"" + c.value + "\"\nv2,next\n");
        // A refused name leaves the output empty, so "stale" shows it is cleared.
        std::string name = "stale";
        EXPECT_EQ(link.GetOutFileName(name), c.result) << c.value;
        EXPECT_EQ(name, c.name) << c.value;
        if (c.result != 0) {
            // The bad record was skipped and reported.
            EXPECT_EQ(link.GetOutFileName(name), 0) << c.value;
            EXPECT_EQ(name, "next");
        }
    }
    EXPECT_EQ(ReadFile("ERR_u.LOG"), refused);
}

TEST_F(DbLinkTest, EmptyOutputNameIsAnErrorInFixedAndCsvRecords) {
    for (const char* type : {"FIXED2(6,1-3,4-3)", "CSV1(,\"2)"}) {
        CdbDbLink link;
        Define(link, {std::string("FILETYPE=") + type, "OUTITEM", "REFNAME=OUT", ">", "ITEM=V,OUT", ">"});
        // Two refused records and a good one for each type; blanks alone trim to nothing and count
        // as empty.
        link.SetText(std::string(type).starts_with("CSV") ? "v1,\nv2,  \nv3,p3\n" : "v1    " "v2    " "v3 p3 ");
        std::string name;
        EXPECT_EQ(link.GetOutFileName(name), kDbErrOutName) << type;
        EXPECT_EQ(link.GetOutFileName(name), kDbErrOutName) << type << ": blanks only";
        EXPECT_EQ(link.GetOutFileName(name), 0) << type;
        EXPECT_EQ(name, "p3") << type;
    }
    // Each refused record with its own number.
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("［実行エラー］レコード番号:1, 出力ファイル名がnullです:\r\n") +
                                         Cp932("［実行エラー］レコード番号:2, 出力ファイル名がnullです:\r\n") +
                                         Cp932("［実行エラー］レコード番号:1, 出力ファイル名がnullです:\r\n") +
                                         Cp932("［実行エラー］レコード番号:2, 出力ファイル名がnullです:\r\n"));
}

TEST_F(DbLinkTest, PageNumberAndPageEndFromTheRecord) {
    for (const char* type : {"FIXED2(8,1-3,4-3,7-2)", "CSV1(,\"3)"}) {
        CdbDbLink link;
        Define(link, {std::string("FILETYPE=") + type, "NONBITEM=PNO", "PGENDITEM", "FNAME=END", ">",
                      "ITEM=PNO,V,END", ">"});
        const bool csv = std::string(type).starts_with("CSV");
        // In the fixed layout, PNO is bytes 1-3, V is 4-6 and END is 7-8, giving " 12", "a" and
        // "x" for the first record.
        link.SetText(csv ? " 12,a,x\n7,b,\n,c,y\n" : " 12a  x " "7  b    " "   c  y ");
        int pageNo = -1;
        EXPECT_EQ(link.ReadRecHead(&pageNo), 0) << type;
        EXPECT_EQ(pageNo, 12) << type;
        // The item keeps its leading blank while the page number is read as 12.
        EXPECT_EQ(Items(link), (Record{{"PNO", csv ? " 12" : " 12"}, {"V", "a"}, {"END", "x"}})) << type;
        link.NextRecord();
        // An empty page-end field asks for a new page with kDbPageEnd, and the page number is
        // still read.
        EXPECT_EQ(link.ReadRecHead(&pageNo), kDbPageEnd) << type << ": an empty page-end field";
        EXPECT_EQ(pageNo, 7) << type;
        link.NextRecord();
        EXPECT_EQ(link.ReadRecHead(&pageNo), 0) << type << ": an empty page number reads as 0";
        EXPECT_EQ(pageNo, 0) << type;
        link.NextRecord();
        EXPECT_TRUE(link.IsEof()) << type;
    }
}

TEST_F(DbLinkTest, EmptyOrMissingLastFieldOfALastLineWithoutLineEnd) {
    // The last record's last field is empty, or missing from a short
    // record; a data file may or may not end in a line end. Either way the
    // field reads as empty: the record asks for a page end, keys as a blank
    // or has an empty output name, and is not taken for the end of the data.
    const std::string datas[] = {"1,p,x\n2,q,\n", "1,p,x\n2,q,", "1,p,x\n2,q\n", "1,p,x\n2,q"};
    for (const std::string& data : datas) {
        SCOPED_TRACE(data);

        CdbDbLink head;
        Define(head, {"FILETYPE=CSV1(,\"3)", "NONBITEM=PNO", "PGENDITEM", "FNAME=END", ">", "ITEM=PNO,V,END", ">"});
        head.SetText(data);
        int pageNo = 0;
        EXPECT_EQ(head.ReadRecHead(&pageNo), 0);
        head.NextRecord();
        EXPECT_EQ(head.ReadRecHead(&pageNo), kDbPageEnd);
        EXPECT_EQ(pageNo, 2);

        CdbDbLink keyed;
        Define(keyed, {"FILETYPE=CSV1(,\"3)", "<DEFITEM", "REFNAME=V", "REFNAME=K", ">", "ITEM=N,V,K", ">"});
        keyed.SetText(data);
        std::string key;
        keyed.NextRecord();
        EXPECT_EQ(keyed.GetDefItemName(key), 0);
        // K is empty or missing and keys as one blank after "q".
        EXPECT_EQ(key, "q ");

        CdbDbLink named;
        Define(named, {"FILETYPE=CSV1(,\"3)", "OUTITEM", "REFNAME=OUT", ">", "ITEM=N,V,OUT", ">"});
        named.SetText(data);
        std::string name;
        named.NextRecord();
        // The missing output name is refused as empty, not taken for the end of the data.
        EXPECT_EQ(named.GetOutFileName(name), kDbErrOutName);
    }
    // A record that has not begun is no record: the end of the data.
    CdbDbLink keyed;
    Define(keyed, {"FILETYPE=CSV1(,\"2)", "<DEFITEM", "REFNAME=K", ">", "ITEM=V,K", ">"});
    // One record, already passed by NextRecord.
    keyed.SetText("a,b\n");
    keyed.NextRecord();
    std::string key;
    EXPECT_EQ(keyed.GetDefItemName(key), kDbDataEnd);
}

// A page number in column 1 is read like any other column.
TEST_F(DbLinkTest, PageNumberInTheFirstColumnIsRead) {
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "NONBITEM=PNO", "ITEM=PNO,V", ">"});
    link.SetText("5,a\n");
    int pageNo = 0;
    EXPECT_EQ(link.ReadRecHead(&pageNo), 0);
    EXPECT_EQ(pageNo, 5);
}

TEST_F(DbLinkTest, RecordCountersBegRecAndMaxRec) {
    CdbDbLink link;
    // MAXREC=2 with BEGREC=2: the first record lies before the start and the third passes the
    // maximum.
    Define(link, {"FILETYPE=CSV1(,\"1)", "MAXREC=2", "BEGREC=2", "ITEM=V", ">"});
    EXPECT_EQ(link.GetMaxRec(), 2);
    EXPECT_TRUE(link.IsBeforeBegRec());
    EXPECT_EQ(link.IncRecNo(), 0);
    EXPECT_TRUE(link.IsBeforeBegRec());
    EXPECT_EQ(link.IncRecNo(), 0);
    EXPECT_FALSE(link.IsBeforeBegRec());
    // IncRecNo still counts the third record, as g_ErrLog.m_Recnum shows, while it reports the
    // maximum passed.
    EXPECT_EQ(link.IncRecNo(), 1) << "the third record passes MAXREC";
    EXPECT_EQ(g_ErrLog.m_Recnum, 3);

    link.ResetRecInPage();
    // The records-on-page counter returns its new value on each increment and runs apart from the
    // record counter.
    EXPECT_EQ(link.IncRecInPage(), 1);
    EXPECT_EQ(link.IncRecInPage(), 2);
    EXPECT_EQ(link.IncRecInPage(), 3);
    EXPECT_EQ(link.GetRecNo(), 3) << "records on the page leave the record counter";
    link.ResetRecInPage();
    EXPECT_EQ(link.GetRecInPage(), 0);

    CdbDbLink defaults;
    // A link never defined reports a maximum of 10000000 and a start of 0.
    EXPECT_EQ(defaults.GetMaxRec(), 10000000);
    EXPECT_EQ(defaults.GetBegRec(), 0);
    std::string name = "stale";
    // This is the configured link, which has no OUTITEM: the name is cleared and 0 returned.
    EXPECT_EQ(link.GetOutFileName(name), 0) << "no OUTITEM, no name";
    EXPECT_EQ(name, "");
}

TEST_F(DbLinkTest, CodeConversionOfItemValues) {
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "EXGCODE", "FNAME=" + recdata_test::DataPath("exgcode.tbl"), ">",
                  "ITEM=A,B", ">"});
    ASSERT_NE(link.GetExgCodeTable(), nullptr);
    link.SetText("xAy,髙橋\xE2\x80\x94\xE2\x80\x95\n");
    // Each item value passes through the EXGCODE table. The expected values show its replacements
    // inside the text, and a sequence the table does not list stays as read.
    EXPECT_EQ(Items(link), (Record{{"A", "x[A]y"}, {"B", "高橋-\xE2\x80\x95"}}));
}

TEST_F(DbLinkTest, SeveralDataFilesInARow) {
    recdata_test::ScratchDir dir;
    // Two readable files and then a path that does not exist.
    auto files = Files({dir.Write("a.csv", "a1\na2\n"), dir.Write("b.csv", "b1\n"), dir.Path("missing.csv")});
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"1)", "ITEM=V", ">"});
    std::vector<std::string> seen;
    for (int file = 0; file < 2; ++file) {
        ASSERT_EQ(link.OpenNextData(files.get()), 0);
        // A second open while a file is open returns 0 and keeps the same file instead of taking
        // the next name.
        EXPECT_EQ(link.OpenNextData(files.get()), 0) << "an open file stays";
        for (const Record& r : ReadAll(link)) seen.push_back(r[0].second);
        // CloseData lets the next OpenNextData take the following name.
        link.CloseData();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_EQ(link.GetRecNo(), 3) << "the counter runs over all files";
    // The third name is missing: the open fails with -1221 and the log names the path.
    EXPECT_EQ(link.OpenNextData(files.get()), -1221);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] データ / FileName:") + dir.Path("missing.csv") + "\r\n");
}

TEST_F(DbLinkTest, RecordsFromMemoryTakeNoDataFileName) {
    auto files = Files({"first.csv", "second.csv"});
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"2)", "ITEM=A,B", ">"});
    link.SetText("1,\"x,y\"\r\n2,z");
    // SetText puts the link in memory mode. CR LF, a quoted separator and a last line without LF
    // are read as from a file.
    EXPECT_TRUE(link.IsInMemory());
    ASSERT_EQ(link.OpenNextData(files.get()), 0);
    EXPECT_EQ(ReadAll(link), (std::vector<Record>{{{"A", "1"}, {"B", "x,y"}}, {{"A", "2"}, {"B", "z"}}}));
    // The open took no name from the list, so the cursor is still 0 and nothing was logged.
    EXPECT_EQ(CNameList::GetCursor(), 0);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "");

    CdbDbLink none;
    Define(none, {"FILETYPE=CSV1(,\"2)", "ITEM=A,B", ">"});
    // A null text reads as empty data: every item is "".
    none.SetText(static_cast<const char*>(nullptr));
    EXPECT_EQ(Items(none), (Record{{"A", ""}, {"B", ""}}));
}

TEST_F(DbLinkTest, ReferencesShareOneLinkAndEachOwnsItsHandle) {
    auto link = std::make_unique<CdbDbLink>();
    Define(*link, {"NAME=L", "FILETYPE=CSV1(,\"1)", "ITEM=V", ">"});
    // The taken flag is set before cloning and shows up in the clone.
    link->SetTaken();
    std::unique_ptr<CdbDefBase> second(link->Clone());
    std::unique_ptr<CdbDefBase> third(link->Clone());
    auto* a = dynamic_cast<CdbDbLink*>(second.get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(second.get(), link.get());
    // Clone returns a new handle over the same state, so name, flag, record position and counter
    // are shared.
    EXPECT_TRUE(a->SharesStateWith(*link));
    EXPECT_STREQ(a->GetNamePtr(), "L");
    EXPECT_TRUE(a->IsTaken());

    link->SetText("r1\nr2\nr3\n");
    EXPECT_EQ(Items(*a)[0].second, "r1");
    link->NextRecord();
    // Advancing through the original moves the record the clone reads.
    EXPECT_EQ(Items(*a)[0].second, "r2") << "all references advance the same record";
    link->IncRecNo();
    EXPECT_EQ(a->GetRecNo(), 1);
    // Each owner deletes its own handle; the state lives on in the others.
    link.reset();
    second.reset();
    auto* b = dynamic_cast<CdbDbLink*>(third.get());
    b->NextRecord();
    EXPECT_EQ(Items(*b)[0].second, "r3");
}

TEST_F(DbLinkTest, SubBlockHandshakeBelongsToOneLink) {
    CdbDbLink first;
    Define(first, {"FILETYPE=CSV1(,\"2)", "PGENDITEM", "FNAME=END", ">", "ITEM=V,END", ">"});
    // The next link's FNAME, outside any sub-block, is ignored, and its
    // REFNAME is a definition error.
    CdbDbLink second;
    Define(second, {"FNAME=V", "REFNAME=V", "FILETYPE=CSV1(,\"2)", "ITEM=V,END", ">"});
    second.SetText("a,\n");
    int pageNo = 0;
    // The second link has no page-end item, so its empty last field asks for no new page.
    EXPECT_EQ(second.ReadRecHead(&pageNo), 0) << "no page-end item";
    EXPECT_FALSE(second.HasOutItem());
    EXPECT_EQ(ReadFile("ERR_u.LOG"), DefErrLine("test.def", 2, ATR_REFNAME, "REFNAME=V"));
    first.SetText("a,\n");
    // The first link still reports its own page end.
    EXPECT_EQ(first.ReadRecHead(&pageNo), kDbPageEnd);
}

TEST_F(DbLinkTest, DefinitionErrors) {
    CdbDbLink link;
    // ITEM before any FILETYPE is a definition error.
    Define(link, {"ITEM=A", ">"});  // before FILETYPE
    // A 0 start position and a non-numeric count are refused, and an unknown XPOS is logged at its
    // line. Line numbers restart at 1 in this second call.
    Define(link, {"FILETYPE=FIXED2(10,0-3)", "FILETYPE=CSV1(,\"x)", "MAXREC=5", "REC", "ITEMORDER", "XPOS=1"});
    // REC and ITEMORDER are accepted.
    EXPECT_EQ(ReadFile("ERR_u.LOG"),
              DefErrLine("test.def", 1, ATR_ITEM, "ITEM=A") + DefErrLine("test.def", 1, ATR_FILETYPE, "FILETYPE=FIXED2(10,0-3)") +
                  DefErrLine("test.def", 2, ATR_FILETYPE, "FILETYPE=CSV1(,\"x)") +
                  DefErrLine("test.def", 6, ATR_XPOS, "XPOS=1"));
    // With both FILETYPE lines refused, the link keeps no record layout.
    EXPECT_EQ(link.GetFormat().GetType(), kRecNone);
    link.SetText("a,b\n");
    std::string name;
    const char* value = nullptr;
    EXPECT_EQ(link.GetNextItem(name, &value), 0) << "a link without a record layout has no items";
}

TEST_F(DbLinkTest, ItemNamesAndFixedTypeQueries) {
    CdbDbLink link;
    // FIXED3 items carry their own start and length after the name.
    Define(link, {"FILETYPE=FIXED3(10,2)", "ITEM=A-1-5,B-6-5", ">"});
    EXPECT_EQ(link.ChkItemName("A"), 0);
    // Besides the defined items, ChkItemName also accepts "@DUMMY1", and it returns -1 for a name
    // it does not know.
    EXPECT_EQ(link.ChkItemName("@DUMMY1"), 0);
    EXPECT_EQ(link.ChkItemName("C"), -1);
    // A FIXED3 link reports a nonzero fixed type, while a CSV2 link reports 0.
    EXPECT_EQ(link.GetFixedType(), 12);
    CdbDbLink csv;
    Define(csv, {"FILETYPE=CSV2(,\"1,2)", "ITEM=A,B", ">"});
    EXPECT_EQ(csv.GetFixedType(), 0);
}

TEST_F(DbLinkTest, ReadingAgainAfterRewind) {
    // A pattern that does not fit makes the block read the record again.
    CdbDbLink link;
    Define(link, {"FILETYPE=CSV1(,\"3)", "ITEM=A,B,C", ">"});
    link.SetText("1,2,3\n4,5,6\n");
    std::string name;
    const char* value = nullptr;
    link.ResetItemCursor();
    link.GetNextItem(name, &value);
    link.GetNextItem(name, &value);
    // Two items have been read. The rewind puts reading back at the record's start, and the full
    // record reads again.
    link.RewindRecord();
    EXPECT_EQ(Items(link), (Record{{"A", "1"}, {"B", "2"}, {"C", "3"}}));
}

TEST_F(DbLinkTest, KeyOutputNameAndPageNumberReadWhatTheItemReads) {
    // The key, output-name and page-number readers find the field of a CSV
    // record on their own; on random records they read the value that item
    // reading gives for the same column, blanks trimmed, on every record of
    // the data -- the last one too, with or without a line end. Only a
    // record that is no record (the data ends at its start) gives 2.
    const char* pieces[] = {"a", "b", " ", ",", "\"", "\\", "\n", "\r", "\x1A", "あ", "\xE3"};
    // A fixed seed and a linear congruential step make every run draw the same data. Each draw is
    // 15 bits.
    unsigned seed = 2024;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // Removes blanks at both ends; an all-blank string becomes empty.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    for (int round = 0; round < 1500; ++round) {
        std::string data;
        // Up to 13 pieces a round, so records stay short and the data end is met often.
        const int len = static_cast<int>(next() % 14);
        for (int i = 0; i < len; ++i) data += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        for (const std::string column : {"A", "B", "C"}) {
            const size_t col = static_cast<size_t>(column[0] - 'A');
            CdbDbLink link;
            // The same column serves as page number, key and output name, so all three readers can
            // be compared with its item value.
            Define(link, {"FILETYPE=CSV1(,\"3)", "NONBITEM=" + column, "<DEFITEM", "REFNAME=" + column, ">",
                          "OUTITEM", "REFNAME=" + column, ">", "ITEM=A,B,C", ">"});
            link.SetText(data);
            for (int guard = 0; guard < 20 && !link.IsEof(); ++guard) {
                const Record items = Items(link);
                const std::string item = items[col].second;
                const std::string trace = ::testing::PrintToString(data) + " column " + column;
                // Items moved through the record, so it is rewound before the key reader starts.
                link.RewindRecord();
                std::string key;
                const int keyResult = link.GetDefItemName(key);
                // The data end is allowed only where the record has nothing: all three items
                // empty, and the next advance sets the end.
                if (keyResult == kDbDataEnd) {
                    EXPECT_EQ(items, (Record{{"A", ""}, {"B", ""}, {"C", ""}})) << trace;
                    link.NextRecord();
                    EXPECT_TRUE(link.IsEof()) << trace;
                    break;
                }
                ASSERT_EQ(keyResult, 0) << trace;
                // An empty field keys as one blank.
                EXPECT_EQ(key, item.empty() ? " " : item) << trace;
                int pageNo = -1;
                ASSERT_EQ(link.ReadRecHead(&pageNo), 0) << trace;
                // The page number must be what atoi gives for the trimmed item, with 0 for an
                // empty or non-numeric one.
                EXPECT_EQ(pageNo, std::atoi(trim(item).c_str())) << trace;
                std::string name;
                const int nameResult = link.GetOutFileName(name);
                if (trim(item).empty() || !CdbDbLink::IsSafeOutName(trim(item))) {
                    EXPECT_EQ(nameResult, kDbErrOutName) << trace;
                    // A refused name has already skipped the record, so NextRecord is not called.
                    continue;  // the record has been skipped
                }
                EXPECT_EQ(nameResult, 0) << trace;
                EXPECT_EQ(name, trim(item)) << trace;
                link.NextRecord();
            }
        }
    }
}

TEST_F(DbLinkTest, ArbitraryBytesNeverCrashOrHang) {
    // Random records of the bytes that matter to the readers (separators,
    // quotes, backslashes, CR, LF, 0x1A, lead and trail bytes of UTF-8)
    // through every reading operation, for CSV and fixed records.
    const char alphabet[] = {',', '"', '\\', '\r', '\n', 0x1A, ' ', '0', 'a', '.', '/',
                             '\xE3', '\x81', '\x82', '\xC3', '\xF0', '\xFF'};
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 40; ++round) {
        std::string data;
        // Up to 2999 bytes a round, across four record types.
        const int len = static_cast<int>(next() % 3000);
        for (int i = 0; i < len; ++i) data.push_back(alphabet[next() % sizeof alphabet]);
        for (const char* type : {"FILETYPE=CSV1(,\"4)", "FILETYPE=CSV2(,_1,3,4)", "FILETYPE=FIXED2(7,1-3,4-4)",
                                 "FILETYPE=FIXED1(5,0,1,2,3)"}) {
            CdbDbLink link;
            Define(link, {type, "NONBITEM=A", "<DEFITEM", "REFNAME=B", "REFNAME=A", ">", "OUTITEM", "REFNAME=C",
                          ">", "PGENDITEM", "FNAME=D", ">", "ITEM=A,B,C,D", ">"});
            link.SetText(data);
            int guard = 0;
            // The guard of 10000 steps turns a reader stuck on one record into a failure instead
            // of a hang.
            while (!link.IsEof() && ++guard < 10000) {
                std::string key;
                std::string name;
                int pageNo = 0;
                link.GetDefItemName(key);
                // Key and output-name reading can skip refused records and reach the end, so the
                // end is checked after each.
                if (link.IsEof()) break;
                link.GetOutFileName(name);
                // Whatever the bytes, any name that is handed out must pass IsSafeOutName.
                EXPECT_TRUE(name.empty() || CdbDbLink::IsSafeOutName(name));
                if (link.IsEof()) break;
                link.ResetItemCursor();
                link.ReadRecHead(&pageNo);
                Items(link);
                link.NextRecord();
            }
            EXPECT_LT(guard, 10000) << type;
        }
    }
}

}  // namespace
