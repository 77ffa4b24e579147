/*
 * Tests of the error log (ERR_u.LOG), its warning copy, the not-found log, the data-check log, the
 * stop file and the environment log. The log state lives in the globals g_ErrLog, g_PrgMode and
 * g_EnvChk, and each test runs in its own temporary folder. A log file is created at the first
 * line of a run, and Close or CloseDataCheckLog ends the run. The helpers' return values are
 * worked out from the level and from m_nErrMode.
 */
#include <cstring>
#include <filesystem>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "platform/message_box.h"
#include "run_test_env.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;

namespace {

class ErrorLogTest : public runtest::InTempDir {};

TEST_F(ErrorLogTest, LevelsDecideResultAndWarningCopy)
{
    g_ErrLog.SetWarnPath("warn.log");
    // Levels below 99 give 0 and stay out of the warning log. Level 99 is copied there but still
    // gives 0. From 100 up, the result is the negated level, so 1210 gives -1210.
    struct Case { int level; int result; bool warned; } cases[] = {
        {1, 0, false}, {10, 0, false}, {50, 0, false}, {90, 0, false},
        {99, 0, true}, {100, -100, true}, {1210, -1210, true},
    };
    std::string all, warned;
    for (const Case& c : cases) {
        std::string text = "message " + std::to_string(c.level);
        EXPECT_EQ(ErrMsg(c.level, text.c_str()), c.result) << c.level;
        // Every message goes to ERR_u.LOG with CRLF, whatever its level.
        all += text + "\r\n";
        if (c.warned) warned += text + "\r\n";
    }
    EXPECT_EQ(ReadFile("ERR_u.LOG"), all);
    EXPECT_EQ(ReadFile("warn.log"), warned);
}

TEST_F(ErrorLogTest, LogIsCreatedAtTheFirstMessageOfARun)
{
    runtest::WriteFile("ERR_u.LOG", "earlier run\r\n");
    // A run that ends without a message leaves an earlier run's file as it was, because nothing is
    // opened until a line is written.
    g_ErrLog.Close();   // a run without messages
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "earlier run\r\n");

    // The first message of a run replaces the earlier file, so "earlier run" is gone.
    ErrMsg(1, "only line");
    g_ErrLog.Close();
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "only line\r\n");

    // The next run starts its log anew.
    ErrMsg(1, "next run");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "next run\r\n");
}

TEST_F(ErrorLogTest, LogGoesToTheHostLogFolder)
{
    fs::create_directory("logs");
    // With m_nSetFilePath 1, the log goes to m_strLogDir, which is given with its trailing
    // separator as a host would give it.
    g_PrgMode.m_nSetFilePath = 1;
    g_PrgMode.m_strLogDir = (m_dir / "logs").string() + "\\";
    ErrMsg(1, "in folder");
    EXPECT_EQ(ReadFile(m_dir / "logs" / "ERR_u.LOG"), "in folder\r\n");
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(ErrorLogTest, CloseKeepsEveryLogOnDisk)
{
    g_ErrLog.SetWarnPath("warn.log");
    g_ErrLog.SetFileErrPath("notfound.log");
    ErrMsg(100, "error");
    FileNotFoundError("photo", "a.jpg", 0, 2);
    DataCheckLog("check");
    // Close resets the warning path, the FILEERR path and the record number, but leaves every
    // written file on disk. The data-check log has its own close.
    g_ErrLog.Close();
    CloseDataCheckLog();
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "error\r\n");
    EXPECT_EQ(ReadFile("warn.log"), "error\r\n");
    EXPECT_TRUE(fs::exists("notfound.log"));
    EXPECT_EQ(ReadFile("DATACHK_u.LOG"), "check\r\n");
    EXPECT_TRUE(g_ErrLog.GetWarnPath().empty());
    EXPECT_TRUE(g_ErrLog.GetFileErrPath().empty());
    EXPECT_EQ(g_ErrLog.m_Recnum, 0);
}

TEST_F(ErrorLogTest, WriteLevelLeavesTheCallersBufferAlone)
{
    // A text that fills its buffer exactly, with guard bytes behind it.
    char buffer[8];
    // The text is not NUL-terminated, and '#' guard bytes follow it, so any write or terminator
    // past the string_view would show in the check below.
    std::memcpy(buffer, "abcd", 4);
    std::memset(buffer + 4, '#', 4);
    EXPECT_EQ(g_ErrLog.WriteLevel(100, std::string_view(buffer, 4)), -100);
    EXPECT_EQ(std::string(buffer, 8), "abcd####");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), "abcd\r\n");
}

