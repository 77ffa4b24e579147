// The value arithmetic of the divide and table-substitution items and the
// postal-code form, checked on their own: splits, table choices, and the
// page-file text the postal-code form writes.
#include <gtest/gtest.h>

#include <string>

#include "control/run_test_env.h"
#include "layout/items/value_split.h"
#include "layout/items/yubin_code.h"
#include "pagefile/out_file_vusk.h"

using runtest::WriteFile;

TEST(DivideValue, SplitsAtTheLastWholeSeparator) {
  struct Case {
    const char* value;
    const char* sep;
    bool reverse;
    bool split;
    const char* own;
    const char* receiver;
  };
  const Case cases[] = {
      {"123-4567", "-", false, true, "123", "-4567"},
      {"123-4567", "-", true, true, "4567", "123"},
      {"1-23-4567", "-", false, true, "1-23", "-4567"},  // the last separator
      {"東京都-千代田区", "-", false, true, "東京都", "-千代田区"},
      {"東京都-千代田区", "-", true, true, "千代田区", "東京都"},
      // The whole separator is compared: "ー" (E3 83 BC) is not "ボ" (E3 83 9C).
      {"ボタン", "ー", false, false, "", ""},
      {"ラーメン", "ー", false, true, "ラ", "ーメン"},
      // REVERSE keeps what follows the separator, valid UTF-8.
      {"ラーメン", "ー", true, true, "メン", "ラ"},
      {"データーベース", "ー", true, true, "ス", "データーベ"},
      {"1234567", "-", false, false, "", ""},
      {"123-4567", "", false, false, "", ""},
      {"-", "-", true, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " / " + c.sep + (c.reverse ? " reverse" : ""));
    std::string own;
    std::string receiver;
    ASSERT_EQ(DivideValue(c.value, c.sep, c.reverse, &own, &receiver), c.split);
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(receiver, c.receiver);
  }
}

class Subst2Test : public runtest::InTempDir {};

TEST_F(Subst2Test, TableKeyInsideTheValueElseTheDefault) {
  WriteFile("subst.tbl", "A:x\r\nB:y\r\n");
  CSubst2Table table("subst.tbl");
  const std::string dflt = "none";
  struct Case {
    const char* check;
    const std::string* dflt;
    bool set;
    const char* shown;
  };
  const Case cases[] = {
      {"zBz", nullptr, true, "y"},   {"zAzB", nullptr, true, "x"},  // table order decides
      {"zzz", &dflt, true, "none"},  {"zzz", nullptr, false, ""},
      {"", &dflt, true, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    std::string out;
    EXPECT_EQ(Subst2Value(table, c.check, c.dflt, &out), c.set);
    EXPECT_EQ(out, c.shown);
  }
  // A table that cannot be read is empty for good: the default, or the
  // value as it stands.
  CSubst2Table missing("no-such.tbl");
  std::string out;
  EXPECT_TRUE(Subst2Value(missing, "zBz", &dflt, &out));
  EXPECT_EQ(out, "none");
  WriteFile("no-such.tbl", "B:y\r\n");
  out.clear();
  EXPECT_FALSE(Subst2Value(missing, "zBz", nullptr, &out));
}

namespace {

class YubinCodeTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    g_OutFile.SetStrMode(1);
    g_OutFile.OpenWrite("page");
  }
  void TearDown() override {
    g_OutFile.Close();
    g_OutFile.SetStrMode(0);
    g_OutFile.ResetAttr();
    runtest::InTempDir::TearDown();
  }
  std::string Page() {
    g_OutFile.Flush();
    std::string s;
    g_OutFile.TakeStr(s);
    return s;
  }
};

std::string L(const std::string& line) { return line + "\r\n"; }

}  // namespace

