// Shared set-up of the line composer tests: table pitches (5 mm
// characters: 1 em for Japanese, 0.75 em for most ASCII, 0.5 em for "."),
// a small kinsoku settings file, and an item I with style S
// read by the engine's reader.
#pragma once

#include <memory>
#include <string>

#include "control/prg_mode.h"
#include "control/run_state.h"
#include "layout/text/kinsoku.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "layout/text/style_fixture.h"
#include "measure/pitch_test_env.h"
#include "orlath_font.h"

namespace composertest {

class LineComposer : public styletest::StyleTest {
 protected:
  void SetUp() override {
    styletest::StyleTest::SetUp();
    runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    runtest::WriteFile("ascii.pit", pitchtest::StandardPitFile());
    runtest::WriteFile("kinsoku.txt", "H:、。」\nT:「\n");
    ReadTable("fonts.tbl", "ascii.pit", 4);
    delete g_pKinsoku;  // a run set up by an earlier test may have made one
    g_pKinsoku = new CKinsoku;
    g_pKinsoku->SetFile("kinsoku.txt");
  }
  void TearDown() override {
    delete g_pKinsoku;
    g_pKinsoku = nullptr;
    g_PrgMode.m_nOverflowMark = 0;
    styletest::StyleTest::TearDown();
  }
  // The item I with style lines and item lines, resolved.
  CStdItem* Item(const std::string& style, const std::string& lines,
                 const std::string& type = "STANDARD") {
    m_registry = std::make_unique<CatDefTemp>();
    styletest::ReadDef(*m_registry, "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\n" + style +
                                        ">\n<ITEMDEF\nNAME=I\nTYPE=" + type +
                                        "\nSTYLEREF=S\n" + lines + ">\n");
    for (int i = 0; i < m_registry->Count(); ++i) {
      if (auto* item = dynamic_cast<CStdItem*>(m_registry->Entry(i))) {
        EXPECT_EQ(item->SetDefPtr(m_registry.get(), nullptr), 0);
        return item;
      }
    }
    return nullptr;
  }
  // The lines of value as the fit composes them.
  // mode 1 composes as the output does (pieces: "30@pos").
  static std::string Compose(CStdItem* item, const char* value, int mode = 0) {
    item->SetValue(value);
    CDblPoint box;
    item->GetBaseSize(&box);
    CLineComposer c(item);
    c.Setup(box, mode);
    std::string out;
    int pos = 0;
    for (int guard = 0; guard < 20; ++guard) {
      int end = pos;
      const int start = pos;
      const int r = c.NextLine(item->GetValueText(), "", &pos, &end, mode);
      if (!out.empty()) out += ' ';
      out += std::to_string(r) + "@" + std::to_string(pos);
      if (end != pos) out += "/" + std::to_string(end);
      if (r == 30) {
        pos = end;
        continue;
      }
      if (r != 0 && r != 12) break;
      c.NextLineStep();
      if (r == 0 && end == start) break;
      pos = end;
    }
    return out;
  }
  std::unique_ptr<CatDefTemp> m_registry;
};

}  // namespace composertest
