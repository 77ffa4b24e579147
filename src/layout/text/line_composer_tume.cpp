// The tume attribute of a composed line: how the page-file reader squeezes
// or spreads the line to its length (the writer's TT attribute), and the
// dump of the squeezed lines, "tumeinfo.log" in the current folder.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string>

#include "control/append_log.h"
#include "control/prg_mode.h"
#include "geometry/db_box.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "platform/codepage.h"

namespace {

// Lengths closer than this are equal, as in the composer.
constexpr double kLengthEps = 1e-9;

// The dump of squeezed lines, tumeinfo.log: an append log of the engine
// (control/append_log.h), written in blocks rather than a file operation for
// every line; made when the library is loaded, so that the first run
// already bounds a log left by earlier processes.
CAppendLog& TumeLog() {
  static CAppendLog log("tumeinfo.log");
  return log;
}
[[maybe_unused]] const bool kTumeLogKnown = (TumeLog(), true);

// The time stamp of the dump's lines, as the log's lines take it: it is
// formatted anew only when the second changes.
struct TumeStamp {
  std::time_t second = static_cast<std::time_t>(-1);
  char text[64] = {};
  std::size_t length = 0;
};
TumeStamp& DumpStamp() {
  static TumeStamp stamp;
  return stamp;
}

}  // namespace

