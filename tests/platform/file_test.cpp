#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_files.h"
#include "scratch_folder.h"
#include "support/alarm_guard.h"

namespace {

using platform::File;
using testing_support::ReadBytes;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

std::string ReadAll(File& file) {
    std::string text;
    char block[7];
    while (std::size_t n = file.Read(block, sizeof block)) text.append(block, n);
    return text;
}

TEST(PlatformFile, WriteSeekReadAndSize) {
    ScratchFolder dir;
    const std::string path = dir / "data.bin";
    File file;
    ASSERT_TRUE(file.Open(path, File::kModeReadWrite | File::kModeCreate | File::kTypeBinary));
    const std::string bytes("a\r\nb\0\x1a\xff", 7);
    file.Write(bytes.data(), bytes.size());
    EXPECT_EQ(file.GetLength(), 7);
    EXPECT_EQ(file.GetPosition(), 7);
    EXPECT_EQ(file.Seek(-3, File::SeekFrom::kEnd), 4);
    char tail[8] = {};
    EXPECT_EQ(file.Read(tail, sizeof tail), 3u);
    EXPECT_EQ(std::string(tail, 3), std::string("\0\x1a\xff", 3));
    EXPECT_EQ(file.Read(tail, sizeof tail), 0u) << "end of file";
    file.SeekToBegin();
    EXPECT_EQ(ReadAll(file), bytes) << "no line-end translation";
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(tail, sizeof tail), 0u) << "a closed file reads nothing";

    // Create empties an existing file unless told not to.
    ASSERT_TRUE(file.Open(path, File::kModeWrite | File::kModeCreate | File::kModeNoTruncate));
    EXPECT_EQ(file.GetLength(), 7);
    ASSERT_TRUE(file.Open(path, File::kModeWrite | File::kModeCreate));
    EXPECT_EQ(file.GetLength(), 0);
    file.Close();
    EXPECT_EQ(ReadBytes(path), "");
}

// A read at an offset gives the bytes there and leaves the position alone:
// the next plain read goes on from where the last one ended.
TEST(PlatformFile, ReadAtAnOffsetLeavesThePosition) {
    ScratchFolder dir;
    const std::string path = dir / "data.bin";
    WriteBytes(path, "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, File::kModeRead | File::kTypeBinary));
    char two[2] = {};
    ASSERT_EQ(file.Read(two, 2), 2u);
    struct Case {
        std::int64_t offset;
        std::size_t count;
        std::string_view bytes;
    };
    for (const Case& c : {Case{0, 3, "012"}, Case{7, 8, "789"}, Case{10, 4, ""}, Case{25, 4, ""}, Case{4, 0, ""}}) {
        char got[16] = {};
        EXPECT_EQ(std::string_view(got, file.ReadAt(got, c.count, c.offset)), c.bytes) << "at " << c.offset;
    }
    EXPECT_EQ(file.GetPosition(), 2);
    EXPECT_EQ(ReadAll(file), "23456789");
    char one = 0;
    EXPECT_THROW(file.ReadAt(&one, 1, -1), platform::FileException);
    file.Close();
    EXPECT_EQ(file.ReadAt(&one, 1, 0), 0u) << "a closed file reads nothing";
}

TEST(PlatformFile, FailuresOfOpenAreResultsAndOfWriteAreExceptions) {
    ScratchFolder dir;
    File file;
    EXPECT_FALSE(file.Open(dir / "missing.txt", File::kModeRead));
    EXPECT_EQ(file.LastError(), ENOENT);
    EXPECT_FALSE(file.Open(dir.Path(), File::kModeRead)) << "folders are not files";
    EXPECT_EQ(file.LastError(), EISDIR);
    EXPECT_FALSE(file.Open(dir / "no/such/folder/x.txt", File::kModeWrite | File::kModeCreate));
    EXPECT_FALSE(file.Open("", File::kModeRead));
    EXPECT_THROW(file.Write("x", 1), platform::FileException) << "nothing open";

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(file.Open("/dev/full", File::kModeWrite | File::kModeCreate));
    try {
        file.Write("x", 1);
        ADD_FAILURE() << "a full disk must throw";
    } catch (const platform::FileException& e) {
        EXPECT_EQ(e.OsError(), ENOSPC);
        EXPECT_EQ(e.FileName(), "/dev/full");
    }
}

// A file opened only to be read is an input and must be a regular file: a
// pipe (which would block the opening), a device or a socket is refused at
// once. Opened for writing, they are taken (a device as a write target).
TEST(PlatformFile, InputsAreRegularFilesOnly) {
    ScratchFolder dir;
    AlarmGuard alarm(20);
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string device = dir / "zero";
    const bool madeDevice = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    File file;
    for (const std::string& name : {pipe, device}) {
        if (name == device && !madeDevice) continue;  // not allowed to make device nodes here
        EXPECT_FALSE(file.Open(name, File::kModeRead | File::kTypeBinary)) << name;
        EXPECT_EQ(file.LastError(), EINVAL) << name;
        EXPECT_FALSE(file.IsOpen());
    }
    if (madeDevice) {
        ASSERT_TRUE(file.Open(device, File::kModeWrite));
        file.Write("x", 1);
        file.Close();
    }
    WriteBytes(dir / "plain.txt", "text");
    ASSERT_TRUE(file.Open(dir / "plain.txt", File::kModeRead));
    EXPECT_EQ(ReadAll(file), "text");
}

// A copy starts at both files' positions, moves both on, stops at the count
// or at the source's end, and reports a full disk as a write failure.
TEST(PlatformFile, CopyFromAnotherFile) {
    ScratchFolder dir;
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7 % 251);
    WriteBytes(dir / "source.bin", bytes);
    File source, target;
    ASSERT_TRUE(source.Open(dir / "source.bin", File::kModeRead));
    ASSERT_TRUE(target.Open(dir / "target.bin", File::kModeReadWrite | File::kModeCreate));
    target.Write("head", 4);
    source.Seek(10, File::SeekFrom::kBegin);
    EXPECT_EQ(target.CopyFrom(source, 200000), 200000);
    EXPECT_EQ(source.GetPosition(), 200010);
    EXPECT_EQ(target.CopyFrom(source, 1000000), 99990) << "the source ends first";
    EXPECT_EQ(target.CopyFrom(source, 5), 0);
    target.Write("tail", 4);
    target.Close();
    EXPECT_EQ(ReadBytes(dir / "target.bin"), "head" + bytes.substr(10) + "tail");

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(target.Open("/dev/full", File::kModeWrite | File::kModeCreate));
    source.SeekToBegin();
    EXPECT_THROW(target.CopyFrom(source, 1000), platform::FileException);
}

