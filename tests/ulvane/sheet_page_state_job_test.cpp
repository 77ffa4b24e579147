// Every page of a job reaches its sheet in the state it has alone, with the
// real engine and converter: pages named beyond ASCII are found where the
// engine wrote them, a turned page turns its own text rotations with it,
// and no text state of one page (slant, pitch switches, Latin and digit
// fonts and sizes) carries over to the pages after it.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <sstream>

#include "real_job_env.h"

namespace {

using namespace ulvtest;

// A card of width x height mm whose record is page | name | address: the
// name in style S_NAME (nameStyle added to it) 10 mm from the top, the
// address in S_ADDR (addrStyle added) 10 mm above the foot.
std::string StyledCard(int width, int height, const std::string& nameStyle, const std::string& addrStyle) {
    return "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
           "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
           "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"3)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
           "ITEM=PAGE,NAME,ADDR\r\n>\r\n"
           "<STYLEDEF\r\nNAME=S_NAME\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n" +
           nameStyle +
           ">\r\n"
           "<STYLEDEF\r\nNAME=S_ADDR\r\nFONT=1\r\nCSIZE=4\r\nMAXLNO=1\r\n" +
           addrStyle +
           ">\r\n"
           "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_NAME\r\nSIZE=60,8\r\n"
           "XPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_ADDR\r\nTYPE=STANDARD\r\nSTYLEREF=S_ADDR\r\nSIZE=60,8\r\n"
           "XPOS=5,L,P,L\r\nYPOS=5,B,P,B\r\n>\r\n"
           "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=" +
           std::to_string(width - 10) + "," + std::to_string(height - 10) +
           "\r\nPATTERNREF=PCARD\r\n>\r\n"
           "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\nITEMSET=ADDR,T_ADDR\r\n>\r\n"
           "<PAGEDEF\r\nSIZE=" +
           std::to_string(width) + "," + std::to_string(height) +
           "\r\nOUTPATH=UTF/\r\n"
           "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";
}

// The text tags a reader keeps, and the value each has where a page file
// starts: the page writer states a tag only where it differs from these.
const std::map<std::string, std::string> kStartState{
    {"SL", "0"},   {"RA", "0"},   {"CL", "0,0,0,100"}, {"KANA", "0"}, {"YAKUH", "0"},
    {"SUJIH", "0"}, {"F_E", "0"}, {"F_N", "0"},        {"SZ_E", "0"}, {"SZ_N", "0"}};
const char* const kTextKeys[] = {"F", "K", "CH", "SL", "BP", "SZ", "RA", "CL", "KANA", "YAKUH", "SUJIH",
                                 "F_E", "F_N", "SZ_E", "SZ_N", "CP", "TT"};

// One text line as a reader meets it: its position, its text and the text
// tags in force.
struct ReadText {
    double x = 0, y = 0;
    std::string text;
    std::map<std::string, std::string> tags;
};

// The text lines of a page file or sheet, each with the text tags read up
// to it; a tag not yet read has the value a page file starts from.
std::vector<ReadText> ReadTexts(const std::string& file) {
    std::vector<ReadText> texts;
    std::map<std::string, std::string> state = kStartState;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("<TA ", 0) == 0 && line.back() == '>') {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            state[line.substr(4, eq - 4)] = line.substr(eq + 1, line.size() - eq - 2);
        } else if (line.rfind("T ", 0) == 0) {
            ReadText t;
            std::istringstream fields(line.substr(2));
            char comma = 0;
            fields >> t.x >> comma >> t.y;
            std::getline(fields, t.text);
            for (const char* key : kTextKeys)
                if (state.count(key)) t.tags[key] = state[key];
            texts.push_back(t);
        }
    }
    return texts;
}

std::string Describe(const std::vector<ReadText>& texts) {
    std::ostringstream out;
    for (const ReadText& t : texts) {
        out << "T " << Num(t.x) << "," << Num(t.y) << t.text << " |";
        for (const auto& [k, v] : t.tags) out << " " << k << "=" << v;
        out << "\n";
    }
    return out.str();
}

