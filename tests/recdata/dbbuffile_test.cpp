// The record reader: CSV field rules, record ends, fixed slices, buffer
// refills and 64-bit offsets.
#include "recdata/dbbuffile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <optional>
#include <string>
#include <vector>

#include "recdata/recdata_test_util.h"

namespace {

using Fields = std::vector<std::optional<std::string>>;

// Reads n fields in a row and keeps each one as FieldLength() bytes from the returned pointer, so
// the reader's reported length bounds the value rather than a terminator. A null pointer from
// ReadField becomes nullopt, which is how the cases tell the end of the data from an empty field.
Fields ReadFields(CdbBufFile& f, char sep, char quote, int n) {
    Fields out;
    for (int i = 0; i < n; ++i) {
        const char* v = f.ReadField(sep, quote);
        out.push_back(v ? std::optional<std::string>(std::string(v, f.FieldLength())) : std::nullopt);
    }
    return out;
}

// One row of the parameter table: a description for output, the raw bytes, the quote character (0
// for none) and the fields expected in order.
struct CsvCase {
    const char* what;
    std::string record;
    char quote;
    Fields fields;  // the first record read field by field, one past its end
};

// Lets gtest print a failing parameter by its description instead of dumping the struct's bytes.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.what; }

class CsvFieldRules : public ::testing::TestWithParam<CsvCase> {};

// The record goes through SetText with an 8192-byte buffer, so every case fits in memory in one
// piece.
TEST_P(CsvFieldRules, ReadsTheFirstRecord) {
    const CsvCase& c = GetParam();
    CdbBufFile f(8192, 256);
    f.SetText(c.record);
    // Exactly as many fields are asked for as the case lists. The last expected entry probes one
    // read past the record: "" where a record end was met and nullopt where the data ended.
    EXPECT_EQ(ReadFields(f, ',', c.quote, static_cast<int>(c.fields.size())), c.fields) << c.what;
}

TEST_P(CsvFieldRules, ReadsTheSameThroughATinyBuffer) {
    // A 3-byte buffer makes every escape, quote and CR LF straddle a refill.
    const CsvCase& c = GetParam();
    // The record is written to a real file so reading goes through Open and buffer refills instead
    // of SetText.
    recdata_test::ScratchDir dir;
    CdbBufFile f(3, 1);
    ASSERT_EQ(f.Open(dir.Write("d.csv", c.record).c_str()), 0);
    EXPECT_EQ(ReadFields(f, ',', c.quote, static_cast<int>(c.fields.size())), c.fields) << c.what;
}

// Short names that keep the case table below readable; kNull stands for "ReadField returned null".
const char kQ = '"';
const std::nullopt_t kNull = std::nullopt;

// Test names come from the index because the descriptions hold spaces and quotes that gtest names
// may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvFieldRules,
    ::testing::Values(
        CsvCase{"separator inside quotes", "a,\"b,c\",d\n", kQ, {"a", "b,c", "d", ""}},
        CsvCase{"backslash before a quote is a literal quote", "\"x\\\"y\"\n", kQ, {"x\"y", ""}},
        CsvCase{"doubled backslash is one and escapes nothing", "\"p\\\\\",q\n", kQ, {"p\\", "q", ""}},
        CsvCase{"no doubled-quote escape: quotes only toggle", "\"a\"\"b\",c\n", kQ, {"ab", "c", ""}},
        CsvCase{"backslash before another byte stays", "\"a\\b\"\n", kQ, {"a\\b", ""}},
        CsvCase{"quote in the middle of a field toggles", "ab\"c,d\"e,f\n", kQ, {"abc,de", "f", ""}},
        CsvCase{"without quote character backslashes are plain", "a\\\"b,c\n", 0, {"a\\\"b", "c", ""}},
        CsvCase{"without quote character quotes are plain", "\"a,b\"\n", 0, {"\"a", "b\"", ""}},
        CsvCase{"CR is dropped, also inside quotes", "a\r,\"b\rc\"\r\n", kQ, {"a", "bc", ""}},
        CsvCase{"LF ends a quoted field", "\"a\nb\",c\n", kQ, {"a", ""}},
        CsvCase{"fewer fields than asked read as empty", "a,b\n", kQ, {"a", "b", "", ""}},
        CsvCase{"last record without LF", "a,b", kQ, {"a", "b", kNull}},
        CsvCase{"0x1A ends the data inside a field", "a,b\x1A,c\n", kQ, {"a", "b", kNull, kNull}},
        CsvCase{"0x1A ends the data inside quotes", "\"a\x1A\",c\n", kQ, {"a", kNull}},
        CsvCase{"leading 0x1A", "\x1A" "a,b\n", kQ, {kNull, kNull}},
        CsvCase{"empty text", "", kQ, {kNull}},
        CsvCase{"Japanese text", "山田,\"太郎,花子\",東京\n", kQ, {"山田", "太郎,花子", "東京", ""}},
        CsvCase{"cut multi-byte character before the separator", "\xE5\xB1,b\n", kQ, {"\xE5\xB1", "b", ""}},
        CsvCase{"lone lead byte before LF", "a,\xE3\nz\n", kQ, {"a", "\xE3", ""}},
        CsvCase{"trailing backslash at the end of the data", "a\\", kQ, {"a\\", kNull}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return "case" + std::to_string(info.index); });

// The record holds five fields with cut multi-byte sequences, an escaped quote and a quoted
// separator. For each k from 0 to 5 (5 is one past the last field), a fresh reader reads k fields
// and another skips k. Both must then read the same next field.
TEST(CsvSkip, SkippingAgreesWithReadingOnEveryField) {
    // Whatever the bytes, skipping k fields lands where reading k fields
    // does; a lead byte never swallows the separator or the record end.
    const std::string rec = "\xE3,\"\xE3\x81\",\xF0\x9F,\"a\\\"b,c\",\xC3\n";
    for (int k = 0; k <= 5; ++k) {
        CdbBufFile read(8192, 16);
        read.SetText(rec);
        // The k fields read here are thrown away; only the position they leave matters.
        for (int i = 0; i < k; ++i) read.ReadField(',', '"');
        const char* a = read.ReadField(',', '"');
        // A null result is mapped to a marker so the data end compares unequal to an empty field.
        std::string byReading = a ? a : "<null>";

        CdbBufFile skip(8192, 16);
        skip.SetText(rec);
        // SkipFields advances over k fields without returning them, on its own reader so no state
        // carries over.
        skip.SkipFields(',', '"', k);
        const char* b = skip.ReadField(',', '"');
        EXPECT_EQ(b ? std::string(b) : "<null>", byReading) << "field " << k;
    }
}

// SkipFields returns 0 when all k fields lay inside the record, 1 when the LF came first and 2
// when the data ended. Over "a,b\nc": skipping 1 gives 0 and leaves "b". After rewinding, skipping
// 3 meets the LF after two fields and gives 1. On "c", skipping 2 runs into the end of the data
// and gives 2.
TEST(CsvSkip, ReportsRecordEndAndDataEnd) {
    CdbBufFile f(8192, 16);
    f.SetText("a,b\nc");
    EXPECT_EQ(f.SkipFields(',', '"', 1), 0);
    EXPECT_STREQ(f.ReadField(',', '"'), "b");
    f.RewindRecord();
    EXPECT_EQ(f.SkipFields(',', '"', 3), 1);  // the LF comes first
    f.NextRecord(false, 0);
    EXPECT_EQ(f.SkipFields(',', '"', 2), 2);  // the data ends
}

TEST(CsvRecords, NextRecordFindsTheEndOfTheData) {
    struct Case {
        const char* what;
        std::string data;
        int records;  // records before the end of the data shows
    };
    const Case cases[] = {
        {"LF after the last record", "a\nb\n", 2},
        {"no LF after the last record", "a\nb", 2},
        {"CR LF", "a\r\nb\r\n", 2},
        {"0x1A after the last LF", "a\nb\n\x1A", 2},
        {"0x1A inside a record", "a\nb\x1Ax\nc\n", 2},
        {"leading 0x1A: one empty record", "\x1A" "a\n", 1},
        {"empty file: one empty record", "", 1},
    };
    // Every case uses a 4-byte buffer, so record ends and the 0x1A mark cross refills.
    for (const Case& c : cases) {
        CdbBufFile f(4, 4);
        recdata_test::ScratchDir dir;
        ASSERT_EQ(f.Open(dir.Write("d", c.data).c_str()), 0);
        int n = 0;
        // The cap of 10 keeps a reader that never reports the end from hanging the loop. In
        // "a\nb\x1Ax\nc\n" the mark inside "b" ends the data, so "x" and "c" are never counted and
        // the count is 2.
        while (!f.IsEof() && n < 10) {
            ++n;
            f.NextRecord(false, 0);
        }
        EXPECT_EQ(n, c.records) << c.what;
    }
}

// The 100-byte field is far larger than the 8-byte buffer, so by the time the record has been read
// its start has left the buffer. Rewinding must read it from the file again.
TEST(CsvRecords, RewindReadsTheRecordAgainAfterItLeftTheBuffer) {
    recdata_test::ScratchDir dir;
    std::string data = "first,record\n";
    std::string longField(100, 'x');
    data += "k1," + longField + ",end\nnext,one\n";
    CdbBufFile f(8, 4);
    ASSERT_EQ(f.Open(dir.Write("d", data).c_str()), 0);
    // Moves past "first,record" so the long record is the current one.
    f.NextRecord(false, 0);
    EXPECT_EQ(ReadFields(f, ',', '"', 3), (Fields{"k1", longField, "end"}));
    f.RewindRecord();
    EXPECT_EQ(ReadFields(f, ',', '"', 3), (Fields{"k1", longField, "end"}));
    f.RewindRecord();
    // After a second rewind, skipping two fields must land on the third, just as reading them did.
    EXPECT_EQ(f.SkipFields(',', '"', 2), 0);
    EXPECT_STREQ(f.ReadField(',', '"'), "end");
    // Rewinding does not change where the next record begins.
    f.NextRecord(false, 0);
    EXPECT_EQ(ReadFields(f, ',', '"', 2), (Fields{"next", "one"}));
}

// In text mode the reader counts as open, and Open returns 0 without touching the path. After the
// last record, NextRecord returns 1 and the reader is at the end.
TEST(CsvRecords, TextModeOpensNothingAndReadsTheText) {
    CdbBufFile f(4, 4);
    f.SetText("a,b\nc,d\n");
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Open("/no/such/file"), 0);
    EXPECT_EQ(ReadFields(f, ',', '"', 2), (Fields{"a", "b"}));
    f.NextRecord(false, 0);
    EXPECT_EQ(ReadFields(f, ',', '"', 2), (Fields{"c", "d"}));
    EXPECT_EQ(f.NextRecord(false, 0), 1);
    EXPECT_TRUE(f.IsEof());
}

