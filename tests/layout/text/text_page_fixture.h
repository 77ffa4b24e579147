// Whole runs of text items through OrlathMain4 on the table pitches: the
// font table "fonts.tbl" (font 1, MINCHO) and the standard ASCII pitch file
// are written into the test's temporary folder, Run writes the definition
// and the data there and runs them, Page reads the first page file and Log
// the error log. Definitions name the tables with
// "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>".
#pragma once

#include <string>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "support/page_run.h"

namespace textpage {

// The tags the first text of a page states for a style of font 1 and
// 5 mm characters, written horizontally from its bottom-left corner.
inline const std::string kStyleTags =
    pagerun::L("<TA F=1>") + pagerun::L("<TA K=Y>") + pagerun::L("<TA CH=0>") +
    pagerun::L("<TA BP=BL>") + pagerun::L("<TA SZ=5>") + pagerun::L("<TA CP=0.00>") +
    pagerun::L("<TA TT=0>");

class TextPageTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    runtest::WriteFile("ascii.pit", pitchtest::StandardPitFile());
  }
  void TearDown() override {
    g_ErrLog.m_nErrMode = 0;
    runtest::InTempDir::TearDown();
  }
  static int Run(const std::string& def, const std::string& data) {
    return pagerun::Run("text.def", def, "text.csv", data);
  }
  static std::string Log() {
    g_ErrLog.Close();
    return pagerun::ErrLog();
  }
  static std::string Page() { return pagerun::ReadIfThere("P001.utf"); }
};

}  // namespace textpage
