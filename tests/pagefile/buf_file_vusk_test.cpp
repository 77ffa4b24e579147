#include "pagefile/buf_file_vusk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/scratch_folder.h"

namespace {

using testing_support::DataPath;
using testing_support::ReadBytes;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

// Every line up to the end of input, and checks that the end stays the end.
std::vector<std::string> ReadAllLines(CBufFileVusk& file) {
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line) == 0) {
        lines.push_back(line);
        if (lines.size() > 10000) break;  // a reader that never ends
    }
    EXPECT_EQ(file.ReadLine(line), 2) << "end of input must stay the end";
    return lines;
}

struct LineCase {
    const char* fixture;
    std::vector<std::string> lines;
};

const LineCase kLineCases[] = {
    // LF, CR LF and a lone CR each end a line.
    {"mixed_endings.txt", {"a", "b", "c"}},
    // The last line without a line end is a line; then the input ends.
    {"no_final_line_end.txt", {"first", "last"}},
    {"empty.txt", {}},
    // Ctrl-Z ends a line as LF does and does not end the input.
    {"ctrl_z.txt", {"one", "two", ""}},
    // LF, CR LF, CR before CR, CR before text: four empty lines.
    {"empty_lines.txt", {"", "", "", "", "x"}},
    // Bytes pass unchanged: UTF-8 and CP932 (0x5C trail bytes included).
    {"multibyte.txt", {"日本語の行", "\x95\x5c\x83\x5c", "ｶﾞ"}},
    // A CR that ends the input ends the last line.
    {"cr_at_boundary.txt", {"abc", "def", "g"}},
    {"long_line.txt", {std::string(300, ' '), "tail"}},
};

std::string LongLineText() {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "0123456789";
    return text;
}

// The same lines whatever the buffer size: line ends split across refills
// (CR at the end of one block, LF at the start of the next), lines longer
// than the buffer, a line ending exactly at the end of a block.
TEST(BufFileVuskRead, LinesOfFixturesForEveryBufferSize) {
    for (const LineCase& c : kLineCases) {
        std::vector<std::string> expected = c.lines;
        if (std::string(c.fixture) == "long_line.txt") expected[0] = LongLineText();
        for (int bufSize : {1, 2, 3, 4, 5, 7, 8, 64, 4096}) {
            SCOPED_TRACE(std::string(c.fixture) + " buffer " + std::to_string(bufSize));
            CBufFileVusk file(bufSize);
            ASSERT_NE(file.OpenRead(DataPath("pagefile/" + std::string(c.fixture)).c_str()), 0);
            EXPECT_EQ(ReadAllLines(file), expected);
            file.Close();
        }
    }
}

// The lines of bytes as the reading rules give them, a byte at a time, and
// where each line's end leaves the reading (into ends when given).
std::vector<std::string> ReferenceLines(const std::string& bytes, std::vector<int>* ends = nullptr) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == 0x1A || c == '\r') {
            if (c == '\r' && i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == 0x1A)) ++i;
            lines.push_back(line);
            if (ends) ends->push_back(static_cast<int>(i + 1));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
        if (ends) ends->push_back(static_cast<int>(bytes.size()));
    }
    return lines;
}

// Random bytes rich in line ends, tabs, control and high bytes, read with
// buffers that cut lines and runs anywhere: the same lines as the rules
// read a byte at a time.
TEST(BufFileVuskRead, RandomBytesGiveTheLinesOfTheReadingRules) {
    ScratchFolder dir;
    const std::string path = dir / "random.txt";
    const char kBytes[] = {'\n', '\r', 0x1A, '\t', 0x1B, 0x01, 0x00, ' ', 'a', '7', '\x80', '\x9A', '\xFF', '<'};
    std::uint64_t seed = 4242;
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        const int length = static_cast<int>(seed % 700);
        for (int i = 0; i < length; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            // Long runs of ordinary bytes between the special ones.
            bytes += (seed >> 60) < 11 ? static_cast<char>('A' + (seed >> 40) % 26) : kBytes[(seed >> 33) % sizeof kBytes];
        }
        WriteBytes(path, bytes);
        for (int bufSize : {1, 7, 8, 9, 64, 4096}) {
            SCOPED_TRACE("round " + std::to_string(round) + " buffer " + std::to_string(bufSize));
            CBufFileVusk file(bufSize);
            ASSERT_NE(file.OpenRead(path.c_str()), 0);
            EXPECT_EQ(ReadAllLines(file), ReferenceLines(bytes));
            file.Close();
            // The same lines as views, each followed by the offset its end
            // leaves; the views of lines that cross blocks as well.
            std::vector<int> ends;
            const std::vector<std::string> expectedLines = ReferenceLines(bytes, &ends);
            ASSERT_NE(file.OpenRead(path.c_str()), 0);
            std::vector<std::string> viewed;
            std::vector<int> positions;
            std::string_view view;
            while (file.ReadLineView(view) == 0 && viewed.size() <= expectedLines.size()) {
                viewed.emplace_back(view);
                positions.push_back(file.GetPos());
            }
            EXPECT_EQ(viewed, expectedLines);
            EXPECT_EQ(positions, ends);
            EXPECT_EQ(file.ReadLineView(view), 2);
            file.Close();
            // Lines kept to at most 5 bytes: the rest is read past.
            ASSERT_NE(file.OpenRead(path.c_str()), 0);
            std::vector<std::string> bounded;
            std::string line;
            bool cut = false;
            while (file.ReadLineBounded(line, 5, &cut) == 0) {
                EXPECT_EQ(cut, bounded.size() < ReferenceLines(bytes).size() &&
                                   ReferenceLines(bytes)[bounded.size()].size() > 5);
                bounded.push_back(line);
            }
            std::vector<std::string> expected = ReferenceLines(bytes);
            for (std::string& l : expected) l.resize(std::min<std::size_t>(l.size(), 5));
            EXPECT_EQ(bounded, expected);
            file.Close();
        }
    }
}