// Open gives -1 for a null name and 1 for a path that cannot be opened, and leaves the reader
// closed.
TEST(FileOpen, ResultCodes) {
    CdbBufFile f(16, 16);
    EXPECT_EQ(f.Open(nullptr), -1);
    EXPECT_EQ(f.Open("/no/such/folder/data.csv"), 1);
    EXPECT_FALSE(f.IsOpen());
}

TEST(FileOpen, OnlyRegularFilesAreData) {
    // A device gives bytes without end, a pipe waits for a writer: neither
    // is opened (and the pipe's open must not wait).
    recdata_test::ScratchDir dir;
    // A named pipe in the scratch folder, next to /dev/zero and the folder itself, which are also
    // not regular files.
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), fifo, dir.Root()}) {
        CdbBufFile f(16, 16);
        // Each of the three is refused with 1, the same code as a missing file.
        EXPECT_EQ(f.Open(name.c_str()), 1) << name;
        EXPECT_FALSE(f.IsOpen()) << name;
    }
}

// Wraps GetSlice. The returned pointer is copied up to its terminator, and null becomes nullopt.
// zeros asks for the NULLMODE trimming of trailing zeros.
std::optional<std::string> Slice(CdbBufFile& f, int from, int to, bool zeros = false) {
    const char* s = f.GetSlice(from, to, zeros);
    return s ? std::optional<std::string>(s) : std::nullopt;
}

