// Shared set-up of the text style and item record tests: each test runs in
// a fresh folder (the error log goes there) and reads its definitions with
// the engine's own reader.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "support/def_error_line.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "layout/text/cdb_txt_style.h"
#include "measure/pitch_char.h"
#include "util/number_util.h"

namespace styletest {

// Definition text with LF line ends as the reader reads a file (CR LF).
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A number as the tests write expected values: two decimals at most.
inline std::string N(double v) { return DblToStr(v, 2); }

// Reads definition text (LF line ends) into registry.
inline void ReadDef(CatDefTemp& registry, const std::string& text) {
  CDefParser parser;
  parser.SetFileName("t.def");
  ReadDefText(&registry, &parser, Crlf(text));
}

// The style of a STYLEDEF named S with these attribute lines.
inline std::unique_ptr<CdbTxtStyle> ReadStyle(const std::string& lines) {
  CatDefTemp registry;
  ReadDef(registry, "<STYLEDEF\nNAME=S\n" + lines + ">\n");
  return std::unique_ptr<CdbTxtStyle>(
      static_cast<CdbTxtStyle*>(registry.SearchDefPtr(kKindTxtStyle, "S")));
}

class StyleTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    g_PitchSettings = CPitchSettings();
  }
  void TearDown() override {
    g_PitchSettings = CPitchSettings();
    runtest::InTempDir::TearDown();
  }
  static std::unique_ptr<CdbTxtStyle> Style(const std::string& lines) { return ReadStyle(lines); }
  // The error log so far (CP932), or "".
  std::string Log() {
    g_ErrLog.Close();
    return std::filesystem::exists("ERR_u.LOG") ? runtest::ReadFile("ERR_u.LOG") : std::string();
  }
  // One whole log line as the log holds it: the CP932 form of a UTF-8
  // text, with its CR LF.
  static std::string LogLine(const std::string& utf8) { return runtest::Cp932(utf8) + "\r\n"; }
};

}  // namespace styletest
