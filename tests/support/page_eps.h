// A page file of the engine converted to EPS by the converter (the macro
// files and font table installed beside the library) and rendered by
// Ghostscript at 72 dpi in gray, in the current folder: whether the
// conversion and the rendering went without error, and the picture, whose
// ink a test can probe where it lies on the page (vostrel/png_gray.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "conversion.h"
#include "eps_environment.h"
#include "measure/font_pitch_map.h"
#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "vostrel/png_gray.h"
#include "vostrel/vostrel_test_env.h"

namespace pageeps {

// Converts page (a file of the current folder) to page.eps and renders it;
// a failed conversion, a Ghostscript error or a picture that cannot be read
// fails the test. The converter's settings are those of a fresh load
// before and after.
inline vostreltest::GrayImage Render(const std::string& page) {
  namespace fs = std::filesystem;
  const fs::path lib = vostreltest::BuildFolder();
  const fs::path here = fs::current_path();
  vostreltest::WriteFile(here / "cidfmap", testprog::CidFontMap());
  g_EpsEnv = EpsEnvironment();
  g_FontMap.Reset();
  g_EpsEnv.SetFilePaths(vostreltest::FolderText(lib).c_str(),
                        vostreltest::FolderText(lib / "PITCH").c_str());
  g_EpsEnv.SetHomePath(vostreltest::FolderText(here).c_str());
  const int converted = ConvertPageFiles(page.c_str(), "page.eps", "", 0, "");
  g_EpsEnv = EpsEnvironment();
  g_FontMap.Reset();
  vostreltest::GrayImage img;
  EXPECT_EQ(converted, 0) << "conversion of " << page;
  if (converted != 0) return img;
  const testprog::ProgramRun gs =
      testprog::RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray",
                            "-r72", "-sCIDFMAP=" + (here / "cidfmap").string(), "-dEPSCrop",
                            "-sOutputFile=" + (here / "page.png").string(),
                            (here / "page.eps").string()});
  EXPECT_EQ(gs.exitCode, 0) << gs.output;
  EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
  EXPECT_TRUE(img.Read(vostreltest::ReadFile(here / "page.png"))) << gs.output;
  return img;
}

}  // namespace pageeps
