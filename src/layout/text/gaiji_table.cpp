#include "layout/text/gaiji_table.h"

#include <strings.h>

#include <vector>

#include "control/error_log.h"
#include "pagefile/out_file_vusk.h"
#include "platform/file.h"
#include "util/char_util.h"
#include "util/codepage_util.h"
#include "util/number_util.h"
#include "util/string_util.h"

CGaijiTable g_GaijiTbl;

namespace {

// The first two bytes of a character as the table's code.
int CodeOf(std::string_view ch) {
  const int b0 = ch.size() > 0 ? static_cast<unsigned char>(ch[0]) : 0;
  const int b1 = ch.size() > 1 ? static_cast<unsigned char>(ch[1]) : 0;
  return b0 * 256 + b1;
}

// Codes that are never looked up: the Shift_JIS ranges of kanji, kana,
// full-width digits and letters and symbols. On UTF-8 text they cover every
// two-byte character and the three-byte characters from 0xE0 to 0xEA 0xA4.
bool IsExcluded(int code) {
  static const struct {
    int from, to;
  } kRanges[] = {{0x889F, 0xEAA4}, {0x829F, 0x82F1}, {0x8340, 0x8396}, {0x824F, 0x8258},
                 {0x8260, 0x8279}, {0x8281, 0x829A}, {0x8140, 0x81AC}};
  for (const auto& r : kRanges)
    if (code >= r.from && code <= r.to) return true;
  // Two user-area codes of Shift_JIS that stand for other characters there;
  // they cannot begin a UTF-8 character.
  return code == 0xF048 || code == 0xF05B;
}

// A UTF-8 name from the definition in the ANSI code page, in which files
// are opened and reported; its bytes as they stand when it does not convert.
std::string AnsiName(const std::string& utf8) {
  std::string ansi;
  if (!Utf8ToAnsi(utf8, ansi)) ansi = utf8;
  return ansi;
}

}  // namespace

void CGaijiTable::SetFile(std::string_view file, std::string_view folder) {
  // A run that stopped inside a line leaves nothing for the next run.
  ReleaseAll();
  m_strFile.assign(file);
  m_strFolder.assign(folder);
  if (m_nLoadState != kRead || m_strFile != m_strReadFile || m_strFolder != m_strReadFolder)
    m_nLoadState = kNotRead;
}

void CGaijiTable::Reset() {
  m_nLoadState = kNotRead;
  m_strFile.clear();
  m_strFolder.clear();
  m_strReadFile.clear();
  m_strReadFolder.clear();
  ClearEntries();
  delete m_Occurrences.CutAfter();
  m_Occurrences.m_bInUse = false;
  m_dRate = 0.9;
}

void CGaijiTable::ClearEntries() {
  delete m_Entries.CutAfter();
  m_Entries.m_nCode = 0;
  m_Entries.m_strChar.clear();
  m_Entries.m_strFile.clear();
  m_Entries.m_dSize = 1.0;
  m_Entries.m_dFx = 0.0;
  m_Entries.m_dFy = 0.0;
  m_pLastEntry = &m_Entries;
}

// One line of the table: an entry when code, file and size are all given,
// else perhaps RATE=r.
void CGaijiTable::AddLine(const std::string& line, const std::string fields[5]) {
  const std::string& code = fields[0];
  if (code.empty() || fields[1].empty() || fields[2].empty()) {
    if (line.find('=') == std::string::npos) return;
    std::vector<std::string> parts;
    SplitByChar(line, parts, '=');
    if (parts.size() >= 2 && strcasecmp(parts[0].c_str(), "RATE") == 0) m_dRate = StrToDbl(parts[1]);
    return;
  }
  CatGList* node = m_pLastEntry;
  if (!node->IsEmpty()) {
    node = static_cast<CatGList*>(node->AddTail(new CatGList));
    m_pLastEntry = node;
  }
  const int n = GetMbLen(code[0]);
  if (n >= 2) {
    node->m_strChar = code.substr(0, static_cast<std::size_t>(n));
    node->m_nCode = CodeOf(node->m_strChar);
  } else {
    node->m_strChar.clear();
    node->m_nCode = Hex4ToInt(code);
  }
  node->m_strFile = fields[1];
  node->m_dSize = CalcExpr(fields[2]);
  node->m_dFx = CalcExpr(fields[3]);
  node->m_dFy = CalcExpr(fields[4]);
}

int CGaijiTable::Load() {
  m_strReadFile = m_strFile;
  m_strReadFolder = m_strFolder;
  ClearEntries();
  m_dRate = 0.9;
  if (m_strFile.empty()) return kNoName;
  platform::File file;
  if (!file.Open(AnsiName(m_strFile), platform::File::kModeRead | platform::File::kTypeBinary))
    return kNotOpened;
  // Fields: code, file name, size, fx, fy. Before a colon the bytes form
  // the code; a colon starts the file name; commas after it step through
  // size, fx and fy, and fy takes every further comma afresh.
  std::string fields[5];
  std::string line;
  int field = 0;
  auto endLine = [&]() {
    AddLine(line, fields);
    for (std::string& f : fields) f.clear();
    line.clear();
    field = 0;
  };
  char buf[4096];
  try {
    for (;;) {
      const std::size_t got = file.Read(buf, sizeof buf);
      if (got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        const char c = buf[i];
        if (c == '\n' || c == '\x1A') {
          endLine();
          continue;
        }
        if (c == '\r') continue;
        line += c;
        if (c == ':') {
          field = 1;
          fields[1].clear();
        } else if (c == ',' && field >= 1) {
          if (field < 4) ++field;
          fields[field].clear();
        } else {
          fields[field] += c;
        }
      }
    }
  } catch (const platform::FileException&) {
    // What was read before the fault stays.
  }
  if (!line.empty()) endLine();
  return kRead;
}