TEST(BufFileVuskRead, CrAtBufferEndAndLfAtNextBlockGiveOneLine) {
    // "abc\r" fills the first block of 4 bytes; "\ndef" starts the next.
    CBufFileVusk file(4);
    ASSERT_NE(file.OpenRead(DataPath("pagefile/cr_at_boundary.txt").c_str()), 0);
    std::string line;
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(file.GetPos(), 5);
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "def");
}

TEST(BufFileVuskRead, MaxLineCutsLongLinesAndOpenResetsIt) {
    CBufFileVusk file(64);
    const std::string path = DataPath("pagefile/long_line.txt");
    ASSERT_NE(file.OpenRead(path.c_str()), 0);
    file.SetMaxLine(256);
    std::string line;
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, LongLineText().substr(0, 255));
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, LongLineText().substr(255));
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "tail");
    EXPECT_EQ(file.ReadLine(line), 2);

    // Every open resets the limit.
    ASSERT_NE(file.OpenRead(path.c_str()), 0);
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, LongLineText());
}

TEST(BufFileVuskRead, CallerBufferTakesTheLineInPiecesAndNeverOverruns) {
    CBufFileVusk file(16);
    ASSERT_NE(file.OpenRead(DataPath("pagefile/long_line.txt").c_str()), 0);
    std::vector<char> buf(101, '#');  // 100 usable bytes and a guard
    std::string whole;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(file.ReadLine(buf.data(), 100), 0);
        EXPECT_EQ(std::string(buf.data()).size(), 99u);
        whole += buf.data();
        EXPECT_EQ(buf[100], '#');
    }
    ASSERT_EQ(file.ReadLine(buf.data(), 100), 0);
    whole += buf.data();
    EXPECT_EQ(whole, LongLineText());
    ASSERT_EQ(file.ReadLine(buf.data(), 100), 0);
    EXPECT_STREQ(buf.data(), "tail");
    EXPECT_EQ(file.ReadLine(buf.data(), 100), 2);
}

TEST(BufFileVuskRead, GetPosAndSeekToSkipABinaryBlock) {
    // The EPS reader's use: read the header line, skip 6 binary bytes that
    // hold CR, LF and Ctrl-Z, go on with the text behind them.
    for (int bufSize : {1, 5, 4096}) {
        SCOPED_TRACE(bufSize);
        CBufFileVusk file(bufSize);
        ASSERT_NE(file.OpenRead(DataPath("pagefile/binary_block.eps").c_str()), 0);
        std::string line;
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(line, "%%BeginBinary: 6");
        EXPECT_EQ(file.GetPos(), 18);
        file.SeekTo(file.GetPos() + 6);
        EXPECT_EQ(file.GetPos(), 24);
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(line, "%%EndBinary");
        EXPECT_EQ(file.GetPos(), 37);
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(line, "after");
        EXPECT_EQ(file.ReadLine(line), 2);
    }
}

