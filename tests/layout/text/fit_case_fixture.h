// Cases of whole runs whose texts must stand inside their boxes: each
// case's definition is run through OrlathMain4 (ERRMODE 1000, text boxes
// stated), its page compared whole and its texts held against their boxes
// and one another, as written and as the converter draws them; a case
// without a page is a record that does not fit.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "layout/text/text_page_fixture.h"
#include "support/drawn_ink.h"
#include "support/page_ink.h"
#include "support/page_run.h"

namespace fitcase {

struct FitCase {
  const char* label;
  std::vector<std::string> fields;
  std::string defs;  // styles and items
  std::string data;
  std::string page;  // after the head; empty: no page is written
  std::string log;   // "" or the overflow report of record 1
  int result = -99;  // the run's result when no page is written (ERRMODE 0: a record that does not fit)
};

// The report of record 1 whose item I<db> of style F does not fit and has
// no reduction left (ERRMODE 0 ends the run with it).
inline std::string NoFitOf(const std::string& value, const std::string& db = "A",
                           const std::string& style = "F") {
  return runtest::Cp932("［項目オーバーフロー］レコード番号:1, DBITEM:" + db + ", ITEMDEF:I" + db +
                        ", STYLE:" + style + ", 項目値:" + value) +
         "\r\n";
}

// Runs each case in the current folder. em gives the characters' widths
// for the written check; texts may share ink by overTol (characters of a
// line squeezed one by one stand closer than their width).
inline void ExpectCases(const std::vector<FitCase>& cases,
                        const pageink::EmWidth& em = pageink::TableEm(),
                        const std::string& header = "",
                        double overTol = pageink::kTolerance) {
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove("P001.utf");
    std::filesystem::remove("ERR_u.LOG");
    const std::string def =
        textpage::Definition(c.fields, c.defs, "TEXTBOX=1\nERRMODE=1000\n" + header);
    const int r = pagerun::Run("text.def", def, "text.csv", c.data);
    g_ErrLog.Close();
    EXPECT_EQ(pagerun::ErrLog(), c.log);
    if (c.page.empty()) {
      EXPECT_EQ(r, c.result);
      EXPECT_EQ(pagerun::ReadIfThere("P001.utf"), "");
      continue;
    }
    ASSERT_EQ(r, 0);
    const std::string page = pagerun::ReadIfThere("P001.utf");
    EXPECT_EQ(page, pagerun::kHead + c.page);
    const pageink::InkPage ink = pageink::ReadInk(page, em);
    EXPECT_EQ(pageink::TextOutsideItsBox(ink), std::vector<std::string>{});
    EXPECT_EQ(pageink::TextOverText(ink, overTol), std::vector<std::string>{});
    EXPECT_EQ(pageink::DrawnInkOutsideItsBox("P001.utf"), std::vector<std::string>{});
  }
}

}  // namespace fitcase