// Names written on Windows find the file whatever their letter case and
// whichever separator they use; CP932 names find their UTF-8 files.
// A gathered write puts its pieces one after the other, more of them than
// one system call takes, empty ones among them, and reports a full disk.
TEST(PlatformFile, GatheredWrite) {
    ScratchFolder dir;
    std::vector<std::string> texts;
    std::string expected = "head";
    for (int i = 0; i < 2500; ++i) {
        texts.push_back(i % 3 == 0 ? std::string() : std::to_string(i) + ",");
        expected += texts.back();
    }
    texts.push_back(std::string(200000, 'x'));
    expected += texts.back();
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    File file;
    ASSERT_TRUE(file.Open(dir / "gathered.txt", File::kModeWrite | File::kModeCreate));
    file.Write("head", 4);
    file.WriteGather(pieces);
    file.WriteGather({});
    file.Close();
    EXPECT_EQ(ReadBytes(dir / "gathered.txt"), expected);
    EXPECT_THROW(file.WriteGather(pieces), platform::FileException) << "nothing open";

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(file.Open("/dev/full", File::kModeWrite | File::kModeCreate));
    EXPECT_THROW(file.WriteGather(pieces), platform::FileException);
}

// A range moved within its file, toward either end, by less and by more
// than the block of the move, overlapping or not; the position stays.
TEST(PlatformFile, MoveRangeWithinTheFile) {
    ScratchFolder dir;
    std::string original;
    for (int i = 0; original.size() < (std::size_t{5} << 19); ++i) original += std::to_string(i) + ";";
    const std::int64_t kMb = std::int64_t{1} << 20;
    const struct {
        std::int64_t from, to, count;
    } cases[] = {
        {100, 107, 2 * kMb + 5},   // toward the end, overlapping across blocks
        {107, 100, 2 * kMb + 5},   // toward the start
        {10, 10 + kMb, kMb + 1},   // by exactly one block
        {kMb + 9, 9, kMb + 9},
        {0, 2 * kMb, kMb / 2},     // apart, past the end
        {5, 6, 0},
        {7, 7, 100},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "move.bin", original);
        std::string expected = original;
        if (expected.size() < static_cast<std::size_t>(c.to + c.count)) expected.resize(static_cast<std::size_t>(c.to + c.count));
        expected.replace(static_cast<std::size_t>(c.to), static_cast<std::size_t>(c.count),
                         original.substr(static_cast<std::size_t>(c.from), static_cast<std::size_t>(c.count)));
        File file;
        ASSERT_TRUE(file.Open(dir / "move.bin", File::kModeReadWrite | File::kModeCreate | File::kModeNoTruncate));
        file.Seek(12, File::SeekFrom::kBegin);
        file.MoveRange(c.from, c.to, c.count);
        EXPECT_EQ(12, file.GetPosition());
        file.Close();
        EXPECT_TRUE(ReadBytes(dir / "move.bin") == expected) << c.from << " -> " << c.to << " x " << c.count;
    }
    File file;
    ASSERT_TRUE(file.Open(dir / "move.bin", File::kModeReadWrite | File::kModeNoTruncate));
    const std::int64_t size = file.GetLength();
    EXPECT_THROW(file.MoveRange(size - 10, 0, 11), platform::FileException) << "past the end";
    file.Close();
    EXPECT_THROW(file.MoveRange(0, 1, 1), platform::FileException) << "nothing open";
}

