// Ghostscript as the oracle of converted page files, with the macro files
// installed beside libvostrel.so: every shared fixture and the page files
// of a small engine job (through OrlathMain4) convert into EPS files that
// render one page without a PostScript error, drawn within their
// high-resolution bounding box under every rotation; a 10 mm ruled square
// of the job measures 10 mm in a 72 dpi rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "control/error_log.h"
#include "conversion.h"
#include "definition/item_factory.h"
#include "geometry/cmyk_color.h"
#include "geometry/db_box.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "png_gray.h"
#include "ghostscript_folder.h"
#include "support/run_program.h"
#include "support/page_fixtures.h"
#include "support/run_state_reset.h"
#include "vostrel_test_env.h"

namespace {

using namespace vostreltest;

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
};

std::vector<Box> HiResBoxes(const std::string& text) {
    std::vector<Box> boxes;
    std::size_t pos = 0;
    const std::string key = "%%HiResBoundingBox:";
    while ((pos = text.find(key, pos)) != std::string::npos) {
        Box b;
        std::istringstream in(text.substr(pos + key.size(), 200));
        in >> b.llx >> b.lly >> b.urx >> b.ury;
        boxes.push_back(b);
        pos += key.size();
    }
    return boxes;
}

// An item of the job that draws, wherever it is placed, a 10 mm ruled
// square at (20, 20) mm and the engine's other figures beside it.
class FigureItem : public CdbBox {
public:
    explicit FigureItem(int32_t kind) : CdbBox(kind) {
        SetSizeVal(10, 1);
        SetSizeVal(10, 0);
    }
    CdbDefBase* Clone() override { return CopyTo(new FigureItem(GetKind())); }
    int GetAreaType() override { return 1; }
    int SetValue(const char* v) override {
        m_value = v ? v : "";
        return 0;
    }
    void GetValue(std::string& out) override { out = m_value; }
    int HasValue() override { return m_value.empty() ? 1 : 0; }
    int CalcRelPos(int, CdbDefBase*, int) override { return 0; }
    int OutputItem() override {
        CCmykColor black, blue, yellow;
        black.SetCmyk(0, 0, 0, 100);
        blue.SetCmyk(100, 0, 0, 0);
        yellow.SetCmyk(0, 0, 100, 0);
        g_OutFile.WriteLaTags(0.5, 0, nullptr, nullptr, &black);
        g_OutFile.WritePlRect(20, 20, 30, 30, nullptr, 2);
        const double dash[2] = {2, 1};
        g_OutFile.WriteLaTags(0.25, 1, dash, &yellow, &blue);
        g_OutFile.WriteL(40, 20, 80, 20, 2);
        g_OutFile.WriteC(60, 50, 8);
        g_OutFile.WriteA(60, 50, 12, 30, 150, 0);
        const double radii[4] = {2, 2, 2, 2};
        g_OutFile.WriteRt(40, 70, 80, 85, radii, 3);
        g_OutFile.WritePlRect(20, 40, 30, 55, radii, 1);
        const char bl[2] = {'B', 'L'};
        g_OutFile.SetTaAttr("Mincho", 'Y', 4, bl, nullptr);
        g_OutFile.WriteTaTags();
        g_OutFile.WriteText(20, 10, m_value.c_str(), "", 0, static_cast<int>(m_value.size()));
        return 0;
    }

private:
    std::string m_value;
};

