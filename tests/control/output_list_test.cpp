// The output-name list (HEADER LISTFILE) of whole runs (OrlathMain4): it
// names the pages the run wrote, each once, whatever ends the run, so that
// a host converting the listed pages converts every page and no other.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "control/run_test_env.h"
#include "orlath.h"
#include "layout/items/block_test_items.h"
#include "support/alarm_guard.h"
#include "support/page_run.h"
#include "support/tmpfs_mount.h"

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;

namespace {

// Two records a page, one text item each; pages M001.utf, ...
std::string Definition(const std::string& linkLines,
                       const std::string& headerLines = "LISTFILE=list.txt\nERRMODE=1\n")
{
    return "<HEADER\n" + headerLines +
           ">\n"
           "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\n" +
           linkLines +
           "ITEM=K\n>\n"
           "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
           "<PATTERNDEF\nNAME=P\nITEMSET=K,IK\n>\n"
           "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
           "<PAGEDEF\nSIZE=210,297\nOUTFILE=M%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
           "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,100,N\nBLOCK=BODY,1\n>\n>\n";
}

const char kRecords[] = "rA\nrB\nrC\nrD\nrE\nrF\nrG\n";

// The page files of the folder, in name order.
std::vector<std::string> Pages()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        if (e.path().extension() == ".utf" || e.path().extension() == ".UTF")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A page of one or two records.
std::string Page(const std::string& first, const std::string& second = "")
{
    std::string page = pagerun::kHead + pagerun::L("IK 11,282 20x4 " + first);
    if (!second.empty()) page += pagerun::L("IK 11,182 20x4 " + second);
    return page;
}

class OutputListTest : public runtest::InTempDir {
protected:
    void Clear()
    {
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    }
    int Run(const std::string& def, const std::string& data)
    {
        Clear();
        return pagerun::Run("list.def", def, "list.csv", data);
    }

    block_test::ItemHook hook;
};

}  // namespace