TEST(PlatformFile, NamesMatchWithoutCaseWithBothSeparatorsAndInCp932) {
    ScratchFolder dir;
    WriteBytes(dir / "Data/Sub Dir/File.TXT", "found");
    WriteBytes(dir / "表示/データ.txt", "japanese");
    const struct {
        std::string name;
        const char* content;  // nullptr: must not open
    } cases[] = {
        {dir / "Data/Sub Dir/File.TXT", "found"},
        {dir / "data\\sub dir\\file.txt", "found"},
        {dir / "DATA/SUB DIR\\FILE.TXT", "found"},
        {dir / "Data\\.\\Sub Dir\\..\\Sub Dir\\file.txt", "found"},
        {dir / "data/missing/file.txt", nullptr},
        {dir / "data/sub dir/file.txt.bak", nullptr},
        // 表 is 0x95 0x5C: its trail byte is not a separator.
        {dir / "\x95\x5C\x8E\xA6\\\x83\x66\x81\x5B\x83\x5E.TXT", "japanese"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        bool opened = file.Open(c.name, File::kModeRead | File::kShareDenyNone);
        ASSERT_EQ(opened, c.content != nullptr);
        if (opened) {
            EXPECT_EQ(ReadAll(file), c.content);
        }
    }
}

TEST(PlatformFile, NewFileGoesIntoTheFolderThatMatchesWithoutCase) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "Out");
    File file;
    ASSERT_TRUE(file.Open(dir / "OUT\\Page1.mid", File::kModeWrite | File::kModeCreate));
    file.Write("p", 1);
    file.Close();
    EXPECT_EQ(ReadBytes(dir / "Out/Page1.mid"), "p");
    // A file being created takes its name as written, without a look at the
    // folder's entries: another case is another file.
    ASSERT_TRUE(file.Open(dir / "out/PAGE1.MID", File::kModeWrite | File::kModeCreate));
    file.Write("q", 1);
    file.Close();
    EXPECT_EQ(ReadBytes(dir / "Out/Page1.mid"), "p");
    EXPECT_EQ(ReadBytes(dir / "Out/PAGE1.MID"), "q");
    // Opened without create, the file must exist and is found in any case.
    ASSERT_TRUE(file.Open(dir / "OUT/Page1.mid", File::kModeRead));
    EXPECT_EQ(file.NativePath(), dir / "Out/Page1.mid");
}

TEST(PlatformFile, UniqueFilesNeverShareAName) {
    ScratchFolder dir;
    File a, b;
    ASSERT_TRUE(a.CreateUnique(dir.Path(), "P001.utf"));
    ASSERT_TRUE(b.CreateUnique(dir.Path(), "P001.utf"));
    EXPECT_NE(a.NativePath(), b.NativePath());
    for (const File* f : {&a, &b}) {
        const std::string name = std::filesystem::path(f->NativePath()).filename().string();
        // Hidden, so that a look for the pages of a folder passes it by.
        EXPECT_EQ(name.rfind(".P001.utf.", 0), 0u) << name;
        EXPECT_EQ(std::filesystem::path(f->NativePath()).parent_path(), dir.Path());
    }
    a.Write("a", 1);
    b.Write("b", 1);
    EXPECT_EQ(ReadBytes(a.NativePath()), "a");
    EXPECT_EQ(ReadBytes(b.NativePath()), "b");
    // A long stem is cut at a character's start; a folder that does not
    // exist takes no file.
    File c;
    ASSERT_TRUE(c.CreateUnique(dir.Path(), std::string(63, 'x') + "ページ"));
    EXPECT_EQ(std::filesystem::path(c.NativePath()).filename().string().rfind("." + std::string(63, 'x') + ".", 0), 0u);
    File d;
    EXPECT_FALSE(d.CreateUnique(dir / "none", "P001.utf"));
    EXPECT_EQ(d.LastError(), ENOENT);
}

