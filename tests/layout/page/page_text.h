// The run's page file g_OutFile in string mode for the life of the object,
// for tests that compare what layout objects draw: opened with its
// attribute state forgotten, given back to file mode afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"

namespace layout_test {

class PageText {
 public:
  PageText() {
    g_OutFile.SetStrMode(1);
    g_OutFile.OpenWrite("page");
    g_OutFile.ResetAttr();
  }
  ~PageText() {
    g_OutFile.Flush();
    g_OutFile.SetStrMode(0);
    g_OutFile.ResetAttr();
  }
  PageText(const PageText&) = delete;
  PageText& operator=(const PageText&) = delete;

  // Everything written since the last call, with LF line ends, after the
  // strict reader has checked every line. The writer's attributes stay.
  static std::string Take() {
    g_OutFile.Flush();
    std::string bytes;
    g_OutFile.GetStr(bytes);
    g_OutFile.SetStrMode(1);
    pagefile_test::PageFile pf = pagefile_test::ReadPageFile(bytes);
    EXPECT_TRUE(pf.ok()) << pf.ErrorText() << "---\n" << pagefile_test::ToLf(bytes);
    return pagefile_test::ToLf(bytes);
  }
};

}  // namespace layout_test
