// A page file of an engine run, as a print shop gets it: converted to EPS
// by the converter (its macro files and font table installed beside the
// library) and rendered by Ghostscript in gray at 72 dpi, with the Japanese
// CID fonts set in the installed IPA faces. Page tests call it in their
// own folder after a run and probe the rendering with GrayImage::Darkest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conversion.h"
#include "eps_environment.h"
#include "measure/font_pitch_map.h"
#include "support/cid_font_map.h"
#include "support/run_program.h"
#include "vostrel/png_gray.h"
#include "vostrel/vostrel_test_env.h"

namespace pagerun {

// page (a page file of the current folder) converted to eps there: the
// converter's result. The converter's settings and the font map are those
// of a fresh load before and after, for the engine runs around it.
inline int Convert(const std::string& page, const std::string& eps) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path();
  const fs::path lib = vostreltest::BuildFolder();
  g_EpsEnv = EpsEnvironment();
  g_FontMap.Reset();
  g_EpsEnv.SetFilePaths(vostreltest::FolderText(lib).c_str(),
                        vostreltest::FolderText(lib / "PITCH").c_str());
  g_EpsEnv.SetHomePath(vostreltest::FolderText(dir).c_str());
  const int converted = ConvertPageFiles((dir / page).c_str(), (dir / eps).c_str(), "", 0, "");
  g_EpsEnv = EpsEnvironment();
  g_FontMap.Reset();
  return converted;
}

// page converted to page.eps and rendered to page.png: the rendering. The
// conversion must succeed and Ghostscript must draw one page without a
// PostScript error.
inline vostreltest::GrayImage ConvertAndRender(const std::string& page) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path();
  const int converted = Convert(page, "page.eps");
  vostreltest::GrayImage img;
  EXPECT_EQ(converted, 0) << page;
  if (converted != 0) return img;
  vostreltest::WriteFile(dir / "cidfmap", testprog::CidFontMap());
  fs::remove(dir / "page.png");
  const testprog::ProgramRun gs = testprog::RunProgram(
      {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
       "-sCIDFMAP=" + (dir / "cidfmap").string(), "-dEPSCrop",
       "-sOutputFile=" + (dir / "page.png").string(), (dir / "page.eps").string()});
  EXPECT_EQ(gs.exitCode, 0) << gs.output;
  EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
  EXPECT_TRUE(img.Read(vostreltest::ReadFile(dir / "page.png"))) << gs.output;
  return img;
}

}  // namespace pagerun
