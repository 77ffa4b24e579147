// Ruled lines read by the definition reader and drawn into the page file of
// the run (g_OutFile, in string mode): a test box owns a rule chain as a
// page or a block does, and a test item owns one as a text item does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "geometry/cmyk_color.h"
#include "geometry/db_box.h"
#include "layout/page/page_text.h"
#include "layout/rules/cdb_keisen.h"
#include "layout/rules/keisen_chain.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"

namespace keisen_test {

// The root object of a test definition (PAGEDEF): it owns the rules of its
// KEISEN and KAKOMIKEI commands as a page does.
class RuleBox : public CdbBox {
 public:
  RuleBox() : CdbBox(kKindPage) {
    SetVAlign('B');
    SetHAlign('L');
  }
  int SetAttr(CDefParser* parser) override {
    const int code = parser->Code();
    if (parser->BlockKind() == BLOCK_ORDINARY && (code == CMD_KEISEN || code == CMD_KAKOMIKEI)) {
      parser->PushObj(chain.Open(code, this));
      return 0;
    }
    return CdbBox::SetAttr(parser);
  }
  // Places the box's base point at (x, y).
  void PlaceAt(double x, double y) { SetCurPos(CDblPoint(x, y)); }

  CKeisenChain chain;
};

// Text converted to the CR LF lines of a definition file.
inline std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

class RuleTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    g_nColorMode = 0;
    page.emplace();
  }
  void TearDown() override {
    page.reset();
    runtest::InTempDir::TearDown();
  }

  // Reads the lines of a PAGEDEF into box; with no SIZE line among them the
  // box is 40 x 10 mm.
  void Read(CdbDefBase* root, const std::string& lines) {
    CatDefTemp registry;
    CDefParser parser;
    parser.SetFileName("t.def");
    parser.SetRootPage(root);
    ASSERT_EQ(ReadDefText(&registry, &parser, Crlf("<PAGEDEF\nSIZE=40,10\n" + lines + ">\n")), 0);
  }
  // Reads the rule lines into a box of 40 x 10 mm whose lower-left corner
  // is at (10, 20), draws its chain and answers the page text.
  std::string Draw(const std::string& lines) {
    RuleBox box;
    Read(&box, lines);
    box.PlaceAt(10, 20);
    EXPECT_EQ(box.chain.Output(), 0);
    return Text();
  }
  // Everything written since the last call, with LF line ends, after the
  // strict reader has checked every line.
  std::string Text() { return layout_test::PageText::Take(); }
  std::string Log() {
    g_ErrLog.Close();
    return runtest::ReadFile("ERR_u.LOG");
  }

  std::optional<layout_test::PageText> page;
};

}  // namespace keisen_test
