// Whole runs of text items (textpage::TextPageTest) whose pitch tables are
// all there: an empty space-pitch table beside the pitch file, so that the
// error log holds only what the run itself reports.
#pragma once

#include "layout/text/text_page_fixture.h"

namespace textpage {

class TablePageTest : public TextPageTest {
 protected:
  void SetUp() override {
    TextPageTest::SetUp();
    runtest::WriteFile("spacepit.tbl", "");
  }
};

}  // namespace textpage
