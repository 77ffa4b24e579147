// Jidori settings and spacing: small settings files and the names they
// lay out, the gap texts of every kind, and when the file is read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>
#include <string>

#include "control/prg_mode.h"
#include "control/run_phases.h"
#include "control/run_test_env.h"
#include "layout/names/jidori_table.h"
#include "layout/names/name_layouts.h"
#include "measure/pitch_space_code.h"
#include "support/alarm_guard.h"

namespace {

#define W "\xE3\x80\x80"

using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

class Jidori : public runtest::InTempDir {
 protected:
  // The tables of a settings file, read as a fresh load reads them.
  CJidoriTable& Load(const std::string& text) {
    WriteFile("jidori.txt", text);
    table.Clear();
    EXPECT_EQ(table.ReadJidoriFile("jidori.txt"), 0);
    EXPECT_EQ(table.GetStatus(), CJidoriTable::kRead);
    return table;
  }
  std::string Apply(int type, const char* sur, const char* giv, int s, int g) {
    std::string out = "previous";
    EXPECT_EQ(table.ApplyJidori(type, out, sur, giv, s, g), 0);
    return out;
  }
  CJidoriTable table;
};

struct FileCase {
  const char* what;
  const char* file;
  int type;
  const char* sur;
  const char* giv;
  int s, g;
  std::string expected;
};

TEST_F(Jidori, SettingsFiles) {
  const FileCase cases[] = {
      {"fractions in a cell", "pattern:60\r\ns,1/2,s,m,1/4,m\r\n", 60, "山田", "太郎", 2, 2,
       "山\xFF\x02田太\xFF\x01郎"},
      {"no cell, no default: no gaps", "pattern:60\r\ns,1/2,s,m,1/4,m\r\n", 60, "長谷川", "健", 3,
       1, "長谷川健"},
      {"the default gaps", "pattern:60\r\ns,1/2,s,m,1/4,m\r\ndefault,1/4,1,1/2\r\n", 60, "長谷川",
       "太郎", 3, 2, "長\xFF\x01谷\xFF\x01川" W "太\xFF\x02郎"},
      {"a whole em and a half", "pattern:60\ns,3/2,m\n", 60, "山", "田", 1, 1,
       "山" W "\xFF\x02田"},
      {"thirds and fifths", "pattern:60\ns,2/3,s,m,7/5,m\n", 60, "山田", "太郎", 2, 2,
       "山\xFF\x09田太" W "\xFF\x11郎"},
      {"hundredths of the size", "pattern:60\n#:s,s,25,m\n", 60, "山田", "太", 2, 1,
       "山田\xEB\x19太"},
      {"a value after the last character is never used", "pattern:60\n#:s,s,m,25\n", 60, "山田",
       "太", 2, 1, "山田太"},
      {"tenths of a millimetre", "pattern:60\n@:s,15,m\n", 60, "山", "田", 1, 1, "山\xFE\x0F田"},
      {"the second range", "pattern:60\n@:s,300,m\n", 60, "山", "田", 1, 1, "山\xFD\x2C田"},
      {"the third range", "pattern:60\n@:s,767,m\n", 60, "山", "田", 1, 1, "山\x85\xFF田"},
      {"above 767: held at 767", "pattern:60\n@:s,1000,m\n", 60, "山", "田", 1, 1,
       "山\x85\xFF田"},
      {"exactly 256: two codes, no NUL", "pattern:60\n@:s,256,m\n", 60, "山", "田", 1, 1,
       "山\xFE\xFF\xFE\x01田"},
      {"exactly 512 hundredths", "pattern:60\n#:s,512,m\n", 60, "山", "田", 1, 1,
       "山\xEC\xFF\xEB\x01田"},
      {"absolute 0: no gap", "pattern:60\n@:s,0,m\n", 60, "山", "田", 1, 1, "山田"},
      {"denominator 0: no gap", "pattern:60\ns,1/0,m\n", 60, "山", "田", 1, 1, "山田"},
      {"whole multiple: spaces only", "pattern:60\ns,8/4,m\n", 60, "山", "田", 1, 1,
       "山" W W "田"},
      {"numerator 0", "pattern:60\ns,0/4,m\n", 60, "山", "田", 1, 1, "山田"},
      {"a denominator without a code", "pattern:60\ns,7/6,m\n", 60, "山", "田", 1, 1,
       "山" W "田"},
      {"fields neither letters nor numbers", "pattern:60\ns,x,12,m,,1\n", 60, "山", "田", 1, 1,
       "山田"},
      {"a gap before the first character", "pattern:60\n1,s,m\n", 60, "山", "田", 1, 1,
       W "山田"},
      {"blanks around the fields", "pattern:60\n s , 1/2 ,S, M ,1/4,\tm\n", 60, "山田", "太郎", 2,
       2, "山\xFF\x02田太\xFF\x01郎"},
      {"any case of pattern, comments, empty lines, lone CRs",
       "// names\r\n\r\nPattern: 60\rs,1,m\r", 60, "山", "田", 1, 1, "山" W "田"},
      {"each pattern its own table", "pattern:60\ns,1,m\npattern:70\ns,1/2,m\n", 70, "山", "田",
       1, 1, "山\xFF\x02田"},
      {"the first table of a number counts", "pattern:60\ns,1,m\npattern:60\ns,2,m\n", 60, "山",
       "田", 1, 1, "山" W "田"},
      {"a type without its pattern", "pattern:60\ns,1,m\n", 61, "山", "田", 1, 1, "山田"},
      {"pattern numbers of any size", "pattern:123456\ns,1,m\n", 123456, "山", "田", 1, 1,
       "山" W "田"},
      {"four and four", "pattern:50\ns,1/4,s,1/4,s,1/4,s,1,m,1/4,m,1/4,m,1/4,m\n", 50, "一二三四",
       "あいうえ", 4, 4,
       "一\xFF\x01二\xFF\x01三\xFF\x01四" W "あ\xFF\x01い\xFF\x01う\xFF\x01え"},
      {"counts outside 1-4 take the default", "pattern:60\ns,1,m\ndefault,0,2,0\n", 60,
       "一二三四五", "あ", 5, 1, "一二三四五" W W "あ"},
      {"a line of five surname characters is ignored", "pattern:60\ns,s,s,s,s,1,m\n", 60,
       "一二三四五", "あ", 5, 1, "一二三四五あ"},
      // A cell keeps its nine gaps: the rest of a long line does not run
      // into the next cell.
      {"more than nine gaps", "pattern:60\ns,m,1/2,m\ns,1,1,1,1,1,1,1,1,1,1,1,1,m\n", 60, "山",
       "太郎", 1, 2, "山太\xFF\x02郎"},
      {"numbers in a row each take the next place", "pattern:60\ns,1,2,m\n", 60, "山", "田", 1,
       1, "山" W "田"},
      // Lines that belong to no accepted pattern change nothing.
      {"spacing line after a refused pattern", "pattern:60\ns,1,m\npattern:10\ns,2,m\n", 60, "山",
       "田", 1, 1, "山" W "田"},
      {"spacing line before any pattern", "s,1,m\npattern:60\ns,m,1,m\n", 60, "山", "田", 1, 1,
       "山田"},
      {"default line after a refused pattern",
       "pattern:60\ndefault,1,1,1\npattern:9\ndefault,2,2,2\n", 60, "山", "田", 1, 1,
       "山" W "田"},
      {"a pattern line without a number", "pattern:60\ns,1,m\npattern\ns,2,m\n", 60, "山", "田", 1,
       1, "山" W "田"},
      // "default" takes the kind of the last spacing line; before any, fractions.
      {"default before any spacing line", "pattern:60\ndefault,1/2,1,1/4\n", 60, "長谷川", "太郎",
       3, 2, "長\xFF\x02谷\xFF\x02川" W "太\xFF\x01郎"},
      {"default after an absolute line", "pattern:60\n@:s,10,m\ndefault,5,20,300\n", 60,
       "長谷川", "太郎", 3, 2, "長\xFE\x05谷\xFE\x05川\xFE\x14太\xFD\x2C郎"},
      {"unreadable default fields: no gap", "pattern:60\ndefault,x,1/0,abc\n", 60, "長谷", "太郎",
       2, 2, "長谷太郎"},
      {"default with missing fields", "pattern:60\ndefault,1\n", 60, "長谷", "太郎", 2, 2,
       "長" W "谷太郎"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.file);
    EXPECT_EQ(Apply(c.type, c.sur, c.giv, c.s, c.g), c.expected);
  }
}

TEST_F(Jidori, EmptyPartsAndOddCounts) {
  Load("pattern:60\ns,1,m\ns,1/2,s,m,1/2,m\ndefault,1/4,1,1/2\n");
  // Counts that are not 1 to 4 use the default gaps over the whole parts.
  EXPECT_EQ(Apply(60, "山", "", 1, 0), "山");
  EXPECT_EQ(Apply(60, "", "太郎", 0, 2), W "太\xFF\x02郎");
  EXPECT_EQ(Apply(60, "", "", 0, 0), "");
  EXPECT_EQ(Apply(60, "山田", "太郎", -1, 2), "山\xFF\x01田" W "太\xFF\x02郎");
  // Counts larger than the parts: the characters that are there.
  EXPECT_EQ(Apply(60, "山", "太", 2, 2), "山太");
  EXPECT_EQ(Apply(60, "山田", "太郎", 1, 1), "山" W "太");
}

TEST(JidoriSpaceCode, Fractions) {
  const struct {
    int n, d;
    std::string expected;
  } cases[] = {
      {1, 2, "\xFF\x02"}, {3, 2, W "\xFF\x02"}, {1, 3, "\xFF\x08"}, {2, 3, "\xFF\x09"},
      {4, 3, W "\xFF\x08"}, {1, 4, "\xFF\x01"}, {2, 4, "\xFF\x02"}, {3, 4, "\xFF\x03"},
      {5, 4, W "\xFF\x01"}, {1, 5, "\xFF\x10"}, {4, 5, "\xFF\x13"}, {9, 5, W "\xFF\x13"},
      {1, 1, W}, {3, 1, W W W}, {4, 4, W}, {0, 1, ""}, {1, 0, ""}, {15, 0, ""},
      {1, 6, ""}, {13, 6, W W}, {15, 15, W},
  };
  for (const auto& c : cases) {
    std::string out;
    CJidoriTable::MakeSpaceCode(out, static_cast<uint8_t>(c.n << 4 | c.d), kJidoriFraction);
    EXPECT_EQ(out, c.expected) << c.n << "/" << c.d;
  }
}

// The width in em of a gap text, decoded as the text measurement decodes it.
double DecodedEm(const std::string& text, double size) {
  double em = 0.0;
  for (size_t pos = 0; pos < text.size();) {
    TextUnit u = UnitAt(text, pos);
    if (u.kind == TextUnit::kSpaceCode) {
      double v = 0.0;
      EXPECT_EQ(CalcSpaceCode(u.param, &v, u.codeType), 1);
      em += IsAbsoluteSpaceCode(u.codeType) ? v / size : v;
    } else {
      EXPECT_EQ(text.substr(pos, u.len), W);
      em += 1.0;
    }
    pos += u.len;
  }
  return em;
}

TEST(JidoriSpaceCode, EveryFractionHasItsWidth) {
  for (int d = 0; d < 16; ++d)
    for (int n = 0; n < 16; ++n) {
      SCOPED_TRACE(testing::Message() << n << "/" << d);
      std::string out;
      CJidoriTable::MakeSpaceCode(out, static_cast<uint8_t>(n << 4 | d), kJidoriFraction);
      EXPECT_EQ(out.find('\0'), std::string::npos);
      if (d == 0)
        EXPECT_EQ(out, "");
      else if (d <= 5)
        EXPECT_NEAR(DecodedEm(out, 1.0), double(n) / d, 1e-12);
      else
        EXPECT_EQ(DecodedEm(out, 1.0), n / d);  // whole ems only
    }
}

TEST(JidoriSpaceCode, EveryAbsoluteAndRelativeValue) {
  const struct {
    int kind;
    int offset;
    unsigned char marker;
    bool absolute;
  } kinds[] = {
      {9, 0, 0xFE, true},    {8, 256, 0xFD, true},  {7, 512, 0x85, true},
      {19, 0, 0xEB, false},  {18, 256, 0xEC, false}, {17, 512, 0xFC, false},
  };
  const double size = 4.0;
  for (const auto& k : kinds)
    for (int v = 0; v < 256; ++v) {
      SCOPED_TRACE(testing::Message() << "kind " << k.kind << " value " << v);
      std::string out;
      CJidoriTable::MakeSpaceCode(out, static_cast<uint8_t>(v), k.kind);
      EXPECT_EQ(out.find('\0'), std::string::npos);
      // Tenths of a millimetre at a character size of 4 mm, or hundredths
      // of the size; a value byte of 0 in the upper ranges is 256 or 512.
      const int whole = v + k.offset;
      EXPECT_NEAR(DecodedEm(out, size), k.absolute ? whole / 10.0 / size : whole / 100.0, 1e-12);
      if (v != 0) {
        EXPECT_EQ(out.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), k.marker);
      } else if (k.offset == 0) {
        EXPECT_EQ(out, "");
      }
    }
}