class ConvertGhostscript : public GhostscriptFolder {
protected:
    // The box of what the EPS file draws, also outside its page (it is
    // drawn moved by 1000 points); nothing when it draws nothing.
    std::optional<Box> ContentBox(const std::string& eps) {
        ProgramRun run = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=bbox", "-c",
                                     "1000 1000 translate", "-f", Path(eps).string()});
        std::vector<Box> boxes = HiResBoxes(run.output);
        if (boxes.size() != 1 || (boxes[0].urx == 0 && boxes[0].ury == 0)) return std::nullopt;
        return Box{boxes[0].llx - 1000, boxes[0].lly - 1000, boxes[0].urx - 1000, boxes[0].ury - 1000};
    }

    // Converts the page file under each rotation; each EPS renders one page
    // without error and draws within its high-resolution box. A page file
    // that draws beyond its page (bleed) may draw there too, turned as its
    // page is turned.
    void ExpectRendersWithinItsBox(const fs::path& page) {
        // The page and what is drawn, unturned: from the page file without
        // a rotation of its own.
        std::string flat;
        std::istringstream lines(ReadFile(page));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("<HD ROTATE=", 0) != 0) flat += line + "\n";
        WriteFile(Path("flat.utf"), flat);
        // The EPS files of placed figures are not in the folder: the page
        // is drawn without them, and answered 1.
        const int result = pagefixtures::PlacesEpsFiles(page.filename().string()) ? 1 : 0;
        ASSERT_EQ(result, ConvertPageFiles(Path("flat.utf").c_str(), Path("flat.eps").c_str(), "", 0, ""));
        std::vector<Box> pageBox = HiResBoxes(ReadFile(Path("flat.eps")));
        ASSERT_EQ(1u, pageBox.size());
        const double w = pageBox[0].urx, h = pageBox[0].ury;
        Box all = pageBox[0];
        if (std::optional<Box> content = ContentBox("flat.eps")) {
            all.llx = std::min(all.llx, content->llx);
            all.lly = std::min(all.lly, content->lly);
            all.urx = std::max(all.urx, content->urx);
            all.ury = std::max(all.ury, content->ury);
        }
        for (int rotation : {0, 2, 3, 4}) {
            SCOPED_TRACE(page.filename().string() + " rotation " + std::to_string(rotation));
            ASSERT_EQ(result, ConvertPageFiles(page.c_str(), Path("page.eps").c_str(), "", rotation, ""));
            const std::string eps = ReadFile(Path("page.eps"));
            std::vector<Box> header = HiResBoxes(eps);
            ASSERT_EQ(1u, header.size());
            // A rotation of the page file itself stands for the caller's.
            const int turn = eps.find("\r\n180 rotate\r\n-") != std::string::npos  ? 4
                             : eps.find("\r\n90 rotate\r\n0 -") != std::string::npos ? 2
                                                                                        : 0;
            // The fixtures turn themselves by a quarter ("<HD ROTATE=2>").
            const bool ownTurn = flat.size() != ReadFile(page).size();
            EXPECT_EQ(ownTurn ? 2 : rotation == 0 ? 0 : rotation == 4 ? 4 : 2, turn);
            // The page, and what lies beyond it, as the header turns it.
            Box turned = all;
            if (turn == 2) turned = {h - all.ury, all.llx, h - all.lly, all.urx};
            if (turn == 4) turned = {w - all.urx, h - all.ury, w - all.llx, h - all.lly};
            EXPECT_NEAR(turn == 2 ? h : w, header[0].urx, 1e-3);
            EXPECT_NEAR(turn == 2 ? w : h, header[0].ury, 1e-3);
            ProgramRun bbox = Gs("bbox", "page.eps");
            EXPECT_EQ(0, bbox.exitCode) << bbox.output;
            EXPECT_FALSE(HasPostScriptError(bbox.output)) << bbox.output;
            std::vector<Box> drawn = HiResBoxes(bbox.output);
            ASSERT_EQ(1u, drawn.size()) << bbox.output;  // one page
            // Ghostscript reports an empty page as 0 0 0 0.
            EXPECT_GE(drawn[0].llx, turned.llx - 0.5) << bbox.output;
            EXPECT_GE(drawn[0].lly, turned.lly - 0.5) << bbox.output;
            EXPECT_LE(drawn[0].urx, turned.urx + 0.5) << bbox.output;
            EXPECT_LE(drawn[0].ury, turned.ury + 0.5) << bbox.output;
        }
    }
};

TEST_F(ConvertGhostscript, EveryFixtureRendersWithinItsBox) {
    for (const auto& [name, bytes] : pagefixtures::MakeSet()) {
        if (!name.ends_with(".utf")) continue;
        ExpectRendersWithinItsBox(fs::path(ORLATH_TEST_DATA) / "pagefiles" / name);
    }
    // The fixture that ends inside a mask group.
    const std::string groups = ReadFile(fs::path(ORLATH_TEST_DATA) / "pagefiles" / "groups.utf");
    WriteFile(Path("open.utf"), groups.substr(0, groups.find("CEND\r\n") + 6));
    ExpectRendersWithinItsBox(Path("open.utf"));
}

// A page header with a negative size frames the EPS by the absolute size:
// its boxes are those of the positive size, and it renders without error,
// under every rotation.
TEST_F(ConvertGhostscript, NegativePageSizeGivesTheBoxOfItsAbsoluteSize) {
    WriteFile(Path("neg.utf"), "<HD PSIZE=-210,-297>\r\n<LA LTYPE=1,0.3>\r\nL 10,10 100,100\r\n");
    WriteFile(Path("pos.utf"), "<HD PSIZE=210,297>\r\n<LA LTYPE=1,0.3>\r\nL 10,10 100,100\r\n");
    for (int rotation : {0, 2, 4}) {
        SCOPED_TRACE(rotation);
        ASSERT_EQ(0, ConvertPageFiles(Path("neg.utf").c_str(), Path("neg.eps").c_str(), "", rotation, ""));
        ASSERT_EQ(0, ConvertPageFiles(Path("pos.utf").c_str(), Path("pos.eps").c_str(), "", rotation, ""));
        std::string neg = ReadFile(Path("neg.eps"));
        const std::string pos = ReadFile(Path("pos.eps"));
        // Only the title differs.
        neg.replace(neg.find("(neg.eps)"), 9, "(pos.eps)");
        EXPECT_EQ(neg, pos);
        const std::string box = rotation == 2 ? "%%BoundingBox: 0 0 841 595\r\n" : "%%BoundingBox: 0 0 595 841\r\n";
        EXPECT_NE(std::string::npos, neg.find(box));
        ProgramRun bbox = Gs("bbox", "neg.eps");
        EXPECT_EQ(0, bbox.exitCode) << bbox.output;
        EXPECT_FALSE(HasPostScriptError(bbox.output)) << bbox.output;
    }
}

