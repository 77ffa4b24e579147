#include "layout/text/line_composer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "control/prg_mode.h"
#include "control/run_state.h"
#include "geometry/db_box.h"
#include "layout/area/multi_column.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/std_item.h"
#include "measure/limit_calc_mode.h"
#include "measure/pitch_char.h"
#include "measure/pitch_table.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "util/char_util.h"
#include "util/number_util.h"
#include "util/string_util.h"

namespace {

// Lengths closer than this are equal (rounding of summed pitches).
constexpr double kEps = 1e-9;

const std::string kYen = "￥";

}  // namespace

CLineComposer::CLineComposer(CStdItem* item) : m_pItem(item) {}

void CLineComposer::Setup(const CDblPoint& size, int mode) {
  m_nMode = mode;
  m_pStyle = m_pItem->GetStyle();
  CdbTxtStyle& style = *m_pStyle;
  CDblPoint usable = size;
  double ml = 0, mr = 0, mt = 0, mb = 0;
  if (m_pItem->GetMargins(&ml, &mr, &mt, &mb)) {
    usable.x -= ml + mr;
    usable.y -= mt + mb;
  }
  // The font-metric corrections come first: what is measured follows the
  // style's current sizes and reductions.
  ApplyFontMetrics();
  SetPitchMode(style.GetPitchSwitch('S'), style.GetPitchSwitch('Y'), style.GetPitchSwitch('K'));
  SetPitchFont(std::string_view(style.GetFontJ()), std::string_view(style.GetFontE()), std::string_view(style.GetFontN()));
  // The three sizes once: the style does not change while it is set up.
  const double sizeJ = style.GetCurSize();
  const double sizeE = style.GetScriptSize(1);
  const double sizeN = style.GetScriptSize(2);
  SetPitchRate(sizeJ, sizeE, sizeN);
  m_strFont = style.GetFontJ();
  m_strFontE = style.GetFontE();
  m_nLabelState = 0;
  m_cCondense = style.GetHenkeiKind();
  m_dCondRate = style.GetCurRate();
  m_dSize = sizeJ;
  m_dCharAdv = m_dCharAcross = m_dSize;
  m_cDir = m_cRunDir = style.GetDir() == 'T' ? 'T' : 'Y';
  const bool tate = m_cDir == 'T';
  m_flgDiffFont = DiffFonts(sizeJ, sizeE, sizeN);

  m_pMcol = m_pItem->GetMcol();
  // Columns: every composition goes through them from the first. The
  // first column of a record may be smaller by its offset: the fit records
  // the room it had, the output finds it there.
  const CDblPoint whole = usable;
  // A continuation in the columns of the text it continues begins in the
  // column where that text ended.
  const int startColumn = m_pMcol ? m_pItem->GetContColumn() : 0;
  if (m_pMcol) {
    m_pMcol->GoToColumn(startColumn);
    m_pMcol->AdjustSize(m_pItem, &usable);
    if (mode == 0) m_pMcol->Record(m_pItem, CDblPoint(), usable);
  }
  m_ColReduce.SetXY(std::max(0.0, whole.x - usable.x), std::max(0.0, whole.y - usable.y));
  m_dColAcross = tate ? whole.x : whole.y;
  double fixedLen = 0.0;
  if (m_pMcol && m_pMcol->GetCount() > 1) {
    fixedLen = m_pMcol->GetColumnWidth() - (tate ? m_ColReduce.y : m_ColReduce.x);
  } else if (style.HasFixedLen()) {
    fixedLen = style.GetFixedLen();
  }
  AdjustCondense();
  style.PrepareLineSpread(m_pItem, usable, m_dCharAcross, 0);
  m_dLineAcross = m_dStyleAcross = m_dCharAcross;
  m_dRunHigh = m_dLineHigh = 0.0;

  const double along = tate ? usable.y : usable.x;
  const double across = tate ? usable.x : usable.y;
  m_Llimit = fixedLen != 0.0 ? fixedLen : along;
  m_dAcrossLimit = across;
  GroupSetup();
  m_bTumeLimited = !m_bGroup && style.HasFixedLen() && style.GetTumeLimit() &&
                   m_Llimit == style.GetFixedLen();

  m_dTolerance = (m_pItem->GetFlags() & CStdItem::kTumeOff) ? 0.01 : m_dCharAdv / 2;
  if (const int kind = m_pItem->GetTumeKind(m_cDir)) style.SetTumeKind(static_cast<char>(kind));
  CDblPoint start;
  int lines = 0;
  if (m_pItem->GetStartOffset(&start, m_dCharAdv, &lines) == 1) m_dTolerance = 0.000001;
  m_dStartLen = m_CurLlen = start.x + m_pItem->GetAffixWidth();
  m_nStartLines = lines;
  m_dStartOfs = start.x;
  m_dAcrossUsed = start.y;
  // A continuation's first line shares the far edge (the bottom) of the
  // related item's last line.
  m_bContStart = m_pItem->IsLastItem() != 0;
  m_dContRelHigh = m_dContOutHigh = 0.0;
  if (m_bContStart) {
    // Its first line is the related item's last line, as high as that is:
    // it begins at that line's top, and the line after it stands below
    // both.
    m_dContRelHigh = m_pItem->GetContRelatedHigh();
    if (m_dContRelHigh <= 0.0) m_dContRelHigh = m_dCharAcross;
    m_dAcrossUsed = std::max(0.0, start.y - m_dContRelHigh);
    m_dFlowHigh = std::max(m_dFlowHigh, m_dContRelHigh);
  }
  m_dOwnJoinHigh = 0.0;
  if (mode == 1) {
    if (const CContAtr* own = m_pItem->GetItemRecords()->GetContAtr())
      m_dOwnJoinHigh = own->GetJoinedHigh();
  }
  m_nEndsText = 0;
  m_dFirstLineHigh = m_dEndHigh = 0.0;
  m_dAcrossStart = m_dAcrossUsed;
  m_bContWrapped = m_bContFirst = m_bTextEnd = false;
  m_dFirstLineEnd = -1.0;
  m_dContLimit = (m_pItem->IsContItem() || m_pItem->IsLastItem()) ? m_pItem->GetContLimitValue()
                                                                 : 0.0;
  m_strLF = m_pItem->GetLFChar();
  m_strNotBreak = m_pItem->GetNotBreak(&m_bNotBreak2);
  m_strRightAlign = m_pItem->GetRightAlign();
  m_strCtrl1 = m_pItem->GetCtrlChar1();
  m_strCtrl2 = m_pItem->GetCtrlChar2();
  // Every escape begins with the first byte of one of these: other
  // characters skip the classification. (Looked at where they were just
  // stored, field by field: a copy of each as one piece would wait for
  // the two stores that made it.)
  m_EscLead.fill(0);
  for (const std::string_view* mark : {&m_strLF, &m_strNotBreak, &m_strRightAlign, &m_strCtrl1})
    if (!mark->empty()) SetEscLead(mark->front());
  if (g_PrgMode.m_cDqvMainMode) SetEscLead(kYen[0]);
  m_bSpecStyle = m_pItem->GetItemRecords()->GetSpecStyle() != nullptr;
  m_nSpecRun = m_nSpecDone = 0;
  m_CurLno = 1;
  m_dAcrossTotal = m_dLenTotal = m_dMaxLen = 0.0;
  m_LineLens.clear();
  m_nColSteps = m_bGroup ? m_nFlowColumn : startColumn;
  if (startColumn > 0) m_dColOfs = startColumn * m_pMcol->GetPitch();
  m_bTip = m_nTipCnt = 0;
  m_dTiplen = m_dTiplenTotal = 0.0;
  m_nCharClass = m_nPrevClass = 0;
  m_dSpreadRate = 1.0;
  m_nUserSplit = m_nUserResume = -1;
}