TEST(BufFileVuskRead, GetPosAfterTheLastLineIsTheEndOfTheFile) {
    // "first\nlast": the last line runs into the end of the file, which
    // makes the reader try one more block.
    for (int bufSize : {1, 4, 57, 4096}) {
        SCOPED_TRACE(bufSize);
        CBufFileVusk file(bufSize);
        ASSERT_NE(file.OpenRead(DataPath("pagefile/no_final_line_end.txt").c_str()), 0);
        std::string line;
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(file.GetPos(), 6);
        ASSERT_EQ(file.ReadLine(line), 0);
        EXPECT_EQ(line, "last");
        EXPECT_EQ(file.GetPos(), 10);
        EXPECT_EQ(file.ReadLine(line), 2);
        EXPECT_EQ(file.GetPos(), 10);
    }
}

TEST(BufFileVuskRead, SeekBackAfterTheEndReadsLinesAgain) {
    CBufFileVusk file(8);
    ASSERT_NE(file.OpenRead(DataPath("pagefile/empty_lines.txt").c_str()), 0);
    EXPECT_EQ(ReadAllLines(file).size(), 5u);
    // An empty line after a seek back is a line, not the end of input.
    file.SeekTo(0);
    std::string line = "stale";
    ASSERT_EQ(file.ReadLine(line), 0);
    EXPECT_EQ(line, "");
    // An offset that cannot be reached ends the input.
    file.SeekTo(-5);
    EXPECT_EQ(file.ReadLine(line), 2);
    // Rewind starts again from the first line.
    file.Rewind();
    EXPECT_EQ(ReadAllLines(file), (std::vector<std::string>{"", "", "", "", "x"}));
}

TEST(BufFileVuskRead, OpenFailuresAreResultsNotExceptions) {
    ScratchFolder dir;
    CBufFileVusk file;
    EXPECT_EQ(file.OpenRead((dir / "missing.txt").c_str()), 0);
    EXPECT_EQ(file.OpenReadShared((dir / "missing.txt").c_str()), 0);
    EXPECT_EQ(file.OpenRead(dir.Path().c_str()), 0) << "a folder is not a file";
    EXPECT_EQ(file.OpenRead(nullptr), 0);
    std::string line = "kept";
    EXPECT_EQ(file.ReadLine(line), 2) << "nothing open reads as the end of input";
}

TEST(BufFileVuskRead, SharedOpenReadsAFileThatIsBeingWritten) {
    ScratchFolder dir;
    CBufFileVusk writer;
    ASSERT_NE(writer.OpenWrite((dir / "def.txt").c_str()), 0);
    ASSERT_EQ(writer.WriteLine("DEF"), 0);
    ASSERT_EQ(writer.Flush(), 0);
    CBufFileVusk reader(1024);
    ASSERT_NE(reader.OpenReadShared((dir / "def.txt").c_str()), 0);
    std::string line;
    ASSERT_EQ(reader.ReadLine(line), 0);
    EXPECT_EQ(line, "DEF");
    // Its end once reached, what the writer adds is read on.
    EXPECT_EQ(reader.ReadLine(line), 2);
    ASSERT_EQ(writer.WriteLine("MORE"), 0);
    ASSERT_EQ(writer.Flush(), 0);
    ASSERT_EQ(reader.ReadLine(line), 0);
    EXPECT_EQ(line, "MORE");
    EXPECT_EQ(reader.ReadLine(line), 2);
}

// One write step of a page: what is written and what the file then holds.
struct WriteStep {
    // kFormed: a line formed in the buffer's room where it has one.
    enum Kind { kString, kLine, kRange, kFormed } kind;
    std::string text;
    int from = 0;
    int to = 0;
};

std::vector<WriteStep> PageSteps() {
    return {
        {WriteStep::kLine, "<HD PSIZE=210.00,297.00>"},
        {WriteStep::kString, "T "},
        {WriteStep::kString, "10.00 20.00 "},
        {WriteStep::kLine, "日本語"},
        {WriteStep::kLine, ""},
        {WriteStep::kRange, "abcdefgh", 2, 5},
        {WriteStep::kLine, std::string(40, 'L')},
        {WriteStep::kString, std::string(9, 'S')},
        {WriteStep::kRange, "xyz", 0, 3},
        {WriteStep::kFormed, "12.5 -3 m"},
        {WriteStep::kFormed, std::string(38, 'F')},
        {WriteStep::kFormed, ""},
        {WriteStep::kString, "K"},
        {WriteStep::kFormed, std::string(41, 'G')},
        {WriteStep::kLine, "end"},
    };
}

std::string ExpectedBytes(const std::vector<WriteStep>& steps) {
    std::string out;
    for (const WriteStep& s : steps) {
        switch (s.kind) {
            case WriteStep::kString: out += s.text; break;
            case WriteStep::kLine:
            case WriteStep::kFormed: out += s.text + "\r\n"; break;
            case WriteStep::kRange: out += s.text.substr(s.from, s.to - s.from) + "\r\n"; break;
        }
    }
    return out;
}

