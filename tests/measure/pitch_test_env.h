// Shared set-up of the pitch tests: a fresh current folder (the error log
// and the pitch log go there), the pitch and font state of a freshly loaded
// library, and the standard fixture: a font table, a pitch file made by the
// fixture generator and a spacing table, side by side in the folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "measure/font_pitch_map.h"
#include "measure/pit_fixture.h"
#include "measure/pitch_char.h"
#include "measure/pitch_table.h"
#include "orlath_font.h"

namespace pitchtest {

// Widths in 1/128 em of the standard pitch file; characters not listed
// are `rest`.
struct FontWidths {
    const char* pitName;
    unsigned char rest;
    std::vector<std::pair<char, unsigned char>> own;
};

inline const std::vector<FontWidths>& StandardWidths() {
    static const std::vector<FontWidths> fonts = {
        {"MINCHO", 96, {{'A', 77}, {'1', 64}, {'i', 32}, {'.', 32}}},
        {"GOTHIC", 100, {{'A', 90}, {'1', 70}}},
        {"ARIAL", 60, {{'A', 85}}},
    };
    return fonts;
}

inline std::string StandardPitFile() {
    pitfixture::PitSpec s;
    for (const auto& f : StandardWidths()) {
        std::vector<unsigned char> w(94, f.rest);
        for (auto [c, v] : f.own) w[static_cast<unsigned char>(c) - 0x21] = v;
        s.names.push_back(f.pitName);
        s.records.push_back(pitfixture::CellRecord(w));
    }
    return pitfixture::Build(s);
}

inline std::string DataFile(const std::string& name) {
    return runtest::ReadFile(std::filesystem::path(ORLATH_TEST_DATA) / "pitch" / name);
}

class PitchTest : public runtest::InTempDir {
protected:
    void SetUp() override {
        runtest::InTempDir::SetUp();
        ResetPitchState();
        runtest::WriteFile(m_dir / "fonts.tbl", DataFile("fonts.tbl"));
        runtest::WriteFile(m_dir / "fonts.ftf", DataFile("fonts.ftf"));
        runtest::WriteFile(m_dir / "fonts_list.txt", DataFile("fonts_list.txt"));
        runtest::WriteFile(m_dir / "spacepit.tbl", DataFile("spacepit.tbl"));
        runtest::WriteFile(m_dir / "ascii.pit", StandardPitFile());
    }
    void TearDown() override {
        ResetPitchState();
        runtest::InTempDir::TearDown();
    }
    static void ResetPitchState() {
        g_PTbl.ResetPitInfo();
        g_PitchSettings = CPitchSettings();
        g_FontMap.Reset();
        g_nTableVersion = 0;
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The standard table with its pitch file, as the pitch-table object
    // loads it (font type 0).
    void LoadStandard() {
        g_PTbl.SetPitInfo(Path("fonts.tbl").c_str(), nullptr, Path("ascii.pit").c_str(), 0.0);
        ASSERT_EQ(0, g_PTbl.SetTbl());
        ASSERT_EQ(0, g_PTbl.GetAsciiRet());
    }
    std::string ErrorLog() {
        g_ErrLog.Close();
        return runtest::ReadFile(m_dir / "ERR_u.LOG");
    }
};

}  // namespace pitchtest