// Prefix "〒", SEP "-", rates 0.5 / 0.6 / 0.8, cell 4 x 4, YUADJ 0.25 (a
// step of 3 mm): the code and the following code set horizontally and
// condensed one below the other, back to vertical writing at the end.
TEST_F(YubinCodeTest, FormByBaseAndFollowingValue) {
  CYubinSetup s;
  s.prefix = "〒";
  s.sep = "-";
  s.rate1 = 0.5;
  s.rate2 = 0.6;
  s.rate3 = 0.8;
  s.adj = 0.25;
  struct Case {
    const char* base;
    const char* code;
    const char* next;
    std::string page;
  };
  const std::string tail = L("<TA K=T>") + L("<TA CH=0>");
  const Case cases[] = {
      // A 7-digit code: "123" here, "4567" in the following item; base L
      // moves the codes half a cell to the right.
      {"TL", "123", "4567",
       L("T 50,100 〒") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.50>") + L("T 52,97 123") +
           L("<TA K=T>") + L("<TA CH=0>") + L("<TA BP=TL>") + L("T 50,94 -") + L("<TA K=Y>") +
           L("<TA BP=TC>") + L("<TA CH=C,R=0.60>") + L("T 52,91 4567") + tail + L("<TA BP=TL>")},
      // Base C: no base tags in between; an old 5-digit code ("45", two
      // bytes) takes YURATE3.
      {"TC", "123", "45",
       L("T 50,100 〒") + L("<TA K=Y>") + L("<TA CH=C,R=0.50>") + L("T 50,97 123") + L("<TA K=T>") +
           L("<TA CH=0>") + L("T 50,94 -") + L("<TA K=Y>") + L("<TA CH=C,R=0.80>") + L("T 50,91 45") +
           tail + L("<TA BP=TC>")},
      // No following value: the prefix and the code, then the closing tags.
      {"TR", "123", "",
       L("T 50,100 〒") + L("<TA K=Y>") + L("<TA BP=TC>") + L("<TA CH=C,R=0.50>") + L("T 48,97 123") +
           tail + L("<TA BP=TR>")},
      // Codes are written whole, without a column to fit (the page tests
      // fit them): too short ("12", two bytes: YURATE3), too long, not
      // digits, full-width digits (six bytes).
      {"TC", "ABC", "12",
       L("T 50,100 〒") + L("<TA K=Y>") + L("<TA CH=C,R=0.50>") + L("T 50,97 ABC") + L("<TA K=T>") +
           L("<TA CH=0>") + L("T 50,94 -") + L("<TA K=Y>") + L("<TA CH=C,R=0.80>") + L("T 50,91 12") +
           tail + L("<TA BP=TC>")},
      {"TC", "12345678", "１２３",
       L("T 50,100 〒") + L("<TA K=Y>") + L("<TA CH=C,R=0.50>") + L("T 50,97 12345678") +
           L("<TA K=T>") + L("<TA CH=0>") + L("T 50,94 -") + L("<TA K=Y>") +
           L("<TA CH=C,R=0.60>") + L("T 50,91 １２３") + tail + L("<TA BP=TC>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " " + c.code + "/" + c.next);
    g_OutFile.Close();
    g_OutFile.OpenWrite("page");
    ASSERT_EQ(WriteYubinCode(g_OutFile, s, 50, 100, 4, 4, c.base, c.code, c.next, CYubinColumn{}), 0);
    EXPECT_EQ(Page(), c.page);
  }
}

// A rate that was not given writes "<TA CH=0>" (a rate of 0 would make the
// code vanish); afterwards the writer states its text attributes again.
TEST_F(YubinCodeTest, MissingRateAndTheAttributesAfterTheForm) {
  g_OutFile.SetTaFontSize("F", 3.0, 0.0);
  ASSERT_EQ(g_OutFile.WriteTaTags(), 0);
  const std::string tags = Page();
  ASSERT_FALSE(tags.empty());
  ASSERT_EQ(g_OutFile.WriteTaTags(), 0);
  ASSERT_EQ(Page(), "");  // nothing changed: nothing written
  CYubinSetup s;
  ASSERT_EQ(WriteYubinCode(g_OutFile, s, 10, 20, 4, 4, "BC", "123", "", CYubinColumn{}), 0);
  EXPECT_EQ(Page(), L("<TA K=Y>") + L("<TA CH=0>") + L("T 10,20 123") + L("<TA K=T>") +
                        L("<TA CH=0>") + L("<TA BP=BC>"));
  // The next text states the style's attributes again (the raw tags above
  // changed them behind the writer's back).
  ASSERT_EQ(g_OutFile.WriteTaTags(), 0);
  const std::string again = Page();
  EXPECT_NE(again.find("<TA F=F>\r\n"), std::string::npos) << again;
  EXPECT_NE(again.find("<TA SZ=3>\r\n"), std::string::npos) << again;
  EXPECT_NE(again.find("<TA K=Y>\r\n"), std::string::npos) << again;
}

TEST(YubinExtent, StepsAlongTheColumn) {
  CYubinSetup s;
  s.adj = 0.25;
  s.prefix = "〒";
  CDblPoint e;
  EXPECT_EQ(YubinExtent(s, 4, 4, true, false, &e), 20);  // blank code
  EXPECT_TRUE(e.IsZero());
  EXPECT_EQ(YubinExtent(s, 4, 4, false, true, &e), 10);   // prefix and code
  EXPECT_DOUBLE_EQ(e.x, 6);
  EXPECT_DOUBLE_EQ(e.y, 4);
  s.sep = "-";
  e = CDblPoint();
  EXPECT_EQ(YubinExtent(s, 4, 4, false, false, &e), 10);  // + next + separator cell
  EXPECT_DOUBLE_EQ(e.x, 13);
}