// A file made without a name adds nothing to its folder until it is linked
// to a name, which it never takes from another file; a hidden name of its
// own is one CreateUnique would form. Where the system makes no unnamed
// file (not every file system can), CreateUnnamed says so, and the caller
// makes a hidden one.
TEST(PlatformFile, UnnamedFilesTakeANameOnlyWhenLinked) {
    ScratchFolder dir;
    auto names = [&dir] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    File file;
    if (!file.CreateUnnamed(dir.Path())) GTEST_SKIP() << "no unnamed files here: " << file.LastError();
    file.Write("page", 4);
    EXPECT_TRUE(names().empty());
    const int fd = file.DuplicateDescriptor();
    ASSERT_GE(fd, 0);
    file.Close();  // the second descriptor keeps the file

    WriteBytes(dir / "held.utf", "earlier");
    EXPECT_EQ(platform::LinkUnnamedFile(fd, dir / "held.utf"), EEXIST);
    EXPECT_EQ(ReadBytes(dir / "held.utf"), "earlier");
    EXPECT_EQ(platform::LinkUnnamedFile(fd, dir / "none/p.utf"), ENOENT);
    EXPECT_EQ(platform::LinkUnnamedFile(fd, dir / "p.utf"), 0);
    EXPECT_EQ(ReadBytes(dir / "p.utf"), "page");
    const std::string hidden = platform::LinkUnnamedFileHidden(fd, dir.Path(), "q.utf");
    EXPECT_EQ(std::filesystem::path(hidden).filename().string().rfind(".q.utf." + std::to_string(::getpid()) + "-", 0),
              0u)
        << hidden;
    EXPECT_EQ(ReadBytes(hidden), "page");
    ::close(fd);
    EXPECT_EQ(names().size(), 3u);

    File none;
    EXPECT_FALSE(none.CreateUnnamed(dir / "none"));
    EXPECT_EQ(none.LastError(), ENOENT);
    EXPECT_FALSE(none.IsOpen());
}

// The names carry the id of the process that makes them (a sweep of a
// later run removes only the files of processes that are gone): a child
// after fork names its files with its own id, not its parent's.
TEST(PlatformFile, UniqueNamesCarryTheIdOfTheirProcess) {
    ScratchFolder dir;
    auto carries = [](const File& f, pid_t pid) {
        const std::string name = std::filesystem::path(f.NativePath()).filename().string();
        return name.find(".P001.utf." + std::to_string(pid) + "-") == 0;
    };
    File parent;
    ASSERT_TRUE(parent.CreateUnique(dir.Path(), "P001.utf"));
    EXPECT_TRUE(carries(parent, ::getpid())) << parent.NativePath();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        File f;
        _exit(f.CreateUnique(dir.Path(), "P001.utf") && carries(f, ::getpid()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    File again;
    ASSERT_TRUE(again.CreateUnique(dir.Path(), "P001.utf"));
    EXPECT_TRUE(carries(again, ::getpid())) << again.NativePath();
}

TEST(PlatformFile, ExactSpellingWinsOverOtherCases) {
    ScratchFolder dir;
    WriteBytes(dir / "name.txt", "lower");
    WriteBytes(dir / "NAME.TXT", "upper");
    File file;
    ASSERT_TRUE(file.Open(dir / "name.txt", File::kModeRead));
    EXPECT_EQ(ReadAll(file), "lower");
    ASSERT_TRUE(file.Open(dir / "NAME.TXT", File::kModeRead));
    EXPECT_EQ(ReadAll(file), "upper");
    // No exact spelling: the lowest in byte order, the same every time.
    ASSERT_TRUE(file.Open(dir / "Name.Txt", File::kModeRead));
    EXPECT_EQ(ReadAll(file), "upper");
}

}  // namespace
