// Jobs with the driver's real neighbours, as a host meets them: the layout
// engine (liborlath.so) and the converter (libvostrel.so) of the build
// folder, bound in place of the fakes of ulvane_test_env.h. The libraries
// stay loaded for the whole test, so the jobs of a test run one after
// another in one load. Pages are cards of a small definition: a name, and
// optionally a photo frame and a form laid under the page.
#pragma once

#include <dlfcn.h>

#include <sstream>

#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "ulvane.h"
#include "ulvane_test_env.h"
#include "vostrel/png_gray.h"
#include "vostrel/vostrel_test_env.h"

namespace ulvtest {

class RealLibraries {
public:
    // Binds the engine's entries into links; false when a library or an
    // entry is missing (message says why).
    bool BindEngine(UlvaneLinks& links, std::string& message) {
        m_orlath = dlopen((vostreltest::BuildFolder() / "liborlath.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_orlath) return Fail(message);
        links.orlathMain4 = reinterpret_cast<decltype(links.orlathMain4)>(dlsym(m_orlath, "OrlathMain4"));
        links.setChgInfoStr = reinterpret_cast<decltype(links.setChgInfoStr)>(dlsym(m_orlath, "SetChgInfoStr"));
        links.resetChgInfo = reinterpret_cast<decltype(links.resetChgInfo)>(dlsym(m_orlath, "ResetChgInfo"));
        links.vuskSetFilePath = reinterpret_cast<decltype(links.vuskSetFilePath)>(dlsym(m_orlath, "VuskSetFilePath"));
        if (!links.orlathMain4 || !links.setChgInfoStr || !links.resetChgInfo || !links.vuskSetFilePath)
            return Fail(message);
        return true;
    }
    // Binds the converter's entries, with the macro and pitch folders of
    // the build folder.
    bool BindConverter(UlvaneLinks& links, std::string& message) {
        const fs::path lib = vostreltest::BuildFolder();
        m_vostrel = dlopen((lib / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_vostrel) return Fail(message);
        auto setPaths =
            reinterpret_cast<int32_t (*)(const char*, const char*)>(dlsym(m_vostrel, "_Z14EpsSetFilePathPKcS0_"));
        links.midToEps3 = reinterpret_cast<decltype(links.midToEps3)>(
            dlsym(m_vostrel, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i"));
        links.setEpsTitle = reinterpret_cast<decltype(links.setEpsTitle)>(dlsym(m_vostrel, "_Z11SetEpsTitlePKc"));
        links.setEpsOffset = reinterpret_cast<decltype(links.setEpsOffset)>(dlsym(m_vostrel, "SetEpsOffset"));
        if (!setPaths || !links.midToEps3 || !links.setEpsTitle || !links.setEpsOffset) return Fail(message);
        setPaths((lib.string() + "/").c_str(), ((lib / "PITCH").string() + "/").c_str());
        m_setEpsOffset = links.setEpsOffset;
        return true;
    }
    ~RealLibraries() {
        // The converter keeps its offset for the load: the next test starts
        // from none.
        if (m_setEpsOffset) m_setEpsOffset(0, 0);
        if (m_vostrel) dlclose(m_vostrel);
        if (m_orlath) dlclose(m_orlath);
    }

private:
    static bool Fail(std::string& message) {
        const char* e = dlerror();
        message = e ? e : "an entry is missing";
        return false;
    }
    void* m_orlath = nullptr;
    void* m_vostrel = nullptr;
    int (*m_setEpsOffset)(double, double) = nullptr;
};

// A card of width x height mm: its record is page name | name | photo
// file. The name is set 5 mm from the left, its foot 23 mm below the top;
// with photo, the photo frame (20 x 30) at (10, 10). pageExtra goes into
// the page definition (LAYOUT forms).
inline std::string CardDefinition(int width, int height, bool photo = false, const std::string& pageExtra = "") {
    const std::string w = std::to_string(width), h = std::to_string(height);
    return "<HEADER\r\nERRMODE=1\r\nPOSUNIT=M\r\n>\r\n"
           "<PITCH\r\nFONTTBL=fonts.tbl\r\n>\r\n"
           "<DBLINKDEF\r\nNAME=REC\r\nFILETYPE=CSV1(|\"3)\r\n<OUTITEM\r\nREFNAME=PAGE\r\n>\r\n"
           "ITEM=PAGE,NAME,PHOTO\r\n>\r\n"
           "<STYLEDEF\r\nNAME=S_TEXT\r\nFONT=1\r\nCSIZE=5\r\nMAXLNO=1\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_NAME\r\nTYPE=STANDARD\r\nSTYLEREF=S_TEXT\r\nSIZE=60,8\r\n"
           "XPOS=5,L,P,L\r\nYPOS=-10,T,P,T\r\n>\r\n"
           "<ITEMDEF\r\nNAME=T_PHOTO\r\nTYPE=PHOTO,JPEG\r\nSIZE=20,30\r\nFILEPATH=photos\r\n"
           "XPOS=5,L,P,L\r\nYPOS=5,B,P,B\r\n>\r\n"
           "<BLOCKDEF\r\nNAME=CARD\r\nSIZE=" +
           std::to_string(width - 10) + "," + std::to_string(height - 10) +
           "\r\nPATTERNREF=PCARD\r\n>\r\n"
           "<PATTERNDEF\r\nNAME=PCARD\r\nITEMSET=NAME,T_NAME\r\n" +
           (photo ? "ITEMSET=PHOTO,T_PHOTO\r\n" : "") +
           ">\r\n"
           "<PAGEDEF\r\nSIZE=" +
           w + "," + h + "\r\nOUTPATH=UTF/\r\n" + pageExtra +
           "<BLOCKREF\r\nDBLINKREF=REC\r\nXPOS=5,L,P,L\r\nYPOS=-5,T,P,T\r\nBLOCK=CARD,1\r\n>\r\n>\r\n";
}

// A number as the page files write it: up to four decimals, no trailing
// zeros.
inline std::string Num(double v) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(4);
    out << v;
    std::string s = out.str();
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}
inline std::string Pt(double x, double y) { return Num(x) + "," + Num(y); }

// What the sheet holds before every page: the page writer's defaults, the
// text upright; before a turned page the turn follows the defaults.
inline const std::string kPageStart =
    "<LA T=0>\n<LA CL=0,0,0,100>\n<AA CL=0,0,0,0>\n<TA CL=0,0,0,100>\n<TA SL=0>\n<TA KANA=0>\n<TA YAKUH=0>\n"
    "<TA SUJIH=0>\n<TA F_E=0>\n<TA F_N=0>\n<TA SZ_E=0>\n<TA SZ_N=0>";
inline const std::string kInsert = kPageStart + "\n<TA RA=0>\r\n";
inline std::string TurnedInsert(int degrees) { return kPageStart + "\r\n<TA RA=" + std::to_string(degrees) + ">\n\r\n"; }
// The colour mode a card's page states first.
inline const std::string kRgb = "<HD RGB=0>\r\n";
// The tags of a card's name and its text line at (x, y) on the sheet.
inline std::string CardName(double x, double y, const std::string& name) {
    return "<TA F=1>\r\n<TA K=Y>\r\n<TA CH=0>\r\n<TA BP=BL>\r\n<TA SZ=5>\r\n<TA CP=0.00>\r\n<TA TT=0>\r\n"
           "T " +
           Pt(x, y) + " " + name + "\r\n";
}

// The box of the dark pixels of an image within [x0, x1) x [y0, y1) mm
// (y upward), in pixels: width and height; (0, 0) when there are none.
inline std::pair<int, int> InkExtent(const vostreltest::GrayImage& img, double x0, double y0, double x1, double y1) {
    const double px = 72 / 25.4;
    int left = img.width, right = -1, top = img.height, bottom = -1;
    for (int y = std::max(0, img.height - static_cast<int>(y1 * px)); y < img.height - static_cast<int>(y0 * px); ++y)
        for (int x = static_cast<int>(x0 * px); x < std::min(img.width, static_cast<int>(x1 * px)); ++x)
            if (img.At(x, y) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0};
    return {right - left + 1, bottom - top + 1};
}

class RealJob : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        UlvaneLinks links = Links();
        std::string message;
        ASSERT_TRUE(m_libs.BindEngine(links, message)) << message;
        ASSERT_TRUE(m_libs.BindConverter(links, message)) << message;
        InstallLinks(links);
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        fs::create_directories(m_dir / "photos");
        WriteFile(m_dir / "pattern" / "tombo.utf", "L 0,0 1,0\r\n");
        WriteFile(m_dir / "photos" / "p.jpg", "photo");
        WriteFile(m_dir / "fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
        WriteFile(m_dir / "CARD.def", CardDefinition(140, 90));
    }
    void Pattern(const std::string& text, const char* file = "menptrn.dat") {
        WriteFile(m_dir / "pattern" / file, text);
    }
    // One job through UlvaneVusk on the job data text.
    int Run(const std::string& data, int tp, const std::string& eps = "") {
        WriteFile(m_dir / "job.txt", data);
        return UlvaneVusk(Path("job.txt").c_str(), tp, nullptr, Home().c_str(), "", eps.c_str(), "");
    }
    std::string Sheet() const { return ReadFile(m_dir / "UTF" / "PageUp.utf"); }
    // The engine's page file of a page name.
    std::string Page(const std::string& name) const { return ReadFile(m_dir / "UTF" / (name + ".UTF")); }

    // The EPS file rendered by Ghostscript (8-bit gray, 72 dpi, the EPS's
    // own box); a PostScript error fails the test.
    vostreltest::GrayImage Render(const fs::path& eps) {
        WriteFile(m_dir / "cidfmap", testprog::CidFontMap());
        const testprog::ProgramRun run = testprog::RunProgram(
            {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop", "-r72", "-sDEVICE=pnggray",
             "-sCIDFMAP=" + Path("cidfmap").string(), "-sOutputFile=" + Path("render.png").string(), eps.string()});
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("Error")) << run.output;
        vostreltest::GrayImage img;
        EXPECT_TRUE(img.Read(ReadFile(Path("render.png"))));
        return img;
    }

    RealLibraries m_libs;
};

}  // namespace ulvtest
