// Shared set-up of the figure-reader tests: a fresh folder for the logs and
// the files a test makes, a page-file writer in string mode, and the paths
// of the figure fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"

namespace pagefile_test {

inline std::string DataPath(const std::string& name) {
  return std::string(ORLATH_TEST_DATA) + "/pagefile/" + name;
}

// Whether a program is on the PATH (the oracles of these tests are).
inline bool HasProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// What out has written, with LF line ends, after checking the format.
inline std::string CheckedText(COutFileVusk& out) {
  out.Flush();
  std::string bytes;
  out.GetStr(bytes);
  PageFile pf = ReadPageFile(bytes);
  EXPECT_TRUE(pf.ok()) << pf.ErrorText() << "---\n" << ToLf(bytes);
  return ToLf(bytes);
}

// A page of one case of a table: a writer in string mode of its own.
struct CasePage {
  CasePage() {
    out.SetStrMode(1);
    out.OpenWrite("page");
  }
  std::string Text() { return CheckedText(out); }
  COutFileVusk out{8192};
};

class FigureTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    w.SetStrMode(1);
    w.OpenWrite("page");
  }
  // Everything written so far with LF line ends, after checking the format.
  std::string Text() { return CheckedText(w); }
  std::string ErrLog() {
    g_ErrLog.Close();
    return runtest::ReadFile(m_dir / "ERR_u.LOG");
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    runtest::WriteFile(m_dir / name, bytes);
    return (m_dir / name).string();
  }

  COutFileVusk w{8192};
};

}  // namespace pagefile_test