// Offsets are zero-based and the end is exclusive, so (0,3) is "ABC". With zeros set, trailing
// blanks go first and then trailing zeros, once each. (10,16) is "001200", which becomes "0012".
// (16,21) is "000  ", which loses its blanks and then its zeros and becomes "". (21,26) is "12 0
// ", which becomes "12 0" and then "12 ", because the blank freed by dropping the zero stays.
// Without zeros, (10,16) keeps "001200".
TEST(FixedRecords, SlicesLoseTrailingBlanksAndWithNullModeZeros) {
    CdbBufFile f(8192, 16);
    f.SetText("ABCDE     001200000  12 0 ");
    EXPECT_EQ(Slice(f, 0, 3), "ABC");
    EXPECT_EQ(Slice(f, 3, 5), "DE");
    EXPECT_EQ(Slice(f, 3, 10), "DE");
    EXPECT_EQ(Slice(f, 5, 10), "");
    EXPECT_EQ(Slice(f, 10, 16, true), "0012");
    EXPECT_EQ(Slice(f, 16, 21, true), "");    // zeros, then blanks
    EXPECT_EQ(Slice(f, 21, 26, true), "12 ");  // blanks first, then zeros, once each
    EXPECT_EQ(Slice(f, 10, 16, false), "001200");
}

