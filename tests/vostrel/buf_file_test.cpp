// The converter's buffered file: the engine's buffered file in its older
// form (opened through the platform file, write failures raised).
#include <gtest/gtest.h>

#include "buf_file.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

// Fixture whose ReadAll helper writes the given bytes to a scratch file and reads them back
// through a 4096-byte CBufFile, one ReadLine at a time. It collects each result code with its
// text, so the end of the file shows up as the pair {2, ""}.
class ConverterBufFile : public InScratchFolder {
protected:
    std::vector<std::pair<int, std::string>> ReadAll(const std::string& bytes, int maxLine = 0) {
        WriteFile(Path("in.txt"), bytes);
        CBufFile f(4096, CBufFile::kRaiseWriteErrors);
        EXPECT_TRUE(f.Open(Path("in.txt").string(), platform::File::kModeRead));
        f.ResetBuf();
        f.SetMaxLine(maxLine);
        std::vector<std::pair<int, std::string>> lines;
        for (;;) {
            std::string line;
            int r = f.ReadLine(line);
            lines.emplace_back(r, line);
            // The cap of 101 entries keeps a reader that never reports the end (2) from looping
            // forever inside the test.
            if (r == 2 || lines.size() > 100) break;
        }
        f.Close();
        return lines;
    }
    using Lines = std::vector<std::pair<int, std::string>>;
};

TEST_F(ConverterBufFile, LineEnds) {
    EXPECT_EQ((Lines{{0, "A"}, {0, "B"}, {2, ""}}), ReadAll("A\r\nB"));
    // A lone CR ends a line just as CRLF does.
    EXPECT_EQ((Lines{{0, "A"}, {0, "B"}, {2, ""}}), ReadAll("A\rB"));
    // After an LF, a 0x1A byte comes back as an empty line of its own. After a CR, as on the next
    // line, it is dropped.
    EXPECT_EQ((Lines{{0, "A"}, {0, ""}, {0, "B"}, {2, ""}}), ReadAll("A\n\x1a" "B"));
    EXPECT_EQ((Lines{{0, "A"}, {0, "B"}, {2, ""}}), ReadAll("A\r\x1a" "B\n"));
    // An empty file yields only the end marker.
    EXPECT_EQ((Lines{{2, ""}}), ReadAll(""));
}

TEST_F(ConverterBufFile, MaxLineCutsIntoPiecesOfOneLess) {
    // With a maximum of 4, pieces hold 3 bytes: "abcdefghij" is read as abc, def, ghi and then j.
    EXPECT_EQ((Lines{{0, "abc"}, {0, "def"}, {0, "ghi"}, {0, "j"}, {2, ""}}), ReadAll("abcdefghij\n", 4));
}

TEST_F(ConverterBufFile, LinesOfAnyLengthComeBackWhole) {
    std::string longLine(100000, 'x');
    // The y and z sit on either side of the 4096-byte buffer's edge, so a line rejoined wrongly at
    // that boundary would not match.
    longLine[4095] = 'y';
    longLine[4096] = 'z';
    EXPECT_EQ((Lines{{0, longLine}, {0, "tail"}, {2, ""}}), ReadAll(longLine + "\r\ntail\r\n"));
}

TEST_F(ConverterBufFile, LinesReachTheFileInBlocks) {
    CBufFile f(4096, CBufFile::kRaiseWriteErrors);
    ASSERT_TRUE(f.Open(Path("out.txt").string(), platform::File::kModeCreate | platform::File::kModeReadWrite));
    f.ResetWrite();
    const std::string line(500, 'L');
    std::vector<std::uintmax_t> sizes;
    // Each WriteLine adds 500 + 2 bytes for CRLF. Eight lines make 4016 bytes, which fit in 4096.
    // The ninth would make 4518, so the eight are written out during that call.
    for (int i = 0; i < 10; ++i) {
        f.WriteLine(line);
        sizes.push_back(fs::file_size(Path("out.txt")));
    }
    // The first eight lines during the ninth call, the last two at Flush.
    EXPECT_EQ((std::vector<std::uintmax_t>{0, 0, 0, 0, 0, 0, 0, 0, 8 * 502, 8 * 502}), sizes);
    f.Flush();
    EXPECT_EQ(10u * 502, fs::file_size(Path("out.txt")));
    f.Close();
}