void CLineComposer::SetArea(const CDblPoint& size) {
  const bool tate = m_cDir == 'T';
  // A style of a fixed line length (TTYPE T or K) keeps it in every area:
  // its lines are fitted to it, so a longer line does not fit there.
  const double fixedLen = m_pStyle->HasFixedLen() ? m_pStyle->GetFixedLen() : 0.0;
  m_Llimit = fixedLen != 0.0 ? fixedLen : tate ? size.y : size.x;
  m_dAcrossLimit = tate ? size.x : size.y;
  m_CurLlen = m_dStartLen = 0.0;
  m_dAcrossUsed = 0.0;
  m_dColOfs = 0.0;
  // Each area counts its own lines.
  m_CurLno = 1;
}

void CLineComposer::AdjustCondense() {
  m_dCharAdv = m_dCharAcross = m_dSize;
  if (m_cCondense == 0 || m_dCondRate == 1.0) return;
  const bool tate = m_cRunDir == 'T';
  const bool alongIsH = tate;  // vertical: 'H' narrows along; horizontal: 'C'
  if ((m_cCondense == 'H') == alongIsH)
    m_dCharAdv = m_dSize * m_dCondRate;
  else
    m_dCharAcross = m_dSize * m_dCondRate;
}

int CLineComposer::Escape(std::string_view text, size_t i, size_t* len, bool inStyle) const {
  if (MatchAt(text, i, m_strLF)) {
    *len = m_strLF.size();
    return kEscLF;
  }
  if (MatchAt(text, i, m_strNotBreak)) {
    *len = m_strNotBreak.size();
    return m_bNotBreak2 ? kEscNoBreak2 : kEscNoBreak;
  }
  if (MatchAt(text, i, m_strRightAlign)) {
    *len = m_strRightAlign.size();
    return kEscRightAlign;
  }
  if (!m_strCtrl1.empty() && MatchAt(text, i, m_strCtrl1)) {
    if (inStyle) {
      *len = m_strCtrl1.size();
      return kEscStyleEnd;
    }
    // The commands run up to CTRLCHAR2, searched by whole characters.
    for (size_t j = i + m_strCtrl1.size(); j < text.size(); j += MbCharLen(text, j)) {
      if (MatchAt(text, j, m_strCtrl2)) {
        *len = j + m_strCtrl2.size() - i;
        return kEscStyle;
      }
    }
    return kEscNone;  // unterminated: plain text
  }
  if (g_PrgMode.m_cDqvMainMode && MatchAt(text, i, kYen)) {
    std::string arg;
    size_t labelLen = 0;
    const int n = SearchStyleLabel(text.substr(i + kYen.size()), arg, labelLen);
    if (n >= 0) {
      *len = kYen.size() + labelLen;
      return kEscLabel + n;
    }
  }
  return kEscNone;
}

