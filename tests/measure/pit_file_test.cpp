#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measure/pit_file.h"
#include "measure/pit_fixture.h"
#include "platform/scratch_folder.h"

using pitfixture::Build;
using pitfixture::CellRecord;
using pitfixture::PitSpec;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Record(size_t size, unsigned char seed) {
    std::string r(size, '\0');
    for (size_t i = 0; i < size; ++i) r[i] = static_cast<char>(seed + i * 7);
    return r;
}

struct LayoutCase {
    const char* label;
    PitSpec spec;
    int nameSize;
    bool scrambled;
};

}  // namespace

// Both header layouts, scrambled and plain, with and without a code table:
// the header fields, the names and every record come back exactly.
TEST(PitFile, ReadsEveryLayout) {
    PitSpec newer;
    newer.names = {"MINCHO", "GOTHIC", "MARU"};
    newer.nameSize = 20;

    PitSpec olderScrambled;
    olderScrambled.newLayout = false;
    olderScrambled.codeType = 4;  // code entries of 6 bytes
    olderScrambled.names = {"MINCHO", "GOTHIC"};

    PitSpec olderAscii;
    olderAscii.newLayout = false;
    olderAscii.plain = true;
    olderAscii.fontName = "ASCII";
    olderAscii.codeType = 12;  // no code table, one byte per character
    olderAscii.widthSize = 1;
    olderAscii.codeCount = 96;
    olderAscii.names = {"Times", "Helvetica"};

    const LayoutCase cases[] = {
        {"newer layout, scrambled", newer, 20, true},
        {"older layout, scrambled, 16-byte names", olderScrambled, 16, true},
        {"older layout ASCII, plain, 48-byte names", olderAscii, 48, false},
    };
    ScratchFolder dir;
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        size_t recSize = static_cast<size_t>(c.spec.widthSize) * c.spec.codeCount;
        c.spec.records.clear();
        for (size_t i = 0; i < c.spec.names.size(); ++i)
            c.spec.records.push_back(Record(recSize, static_cast<unsigned char>(0x30 + i)));
        std::string path = dir / "font.pit";
        WriteBytes(path, Build(c.spec));

        CPitFile pit;
        ASSERT_EQ(0, pit.Open(path.c_str()));
        EXPECT_EQ(c.spec.newLayout, pit.Header().IsNewLayout());
        EXPECT_EQ(c.scrambled, pit.IsScrambled());
        EXPECT_EQ(c.spec.codeType, pit.Header().GetCodeType());
        EXPECT_EQ(c.nameSize, pit.Header().GetNameSize());
        EXPECT_EQ(static_cast<int64_t>(recSize), pit.Header().GetRecordSize());
        EXPECT_EQ(c.spec.fontName, pit.Header().GetFontName());
        EXPECT_EQ(c.spec.names, pit.Names());
        // Read out of order: each read seeks to its own record.
        for (size_t i = c.spec.names.size(); i-- > 0;) {
            std::vector<unsigned char> rec;
            ASSERT_EQ(0, pit.ReadPitch(c.spec.names[i].c_str(), rec));
            EXPECT_EQ(Bytes(c.spec.records[i]), rec);
        }
        pit.Close();
    }
}

// The code-entry size of an older-layout file follows its code type.
TEST(PitFile, OlderLayoutCodeEntrySizeByCodeType) {
    const struct { int16_t codeType; int entry; } cases[] = {{12, 1}, {4, 6}, {7, 6}, {10, 6}, {1, 4}, {11, 4}};
    ScratchFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeType);
        PitSpec s;
        s.newLayout = false;
        s.codeType = c.codeType;
        s.names = {"A1", "B2"};
        s.records = {"", Record(188, 9)};
        WriteBytes(dir / "x.pit", Build(s));
        CPitFile pit;
        ASSERT_EQ(0, pit.Open((dir / "x.pit").c_str()));
        EXPECT_EQ(c.entry, pit.Header().GetCodeEntrySize());
        std::vector<unsigned char> rec;
        ASSERT_EQ(0, pit.ReadPitch("B2", rec));
        EXPECT_EQ(Bytes(s.records[1]), rec);
    }
}

