// No text is lost: records of real Japanese text (names, places, numbers,
// punctuation under kinsoku, inline style changes) laid out on whole pages
// through OrlathMain4 in items that use MAXLNO with NEXT areas, a text area
// with columns shared by two items, and a continuation item. For every
// record, the characters of its page equal the characters of its values
// (the inline commands taken out), in order, unless the record is
// reported as an overflow. The records are drawn from a fixed seed, so a
// failure is repeatable; the failing record's values are printed.
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "layout/text/text_page_fixture.h"
#include "support/log_lines.h"
#include "support/page_run.h"

namespace {

// One drawn value: as the data holds it and as its characters are printed.
struct Value {
  std::string raw;
  std::string shown;
};

class TextDraw {
 public:
  explicit TextDraw(unsigned seed) : m_rng(seed) {}

  // A value of count words of the lists below, some of them in an inline
  // style of another size ("［M3］...［").
  Value Draw(int count) {
    static const std::vector<std::string> words = {
        "山田", "佐藤", "鈴木", "高橋", "渡辺", "太郎", "花子", "美咲", "健太",
        "東京都千代田区丸の内", "大阪府大阪市北区梅田", "北海道札幌市中央区", "福岡県福岡市博多区",
        "京都府京都市左京区", "マンション", "ハイツ", "第一ビル", "１２３", "4-5-6", "三丁目",
        "、", "。", "「", "」", "・", "（", "）", "ー", "様方"};
    static const std::vector<std::string> sizes = {"M3", "M6", "Q16", "P9"};
    Value v;
    for (int i = 0; i < count; ++i) {
      const std::string& w = words[Pick(words.size())];
      if (Pick(6) == 0) {
        v.raw += "［" + sizes[Pick(sizes.size())] + "］" + w + "［";
      } else {
        v.raw += w;
      }
      v.shown += w;
    }
    return v;
  }
  int Count(int most) { return 1 + static_cast<int>(Pick(static_cast<size_t>(most))); }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_rng); }
  std::mt19937 m_rng;
};

// The text of the page's text lines ("T [options] x,y text"), in order.
std::string PageText(const std::string& page) {
  static const std::regex line(R"(^T (?:[A-Z]+ )*-?[0-9.]+,-?[0-9.]+ (.*)\r?$)");
  std::string text;
  size_t start = 0;
  while (start < page.size()) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::smatch m;
    const std::string l = page.substr(start, end - start);
    if (std::regex_match(l, m, line)) text += m[1];
    start = end + 1;
  }
  return text;
}

// The tables, kinsoku, one record a page; items:
//   N  a name, 30 x 6 mm;
//   A  an address in style M (MAXLNO 2) of two 30 x 10 mm areas;
//   T1, T2 notes taking the text area TA of two columns of 30 mm, two
//      lines deep;
//   K  a continuation of T2 (LASTITEM), 3 mm after its text.
std::string Definition() {
  return "<HEADER\nERRMODE=1000\nKINSOKUFILE=k.txt\nCTRLCHAR=［］\n>\n"
         "<PITCH\nFONTTBL=fonts.tbl\nPITCHASCII=ascii.pit\n>\n"
         "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"5)\nITEM=N,A,T1,T2,K\n>\n"
         "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=4\nKINSOKU=3\n>\n"
         "<STYLEDEF\nNAME=M\nFONT=1\nCSIZE=4\nKINSOKU=3\nMAXLNO=2\n>\n"
         "<TAREADEF\nNAME=TA\nSIZE=65,8\nXPOS=0,L,P,L\nYPOS=-40,T,P,T\nMCOL=2,30,5,L\n>\n"
         "<ITEMDEF\nNAME=IN\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=30,6\nXPOS=0,L,P,L\nYPOS=0,T,P,T\n"
         "TEXTPOS=TL\n>\n"
         "<ITEMDEF\nNAME=IA\nTYPE=STANDARD\nSTYLEREF=M\nSIZE=30,10\nXPOS=0,L,P,L\nYPOS=-10,T,P,T\n"
         "TEXTPOS=TL\nNEXT\nSIZE=30,10\nXPOS=40,L,P,L\nYPOS=-10,T,P,T\n>\n"
         "<ITEMDEF\nNAME=IT1\nTYPE=STANDARD\nSTYLEREF=S\nREFNAME=TA\nTEXTPOS=TL\n>\n"
         "<ITEMDEF\nNAME=IT2\nTYPE=STANDARD,TOP\nSTYLEREF=S\nREFNAME=TA\nTEXTPOS=BL\n>\n"
         "<ITEMDEF\nNAME=IK\nTYPE=STANDARD,CONT\nSTYLEREF=S\nSIZE=65,8\nLASTITEM=T2,Y,3,0\n>\n"
         "<PATTERNDEF\nNAME=P\nITEMSET=N,IN\nITEMSET=A,IA\nITEMSET=T1,IT1\nITEMSET=T2,IT2\n"
         "ITEMSET=K,IK\n>\n"
         "<BLOCKDEF\nNAME=BODY\nSIZE=100,60\nPATTERNREF=P\n>\n"
         "<PAGEDEF\nSIZE=210,297\nOUTFILE=P%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
         "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,1,D,70,N\nBLOCK=BODY,1\n>\n>\n";
}

using TextKeptRandom = textpage::TextPageTest;

}  // namespace

TEST_F(TextKeptRandom, EveryCharacterOfARecordIsOnItsPageOrTheRecordOverflows) {
  constexpr int kRecords = 300;
  runtest::WriteFile("k.txt", "H:、。」）・ー\r\nT:「（\r\n");
  TextDraw draw(20261215);
  std::string data;
  std::vector<std::string> shown;
  std::vector<std::string> raw;
  // Field word counts: long enough that some records fill their room.
  const int most[] = {3, 6, 5, 4, 3};
  for (int r = 0; r < kRecords; ++r) {
    std::string record;
    std::string text;
    for (size_t f = 0; f < std::size(most); ++f) {
      const Value v = draw.Draw(draw.Count(most[f]));
      record += (f ? "," : "") + v.raw;
      text += v.shown;
    }
    data += record + "\n";
    raw.push_back(record);
    shown.push_back(text);
  }
  ASSERT_EQ(Run(Definition(), data), 0) << Log();
  // The records that overflowed, by their number in the log.
  std::set<int> overflowed;
  const std::regex number(R"(:(\d+), DBITEM)");
  for (const std::string& l : testlog::Lines(Log())) {
    std::smatch m;
    if (std::regex_search(l, m, number)) overflowed.insert(std::stoi(m[1]));
  }
  int checked = 0;
  for (int r = 0; r < kRecords; ++r) {
    char name[16];
    std::snprintf(name, sizeof name, "P%03d.utf", r + 1);
    const std::string page = pagerun::ReadIfThere(name);
    if (overflowed.count(r + 1)) continue;
    ++checked;
    EXPECT_EQ(PageText(page), shown[static_cast<size_t>(r)])
        << "record " << r + 1 << ": " << raw[static_cast<size_t>(r)];
  }
  // Most records fit: the check is not empty.
  EXPECT_GT(checked, kRecords / 2);
}