bool CLineComposer::OnlyMarksFrom(std::string_view text, size_t i, bool inStyle) const {
  // (A value-dependent style run is text whatever it holds.)
  if (m_bSpecStyle) return false;
  while (i < text.size()) {
    size_t len = 0;
    const int esc = IsEscLead(text[i]) ? Escape(text, i, &len, inStyle) : kEscNone;
    if (esc == kEscStyle || esc == kEscStyleEnd)
      inStyle = esc == kEscStyle;
    else if (esc != kEscNoBreak && esc != kEscNoBreak2)
      return false;
    i += len;
  }
  return true;
}

void CLineComposer::AppendTag(char letter, bool after) {
  AppendTagTo(after ? m_strTagOn : m_strTagOff, letter);
}

void CLineComposer::AppendTagTo(std::string& out, char letter) const {
  TagState state{m_strFont, m_strFontE, m_dSize, m_cCondense, m_dCondRate, m_cRunDir};
  ScriptSizesFor(state);
  AppendStateTag(out, letter, state);
}

void CLineComposer::ScriptSizesFor(TagState& state) const {
  // (The Dqv mode sets each script as a piece of its own, at its size.)
  if (g_PrgMode.m_cDqvMode != 0) return;
  const CdbTxtStyle& s = *m_pStyle;
  const double j = s.GetCurSize();
  if (j <= 0.0) return;
  const double e = s.GetScriptSize(1);
  const double n = s.GetScriptSize(2);
  if (e != j) state.sizeE = state.size * e / j;
  if (n != j) state.sizeN = state.size * n / j;
}

void CLineComposer::AppendStateTag(std::string& out, char letter, const TagState& state) {
  char buf[64];
  switch (letter) {
    case 'C':
    case 'H':
      if (state.condense != 0 && state.rate != 1.0) {
        out += "<TA CH=";
        out += state.condense;
        out += ",R=" + DblToStr(state.rate, 2) + ">\r\n";
      } else {
        out += "<TA CH=0>\r\n";
      }
      break;
    case 'F': out += "<TA F=" + state.font + ">\r\n"; break;
    case 'E': out += "<TA F_E=" + (state.fontE.empty() ? std::string("0") : state.fontE) + ">\r\n"; break;
    case 'M':
    case 'P':
    case 'Q':
      std::snprintf(buf, sizeof buf, "<TA SZ=%.2f>\r\n", state.size);
      out += buf;
      // The Latin letters and digits of a style of their own sizes are set
      // at sizes scaled as the size: stated with it.
      if (state.sizeE > 0.0) {
        std::snprintf(buf, sizeof buf, "<TA SZ_E=%.2f>\r\n", state.sizeE);
        out += buf;
      }
      if (state.sizeN > 0.0) {
        std::snprintf(buf, sizeof buf, "<TA SZ_N=%.2f>\r\n", state.sizeN);
        out += buf;
      }
      break;
    case 'T':
    case 'Y':
      out += "<TA K=";
      out += state.dir;
      out += ">\r\n";
      break;
    default: break;
  }
}

