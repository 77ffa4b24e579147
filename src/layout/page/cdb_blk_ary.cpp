#include "layout/page/cdb_blk_ary.h"

#include <cstdlib>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_stand_in.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "platform/file_system.h"
#include "util/number_util.h"
#include "util/path_util.h"

namespace {

std::string Token(CDefParser* parser, int i) {
  if (i < parser->TokCount()) return parser->Tok(i);
  if (i == 0 && parser->TokCount() == 0 && parser->Value()) return parser->Value();
  return std::string();
}

// A count of copies: 0 to 255.
uint8_t Count(const std::string& text) {
  const long n = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
}

std::string Fixed2(double v) {
  std::string s;
  pagenum::AppendFixed2(s, v);
  return s;
}

std::string MarkLine(double x1, double y1, double x2, double y2) {
  return "L " + Fixed2(x1) + "," + Fixed2(y1) + " " + Fixed2(x2) + "," + Fixed2(y2);
}

}  // namespace

CdbBlkAry::~CdbBlkAry() = default;

int CdbBlkAry::SetAttr(CDefParser* parser) {
  const int code = parser->Code();
  if (code == CMD_LAYOUT) {
    if (parser->BlockKind() == BLOCK_ORDINARY) {
      auto absorb = std::make_unique<CdbStandIn>(kKindLayoutFile, "CatLayoutFile", false);
      parser->PushObj(absorb.get());
      m_Ignored.push_back(std::move(absorb));
    }
    return 0;
  }
  switch (code) {
    case ATR_PTRNFREE:
      m_nFlags |= kFree;
      m_nPaper = 0;  // "A4", the one paper there is
      m_nCols = Count(Token(parser, 1));
      m_nRows = Count(Token(parser, 2));
      m_dGap = CalcExpr(Token(parser, 3));
      m_dMargin = CalcExpr(Token(parser, 4));
      return 0;
    case ATR_LOFFSET:
      m_dMarkOfsX = CalcExpr(Token(parser, 0));
      m_dMarkOfsY = CalcExpr(Token(parser, 1));
      return 0;
    case ATR_WIDTH:
      m_dLineWidth = CalcExpr(parser->Value() ? parser->Value() : "");
      return 0;
    case ATR_PTRN:
      m_dStepX = CalcExpr(Token(parser, 0));
      m_nCols = Count(Token(parser, 1));
      m_dStepY = CalcExpr(Token(parser, 2));
      m_nRows = Count(Token(parser, 3));
      return 0;
    case ATR_OFFSET:
      m_dOfsX = CalcExpr(Token(parser, 0));
      m_dOfsY = CalcExpr(Token(parser, 1));
      return 0;
    case ATR_FNAME: {
      std::string name = parser->Value() ? parser->Value() : "";
      if (g_PrgMode.m_nSetFilePath) name = JoinDirFname(g_PrgMode.m_strTmbDir, name);
      m_pszMarkFile = name;
      return 0;
    }
    default:
      return CdbDefBase::SetAttr(parser);
  }
}

CdbBlkAry::Sheet CdbBlkAry::Layout(const CDblPoint& page) const {
  Sheet s;
  if (!(m_nFlags & kFree)) {
    s.x0 = m_dOfsX;
    s.y0 = m_dOfsY;
    s.stepX = m_dStepX;
    s.stepY = m_dStepY;
    s.width = m_dSheetW;
    s.height = m_dSheetH;
    return s;
  }
  // More columns than rows: the sheet lies on its side.
  s.landscape = m_nCols > m_nRows;
  if (s.landscape) {
    s.width = kA4Long;
    s.height = kA4Short;
  }
  const double restY = s.height - m_nRows * page.y;
  if (s.landscape) {
    s.x0 = m_dOfsX + m_dMargin;
    s.y0 = m_dOfsY + (restY - m_dGap) / 2;
    s.stepX = page.x;
    s.stepY = page.y + m_dGap;
  } else {
    s.x0 = m_dOfsX + (s.width - m_nCols * page.x - m_dGap) / 2;
    s.y0 = m_dOfsY + restY - m_dMargin;
    s.stepX = page.x + m_dGap;
    s.stepY = page.y;
  }
  return s;
}