void WriteSteps(CBufFileVusk& file, const std::vector<WriteStep>& steps) {
    for (const WriteStep& s : steps) {
        int r = 0;
        switch (s.kind) {
            case WriteStep::kString: r = file.WriteString(s.text.c_str()); break;
            case WriteStep::kLine: r = file.WriteLine(s.text.c_str()); break;
            case WriteStep::kRange: r = file.WriteRange(s.text.c_str(), s.from, s.to); break;
            case WriteStep::kFormed:
                if (char* room = file.LineRoom(s.text.size())) {
                    std::copy(s.text.begin(), s.text.end(), room);
                    file.EndLine(room + s.text.size());
                } else {
                    r = file.WriteLine(std::string_view(s.text));
                }
                break;
        }
        ASSERT_EQ(r, 0);
    }
}

// Buffered output is byte for byte what unbuffered writing gives, also for
// strings and lines that do not fit the buffer at all (written whole).
TEST(BufFileVuskWrite, FileIsIdenticalForEveryBufferSize) {
    ScratchFolder dir;
    const std::vector<WriteStep> steps = PageSteps();
    const std::string expected = ExpectedBytes(steps);
    for (int bufSize : {1, 2, 3, 4, 9, 10, 11, 16, 41, 42, 43, 4096}) {
        SCOPED_TRACE(bufSize);
        const std::string path = dir / ("page" + std::to_string(bufSize) + ".mid");
        CBufFileVusk file(bufSize);
        ASSERT_EQ(file.OpenWrite(path.c_str()), 1);
        WriteSteps(file, steps);
        ASSERT_EQ(file.Flush(), 0);
        file.Close();
        EXPECT_EQ(ReadBytes(path), expected);
    }
}

TEST(BufFileVuskWrite, OpenWriteTruncatesAnExistingFile) {
    ScratchFolder dir;
    const std::string path = dir / "page.mid";
    WriteBytes(path, std::string(100, 'o'));
    CBufFileVusk file;
    ASSERT_EQ(file.OpenWrite(path.c_str()), 1);
    ASSERT_EQ(file.WriteLine("new"), 0);
    ASSERT_EQ(file.Flush(), 0);
    file.Close();
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

TEST(BufFileVuskWrite, RangeOutsideTheTextIsKeptInsideIt) {
    ScratchFolder dir;
    const std::string path = dir / "range.mid";
    CBufFileVusk file(8);
    ASSERT_EQ(file.OpenWrite(path.c_str()), 1);
    EXPECT_EQ(file.WriteRange("abc", 1, 99), 0);
    EXPECT_EQ(file.WriteRange("abc", 2, 1), 0);
    EXPECT_EQ(file.WriteRange("abc", -4, 1), 0);
    EXPECT_EQ(file.WriteLine(nullptr), 0);
    ASSERT_EQ(file.Flush(), 0);
    file.Close();
    EXPECT_EQ(ReadBytes(path), "bc\r\n\r\na\r\n\r\n");
}

// Closing or destroying the object does not flush: a writer flushes first.
TEST(BufFileVuskWrite, CloseAndDestructorDoNotFlush) {
    ScratchFolder dir;
    {
        CBufFileVusk file;
        ASSERT_EQ(file.OpenWrite((dir / "closed.mid").c_str()), 1);
        ASSERT_EQ(file.WriteLine("lost"), 0);
        file.Close();
    }
    {
        CBufFileVusk file;
        ASSERT_EQ(file.OpenWrite((dir / "destroyed.mid").c_str()), 1);
        ASSERT_EQ(file.WriteLine("lost"), 0);
    }
    EXPECT_EQ(ReadBytes(dir / "closed.mid"), "");
    EXPECT_EQ(ReadBytes(dir / "destroyed.mid"), "");
    // A write that did not fit the buffer went out when it was made.
    {
        CBufFileVusk file(4);
        ASSERT_EQ(file.OpenWrite((dir / "direct.mid").c_str()), 1);
        ASSERT_EQ(file.WriteLine("ab"), 0);
        ASSERT_EQ(file.WriteLine("long line"), 0);
        ASSERT_EQ(file.WriteLine("c"), 0);
    }
    EXPECT_EQ(ReadBytes(dir / "direct.mid"), "ab\r\nlong line\r\n");
}

TEST(BufFileVuskWrite, WriteErrorGivesMinus1120AndIsNotForgotten) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    {
        // The error shows at the flush of the page...
        CBufFileVusk file;
        ASSERT_EQ(file.OpenWrite("/dev/full"), 1);
        EXPECT_EQ(file.WriteLine("line"), 0);
        EXPECT_EQ(file.Flush(), -1120);
        // ...and every later call reports it, even one that would fit.
        EXPECT_EQ(file.WriteLine("next"), -1120);
        EXPECT_EQ(file.WriteString("x"), -1120);
        EXPECT_EQ(file.Flush(), -1120);
        file.Close();
    }
    {
        // A write that needs a flush reports the error itself; a writer
        // that ignores it still gets it from its final flush.
        CBufFileVusk file(8);
        ASSERT_EQ(file.OpenWrite("/dev/full"), 1);
        EXPECT_EQ(file.WriteLine("1234"), 0);
        EXPECT_EQ(file.WriteLine("5678"), -1120);
        EXPECT_EQ(file.WriteLine("9"), -1120);
        EXPECT_EQ(file.Flush(), -1120);
    }
    {
        // A line too long for the buffer goes out directly and fails there.
        CBufFileVusk file(8);
        ASSERT_EQ(file.OpenWrite("/dev/full"), 1);
        EXPECT_EQ(file.WriteLine("much too long for the buffer"), -1120);
        EXPECT_EQ(file.Flush(), -1120);
    }
    {
        // The next open starts clean.
        ScratchFolder dir;
        CBufFileVusk file;
        ASSERT_EQ(file.OpenWrite("/dev/full"), 1);
        EXPECT_EQ(file.WriteLine("line"), 0);
        EXPECT_EQ(file.Flush(), -1120);
        file.Close();
        ASSERT_EQ(file.OpenWrite((dir / "ok.mid").c_str()), 1);
        EXPECT_EQ(file.WriteLine("ok"), 0);
        EXPECT_EQ(file.Flush(), 0);
        file.Close();
        EXPECT_EQ(ReadBytes(dir / "ok.mid"), "ok\r\n");
    }
}