TEST(FixedRecords, WithAndWithoutLineEnds) {
    struct Case {
        const char* what;
        std::string data;
        int recLen;
    };
    // recLen counts any line end as part of the record: 8 bytes of data, plus 2 for CR LF or 1 for
    // LF.
    const Case cases[] = {
        {"no line ends", "AAA  111BBB  222CCC  333", 8},
        {"CR LF inside the record length", "AAA  111\r\nBBB  222\r\nCCC  333\r\n", 10},
        {"LF inside the record length", "AAA  111\nBBB  222\nCCC  333\n", 9},
        {"0x1A after the last record", "AAA  111BBB  222CCC  333\x1A", 8},
    };
    for (const Case& c : cases) {
        recdata_test::ScratchDir dir;
        CdbBufFile f(7, 4);  // smaller than a record: every slice reloads
        ASSERT_EQ(f.Open(dir.Write("d", c.data).c_str()), 0);
        std::vector<std::string> got;
        while (!f.IsEof()) {
            auto a = Slice(f, 0, 3);
            auto b = Slice(f, 5, 8);
            ASSERT_TRUE(a && b) << c.what;
            got.push_back(*a + "/" + *b);
            // NextRecord(true, recLen) moves exactly recLen bytes forward and knows no line ends.
            f.NextRecord(true, c.recLen);
        }
        EXPECT_EQ(got, (std::vector<std::string>{"AAA/111", "BBB/222", "CCC/333"})) << c.what;
        // Past the last record a slice returns null rather than an empty string.
        EXPECT_EQ(Slice(f, 0, 3), std::nullopt) << c.what;
    }
}