CDblPoint CdbBlkAry::SheetSize(const Sheet& s) const {
  if (m_nCols > 1 || m_nRows > 1) return CDblPoint(s.width, s.height);
  return CDblPoint(m_nCols * s.stepX + s.x0 + 10, m_nRows * s.stepY + s.y0 + 10);
}

std::vector<CdbBlkAry::Mark> CdbBlkAry::FreeMarks(const Sheet& s) const {
  std::vector<Mark> marks;
  const double gap = m_dGap;
  // The advance after mark i of the edge crossed by the gap: to the copy's
  // far edge, to the middle of the gap, to the next copy, then copy by copy.
  auto advance = [gap](int i, double step) {
    if (i == 0 || i >= 3) return step - gap;
    return gap / 2;
  };
  const double x0 = s.x0, y0 = s.y0;
  if (!s.landscape) {
    const double yT = y0 + 3 + m_nRows * s.stepY;
    double x = x0;
    for (int i = 0; i < m_nCols + 3; ++i) {
      marks.push_back({x, y0 - 3, x, std::max(y0 - 10, 0.0)});
      marks.push_back({x, yT, x, std::min(yT + 7, s.height)});
      x += advance(i, s.stepX);
    }
    const double xR = x + 3 - s.stepX + gap;
    for (int j = 0; j <= m_nRows; ++j) {
      const double y = y0 + j * s.stepY;
      marks.push_back({x0 - 3, y, std::max(x0 - 10, 0.0), y});
      marks.push_back({xR, y, std::min(xR + 7, s.width), y});
    }
    return marks;
  }
  const double yT = y0 + 3 + m_nRows * s.stepY - gap;
  double x = x0;
  for (int i = 0; i <= m_nCols; ++i) {
    marks.push_back({x, y0 - 3, x, std::max(y0 - 10, 0.0)});
    marks.push_back({x, yT, x, std::min(yT + 7, s.height)});
    x += s.stepX;
  }
  const double xR = x + 3 - s.stepX;
  double y = y0;
  for (int j = 0; j < m_nRows + 3; ++j) {
    marks.push_back({x0 - 3, y, std::max(x0 - 10, 0.0), y});
    marks.push_back({xR, y, std::min(xR + 7, s.width), y});
    y += advance(j, s.stepY);
  }
  return marks;
}

std::vector<std::string> CdbBlkAry::FreeSheetLines(const Sheet& s) const {
  std::vector<std::string> lines;
  lines.push_back("<HD PSIZE=" + Fixed2(s.width) + "," + Fixed2(s.height) + ">");
  if (s.landscape) lines.push_back("<HD ROTATE=2>");
  lines.push_back("<LA W=" + Fixed2(m_dLineWidth) + ">");
  for (const Mark& m : FreeMarks(s)) lines.push_back(MarkLine(m.x1, m.y1, m.x2, m.y2));
  return lines;
}

bool CdbBlkAry::FreeSheetHolds(const Sheet& s, const CDblPoint& pageSize) const {
  // Within what the sheet's lines write (two decimals).
  constexpr double kSlack = 0.005;
  auto onSheet = [&s](double x, double y) {
    return x >= -kSlack && y >= -kSlack && x <= s.width + kSlack && y <= s.height + kSlack;
  };
  if (m_nCols > 0 && m_nRows > 0) {
    const double right = s.x0 + (m_nCols - 1) * s.stepX + pageSize.x;
    const double top = s.y0 + (m_nRows - 1) * s.stepY + pageSize.y;
    if (!onSheet(s.x0, s.y0) || !onSheet(right, top)) return false;
  }
  for (const Mark& m : FreeMarks(s))
    if (!onSheet(m.x1, m.y1) || !onSheet(m.x2, m.y2)) return false;
  return true;
}