TEST(BufFileVuskWrite, WriteWithoutAnOpenFileIsAWriteError) {
    CBufFileVusk file(16);
    EXPECT_EQ(file.WriteLine("ab"), 0);
    EXPECT_EQ(file.Flush(), -1120);
    CBufFileVusk small(4);
    EXPECT_EQ(small.WriteLine("too long"), -1120);
}

TEST(BufFileVuskModes, StringModeCollectsFlushedTextAndCreatesNoFile) {
    ScratchFolder dir;
    const std::string path = dir / "page.mid";
    CBufFileVusk file(8);
    file.SetStrMode(1);
    EXPECT_EQ(file.OpenWrite(path.c_str()), 1);
    const std::vector<WriteStep> steps = PageSteps();
    WriteSteps(file, steps);
    std::string text;
    file.GetStr(text);
    EXPECT_NE(text, ExpectedBytes(steps)) << "the last lines are still in the buffer";
    ASSERT_EQ(file.Flush(), 0);
    file.Close();
    file.GetStr(text);
    EXPECT_EQ(text, ExpectedBytes(steps));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Reading in string mode always ends at once and leaves the line alone.
    EXPECT_EQ(file.OpenRead(DataPath("pagefile/mixed_endings.txt").c_str()), 1);
    std::string line = "untouched";
    EXPECT_EQ(file.ReadLine(line), 2);
    EXPECT_EQ(line, "untouched");
    char buf[16] = "untouched";
    EXPECT_EQ(file.ReadLine(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "untouched");

    // Switching the mode empties the string.
    file.SetStrMode(0);
    file.GetStr(text);
    EXPECT_EQ(text, "");
}

TEST(BufFileVuskModes, NoOutputModeOpensAndChangesNothing) {
    ScratchFolder dir;
    const std::string existing = dir / "existing.mid";
    WriteBytes(existing, "keep\r\n");
    CBufFileVusk file(4);
    file.SetNoOutput();
    EXPECT_EQ(file.OpenWrite((dir / "new.mid").c_str()), 999);
    EXPECT_EQ(file.OpenWrite(existing.c_str()), 999);
    EXPECT_EQ(file.OpenRead(existing.c_str()), 999);
    EXPECT_EQ(file.OpenReadShared(existing.c_str()), 999);
    EXPECT_EQ(file.WriteLine("dropped line"), 0);
    EXPECT_EQ(file.WriteString("x"), 0);
    EXPECT_EQ(file.Flush(), 0);
    file.Close();
    EXPECT_FALSE(std::filesystem::exists(dir / "new.mid"));
    EXPECT_EQ(ReadBytes(existing), "keep\r\n");

    file.ClearNoOutput();
    EXPECT_EQ(file.OpenWrite((dir / "new.mid").c_str()), 1);
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "new.mid"));
}

}  // namespace
