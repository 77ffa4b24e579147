// Shared set-up of the converter's tests: each test works in a fresh
// folder that is also the Windows folder (NIVRA.INI), starts from the
// settings and font map of a fresh load, and collects the message boxes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "eps_environment.h"
#include "measure/font_pitch_map.h"
#include "platform/message_box.h"
#include "platform/profile.h"

namespace vostreltest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path().empty() ? fs::path(".") : p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The build folder: libvostrel.so, liborlath.so and the installed macro
// files lie there, one folder above the test program.
inline fs::path BuildFolder() {
    char exe[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path().parent_path();
}

// The folder with a trailing separator, as the converter's settings hold
// folders.
inline std::string FolderText(const fs::path& p) { return p.string() + "/"; }

struct Message {
    std::string text;
    std::string caption;
};

inline std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
}

inline void CaptureMessage(const char* text, const char* caption, unsigned) {
    Messages().push_back({text, caption});
}

class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "vostrel-test-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        fs::current_path(m_dir);
        if (const char* old = std::getenv(platform::kWindowsFolderVariable)) m_savedWindir = old;
        fs::create_directories(m_dir / "windows");
        ::setenv(platform::kWindowsFolderVariable, (m_dir / "windows").c_str(), 1);
        g_EpsEnv = EpsEnvironment();
        g_FontMap.Reset();
        Messages().clear();
        m_oldSink = platform::SetMessageSink(CaptureMessage);
    }
    void TearDown() override {
        platform::SetMessageSink(m_oldSink);
        if (m_savedWindir) ::setenv(platform::kWindowsFolderVariable, m_savedWindir->c_str(), 1);
        else ::unsetenv(platform::kWindowsFolderVariable);
        g_EpsEnv = EpsEnvironment();
        g_FontMap.Reset();
        fs::current_path(m_old);
        // VOSTREL_TEST_KEEP=1 keeps the folder of a test for a look.
        if (!std::getenv("VOSTREL_TEST_KEEP")) fs::remove_all(m_dir);
        else std::fprintf(stderr, "kept %s\n", m_dir.c_str());
    }
    // NIVRA.INI in the Windows folder naming folder as the program folder.
    void WriteNivra(const std::string& folder) {
        WriteFile(m_dir / "windows" / "NIVRA.INI", "[PRG]\r\nTORVEXE=" + folder + "\r\n");
    }
    fs::path Path(const std::string& name) const { return m_dir / name; }
    // Macro files of one line each in macro/, a font table for Mincho in
    // pitch/, both named by EpsSetFilePath, the test's folder as the home
    // folder: the converter's set-up of a conversion test.
    void InstallOneLineSetup() {
        WriteFile(Path("macro/EPSMACRO.DAT"), "%%macro1\r\n");
        WriteFile(Path("macro/EPSMCR2.DAT"), "%%macro2\r\n");
        WriteFile(Path("macro/EPSMCR3.DAT"), "%%macro3\r\n");
        WriteFile(Path("macro/EPSMCR4.DAT"), "%%macro4\r\n");
        WriteFile(Path("pitch/EPSFONT.TBL"), "Mincho:_Ryumin-Light-83pv-RKSJ-H,MINCHO\r\n");
        g_EpsEnv.SetFilePaths(FolderText(Path("macro")).c_str(), FolderText(Path("pitch")).c_str());
        g_EpsEnv.SetHomePath(FolderText(m_dir).c_str());
    }

    fs::path m_dir;
    fs::path m_old;
    std::optional<std::string> m_savedWindir;
    platform::MessageSink m_oldSink = nullptr;
};

}  // namespace vostreltest
