// Kept lines: the fit keeps what the character loop of each line left, with
// the state the loop began in; the output takes a kept line instead of
// running the loop again when its line begins in that very state. The
// loop reads nothing beyond that state, the text and the item's marks, so
// a line taken is the line the loop would compose.
#include <utility>

#include "control/prg_mode.h"
#include "layout/text/gaiji_table.h"
#include "layout/text/kept_lines.h"
#include "layout/text/line_composer.h"

namespace {

bool SamePitch(const CPitchSettings& a, const CPitchSettings& b) {
  return a.m_bSujiH == b.m_bSujiH && a.m_bYakuH == b.m_bYakuH && a.m_bKanaTbl == b.m_bKanaTbl &&
         a.m_dAltRate == b.m_dAltRate && a.m_dDigitRate == b.m_dDigitRate &&
         a.m_dPitchPercent == b.m_dPitchPercent && a.m_strBaseFont == b.m_strBaseFont &&
         a.m_strAltFont == b.m_strAltFont && a.m_strDigitFont == b.m_strDigitFont;
}

}  // namespace

bool CLineComposer::MayKeep(bool extras, bool joined) const {
  // The fit keeps, the output takes; copies measuring a line for its
  // pieces do neither.
  if (m_nMode != (m_bReplay ? 1 : 0)) return false;
  // Lines the output cuts into pieces, or composes with inline styles and
  // labels, a user item's split, value-dependent style runs; the flow of
  // a group block and a continuation after its related text, whose lines
  // move the item's flow.
  if (extras || joined || m_bGroup || m_bContStart) return false;
  if (!m_strCtrl1.empty() || g_PrgMode.m_cDqvMainMode != 0) return false;
  // The output records the external characters of its lines, the fit
  // does not: only where the table records none.
  if (m_bReplay) {
    const int state = g_GaijiTbl.GetLoadState();
    if (state != CGaijiTable::kNotOpened && state != CGaijiTable::kNoName) return false;
  }
  return true;
}

void CLineComposer::LoopState(KeptLine* line, size_t start, double spacing, bool hasSpacing,
                              bool keepListed, bool forced) const {
  line->start = start;
  line->entryLen = m_CurLlen;
  line->entryChars = m_nCharCnt;
  line->startLen = m_dStartLen;
  line->pieceOfs = m_dPieceOfs;
  line->limit = m_Llimit;
  line->tolerance = m_dTolerance;
  line->charAdv = m_dCharAdv;
  line->charAcross = m_dCharAcross;
  line->entryHigh = m_dRunHigh;
  line->spacing = spacing;
  line->dir = m_cDir;
  line->runDir = m_cRunDir;
  line->hasSpacing = hasSpacing;
  line->tumeLimited = m_bTumeLimited;
  line->keepListed = keepListed;
  line->forced = forced;
  line->inRun = m_bInRun;
  line->giveUp = m_bNoBreakGiveUp;
  line->chkLast = g_PrgMode.m_nChkLastChar;
}

size_t CLineComposer::KeptSetupIndex() {
  std::vector<KeptSetup>& setups = m_pKept->setups;
  size_t& count = m_pKept->setupCount;
  for (size_t i = count; i-- > 0;) {
    const KeptSetup& s = setups[i];
    if (s.style == m_pStyle && s.font == m_strFont && SamePitch(s.pitch, g_PitchSettings)) return i;
  }
  if (count == setups.size()) setups.emplace_back();
  KeptSetup& s = setups[count];
  s.pitch = g_PitchSettings;
  s.font = m_strFont;
  s.style = m_pStyle;
  return count++;
}

void CLineComposer::Keep(KeptLine& line, size_t breakPos, size_t consumedLF) {
  line.setup = KeptSetupIndex();
  line.breakPos = breakPos;
  line.consumedLF = consumedLF;
  line.len = m_CurLlen;
  line.chars = m_nCharCnt;
  line.runHigh = m_dRunHigh;
  line.highChars = m_nHighChars;
  line.crossLen = m_dCrossLen;
  line.crossStarted = m_bCrossStarted;
  line.lfUsed = m_nLFUsed != 0;
  line.rightAlignMark = m_bRightAlignMark;
  line.emptyPiece = m_bEmptyPiece;
  line.inRunAfter = m_bInRun;
  line.giveUpAfter = m_bNoBreakGiveUp;
  line.chkLastAfter = g_PrgMode.m_nChkLastChar;
  line.skips = m_Skips;
  m_pKept->lines.push_back(std::move(line));
}

bool CLineComposer::TakeKept(const KeptLine& state, size_t* breakPos, size_t* consumedLF) {
  std::vector<KeptLine>& lines = m_pKept->lines;
  auto same = [&](const KeptLine& k) {
    return k.start == state.start && k.entryLen == state.entryLen &&
           k.entryChars == state.entryChars && k.startLen == state.startLen &&
           k.pieceOfs == state.pieceOfs && k.limit == state.limit &&
           k.tolerance == state.tolerance && k.charAdv == state.charAdv &&
           k.charAcross == state.charAcross && k.entryHigh == state.entryHigh &&
           k.spacing == state.spacing && k.dir == state.dir && k.runDir == state.runDir &&
           k.hasSpacing == state.hasSpacing && k.tumeLimited == state.tumeLimited &&
           k.keepListed == state.keepListed && k.forced == state.forced &&
           k.inRun == state.inRun && k.giveUp == state.giveUp && k.chkLast == state.chkLast;
  };
  // The output takes the lines in the order the fit composed them; a line
  // that begins elsewhere is looked for among them all.
  size_t i = m_pKept->next;
  if (i >= lines.size() || !same(lines[i])) {
    for (i = 0; i < lines.size() && !same(lines[i]); ++i) {
    }
    if (i == lines.size()) return false;
  }
  const KeptLine& k = lines[i];
  const KeptSetup& s = m_pKept->setups[k.setup];
  if (s.style != m_pStyle || s.font != m_strFont || !SamePitch(s.pitch, g_PitchSettings))
    return false;
  m_pKept->next = i + 1;
  *breakPos = k.breakPos;
  *consumedLF = k.consumedLF;
  m_CurLlen = k.len;
  m_nCharCnt = k.chars;
  m_dRunHigh = k.runHigh;
  m_nHighChars = k.highChars;
  m_dCrossLen = k.crossLen;
  m_bCrossStarted = k.crossStarted;
  m_nLFUsed = k.lfUsed ? 1 : 0;
  m_bRightAlignMark = k.rightAlignMark;
  m_bEmptyPiece = k.emptyPiece;
  m_bInRun = k.inRunAfter;
  m_bNoBreakGiveUp = k.giveUpAfter;
  g_PrgMode.m_nChkLastChar = k.chkLastAfter;
  m_Skips = k.skips;
  return true;
}
