// Whole runs of text items through OrlathMain4 on the table pitches: the
// font table "fonts.tbl" (font 1, MINCHO) and the standard ASCII pitch file
// are written into the test's temporary folder, Run writes the definition
// and the data there and runs them, Page reads the first page file and Log
// the error log. Definitions name the tables with
// "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>".
#pragma once

#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "measure/pitch_test_env.h"
#include "support/page_run.h"

namespace textpage {

// The tags the first text of a page states for a style of font 1 and
// 5 mm characters, written from base point bp, horizontally or vertically.
inline std::string StyleTags(const std::string& bp, bool vertical = false) {
  return pagerun::L("<TA F=1>") + pagerun::L(vertical ? "<TA K=T>" : "<TA K=Y>") +
         pagerun::L("<TA CH=0>") + pagerun::L("<TA BP=" + bp + ">") + pagerun::L("<TA SZ=5>") +
         pagerun::L("<TA CP=0.00>") + pagerun::L("<TA TT=0>");
}

// The same, written horizontally from the bottom-left corner.
inline const std::string kStyleTags =
    pagerun::L("<TA F=1>") + pagerun::L("<TA K=Y>") + pagerun::L("<TA CH=0>") +
    pagerun::L("<TA BP=BL>") + pagerun::L("<TA SZ=5>") + pagerun::L("<TA CP=0.00>") +
    pagerun::L("<TA TT=0>");

// A definition of the tables, a data link of the fields, the styles and
// items given, one pattern holding the fields in order (field F is item
// IF) or the entry lines given, a block of 100 x 40 mm and two positions
// down the page, 50 mm apart, from (10, 287). Style S sets 5 mm characters
// with 1 mm between lines.
inline std::string Definition(const std::vector<std::string>& fields, const std::string& defs,
                              const std::string& header = "", const std::string& entries = "") {
  std::string link = "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"" + std::to_string(fields.size()) +
                     ")\nITEM=";
  std::string pattern = "<PATTERNDEF\nNAME=P\n" + entries;
  for (size_t i = 0; i < fields.size(); ++i) {
    link += (i ? "," : "") + fields[i];
    if (entries.empty()) pattern += "ITEMSET=" + fields[i] + ",I" + fields[i] + "\n";
  }
  return "<HEADER\n" + header + ">\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n" + link +
         "\n>\n<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n" + defs + pattern + ">\n" +
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,40\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,50,N\nBLOCK=BODY,1\n>\n>\n";
}

// Item I<field> of the type given (STANDARD by default) with these lines.
inline std::string Item(const std::string& field, const std::string& lines,
                        const std::string& type = "STANDARD") {
  return "<ITEMDEF\nNAME=I" + field + "\nTYPE=" + type + "\n" + lines + ">\n";
}

// The definition with lines inserted after the first occurrence of at.
inline std::string InsertAfter(std::string def, const std::string& at, const std::string& lines) {
  def.insert(def.find(at) + at.size(), lines);
  return def;
}

class TextPageTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    runtest::WriteFile("fonts.tbl", "1:MINCHO_N,MINCHO,IPAMincho\r\n");
    runtest::WriteFile("ascii.pit", pitchtest::StandardPitFile());
    // The spacing table the pitch file's folder holds (no fonts listed): a
    // run given no host table reads it.
    runtest::WriteFile("spacepit.tbl", "");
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
