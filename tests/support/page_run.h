// Whole runs of a definition given as text: the set-up that the page tests
// of block, sheet and adjusted items share. The definition is written with
// CR LF line ends as definition files are, the data as given, both into
// the test's temporary folder, and OrlathMain4 runs on them; the page files
// and the error log are read back from that folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "control/run_test_env.h"
#include "orlath.h"

namespace pagerun {

// The header of a 210 x 297 mm page in CMYK.
inline const std::string kHead = "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\n";

// One line of a page file.
inline std::string L(const std::string& line) { return line + "\r\n"; }

// text with every LF made CR LF.
inline std::string Crlf(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// Runs the definition file defName on the data file dataName, both in the
// current folder: OrlathMain4's result.
inline int RunFiles(std::string defName, std::string dataName) {
  return OrlathMain4(defName.data(), dataName.data(), const_cast<char*>(""), 0, nullptr, "", "");
}

// Runs def on data, written as the files defName and dataName: OrlathMain4's
// result.
inline int Run(std::string defName, const std::string& def, std::string dataName,
               const std::string& data) {
  runtest::WriteFile(defName, Crlf(def));
  runtest::WriteFile(dataName, data);
  return RunFiles(std::move(defName), std::move(dataName));
}

// A file of the run's folder, "" when the run did not write it.
inline std::string ReadIfThere(const std::string& name) {
  return std::filesystem::exists(name) ? runtest::ReadFile(name) : std::string();
}

// The run's error log.
inline std::string ErrLog() { return ReadIfThere("ERR_u.LOG"); }

}  // namespace pagerun
