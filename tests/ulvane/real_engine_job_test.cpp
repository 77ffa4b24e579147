// Print jobs through the exported entries with the real layout engine
// (liborlath.so, as the driver library meets it) on a small definition:
// every entry of the job data is laid out from its own record text, and
// the engine's pages are imposed, moved to their positions, on one sheet,
// one- and two-sided.
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>

#include "ulvane.h"
#include "ulvane_test_env.h"
#include "vostrel/vostrel_test_env.h"

namespace {

using namespace ulvtest;

// Two pages side by side on an A4 sheet turned landscape: positions at
// (0, 0) and (150, 0).
const char* kPattern =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nREPEATCNT=1\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n";

// A card of 140 x 90 mm: the record's page name, then a name and an
// amount, each a text item of its own.
const char* kDefinition =
    "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
    "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
    "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"3)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
    "ITEM=PAGE,NAME,AMOUNT\r\n>\r\n"
    "<STYLEDEF\r\nNAME=S_TEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=80,8\r\n"
    "XPOS=5,L,P,L\r\nYPOS=-10,T,P,T\r\n>\r\n"
    "<ITEMDEF\r\nNAME=T_AMOUNT\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=40,8\r\n"
    "XPOS=5,L,P,L\r\nYPOS=10,B,P,B\r\n>\r\n"
    "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=130,80\r\nPATTERNREF=PCARD\r\n>\r\n"
    "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nITEMSET=AMOUNT,T_AMOUNT\r\n>\r\n"
    "<PAGEDEF\r\nSIZE=140,90\r\nOUTPATH=UTF/\r\n"
    "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";

// The text lines of a page file or sheet ("T x,y text"), each as its
// position and its text.
struct TextLine {
    double x = 0, y = 0;
    std::string text;
    // The sheet writes positions with fewer decimals than a sum can have.
    bool operator==(const TextLine& o) const {
        return std::abs(x - o.x) < 0.005 && std::abs(y - o.y) < 0.005 && text == o.text;
    }
};

std::vector<TextLine> TextLines(const std::string& file) {
    std::vector<TextLine> lines;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("T ", 0) != 0) continue;
        TextLine t;
        std::istringstream fields(line.substr(2));
        char comma = 0;
        fields >> t.x >> comma >> t.y;
        std::getline(fields, t.text);
        lines.push_back(t);
    }
    return lines;
}

std::vector<TextLine> Moved(std::vector<TextLine> lines, double dx, double dy) {
    for (TextLine& t : lines) {
        t.x += dx;
        t.y += dy;
    }
    return lines;
}

void Append(std::vector<TextLine>& to, const std::vector<TextLine>& more) { to.insert(to.end(), more.begin(), more.end()); }

void PrintTo(const TextLine& t, std::ostream* os) { *os << "T " << t.x << "," << t.y << " " << t.text; }