int CLineComposer::SetTume(COutFileVusk& writer) {
  const CdbTxtStyle& style = *m_pStyle;
  const char ttype = style.GetTumeKind();
  const bool tate = m_cDir == 'T';
  const bool deformed = style.GetHenkeiKind() != 0;
  const bool tumeKind = m_pItem->GetTumeKind(m_cDir) != 0;
  // A line cut into pieces is the last line, or ends at a line feed, as
  // its measure found it: its first pieces end before the line does.
  const bool splitLine = m_bSplitLine && !(m_bFontPieces && m_nPieceBreak != kNoBreak);
  const bool lastLine = splitLine ? m_bSplitLast : m_nLastLine != 0;
  const bool endsAtLF =
      (splitLine ? m_bSplitLF : m_nLFUsed != 0) && g_PrgMode.m_nChkLastChar != 2;
  const char* textPos = m_pItem->GetTextPos();
  auto clear = [&writer]() {
    writer.SetTaTt(0, 0.0, 0.0);
    return 0;
  };
  // A run set across the line (an inline T or Y) is neither squeezed nor
  // spread: along the line it takes one character, which moves on with the
  // spreading (squeeze) of the pieces before it as a piece of one
  // character does.
  const bool cross = m_cRunDir != m_cDir;
  if (cross && !m_bSplitLine) return clear();
  // A line cut into pieces at inline style changes is measured whole at
  // its first cut, one cut where the font changes at its first piece: the
  // rules look at the whole line, and each piece takes its share of the
  // line's spreading or squeeze, so that the pieces follow one another as
  // the whole line would stand.
  const bool fontPieces = m_bFontPieces && m_nPieceBreak != kNoBreak;
  const bool split = fontPieces || m_bSplitLine;
  const LineFigures line = fontPieces
                               ? LineFigures{m_dPieceLineLen, m_nPieceLineChars, m_nPieceLineRuns}
                               : LineFigures{m_dSplitLen, m_nSplitChars, m_nSplitRuns, m_dSplitCross};
  const double lineLen = split ? line.len : m_CurLlen;
  // A line of a style whose scripts differ in font, size or baseline, not
  // cut where the font changes (the plain mode), is set as composed where
  // a rule fits it to a length (rules 1, 2 and 4): the rules' target for
  // such a line is that of its font pieces, of which it has none.
  const bool asComposed = m_flgDiffFont != 0 && !fontPieces;
  // The line as the TTYPE length gives it; a line that LinePos moved in by
  // its TTYPE offset is spread over what is left between the offsets.
  auto fixedLine = [&](char kind) {
    if (asComposed || (split && kind == 0)) return clear();
    if (split)
      SetPieceTume(writer, kind, style.GetFixedLen() - m_dStartLen, line);
    else
      writer.SetTaTt(kind, style.GetFixedLen() - m_dStartLen - m_dPieceOfs - 2 * TtypeOffset(),
                     m_CurLlen);
    return 1;
  };

  // A run across the line fitted with its line keeps its own length.
  auto fitted = [&]() {
    if (!cross) return 1;
    m_dPieceGrow = 0.0;
    m_bCrossFitted = true;
    return clear();
  };

  // Rule 2 fits the lines of a style whose scripts share one font; with
  // fonts (sizes, baselines) that differ by script the lines, and the font
  // pieces of the Dqv mode, are set as composed there. Rule 1 fits them as
  // any line, each font piece taking its share of the line: the converter
  // draws each script at its own size and fits the whole to the length
  // given. The pieces of the whole-text measure (the Dqv mode's
  // operating-system metrics) are measured piece by piece, without their
  // line: they are set as composed.
  const bool diffFonts = m_flgDiffFont != 0;
  const bool wholeTextPieces = diffFonts && m_bFontPieces && !fontPieces;
  // 1. A deformed style in a box of defined length (not a TTYPE T line):
  // the line is fitted to the box from where it starts.
  const bool definedAlong = (tate ? m_pItem->GetFreeY() : m_pItem->GetFreeX()) == CdbBox::kSizeFixed;
  if (definedAlong && ttype != 'T' && deformed) {
    // A line that another text follows (a continuation going on after the
    // item's last line, the next item of a group block's flow, a suffix
    // drawn in a style of its own) or that an affix of its own style
    // begins is not spread to the line's end, where the other text stands:
    // it is fitted to what its own text takes (squeezed into the line
    // where it passes it), and the other text follows it as drawn.
    const double room = m_Llimit - m_dStartLen;
    const double own = std::min((split ? line.len : m_CurLlen) - m_dStartLen, room);
    const double target = SharesItsLine(lastLine) ? own : room;
    if (wholeTextPieces)
      clear();
    else if (split)
      SetPieceTume(writer, 'T', target, line);
    else
      writer.SetTaTt('T', target, m_CurLlen - m_dStartLen);
    return fitted();
  }
  // 2. Condensed text set from the far end (vertical flattened from the
  // bottom, horizontal condensed from the right; a line of pieces as the
  // style condenses it): the line takes its TTYPE length. Without one the
  // rules below decide (a line past its limit is squeezed into it).
  const char condense = split ? style.GetHenkeiKind() : m_cCondense;
  const double condRate = split ? style.GetCurRate() : m_dCondRate;
  const bool farEnd = tate ? condense == 'H' && textPos[0] == 'B'
                           : condense == 'C' && textPos[1] == 'R';
  if ((condRate != 1.0 || deformed) && farEnd && ttype != 0) {
    if (endsAtLF || diffFonts) return clear();
    fixedLine(ttype);
    return fitted();
  }
  // 3. A line exactly as long as the limit.
  if (lineLen == m_Llimit && !tumeKind) return clear();
  if (ttype == 'T' || ttype == 'K') {
    // 4. Fixed-length lines, except a line ended by a line feed and the
    // last of several lines when it is not too long.
    if (endsAtLF || (m_nLineNo > 1 && lastLine && lineLen <= m_Llimit)) return clear();
    // A short first line of TTYPE T is centred, not spread.
    if (ttype == 'T' && TtypeOffset() > 0.0) return clear();
    fixedLine(ttype);
  } else if (ttype == 'R' && (!m_pItem->GetRightAlign().empty() || m_pItem->GetRightAlignMode() != 0)) {
    // 5. Right-aligned lines fitted to the limit.
    if (split)
      SetPieceTume(writer, 'T', m_Llimit - m_dStartLen, line);
    else
      writer.SetTaTt('T', m_Llimit - m_dStartLen, m_CurLlen - m_dStartLen);
  } else if (lineLen > m_Llimit + 0.01) {
    // 6. A line longer than the limit (within the tolerance) is squeezed.
    if (split)
      SetPieceTume(writer, 'T', m_Llimit - m_dStartLen, line);
    else
      writer.SetTaTt('T', m_Llimit - m_dStartLen - m_dTiplen, m_CurLlen - m_dStartLen - m_dTiplen);
  } else {
    return clear();
  }
  if (cross) return fitted();
  if (split) {
    const double gap = m_dTumeGap;
    TakeLineSpread(writer, m_CurLlen - m_dStartLen - m_dPieceOfs);
    m_dTumeGap = gap;
  } else {
    // The gap the attribute puts between the characters of the line (or
    // font piece), as the dump shows it and the figures of the line take it.
    TakeLineSpread(writer, m_CurLlen - m_dStartLen - m_dPieceOfs);
  }
  DumpTume(ttype);
  return 1;
}