// The half-width file drops the style letter of each name; other files and
// a mixed-case spelling of its name keep the names whole.
TEST(PitFile, HalfWidthFileCutsStyleLetters) {
    PitSpec s;
    s.names = {"MINCHOB", "GOTHICHG", "MARUG", "KAISHOE", "GYOSHOA", "SOUEID", "REIC", "FUDEH"};
    s.padByte = '\0';
    const std::vector<std::string> cut = {"MINCHO", "GOTHIC", "MARU", "KAISHOE", "GYOSHO", "SOUEI", "REI", "FUDE"};

    ScratchFolder dir;
    const struct { const char* file; bool halfWidth; } files[] = {
        {"SKPITCH.PIT", true}, {"skpitch.pit", true}, {"SkPitch.pit", false}, {"PITCH.PIT", false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        std::string path = dir / f.file;
        WriteBytes(path, Build(s));
        CPitFile pit;
        ASSERT_EQ(0, pit.Open(path.c_str()));
        EXPECT_EQ(f.halfWidth, pit.IsHalfWidthFile());
        EXPECT_EQ(f.halfWidth ? cut : s.names, pit.Names());
    }
}

TEST(PitFile, TrimNameOfPaddedFields) {
    const struct { std::string field; bool half; std::string name; } cases[] = {
        {std::string("ARIAL   "), false, "ARIAL"},
        {std::string("ARIAL\0\0 \0", 9), false, "ARIAL"},
        {std::string("MINCHOB  "), true, "MINCHO"},
        {std::string("MINCHOB\0\0", 9), true, "MINCHO"},
        // Spaces are passed over before NUL bytes: a space left before the
        // NULs is the last character and nothing is cut.
        {std::string("MINCHOB \0", 9), true, "MINCHOB"},
        {std::string("HG"), true, ""},
        {std::string("G"), true, ""},
        {std::string(""), true, ""},
        {std::string("\0\0\0", 3), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, CPitFile::TrimName(reinterpret_cast<const unsigned char*>(c.field.data()),
                                             c.field.size(), c.half));
    }
}

// Names are compared after trimming; an unknown name, an empty name list
// and a closed reader answer -4.
TEST(PitFile, LookupByTrimmedNameOnly) {
    ScratchFolder dir;
    PitSpec s;
    s.names = {"HELV"};
    s.records = {Record(188, 1)};
    WriteBytes(dir / "a.pit", Build(s));
    CPitFile pit;
    ASSERT_EQ(0, pit.Open((dir / "a.pit").c_str()));
    std::vector<unsigned char> rec;
    EXPECT_EQ(0, pit.ReadPitch("HELV", rec));
    EXPECT_EQ(-4, pit.ReadPitch("HELV ", rec));
    EXPECT_EQ(-4, pit.ReadPitch("helv", rec));
    EXPECT_TRUE(rec.empty());

    PitSpec none;
    WriteBytes(dir / "none.pit", Build(none));
    CPitFile empty;
    ASSERT_EQ(0, empty.Open((dir / "none.pit").c_str()));
    EXPECT_TRUE(empty.Names().empty());
    EXPECT_EQ(-4, empty.ReadPitch("", rec));

    CPitFile closed;
    EXPECT_EQ(-4, closed.ReadPitch("HELV", rec));
}

TEST(PitFile, UnopenablePaths) {
    ScratchFolder dir;
    CPitFile pit;
    EXPECT_EQ(-1, pit.Open((dir / "missing.pit").c_str()));
    EXPECT_EQ(-1, pit.Open("a"));  // shorter than the half-width file name
    EXPECT_EQ(-1, pit.Open(""));
    EXPECT_EQ(-1, pit.Open(nullptr));
    EXPECT_EQ(-1, pit.Open(dir.Path().c_str()));  // a folder
    EXPECT_FALSE(pit.IsOpen());
}

// A file cut at every length: Open fails with -2 while the cut lies in the
// header, code table or name list; after that ReadPitch fails with -2 inside
// a name entry or a record, and answers 0 without data when the file ends
// exactly before the record.
TEST(PitFile, TruncatedFileAtEveryLength) {
    for (bool newer : {true, false}) {
        SCOPED_TRACE(newer ? "newer" : "older");
        PitSpec s;
        s.newLayout = newer;
        s.codeCount = 5;
        s.names = {"ONE", "TWO"};
        s.records = {Record(10, 1), Record(10, 50)};
        std::string whole = Build(s);
        const size_t body = newer ? 64 : 48;
        const size_t names = body + 5 * 4;
        const size_t records = names + 2 * 16;
        const size_t secondName = records + 16 + 10;
        const size_t secondRecord = secondName + 16;
        ASSERT_EQ(secondRecord + 10, whole.size());

        ScratchFolder dir;
        std::string path = dir / "cut.pit";
        for (size_t len = 0; len <= whole.size(); ++len) {
            SCOPED_TRACE(len);
            WriteBytes(path, whole.substr(0, len));
            CPitFile pit;
            int r = pit.Open(path.c_str());
            // The header is always read as 64 bytes.
            if (len < 64 || len < records) {
                EXPECT_EQ(-2, r);
                EXPECT_FALSE(pit.IsOpen());
                continue;
            }
            ASSERT_EQ(0, r);
            std::vector<unsigned char> rec;
            int expect;
            if (len < secondRecord) expect = -2;
            else if (len == secondRecord) expect = 0;
            else if (len < whole.size()) expect = -2;
            else expect = 0;
            EXPECT_EQ(expect, pit.ReadPitch("TWO", rec));
            if (len == whole.size()) EXPECT_EQ(Bytes(s.records[1]), rec);
            else EXPECT_TRUE(rec.empty());
        }
    }
}

// Negative counts or sizes in a header describe no file.
TEST(PitFile, NegativeHeaderSizesAreRefused) {
    ScratchFolder dir;
    for (size_t field : {8u, 10u, 12u, 14u, 20u}) {
        SCOPED_TRACE(field);
        PitSpec s;
        s.names = {"A"};
        std::string b = Build(s);
        // Scrambled on disk: write 0xFFFF through the key.
        b[field] = static_cast<char>(0xFF ^ kPitScrambleKey);
        b[field + 1] = static_cast<char>(0xFF ^ kPitScrambleKey);
        WriteBytes(dir / "neg.pit", b);
        CPitFile pit;
        EXPECT_EQ(-2, pit.Open((dir / "neg.pit").c_str()));
        EXPECT_FALSE(pit.IsOpen());
    }
}

// Two readers open at the same time, one on a plain and one on a scrambled
// file: opening the second never changes how the first is read.
TEST(PitFile, ReadersKeepTheirOwnScrambleState) {
    ScratchFolder dir;
    PitSpec scrambled;
    scrambled.names = {"S"};
    scrambled.records = {Record(188, 3)};
    PitSpec plain;
    plain.newLayout = false;
    plain.plain = true;
    plain.names = {"P"};
    plain.records = {Record(188, 77)};
    WriteBytes(dir / "s.pit", Build(scrambled));
    WriteBytes(dir / "p.pit", Build(plain));

    CPitFile first, second;
    ASSERT_EQ(0, first.Open((dir / "s.pit").c_str()));
    ASSERT_EQ(0, second.Open((dir / "p.pit").c_str()));
    std::vector<unsigned char> rec;
    ASSERT_EQ(0, first.ReadPitch("S", rec));
    EXPECT_EQ(Bytes(scrambled.records[0]), rec);
    ASSERT_EQ(0, second.ReadPitch("P", rec));
    EXPECT_EQ(Bytes(plain.records[0]), rec);
}

// Reopening a reader forgets the names of the file it had open.
TEST(PitFile, ReopenReplacesTheNames) {
    ScratchFolder dir;
    PitSpec a;
    a.names = {"A"};
    WriteBytes(dir / "a.pit", Build(a));
    CPitFile pit;
    ASSERT_EQ(0, pit.Open((dir / "a.pit").c_str()));
    EXPECT_EQ(-1, pit.Open((dir / "gone.pit").c_str()));
    EXPECT_TRUE(pit.Names().empty());
    std::vector<unsigned char> rec;
    EXPECT_EQ(-4, pit.ReadPitch("A", rec));
}

// A header that claims records far larger than the file is answered from
// the file's length: -2, nothing allocated for the claim.
TEST(PitFile, RecordLargerThanTheFile) {
    ScratchFolder dir;
    PitSpec s;
    s.codeType = 12;  // no code table: the names follow the header
    s.widthSize = 1;
    s.codeCount = 100;
    s.names = {"BIG"};
    std::string b = Build(s);  // a name entry and 100 bytes of record
    // Then the header claims 32767 x 32767 bytes per record (scrambled on
    // disk like the rest of the header).
    for (size_t at : {8u, 10u}) {
        b[at] = static_cast<char>(0xFF ^ kPitScrambleKey);
        b[at + 1] = static_cast<char>(0x7F ^ kPitScrambleKey);
    }
    WriteBytes(dir / "big.pit", b);
    CPitFile pit;
    ASSERT_EQ(0, pit.Open((dir / "big.pit").c_str()));
    std::vector<unsigned char> rec;
    EXPECT_EQ(-2, pit.ReadPitch("BIG", rec));
    EXPECT_TRUE(rec.empty());
}

// Damaged files -- any byte changed, any length -- are opened and read
// without reading outside the data (the sanitizer build checks) and answer
// one of the reader's codes.
TEST(PitFile, DamagedFilesGiveCodesOnly) {
    ScratchFolder dir;
    PitSpec s;
    s.codeCount = 6;
    s.names = {"ONE", "TWO"};
    s.records = {Record(12, 1), Record(12, 2)};
    const std::string whole = Build(s);
    std::string path = dir / "bad.pit";
    unsigned seed = 777;
    for (int round = 0; round < 400; ++round) {
        std::string b = whole;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            b[(seed >> 8) % b.size()] = static_cast<char>(seed >> 24);
        }
        seed = seed * 1103515245u + 12345u;
        b.resize((seed >> 8) % (b.size() + 1));
        WriteBytes(path, b);
        CPitFile pit;
        int r = pit.Open(path.c_str());
        ASSERT_TRUE(r == 0 || r == -2 || r == -3) << r;
        if (r != 0) continue;
        std::vector<unsigned char> rec;
        for (const std::string& name : std::vector<std::string>(pit.Names())) {
            int rr = pit.ReadPitch(name.c_str(), rec);
            ASSERT_TRUE(rr == 0 || rr == -2 || rr == -3) << rr;
            if (rr == 0 && !rec.empty()) {
                EXPECT_EQ(static_cast<size_t>(pit.Header().GetRecordSize()), rec.size());
            }
        }
    }
}