// A page's texts as the sheet must hold them: turned by rotation (the
// codes of the rewriter: 2 a half turn, 3 a quarter turn clockwise), moved
// by (dx, dy), and each text's own rotation added to the turn.
std::vector<ReadText> Placed(std::vector<ReadText> texts, int rotation, double dx, double dy) {
    const int turn = rotation == 1 ? 90 : rotation == 2 ? 180 : rotation == 3 ? 270 : 0;
    for (ReadText& t : texts) {
        const double x = t.x, y = t.y;
        if (rotation == 2) t.x = -x, t.y = -y;
        if (rotation == 3) t.x = y, t.y = -x;
        t.x += dx;
        t.y += dy;
        const int ra = static_cast<int>(std::lround(std::stod(t.tags["RA"]) + turn)) % 360;
        t.tags["RA"] = std::to_string(ra);
    }
    return texts;
}

void Append(std::vector<ReadText>& to, const std::vector<ReadText>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class SheetPages : public RealJob {
protected:
    void SetUp() override {
        RealJob::SetUp();
        // A 2 x 2 sheet of 140 mm cells with crop marks.
        Pattern("<ARYPTRN\r\nNAME=P3\r\nDATANUM=3\r\nDATAORDER=1,2,3\r\n>\r\n"
                "<BLKARY\r\nNAME=G22\r\nTMB=tombo.utf\r\nPTRN=140,2,140,2\r\nPAPERSZ=300,300\r\n>\r\n");
    }
    // The texts of the engine's page file of a page name, in folder.
    std::vector<ReadText> PageTexts(const std::string& name, const std::string& folder = "UTF") const {
        return ReadTexts(ReadFile(m_dir / folder / (name + ".UTF")));
    }
};

// A page whose name is Japanese text, in kanji or in half-width kana, is
// found where the engine wrote it, in the home folder and in the folders
// given by UlvaneSetFilePath, for print and EPS jobs.
TEST_F(SheetPages, PagesNamedBeyondAsciiReachTheSheet) {
    WriteFile(m_dir / "PORT.def", CardDefinition(90, 130));
    WriteFile(m_dir / "LAND.def", CardDefinition(130, 90));
    const std::string job = "P3|G22\r\nPORT.def|表紙|表の名前\r\nLAND.def|A2|二頁\r\nPORT.def|ｶﾅ|ｶﾅの名前\r\n";
    struct Case {
        const char* what;
        bool explicitFolders;
        int tp;
    };
    for (const Case& c : {Case{"home folder, print", false, 1}, Case{"home folder, EPS", false, 0},
                          Case{"explicit folders, print", true, 1}, Case{"explicit folders, EPS", true, 0}}) {
        SCOPED_TRACE(c.what);
        ClearLog();
        const std::string eps = c.tp == 0 ? Path("sheet.eps").string() : "";
        const std::string out = c.explicitFolders ? "out" : "UTF";
        if (c.explicitFolders) {
            // The engine keeps its folders for its load: the job runs in a
            // child, so that later jobs find the engine as it was.
            fs::create_directories(m_dir / out);
            const pid_t child = fork();
            if (child == 0) {
                UlvaneSetFilePath(Path("pattern").c_str(), Path("pattern").c_str(), Path("UTF").c_str(), Home().c_str(),
                                  Path(out).c_str(), Home().c_str(), Home().c_str(), Home().c_str());
                _exit(Run(job, c.tp, eps) == 0 ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ(child, waitpid(child, &status, 0));
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            ASSERT_EQ(0, Run(job, c.tp, eps));
        }
        const std::string folder = c.explicitFolders ? Path(out).string() + "/" : Home() + "UTF/";
        std::vector<std::string> log{"MakeMidFile"};
        for (const char* page : {"表紙", "A2", "ｶﾅ"}) {
            log.push_back(Cp932(folder + page + ".utf"));
            log.push_back(page == std::string("A2") ? "LAND.def" : "PORT.def");
            std::error_code none;
            const auto size = fs::file_size(m_dir / out / (std::string(page) + ".UTF"), none);
            ASSERT_FALSE(none) << page;
            log.push_back(Cp932("ファイルサイズ=") + std::to_string(size));
        }
        EXPECT_EQ(log, LogLines());
        // Every page at its cell: 表紙 at (0, 140), A2 at (140, 140), ｶﾅ at
        // (0, 0), each as its own page file has it.
        const std::string sheet = ReadFile(m_dir / out / "PageUp.utf");
        std::vector<ReadText> expected = Placed(PageTexts("表紙", out), 0, 0, 140);
        Append(expected, Placed(PageTexts("A2", out), 0, 140, 140));
        Append(expected, Placed(PageTexts("ｶﾅ", out), 0, 0, 0));
        ASSERT_EQ(3u, expected.size());
        EXPECT_EQ(Describe(expected), Describe(ReadTexts(sheet)));
        if (c.tp != 0) continue;
        // The EPS shows the three pages: ink in three of its four quarters
        // (the converter turns the sheet when its first page is portrait).
        const vostreltest::GrayImage img = Render(Path("sheet.eps"));
        int inked = 0;
        for (int qx = 0; qx < 2; ++qx)
            for (int qy = 0; qy < 2; ++qy) {
                int dark = 0;
                for (int y = qy * img.height / 2; y < (qy + 1) * img.height / 2; ++y)
                    for (int x = qx * img.width / 2; x < (qx + 1) * img.width / 2; ++x)
                        if (img.At(x, y) < 128) ++dark;
                // A crop mark is a few pixels; a page's text far more.
                if (dark > 20) ++inked;
            }
        EXPECT_EQ(3, inked);
    }
}

// A turned page turns every text with it: the turn and the rotation each
// text has on its page add up (mod 360), so that every text stands on the
// sheet as on its page, turned with the page. Quarter turns of portrait
// pages, half turns of every page and of the backs of two-sided jobs;
// horizontal and vertical text, upright and rotated.
TEST_F(SheetPages, TurnedPagesTurnTheirOwnTextRotations) {
    // The name rotated, the address upright after it; and a card whose
    // vertical name is rotated and whose address is rotated back.
    WriteFile(m_dir / "ROT.def", StyledCard(90, 130, "ROTATE=90\r\n", ""));
    WriteFile(m_dir / "VROT.def", StyledCard(90, 130, "TY=T\r\nROTATE=270\r\n", "ROTATE=45\r\n"));
    Pattern("<ARYPTRN\r\nNAME=P1\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
            "<BLKARY\r\nNAME=S1\r\nPTRN=140,1,140,1\r\nPAPERSZ=150,150\r\n>\r\n");
    struct Case {
        const char* what;
        int tatekaiten, uramenKaiten;
        bool twoSided;
        int rotation;
        double dx, dy;  // where the turned page's origin lands
    };
    // A quarter turn clockwise puts the 90 x 130 page's origin at (0, 90);
    // a half turn at (90, 130).
    for (const char* def : {"ROT.def", "VROT.def"}) {
        for (const Case& c : {Case{"quarter turn", 1, 0, false, 3, 0, 90}, Case{"half turn", 0, 9, false, 2, 90, 130},
                              Case{"back of a two-sided job", 0, 1, true, 2, 90, 130}}) {
            SCOPED_TRACE(std::string(def) + ", " + c.what);
            SetTatekaiten(c.tatekaiten);
            SetUramenKaiten(c.uramenKaiten);
            const std::string page = std::string(def) + "|A01|名前|東京都千代田区\r\n";
            const std::string back = std::string(def) + "|B01|裏名|大阪府大阪市\r\n";
            ASSERT_EQ(0, Run(c.twoSided ? "RYOMEN\r\nP1|S1\r\n" + page + "PAGEGAE\r\nP1|S1\r\n" + back
                                        : "P1|S1\r\n" + page,
                             1));
            std::vector<ReadText> expected;
            if (c.twoSided) Append(expected, PageTexts("A01"));
            Append(expected, Placed(PageTexts(c.twoSided ? "B01" : "A01"), c.rotation, c.dx, c.dy));
            ASSERT_EQ(c.twoSided ? 4u : 2u, expected.size()) << ReadFile(m_dir / "UTF" / "A01.UTF");
            EXPECT_EQ(Describe(expected), Describe(ReadTexts(Sheet())));
        }
    }
    SetTatekaiten(0);
    SetUramenKaiten(0);

    // The quarter-turned card through the converter: its name, rotated a
    // quarter turn on the page, runs along the sheet; its address, upright
    // on the page, runs down the sheet.
    SetTatekaiten(1);
    ASSERT_EQ(0, Run("P1|S1\r\nROT.def|A01|名前名前名前|東京都千代田区\r\n", 1));
    EXPECT_EQ("<HD PSIZE=150.00,150.00>\r\n" + TurnedInsert(270) + kRgb, Sheet().substr(0, Sheet().find("<TA F=")));
    const std::string sheetPath = Home() + "UTF\\PageUp.utf";
    ASSERT_EQ(0, Links().midToEps3(sheetPath.c_str(), Path("sheet.eps").c_str(), "", 0, "", Home().c_str(), "", 0));
    const vostreltest::GrayImage img = Render(Path("sheet.eps"));
    const auto name = InkExtent(img, 95, 0, 150, 90);
    const auto address = InkExtent(img, 0, 0, 30, 90);
    EXPECT_GT(name.first, 2 * name.second) << name.first << " x " << name.second;
    EXPECT_GT(address.second, 2 * address.first) << address.first << " x " << address.second;
}

// Each page of a sheet reads with the text state of its own page file:
// the slant, the pitch switches and the Latin and digit fonts and sizes of
// one page stay with it, on unturned and on turned pages.
TEST_F(SheetPages, NoTextStateCarriesToTheNextPages) {
    WriteFile(m_dir / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n2:GOTHIC_N,GOTHIC,IPAGothic\r\n");
    const std::string styled = "SLANT=R,30\r\nKANA=1\r\nYAKUH=1\r\nSUJIH=1\r\nCSIZEE=4\r\nCSIZEN=4\r\nFONTE=2\r\nFONTN=2\r\n";
    for (int height : {90, 130}) {
        SCOPED_TRACE(height == 90 ? "unturned pages" : "turned pages");
        const int width = height == 90 ? 130 : 90;
        WriteFile(m_dir / "STYLED.def", StyledCard(width, height, styled, styled));
        WriteFile(m_dir / "PLAIN.def", StyledCard(width, height, "", ""));
        SetTatekaiten(height == 130 ? 1 : 0);
        ASSERT_EQ(0, Run("P3|G22\r\nSTYLED.def|A01|Abc 123 かな|Tokyo 1-2-3\r\nPLAIN.def|A02|Abc 123 かな|Tokyo 1-2-3\r\n"
                         "PLAIN.def|A03|Xyz 456|Osaka 4-5-6\r\n",
                         1));
        std::vector<ReadText> expected;
        const double cells[3][2] = {{0, 140}, {140, 140}, {0, 0}};
        const char* pages[3] = {"A01", "A02", "A03"};
        for (int i = 0; i < 3; ++i) {
            // A turned portrait page lies with its origin at its cell's
            // corner raised by the page's width.
            if (height == 130) Append(expected, Placed(PageTexts(pages[i]), 3, cells[i][0], cells[i][1] + 90));
            else Append(expected, Placed(PageTexts(pages[i]), 0, cells[i][0], cells[i][1]));
        }
        ASSERT_EQ(6u, expected.size());
        EXPECT_EQ("R,R=30", expected[0].tags["SL"]);
        EXPECT_EQ(Describe(expected), Describe(ReadTexts(Sheet())));
    }
    SetTatekaiten(0);
}

}  // namespace