TEST(JidoriSpaceCode, OtherKindsWriteNothing) {
  for (int kind : {0, 2, 6, 10, 16, 20, -1}) {
    std::string out;
    CJidoriTable::MakeSpaceCode(out, 0x12, kind);
    EXPECT_EQ(out, "") << kind;
  }
}

// Within a run the first file read stands, whatever name comes later; the
// end of the run forgets it, so that the next run reads the file it names
// (another one, or the same as it now stands).
TEST_F(Jidori, ReadOncePerRun) {
  WriteFile("a.txt", "pattern:60\ns,1,m\n");
  WriteFile("b.txt", "pattern:60\ns,2,m\n");
  EXPECT_EQ(table.ReadJidoriFile("a.txt"), 0);
  EXPECT_EQ(table.ReadJidoriFile("b.txt"), 0);
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山" W "田");
  table.EndRun();
  EXPECT_EQ(table.ReadJidoriFile("b.txt"), 0);
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山" W W "田");
  WriteFile("b.txt", "pattern:60\ns,m\n");
  table.EndRun();
  EXPECT_EQ(table.ReadJidoriFile("b.txt"), 0);
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山田");
}

TEST_F(Jidori, AFileThatCannotBeOpenedIsTriedAgainAtTheNextRun) {
  EXPECT_EQ(table.ReadJidoriFile("missing.txt"), -1103);
  EXPECT_EQ(table.GetStatus(), CJidoriTable::kOpenFailed);
  EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] 字取設定 / FileName:missing.txt\r\n"));
  // Within the run the names are set without gaps, and the file is not
  // looked for again.
  WriteFile("missing.txt", "pattern:60\ns,1,m\n");
  EXPECT_EQ(table.ReadJidoriFile("missing.txt"), 0);
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山田");
  table.EndRun();
  EXPECT_EQ(table.GetStatus(), CJidoriTable::kNotRead);
  EXPECT_EQ(table.ReadJidoriFile("missing.txt"), 0);
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山" W "田");
}

