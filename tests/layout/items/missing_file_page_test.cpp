// A file that a record names and that is not there, through OrlathMain4:
// eight records of a name and a figure (a placed image, a placed EPS or a
// photo) down one page, one of them naming a missing file. Whatever the
// ERRMODE, the record is never dropped without a word: the log names the
// file with the folder it was looked for in and, where the record is left
// out (ERRMODE 1), the record's number, and the run fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "layout/text/text_page_fixture.h"

namespace {

using pagerun::L;

// A block of 100 x 25 mm per record, hanging from (10, 287) 27 mm apart:
// the name at its top-left corner, the figure of 20 x 20 mm 70 mm right.
std::string Definition(int errMode, const std::string& figureType) {
  return "<HEADER\nERRMODE=" + std::to_string(errMode) +
         "\n>\n<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"2)\nITEM=NAME,FILE\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nLTYPE=G,1\n>\n"
         "<ITEMDEF\nNAME=T_NAME\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=60,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n>\n"
         "<ITEMDEF\nNAME=F_FIG\nTYPE=" + figureType +
         "\nSIZE=20,20\nXPOS=70,L,P,L\nYPOS=0,T,P,T\nFILEPATH=photos/\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,25\nPATTERNREF=P\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=NAME,T_NAME\nITEMSET=FILE,F_FIG\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\nXPOS=10,L,P,L\n"
         "YPOS=-10,T,P,T\nARRAY=1,R,0,N,10,D,27,N\nBLOCK=BODY,1\n>\n>\n";
}

const char kEps[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 56 56\n%%EndComments\n%%EOF\n";

struct Figure {
  const char* type;  // the item type
  const char* ext;   // of the files
  const char* what;  // of the not-found report
  // The figure line of file at (80, y).
  std::string (*line)(const std::string& file, int y);
};

const Figure kFigures[] = {
    {"CAD,IMAGE", "png", "画像",
     [](const std::string& file, int y) {
       return "IN 80," + std::to_string(y) + " \"photos/" + file + "\" png 20,20 BL 1 1";
     }},
    {"CAD,EPS", "eps", "画像",
     [](const std::string& file, int y) {
       return "IN 80," + std::to_string(y) + " \"photos/" + file + "\" EPS 19.7556,19.7556 BL 1 1";
     }},
    {"PHOTO,JPEG", "jpg", "JPEG",
     [](const std::string& file, int y) { return "PH 80," + std::to_string(y) + " photos/" + file + " JPEG 20,20 BL"; }},
};

// The file of record i.
std::string FileOf(const Figure& f, int i, int missing) {
  return (i == missing ? "absent." : "r" + std::to_string(i) + ".") + f.ext;
}

// Record i laid out at position p (1 at the top): its name and, unless its
// file is missing, its figure.
std::string RecordAt(const Figure& f, int p, int i, int missing) {
  const int top = 287 - 27 * (p - 1);
  std::string text = textpage::kStyleTags + L("T 10," + std::to_string(top - 6) + " N" + std::to_string(i));
  if (i != missing) text += L(f.line(FileOf(f, i, missing), top - 20));
  return text;
}

class MissingFilePage : public textpage::TextPageTest {
 protected:
  // Records 1 to 8: name N<i> and its file, each there but the one of
  // record missing.
  static std::string Records(const Figure& f, int missing) {
    std::filesystem::create_directories("photos");
    std::string records;
    for (int i = 1; i <= 8; ++i) {
      const std::string file = FileOf(f, i, missing);
      if (i != missing) runtest::WriteFile("photos/" + file, kEps);
      records += "N" + std::to_string(i) + "," + file + "\n";
    }
    return records;
  }
};

// ERRMODE 1 leaves the record out and lays the next ones out in its place;
// the log names it and the run ends with -200. ERRMODE 1000 lays the record
// out without its figure and only logs. ERRMODE 0 and 2 stop the run at the
// record, keeping the page of the records before it (none: no page).
TEST_F(MissingFilePage, TheRecordIsNeverLostWithoutAWord) {
  for (const Figure& f : kFigures) {
    for (int missing : {1, 7, 8}) {
      for (int mode : {0, 1, 2, 1000}) {
        SCOPED_TRACE(std::string(f.type) + ", record " + std::to_string(missing) + ", ERRMODE " +
                     std::to_string(mode));
        std::filesystem::remove_all("photos");
        const int r = Run(Definition(mode, f.type), Records(f, missing));
        std::string page = pagerun::kHead, log = runtest::Cp932("[Open Error] " + std::string(f.what) +
                                                                " / FileName:photos/absent." + f.ext + "\r\n");
        int result = -300;
        if (mode == 1) {
          result = -200;
          for (int i = 1, p = 1; i <= 8; ++i)
            if (i != missing) page += RecordAt(f, p++, i, missing);
          log += runtest::Cp932("［実行エラー］レコード番号:" + std::to_string(missing) +
                                ", レコードを出力しません:BODY\r\n");
        } else if (mode == 1000) {
          result = 0;
          for (int i = 1; i <= 8; ++i) page += RecordAt(f, i, i, missing);
        } else {
          for (int i = 1; i < missing; ++i) page += RecordAt(f, i, i, missing);
          if (missing == 1) page.clear();
        }
        EXPECT_EQ(r, result);
        EXPECT_EQ(Page(), page);
        EXPECT_EQ(Log(), log);
      }
    }
  }
}

}  // namespace