TEST_F(ErrorLogTest, FixedTextsAreWrittenInTheAnsiCodePage)
{
    // DefineError gives 0, so the run goes on. The other helpers give the negated level. The
    // object type is printed as four hex digits, so 0x201 shows as "0201".
    EXPECT_EQ(DefineError("a.def", 12, 51, "NAME=x"), 0);
    EXPECT_EQ(PointerSetError("P1", "BLOCKREF", "B9"), -1210);
    EXPECT_EQ(g_ErrLog.CircularRefError("ITEM1"), -100);
    EXPECT_EQ(ObjectError("B1", 0x201, 1200, 7, "GetAbsPos"), -1200);
    EXPECT_EQ(OpenError(1110, AnsiText("定義").c_str(), "x.def"), -1110);
    std::string expected =
        Cp932("［定義エラー］\t定義ファイル名:a.def, 行:12, コマンド番号:51, コマンド:NAME=x\r\n") +
        Cp932("［ポインタ設定エラー］\tオブジェクトP1のBLOCKREF:B9\r\n") +
        Cp932("［循環参照エラー］\t項目[ITEM1]が自分の位置を参照しています\r\n") +
        "[Object Error] ObjectName:B1 / Type:0201 / FunctionName:GetAbsPos / ErrorNo:7\r\n" +
        Cp932("[Open Error] 定義 / FileName:x.def\r\n");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), expected);
}

TEST_F(ErrorLogTest, ExecErrorResultFollowsErrMode)
{
    // In mode 0 an error gives its negated level, except 999 (an overflow), which gives -99. Mode
    // 1 gives -200 and mode 2 gives -300 for any error. Mode 1000 gives 0. The unknown mode 5 acts
    // like mode 0, and a level of -5 negates to 5. Levels below 100 give 0.
    struct Case { int mode; int level; int result; } cases[] = {
        {0, 100, -100}, {0, 999, -99}, {0, 998, -998}, {0, 90, 0},
        {1, 100, -200}, {1, 90, 0},
        {2, 100, -300}, {2, 999, -300},
        {1000, 100, 0}, {1000, 1200, 0},
        {5, 150, -150}, {0, -5, 5},
    };
    for (const Case& c : cases) {
        g_ErrLog.m_nErrMode = c.mode;
        EXPECT_EQ(ExecError(c.level, "what", "text"), c.result) << c.mode << "/" << c.level;
    }
}

TEST_F(ErrorLogTest, OverflowIsAWarningAndExecErrorsAreLogged)
{
    g_ErrLog.SetWarnPath("warn.log");
    // m_Recnum is the record number quoted in every exec-error line.
    g_ErrLog.m_Recnum = 42;
    // The overflow line has its own head, and both kinds of line are copied to the warning log.
    EXPECT_EQ(ExecError(999, "DBITEM", "NAME1"), -99);  // an overflow is a warning
    EXPECT_EQ(ExecError(100, "OUT", "x"), -100);
    std::string overflow = Cp932("［項目オーバーフロー］レコード番号:42, DBITEM:NAME1\r\n");
    std::string exec = Cp932("［実行エラー］レコード番号:42, OUT:x\r\n");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), overflow + exec);
    EXPECT_EQ(ReadFile("warn.log"), overflow + exec);
}

TEST_F(ErrorLogTest, StopFileTellsAWatchingHost)
{
    runtest::WriteFile("stop.txt", "old");
    // Setting the stop file deletes any file already at that path.
    g_ErrLog.SetStopFile("stop.txt");
    EXPECT_FALSE(fs::exists("stop.txt"));
    g_ErrLog.m_nErrMode = 1;
    // A level-90 exec error still writes STOP AT ERROR, even though its result is 0.
    EXPECT_EQ(ExecError(90, "w", "t"), 0);   // noted only, still signalled
    EXPECT_EQ(ReadFile("stop.txt"), "STOP AT ERROR");
    // The stop-file path survives the end of the run.
    g_ErrLog.Close();
    EXPECT_EQ(g_ErrLog.m_strStopFile, "stop.txt");
}