int CGaijiTable::Record(const char* ch, std::size_t len, double offset, int index) {
  if (!ch || len < 2) return 0;
  // A table that could not be read records nothing: no character need be
  // looked at (every multi-byte character of every output line comes here).
  if (m_nLoadState != kNotRead && m_nLoadState != kRead) return 0;
  const std::string_view c(ch, len);
  const int code = CodeOf(c);
  if (IsExcluded(code)) return 0;
  if (m_nLoadState == kNotRead) m_nLoadState = Load();
  if (m_nLoadState != kRead) return 0;
  const CatGList* entry = m_Entries.Find(c, code);
  if (!entry) return 0;
  return m_Occurrences.Add(*entry, offset, index, c, 1);
}

void CGaijiTable::ReleaseAll() {
  for (CatGPosList* node = &m_Occurrences; node; node = node->GetNext()) node->m_bInUse = false;
}

int CGaijiTable::PlaceAll(double x, double y, const char base[2], double w, double h,
                          char direction, double step, const GaijiInserter& insert) {
  const char vBase = base ? base[0] : 0;
  const char hBase = base ? base[1] : 0;
  return PlaceEach(
      [&](const CatGPosList& node, int, CDblPoint* cell) {
        const double along = node.m_nIndex * step + node.m_dOffset;
        *cell = direction == 'T' ? CDblPoint(x, y - along) : CDblPoint(x + along, y);
        if (vBase == 'T')
          cell->y -= h;
        else if (vBase == 'M')
          cell->y -= h / 2;
        if (hBase == 'R')
          cell->x -= w;
        else if (hBase == 'C')
          cell->x -= w / 2;
        return true;
      },
      w, h, insert);
}

int CGaijiTable::PlaceOnCells(const GaijiCellOf& cellOf, double w, double h,
                              const GaijiInserter& insert) {
  return PlaceEach(
      [&](const CatGPosList&, int n, CDblPoint* cell) { return cellOf(n, cell); }, w, h, insert);
}

int CGaijiTable::PlaceOnCells(const GaijiCellOf& cellOf, double w, double h) {
  return PlaceOnCells(cellOf, w, h, CopyInto(&g_OutFile));
}

int CGaijiTable::PlaceEach(
    const std::function<bool(const CatGPosList&, int, CDblPoint*)>& cellOf, double w, double h,
    const GaijiInserter& insert) {
  int n = 1;
  for (CatGPosList* node = &m_Occurrences; node && node->m_bInUse; node = node->GetNext(), ++n) {
    GaijiFigure fig;
    if (!cellOf(*node, n, &fig.pos)) {
      node->m_bInUse = false;
      continue;
    }
    fig.pos.x += w * node->m_dFx;
    fig.pos.y += h * node->m_dFy;
    fig.w = w;
    fig.h = h;
    fig.size = node->m_dSize;
    fig.rate = m_dRate;
    fig.path = AnsiName(m_strFolder + node->m_strFile);
    if (insert(fig) != 0) {
      static const std::string what = AnsiText("外字図形ファイル:");
      const int r = OpenError(kLevelError, what.c_str(), fig.path.c_str());
      // Left in use, they would be placed again with the next line.
      ReleaseAll();
      return r;
    }
    node->m_bInUse = false;
  }
  return 0;
}

GaijiInserter CGaijiTable::CopyInto(COutFileVusk* target) {
  return [target](const GaijiFigure& f) {
    COutFileVusk reader(1024);
    reader.SetInsSize(f.w, f.h);
    reader.SetPSize(f.size, f.size);
    reader.SetInsScale(1, f.rate);
    return reader.InsFile(target, &f.pos, f.path.c_str(), 3, 0);
  };
}

int CGaijiTable::PlaceAll(double x, double y, const char base[2], double w, double h,
                          char direction, double step) {
  return PlaceAll(x, y, base, w, h, direction, step, CopyInto(&g_OutFile));
}

int CGaijiTable::TakeLast(std::string& ch) {
  CatGPosList* last = nullptr;
  for (CatGPosList* node = &m_Occurrences; node && node->m_bInUse; node = node->GetNext()) last = node;
  if (!last) return 0;
  last->m_bInUse = false;
  ch = last->m_strChar;
  return 1;
}

void CGaijiTable::DropFrom(int n) {
  if (n <= 0) return;
  CatGPosList* before = nullptr;
  CatGPosList* node = &m_Occurrences;
  for (int i = 1; i < n && node; ++i) {
    before = node;
    node = node->GetNext();
  }
  if (!node) return;
  if (!before) {
    node->m_bInUse = false;
    delete node->CutAfter();
  } else {
    delete before->CutAfter();
  }
}