// The settings file named in the jidori folder of the host's folders is
// opened only when it is a regular file: a pipe or a device there is
// answered at once, as a missing file is, and names are set without gaps.
TEST_F(Jidori, APipeOrDeviceInTheJidoriFolderIsAnsweredAsMissing) {
  AlarmGuard alarm(20);
  std::filesystem::create_directory("jd");
  const bool device = ::mknod("jd/device.txt", S_IFCHR | 0600, makedev(1, 5)) == 0;
  ASSERT_EQ(::mkfifo("jd/pipe.txt", 0600), 0);
  for (const std::string name : {"missing.txt", "pipe.txt", "device.txt"}) {
    if (name == "device.txt" && !device) continue;  // not allowed to make device nodes here
    SCOPED_TRACE(name);
    g_Jidori.Clear();
    g_PrgMode.m_strJidoriFile = "jd/" + name;
    std::string out;
    EXPECT_EQ(LayoutNameByType(60, out, NameParts{"山", "田", 1, 1}), kNameLaidOut);
    EXPECT_EQ(out, "山田");
    EXPECT_EQ(g_Jidori.GetStatus(), CJidoriTable::kOpenFailed);
    CleanupRun(0);
    EXPECT_EQ(ReadFile("ERR_u.LOG"), Cp932("[Open Error] 字取設定 / FileName:jd/" + name + "\r\n"));
  }
  g_Jidori.Clear();
}