// The centre of the dark run of pixels from (x, y) along (dx, dy), found
// within limit pixels; -1 when there is none.
double DarkRunCentre(const GrayImage& img, int x, int y, int dx, int dy, int limit) {
    int first = -1, last = -1;
    for (int i = 0; i < limit; ++i) {
        const int px = x + i * dx, py = y + i * dy;
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) break;
        if (img.At(px, py) < 128) {
            if (first < 0) first = i;
            last = i;
        } else if (first >= 0) {
            break;
        }
    }
    return first < 0 ? -1 : (first + last) / 2.0;
}

TEST_F(ConvertGhostscript, PageFilesOfAnEngineJob) {
    ResetLoadState();
    SetItemFactoryHook([](CDefParser*, const ItemTypeEntry& row, const char*) -> CdbDefBase* {
        return new FigureItem(row.kind);
    });
    WriteFile(Path("job.def"),
              "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=KIND,NAME\n>\n"
              "<ITEMDEF\nNAME=FIG\nTYPE=STANDARD\n>\n"
              "<BLOCKDEF\nNAME=BODY\nSIZE=90,90\nPATTERNREF=P\n>\n"
              "<PATTERNDEF\nNAME=P\nITEMSET=NAME,FIG\n>\n"
              "<PAGEDEF\nSIZE=100,100\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\n"
              "BLOCK=BODY,1\n>\n>\n");
    WriteFile(Path("job.csv"), "BODY,Text\n");
    std::string def = Path("job.def").string(), data = Path("job.csv").string();
    const int run = OrlathMain4(def.data(), data.data(), const_cast<char*>(""), 0, nullptr, nullptr, "");
    SetItemFactoryHook(nullptr);
    g_ErrLog.m_nErrMode = 0;
    ResetLoadState();
    ASSERT_EQ(0, run);
    ASSERT_TRUE(fs::exists(Path("P001.utf")));
    const std::string page = ReadFile(Path("P001.utf"));
    ASSERT_NE(std::string::npos, page.find("PL C LC\r\n20,20\r\n30,20\r\n")) << page;
    ASSERT_NE(std::string::npos, page.find("RT AC LC\r\n")) << page;
    ExpectRendersWithinItsBox(Path("P001.utf"));

    // The square's sides, at 72 dpi: their centres lie 10 mm apart.
    ASSERT_EQ(0, ConvertPageFiles(Path("P001.utf").c_str(), Path("job.eps").c_str(), "", 0, ""));
    for (const auto& e : fs::directory_iterator(m_dir))
        if (e.path().extension() == ".out") fs::remove(e.path());
    ProgramRun png = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop", "-r72",
                                 "-sDEVICE=pnggray", "-sOutputFile=" + Path("page%d.out").string(), Path("job.eps").string()});
    ASSERT_EQ(0, png.exitCode) << png.output;
    GrayImage img;
    ASSERT_TRUE(img.Read(ReadFile(Path("page1.out"))));
    EXPECT_EQ(283, img.width);  // 100 mm
    const double pxPerMm = 72 / 25.4;
    const int midX = static_cast<int>(25 * pxPerMm);
    const int midY = img.height - 1 - static_cast<int>(25 * pxPerMm);
    const int from = static_cast<int>(15 * pxPerMm);
    const double left = DarkRunCentre(img, from, midY, 1, 0, 20);
    ASSERT_GE(left, 0);
    const double right = DarkRunCentre(img, from + static_cast<int>(left) + 3, midY, 1, 0, 40);
    ASSERT_GE(right, 0);
    EXPECT_NEAR(10 * pxPerMm, right + 3 + static_cast<int>(left) - left, 1.0);
    const int top = img.height - 1 - static_cast<int>(35 * pxPerMm);
    const double upper = DarkRunCentre(img, midX, top, 0, 1, 20);
    ASSERT_GE(upper, 0);
    const double lower = DarkRunCentre(img, midX, top + static_cast<int>(upper) + 3, 0, 1, 40);
    ASSERT_GE(lower, 0);
    EXPECT_NEAR(10 * pxPerMm, lower + 3 + static_cast<int>(upper) - upper, 1.0);
}

}  // namespace
