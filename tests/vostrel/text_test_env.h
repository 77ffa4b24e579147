// Set-up of the text writer's tests: a font map of a few fonts, as the
// converter's font table would make it, and the table version back to 0
// after each test.
#pragma once

#include <memory>
#include <string>

#include "body_run.h"
#include "measure/font_pitch_map.h"
#include "orlath_font.h"

namespace vostreltest {

// Stores a font entry under key whose name (the PostScript name) is name;
// every single-byte character is half an em wide, except where widths say
// otherwise (character, width in 1/128 em).
inline CFontPitchEntry& AddFont(const std::string& key, const std::string& name,
                                std::initializer_list<std::pair<char, int>> widths = {}) {
    auto e = std::make_unique<CFontPitchEntry>();
    e->m_strName = e->m_strAltName = e->m_strFace = name;
    for (unsigned char& w : e->m_Widths) w = 64;
    for (auto [c, w] : widths) e->m_Widths[static_cast<unsigned char>(c) - 0x20] = static_cast<unsigned char>(w);
    e->m_bWidthsLoaded = true;
    return g_FontMap.Store(key, std::move(e));
}

class TextWriterTest : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        g_FontMap.Reset();
        SetTableVersion(0);
    }
    void TearDown() override {
        SetTableVersion(0);
        InScratchFolder::TearDown();
    }
};

// The page's lines read by a reader, without a writer, so that the
// placement operations can be asked about the last record.
struct ReadPage {
    explicit ReadPage(const std::string& lines) {
        WriteFile("page.utf", PageText(lines));
        reader.CreateRecord();
        reader.SetTables(&tables);
        EXPECT_NE(0, reader.Open("page.utf"));
        std::string line;
        while (reader.ReadRecord(line)) {
        }
        reader.Close();
    }
    CAttrTables tables;
    CAttriButes reader{4096};
};

}  // namespace vostreltest