TEST(FixedRecords, MultiByteCharactersAreSlicedByBytes) {
    // 山田 is 6 bytes, 東京 6 bytes; a 12-byte record without line ends.
    CdbBufFile f(8192, 4);
    f.SetText("山田東京" "太郎大阪");
    EXPECT_EQ(Slice(f, 0, 6), "山田");
    EXPECT_EQ(Slice(f, 6, 12), "東京");
    // Moves exactly 12 bytes, onto the second record.
    f.NextRecord(true, 12);
    EXPECT_EQ(Slice(f, 0, 6), "太郎");
    // There is no third record, so the advance returns 1 and the reader is at the end.
    EXPECT_EQ(f.NextRecord(true, 12), 1);
    EXPECT_TRUE(f.IsEof());
}

// "ABCDEFGHIJXYZ" with 10-byte records: the second record holds only "XYZ". It is still a record,
// not the end, and slices give what exists: "XYZ" for 0..5 and "" past it.
TEST(FixedRecords, ShortLastRecordGivesWhatIsThere) {
    recdata_test::ScratchDir dir;
    CdbBufFile f(4, 4);
    ASSERT_EQ(f.Open(dir.Write("d", "ABCDEFGHIJ" "XYZ").c_str()), 0);
    f.NextRecord(true, 10);
    EXPECT_FALSE(f.IsEof());
    EXPECT_EQ(Slice(f, 0, 5), "XYZ");
    EXPECT_EQ(Slice(f, 5, 10), "");
}

TEST(FixedRecords, RecordLengthFarBeyondTheDataCostsOnlyTheData) {
    // FIXED1(2147483647,0,4,4) over 22 bytes: the second slice reaches to
    // the record length, the data ends after 18 of its bytes.
    recdata_test::ScratchDir dir;
    CdbBufFile f(8192, 256);
    ASSERT_EQ(f.Open(dir.Write("d", "ABCD0123456789abcdefgh").c_str()), 0);
    EXPECT_EQ(Slice(f, 0, 4), "ABCD");
    // The slice asks up to INT_MAX and gets only the 18 bytes that exist.
    EXPECT_EQ(Slice(f, 4, INT_MAX), "0123456789abcdefgh");
    // The field buffer grows only with the bytes actually read, not with the requested record
    // length: it stays under 1 MiB.
    EXPECT_LT(f.Field().capacity(), 1u << 20);
    EXPECT_EQ(f.NextRecord(true, INT_MAX), 1);
    EXPECT_TRUE(f.IsEof());
    // Reaching the end of short data this way is a plain end and not a data error.
    EXPECT_FALSE(f.HasDataError());
}

// A line or slice longer than kMaxLineBytes ends the data with a data error;
// one of exactly that length is read.
TEST(DataBound, LinesAndSlicesPastTheBound) {
    // A line of exactly this many bytes is accepted; one more byte is an error.
    const int64_t bound = CdbBufFile::kMaxLineBytes;
    const std::string atBound(static_cast<size_t>(bound), 'x');
    struct Case {
        const char* what;
        std::string data;
        bool fixed;
        bool readFirst;  // read the first field (slice) before moving on
        bool error;
    };
    const Case cases[] = {
        {"CSV line of exactly the bound", atBound + "\nnext\n", false, true, false},
        {"CSV field one byte past it", atBound + "y\nnext\n", false, true, true},
        {"CSV line past it, fields short", "a,b," + atBound + "\nnext\n", false, true, true},
        {"CSV line past it, skipped unread", "a," + atBound + "\nnext\n", false, false, true},
        {"fixed slice of exactly the bound", atBound + "next", true, true, false},
        {"fixed slice past it", atBound + "ynext", true, true, true},
    };
    recdata_test::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For fixed cases the record covers all but the trailing "next", so the following record's
        // slice 0..4 is "next". CSV cases ignore it.
        const int recLen = static_cast<int>(c.data.size() - (c.fixed ? 4 : 0));
        // Each case runs through a file and through SetText, since both paths must enforce the
        // bound.
        for (bool inMemory : {false, true}) {
            SCOPED_TRACE(inMemory ? "text" : "file");
            CdbBufFile f(8192, 256);
            if (inMemory) f.SetText(c.data);
            else ASSERT_EQ(f.Open(dir.Write("d", c.data).c_str()), 0);
            if (c.readFirst) {
                const char* v = c.fixed ? f.GetSlice(0, recLen) : f.ReadField(',', '"');
                // The first read fails only where the first field or slice is itself past the
                // bound. In "a,b,..." the first field is "a", which is read normally even though
                // the line is too long.
                EXPECT_EQ(v == nullptr, c.error && (c.fixed || c.data[0] == 'x'));
            }
            // Moving on from an over-long record sets the data error and ends the data, and does
            // so only in the error cases.
            f.NextRecord(c.fixed, recLen);
            EXPECT_EQ(f.HasDataError(), c.error);
            EXPECT_EQ(f.IsEof(), c.error);
            const char* next = c.fixed ? f.GetSlice(0, 4) : f.ReadField(',', '"');
            if (c.error) {
                EXPECT_EQ(next, nullptr);
                // The data stays ended, also for a record read again.
                f.RewindRecord();
                EXPECT_TRUE(f.IsEof());
                // A skip after the rewind reports the data end (2) as well.
                EXPECT_EQ(f.SkipFields(',', '"', 1), 2);
                // The field buffer did not grow to the bound while the error was found.
                EXPECT_LT(f.Field().capacity(), static_cast<size_t>(bound));
            } else {
                ASSERT_NE(next, nullptr);
                EXPECT_STREQ(next, "next");
            }
        }
    }
}

