#include "pagefile/eps_file_vusk.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "pagefile/eps_trailer_box.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

// Opening, reading and the comments of an EPS file; the dispatch of the
// operator lines.

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// End (one past the closing parenthesis) of the PostScript string that
// starts line: parentheses nest and a backslash escapes the byte after it.
// The line's length when the string is not closed.
size_t StringEnd(std::string_view line) {
  int depth = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\') {
      ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return line.size();
}

// Whether a field of a box comment is a number.
bool IsNumberField(std::string_view field) {
  std::size_t d = 0;
  if (d < field.size() && (field[d] == '-' || field[d] == '+')) ++d;
  if (d < field.size() && field[d] == '.') ++d;
  return d < field.size() && field[d] >= '0' && field[d] <= '9';
}

// Whether text gives four numbers, each a field of its own.
bool GivesFourNumbers(std::string_view text) {
  std::size_t i = 0;
  for (int n = 0; n < 4; ++n) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (!IsNumberField(text.substr(start, i - start))) return false;
  }
  return true;
}

uint32_t LittleEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// Figures run to many megabytes: a large buffer keeps the reads few.
CEpsFileVusk::CEpsFileVusk() : CBufFileVusk(64 * 1024) { StartFile(); }

CEpsFileVusk::~CEpsFileVusk() = default;

void CEpsFileVusk::StartFile() {
  m_LL = CDblPoint();
  m_UR = CDblPoint();
  m_Scale = CDblPoint(1.0, 1.0);
  m_nPlaceMode &= ~kScaling;
  // Each file answers %%EndComments by its own bounding-box comments.
  m_nBBoxKind = 0;
  m_bBoxNumbers = false;
  m_bTrailerBox = false;
  m_bInTrailer = false;
  m_bEmptyBoxNoted = false;
  m_nSectionStart = 0;
  m_nSectionEnd = -1;
  m_cState = 0;
  m_nDocDepth = 0;
  m_Style = CEpsArtStyle();
  m_bInPostScript = false;
  m_strFont.clear();
  m_dSize = 0.0;
  m_cDir = 0;
  m_cChKind = 0;
  m_dChRatio = 1.0;
  m_dRotate = 0.0;
  m_dLeading = 0.0;
  m_dTracking = 0.0;
  m_dTmScale = 1.0;
  m_strPending.clear();
  m_TextPos = CDblPoint();
  m_RunEnd = CDblPoint();
  m_cTextKind = 0;
  m_dLineWidth = 0.1;
  m_nDash = 0;
  m_dDashPhase = 0.0;
  for (CCmykColor* c : {&m_Fill, &m_Stroke, &m_Hole, &m_Outer}) c->SetCmyk(100, 100, 100, 100);
  m_nCompound = 0;
  m_bCompound = false;
  m_bNewColor = false;
  m_nPath = 0;
}

void CEpsFileVusk::SetOrigin(const CDblPoint* origin) {
  if (origin) m_Origin = *origin;
}

void CEpsFileVusk::SetBoxSize(const CDblPoint* size) {
  if (size) m_BoxSize = *size;
}

void CEpsFileVusk::SetPlaceMode(int mode) {
  m_nPlaceMode = mode;
  m_nCompound = 0;
}

void CEpsFileVusk::GetBBoxSize(CDblPoint* size) const {
  if (size) size->SetXY(m_UR.x - m_LL.x, m_UR.y - m_LL.y);
}

// --- the file ------------------------------------------------------------

int CEpsFileVusk::OpenEps(const char* path) {
  StartFile();
  m_strPath = path ? path : "";
  if (!OpenRead(path)) return kNotOpened;
  unsigned char head[32] = {};
  std::size_t got = 0;
  try {
    got = Read(head, sizeof head);
  } catch (const platform::FileException&) {
    Close();
    return kNotOpened;
  }
  if (got >= 12 && head[0] == 0xC5 && head[1] == 0xD0 && head[2] == 0xD3 && head[3] == 0xC6) {
    // A DOS EPS file: binary header, PostScript section, then a preview.
    const int64_t start = LittleEndian32(head + 4);
    const int64_t length = LittleEndian32(head + 8);
    m_nSectionStart = std::min<int64_t>(start, INT_MAX);
    m_nSectionEnd = std::min<int64_t>(start + length, INT_MAX);
    SeekTo(static_cast<int>(std::min<int64_t>(start, INT_MAX)));
    return kOpened;
  }
  SeekTo(0);
  if (got >= 2 && ((head[0] == 'M' && head[1] == 'M') || (head[0] == 'I' && head[1] == 'I')))
    return kTiffFile;
  return kOpened;
}