void CLineComposer::ApplyStyleCommands(std::string_view cmds) {
  m_strTagOn.clear();
  m_strTagOff.clear();
  // A run set across the line begins afresh (a line composed whole holds
  // several).
  m_bCrossStarted = false;
  m_dCrossLen = 0.0;
  size_t i = 0;
  while (i < cmds.size()) {
    const char letter = cmds[i++];
    std::string arg;
    auto number = [&]() {
      i += GetNumStr(arg, cmds.substr(i));
      return StrToDbl(arg.c_str());
    };
    switch (letter) {
      case 'F':
        AppendTag('F', false);
        i += GetNumStr(arg, cmds.substr(i));
        m_strFont = arg;
        m_nStyleState |= 0x1;
        AppendTag('F', true);
        break;
      case 'M':
      case 'Q':
      case 'P': {
        AppendTag(letter, false);
        const double v = number();
        m_dSize = letter == 'M' ? v : letter == 'Q' ? v * 0.25 : v * 25.4 / 72;
        m_nStyleState |= 0x2;
        AppendTag(letter, true);
        break;
      }
      case 'C':
      case 'H':
        AppendTag(letter, false);
        m_cCondense = letter;
        m_dCondRate = number();
        m_nStyleState |= 0x4;
        AppendTag(letter, true);
        break;
      case 'T':
      case 'Y':
        AppendTag(letter, false);
        m_cRunDir = letter;
        m_nStyleState |= 0x8;
        AppendTag(letter, true);
        break;
      default: break;
    }
  }
  AdjustCondense();
}

void CLineComposer::RestoreStyle() {
  const CdbTxtStyle& style = *m_pStyle;
  m_bCrossStarted = false;
  m_dCrossLen = 0.0;
  if (m_nStyleState & 0x1) m_strFont = style.GetFontJ();
  if (m_nStyleState & 0x2) m_dSize = style.GetCurSize();
  if (m_nStyleState & 0x4) {
    m_cCondense = style.GetHenkeiKind();
    m_dCondRate = style.GetCurRate();
  }
  if (m_nStyleState & 0x8) m_cRunDir = m_cDir;
  AdjustCondense();
  m_nStyleState = m_nMode == 1 ? 0x2000 : 0;
}

void CLineComposer::ResumeInline(std::string_view text, size_t pos) {
  // The escapes before pos, read as the composer reads them; a value-
  // dependent style run is text whatever it holds.
  const size_t stop = std::min(pos, text.size());
  bool inStyle = (m_nStyleState & 0xFF) != 0;
  bool inRun = false;
  for (size_t i = 0; i < stop;) {
    if (m_bSpecStyle) {
      if (const size_t run = SpecStyleRun(text, i); run != 0) {
        i += run;
        m_nSpecRun = m_nSpecDone = 0;
        continue;
      }
    }
    size_t len = 0;
    const int esc = IsEscLead(text[i]) ? Escape(text, i, &len, inStyle) : kEscNone;
    if (esc == kEscStyle) {
      const size_t c1 = m_strCtrl1.size();
      ApplyStyleCommands(text.substr(i + c1, len - c1 - m_strCtrl2.size()));
      inStyle = true;
    } else if (esc == kEscStyleEnd) {
      RestoreStyle();
      inStyle = false;
    } else if (esc > kEscLabel + 1 && esc < kEscStyle) {
      ApplyLabel(esc - kEscLabel, text.substr(i + kYen.size()));
    } else if (esc == kEscNoBreak || esc == kEscNoBreak2) {
      inRun = !inRun;
    }
    i += esc != kEscNone && len > 0 ? len : MbCharLen(text, i);
  }
  // A no-break run still open at pos was longer than a line and broken
  // like text in the areas before: it goes on so, up to its closing mark.
  m_bInRun = m_bNoBreakGiveUp = inRun;
  m_nSpecRun = m_nSpecDone = 0;
  m_nPendingTags = 0;
}

double CLineComposer::LinePitchFor(double high) const {
  return GrowPitch(m_pStyle->GetLinePitch(m_dCharAcross), high);
}

double CLineComposer::GrowPitch(double pitch, double high) const {
  // A pitch of its own for the line's height (a gap after the tallest),
  // and, where the style gives its pitch from line to line whatever the
  // size, that pitch grown by what the line holds beyond the style's size.
  if (high > m_dCharAcross + kEps) pitch = std::max(pitch, m_pStyle->GetLinePitch(high));
  if (high > m_dStyleAcross + kEps)
    pitch = std::max(pitch, m_pStyle->GetLinePitch(m_dStyleAcross) + high - m_dStyleAcross);
  return pitch;
}

