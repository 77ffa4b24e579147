// Every page a job asks for is on its sheet, or the job fails and its log
// names the page, with the real engine and converter: page names read
// from the record as the engine reads them, pages the engine cannot
// write, a card that fails, a host working in another folder than the
// job's home, and the front of a two-sided EPS job whose back fails.
#include <unistd.h>

#include "real_job_env.h"
#include "support/run_program.h"

namespace {

using namespace ulvtest;

// Two pages side by side on a sheet with crop marks: positions at (0, 0)
// and (150, 0).
const char* kPattern =
    "<ARYPTRN\r\nNAME=P2\r\nDATANUM=2\r\nDATAORDER=1,2\r\n>\r\n"
    "<BLKARY\r\nNAME=S2\r\nTMB=tombo.utf\r\nPTRN=150,2,100,1\r\nPAPERSZ=297,210\r\n>\r\n";

class JobPagesJob : public RealJob {
protected:
    void SetUp() override {
        RealJob::SetUp();
        Pattern(kPattern);
    }
    // The job's output: its EPS file for tp 0, else its sheet; empty when
    // there is none.
    std::string Output(int tp) const {
        const fs::path out = tp == 0 ? Path("sheet.eps") : m_dir / "UTF" / "PageUp.utf";
        return fs::exists(out) ? ReadFile(out) : std::string();
    }
    int RunJob(const std::string& data, int tp) {
        fs::remove(Path("sheet.eps"));
        fs::remove(m_dir / "UTF" / "PageUp.utf");
        return Run(data, tp, tp == 0 ? Path("sheet.eps").string() : "");
    }
};

// Two-page jobs, the named page and then a control page. The driver reads
// the page's name from its record as the engine does (blanks at its ends
// dropped, quotes protecting a '|'): the page is found, and the sheet and
// its EPS are those of the same records under a plain name. A name the
// engine cannot write a file under (a folder that is not there, too long a
// name for the file system) fails the job with -7, the log naming the page
// and the engine's result; neither sheet nor EPS is made. A name that opens
// a quote its record never closes would take the record's rest (the
// engine reads on to the record's end), its page a blank card: the job
// fails with -7 before any page is laid out, the log naming the page and
// why. Before, the blank card was placed and the job answered 0.
TEST_F(JobPagesJob, PageNamesAsTheEngineReadsThem) {
    const std::string kanji85 = [] {
        std::string s;
        for (int i = 0; i < 85; ++i) s += "漢";
        return s;
    }();
    const std::string kana250 = [] {
        std::string s;
        for (int i = 0; i < 250; ++i) s += "ｱ";
        return s;
    }();
    const struct Case {
        std::string name;
        // The page's other fields, and those under a plain name that make
        // the same page.
        std::string fields, plainFields;
        const char* file;  // the page file the engine writes; null: none
        const char* why = nullptr;  // the log's last line (UTF-8); null: the engine's result
    } cases[] = {
        {" lead", "名前", "名前", "lead.UTF"},
        {"\"q|x\"", "名前", "名前", "q|x.UTF"},
        // The quote opens, never closes.
        {"a,b;c=d\"e", "名前", "", nullptr,
         "Page a,b;c=de|名前 (entry 1) was not made: its name opens a quote that its record does not close"},
        {"a b", "名前", "名前", "a b.UTF"},
        {std::string(251, 'x'), "名前", "名前", "251"},
        {"A〜B", "名前", "名前", "A～B.UTF"},
        {"a/b", "名前", "", nullptr},
        {"a\\b", "名前", "", nullptr},
        {std::string(252, 'x'), "名前", "", nullptr},
        {std::string(259, 'x'), "名前", "", nullptr},
        {kanji85, "名前", "", nullptr},
        {kana250, "名前", "", nullptr},
    };
    std::map<std::string, std::string> plain;  // the output of the plain name, by its fields
    for (int tp : {1, 0}) {
        plain.clear();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.substr(0, 20) + " tp " + std::to_string(tp));
            const std::string control = "CARD.def|CTRL|control\r\n";
            if (c.file && !plain.count(c.plainFields)) {
                ASSERT_EQ(0, RunJob("P2|S2\r\nCARD.def|N1|" + c.plainFields + "\r\n" + control, tp));
                plain[c.plainFields] = Output(tp);
                ASSERT_FALSE(plain[c.plainFields].empty());
            }
            ClearLog();
            const int r = RunJob("P2|S2\r\nCARD.def|" + c.name + "|" + c.fields + "\r\n" + control, tp);
            if (c.file) {
                EXPECT_EQ(0, r);
                const std::string file = c.file == std::string("251") ? std::string(251, 'x') + ".UTF" : c.file;
                EXPECT_TRUE(fs::is_regular_file(m_dir / "UTF" / file));
                EXPECT_EQ(plain[c.plainFields], Output(tp));
                continue;
            }
            EXPECT_EQ(-7, r);
            EXPECT_EQ("", Output(tp));
            // The engine reports the name it cannot write a file under and
            // answers an error: the log names the page with that result.
            const std::vector<std::string> log = LogLines();
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(Cp932(c.why ? std::string(c.why) : "Page " + c.name + " (entry 1): OrlathMain4 ret[-200]"),
                      log.back());
        }
    }
    // The plain page and the control page each in their cell of the EPS.
    WriteFile(Path("sheet.eps"), plain.at("名前"));
    const vostreltest::GrayImage img = Render(Path("sheet.eps"));
    EXPECT_NE(std::pair(0, 0), InkExtent(img, 5, 60, 140, 90));
    EXPECT_NE(std::pair(0, 0), InkExtent(img, 155, 60, 290, 90));
}