// Pages before BEGREC are laid out and never written: they are not listed.
// A run that MAXREC stops (result 2) lists its last page as every other.
TEST_F(OutputListTest, TheListNamesThePagesWritten)
{
    struct Case {
        const char* link;
        int result;
        std::vector<std::string> pages;
        const char* list;
        std::string lastPage;
    } cases[] = {
        {"", 0, {"M001.utf", "M002.utf", "M003.utf", "M004.utf"}, "M001\r\nM002\r\nM003\r\nM004\r\n", Page("rG")},
        {"BEGREC=3\n", 0, {"M003.utf", "M004.utf"}, "M003\r\nM004\r\n", Page("rG")},
        {"MAXREC=5\n", 2, {"M001.utf", "M002.utf", "M003.utf"}, "M001\r\nM002\r\nM003\r\n", Page("rE")},
        // Every page before BEGREC: nothing is written, so nothing listed.
        {"BEGREC=9\n", 0, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(Run(Definition(c.link), kRecords), c.result) << pagerun::ErrLog();
        EXPECT_EQ(Pages(), c.pages);
        EXPECT_EQ(pagerun::ReadIfThere("list.txt"), c.list);
        if (!c.pages.empty()) {
            EXPECT_EQ(ReadFile(c.pages.back()), c.lastPage);
        }
        EXPECT_EQ(pagerun::ErrLog(), "");
    }
}

// Two pages of one run that take one name, by a record's name (OUTITEM) or
// by the head value of the block that ends the page (CHGPAGE 2): the later
// page never replaces the earlier in silence. A line names the page name and
// the record whose page takes it again, and that page answers as an
// execution error by ERRMODE: 1 drops it and goes on, the run failing for
// the records dropped with it (-200), 2 and 0 stop (the earlier page stays),
// 1000 only logs and the later page takes the name.
// The list names each page file once.
TEST_F(OutputListTest, APageNameTakenTwiceIsReported)
{
    const std::string outItem =
        "<HEADER\nLISTFILE=list.txt\nERRMODE=%d\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<OUTITEM\nREFNAME=A0\n>\nITEM=A0,K\n>\n"
        "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
        "<PATTERNDEF\nNAME=P\nITEMSET=K,IK\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=M%%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,100,N\nBLOCK=BODY,1\n>\n>\n";
    const std::string chgPage =
        "<HEADER\nLISTFILE=list.txt\nERRMODE=%d\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,K\n>\n"
        "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
        "<ITEMDEF\nNAME=T_HEAD\nTYPE=DUMMY\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=PB\n>\n"
        "<BLOCKDEF\nNAME=END\nSIZE=100,10\nCHGPAGE=2\nPATTERNREF=PE\n>\n"
        "<PATTERNDEF\nNAME=PB\nITEMSET=K,IK\n>\n"
        "<PATTERNDEF\nNAME=PE\nHITEMSET=K,T_HEAD\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,10,N\nBLOCK=BODY,1\nBLOCK=END,1\n>\n>\n";
    struct Kind {
        const char* name;
        std::string def;
        const char* data;
        const char* taken;    // the name taken twice
        const char* other;    // the page between
        const char* last;     // the page after
        int record;           // the record whose page takes the name again
    } kinds[] = {
        {"OUTITEM", outItem, "dup,first\nok,second\ndup,third\nz,fourth\n", "dup.UTF", "ok.UTF", "z.UTF", 3},
        {"CHGPAGE", chgPage, "BODY,first\nEND,Tokyo\nBODY,second\nEND,Osaka\nBODY,third\nEND,Tokyo\nBODY,fourth\nEND,Nagoya\n",
         "Tokyo", "Osaka", "Nagoya", 6},
    };
    struct Mode {
        int errMode;
        int result;
        const char* kept;  // the text of the page under the name taken twice
        bool goesOn;       // the page after is written
    } modes[] = {{1, -200, "first", true}, {2, -300, "first", false}, {1000, 0, "third", true}, {0, -100, "first", false}};
    for (const Kind& k : kinds) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string(k.name) + " ERRMODE " + std::to_string(m.errMode));
            char def[2048];
            std::snprintf(def, sizeof def, k.def.c_str(), m.errMode);
            EXPECT_EQ(Run(def, k.data), m.result);
            std::string page = ReadFile(k.taken);
            EXPECT_NE(page.find(" " + std::string(m.kept) + "\r\n"), std::string::npos) << page;
            EXPECT_TRUE(fs::exists(k.other));
            EXPECT_EQ(fs::exists(k.last), m.goesOn);
            const std::string stem = fs::path(k.taken).stem().string(), otherStem = fs::path(k.other).stem().string();
            EXPECT_EQ(ReadFile("list.txt"), stem + "\r\n" + otherStem + "\r\n" +
                                                (m.goesOn ? fs::path(k.last).stem().string() + "\r\n" : ""));
            EXPECT_EQ(pagerun::ErrLog(), Cp932("［実行エラー］レコード番号:" + std::to_string(k.record) +
                                               ", ページ名が重複しました:" + k.taken + "\r\n"));
            // No page is left under a hidden name.
            for (const auto& e : fs::directory_iterator("."))
                EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
        }
    }
}