int CLineComposer::NoRoomAcross(size_t start, double usedBefore, double entryLen, int* pos,
                                int* end) {
  // The line is composed again at the top of the next column of a
  // multi-column setting, where it is counted; without one it does not fit.
  const bool last = !m_pMcol || m_pMcol->GetCount() <= 1 ||
                    m_nColSteps + 1 >= m_pMcol->GetCount() || m_pMcol->NextColumn() != 0;
  *pos = *end = static_cast<int>(start);
  if (last) {
    m_dAcrossUsed = usedBefore;
    m_CurLlen = entryLen;
    return kNoFit;
  }
  ++m_nColSteps;
  m_dColOfs += m_pMcol->GetPitch();
  // The columns after the first have their whole room; a flow's line
  // begins at the column's start.
  m_Llimit = m_pMcol->GetColumnWidth();
  m_dAcrossLimit = m_dColAcross;
  if (m_bGroup) m_dStartLen = 0.0;
  m_dFlowHigh = 0.0;
  m_dAcrossTotal = std::max(m_dAcrossTotal, usedBefore);
  m_dAcrossUsed = 0.0;
  m_CurLlen = m_dStartLen;
  m_bColumnPending = true;
  m_pItem->UnmarkGaijiFrom(start);
  return kNextColumn;
}

bool CLineComposer::MeasureSplitLine(std::string_view text, size_t at, bool fontRuns) {
  // The rest of the line composed as the fit composes it, in one go, on a
  // copy: the line's length and characters decide the tume of each piece.
  // The copy leaves the run's state as it found it (no limits are tested,
  // no column stepped).
  CLineComposer probe(*this);
  probe.m_nMode = 0;
  probe.m_bPieceNext = false;
  probe.m_bGroup = false;  // the group block's flow is the composer's own
  probe.m_dLoopLen = m_CurLlen;
  probe.m_nLoopChars = 0;
  probe.m_bCountRuns = true;
  probe.m_bCountFontRuns = fontRuns;
  probe.m_nLineRuns = 0;
  const auto chkLastChar = g_PrgMode.m_nChkLastChar;
  const auto overflowMark = g_PrgMode.m_nOverflowMark;
  g_PrgMode.m_nOverflowMark = 1;
  int p = static_cast<int>(at);
  int e = p;
  probe.NextLine(text, std::string(), &p, &e, 0);
  g_PrgMode.m_nOverflowMark = overflowMark;
  g_PrgMode.m_nChkLastChar = chkLastChar;
  m_dSplitLen = probe.m_dLoopLen;
  m_nSplitChars = m_nCharCnt + probe.m_nLoopChars;
  m_dSplitCross = m_dCallCross + probe.m_dCallCross;
  m_bSplitMark = m_bRightAlignMark || probe.m_bRightAlignMark;
  m_dSplitHigh = probe.m_dLineHigh;
  m_nSplitRuns = (m_nCharCnt > 0 ? 1 : 0) + probe.m_nLineRuns;
  m_bSplitLast = probe.m_nLastLine != 0;
  m_bSplitLF = probe.m_nLFUsed != 0;
  // The copy measured the rest of the line from the piece on: the line is
  // as high as what stands before the piece too (a run set across it).
  const double grow = std::max(m_dRunHigh - probe.m_dLineHigh, 0.0);
  return probe.m_dAcrossUsed + grow - probe.m_dAcrossLimit <= kEps + 1e-6;
}

void CLineComposer::MarkInline(size_t at) {
  m_InlineMarks.push_back(InlineMark{at, m_strFont, m_dSize, m_dCharAdv, m_dCharAcross,
                                     m_cCondense, m_dCondRate, m_cRunDir, m_nStyleState,
                                     m_nPendingTags, m_strTagOn, m_strTagOff});
}

void CLineComposer::RewindInline(size_t from) {
  auto it = m_InlineMarks.begin();
  while (it != m_InlineMarks.end() && it->at < from) ++it;
  if (it == m_InlineMarks.end()) return;
  m_strFont = std::move(it->font);
  m_dSize = it->size;
  m_dCharAdv = it->charAdv;
  m_dCharAcross = it->charAcross;
  m_cCondense = it->condense;
  m_dCondRate = it->condRate;
  m_cRunDir = it->runDir;
  m_nStyleState = it->styleState;
  m_nPendingTags = it->pendingTags;
  m_strTagOn = std::move(it->tagOn);
  m_strTagOff = std::move(it->tagOff);
  m_InlineMarks.erase(it, m_InlineMarks.end());
}