bool CLineComposer::SharesItsLine(bool lastLine) const {
  // A prefix drawn in a style of its own stands before the first line, a
  // suffix after the last.
  if (m_pItem->GetPreStyle() && m_nLineNo == 1) return true;
  if (m_pItem->GetPostStyle() && lastLine) return true;
  // A continuation going on after its related text on that text's line,
  // aligned to the end or the middle with it as one run: the texts before
  // it stand between the line's start and it.
  const char* textPos = m_pItem->GetTextPos();
  const bool fromStart = m_cDir == 'T' ? textPos[0] == 'T' : textPos[1] == 'L';
  if (!fromStart && m_bContStart && !m_bContWrapped && m_nLineNo == 1 && m_dStartLen > kLengthEps)
    return true;
  if (!lastLine) return false;
  // The flow of a group block goes on after the item's text; a
  // continuation whose first line stands on this item's last line joined
  // it in the fit.
  return m_bGroup || m_dOwnJoinHigh > 0.0;
}

bool CLineComposer::SqueezeAllowed() const {
  if (!m_bTumeLimited) return false;
  if (m_nCharCnt < 2) return m_CurLlen - m_Llimit <= m_dTolerance + kLengthEps;
  return m_pStyle->IsTumeAllowed(m_CurLlen, m_Llimit, m_nCharCnt - 1) != 0;
}

double CLineComposer::TtypeOffset() const {
  const char ttype = m_pStyle->GetTumeKind();
  if (ttype != 'T' && ttype != 'K') return 0.0;
  // As the tume rules: not a line ended by a line feed; pieces of a line
  // take their share of its spreading instead.
  if (m_nLFUsed != 0 && g_PrgMode.m_nChkLastChar != 2) return 0.0;
  if (m_flgDiffFont != 0 || m_bSplitLine || m_dPieceOfs > 0.0) return 0.0;
  const double room = m_pStyle->GetFixedLen() - m_dStartLen;
  const double len = m_CurLlen - m_dStartLen;
  if (len >= room) return 0.0;
  if (ttype == 'T') return m_nLineNo == 1 ? (room - len) / 2 : 0.0;
  // K: every spread line, so not the last of several lines, which is set
  // as it is.
  if (m_nLineNo > 1 && m_nLastLine) return 0.0;
  return (room - len) / (m_nCharCnt + 1);
}