TEST(FixedRecords, OffsetsBeyondFourGigabytes) {
    // A sparse file whose records lie beyond 2^32 bytes.
    recdata_test::ScratchDir dir;
    const std::string path = dir.Path("big");
    // Four records of 2,000,000,000 bytes make an 8,000,000,000-byte file. The fourth record
    // starts at 6,000,000,000, past 2^32.
    const int64_t recLen = 2000000000;
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "REC0", 4, 0), 4);
    ASSERT_EQ(::pwrite(fd, "REC3", 4, 3 * recLen), 4);
    // Only the two 4-byte tags are written; ftruncate extends the file, sparsely, to a whole
    // fourth record.
    ASSERT_EQ(::ftruncate(fd, 4 * recLen), 0);
    ::close(fd);

    CdbBufFile f(8192, 4);
    ASSERT_EQ(f.Open(path.c_str()), 0);
    EXPECT_EQ(Slice(f, 0, 4), "REC0");
    for (int i = 0; i < 3; ++i) f.NextRecord(true, static_cast<int>(recLen));
    // The record start must hold the full 64-bit offset 3 * recLen. A 32-bit offset could not
    // reach it, and the slice would not read "REC3".
    EXPECT_EQ(f.RecordStart(), 3 * recLen);
    EXPECT_EQ(Slice(f, 0, 4), "REC3");
    f.RewindRecord();
    // Rewinding at this offset must seek back to the same 64-bit position.
    EXPECT_EQ(Slice(f, 0, 4), "REC3");
    // The fourth advance reaches the file size exactly, so it reports the end.
    EXPECT_EQ(f.NextRecord(true, static_cast<int>(recLen)), 1);
    EXPECT_TRUE(f.IsEof());
}

TEST(CloseData, ReturnsToTheStartAndClearsTheEnd) {
    recdata_test::ScratchDir dir;
    // After a one-record file reaches its end, CloseData clears both the end and the open state. A
    // second Open then reads a new file from its first byte.
    CdbBufFile f(8, 4);
    ASSERT_EQ(f.Open(dir.Write("a", "1\n").c_str()), 0);
    f.NextRecord(false, 0);
    EXPECT_TRUE(f.IsEof());
    f.CloseData();
    EXPECT_FALSE(f.IsEof());
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(f.Open(dir.Write("b", "2,x\n").c_str()), 0);
    EXPECT_EQ(ReadFields(f, ',', '"', 2), (Fields{"2", "x"}));
}

}  // namespace