TEST_F(ConverterBufFile, ALongWriteIsWrittenWhole) {
    CBufFile f(4096, CBufFile::kRaiseWriteErrors);
    ASSERT_TRUE(f.Open(Path("out.txt").string(), platform::File::kModeCreate | platform::File::kModeReadWrite));
    f.ResetWrite();
    std::string block;
    // 20480 bytes, five times the buffer's size, so the writes cannot fit in the buffer at once.
    for (int i = 0; i < 20 * 1024; ++i) block += static_cast<char>('a' + i % 26);
    block[100] = '\0';  // bytes, not text
    f.WriteString("head ");
    f.WriteString(block);
    f.WriteLine(block);
    f.WriteString("tail");
    f.Flush();
    f.Close();
    // WriteLine appends CRLF, while WriteString appends nothing.
    EXPECT_EQ("head " + block + block + "\r\ntail", ReadFile(Path("out.txt")));
}

TEST_F(ConverterBufFile, ResetWriteStartsTheNextFileEmpty) {
    CBufFile f(4096, CBufFile::kRaiseWriteErrors);
    ASSERT_TRUE(f.Open(Path("a.txt").string(), platform::File::kModeCreate | platform::File::kModeReadWrite));
    f.WriteLine("first");
    f.Flush();
    f.Close();
    f.ResetWrite();
    ASSERT_TRUE(f.Open(Path("b.txt").string(), platform::File::kModeCreate | platform::File::kModeReadWrite));
    f.WriteLine("second");
    f.Flush();
    f.Close();
    EXPECT_EQ("first\r\n", ReadFile(Path("a.txt")));
    EXPECT_EQ("second\r\n", ReadFile(Path("b.txt")));
}

TEST_F(ConverterBufFile, WriteFailuresAreRaised) {
    CBufFile f(4096, CBufFile::kRaiseWriteErrors);
    // No file open: the write that reaches the file fails.
    f.WriteLine("collected");
    EXPECT_THROW(f.Flush(), platform::FileException);
    // A 10000-byte write, larger than the buffer, fails on the call itself rather than at Flush.
    EXPECT_THROW(f.WriteString(std::string(10000, 'x')), platform::FileException);
    // The engine's form turns the same failure into a code.
    CBufFileVusk engine(4096);
    engine.WriteLine("collected");
    EXPECT_EQ(CBufFileVusk::kWriteError, engine.Flush());
}

TEST_F(ConverterBufFile, PositionsAndSyncPos) {
    WriteFile(Path("in.txt"), "one\ntwo\nthree\n");
    CBufFile f(4096, CBufFile::kRaiseWriteErrors);
    ASSERT_TRUE(f.Open(Path("in.txt").string(), platform::File::kModeRead));
    f.ResetBuf();
    std::string line;
    f.ReadLine(line);
    // "one\n" is 4 bytes, so the next line starts at offset 4.
    EXPECT_EQ(4, f.GetPos());
    // Offset 8 is where "three" starts.
    f.SeekTo(8);
    f.ReadLine(line);
    EXPECT_EQ("three", line);
    // Mode 0: back to where the buffer was read from, the buffer emptied.
    f.SyncPos(0);
    f.ReadLine(line);
    EXPECT_EQ("three", line);
    // Mode 1: the block offset moves past the bytes before the cursor.
    f.SeekTo(0);
    f.ReadLine(line);
    f.SyncPos(1);
    // After only the 4 bytes of "one\n" were read, GetPos reports 8 once SyncPos(1) has moved the
    // block offset.
    EXPECT_EQ(8, f.GetPos());
}

}  // namespace
