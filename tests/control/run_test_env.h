// Shared set-up of the run-state tests: each test works in a fresh folder
// (the logs go to the current folder) and starts from the state a freshly
// loaded library has.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "support/run_state_reset.h"

namespace runtest {

// The CP932 bytes of a UTF-8 text, converted independently of the engine.
inline std::string Cp932(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

inline std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Puts the log and the settings back to their state at load.
inline void ResetRunState() { ResetLoadState(); }

class InTempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_old = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "orlath-run-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
        std::filesystem::current_path(m_dir);
        ResetRunState();
    }
    void TearDown() override
    {
        ResetRunState();
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
    std::filesystem::path m_old;
};

}  // namespace runtest
