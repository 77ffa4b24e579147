// The exported font functions called as a host calls them: through
// liborlath.so, loaded with dlopen, with Shift_JIS texts.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "measure/pit_fixture.h"
#include "measure/pitch_test_env.h"
#include "orlath_font.h"
#include "tests/platform/font_reference.h"
#include "support/log_lines.h"

namespace {

namespace fs = std::filesystem;

// The entries of one load of the library.
struct FontApi {
    void* lib = nullptr;
    decltype(&::SetTableVersion) SetTableVersion = nullptr;
    decltype(&::ReadTTFTable) ReadTTFTable = nullptr;
    decltype(&::ReadTable) ReadTable = nullptr;
    decltype(&::ReadEpsTTFTable) ReadEpsTTFTable = nullptr;
    decltype(&::GetPitchData) GetPitchData = nullptr;
    decltype(&::GetPitch) GetPitch = nullptr;
    decltype(&::GetTextPitch) GetTextPitch = nullptr;
    decltype(&::GetUsedStyle) GetUsedStyle = nullptr;
    decltype(&::SetFstPos) SetFstPos = nullptr;
    decltype(&::ResetUsed) ResetUsed = nullptr;
    decltype(&::AddUsedFont) AddUsedFont = nullptr;
    double (*TextLen8)(const char*, int, int, const char*, int, char, int*, int) = nullptr;
    double (*TextLen6)(const char*, int, int, const char*, char, int*) = nullptr;
    double (*TextLen4)(const char*, const char*, int, int*) = nullptr;
    decltype(&::OrlathCreateDC) OrlathCreateDC = nullptr;
    decltype(&::OrlathDeleteDC) OrlathDeleteDC = nullptr;
};

fs::path LibraryPath() {
    char exe[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<size_t>(n))).parent_path().parent_path() / "liborlath.so";
}

template <class F>
void Bind(void* lib, F& fn, const char* name) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    EXPECT_NE(nullptr, reinterpret_cast<void*>(fn)) << "not exported: " << name;
}

class FontExports : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "orlath-font-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        fs::current_path(m_dir);
        for (const char* f : {"fonts.tbl", "fonts.ftf", "fonts_list.txt", "spacepit.tbl"})
            runtest::WriteFile(m_dir / f, pitchtest::DataFile(f));
        runtest::WriteFile(m_dir / "ascii.pit", pitchtest::StandardPitFile());
        Load();
    }
    void TearDown() override {
        Unload();
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    void Load() {
        fs::path lib = LibraryPath();
        api.lib = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, api.lib) << dlerror();
        Bind(api.lib, api.SetTableVersion, "SetTableVersion");
        Bind(api.lib, api.ReadTTFTable, "ReadTTFTable");
        Bind(api.lib, api.ReadTable, "ReadTable");
        Bind(api.lib, api.ReadEpsTTFTable, "ReadEpsTTFTable");
        Bind(api.lib, api.GetPitchData, "GetPitchData");
        Bind(api.lib, api.GetPitch, "GetPitch");
        Bind(api.lib, api.GetTextPitch, "GetTextPitch");
        Bind(api.lib, api.GetUsedStyle, "GetUsedStyle");
        Bind(api.lib, api.SetFstPos, "SetFstPos");
        Bind(api.lib, api.ResetUsed, "ResetUsed");
        Bind(api.lib, api.AddUsedFont, "AddUsedFont");
        Bind(api.lib, api.TextLen8, "_Z7TextLenPKciiS0_icPii");
        Bind(api.lib, api.TextLen6, "_Z7TextLenPKciiS0_cPi");
        Bind(api.lib, api.TextLen4, "_Z7TextLenPKcS0_iPi");
        Bind(api.lib, api.OrlathCreateDC, "OrlathCreateDC");
        Bind(api.lib, api.OrlathDeleteDC, "OrlathDeleteDC");
    }
    void Unload() {
        if (api.lib) dlclose(api.lib);
        api = FontApi();
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    void LoadStandard() {
        ASSERT_EQ(0, api.ReadTable(Path("fonts.tbl").c_str(), Path("ascii.pit").c_str(), 1));
    }
    double Pitch(const char* font, char c, int flags, long* result = nullptr) {
        double p = -1.0;
        long r = api.GetPitch(font, c, &p, flags);
        if (result) *result = r;
        return p;
    }
    std::vector<std::string> UsedFonts() {
        std::vector<std::string> names;
        char buf[256];
        while (api.GetUsedStyle(buf) == 1) names.emplace_back(buf);
        return names;
    }

    FontApi api;
    fs::path m_dir;
    fs::path m_old;
};