void CLineComposer::NextLineStep() {
  m_bPieceNext = false;
  m_bContFirst = false;
  if (m_bColumnPending) {
    m_bColumnPending = false;
    return;
  }
  m_LineLens.push_back(DrawnLineLength());
  m_dLenTotal += m_CurLlen;
  m_bTip = m_nTipCnt = 0;
  m_dTiplen = m_dTiplenTotal = 0.0;
  m_CurLlen = m_dStartLen = m_pItem->IndentFor(m_CurLno, m_dCharAdv);
}

CDblPoint CLineComposer::AreaExtent() const {
  double along = std::max(m_dMaxLen, DrawnLineLength());
  for (double l : m_LineLens) along = std::max(along, l);
  return m_cDir == 'T' ? CDblPoint(m_dAcrossTotal, along) : CDblPoint(along, m_dAcrossTotal);
}

void CLineComposer::Finish(int result) {
  const bool tate = m_cDir == 'T';
  double along = std::max(m_dMaxLen, DrawnLineLength());
  for (double l : m_LineLens) along = std::max(along, l);
  double across = m_dAcrossTotal;
  if (result == kNothing) {
    along = 0.0;
    across = 0.0;
  }
  // Lines spread or squeezed over a fixed length (TTYPE, a name's NLEN)
  // take that length, whatever they measured.
  const bool columns = m_pMcol && m_nColSteps > 0;
  if (!columns && m_pItem->HasFixedLen()) along = m_pItem->GetFixedLen();
  double ml = 0, mr = 0, mt = 0, mb = 0;
  if (m_pItem->GetMargins(&ml, &mr, &mt, &mb)) {
    along += tate ? mt + mb : ml + mr;
    across += tate ? ml + mr : mt + mb;
  }
  if (columns) along += m_dColOfs;
  m_pItem->SetComposedSize(CDblPoint(along, across));
  if (CContAtr* cont = m_pItem->GetItemRecords()->GetContAtr()) {
    // Where the text ended, for a continuation to go on there; without
    // text, where its first line would stand.
    if (m_bTextEnd) {
      cont->SetEndAcross(m_dEndAcross);
      cont->SetEndHigh(m_dEndHigh);
      cont->SetEnd(m_dEndAlong, m_nEndLine);
    } else {
      // A blank continuation stands on the related item's last line.
      const double high = m_bContStart ? m_dContRelHigh : m_dCharAcross;
      cont->SetEndAcross(m_dAcrossUsed + high);
      cont->SetEndHigh(high);
      cont->SetEnd(m_CurLlen, m_nStartLines + 1);
    }
    cont->SetEndColumn(m_pMcol ? m_nColSteps : 0);
    // A blank continuation stands on the related line where its text
    // would have begun: what joins it joins that line.
    cont->SetOnRelatedLine(m_bContStart && !m_bContWrapped &&
                           (m_bTextEnd ? m_nEndLine == m_nStartLines + 1 : result == kNothing));
    if (m_bContStart && m_bTextEnd) {
      // The related item's last line and block are aligned with this text.
      if (!m_bContWrapped) {
        m_pItem->WidenContItem(m_dFirstLineEnd, 0);
        m_pItem->WidenContItem(m_dFirstLineHigh, 2);
      }
      m_pItem->WidenContItem(m_dEndAcross, 1);
    }
  }
  // A box whose size is free takes the text's, for this record.
  m_pItem->SetFreeExtent(tate ? across : along, 1);
  m_pItem->SetFreeExtent(tate ? along : across, 0);
}