// A card definition (140 x 90) whose name box is 30 mm long, the name
// shrunk from 5 down to 4 mm by 0.5 mm steps at the most (KAIHI=CS).
std::string FitCard(const char* errMode) {
    std::string def = CardDefinition(140, 90);
    def.replace(def.find("ERRMODE=1"), 9, std::string("ERRMODE=") + errMode);
    def.replace(def.find("CSIZE=5"), 7, "CSIZE=5,4,0.5\r\nKAIHI=CS");
    def.replace(def.find("SIZE=60,8"), 9, "SIZE=30,8");
    return def;
}

// A four-card job whose second card holds a name too long for its box at
// the least size (12 kanji in 30 mm at 4 mm): the job fails with -7 after
// that card, and the log names the page and the engine's result, the one
// the engine gives for that record called by itself (-200 under ERRMODE 1,
// -99 under ERRMODE 0). No sheet, no EPS.
TEST_F(JobPagesJob, ACardThatFailsIsLoggedWithTheEnginesResult) {
    Pattern("<ARYPTRN\r\nNAME=P4\r\nDATANUM=4\r\nDATAORDER=1,2,3,4\r\n>\r\n"
            "<BLKARY\r\nNAME=G22\r\nTMB=tombo.utf\r\nPTRN=140,2,90,2\r\nPAPERSZ=280,180\r\n>\r\n");
    const std::string job =
        "P4|G22\r\nFIT.def|A01|山田\r\nFIT.def|A02|寿限無寿限無五劫の擦り切れ\r\nFIT.def|A03|佐藤\r\nFIT.def|A04|鈴木\r\n";
    for (const char* errMode : {"1", "0"}) {
        WriteFile(Path("FIT.def"), FitCard(errMode));
        // The engine by itself on the second card's record.
        WriteFile(Path("one.txt"), "A02|寿限無寿限無五劫の擦り切れ");
        std::string def = "FIT.def", data = "one.txt", option;
        const int alone = Links().orlathMain4(def.data(), data.data(), option.data(), 0, nullptr, Home().c_str(), "");
        EXPECT_EQ(errMode == std::string("1") ? -200 : -99, alone);
        for (int tp : {1, 0}) {
            SCOPED_TRACE(std::string("ERRMODE=") + errMode + " tp " + std::to_string(tp));
            ClearLog();
            EXPECT_EQ(-7, RunJob(job, tp));
            EXPECT_EQ("", Output(tp));
            const std::string page = Cp932(Home() + "UTF/");
            EXPECT_EQ((std::vector<std::string>{"MakeMidFile", page + "A01.utf", "FIT.def",
                                                Cp932("ファイルサイズ=") +
                                                    std::to_string(fs::file_size(m_dir / "UTF" / "A01.UTF")),
                                                page + "A02.utf", "FIT.def",
                                                Cp932("Page A02 (entry 2): OrlathMain4 ret[" + std::to_string(alone) +
                                                      "]")}),
                      LogLines());
        }
    }
}

