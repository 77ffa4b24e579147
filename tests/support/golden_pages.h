// Page tests on fixture files: a definition, its data and their tables are
// copied from one folder of tests/data into the test's temporary folder,
// OrlathMain4 runs on them there, and the pages are compared with the
// folder's expected page files.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "support/page_run.h"

namespace pagerun {

class GoldenPages : public runtest::InTempDir {
 protected:
  explicit GoldenPages(std::string folder) : m_folder(std::move(folder)) {}

  // A file of the fixture folder.
  std::string Fixture(const std::string& name) const {
    return runtest::ReadFile(std::filesystem::path(ORLATH_TEST_DATA) / m_folder / name);
  }
  // Copies fixture files into the run's folder, with the standard pitch file
  // the font tables of the fixtures name.
  void CopyFixtures(std::initializer_list<const char*> names) const {
    for (const char* name : names) runtest::WriteFile(name, Fixture(name));
    runtest::WriteFile("ascii.pit", pitchtest::StandardPitFile());
  }
  static int Main4(const char* def, const char* data) { return RunFiles(def, data); }
  // The run's error log, closed first so that every line is on disk.
  static std::string Log() {
    g_ErrLog.Close();
    return ErrLog();
  }

 private:
  std::string m_folder;
};

}  // namespace pagerun