void CLineComposer::SetPieceTume(COutFileVusk& writer, char kind, double lineTarget,
                                 const LineFigures& line) {
  // The converter spreads or squeezes a piece over the gaps between its
  // own characters. A line spread from its length to lineTarget puts gap
  // between every two of its characters: a piece of n characters is drawn
  // n - 1 gaps longer and starts one gap further along for every character
  // before it. A squeezed line takes its squeeze in the gaps inside its
  // pieces only, so that the pieces touch in order, each drawn as long as
  // its share, together exactly the line.
  const double change = lineTarget - (line.len - m_dStartLen);
  const int inner = line.chars - line.runs;
  const double piece = m_CurLlen - m_dStartLen - m_dPieceOfs;
  // A run set across the line is drawn whole: the other pieces share its
  // squeeze.
  const double whole = line.len - m_dStartLen - line.cross;
  m_dLineGrow = change;
  // The gaps inside the pieces take the squeeze while it draws their
  // characters over one another by at most half a character (of the
  // line's mean length).
  const bool gapsTakeIt =
      inner > 0 && line.chars > 0 && -change <= inner * whole / line.chars / 2 + kLengthEps;
  if (change < 0.0 && !gapsTakeIt) {
    // Pieces of one character each have no gap to take the squeeze (or
    // their few gaps not all of it): each character is squeezed by its
    // share of the line's length, as a line of one character is, the
    // pieces touching in order.
    const double rate = whole > 0.0 ? change / whole : 0.0;
    m_dPieceGrow = m_nCharCnt > 0 ? piece * rate : 0.0;
    m_dPieceShift = (m_dPieceOfs - m_dCrossBefore) * rate;
    m_dTumeGap = 0.0;
    writer.SetTaTt(kind, piece + m_dPieceGrow, piece);
    return;
  }
  const bool touch = change < 0.0;
  const double gap = touch ? change / inner
                     : line.chars > 1 ? change / (line.chars - 1)
                                      : 0.0;
  const double grow = std::max(m_nCharCnt - 1, 0) * gap;
  writer.SetTaTt(kind, piece + grow, piece);
  m_dPieceShift = (touch ? m_nCharsBefore - m_nRunsBefore : m_nCharsBefore) * gap;
  m_dPieceGrow = grow;
  m_dTumeGap = gap;
}

double CLineComposer::GetPieceShift(char alongAlign) const {
  switch (alongAlign) {
    case 'C':
    case 'M': return m_dPieceShift + m_dPieceGrow / 2 - m_dLineGrow / 2;
    case 'R':
    case 'B': return m_dPieceShift + m_dPieceGrow - m_dLineGrow;
    default: return m_dPieceShift;
  }
}

void CLineComposer::DumpTume(char ttype) const {
  // The value in the ANSI code page once per item, for all its lines.
  if (!m_bDumpValueKnown) {
    const std::string& value = m_pItem->GetValueText();
    if (!platform::Utf8ToAnsi(value, m_strDumpValue)) m_strDumpValue = value;
    m_bDumpValueKnown = true;
  }
  // localtime_r reads the time zone once; localtime looks at the zone file
  // again for every line dumped.
  TumeStamp& when = DumpStamp();
  if (const std::time_t now = std::time(nullptr); now != when.second) {
    std::tm local{};
    localtime_r(&now, &local);
    when.length = std::strftime(when.text, sizeof when.text, "%Y/%m/%d %H:%M:%S  ", &local);
    when.second = now;
  }
  // The fields as printf's "%.2f" and "%d" write them (AppendFixed2 and
  // std::to_chars give the same digits), without parsing a format for
  // every line.
  std::string& out = TumeLog().Text();
  auto fixed2 = [&out](const char* label, double v) {
    out += label;
    pagenum::AppendFixed2(out, v);
    out += ']';
  };
  auto integer = [&out](const char* label, int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out += label;
    out.append(buf, static_cast<size_t>(r.ptr - buf));
    out += ']';
  };
  out += "str=[";
  out += m_strDumpValue;
  out += ']';
  fixed2(" m_CurLlen=[", m_CurLlen);
  fixed2(" m_Llimit=[", m_Llimit);
  out += " Ttype=[";
  out += ttype ? ttype : ' ';
  out += "] m_nLFUsed=[";
  out += static_cast<char>('0' + m_nLFUsed);
  out += ']';
  integer(" m_flgLastChar=[", g_PrgMode.m_nChkLastChar);
  integer(" m_CurLno=[", m_nLineNo);
  integer(" m_nLastLine=[", m_nLastLine);
  integer(" m_flgDiffFont=[", m_flgDiffFont);
  fixed2(" m_dTiplen=[", m_dTiplen);
  fixed2(" m_dTumeGap=[", m_dTumeGap);
  integer(" m_nTipCnt=[", m_nTipCnt);
  fixed2(" m_dTiplenTotal=[", m_dTiplenTotal);
  out.append(when.text, when.length);
  out += ":\n";
  TumeLog().Written();
}