// A line longer than any settings line (1 MB) is passed over as a whole.
TEST_F(Jidori, OverlongLineIsPassedOver) {
  Load("pattern:60\ns,1,m\ns,2,m" + std::string(1024 * 1024, ' ') + "\n");
  EXPECT_EQ(Apply(60, "山", "田", 1, 1), "山" W "田");
}

TEST_F(Jidori, TheRunsCleanUpRetriesTheGlobalTables) {
  g_PrgMode.m_strJidoriFile = "later.txt";
  std::string out;
  EXPECT_EQ(LayoutNameByType(60, out, NameParts{"山", "田", 1, 1}), kNameLaidOut);
  EXPECT_EQ(out, "山田");
  EXPECT_EQ(g_Jidori.GetStatus(), CJidoriTable::kOpenFailed);
  CleanupRun(0);
  WriteFile("later.txt", "pattern:60\ns,1,m\n");
  g_PrgMode.m_strJidoriFile = "later.txt";
  LayoutNameByType(60, out, NameParts{"山", "田", 1, 1});
  EXPECT_EQ(out, "山" W "田");
  // Read once per run: the next run reads the file it names, and a run
  // that names none spaces nothing.
  WriteFile("other.txt", "pattern:60\ns,2,m\n");
  CleanupRun(0);
  g_PrgMode.m_strJidoriFile = "other.txt";
  LayoutNameByType(60, out, NameParts{"山", "田", 1, 1});
  EXPECT_EQ(out, "山" W W "田");
  CleanupRun(0);
  LayoutNameByType(60, out, NameParts{"山", "田", 1, 1});
  EXPECT_EQ(out, "山田");
}

#undef W

}  // namespace