TEST_F(ErrorLogTest, SilentLogWritesNothingButKeepsResults)
{
    // Silent mode keeps every result as it would be, but no file at all is created in the folder.
    g_ErrLog.m_nSilent = 1;
    g_ErrLog.SetWarnPath("warn.log");
    g_ErrLog.SetFileErrPath("nf.log");
    EXPECT_EQ(ErrMsg(100, "x"), -100);
    EXPECT_EQ(ExecError(100, "a", "b"), -100);
    EXPECT_EQ(FileNotFoundError("photo", "a.jpg", 0, 2), -1);
    EXPECT_EQ(DataCheckLog("x"), 0);
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(ErrorLogTest, NotFoundLineSplitsFolderAndName)
{
    g_ErrLog.SetFileErrPath("nf.log");
    g_ErrLog.m_Recnum = 3;
    // The path is split at its last '\' or '/'. A name with no folder gets no パス名 field. The last
    // argument picks the label: 2 for a photo, 1 for a map, 9 for a plain file name.
    EXPECT_EQ(FileNotFoundError("photo:", "C:\\img\\a.jpg", 100, 2), -1);
    EXPECT_EQ(FileNotFoundError("map:", "b.eps", 100, 1), -1);
    EXPECT_EQ(FileNotFoundError("x:", "/srv/img/c.tif", 100, 9), -1);
    EXPECT_EQ(ReadFile("nf.log"),
              Cp932("レコード番号=3:\t photo:写真ファイル名=a.jpg\tパス名=C:\\img\\\r\n") +
                  Cp932("レコード番号=3:\t map:地図ファイル名=b.eps\r\n") +
                  Cp932("レコード番号=3:\t x:ファイル名=c.tif\tパス名=/srv/img/\r\n"));
    // With FILEERR set, not-found lines never reach the error log.
    EXPECT_FALSE(fs::exists("ERR_u.LOG"));
}

TEST_F(ErrorLogTest, NotFoundResultAndFallbackToErrorLog)
{
    // Without FILEERR, mode 0 and the unknown mode 7 give -1, 1 gives -200, 2 gives -300, and 10
    // and 1000 give 0.
    struct Case { int mode; int result; } cases[] = {
        {0, -1}, {1, -200}, {2, -300}, {10, 0}, {1000, 0}, {7, -1},
    };
    for (const Case& c : cases) {
        g_ErrLog.m_nErrMode = c.mode;
        EXPECT_EQ(FileNotFoundError("photo", "a.jpg", 0, 2), c.result) << c.mode;
    }
    // Without FILEERR the open-error line goes to the error log at level 99.
    std::string lines;
    // Each of the six calls logs one open-error line, whatever the mode.
    for (std::size_t i = 0; i < std::size(cases); ++i) lines += "[Open Error] photo / FileName:a.jpg\r\n";
    EXPECT_EQ(ReadFile("ERR_u.LOG"), lines);
}

TEST_F(ErrorLogTest, FileErrBoxShowsTheLineAndAnswersMinusOne)
{
    // The strings are static because the lambda captures nothing, so it can convert to the sink
    // function type.
    static std::string shown, caption;
    platform::MessageSink old = platform::SetMessageSink(
        [](const char* text, const char* cap, unsigned) { shown = text; caption = cap; });
    g_PrgMode.m_nFileErrBox = 1;
    g_ErrLog.m_nErrMode = 1000;
    // The box answers -1 even under mode 1000, which would otherwise give 0.
    EXPECT_EQ(FileNotFoundError("photo", "a.jpg", 0, 2), -1);
    // The previous sink is put back before the checks, so later tests do not use this lambda.
    platform::SetMessageSink(old);
    EXPECT_EQ(shown, "a.jpg");
    EXPECT_EQ(caption, "File Not Found!");
}

TEST_F(ErrorLogTest, DeformWarningConvertsAndCutsOnWholeCharacters)
{
    // The UTF-8 item text is written to the log in CP932.
    EXPECT_EQ(DeformWarning("山田", 2), 0);
    // 1334 three-byte characters are 4002 bytes: the cut keeps 1333 whole.
    std::string longText;
    for (int i = 0; i < 1334; ++i) longText += "あ";
    DeformWarning(longText.c_str(), 1);
    std::string many;
    for (int i = 0; i < 1333; ++i) many += "あ";
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Warning] Deformation[2] on Item 山田\r\n") +
                                         Cp932("[Warning] Deformation[1] on Item " + many + "\r\n"));
}

