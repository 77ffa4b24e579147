/*
 * Checks the profile readers on an INI text with CRLF, CR-only and byte-order-mark files. The text
 * has quoted values, duplicate keys and sections, an orphan entry and CP932 bytes.
 * GetProfileString and GetProfileInt take section, key, default and file, with an optional room
 * for the result. WindowsFolderGuard sets the folder variable for one block so that bare file
 * names resolve into a chosen folder.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "scratch_folder.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::WriteBytes;

// Sets or unsets the folder variable for one scope and puts back the value it had, or unsets it if
// it had none.
class WindowsFolderGuard {
public:
    explicit WindowsFolderGuard(const char* value) {
        if (const char* old = std::getenv(platform::kWindowsFolderVariable)) m_saved = old;
        if (value) ::setenv(platform::kWindowsFolderVariable, value, 1);
        else ::unsetenv(platform::kWindowsFolderVariable);
    }
    ~WindowsFolderGuard() {
        if (m_saved) ::setenv(platform::kWindowsFolderVariable, m_saved->c_str(), 1);
        else ::unsetenv(platform::kWindowsFolderVariable);
    }

private:
    std::optional<std::string> m_saved;
};

// The second section name repeats the first in another case, and the lines before the first
// section belong to none.
const char kIni[] =
    "; settings\r\n"
    "Orphan=before any section\r\n"
    "[VUSK]\r\n"
    "DEBUG=3\r\n"
    "  FileErr = 1 \t\r\n"
    "Name = \"quoted value\"  \r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Spaced Key = a b  c\r\n"
    ";DEBUG=7\r\n"
    "Neg=-12\r\n"
    "Hex=0x1F\r\n"
    "Junk=12abc\r\n"
    "Letters=abc\r\n"
    "Wrap=4294967297\r\n"
    "Long=00000000000000000000000000000123\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "  [ Prg ]  \r\n"
    "TORVEXE=C:\\Trelva\\\r\n"
    "Kanji=\x95\x5C\x8E\xA6\r\n"
    "[vusk]\r\n"
    "DEBUG=99\r\n"
    "Extra=only in the second section\r\n";

TEST(PlatformProfile, StringsAsTheWindowsProfileFunctionGivesThem) {
    ScratchFolder dir;
    const std::string ini = dir / "settings.ini";
    WriteBytes(ini, kIni);
    const struct {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    } cases[] = {
        {"VUSK", "DEBUG", "0", "3"},
        {"vusk", "debug", "0", "3"},
        {" VUSK ", " DEBUG\t", "0", "3"},
        {"VUSK", "FILEERR", "0", "1"},
        {"VUSK", "Name", "", "quoted value"},
        {"VUSK", "Single", "", "x"},
        {"VUSK", "Mixed", "", "\"x'"},
        {"VUSK", "Empty", "def", ""},
        {"VUSK", "NoEquals", "def", "def"},
        {"VUSK", "Spaced Key", "", "a b  c"},
        {"VUSK", "Dup", "", "first"},
        {"VUSK", "Extra", "def", "def"},
        {"VUSK", "Orphan", "def", "def"},
        {"VUSK", "Missing", "dflt  ", "dflt"},
        {"PRG", "TORVEXE", "", "C:\\Trelva\\"},
        {"prg", "kanji", "", "\x95\x5C\x8E\xA6"},
        {"NONE", "DEBUG", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(platform::GetProfileString(c.section, c.key, c.def, ini), c.expected);
    }
    // A value longer than the caller's room is cut, never inside a CP932
    // character.
    EXPECT_EQ(platform::GetProfileString("PRG", "TORVEXE", "", ini, 5), "C:\\Tr");
    EXPECT_EQ(platform::GetProfileString("PRG", "Kanji", "", ini, 3), "\x95\x5C");
    EXPECT_EQ(platform::GetProfileString("PRG", "Kanji", "", ini, 0), "");
    // A missing file or a folder gives the caller's default.
    EXPECT_EQ(platform::GetProfileString("VUSK", "DEBUG", "", dir / "missing.ini"), "");
    EXPECT_EQ(platform::GetProfileString("VUSK", "DEBUG", "5", dir.Path()), "5") << "a folder";
}

TEST(PlatformProfile, IntegersAsTheWindowsProfileFunctionReadsThem) {
    ScratchFolder dir;
    const std::string ini = dir / "settings.ini";
    WriteBytes(ini, kIni);
    const struct {
        const char* key;
        int def;
        int expected;
    } cases[] = {
        {"DEBUG", 0, 3},   {"FileErr", 0, 1}, {"Neg", 0, -12},     {"Hex", 0, 31},
        {"Junk", 0, 12},   {"Letters", 7, 0}, {"Empty", 7, 7},     {"NoEquals", 7, 7},
        {"Missing", -4, -4}, {"Wrap", 0, 1},  {"Long", 5, 0},      {"Dup", 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(platform::GetProfileInt("VUSK", c.key, c.def, ini), c.expected);
    }
    EXPECT_EQ(platform::GetProfileInt("VUSK", "DEBUG", 42, dir / "missing.ini"), 42);
}

TEST(PlatformProfile, BareNamesAreReadFromTheWindowsFolder) {
    ScratchFolder dir;
    WriteBytes(dir / "windows/vusk.ini", "[VUSK]\nDEBUG=1\n");
    WriteBytes(dir / "sub/VUSK.INI", "\xEF\xBB\xBF[VUSK]\rDEBUG=2\r");
    {
        // The trailing '/' of the variable is not kept in WindowsFolder, and the bare name matches
        // the lowercase file.
        WindowsFolderGuard env((dir / "windows/").c_str());
        EXPECT_EQ(platform::WindowsFolder(), dir / "windows");
        EXPECT_EQ(platform::GetProfileInt("VUSK", "DEBUG", 0, "VUSK.INI"), 1);
        // A name with a folder part is a path; byte-order mark and lone CR
        // line ends are read too.
        EXPECT_EQ(platform::GetProfileInt("VUSK", "DEBUG", 0, dir / "sub\\vusk.ini"), 2);
    }
    {
        WindowsFolderGuard env(nullptr);
        // An unset variable and an empty one both give kDefaultWindowsFolder.
        EXPECT_EQ(platform::WindowsFolder(), platform::kDefaultWindowsFolder);
    }
    {
        WindowsFolderGuard env("");
        EXPECT_EQ(platform::WindowsFolder(), platform::kDefaultWindowsFolder);
    }
}

}  // namespace