int CEpsFileVusk::ReadEpsLine(std::string& line) {
  if (m_nSectionEnd < 0) return ReadLineWithin(line, kSettingsLineBound);
  const int64_t start = GetPos();
  if (start >= m_nSectionEnd) return 2;
  int r = ReadLineWithin(line, kSettingsLineBound);
  if (r != 0) return r;
  if (start + static_cast<int64_t>(line.size()) > m_nSectionEnd)
    line.resize(static_cast<std::size_t>(m_nSectionEnd - start));
  return 0;
}

int CEpsFileVusk::PlaceEps(COutFileVusk* out, const char* path, const CDblPoint* boxSize,
                           const CDblPoint* origin, int refMode) {
  if (OpenEps(path) == kNotOpened) return FileNotFoundError("EPS", path ? path : "", 200, 1);
  if (refMode == 0) {
    SetOrigin(origin);
    SetBoxSize(boxSize);
    SetPlaceMode(g_PrgMode.m_cEpsBase);
  }
  // A reference writes nothing but its placed-figure line.
  SetCheckOnly(refMode != 0);
  int last = kEpsLine;
  std::string line;
  try {
    while (ReadEpsLine(line) == 0) {
      last = ConvLine(line, out);
      // Art that is not Illustrator's is placed whole, copied in by the
      // converter.
      if (refMode == 0 && IsForeignArt()) {
        refMode = 1;
        SetCheckOnly(true);
      }
      if (last == kEpsEof || (refMode != 0 && last == kEpsBoxDone)) break;
    }
  } catch (const platform::FileException&) {
    // A read error ends the file like its end does.
  }
  FlushText(out);
  Close();
  if (refMode == 0) return last;
  CDblPoint size;
  GetBBoxSize(&size);
  const CDblPoint at = origin ? *origin : CDblPoint();
  return out->WriteI(at.x, at.y, path, "EPS", size.x, size.y, "BL", refMode == 1 ? 1 : 0, 1.0,
                     1.0, nullptr);
}

// --- lines ---------------------------------------------------------------

void CEpsFileVusk::Tokenize(std::string_view line) {
  m_Tok.clear();
  std::size_t i = 0;
  // A string is one token however many blanks and parentheses it holds.
  if (!line.empty() && line[0] == '(') {
    i = StringEnd(line);
    m_Tok.push_back(line.substr(0, i));
  }
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) m_Tok.push_back(line.substr(start, i - start));
  }
}

double CEpsFileVusk::Num(std::size_t i) const { return i < m_Tok.size() ? StrToDbl(m_Tok[i]) : 0.0; }

double CEpsFileVusk::Length(std::string_view tok) const {
  double v = PtToMm(tok);
  return (m_nPlaceMode & kScaling) ? v * m_Scale.x : v;
}

CDblPoint CEpsFileVusk::Transform(const CDblPoint& p) const {
  if (m_nPlaceMode & kScaling)
    return CDblPoint((p.x - m_LL.x) * m_Scale.x + m_Origin.x, (p.y - m_LL.y) * m_Scale.y + m_Origin.y);
  return CDblPoint(p.x - m_LL.x + m_Origin.x, p.y - m_LL.y + m_Origin.y);
}

int CEpsFileVusk::ConvLine(std::string_view line, COutFileVusk* out) {
  if (!line.empty() && line[0] == '%') return ConvComment(line, out);
  if (m_cState == 0 || m_bCheckOnly) {
    // The setup ends the header at the latest: lines of art never need
    // to be looked at for it.
    if (!m_Style.HeadEnded()) TakeHeadLine(line);
    return kEpsLine;
  }
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return ConvOperatorLine(line, out);
}

// --- comments ------------------------------------------------------------