// A host that works in a folder of its own, the definitions named by full
// path and the home given: a definition whose OUTPATH is the relative
// "UTF/" puts its pages below the host's folder, where the driver does not
// look; the job fails with -7, the log naming every page. OUTPATH=
// %@HOME%UTF/ puts them where the driver looks, and the job is whole: the
// same sheet as a host in the home folder gets.
TEST_F(JobPagesJob, AHostOutsideTheHomeFolderFindsThePagesOfAtHome) {
    std::string def = CardDefinition(140, 90);
    def.replace(def.find("FONTTBL=fonts.tbl"), 17, "FONTTBL=%@HOME%fonts.tbl");
    WriteFile(Path("REL.def"), def);
    WriteFile(Path("HOME.def"), def.replace(def.find("OUTPATH=UTF/"), 12, "OUTPATH=%@HOME%UTF/"));
    auto job = [&](const char* name) {
        const std::string d = Path(name).string();
        return "P2|S2\r\n" + d + "|A01|山田\r\n" + d + "|A02|佐藤\r\n";
    };
    ASSERT_EQ(0, RunJob(job("REL.def"), 1));
    const std::string sheet = Output(1);
    fs::remove(m_dir / "UTF" / "A01.UTF");
    fs::remove(m_dir / "UTF" / "A02.UTF");
    ClearLog();

    const fs::path host = m_dir / "host";
    fs::create_directories(host / "UTF");
    fs::current_path(host);
    EXPECT_EQ(-7, RunJob(job("REL.def"), 1));
    EXPECT_TRUE(fs::exists(host / "UTF" / "A01.UTF"));
    EXPECT_EQ("", Output(1));
    const std::vector<std::string> log = testlog::Lines(ReadFile(host / "ulvane_u.log"));
    for (const char* page : {"A01 (entry 1)", "A02 (entry 2)"}) {
        const std::string file = std::string(page).substr(0, 3) + ".UTF";
        EXPECT_EQ(1, std::count(log.begin(), log.end(),
                                "Page " + std::string(page) + " was not made: " + Home() + "UTF/" + file))
            << page;
    }
    // The same through a host program working there.
    WriteFile(Path("rel.txt"), job("REL.def"));
    const testprog::ProgramRun ulvaneRun =
        testprog::RunProgram({(vostreltest::BuildFolder() / "ulvane-run").string(), Home(), Path("rel.txt").string()});
    EXPECT_EQ(1, ulvaneRun.exitCode) << ulvaneRun.output;
    EXPECT_NE(std::string::npos, ulvaneRun.output.find("answered -7")) << ulvaneRun.output;
    EXPECT_EQ("", Output(1));

    fs::remove(host / "ulvane_u.log");
    EXPECT_EQ(0, RunJob(job("HOME.def"), 1));
    EXPECT_EQ(sheet, Output(1));
    fs::current_path(m_dir);
}

// A two-sided EPS job whose back pass fails (no PAGEGAE: the back has no
// first line; the back names a definition that is not there) answers the
// back's error and leaves the front, whole, at the job's EPS name: the EPS
// a one-sided job of the front gives, both cards drawn in their cells.
TEST_F(JobPagesJob, TheFrontStandsWhenTheBackFails) {
    const std::string front = "P2|S2\r\nCARD.def|A01|山田\r\nCARD.def|A02|佐藤\r\n";
    ASSERT_EQ(0, RunJob(front, 0));
    const std::string oneSided = Output(0);
    const struct Case {
        const char* what;
        std::string data;
        int result;
    } cases[] = {
        {"no PAGEGAE", "RYOMEN\r\n" + front, -2},
        {"the back's definition is missing", "RYOMEN\r\n" + front + "PAGEGAE\r\nP2|S2\r\nNONE.def|B01|x\r\n", -7},
        {"the back's page is not made", "RYOMEN\r\n" + front + "PAGEGAE\r\nP2|S2\r\nCARD.def|a/b|x\r\n", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("sheet.eps"), "an earlier file\n");
        EXPECT_EQ(c.result, Run(c.data, 0, Path("sheet.eps").string()));
        ASSERT_EQ(oneSided, ReadFile(Path("sheet.eps")));
        for (const auto& e : fs::directory_iterator(m_dir)) EXPECT_NE('.', e.path().filename().string()[0]);
    }
    const vostreltest::GrayImage img = Render(Path("sheet.eps"));
    EXPECT_NE(std::pair(0, 0), InkExtent(img, 5, 60, 140, 90));
    EXPECT_NE(std::pair(0, 0), InkExtent(img, 155, 60, 290, 90));
}

}  // namespace
