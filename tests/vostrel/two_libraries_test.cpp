// liborlath.so and libvostrel.so loaded into one process, as the job
// driver loads them: each keeps its own font map, used-font list and
// font-table version. And the converter's entries as a host finds them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/codepage.h"
#include "vostrel_test_env.h"

// The libraries' device-context handle: the global struct their entries take.
struct OrlathDeviceContext;
typedef OrlathDeviceContext* Hdc;

namespace {

using namespace vostreltest;


// The font entries of one library: liborlath names them in C, libvostrel
// as C++ functions (except GetTextPitch).
struct FontEntries {
    void* lib = nullptr;
    std::function<void(int)> setTableVersion;
    long (*readTable)(const char*, const char*, int) = nullptr;
    long (*readTTFTable)(Hdc, const char*, const char*, int, int) = nullptr;
    long (*getPitch)(const char*, char, double*, int) = nullptr;
    void (*setFstPos)(int) = nullptr;
    long (*getUsedStyle)(char*) = nullptr;
    void (*addUsedFont)(const char*) = nullptr;
    int (*getTextPitch)(const char*, int, int, const char*, int, char, int*, double*) = nullptr;

    long Pitch(const char* font, int flags = 0) const {
        double p = 0;
        return getPitch(font, 'a', &p, flags);
    }
    std::vector<std::string> UsedFonts() const {
        setFstPos(1);
        std::vector<std::string> names;
        char name[256];
        while (getUsedStyle(name)) names.emplace_back(name);
        return names;
    }
};

template <class F>
void Bind(void* lib, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    ASSERT_NE(nullptr, reinterpret_cast<void*>(fn)) << "not exported: " << name;
}

class TwoLibraries : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        m_orlath.lib = dlopen((BuildFolder() / "liborlath.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_orlath.lib) << dlerror();
        m_vostrel.lib = dlopen((BuildFolder() / "libvostrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, m_vostrel.lib) << dlerror();

        long (*orlathVersion)(long) = nullptr;
        Bind(m_orlath.lib, orlathVersion, "SetTableVersion");
        m_orlath.setTableVersion = [orlathVersion](int v) { orlathVersion(v); };
        Bind(m_orlath.lib, m_orlath.readTable, "ReadTable");
        Bind(m_orlath.lib, m_orlath.readTTFTable, "ReadTTFTable");
        Bind(m_orlath.lib, m_orlath.getPitch, "GetPitch");
        Bind(m_orlath.lib, m_orlath.setFstPos, "SetFstPos");
        Bind(m_orlath.lib, m_orlath.getUsedStyle, "GetUsedStyle");
        Bind(m_orlath.lib, m_orlath.addUsedFont, "AddUsedFont");
        Bind(m_orlath.lib, m_orlath.getTextPitch, "GetTextPitch");

        void (*vostrelVersion)(int) = nullptr;
        Bind(m_vostrel.lib, vostrelVersion, "_Z15SetTableVersioni");
        m_vostrel.setTableVersion = vostrelVersion;
        Bind(m_vostrel.lib, m_vostrel.readTable, "_Z9ReadTablePKcS0_i");
        Bind(m_vostrel.lib, m_vostrel.readTTFTable, "_Z12ReadTTFTableP19OrlathDeviceContextPKcS2_ii");
        Bind(m_vostrel.lib, m_vostrel.getPitch, "_Z8GetPitchPKccPdi");
        Bind(m_vostrel.lib, m_vostrel.setFstPos, "_Z9SetFstPosi");
        Bind(m_vostrel.lib, m_vostrel.getUsedStyle, "_Z12GetUsedStylePc");
        Bind(m_vostrel.lib, m_vostrel.addUsedFont, "_Z11AddUsedFontPKc");
        Bind(m_vostrel.lib, m_vostrel.getTextPitch, "GetTextPitch");
        // The converter has no plain-named font entries but GetTextPitch.
        EXPECT_EQ(nullptr, dlsym(m_vostrel.lib, "ReadTable"));
        EXPECT_EQ(nullptr, dlsym(m_vostrel.lib, "SetTableVersion"));
    }
    void TearDown() override {
        if (m_vostrel.lib) dlclose(m_vostrel.lib);
        if (m_orlath.lib) dlclose(m_orlath.lib);
        InScratchFolder::TearDown();
    }

    FontEntries m_orlath;
    FontEntries m_vostrel;
};

TEST_F(TwoLibraries, EachKeepsItsOwnFontMapAndUsedFonts) {
    WriteFile(Path("engine.tbl"), "1:EngineFont,x\r\n");
    WriteFile(Path("converter.tbl"), "1:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
    // Flag 4: no spacing table; the pitch files need not exist.
    EXPECT_EQ(0, m_orlath.readTable(Path("engine.tbl").c_str(), Path("none.ptb").c_str(), 4));
    EXPECT_EQ(0, m_vostrel.readTable(Path("converter.tbl").c_str(), Path("psa.ptb").c_str(), 4 | 0x101));

    EXPECT_EQ(0, m_orlath.Pitch("EngineFont"));
    EXPECT_EQ(-1, m_orlath.Pitch("_Ryumin-Light-83pv-RKSJ-H"));
    EXPECT_EQ(0, m_vostrel.Pitch("_Ryumin-Light-83pv-RKSJ-H"));
    EXPECT_EQ(-1, m_vostrel.Pitch("EngineFont"));

    m_vostrel.addUsedFont("_Gaiji");
    EXPECT_EQ((std::vector<std::string>{"_Gaiji", "_Ryumin-Light-83pv-RKSJ-H"}), m_vostrel.UsedFonts());
    EXPECT_EQ((std::vector<std::string>{"EngineFont"}), m_orlath.UsedFonts());

    int count = 0;
    double em = 0;
    EXPECT_EQ(0, m_vostrel.getTextPitch("ab", 0, 2, "_Ryumin-Light-83pv-RKSJ-H", 0, 'Y', &count, &em));
    EXPECT_EQ(2, count);
    EXPECT_EQ(-1, m_orlath.getTextPitch("ab", 0, 2, "_Ryumin-Light-83pv-RKSJ-H", 0, 'Y', &count, &em));
}

TEST_F(TwoLibraries, EachKeepsItsOwnTableVersion) {
    // Version 2 lists have alphabet fonts under "<number>_E"; the first
    // form reads only the Japanese section.
    WriteFile(Path("fonts.ftf"),
              "YKT_FONT_TABLE\r\nFONTJLIST\r\n1,m,Mincho,Mincho\r\nFONTELIST\r\n1,a,Arial,Arial\r\n");
    for (int round = 0; round < 2; ++round) {
        const FontEntries& v2 = round == 0 ? m_orlath : m_vostrel;
        const FontEntries& v0 = round == 0 ? m_vostrel : m_orlath;
        v2.setTableVersion(2);
        v0.setTableVersion(0);
        v2.readTTFTable(nullptr, Path("fonts.ftf").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0);
        v0.readTTFTable(nullptr, Path("fonts.ftf").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0);
        EXPECT_EQ(0, v2.Pitch("1_E", 1)) << round;
        EXPECT_EQ(0, v2.Pitch("1", 1)) << round;
        EXPECT_EQ(-1, v0.Pitch("1_E", 1)) << round;
        EXPECT_EQ(0, v0.Pitch("1", 1)) << round;
    }
}

TEST_F(TwoLibraries, ConverterSettersAndRegistrationAnswerZero) {
    void* lib = m_vostrel.lib;
    int32_t (*epsSetFilePath)(const char*, const char*) = nullptr;
    short (*setEnvPath)(const char*, const char*) = nullptr;
    short (*setOldEnvPath)(const char*, const char*) = nullptr;
    short (*setHomePath)(const char*) = nullptr;
    short (*setPageSizeMm)(double, double) = nullptr;
    short (*setPageSizeName)(const char*) = nullptr;
    short (*setEpsTitle)(const char*) = nullptr;
    int (*setEpsOffset)(double, double) = nullptr;
    int (*setBaseLine)(const char*, const char*) = nullptr;
    int32_t (*canUnload)() = nullptr;
    int32_t (*registerServer)() = nullptr;
    int32_t (*getClassObject)(const void*, const void*, void**) = nullptr;
    Bind(lib, epsSetFilePath, "_Z14EpsSetFilePathPKcS0_");
    Bind(lib, setEnvPath, "_Z10SetEnvPathPKcS0_");
    Bind(lib, setOldEnvPath, "_Z13SetOldEnvPathPKcS0_");
    Bind(lib, setHomePath, "_Z11SetHomePathPKc");
    Bind(lib, setPageSizeMm, "_Z11SetPageSizedd");
    Bind(lib, setPageSizeName, "_Z11SetPageSizePKc");
    Bind(lib, setEpsTitle, "_Z11SetEpsTitlePKc");
    Bind(lib, setEpsOffset, "SetEpsOffset");
    Bind(lib, setBaseLine, "SetBaseLine");
    Bind(lib, canUnload, "DllCanUnloadNow");
    Bind(lib, registerServer, "DllRegisterServer");
    Bind(lib, getClassObject, "DllGetClassObject");
    EXPECT_EQ(0, epsSetFilePath(m_dir.c_str(), nullptr));
    EXPECT_EQ(0, setEnvPath(m_dir.c_str(), "EPSFONT.TBL"));
    EXPECT_EQ(0, setOldEnvPath(nullptr, nullptr));
    EXPECT_EQ(0, setHomePath(""));
    EXPECT_EQ(0, setPageSizeMm(210, 297));
    EXPECT_EQ(0, setPageSizeName("A3"));
    EXPECT_EQ(0, setEpsTitle(nullptr));
    EXPECT_EQ(0, setEpsOffset(10, -5));
    EXPECT_EQ(0, setBaseLine("0123456789", Path("missing.tbl").c_str()));
    EXPECT_EQ(0, canUnload());
    EXPECT_EQ(0, registerServer());
    void* object = &object;
    EXPECT_NE(0, getClassObject(nullptr, nullptr, &object));
    EXPECT_EQ(nullptr, object);
}

// The converter's tables saved in CP932, as Windows users write them: a
// key:value table keyed by a CP932 name and a list whose second column is
// 明朝体. The library's own copy of the font code holds the key as it
// stands and splits the list by CP932 characters, so each text is set in
// the font its table names (Gothic). Before, the key was read as UTF-8 and
// replaced by geta marks, and the list's name swallowed the comma behind
// it: both texts were set in another font.
TEST_F(TwoLibraries, ConverterFontTablesSavedInCp932) {
    short (*midToEps2)(const char*, const char*, const char*, int, const char*, const char*, const char*) = nullptr;
    int32_t (*epsSetFilePath)(const char*, const char*) = nullptr;
    Bind(m_vostrel.lib, midToEps2, "MidToEps2");
    Bind(m_vostrel.lib, epsSetFilePath, "_Z14EpsSetFilePathPKcS0_");
    ASSERT_EQ(0, epsSetFilePath(FolderText(BuildFolder()).c_str(), FolderText(m_dir).c_str()));
    const struct {
        const char* name;
        const char* table;
        const char* text;
        const char* tags;
    } cases[] = {
        {"key:value", "own.tbl", "教科書体:_GothicBBB-Medium-83pv-RKSJ-H,GOTHIC\r\n", "<TA F=教科書体>\r\n"},
        {"list", "own.ftf",
         "YKT_FONT_TABLE\r\nFONTELIST\r\nE2,明朝体,_GothicBBB-Medium-83pv-RKSJ-H,ゴシック体,GOTHIC\r\n",
         "<TA F=2>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string table;
        ASSERT_TRUE(platform::Utf8ToAnsi(c.text, table));
        WriteFile(Path(c.table), table);
        WriteFile(Path("page.utf"), std::string("<HD PSIZE=100,50>\r\n") + c.tags + "T 10,25 文字\r\n");
        EXPECT_EQ(0, midToEps2(Path("page.utf").c_str(), Path("page.eps").c_str(), nullptr, 0, nullptr,
                               FolderText(m_dir).c_str(), Path(c.table).c_str()));
        const std::string eps = ReadFile(Path("page.eps"));
        EXPECT_NE(std::string::npos, eps.find("\n/_GothicBBB-Medium-83pv-RKSJ-H ")) << eps;
        EXPECT_EQ(std::string::npos, eps.find("\n/_Ryumin-Light")) << eps;
    }
}

}  // namespace

namespace {

using namespace vostreltest;

// The conversion entries as the job driver finds them in the library.
TEST_F(TwoLibraries, ConversionEntries) {
    void* lib = m_vostrel.lib;
    short (*midToEps)(const char*, const char*, const char*, int, const char*) = nullptr;
    short (*midToEps2)(const char*, const char*, const char*, int, const char*, const char*, const char*) = nullptr;
    short (*midToEps3)(const char*, const char*, const char*, int, const char*, const char*, const char*,
                       int32_t) = nullptr;
    int32_t (*epsSetFilePath)(const char*, const char*) = nullptr;
    Bind(lib, midToEps, "MidToEps");
    Bind(lib, midToEps2, "MidToEps2");
    Bind(lib, midToEps3, "_Z9MidToEps3PKcS0_S0_iS0_S0_S0_i");
    Bind(lib, epsSetFilePath, "_Z14EpsSetFilePathPKcS0_");

    // MidToEps3 stores its version as SetTableVersion does, even when the
    // page file is missing.
    WriteFile(Path("fonts.ftf"),
              "YKT_FONT_TABLE\r\nFONTJLIST\r\n1,m,Mincho,Mincho\r\nFONTELIST\r\n1,a,Arial,Arial\r\n");
    for (int version : {2, 0}) {
        EXPECT_EQ(-2001, midToEps3(Path("missing.utf").c_str(), Path("x.eps").c_str(), "", 0, "",
                                   FolderText(m_dir).c_str(), "EPSFONT.TBL", version));
        m_vostrel.readTTFTable(nullptr, Path("fonts.ftf").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0);
        EXPECT_EQ(version == 2 ? 0 : -1, m_vostrel.Pitch("1_E", 1)) << version;
    }

    // A conversion with the installed macro files; the font table's
    // Japanese keys are held in CP932, the engine's as the table gives them.
    ASSERT_EQ(0, epsSetFilePath(FolderText(BuildFolder()).c_str(), FolderText(m_dir).c_str()));
    WriteFile(Path("EPSFONT.TBL"), "1明朝:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
    WriteFile(Path("page.utf"), "<HD PSIZE=100,100>\r\nC 50,50 20\r\n");
    EXPECT_EQ(0, midToEps2(Path("page.utf").c_str(), Path("page.eps").c_str(), nullptr, 0, nullptr,
                           FolderText(m_dir).c_str(), Path("EPSFONT.TBL").c_str()));
    const std::string eps = ReadFile(Path("page.eps"));
    EXPECT_NE(std::string::npos, eps.find("%%BoundingBox: 0 0 283 283\r\n"));
    EXPECT_NE(std::string::npos, eps.find("\r\n0 0 0 1 K\r\n198.4252 141.7323 m\r\n"));
    std::string ansiKey;
    ASSERT_TRUE(platform::Utf8ToAnsi("1明朝", ansiKey));
    EXPECT_EQ(0, m_vostrel.Pitch(ansiKey.c_str(), 1));
    EXPECT_EQ(-1, m_vostrel.Pitch("1明朝", 1));
    EXPECT_EQ(0, m_orlath.readTable(Path("EPSFONT.TBL").c_str(), Path("none.ptb").c_str(), 4));
    EXPECT_EQ(0, m_orlath.Pitch("1明朝", 1));
    EXPECT_EQ(-1, m_orlath.Pitch(ansiKey.c_str(), 1));
    EXPECT_EQ(0, midToEps(Path("page.utf").c_str(), Path("again.eps").c_str(), "", 0, ""));
    const std::string again = ReadFile(Path("again.eps"));
    EXPECT_EQ(eps.substr(eps.find("%%EndComments")), again.substr(again.find("%%EndComments")));
}

}  // namespace