void CEpsFileVusk::TakeHeadLine(std::string_view line) {
  // The header starts at the PostScript's first line (a job header may
  // stand before it).
  if (!m_bInPostScript) m_bInPostScript = line.substr(0, 10) == "%!PS-Adobe";
  if (m_bInPostScript) m_Style.TakeLine(line);
}

int CEpsFileVusk::ConvComment(std::string_view line, COutFileVusk* out) {
  if (!m_Style.HeadEnded()) TakeHeadLine(line);
  FlushText(out);
  if (line.size() < 2 || line[1] != '%') return kEpsComment;
  const std::string_view kw = line.substr(2);
  auto is = [kw](std::string_view word) { return kw.substr(0, word.size()) == word; };
  // An embedded document opens and closes around its lines whatever they
  // are.
  if (is("BeginDocument")) {
    ++m_nDocDepth;
    return kEpsComment;
  }
  if (is("EndDocument")) {
    if (m_nDocDepth > 0) --m_nDocDepth;
    return kEpsComment;
  }
  // Inside binary or image data, and in an embedded document, the state
  // comments are data.
  const bool inData = m_cState >= kInBinary || m_nDocDepth > 0;
  if (is("Trailer") && !inData) m_bInTrailer = true;
  if (is("BoundingBox")) {
    if (inData) return kEpsLine;
    // A box taken from the trailer already is that trailer's last word.
    if (m_bInTrailer && m_bTrailerBox) return kEpsComment;
    ReadBoundingBox(kw);
    m_nBBoxKind = 1;
    return kEpsBoundingBox;
  }
  if (is("HiResBoundingBox")) {
    if (inData) return kEpsLine;
    if (m_bInTrailer && m_bTrailerBox) return kEpsComment;
    ReadBoundingBox(kw);
    m_nBBoxKind = 2;
    return kEpsBoxDone;
  }
  if (is("EndSetup")) {
    if (inData) return kEpsLine;
    m_cState = kBody;
    return kEpsComment;
  }
  if (is("PageTrailer")) {
    if (inData) return kEpsLine;
    m_cState = 0;
    return kEpsComment;
  }
  // The end of an embedded document's file is not this file's end.
  if (is("EOF")) return m_nDocDepth > 0 ? kEpsLine : kEpsEof;
  if (is("BeginBinary")) {
    SkipBinary(kw.substr(11));
    return kEpsBinary;
  }
  if (is("EndBinary")) {
    // An end without a beginning changes nothing.
    m_cState &= static_cast<uint8_t>(~kInBinary);
    return kEpsEndBinary;
  }
  if (is("DocumentFiles")) return kEpsDocFiles;
  if (is("EndComments")) {
    if (m_nDocDepth > 0) return kEpsLine;
    return m_nBBoxKind == 1 ? kEpsBoxDone : kEpsEndComments;
  }
  return kEpsComment;
}

// kw is the comment after "%%": the keyword, its colon, then four numbers,
// or "(atend)" for a box that the trailer gives.
int CEpsFileVusk::ReadBoundingBox(std::string_view kw) {
  std::string text(kw);
  const std::size_t keyEnd = kw.find(':');
  if (keyEnd != std::string_view::npos && IsAtEndBox(kw.substr(keyEnd + 1))) {
    // A box of numbers read before stands.
    if (m_bBoxNumbers) return 0;
    // The figure is placed before its art is read: the box is fetched from
    // the trailer now.
    const std::string box = ReadTrailerBox();
    if (!box.empty()) {
      text = std::string(kw.substr(0, keyEnd)) + " " + box;
      m_bTrailerBox = true;
    }
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos && (colon + 1 >= text.size() || text[colon + 1] != ' '))
    text[colon] = ' ';
  Tokenize(text);
  if (m_Tok.size() >= 5 && IsNumberField(m_Tok[1]) && IsNumberField(m_Tok[2]) && IsNumberField(m_Tok[3]) &&
      IsNumberField(m_Tok[4]))
    m_bBoxNumbers = true;
  auto field = [this](std::size_t i) { return i < m_Tok.size() ? PtToMm(m_Tok[i]) : 0.0; };
  m_LL.SetXY(field(1), field(2));
  m_UR.SetXY(field(3), field(4));
  if (!(m_nPlaceMode & kFitBox)) return 0;
  const double w = m_UR.x - m_LL.x;
  const double h = m_UR.y - m_LL.y;
  const CDblPoint scale(m_BoxSize.x / w, m_BoxSize.y / h);
  if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(scale.x) || !std::isfinite(scale.y)) {
    // No box to scale from: the art is placed as it is.
    m_nPlaceMode &= ~kScaling;
    m_Scale = CDblPoint(1.0, 1.0);
    NoteEmptyBox();
    return 0;
  }
  m_Scale = scale;
  if (m_nPlaceMode & kUniform) m_Scale.x = m_Scale.y = std::min(m_Scale.x, m_Scale.y);
  if (m_dMaxScale > 0.0) m_Scale.SetXY(std::min(m_Scale.x, m_dMaxScale), std::min(m_Scale.y, m_dMaxScale));
  m_nPlaceMode |= kScaling;
  return 0;
}

