// A page-file writer in string mode with the settings it reads saved and
// restored around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "geometry/cmyk_color.h"
#include "control/prg_mode.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"

namespace pagefile_test {

class WriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings{g_PrgMode.m_cDqvMode, g_PrgMode.m_cTateBrk, g_PrgMode.m_dTextYAdj,
                      g_PrgMode.m_nPitchMode, g_PrgMode.m_cMkDirMode, g_PrgMode.m_pszBmp,
                      g_nColorMode};
    g_PrgMode.m_cDqvMode = 0;
    g_PrgMode.m_cTateBrk = 0;
    g_PrgMode.m_dTextYAdj = 0.0;
    g_PrgMode.m_nPitchMode = 0;
    g_PrgMode.m_cMkDirMode = 0;
    g_PrgMode.m_pszBmp.clear();
    g_nColorMode = 0;
    w.SetStrMode(1);
    w.OpenWrite("page");
  }
  void TearDown() override {
    g_PrgMode.m_cDqvMode = saved_.dqv;
    g_PrgMode.m_cTateBrk = saved_.tateBrk;
    g_PrgMode.m_dTextYAdj = saved_.textYAdj;
    g_PrgMode.m_nPitchMode = saved_.pitchMode;
    g_PrgMode.m_cMkDirMode = saved_.mkDir;
    g_PrgMode.m_pszBmp = saved_.bmp;
    g_nColorMode = saved_.colorMode;
  }

  // Forgets what was written so far (the writer's state stays).
  void Clear() {
    w.Flush();
    w.SetStrMode(1);
  }
  // Everything written so far, with CR LF line ends.
  std::string Bytes() {
    w.Flush();
    std::string s;
    w.GetStr(s);
    return s;
  }
  // Everything written so far with LF line ends, after checking the format.
  std::string Text() {
    std::string bytes = Bytes();
    PageFile pf = ReadPageFile(bytes);
    EXPECT_TRUE(pf.ok()) << pf.ErrorText() << "---\n" << ToLf(bytes);
    return ToLf(bytes);
  }
  PageFile Parsed() {
    PageFile pf = ReadPageFile(Bytes());
    EXPECT_TRUE(pf.ok()) << pf.ErrorText();
    return pf;
  }

  static CCmykColor Color(int c, int m, int y, int k) {
    CCmykColor col;
    col.SetCmyk(c, m, y, k);
    return col;
  }

  COutFileVusk w{8192};

 private:
  struct Settings {
    char dqv;
    char tateBrk;
    double textYAdj;
    int16_t pitchMode;
    char mkDir;
    std::string bmp;
    int16_t colorMode;
  };
  Settings saved_{};
};

}  // namespace pagefile_test