TEST_F(ErrorLogTest, DataCheckLogLines)
{
    DataCheckLog("one");
    DataCheckLog("two");
    CloseDataCheckLog();
    EXPECT_EQ(ReadFile("DATACHK_u.LOG"), "one\r\ntwo\r\n");
    // After CloseDataCheckLog, the next line starts a fresh file.
    DataCheckLog("next run");   // created anew at its first line
    EXPECT_EQ(ReadFile("DATACHK_u.LOG"), "next run\r\n");
}

TEST_F(ErrorLogTest, HasWarningLog)
{
    // HasWarningLog stays 0 until a warning path is set.
    EXPECT_EQ(HasWarningLog(), 0);
    g_ErrLog.SetWarnPath("w.log");
    EXPECT_EQ(HasWarningLog(), 1);
}

}  // namespace

namespace {

class EnvCheckTest : public runtest::InTempDir {
protected:
    // ORLATH_WINDIR points at the folder where VUSK.INI is looked for.
    void SetUp() override
    {
        runtest::InTempDir::SetUp();
        fs::create_directory(m_dir / "win");
        setenv("ORLATH_WINDIR", (m_dir / "win").c_str(), 1);
    }
    // g_EnvChk is global, so its debug value and open log are reset here, and no test sees
    // another's.
    void TearDown() override
    {
        unsetenv("ORLATH_WINDIR");
        CloseEnvCheck();
        g_EnvChk.m_nDebug = 0;
        runtest::InTempDir::TearDown();
    }
};

TEST_F(EnvCheckTest, DebugOneWritesTheEnvironmentLines)
{
    runtest::WriteFile(m_dir / "win" / "VUSK.INI", "[VUSK]\r\nDEBUG=1\r\nFILEERR=1\r\n");
    ReadDebugSettings();
    // FILEERR=1 in VUSK.INI turns on the not-found message box.
    EXPECT_EQ(g_PrgMode.m_nFileErrBox, 1);
    WriteEnvCheck("C:\\home\\", "a.def");
    CloseEnvCheck();
    EXPECT_EQ(ReadFile("ENVCHK.LOG"), Cp932("ホームパス=C:\\home\\\r\n定義ファイル=a.def\r\n"));
}

TEST_F(EnvCheckTest, OtherDebugValues)
{
    // Bit 0 creates the log, but only DEBUG 1 writes into it.
    runtest::WriteFile(m_dir / "win" / "VUSK.INI", "[VUSK]\r\nDEBUG=3\r\n");
    ReadDebugSettings();
    WriteEnvCheck("h", "d");
    CloseEnvCheck();
    EXPECT_EQ(ReadFile("ENVCHK.LOG"), "");
    fs::remove("ENVCHK.LOG");
    // No VUSK.INI: nothing is created.
    fs::remove(m_dir / "win" / "VUSK.INI");
    // Without VUSK.INI, ReadDebugSettings clears the DEBUG=3 and FILEERR values read before.
    ReadDebugSettings();
    EXPECT_EQ(g_EnvChk.m_nDebug, 0);
    EXPECT_EQ(g_PrgMode.m_nFileErrBox, 0);
    WriteEnvCheck("h", "d");
    EXPECT_FALSE(fs::exists("ENVCHK.LOG"));
}

}  // namespace

namespace {

TEST_F(ErrorLogTest, NotFoundPathWithDoubleByteFolder)
{
    // The second byte of this double-byte character equals '\'. The split must treat the pair as
    // one character, both when it ends a folder and when it is inside the name.
    const std::string hyou = "\x95\x5C";   // CP932, second byte 0x5C
    g_ErrLog.SetFileErrPath("nf.log");
    FileNotFoundError("photo:", ("C:\\" + hyou + "\\a.jpg").c_str(), 100, 2);
    FileNotFoundError("photo:", ("C:\\img\\" + hyou + ".jpg").c_str(), 100, 2);
    // The record number is 0 because this test never sets m_Recnum.
    EXPECT_EQ(ReadFile("nf.log"),
              Cp932("レコード番号=0:\t photo:写真ファイル名=a.jpg\tパス名=C:\\") + hyou + "\\\r\n" +
                  Cp932("レコード番号=0:\t photo:写真ファイル名=") + hyou +
                  Cp932(".jpg\tパス名=C:\\img\\\r\n"));
}

}  // namespace