void CLineComposer::StartPos(CdbBox* area, const char textPos[2]) {
  CDblPoint pos, size;
  area->GetCurPos(&pos);
  area->GetBaseSize(&size);
  char align[2];
  area->GetAlign(align);
  pos.AlignPos(size, align);  // lower-left corner
  m_ptAreaCorner = pos;
  m_AreaSize = size;
  // The block of lines across, from the fit: a NEXT area's own lines.
  CDblPoint composed;
  if (area == m_pItem || !m_pItem->GetNextAreaExtent(area, &composed))
    m_pItem->GetComposedSize(&composed);
  const bool tate = m_cDir == 'T';
  // A continuation that goes on below the last line makes the block of
  // lines deeper: the item and its continuations are aligned as one.
  if (const CContAtr* cont = m_pItem->GetItemRecords()->GetContAtr();
      cont && area == m_pItem && cont->GetJoinAcross() > cont->GetEndAcross() + kEps) {
    double& blockAcross = tate ? composed.x : composed.y;
    blockAcross = std::max(blockAcross, cont->GetJoinAcross());
  }
  if (!tate) {
    const double block = composed.y > 0 ? std::min(composed.y, size.y) : m_dCharAcross;
    double firstBottom;  // the bottom of the first line
    switch (textPos[0]) {
      case 'T': firstBottom = pos.y + size.y - m_dCharAcross; break;
      case 'M': firstBottom = pos.y + (size.y + block) / 2 - m_dCharAcross; break;
      default: firstBottom = pos.y + block - m_dCharAcross; break;
    }
    double x;
    switch (textPos[1]) {
      case 'C': x = pos.x + size.x / 2; break;
      case 'R': x = pos.x + size.x; break;
      default: x = pos.x; break;
    }
    m_ptStart.SetXY(x, firstBottom);
  } else {
    const double block = composed.x > 0 ? std::min(composed.x, size.x) : m_dCharAcross;
    double firstLeft;  // the left edge of the first (rightmost) line
    switch (textPos[1]) {
      case 'R': firstLeft = pos.x + size.x - m_dCharAcross; break;
      case 'C': firstLeft = pos.x + (size.x + block) / 2 - m_dCharAcross; break;
      default: firstLeft = pos.x + block - m_dCharAcross; break;
    }
    double y;
    switch (textPos[0]) {
      case 'M': y = pos.y + size.y / 2; break;
      case 'B': y = pos.y; break;
      default: y = pos.y + size.y; break;
    }
    m_ptStart.SetXY(firstLeft, y);
  }
  m_dLineAcross = m_dCharAcross;
  // The first column of a record smaller by its offset begins that much
  // further along and across; the later columns at the top of the box.
  m_ptColStart = m_ptStart;
  if (area == m_pItem && m_pMcol) {
    if (tate) {
      m_ptStart.x -= m_ColReduce.x;
      m_ptStart.y -= m_ColReduce.y;
    } else {
      m_ptStart.x += m_ColReduce.x;
      m_ptStart.y -= m_ColReduce.y;
    }
  }
  m_ptLine = m_ptStart;
  // A continuation: its first line starts where the related item's output
  // ended, else (the related item wrote nothing) its lines stand the
  // start depth below the top of the block.
  m_bContFirst = false;
  if (m_bContStart && area == m_pItem) {
    CDblPoint first;
    if (m_pItem->GetContOutStart(&first, &m_dContOutHigh)) {
      // The first line's top (vertical: right edge) is that of the related
      // item's last line, whose far edge the output start gives.
      m_bContFirst = true;
      m_ptContFirst = first;
      (tate ? m_ptLine.x : m_ptLine.y) = (tate ? first.x : first.y) + m_dContOutHigh - m_dLineAcross;
    } else {
      (tate ? m_ptLine.x : m_ptLine.y) -= m_dAcrossStart;
    }
  }
}

CDblPoint CLineComposer::LinePos(const char textPos[2]) const {
  CDblPoint p = m_ptLine;
  const bool tate = m_cDir == 'T';
  // Along: the anchor of the run composed last, the whole line or a piece
  // of it. A piece continues where the piece before it ended; the whole
  // line stands where the alignment puts it (from the start: after the
  // start length).
  const char alongChar = tate ? textPos[0] : textPos[1];
  const bool centre = alongChar == (tate ? 'M' : 'C');
  const bool fromEnd = alongChar == (tate ? 'B' : 'R');
  // (A piece cut before the line's end is drawn without the spacing after
  // its last character.)
  const double run = m_CurLlen - m_dStartLen - m_dPieceOfs - m_dPieceTrail;
  double along = m_dStartLen + m_dPieceOfs;
  if (centre || fromEnd) {
    const double whole = WholeLineLength() - m_dStartLen;
    along = centre ? m_dPieceOfs + run / 2 - whole / 2 : m_dPieceOfs + run - whole;
  }
  // Across: the line's top, middle or bottom (vertical writing: its right
  // edge, middle or left edge), where every piece of it is aligned,
  // whatever its own size; the line is as high as the tallest it holds,
  // its top at the start point's line extent above m_ptLine. A run set
  // across the line hangs from the line's top (right edge).
  const double high = m_cRunDir != m_cDir ? m_dCrossLen : LineBoxHigh();
  if (!tate) {
    p.x += along + m_dColOfs;
    switch (textPos[0]) {
      case 'T': p.y += m_dLineAcross; break;
      case 'M': p.y += m_dLineAcross - high / 2; break;
      default: p.y += m_dLineAcross - high; break;
    }
  } else {
    p.y -= along + m_dColOfs;
    switch (textPos[1]) {
      case 'R': p.x += m_dLineAcross; break;
      case 'C': p.x += m_dLineAcross - high / 2; break;
      default: p.x += m_dLineAcross - high; break;
    }
  }
  // A line that holds the right-align mark stands at the edge of its
  // fixed length: the writer aligns it in that length from there.
  if (const double ofs = m_bRightAlignMark ? 0.0 : TtypeOffset(); ofs != 0.0) {
    // Moved in from the end the line is aligned at (a centred line stays).
    if (!tate)
      p.x += textPos[1] == 'R' ? -ofs : textPos[1] == 'C' ? 0.0 : ofs;
    else
      p.y -= textPos[0] == 'B' ? -ofs : textPos[0] == 'M' ? 0.0 : ofs;
  }
  if (m_bContFirst) {
    // The first line of a continuation (the run of it composed last) goes
    // on after the related text, whatever the alignment along.
    // A line past its end is squeezed to it: the run's end stands where the
    // squeeze draws it (a piece is moved on by its share).
    const double run = m_CurLlen - m_dStartLen - m_dPieceOfs - SqueezedPast();
    if (!tate) {
      const double x0 = m_ptContFirst.x + m_dPieceOfs;
      p.x = textPos[1] == 'R' ? x0 + run : textPos[1] == 'C' ? x0 + run / 2 : x0;
    } else {
      const double y0 = m_ptContFirst.y - m_dPieceOfs;
      p.y = textPos[0] == 'B' ? y0 - run : textPos[0] == 'M' ? y0 - run / 2 : y0;
    }
  }
  return p;
}