constexpr double kMinchoA = 77 / 128.0;

}  // namespace

// GetPitch by number and by name, the HANKAKU list and unknown fonts.
TEST_F(FontExports, GetPitchLookups) {
    LoadStandard();
    const struct {
        const char* label;
        const char* font;
        char c;
        int flags;
        long result;
        double pitch;
    } cases[] = {
        {"number 12, 'A', flags 1", "12", 'A', 1, 0, 0.6015625},
        {"by name", "MINCHO_N", 'A', 0, 0, kMinchoA},
        {"flags 1 without a leading digit is by name", "Arial", 'A', 1, 0, 85 / 128.0},
        {"a number asked by name is unknown", "12", 'A', 0, -1, 0.5},
        {"unknown number", "99", 'A', 1, -1, 0.5},
        {"HANKAKU character, unknown font", "nofont", '!', 0x101, 0, 0.5},
        {"HANKAKU ignored without 0x100", "12", '!', 1, 0, 96 / 128.0},
        {"trail byte of a double-byte HANKAKU character is not listed", "12", 'A', 0x101, 0, kMinchoA},
        {"space width from spacepit.tbl", "12", ' ', 1, 0, 0.25},
        {"control character", "12", '\x05', 1, 0, 0.5},
        {"byte above 0x7F", "12", static_cast<char>(0xB1), 1, 0, 0.5},
        {"font without a record keeps half an em", "14", 'A', 1, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        long r = 99;
        EXPECT_DOUBLE_EQ(c.pitch, Pitch(c.font, c.c, c.flags, &r));
        EXPECT_EQ(c.result, r);
    }
}

// Each lookup goes to the pitch log, which holds it by the time the
// library is unloaded.
TEST_F(FontExports, GetPitchWritesThePitchLog) {
    LoadStandard();
    Pitch("12", 'A', 1);
    Unload();
    std::string log = runtest::ReadFile(m_dir / "pitch_u.log");
    EXPECT_TRUE(testlog::HasLine(log, "<T> WritePitch() \t code=41, pitch=0.6016, fontno=12, fontname=IPAMincho"));
    EXPECT_TRUE(testlog::HasLine(log, "ReadTable()     Open Ordinary Table FTF[" + Path("fonts.tbl") + "] / PIT[" +
                                          Path("ascii.pit") + "<T> ]"));
}

// Sums over Shift_JIS text: double-byte characters one em, a failed
// lookup makes every character one em.
TEST_F(FontExports, TextPitchAndTextLen) {
    LoadStandard();
    const std::string text = runtest::Cp932("漢字") + "A1i";
    const int len = static_cast<int>(text.size());
    const double sum = 2.0 + kMinchoA + 64 / 128.0 + 32 / 128.0;
    int count = -1;
    double width = -1;
    EXPECT_EQ(0, api.GetTextPitch(text.c_str(), 0, len, "12", 0, 'Y', &count, &width));
    EXPECT_EQ(5, count);
    EXPECT_DOUBLE_EQ(sum, width);
    EXPECT_EQ(-1, api.GetTextPitch(text.c_str(), 0, len, "nofont", 0, 'Y', &count, &width));
    EXPECT_EQ(5, count);
    EXPECT_DOUBLE_EQ(5.0, width);
    // A range that ends past the terminator stops at it.
    EXPECT_EQ(0, api.GetTextPitch(text.c_str(), 4, len + 100, "12", 0, 'Y', &count, &width));
    EXPECT_EQ(3, count);

    EXPECT_DOUBLE_EQ(sum, api.TextLen8(text.c_str(), 0, len, "12", 0, 'Y', &count, 0));
    EXPECT_EQ(5, count);
    EXPECT_DOUBLE_EQ(5.0, api.TextLen8(text.c_str(), 0, len, "12", 0, 'Y', &count, 1));
    // An unknown font adds the half em the lookup leaves.
    EXPECT_DOUBLE_EQ(2.0 + 1.5, api.TextLen8(text.c_str(), 0, len, "nofont", 0, 'Y', &count, 0));
    // Flags 0: the font by name.
    EXPECT_DOUBLE_EQ(sum, api.TextLen6(text.c_str(), 0, len, "MINCHO_N", 'Y', &count));
    EXPECT_DOUBLE_EQ(2.0 + 1.5, api.TextLen6(text.c_str(), 0, len, "12", 'Y', &count));
    EXPECT_DOUBLE_EQ(sum, api.TextLen4(text.c_str(), "12", 1, &count));
    EXPECT_EQ(5, count);
    EXPECT_DOUBLE_EQ(0.0, api.TextLen4("", "12", 1, &count));
    EXPECT_EQ(0, count);
}

// Measured fonts are collected by SetFstPos(1) and read back in order.
TEST_F(FontExports, UsedFontList) {
    LoadStandard();
    api.ResetUsed();
    int count;
    api.TextLen8("A", 0, 1, "13", 0, 'Y', &count, 0);
    api.TextLen8("A", 0, 1, "MINCHO_N", 0, 'Y', &count, 0);
    api.SetFstPos(1);
    std::vector<std::string> first = UsedFonts();
    EXPECT_EQ((std::vector<std::string>{"MINCHO_N", "GOTHIC_N"}), first);
    api.SetFstPos(1);
    EXPECT_EQ(first, UsedFonts());
    api.AddUsedFont("GOTHIC_N");
    api.AddUsedFont("Host");
    api.SetFstPos(0);
    EXPECT_EQ((std::vector<std::string>{"MINCHO_N", "GOTHIC_N", "Host"}), UsedFonts());
    // ResetUsed forgets the marks, not the list.
    Pitch("20", 'A', 1);
    api.ResetUsed();
    api.SetFstPos(1);
    EXPECT_EQ(3u, UsedFonts().size());
}

// The table format by name and flags, the spacing table and unopenable
// tables.
TEST_F(FontExports, ReadTableFormats) {
    EXPECT_EQ(0, api.ReadTable(Path("fonts.ftf").c_str(), Path("ascii.pit").c_str(), 1));
    EXPECT_DOUBLE_EQ(kMinchoA, Pitch("MINCHO_N", 'A', 0));
    EXPECT_EQ(0, api.ReadTable(Path("fonts_list.txt").c_str(), Path("ascii.pit").c_str(), 17));
    EXPECT_DOUBLE_EQ(kMinchoA, Pitch("12", 'A', 1));
    EXPECT_EQ(0, api.ReadTable(Path("fonts_list.txt").c_str(), Path("ascii.pit").c_str(), 1));
    long r;
    Pitch("12", 'A', 1, &r);
    EXPECT_EQ(-1, r);  // a key:value reading of a list has no fonts

    EXPECT_EQ(-1, api.ReadTable(Path("missing.tbl").c_str(), Path("ascii.pit").c_str(), 1));
    fs::remove(m_dir / "spacepit.tbl");
    EXPECT_EQ(0, api.ReadTable(Path("fonts.tbl").c_str(), Path("ascii.pit").c_str(), 5));
    EXPECT_EQ(-2, api.ReadTable(Path("fonts.tbl").c_str(), Path("ascii.pit").c_str(), 1));
    // The map and the pitch file's widths stay loaded.
    EXPECT_DOUBLE_EQ(kMinchoA, Pitch("12", 'A', 1));
    // Short and missing pitch-file paths load no widths and read nothing
    // outside the names.
    EXPECT_EQ(-2, api.ReadTable(Path("fonts.tbl").c_str(), "a", 1));
    EXPECT_EQ(0, api.ReadTable(Path("fonts.tbl").c_str(), "", 5));
    EXPECT_DOUBLE_EQ(0.5, Pitch("12", 'A', 1));
}

// Pitch files whose records are shorter than the 94 cells give the widths
// they hold and no more.
TEST_F(FontExports, ShortRecordsFillWhatTheyHold) {
    pitfixture::PitSpec s;
    s.codeCount = 40;  // cells for 0x21..0x48
    s.names = {"MINCHO"};
    std::vector<unsigned char> w(40, 100);
    w['A' - 0x21] = 77;
    s.records = {pitfixture::CellRecord(w, 40)};
    runtest::WriteFile(m_dir / "short.pit", pitfixture::Build(s));
    ASSERT_EQ(0, api.ReadTable(Path("fonts.tbl").c_str(), Path("short.pit").c_str(), 5));
    EXPECT_DOUBLE_EQ(kMinchoA, Pitch("12", 'A', 1));
    EXPECT_DOUBLE_EQ(0.0, Pitch("12", 'z', 1));  // beyond the record: no width given

    pitfixture::PitSpec bytes;
    bytes.codeType = 12;
    bytes.widthSize = 1;
    bytes.codeCount = 40;  // one byte per character from 0x20
    bytes.names = {"MINCHO"};
    std::string rec(40, '\x50');
    rec['A' - 0x20] = 77;
    bytes.records = {rec};
    runtest::WriteFile(m_dir / "bytes.pit", pitfixture::Build(bytes));
    ASSERT_EQ(0, api.ReadTable(Path("fonts.tbl").c_str(), Path("bytes.pit").c_str(), 5));
    EXPECT_DOUBLE_EQ(kMinchoA, Pitch("12", 'A', 1));
    EXPECT_DOUBLE_EQ(0x50 / 128.0, Pitch("12", ' ', 1));
}

// GetPitchData copies exactly the record of the first listed font into
// the host's buffer and keeps a failed open's result.
TEST_F(FontExports, GetPitchData) {
    LoadStandard();
    const std::string record = pitfixture::CellRecord(std::vector<unsigned char>(94, 96));
    std::vector<char> buf(record.size() + 16, '\x7E');
    EXPECT_EQ(1, api.GetPitchData(nullptr, nullptr, buf.data(), 3));  // nothing open yet
    ASSERT_EQ(0, api.GetPitchData(Path("ascii.pit").c_str(), nullptr, nullptr, 1));
    ASSERT_EQ(0, api.GetPitchData(nullptr, nullptr, buf.data(), 3));
    // The first font of the map that the file lists is "12" (MINCHO).
    std::string expect = pitfixture::CellRecord([] {
        std::vector<unsigned char> w(94, 96);
        w['A' - 0x21] = 77; w['1' - 0x21] = 64; w['i' - 0x21] = 32; w['.' - 0x21] = 32;
        return w;
    }());
    EXPECT_EQ(expect, std::string(buf.data(), record.size()));
    for (size_t i = record.size(); i < buf.size(); ++i) EXPECT_EQ('\x7E', buf[i]) << i;
    EXPECT_EQ(0, api.GetPitchData(nullptr, nullptr, nullptr, 2));

    // A short record is copied as it is, never more.
    pitfixture::PitSpec s;
    s.codeCount = 3;
    s.names = {"GOTHIC"};
    s.records = {std::string("\x01\x02\x03\x04\x05\x06", 6)};
    runtest::WriteFile(m_dir / "short.pit", pitfixture::Build(s));
    std::vector<char> small(6 + 16, '\x7E');
    ASSERT_EQ(0, api.GetPitchData(Path("short.pit").c_str(), nullptr, nullptr, 1));
    ASSERT_EQ(0, api.GetPitchData(nullptr, nullptr, small.data(), 0));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06", 6), std::string(small.data(), 6));
    for (size_t i = 6; i < small.size(); ++i) EXPECT_EQ('\x7E', small[i]) << i;
    EXPECT_DOUBLE_EQ(2 / 128.0, Pitch("13", '!', 1));

    // A file listing none of the fonts answers 1; a truncated one keeps -2.
    pitfixture::PitSpec other;
    other.names = {"NONE"};
    runtest::WriteFile(m_dir / "other.pit", pitfixture::Build(other));
    ASSERT_EQ(0, api.GetPitchData(Path("other.pit").c_str(), nullptr, nullptr, 1));
    EXPECT_EQ(1, api.GetPitchData(nullptr, nullptr, buf.data(), 3));
    std::string whole = pitfixture::Build(other);
    runtest::WriteFile(m_dir / "cut.pit", whole.substr(0, 70));
    EXPECT_EQ(-2, api.GetPitchData(Path("cut.pit").c_str(), nullptr, nullptr, 1));
    EXPECT_EQ(-2, api.GetPitchData(nullptr, nullptr, buf.data(), 3));
    EXPECT_EQ(-2, api.GetPitchData(nullptr, nullptr, nullptr, 2));
    EXPECT_EQ(-1, api.GetPitchData(Path("gone.pit").c_str(), nullptr, nullptr, 1));
}

// The TrueType loaders: the width cache is created beside the table and
// filled from the device context when one is given; without one the
// fonts keep no widths.
TEST_F(FontExports, TrueTypeLoaders) {
    EXPECT_EQ(2, api.SetTableVersion(2));
    EXPECT_EQ(0, api.SetTableVersion(0));
    EXPECT_EQ(-1, api.ReadTTFTable(nullptr, Path("missing.tbl").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0));
    EXPECT_EQ(0, api.ReadTTFTable(nullptr, Path("fonts.tbl").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0));
    EXPECT_TRUE(fs::exists(m_dir / "TTFPITCH.ptb"));
    long r;
    EXPECT_DOUBLE_EQ(0.5, Pitch("12", 'A', 1, &r));
    EXPECT_EQ(0, r);
    EXPECT_EQ(-2, api.ReadTTFTable(nullptr, Path("fonts.tbl").c_str(), Path("nofolder/x.ptb").c_str(), 0, 0));

    EXPECT_EQ(0, api.ReadEpsTTFTable(nullptr, Path("fonts.ftf").c_str(), Path("TTFPITCH.ptb").c_str()));
    Pitch("12", 'A', 1, &r);
    EXPECT_EQ(0, r);
    EXPECT_EQ(-1, api.ReadEpsTTFTable(nullptr, Path("missing.ftf").c_str(), Path("TTFPITCH.ptb").c_str()));
    Unload();
    std::string log = runtest::ReadFile(m_dir / "pitch_u.log");
    EXPECT_TRUE(testlog::HasLine(log, "OPEN FTF File=[" + Path("missing.tbl") + "] / PIT=[" + Path("TTFPITCH.ptb") +
                                          "<T> ]"));
    EXPECT_TRUE(testlog::HasLine(log, "<T> Error=2"));
}

namespace {

// The width in 1/128 em that the width cache holds for a character: its
// advance in a font made 500 units high as a cell, in integer units. A
// substitute stands for a Windows face whose cell is its em.
int CacheWidth(const FontReference& ref, char32_t c, bool substitute = false) {
    double em = substitute ? 500.0 : 500.0 * ref.UnitsPerEm() / ref.Cell();
    return static_cast<int>(ref.PixelAdvance(c, em) * 128 / 500);
}

}  // namespace

// A host's device context measures the faces the width cache lacks: the
// pitches agree with the font files, the cache gets one record per face,
// and the third-field form names the face by the third field.
TEST_F(FontExports, TrueTypeTableMeasuredThroughTheHostsDeviceContext) {
    FontReference gothic("IPAGothic"), mincho("IPAMincho");
    ASSERT_TRUE(gothic.Ok() && mincho.Ok());
    HDC dc = api.OrlathCreateDC(300, 300);
    ASSERT_NE(nullptr, dc);
    runtest::WriteFile(m_dir / "ttf.tbl", "1:IPAGothic,a\n2:" + runtest::Cp932("ＭＳ 明朝") +
                                              ",b\n3:IPAGothic,c\n4:No Such Face,d\n");
    ASSERT_EQ(0, api.ReadTTFTable(dc, Path("ttf.tbl").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 0));
    const struct {
        const char* font;
        char c;
        double pitch;
    } cases[] = {
        {"1", 'A', CacheWidth(gothic, 'A') / 128.0},
        {"1", 'i', CacheWidth(gothic, 'i') / 128.0},
        {"2", 'W', CacheWidth(mincho, 'W', true) / 128.0},  // the Windows face through its substitute
        {"3", ' ', CacheWidth(gothic, ' ') / 128.0},
        {"4", 'A', 0.5},  // not installed: no widths, half an em
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.c);
        long r = -9;
        EXPECT_DOUBLE_EQ(c.pitch, Pitch(c.font, c.c, 1, &r));
        EXPECT_EQ(0, r);
    }
    EXPECT_EQ(2 * 128u, fs::file_size(m_dir / "TTFPITCH.ptb"));

    runtest::WriteFile(m_dir / "third.tbl", "5:x,y,IPAMincho\n6:IPAGothic,only two\n");
    ASSERT_EQ(0, api.ReadTTFTable(dc, Path("third.tbl").c_str(), Path("TTFPITCH.ptb").c_str(), 0, 1));
    EXPECT_DOUBLE_EQ(CacheWidth(mincho, 'A') / 128.0, Pitch("5", 'A', 1));
    long r;
    Pitch("6", 'A', 1, &r);
    EXPECT_EQ(-1, r);  // fewer than three fields: skipped
    EXPECT_EQ(3 * 128u, fs::file_size(m_dir / "TTFPITCH.ptb"));  // IPAMincho appended once

    // The EPS list loader reads the alphabet section with the second field
    // as the name, and measures its faces the same way.
    ASSERT_EQ(0, api.ReadEpsTTFTable(dc, Path("fonts.ftf").c_str(), Path("TTFPITCH.ptb").c_str()));
    EXPECT_DOUBLE_EQ(CacheWidth(gothic, 'A') / 128.0, Pitch("13", 'A', 1));
    EXPECT_DOUBLE_EQ(CacheWidth(gothic, 'A') / 128.0, Pitch("x", 'A', 0));
    Pitch("1", 'A', 1, &r);
    EXPECT_EQ(-1, r);  // the Japanese section is not read
    api.OrlathDeleteDC(dc);
}