std::string CEpsFileVusk::ReadTrailerBox() {
  const int back = GetPos();
  std::string box;
  try {
    const int64_t end = m_nSectionEnd >= 0 ? std::min(m_nSectionEnd, GetLength()) : GetLength();
    const int64_t from = std::max(m_nSectionStart, end - static_cast<int64_t>(kEpsTrailerSpan));
    if (from < end) {
      std::string tail(static_cast<std::size_t>(end - from), '\0');
      Seek(from, SeekFrom::kBegin);
      std::size_t got = 0;
      while (got < tail.size()) {
        const std::size_t n = Read(tail.data() + got, tail.size() - got);
        if (n == 0) break;
        got += n;
      }
      tail.resize(got);
      box = TrailerBoxText(tail, GivesFourNumbers);
    }
  } catch (const platform::FileException&) {
    // A trailer that cannot be read gives no box.
  }
  SeekTo(back);
  return box;
}

void CEpsFileVusk::NoteEmptyBox() {
  if (m_bEmptyBoxNoted) return;
  m_bEmptyBoxNoted = true;
  ErrMsgF(kLevelWarning, "[Warning] Empty BoundingBox, figure placed unscaled / FileName:%s",
          m_strPath.c_str());
}

void CEpsFileVusk::SkipBinary(std::string_view rest) {
  std::size_t i = 0;
  if (i < rest.size() && rest[i] == ':') ++i;
  while (i < rest.size() && IsBlank(rest[i])) ++i;
  // The count only ever skips forward.
  const int64_t count = std::max(0, StrToInt(rest.substr(i)));
  m_cState |= kInBinary;
  int64_t to = static_cast<int64_t>(GetPos()) + count;
  if (m_nSectionEnd >= 0) to = std::min(to, m_nSectionEnd);
  SeekTo(static_cast<int>(std::min<int64_t>(to, INT_MAX)));
}

// --- operator lines ------------------------------------------------------

int CEpsFileVusk::ConvOperatorLine(std::string_view line, COutFileVusk* out) {
  Tokenize(line);
  const char c = line.empty() ? '\0' : line[0];
  const bool textShow = c == '(' && m_Tok.size() >= 2 && m_Tok[1] == "Tx";
  if (!textShow) FlushText(out);
  if (c == '(') {
    if (m_Tok.size() < 2) return kEpsLine;
    if (textShow) {
      const bool lineBreak = DecodeString(m_Tok[0], m_strText);
      m_strPending += m_strText;
      if (lineBreak) FlushText(out);
    } else if (m_Tok[1] == "TX") {
      if (DecodeString(m_Tok[0], m_strText)) NextTextLine();
    } else if (m_Tok[1] == "*" && (m_Tok[0] == "(s)" || m_Tok[0] == "(S)")) {
      Paint('g', out);
    }
  } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
    const std::string_view op = m_Tok.back();
    if (op.size() >= 2)
      TextOperator(op);
    else
      PathOperator(op[0]);
  } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    if (line.size() == 1 && c != 'U' && c != 'u') {
      WriteLineAttr(c, out);
      Paint(c, out);
    }
  } else if (c == '/') {
    if (m_Tok.size() >= 5 && m_Tok[4] == "Tf") SetFont();
  } else if (c == '[') {
    if (line.back() == 'd')
      ReadDash(0);
    else
      m_cState |= kInImage;
  } else if (c == '~') {
    m_cState &= static_cast<uint8_t>(~kInImage);
  }
  return kEpsLine;
}