// A run of many pages with long names, more than the run keeps of them in
// memory: a page taking the name of a page long before, or of one just
// before, is reported all the same, and every other page is written and
// listed once.
TEST_F(OutputListTest, ANameTakenAgainManyPagesLaterIsReported)
{
    const std::string def =
        "<HEADER\nLISTFILE=list.txt\nERRMODE=1\n>\n"
        "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<OUTITEM\nREFNAME=A0\n>\nITEM=A0,K\n>\n"
        "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
        "<PATTERNDEF\nNAME=P\nITEMSET=K,IK\n>\n"
        "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
        "<PAGEDEF\nSIZE=210,297\nOUTFILE=M%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
        "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,100,N\nBLOCK=BODY,1\n>\n>\n";
    const int pages = 320;
    auto nameOf = [](int n) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        return std::string(200, 'n') + number;
    };
    std::string data, list;
    for (int n = 0; n < pages; ++n) {
        data += nameOf(n) + ",r" + std::to_string(n) + "\n";
        list += nameOf(n) + "\r\n";
    }
    data += nameOf(5) + ",again\n" + nameOf(pages - 2) + ",again\nz,last\n";
    list += "z\r\n";
    // The two records whose pages were dropped are lost: the run fails.
    EXPECT_EQ(Run(def, data), -200);
    EXPECT_EQ(ReadFile("list.txt"), list);
    EXPECT_EQ(Pages().size(), size_t{pages} + 1);
    EXPECT_NE(ReadFile(nameOf(5) + ".UTF").find(" r5\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(nameOf(pages - 2) + ".UTF").find(" r318\r\n"), std::string::npos);
    const std::string taken = Cp932(", ページ名が重複しました:");
    EXPECT_EQ(pagerun::ErrLog(), Cp932("［実行エラー］レコード番号:321") + taken + nameOf(5) + ".UTF\r\n" +
                                     Cp932("［実行エラー］レコード番号:322") + taken + nameOf(pages - 2) + ".UTF\r\n");
}

// A list that cannot be created (a missing or read-only folder) or written
// (a full disk) is named by the open or write error, and the run answers by
// ERRMODE as for a page: 0 the error's level, 1 -200 once every page is
// written, 2 -300, 1000 only logs. The pages are written in every case.
TEST_F(OutputListTest, AListThatCannotBeWrittenIsReported)
{
    struct Case {
        const char* name;
        const char* folder;
        int mount;  // -1 none, else a TmpfsMount::Kind
        int errMode;
        int result;
        const char* error;
    } cases[] = {
        {"missing folder", "none", -1, 0, -1111, "[Open Error] "},
        {"read-only folder", "ro", TmpfsMount::kReadOnly, 0, -1111, "[Open Error] "},
        {"full disk", "full", TmpfsMount::kFull, 0, -1120, "[Write Error] "},
        {"missing folder, ERRMODE 1", "none", -1, 1, -200, "[Open Error] "},
        {"missing folder, ERRMODE 2", "none", -1, 2, -300, "[Open Error] "},
        {"missing folder, ERRMODE 1000", "none", -1, 1000, 0, "[Open Error] "},
        {"full disk, ERRMODE 1", "full", TmpfsMount::kFull, 1, -200, "[Write Error] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        std::unique_ptr<TmpfsMount> mount;
        if (c.mount >= 0) {
            mount = std::make_unique<TmpfsMount>(c.folder, static_cast<TmpfsMount::Kind>(c.mount));
            if (!mount->Mounted()) {
                std::printf("skipped: no tmpfs mount for %s\n", c.name);
                continue;
            }
        }
        const std::string list = std::string(c.folder) + "/list.txt";
        const std::string header = "LISTFILE=" + list + "\nERRMODE=" + std::to_string(c.errMode) + "\n";
        runtest::WriteFile("list.def", pagerun::Crlf(Definition("", header)));
        runtest::WriteFile("list.csv", kRecords);
        EXPECT_EQ(pagerun::RunFiles("list.def", "list.csv"), c.result);
        // The first page is written before its list line; under ERRMODE 2
        // and 0 the run stops with the first line that cannot be listed, a
        // full disk too: each line is written as its page is done.
        const bool stops = c.errMode == 0 || c.errMode == 2;
        EXPECT_EQ(Pages().size(), stops ? 1u : 4u);
        EXPECT_EQ(pagerun::ErrLog(), Cp932(std::string(c.error) + "出力名リスト / FileName:" + list + "\r\n"));
        if (mount) {
            const std::string left = pagerun::ReadIfThere(list);
            EXPECT_EQ(left.find("M004"), std::string::npos) << left;
        }
    }
}

// A device, a pipe or a link where the list or a page goes is never
// replaced or written: the list is refused with the write error, the page
// with the open error, and the node stays as it was (a link's target too).
TEST_F(OutputListTest, ADeviceAPipeOrALinkIsNeverReplaced)
{
    AlarmGuard alarm(60);
    struct Kind {
        const char* name;
        std::function<bool(const std::string&)> make;
        std::function<bool(const std::string&)> kept;
    } kinds[] = {
        {"pipe", [](const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0; },
         [](const std::string& at) {
             struct stat st;
             return ::lstat(at.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"device", [](const std::string& at) { return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         [](const std::string& at) {
             struct stat st;
             return ::lstat(at.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
         }},
        {"link",
         [](const std::string& at) {
             runtest::WriteFile("target", "someone else's");
             return ::symlink("target", at.c_str()) == 0;
         },
         [](const std::string& at) {
             struct stat st;
             return ::lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ReadFile("target") == "someone else's";
         }},
    };
    for (const Kind& k : kinds) {
        for (const bool isList : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (isList ? " as the list" : " as a page"));
            Clear();
            const std::string at = isList ? "list.txt" : "M001.utf";
            if (!k.make(at)) {
                std::printf("skipped: cannot make a %s\n", k.name);
                continue;
            }
            runtest::WriteFile("list.def", pagerun::Crlf(Definition("", "LISTFILE=list.txt\nERRMODE=0\n")));
            runtest::WriteFile("list.csv", kRecords);
            EXPECT_EQ(pagerun::RunFiles("list.def", "list.csv"), isList ? -1120 : -1111);
            EXPECT_TRUE(k.kept(at));
            EXPECT_EQ(pagerun::ErrLog(),
                      isList ? Cp932("[Write Error] 出力名リスト / FileName:list.txt\r\n")
                             : Cp932("[Open Error] 出力 / FileName:M001.utf\r\n"));
        }
    }
}

namespace {

// Five records a page (OUTFILE p%03d.utf, or in the folder out\), a block
// END with CHGPAGE 2 whose head value names its page.
std::string RenamingDefinition(int errMode, const std::string& outFile)
{
    return "<HEADER\nLISTFILE=list.txt\nERRMODE=" + std::to_string(errMode) +
           "\n>\n"
           "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\n<DEFITEM\nREFNAME=KIND\n>\nITEM=KIND,K\n>\n"
           "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
           "<ITEMDEF\nNAME=T_HEAD\nTYPE=DUMMY\n>\n"
           "<BLOCKDEF\nNAME=BODY\nSIZE=100,10\nPATTERNREF=PB\n>\n"
           "<BLOCKDEF\nNAME=END\nSIZE=100,10\nCHGPAGE=2\nPATTERNREF=PE\n>\n"
           "<PATTERNDEF\nNAME=PB\nITEMSET=K,IK\n>\n"
           "<PATTERNDEF\nNAME=PE\nHITEMSET=K,T_HEAD\n>\n"
           "<PAGEDEF\nSIZE=210,297\nOUTFILE=" +
           outFile +
           "\n<BLOCKREF\nDBLINKREF=LINK\n"
           "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,5,D,10,N\nBLOCK=BODY,1\nBLOCK=END,1\n>\n>\n";
}

// The page of the records given, one a row from the top.
std::string RowsPage(const std::vector<std::string>& records)
{
    std::string page = pagerun::kHead;
    for (size_t i = 0; i < records.size(); ++i)
        page += pagerun::L("IK 11," + block_test::Num(282 - 10.0 * i) + " 20x4 " + records[i]);
    return page;
}

}  // namespace

// A page that comes to the file an earlier page of the run wrote is a name
// used twice, whatever formed the names: a head value naming an earlier
// numbered page with or without its ".utf" (p001.utf, p001; P001 in the
// folder out\, which the rename writes as out\p001.UTF), or the host's
// fixed name of OrlathMain5 for a run of several pages. It is reported by
// ERRMODE as record-made names are: 1 drops the later page and goes on
// (the run answering -200 for its records), 0
// and 2 stop (the earlier page stays), 1000 only logs and the later page
// takes the earlier page's file. The list names each file once. Before,
// the renamed page silently replaced page 1 (list p001 p001 p003), a head
// value p001 wrote a file p001 beside p001.utf (both listed as p001), and
// OrlathMain5 kept only the last page, listed as many times as there were
// pages, all with result 0 and nothing logged. A run of one page still
// writes exactly the fixed name.
TEST_F(OutputListTest, APageTakingAnEarlierPagesFileIsANameUsedTwice)
{
    const std::string renamed = "BODY,r1\nBODY,r2\nBODY,r3\nBODY,r4\nBODY,r5\nBODY,r6\nEND,%s\nBODY,r8\n";
    struct Kind {
        const char* name;
        std::string outFile;   // OUTFILE of the renaming definition; "" OrlathMain5
        std::string head;      // the head value, or the fixed name
        std::string file;      // the file taken twice
        std::string earlier;   // its page, and the later page's
        std::string later;
        std::string after;     // the page after (file "" none)
        std::string afterPage;
        std::string reported;  // the name the report quotes
        int record;
    } kinds[] = {
        {"head value p001.utf", "p%03d.utf", "p001.utf", "p001.utf", RowsPage({"r1", "r2", "r3", "r4", "r5"}),
         RowsPage({"r6"}), "p003.utf", RowsPage({"r8"}), "p001.utf", 7},
        {"head value p001", "p%03d.utf", "p001", "p001.utf", RowsPage({"r1", "r2", "r3", "r4", "r5"}),
         RowsPage({"r6"}), "p003.utf", RowsPage({"r8"}), "p001", 7},
        {"head value P001 in a folder", "out\\p%03d.utf", "P001", "out/p001.utf",
         RowsPage({"r1", "r2", "r3", "r4", "r5"}), RowsPage({"r6"}), "out/p003.utf", RowsPage({"r8"}),
         "out\\p001.UTF", 7},
        {"OrlathMain5", "", "FIX.utf", "FIX.utf", Page("rA", "rB"), Page("rC"), "", "", "FIX.utf", 3},
    };
    struct Mode {
        int errMode;
        int result;
        bool laterKept;  // the file holds the later page
        bool goesOn;     // the page after is written
    } modes[] = {{1, -200, false, true}, {2, -300, false, false}, {1000, 0, true, true}, {0, -100, false, false}};
    for (const Kind& k : kinds) {
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string(k.name) + " ERRMODE " + std::to_string(m.errMode));
            g_ErrLog.m_nErrMode = 0;
            int r = 0;
            if (k.outFile.empty()) {
                Clear();
                runtest::WriteFile("list.def", pagerun::Crlf(Definition(
                                                   "", "LISTFILE=list.txt\nERRMODE=" + std::to_string(m.errMode) + "\n")));
                runtest::WriteFile("list.csv", "rA\nrB\nrC\n");
                std::string def = "list.def", data = "list.csv", fixed = k.head;
                r = OrlathMain5(def.data(), data.data(), fixed.data(), const_cast<char*>(""), 0, nullptr,
                                const_cast<char*>(""), const_cast<char*>(""));
            } else {
                char data[256];
                std::snprintf(data, sizeof data, renamed.c_str(), k.head.c_str());
                Clear();
                fs::create_directory("out");
                runtest::WriteFile("list.def", pagerun::Crlf(RenamingDefinition(m.errMode, k.outFile)));
                runtest::WriteFile("list.csv", data);
                r = pagerun::RunFiles("list.def", "list.csv");
            }
            EXPECT_EQ(r, m.result);
            EXPECT_EQ(ReadFile(k.file), m.laterKept ? k.later : k.earlier);
            const std::string stem = fs::path(k.file).stem().string();
            std::string list = stem + "\r\n";
            if (!k.after.empty()) {
                EXPECT_EQ(pagerun::ReadIfThere(k.after), m.goesOn ? k.afterPage : "");
                if (m.goesOn) list += fs::path(k.after).stem().string() + "\r\n";
            }
            EXPECT_EQ(ReadFile("list.txt"), list);
            // Only the pages above: no file beside the one taken twice.
            std::vector<std::string> files;
            for (const auto& e : fs::recursive_directory_iterator("."))
                if (e.is_regular_file() && e.path().extension() != ".def" && e.path().extension() != ".csv" &&
                    e.path().extension() != ".txt" && e.path().extension() != ".log" &&
                    e.path().filename() != "ERR_u.LOG")
                    files.push_back(e.path().lexically_relative(".").generic_string());
            std::sort(files.begin(), files.end());
            std::vector<std::string> expected = {k.file};
            if (!k.after.empty() && m.goesOn) expected.push_back(k.after);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(files, expected);
            EXPECT_EQ(pagerun::ErrLog(), Cp932("［実行エラー］レコード番号:" + std::to_string(k.record) +
                                               ", ページ名が重複しました:" + k.reported + "\r\n"));
        }
    }
    // One page: the fixed name as it is, no report.
    g_ErrLog.m_nErrMode = 0;
    Clear();
    runtest::WriteFile("list.def", pagerun::Crlf(Definition("", "LISTFILE=list.txt\n")));
    runtest::WriteFile("list.csv", "rA\n");
    std::string def = "list.def", data = "list.csv", fixed = "FIX.utf";
    EXPECT_EQ(OrlathMain5(def.data(), data.data(), fixed.data(), const_cast<char*>(""), 0, nullptr,
                          const_cast<char*>(""), const_cast<char*>("")),
              0);
    EXPECT_EQ(ReadFile("FIX.utf"), Page("rA"));
    EXPECT_EQ(ReadFile("list.txt"), "FIX\r\n");
    EXPECT_EQ(pagerun::ErrLog(), "");
}