int CdbBlkAry::Impose(const std::string& outName, CDblPoint* sheetSize, const CDblPoint& pageSize) {
  COutFileVusk& out = g_OutFile;
  // A page laid out without a file (no output, text in memory) is not
  // imposed.
  if (!out.IsOpen()) return 1;
  const int flushed = out.Flush();
  if (flushed != 0) {
    out.Close();
    return flushed;
  }

  // The page, still in the hidden file it was written into, is taken aside;
  // the sheet is written into a hidden file of its own and takes the page's
  // name when the page loop gives the page its name.
  const std::string page = out.TakePendingPage();
  if (page.empty()) return 1;
  const std::string pageName = platform::NativePathToAnsi(page);
  const char tlMode = static_cast<char>(out.TextAttr().m_cTlMode);
  out.ResetAttr();
  out.SetTlMode(tlMode);
  // Whatever fails from here on, the sheet written so far goes and the
  // page takes its own name as it was laid out: it is whole, so it stays
  // under every ERRMODE, and the error ends the page.
  auto keepPage = [&out, &page, &outName]() {
    out.RestorePendingPage(page);
    out.PlacePage(outName);
  };
  const Sheet s = Layout(pageSize);
  if ((m_nFlags & kFree) && !FreeSheetHolds(s, pageSize)) {
    keepPage();
    return ErrMsgF(kLevelError, "[Imposition Error] BLKARY:%s / %dx%d copies of %sx%s do not fit the sheet %sx%s",
                   AnsiText(m_strName).c_str(), m_nCols, m_nRows, Fixed2(pageSize.x).c_str(),
                   Fixed2(pageSize.y).c_str(), Fixed2(s.width).c_str(), Fixed2(s.height).c_str());
  }
  if (!out.OpenPage(outName)) {
    keepPage();
    return OpenError(100, AnsiText("出力").c_str(), outName.c_str());
  }
  const CDblPoint size = SheetSize(s);
  int r = WriteSheet(pageName, s, size);
  // The copies reach the disk before the page they were made from goes.
  if (r == 0 && out.Flush() != 0)
    r = WriteError(-CBufFileVusk::kWriteError, AnsiText("出力").c_str(), outName.c_str());
  if (r != 0) {
    keepPage();
    return r;
  }
  platform::DeleteNativeFile(page);
  if (sheetSize) *sheetSize = size;
  return 0;
}

int CdbBlkAry::WriteSheet(const std::string& tempName, const Sheet& s, const CDblPoint& size) {
  COutFileVusk& out = g_OutFile;
  if (m_nFlags & kFree) {
    for (const std::string& line : FreeSheetLines(s)) out.WriteLine(std::string_view(line));
  } else {
    // The sheet states its own size; the copies drop the page's.
    out.WriteLine("<HD PSIZE=" + Fixed2(size.x) + "," + Fixed2(size.y) + ">");
    if (!m_pszMarkFile.empty()) {
      COutFileVusk marks(2048);
      const CDblPoint at(m_dMarkOfsX, m_dMarkOfsY);
      const int r = marks.InsFile(&out, &at, m_pszMarkFile.c_str(), COutFileVusk::kInsSheetHeader, 0);
      if (r != 0) {
        OpenError(50, AnsiText("トンボファイル:").c_str(), m_pszMarkFile.c_str());
        return r;
      }
    }
  }
  COutFileVusk copy(2048);
  double y = s.y0;
  for (int row = 0; row < m_nRows; ++row) {
    double x = s.x0;
    for (int col = 0; col < m_nCols; ++col) {
      const CDblPoint at(x, y);
      if (copy.InsFile(&out, &at, tempName.c_str(), 2, 0) != 0)
        return OpenError(100, AnsiText("面付けファイル:").c_str(), tempName.c_str());
      x += s.stepX;
    }
    y += s.stepY;
  }
  return 0;
}