double CLineComposer::SqueezedPast() const {
  // As the tume rules squeeze a line longer than its limit (not a line of
  // a fixed length or a right-aligned one, fitted otherwise).
  const char ttype = m_pStyle->GetTumeKind();
  if (ttype == 'T' || ttype == 'K' || ttype == 'R') return 0.0;
  const double over = WholeLineLength() - m_Llimit;
  return over > 0.01 ? over : 0.0;
}

double CLineComposer::DrawnLineLength() const { return m_CurLlen - SqueezedPast(); }

double CLineComposer::LineBoxHigh() const {
  double high = m_dLineHigh > 0.0 ? m_dLineHigh : m_dLineAcross;
  if (m_bContFirst && m_dContOutHigh > high) high = m_dContOutHigh;
  if (m_nEndsText == 2 && m_dOwnJoinHigh > high) high = m_dOwnJoinHigh;
  return high;
}

double CLineComposer::WholeLineLength() const {
  if (m_bSplitLine) return m_dSplitLen;
  if (m_nPieceBreak != kNoBreak) return m_dPieceLineLen;
  return m_CurLlen;
}

void CLineComposer::NextLinePos() {
  if (m_cDir == 'T')
    m_ptLine.x -= m_dLastPitch;
  else
    m_ptLine.y -= m_dLastPitch;
  if (m_dAcrossUsed == 0.0) m_ptLine = m_ptColStart;  // a new column starts at the top
}

int CLineComposer::WritePendingTags(COutFileVusk& writer) {
  int r = 0;
  if (m_nPendingTags == 1 && !m_strTagOn.empty()) r = writer.WriteString(m_strTagOn);
  if (m_nPendingTags == 2 && !m_strTagOff.empty()) r = writer.WriteString(m_strTagOff);
  m_nPendingTags = 0;
  return r;
}

int CLineComposer::CloseInlineStyle(COutFileVusk& writer) {
  // The inline tags are written as they are, past the writer's attribute
  // state: left standing they would set every later item of the page in
  // the inline values wherever the writer sees no change to state.
  if (m_nMode != 1) return 0;
  int r = 0;
  if ((m_nStyleState & 0xFF) != 0) {
    m_nStyleState = 0;
    m_nPendingTags = 0;
    if (!m_strTagOff.empty()) r = writer.WriteString(m_strTagOff);
  }
  if (m_nLabelState != 0) {
    const std::string tags = LabelRestoreTags();
    m_nLabelState = 0;
    const int w = writer.WriteString(tags);
    if (r == 0) r = w;
  }
  return r;
}

bool CLineComposer::CharLabelAt(std::string_view text, size_t i) const {
  if (!g_PrgMode.m_cDqvMainMode || !MatchAt(text, i, kYen)) return false;
  std::string arg;
  size_t len = 0;
  return IsCharLabel(SearchStyleLabel(text.substr(i + kYen.size()), arg, len));
}

std::string CLineComposer::OutputText(std::string_view text, int from, int to) const {
  std::string out;
  int at = from;
  for (const auto& [s, e] : m_Skips) {
    if (e <= from || s >= to) continue;
    if (s > at) out.append(text.substr(at, s - at));
    // A label that stands for a character keeps its em, blank.
    if (s >= at && CharLabelAt(text, static_cast<size_t>(s))) out += "　";
    at = std::max(at, e);
  }
  if (to > at) out.append(text.substr(at, to - at));
  return out;
}
