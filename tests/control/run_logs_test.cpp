// Logs the engine appends to run after run: collected in blocks, on disk
// when a run entry returns, bounded at two files.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "ansi_text.h"
#include "control/append_log.h"
#include "job_log.h"
#include "measure/pitch_log.h"
#include "orlath.h"
#include "run_test_env.h"
#include "support/alarm_guard.h"

#include <sys/stat.h>

namespace fs = std::filesystem;
using runtest::ReadFile;
using runtest::WriteFile;

namespace {

class RunLogsTest : public runtest::InTempDir {
protected:
    void SetUp() override
    {
        CAppendLog::FlushAll();   // nothing of earlier tests comes here
        runtest::InTempDir::SetUp();
    }
    void TearDown() override
    {
        CAppendLog::FlushAll();
        runtest::InTempDir::TearDown();
    }
    // A file of the given size that takes no room on disk.
    static void Sparse(const char* name, std::uintmax_t size)
    {
        WriteFile(name, "");
        fs::resize_file(name, size);
    }
    static int MissingDefinitionRun()
    {
        char def[] = "nowhere.def";
        return OrlathMain(def, const_cast<char*>(""), const_cast<char*>(""));
    }
};

TEST_F(RunLogsTest, AppendLogIsWrittenInBlocksAndOnFlush)
{
    CAppendLog log("test_u.log");
    WriteFile("test_u.log", "earlier\r\n");
    log.Append("line 1\r\n");
    EXPECT_EQ(ReadFile("test_u.log"), "earlier\r\n");   // still collected
    // A full block goes to the file at once, behind what was there.
    const std::string big(CAppendLog::kBlock, 'x');
    log.Append(big);
    EXPECT_EQ(ReadFile("test_u.log"), "earlier\r\nline 1\r\n" + big);
    log.Append("tail");
    CAppendLog::FlushAll();
    EXPECT_EQ(ReadFile("test_u.log"), "earlier\r\nline 1\r\n" + big + "tail");
}

TEST_F(RunLogsTest, AStartingRunRenamesAPitchLogOver256MegabytesAndKeepsTwoFiles)
{
    Sparse("pitch_u.log", 300ull << 20);
    WriteFile("pitch_u.log.1", "older\r\n");
    EXPECT_EQ(MissingDefinitionRun(), -1110);
    // The older file is replaced; the run wrote no pitch line, so there is
    // no new log yet.
    EXPECT_EQ(fs::file_size("pitch_u.log.1"), 300ull << 20);
    EXPECT_FALSE(fs::exists("pitch_u.log"));

    // A log of exactly the bound stays.
    Sparse("pitch_u.log", CAppendLog::kRotateSize);
    EXPECT_EQ(MissingDefinitionRun(), -1110);
    EXPECT_EQ(fs::file_size("pitch_u.log"), CAppendLog::kRotateSize);
    EXPECT_EQ(fs::file_size("pitch_u.log.1"), 300ull << 20);
}

TEST_F(RunLogsTest, LinesStayWithTheFileTheyWereWrittenFor)
{
    // Lines collected before the run belong to the file that is renamed,
    // and count for its size.
    Sparse("pitch_u.log", CAppendLog::kRotateSize - 4);
    WritePitchLog("before the run", 0);
    EXPECT_EQ(MissingDefinitionRun(), -1110);
    EXPECT_EQ(fs::file_size("pitch_u.log.1"), CAppendLog::kRotateSize - 4 + 14);
    EXPECT_FALSE(fs::exists("pitch_u.log"));
}

// A run entry that returns an error has its pitch lines on disk: here the
// item mode's page step, which fails to open its page file after the pitch
// tables were loaded (and logged), and returns without the run's clean-up.
TEST_F(RunLogsTest, LinesOfARunThatReturnsAnErrorAreOnDisk)
{
    WriteFile("page.def",
              "<PAGEDEF\r\nSIZE=210,297\r\nOUTFILE=no_such_folder/P%03d.utf\r\nNOITEMS=1\r\n>\r\n");
    std::string def = "page.def";
    ASSERT_EQ(VuskInit(nullptr, def.data(), 2), 0);
    const int r = VuskMain(nullptr, 0, 2);
    EXPECT_LT(r, 0);
    // Read as the file stands, without asking the log to write out.
    EXPECT_NE(ReadFile("pitch_u.log").find("ReadTable()     FontTable FTF["), std::string::npos)
        << r;
    VuskEnd();
}

// Within a run too, each log stays bounded: the write that takes a log past
// 256 MiB is the last of that file, which becomes NAME.1; the next line
// starts a new file. The same for the engine's logs (written in blocks),
// the converter's log and the job driver's.
TEST_F(RunLogsTest, AWriteThatPassesTheBoundRenamesTheLog)
{
    CAppendLog engineLog("test_u.log");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        std::string line;   // what one write of "x" adds
    } cases[] = {
        {"test_u.log",
         [&](const std::string& text) {
             engineLog.Append(text + "\r\n");
             engineLog.Flush();
         },
         "x\r\n"},
        {"vostrel_u.log", [](const std::string& text) { LogSubstitutions(text, 2); },
         "MidToEps fn[x] geta[2]\r\n"},
        {"ulvane_u.log", [](const std::string& text) { WriteJobLog(text); }, "x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string older = std::string(c.name) + ".1";
        WriteFile(older, "the oldest lines\r\n");
        // Up to the bound the log grows; the write that passes it is the
        // file's last.
        Sparse(c.name, CAppendLog::kRotateSize - c.line.size());
        c.write("x");
        EXPECT_EQ(fs::file_size(c.name), CAppendLog::kRotateSize);
        c.write("x");
        EXPECT_EQ(fs::file_size(older), CAppendLog::kRotateSize + c.line.size());
        ASSERT_FALSE(fs::exists(c.name));
        c.write("x");
        EXPECT_EQ(ReadFile(c.name), c.line);
        fs::remove(older);
    }
}

// A FIFO (which no one reads), a folder or a link at a log's name is not a
// log: the lines are dropped at once, the run never waits, and the name is
// left as it was.
TEST_F(RunLogsTest, AppendLogsThatAreNotRegularFilesAreLeftAlone)
{
    AlarmGuard alarm(20);
    WriteFile("target", "kept\n");
    ASSERT_EQ(::mkfifo("fifo_u.log", 0600), 0);
    fs::create_directory("folder_u.log");
    fs::create_symlink("target", "link_u.log");
    for (const char* name : {"fifo_u.log", "folder_u.log", "link_u.log"}) {
        SCOPED_TRACE(name);
        CAppendLog log(name);
        log.Append("line\r\n");
        log.Flush();
        log.Rotate();
    }
    struct stat st;
    ASSERT_EQ(::lstat("fifo_u.log", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory("folder_u.log"));
    EXPECT_TRUE(fs::is_symlink("link_u.log"));
    EXPECT_EQ(ReadFile("target"), "kept\n");
}

// A log past its bound is renamed to NAME.1 only where that name is free
// or an older log: a FIFO, folder or link there stays as it was, and so
// does a link at the log's own name, whatever the size of its target (a
// sparse file past the bound). The log itself stays where it is.
TEST_F(RunLogsTest, ALogPastItsBoundReplacesNothingButAnOlderLog)
{
    AlarmGuard alarm(20);
    const auto big = [](const char* name) {
        WriteFile(name, "");
        fs::resize_file(name, CAppendLog::kRotateSize + 1);
    };
    WriteFile("target", "kept\n");
    big("fifo_u.log");
    ASSERT_EQ(::mkfifo("fifo_u.log.1", 0600), 0);
    big("folder_u.log");
    fs::create_directory("folder_u.log.1");
    big("link_u.log");
    fs::create_symlink("target", "link_u.log.1");
    big("big_target");
    fs::create_symlink("big_target", "linked_u.log");
    big("older_u.log");
    WriteFile("older_u.log.1", "older\n");
    for (const char* name : {"fifo_u.log", "folder_u.log", "link_u.log", "linked_u.log", "older_u.log"}) {
        SCOPED_TRACE(name);
        CAppendLog(name).Rotate();
    }
    struct stat st;
    ASSERT_EQ(::lstat("fifo_u.log.1", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(fs::is_directory("folder_u.log.1"));
    EXPECT_TRUE(fs::is_symlink("link_u.log.1"));
    EXPECT_EQ(ReadFile("target"), "kept\n");
    for (const char* name : {"fifo_u.log", "folder_u.log", "link_u.log"})
        EXPECT_EQ(fs::file_size(name), CAppendLog::kRotateSize + 1) << name;
    EXPECT_TRUE(fs::is_symlink("linked_u.log"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("linked_u.log.1")));
    // An older log of its own is replaced, as always.
    EXPECT_FALSE(fs::exists("older_u.log"));
    EXPECT_EQ(fs::file_size("older_u.log.1"), CAppendLog::kRotateSize + 1);
}

}  // namespace
