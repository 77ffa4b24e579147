// Runs of definitions with placed-figure, photo and part items through the
// whole layout chain: the items are the engine's own, made by the item
// factory; the test writes the files they place into a fresh folder.
#pragma once

#include <filesystem>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "layout/integ_harness.h"

namespace figure_test {

// A page of one block with one pattern; items are the ITEMDEF lines given,
// the pattern's ITEMSET lines name them; records fill field F (and G).
inline std::string PageDef(const std::string& itemDefs, const std::string& itemSets,
                           const std::string& blockSize = "100,60") {
  return "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=F,G\n>\n" + itemDefs +
         "<BLOCKDEF\nNAME=BODY\nSIZE=" + blockSize + "\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\n" + itemSets + ">\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=0,L,P,L\nYPOS=0,B,P,B\nARRAY=1,R,0,N,1,U,0,N\nBLOCK=BODY,1\n>\n>\n";
}

class FigureRun : public runtest::InTempDir {
 protected:
  // Lays the records out with the definition: the run's result.
  int Run(const std::string& def, const std::string& records) {
    runtest::WriteFile("data.csv", records);
    g_PrgMode.m_pszDataFile = "data.csv";
    const int r = integ::Prepare(def, {}, nullptr, false);
    if (r != 0) return r;
    return integ::RunPages();
  }
  std::string Page(int n = 1) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.utf", n);
    if (!std::filesystem::exists(name)) return "(no page)";
    std::string text = runtest::ReadFile(name);
    std::string lf;
    for (char c : text)
      if (c != '\r') lf += c;
    return lf;
  }
  std::string Log(const char* name = "ERR_u.LOG") {
    g_ErrLog.Close();
    return std::filesystem::exists(name) ? runtest::ReadFile(name) : std::string();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    runtest::WriteFile(name, bytes);
  }
};

}  // namespace figure_test