class RealEngineJob : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        m_orlath = dlopen((vostreltest::BuildFolder() / "liborlath.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_orlath) << dlerror();
        UlvaneLinks links = Links();
        links.orlathMain4 = reinterpret_cast<decltype(links.orlathMain4)>(dlsym(m_orlath, "OrlathMain4"));
        links.setChgInfoStr = reinterpret_cast<decltype(links.setChgInfoStr)>(dlsym(m_orlath, "SetChgInfoStr"));
        links.resetChgInfo = reinterpret_cast<decltype(links.resetChgInfo)>(dlsym(m_orlath, "ResetChgInfo"));
        ASSERT_TRUE(links.orlathMain4 && links.setChgInfoStr && links.resetChgInfo);
        InstallLinks(links);
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat", kPattern);
        WriteFile(m_dir / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
        WriteFile(m_dir / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
        WriteFile(m_dir / "CARD.def", kDefinition);
    }
    void TearDown() override {
        UlvaneTest::TearDown();
        if (m_orlath) dlclose(m_orlath);
    }
    int Run(const std::string& data, int tp) {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, nullptr, Home().c_str(), "", "", "");
    }
    // The engine's page of that name, as the sheet got it.
    std::vector<TextLine> Page(const std::string& name) const {
        for (const auto& e : fs::directory_iterator(m_dir / "UTF"))
            if (e.path().stem() == name) return TextLines(ReadFile(e.path()));
        ADD_FAILURE() << "no page file " << name;
        return {};
    }
    std::string Sheet() const { return ReadFile(m_dir / "UTF" / "PageUp.utf"); }

    void* m_orlath = nullptr;
};

TEST_F(RealEngineJob, OneSidedPrintJob) {
    SetRyomenOffset(2, 3, 7, 8);
    ASSERT_EQ(0, Run("P2|S2\r\nCARD.def|A01|山田 太郎|1,200円\r\nCARD.def|A02|佐藤 花子|300円\r\n", 1));
    // Each page holds its own record's texts.
    const std::vector<TextLine> a01 = Page("A01"), a02 = Page("A02");
    ASSERT_EQ(2u, a01.size());
    EXPECT_EQ(" 山田 太郎", a01[0].text);
    EXPECT_EQ(" 1,200円", a01[1].text);
    ASSERT_EQ(2u, a02.size());
    EXPECT_EQ(" 佐藤 花子", a02[0].text);
    // The sheet: the first page at (0, 0), the second at (150, 0), both
    // moved by the front offset.
    std::vector<TextLine> expected = Moved(a01, 2, 3);
    Append(expected, Moved(a02, 152, 3));
    EXPECT_EQ(expected, TextLines(Sheet()));
    EXPECT_EQ(0u, Sheet().rfind("<HD PSIZE=297.00,210.00>\r\n", 0)) << Sheet();
    EXPECT_EQ(std::string::npos, Sheet().find("PGCHG"));
}

TEST_F(RealEngineJob, TwoSidedPrintJobInOneSheet) {
    SetRyomenOffset(2, 3, 7, 8);
    ASSERT_EQ(0, Run("RYOMEN\r\nP2|S2\r\nCARD.def|A01|表一|1円\r\nCARD.def|A02|表二|2円\r\nPAGEGAE\r\n"
                     "P2|S2\r\nCARD.def|B01|裏一|3円\r\nCARD.def|B02|裏二|4円\r\n",
                     1));
    const std::string sheet = Sheet();
    const std::size_t change = sheet.find("<HD PGCHG>\r\n");
    ASSERT_NE(std::string::npos, change) << sheet;
    EXPECT_EQ(std::string::npos, sheet.find("PGCHG", change + 10)) << sheet;
    // The front with the front offset, then the back with the back offset.
    std::vector<TextLine> front = Moved(Page("A01"), 2, 3);
    Append(front, Moved(Page("A02"), 152, 3));
    std::vector<TextLine> back = Moved(Page("B01"), 7, 8);
    Append(back, Moved(Page("B02"), 157, 8));
    EXPECT_EQ(front, TextLines(sheet.substr(0, change)));
    EXPECT_EQ(back, TextLines(sheet.substr(change)));
    ASSERT_EQ(4u, back.size());
    EXPECT_EQ(" 裏二", back[2].text);
}

// Change rows name items as ulvane.h says, in UTF-8: the row of 氏名 sets
// its item's characters at 3 mm as the row of NAME sets NAME's at 7. A row
// whose item name a host gives in CP932 (as a Windows host would) applies
// as well. Before, the UTF-8 name reached the engine, which reads item
// names in the ANSI code page, as other characters: the row was unused,
// with no log line, and 氏名 stayed at 5 mm.
TEST_F(RealEngineJob, ChangeRowsNameItemsInUtf8) {
    WriteFile(m_dir / "NAMES.def",
              "<HEADER\r\nERRMODE=1\r\n>\r\n"
              "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
              "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"3)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
              "ITEM=PAGE,NAME,氏名\r\n>\r\n"
              "<STYLEDEF\r\nNAME=S_TEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
              "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=80,8\r\n"
              "XPOS=5,L,P,L\r\nYPOS=-10,T,P,T\r\n>\r\n"
              "<ITEMDEF\r\nNAME=T_SHIMEI\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=80,8\r\n"
              "XPOS=5,L,P,L\r\nYPOS=-30,T,P,T\r\n>\r\n"
              "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=130,80\r\nPATTERNREF=PCARD\r\n>\r\n"
              "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nITEMSET=氏名,T_SHIMEI\r\n>\r\n"
              "<PAGEDEF\r\nSIZE=140,90\r\nOUTPATH=UTF/\r\n"
              "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n");
    const std::string tags = "<TA F=1>\r\n<TA K=Y>\r\n<TA CH=0>\r\n<TA BP=BL>\r\n";
    const std::string page = "<HD PSIZE=140,90>\r\n<HD RGB=0>\r\n" + tags +
                             "<TA SZ=7>\r\n<TA CP=0.00>\r\n<TA TT=0>\r\nT 10,67 NAME\r\n" +
                             "<TA SZ=3>\r\nT 10,47 山田\r\n";
    struct Case {
        const char* label;
        std::string item;  // the name of the second row's item
    } cases[] = {{"UTF-8", "氏名"}, {"CP932", Cp932("氏名")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetChgInfoVal("NAME", "CSIZE", "7");
        SetChgInfoVal(c.item.c_str(), "CSIZE", "3");
        ASSERT_EQ(0, Run("P2|S2\r\nNAMES.def|A01|NAME|山田\r\n", 1));
        EXPECT_EQ(page, ReadFile(m_dir / "UTF" / "A01.UTF"));
    }
}


// The engine's OrlathMain4 as the driver calls it, held at its first call
// until the test lets it go: a job that is going on, inside its page runs.
struct EngineGate {
    std::mutex m;
    std::condition_variable cv;
    bool reached = false;
    bool open = false;
    int (*engine)(char*, char*, char*, int, HDC, const char*, const char*) = nullptr;
};
EngineGate* g_engineGate = nullptr;

int GatedOrlathMain4(char* def, char* data, char* option, int type, HDC hdc, const char* home, const char* tbl) {
    EngineGate& g = *g_engineGate;
    {
        std::unique_lock<std::mutex> lock(g.m);
        g.reached = true;
        g.cv.notify_all();
        g.cv.wait_for(lock, std::chrono::seconds(30), [&] { return g.open; });
    }
    return g.engine(def, data, option, type, hdc, home, tbl);
}

// One job at a time in a process, and no engine run of another thread
// while a job runs: every job entry and every run entry of the engine
// called while a job is inside its page runs answers busy (-10) at once;
// the job goes on with its own engine runs, writes its sheet whole and
// answers 0; a job and an engine run after it work as ever.
TEST_F(RealEngineJob, CallsWhileAJobRunsAreBusyAndTheJobEndsWhole) {
    using Entry = int (*)(char*, char*, char*);
    const auto orlathMain = reinterpret_cast<Entry>(dlsym(m_orlath, "OrlathMain"));
    const auto vuskInit = reinterpret_cast<int (*)(char*, char*, short)>(dlsym(m_orlath, "VuskInit"));
    UlvaneLinks links = Links();
    links.beginEngineJob = reinterpret_cast<int (*)()>(dlsym(m_orlath, "OrlathJobBegin"));
    links.endEngineJob = reinterpret_cast<void (*)()>(dlsym(m_orlath, "OrlathJobEnd"));
    ASSERT_TRUE(orlathMain && vuskInit && links.beginEngineJob && links.endEngineJob);
    EngineGate gate;
    gate.engine = links.orlathMain4;
    g_engineGate = &gate;
    links.orlathMain4 = &GatedOrlathMain4;
    InstallLinks(links);

    WriteFile(m_dir / "job.txt", "P2|S2\r\nCARD.def|A01|山田 太郎|1円\r\nCARD.def|A02|佐藤 花子|2円\r\n");
    const std::string job = Path("job.txt").string(), home = Home();
    std::future<int> first = std::async(std::launch::async, [&] {
        return UlvaneVusk(job.c_str(), 1, nullptr, home.c_str(), "", "", "");
    });
    {
        std::unique_lock<std::mutex> lock(gate.m);
        ASSERT_TRUE(gate.cv.wait_for(lock, std::chrono::seconds(30), [&] { return gate.reached; }));
    }
    const std::vector<std::string> logBefore = LogLines();
    const std::string other = Path("other.txt").string();
    WriteFile(other, "P2|S2\r\nCARD.def|X01|x|1\r\n");
    CInfoLists lists;
    std::string def = (m_dir / "CARD.def").string(), data = other, option;
    const struct {
        const char* entry;
        std::function<int()> call;
    } calls[] = {
        {"UlvaneVusk", [&] { return UlvaneVusk(other.c_str(), 1, nullptr, home.c_str(), "", "", ""); }},
        {"EpsVusk", [&] { return EpsVusk(other.c_str(), 0, nullptr, home.c_str(), "", "o.eps", ""); }},
        {"ZovVusk", [&] { return ZovVusk(other.c_str(), 1, nullptr, home.c_str(), "", "", ""); }},
        {"UlvaneVusk2", [&] { return UlvaneVusk2(other.c_str(), 1, nullptr, home.c_str(), "", "", "", 0); }},
        {"MainProcess", [&] { return MainProcess(lists, other.c_str(), 1, nullptr, home.c_str(), "", "", ""); }},
        {"OrlathMain", [&] { return orlathMain(def.data(), data.data(), option.data()); }},
        {"VuskInit", [&] { return vuskInit(nullptr, def.data(), 2); }},
    };
    for (const auto& c : calls) EXPECT_EQ(ULVANE_BUSY, std::async(std::launch::async, c.call).get()) << c.entry;
    EXPECT_EQ(logBefore, LogLines());
    EXPECT_FALSE(fs::exists(m_dir / "UTF" / "X01.utf"));

    {
        std::lock_guard<std::mutex> lock(gate.m);
        gate.open = true;
        gate.cv.notify_all();
    }
    EXPECT_EQ(0, first.get());
    std::vector<TextLine> expected = Page("A01");
    Append(expected, Moved(Page("A02"), 150, 0));
    EXPECT_EQ(expected, TextLines(Sheet()));
    ASSERT_EQ(4u, expected.size());

    // After the job: a job and an engine run of another thread run.
    EXPECT_EQ(0, std::async(std::launch::async, [&] {
                     return UlvaneVusk(other.c_str(), 1, nullptr, home.c_str(), "", "", "");
                 }).get());
    EXPECT_EQ(2u, Page("X01").size());
    EXPECT_NE(ULVANE_BUSY, std::async(std::launch::async, [&] { return orlathMain(def.data(), data.data(), option.data()); }).get());
    g_engineGate = nullptr;
}

}  // namespace
