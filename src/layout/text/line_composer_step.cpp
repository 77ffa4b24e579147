// The line step of the composer (NextLine) in its parts: the line's
// start, the room of the line, and for each character of the loop the
// escape or character at its position, the no-break run past the line's
// end, the break test, the break with the kinsoku step and the text going
// on after another text's line; then the line's end. The steps share the
// state of the line (LineState) and are compiled into NextLine.
#include <algorithm>
#include <limits>

#include "control/prg_mode.h"
#include "control/run_state.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/kept_lines.h"
#include "layout/text/kinsoku.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "measure/pitch_char.h"
#include "measure/pitch_table.h"
#include "util/char_util.h"

namespace {

// Lengths closer than this are equal (rounding of summed pitches).
constexpr double kEps = 1e-9;

// Marker bytes of the spacing codes whose value is absolute (millimetres).
bool IsAbsoluteCode(unsigned char marker) {
  return marker == 0xFE || marker == 0xFD || marker == 0x85;
}

const std::string kYen = "￥";

}  // namespace

// The state of the line NextLine composes, which its steps share: the
// call's arguments; where the line starts and what stood there (a line
// that is not kept starts again in that state); the room of the line; and
// where the character loop stands, with the character set last.
struct CLineComposer::LineState {
  LineState(std::string_view t, const std::string& p, int* ps, int* e, int m)
      : text(t), prefix(p), pos(ps), end(e), mode(m) {}
  const std::string_view text;
  const std::string& prefix;
  int* pos;
  int* end;
  int mode;

  // The line's start (StartLine).
  double entryLen = 0.0;
  bool laterPiece = false;
  size_t start = 0;
  bool pieceMode = false;
  size_t knownBreak = kNoBreak;
  bool lineBegins = false;

  // The room of the line (SetLineRoom).
  double spacing = 0.0;
  bool hasSpacing = false;
  bool forced = false;
  bool inStyleAtEntry = false;
  bool keepListed = false;

  // The character loop.
  size_t i = 0;
  size_t breakPos = 0;
  size_t consumedLF = 0;
  size_t prevChar = 0;
  // The first line of a text going on after another text's line: where
  // the character (or run set across the line) before the current one
  // begins, and the length and characters of the line before it.
  size_t prevUnit = 0;
  double prevLenBefore = 0.0;
  int prevCntBefore = 0;
  // The last of those units that may begin a line (kinsoku), with the
  // same and the length of the runs set across the line before it.
  size_t headUnit = 0;
  double headLenBefore = 0.0;
  int headCntBefore = 0;
  double headCrossBefore = 0.0;
  bool lineHasChar = false;
  // The open no-break run: where it began, the length and count there. A
  // run open at the line start is one that was given up.
  bool inRunAtEntry = false;
  bool giveUpAtEntry = false;
  size_t specRunAtEntry = 0;
  size_t specDoneAtEntry = 0;
  bool runKept = false;
  size_t runStart = 0;
  double runLen = 0.0;
  int runCount = 0;
  bool atRunStartOfLine = false;
  // The last run closed on this line: where its closing mark stands and
  // ends (kNoBreak: none) and whether it was kept whole; and where the
  // open run's line goes back to at most, past the run closed before it.
  size_t closedRunMark = kNoBreak;
  size_t closedRunEnd = kNoBreak;
  bool closedRunKept = false;
  size_t runFloor = 0;
  bool inStyle = false;
  // Kept here: the character loop tests them for every character.
  int userSplit = -1;
  int userResume = -1;
  bool specStyle = false;
  bool extras = false;
  double runTolerance = 0.0;
  double lineTolerance = 0.0;
  bool cross = false;
  bool unitSteps = false;
  bool joined = false;
  // The state of a run set across the line before its first character,
  // for a break before it.
  double crossHighBefore = 0.0;
  double crossLenBefore = 0.0;

  // The character set last (SetChar): inside a value-dependent style run,
  // where it begins, its advance along the line, and whether it goes on a
  // run set across the line begun before it.
  bool inSpecRun = false;
  size_t charStart = 0;
  double adv = 0.0;
  bool crossOn = false;
};

int CLineComposer::NextLine(std::string_view text, const std::string& prefix, int* pos, int* end,
                            int mode) {
  LineState ln(text, prefix, pos, end, mode);
  if (const int r = StartLine(ln); r != kLineGoesOn) return r;
  SetLineRoom(ln);
  // A line that begins in the state a line of the fit began in is taken
  // as the fit composed it (KeepLines, ReplayLines).
  KeptLine kept;
  const bool keeping = m_pKept && MayKeep(ln.extras, ln.joined);
  if (keeping) LoopState(&kept, ln.start, ln.spacing, ln.hasSpacing, ln.keepListed, ln.forced);
  bool taken = false;
  if (keeping && m_bReplay) {
    // (Filled through copies: the line's state never has its address
    // taken, so the compiler keeps it in registers as the locals it was;
    // in memory it cost BM_ComposeJapaneseText 8 % more.)
    size_t breakPos = ln.breakPos;
    size_t consumedLF = ln.consumedLF;
    taken = TakeKept(kept, &breakPos, &consumedLF);
    ln.breakPos = breakPos;
    ln.consumedLF = consumedLF;
  }
  while (!taken) {
    int result = 0;
    LoopStep step = ReadEscape(ln, &result);
    if (step == LoopStep::kChar) step = SetChar(ln, &result);
    if (step == LoopStep::kChar) step = CheckNoBreakRun(ln, &result);
    if (step == LoopStep::kChar && PassesLineEnd(ln)) step = BreakLine(ln, &result);
    if (step == LoopStep::kNext) continue;
    if (step == LoopStep::kBreak) break;
    if (step == LoopStep::kReturn) return result;
    CharStays(ln);
  }
  if (keeping && !m_bReplay) Keep(kept, ln.breakPos, ln.consumedLF);
  return EndLine(ln);
}

void CLineComposer::RestartLine(const LineState& ln) {
  if (!m_InlineMarks.empty()) RewindInline(ln.start);
  m_bInRun = ln.inRunAtEntry;
  m_bNoBreakGiveUp = ln.giveUpAtEntry;
  m_nSpecRun = ln.specRunAtEntry;
  m_nSpecDone = ln.specDoneAtEntry;
}

int CLineComposer::StyleMarksIn(std::string_view text, size_t from, size_t to,
                                bool inStyle) const {
  int marks = 0;
  for (size_t i = from; i < to && i < text.size();) {
    size_t len = 0;
    const int esc = IsEscLead(text[i]) ? Escape(text, i, &len, inStyle) : kEscNone;
    if (esc == kEscStyle || esc == kEscStyleEnd) {
      ++marks;
      inStyle = esc == kEscStyle;
    }
    i += esc != kEscNone && len > 0 ? len : std::max<size_t>(MbCharLen(text, i), 1);
  }
  return marks;
}

bool CLineComposer::PastSqueezeRoom(bool joined) const {
  const double pass = m_CurLlen - m_Llimit;
  if (pass <= kEps) return false;
  // The converter squeezes a line over the gaps between its characters,
  // a line cut into pieces (at inline style changes) over the gaps inside
  // its pieces only, and draws a piece of one character at its full
  // width: at most half a character (of the line's mean) in each of those
  // gaps. A line of one character, or of pieces of one character each,
  // has none.
  const int pieces = m_nJoinPiecesClosed + m_nJoinPulledCuts +
                     (m_nCharCnt > m_nJoinPieceStart ? 1 : 0);
  const bool gapsOnly = m_nCharCnt > 0 && (pieces > 1 || m_nCharCnt == 1);
  // Other lines pass by the tolerance; a text going on after another
  // text's line by at most half of its own run.
  if (!joined && !gapsOnly) return false;
  const double own = m_CurLlen - m_dStartLen - m_dCallCross;
  double most = joined ? own / 2 : pass;
  if (gapsOnly) most = std::min(most, std::max(m_nCharCnt - pieces, 0) * own / m_nCharCnt / 2);
  return pass > most + kEps;
}

int CLineComposer::StartLine(LineState& ln) {
  const std::string_view& text = ln.text;
  int* const pos = ln.pos;
  int* const end = ln.end;
  double& entryLen = ln.entryLen;
  size_t& knownBreak = ln.knownBreak;
  entryLen = m_CurLlen;
  m_dPieceOfs = entryLen - m_dStartLen;
  ln.laterPiece = m_bPieceNext;
  const bool laterPiece = ln.laterPiece;
  if (!m_bPieceNext) m_bSplitLine = false;
  m_bPieceNext = false;
  m_bEmptyPiece = false;
  m_dPieceShift = m_dPieceGrow = m_dLineGrow = 0.0;
  m_dPieceTrail = 0.0;
  m_bCrossFitted = false;
  m_nLineNo = m_CurLno;
  m_bCrossStarted = false;
  m_dCrossLen = 0.0;
  m_nLFUsed = 0;
  m_nLastLine = 0;
  m_bEndsAtMarks = false;
  m_bRightAlignMark = false;
  m_Skips.clear();
  m_InlineMarks.clear();
  ln.start = static_cast<size_t>(std::max(*pos, 0));
  const size_t start = ln.start;
  // Output in the Dqv mode cuts a line into pieces where the font changes.
  ln.pieceMode = ln.mode == 1 && g_PrgMode.m_cDqvMode != 0 && m_flgDiffFont != 0 &&
                 m_pItem->GetNameFlag() == 0;
  const bool pieceMode = ln.pieceMode;
  m_nCharClass = 0;
  m_bFontPieces = pieceMode;
  if (g_PrgMode.m_cDqvMode == 1 && g_PTbl.GetFontType() == 1) {
    m_dLineHigh = 0.0;
    *pos = static_cast<int>(std::min(start, text.size()));
    return WholeText(text, pos, end, pieceMode);
  }
  if (m_pItem->GetChgFlags() != 0) {
    if (const int r = HostQuery(text, pos, end); r >= 0) return r;
  }
  if (start >= text.size() && m_nRubyState == 0) {
    *pos = *end = static_cast<int>(text.size());
    return kDone;
  }
  if (start == 0 && m_pItem->GetUserType() == 1 && UserSplit(text) < 0) return -1;
  // Font pieces end where the whole line ends, found at the line's first
  // piece.
  knownBreak = kNoBreak;
  bool& lineBegins = ln.lineBegins;
  lineBegins = !laterPiece;
  if (pieceMode) {
    lineBegins = m_nPieceBreak == kNoBreak || start < m_nPieceLineStart || start >= m_nPieceBreak;
    if (lineBegins) FindPieceBreak(text, ln.prefix, start, true);
    knownBreak = m_nPieceBreak;
  } else if (ln.mode == 1 && (!m_strCtrl1.empty() || g_PrgMode.m_cDqvMainMode)) {
    // A line cut into pieces at inline style changes or labels ends where
    // the fit, composing it whole, ended it (a no-break run, kinsoku and
    // the limits seen over the whole line), found at its first piece.
    if (!laterPiece) {
      m_nPieceBreak = kNoBreak;
      if ((!m_strCtrl1.empty() && text.find(m_strCtrl1, start) != std::string_view::npos) ||
          (g_PrgMode.m_cDqvMainMode && text.find(kYen, start) != std::string_view::npos))
        FindPieceBreak(text, ln.prefix, start, false);
    }
    knownBreak = m_nPieceBreak;
  }
  if (knownBreak != kNoBreak && m_bPieceLineWraps) {
    // The line, composed whole, had no room after the related text and
    // moved to the line start below: so does its first piece.
    m_bPieceLineWraps = false;
    if (m_bGroup) {
      // (The line's start has not yet cleared the wrap of the line before.)
      m_bGroupWrapped = false;
      if (GroupWrap()) entryLen = m_CurLlen;
    } else if (ContWrap()) {
      entryLen = m_CurLlen;
    }
  }
  if (lineBegins) {
    m_nEndsText = knownBreak == kNoBreak ||
                          (knownBreak + m_nPieceBreakLF < text.size() && !m_bPieceEndsAtMarks)
                      ? 0
                  : m_nPieceBreakLF != 0 ? 1
                                         : 2;
    m_dRunHigh = 0.0;
    m_dLineHigh = knownBreak != kNoBreak ? m_dPieceLineHigh : 0.0;
    // The pieces of a line count the characters (and the pieces holding
    // any) before them; a new line starts afresh.
    m_nCharsBefore = m_nRunsBefore = 0;
    m_dCrossBefore = 0.0;
    // A line of font pieces that has no room across where it stands goes
    // on whole in the next column or area, as the fit set it, before any
    // piece of it is written.
    if (pieceMode && knownBreak != kNoBreak && !m_bPieceLineRoom && !g_PrgMode.m_nOverflowMark) {
      m_nPieceBreak = kNoBreak;  // found again where the line goes on
      return NoRoomAcross(start, m_dAcrossUsed, entryLen, pos, end);
    }
  } else {
    m_nCharsBefore += m_nCharCnt;  // the characters of the call before
    if (m_nCharCnt > 0) ++m_nRunsBefore;
    m_dCrossBefore += m_dCallCross;
  }
  m_nCharCnt = 0;
  m_dCallCross = 0.0;
  m_nJoinPiecesClosed = m_nJoinPieceStart = 0;
  if (g_PrgMode.m_nChkLastChar != 0) g_PrgMode.m_nChkLastChar = 1;
  if (m_bGroup) GroupLineStart();
  return kLineGoesOn;
}

void CLineComposer::SetLineRoom(LineState& ln) {
  const size_t start = ln.start;
  double spacing = 0.0;
  const bool hasSpacing = m_pStyle->GetCharSpacing(&spacing, 0) != 0;
  ln.spacing = spacing;
  ln.hasSpacing = hasSpacing;
  ln.forced = g_PrgMode.m_nOverflowMark != 0;
  ln.inStyleAtEntry = (m_nStyleState & 0xFF) != 0;
  // HENKEI: the characters of the HENKEIFILE list (set turned, such as
  // long vowel marks in vertical writing) advance by the character's
  // extent across where the deformation makes it differ from the advance.
  ln.keepListed = g_nCharListState == 1 && (m_pItem->GetFlags() & CStdItem::kHenkei) != 0;

  if (start == 0 && !ln.prefix.empty()) {
    m_CurLlen +=
        GetStrPitch(ln.prefix, 0, ln.prefix.size(), m_strFont.c_str(), m_cRunDir) * m_dCharAdv;
    // Every character of the prefix is written with the line and takes its
    // gap when the line is spread.
    m_nCharCnt += CountMbChars(ln.prefix);
  }

  ln.i = start;
  ln.breakPos = 0;
  ln.consumedLF = 0;
  ln.prevChar = start;
  ln.prevUnit = start;
  ln.prevLenBefore = m_CurLlen;
  ln.prevCntBefore = m_nCharCnt;
  ln.headUnit = start;
  ln.headLenBefore = m_CurLlen;
  ln.headCntBefore = m_nCharCnt;
  ln.headCrossBefore = 0.0;
  ln.lineHasChar = false;
  ln.inRunAtEntry = m_bInRun;
  ln.giveUpAtEntry = m_bNoBreakGiveUp;
  ln.specRunAtEntry = m_nSpecRun;
  ln.specDoneAtEntry = m_nSpecDone;
  ln.runKept = false;
  ln.runStart = 0;
  ln.runLen = 0.0;
  ln.runCount = 0;
  ln.atRunStartOfLine = false;
  ln.closedRunMark = kNoBreak;
  ln.closedRunEnd = kNoBreak;
  ln.closedRunKept = false;
  ln.runFloor = start;
  ln.inStyle = ln.inStyleAtEntry;
  ln.userSplit = m_nUserSplit;
  ln.userResume = m_nUserResume;
  ln.specStyle = m_bSpecStyle;
  // A copy that measures a line for its pieces counts the pieces that hold
  // characters: a piece begins at an inline style change or a style label
  // away from the line's start and, in the piece mode, where the font
  // class changes (CutRun).
  m_nLineRuns = m_nRunChars = 0;
  ln.extras = ln.userSplit >= 0 || ln.specStyle || ln.pieceMode || ln.knownBreak != kNoBreak ||
              m_bCountRuns;

  // A line whose break is known (font pieces) ends there and is not
  // tested against the limits. A line with a squeeze limit per gap is
  // tested where it passes the limit at all, others where they pass it by
  // more than the tolerance.
  constexpr double kNever = std::numeric_limits<double>::infinity();
  ln.runTolerance = ln.knownBreak != kNoBreak ? kNever : m_dTolerance + kEps;
  ln.lineTolerance = ln.knownBreak != kNoBreak ? kNever : m_bTumeLimited ? kEps : ln.runTolerance;
  // The characters are set across the line (an inline T or Y); with the
  // HENKEI characters, the rarer ways a character advances.
  ln.cross = m_cRunDir != m_cDir;
  ln.unitSteps = ln.keepListed || ln.cross;
  // The tallest across of the line so far (TakeHigh).
  m_nHighChars = 0;
  // The first line of a text that goes on after another text's line
  // passes the line's end by at most half of its own run (the writer
  // squeezes the run back into the room left): a half-width character
  // after a full line begins the next line.
  ln.joined = ln.knownBreak == kNoBreak && StartsAfterOtherText();
  ln.crossHighBefore = 0.0;
  ln.crossLenBefore = 0.0;
}

CLineComposer::LoopStep CLineComposer::ReadEscape(LineState& ln, int* result) {
  const std::string_view& text = ln.text;
  const size_t start = ln.start;
  const size_t knownBreak = ln.knownBreak;
  size_t& i = ln.i;
  size_t& breakPos = ln.breakPos;
  size_t& consumedLF = ln.consumedLF;
  bool& runOpen = m_bInRun;
  if (i >= text.size()) {
    breakPos = text.size();
    return LoopStep::kBreak;
  }
  bool& inSpecRun = ln.inSpecRun;
  inSpecRun = false;
  if (ln.extras) {
    if (i >= knownBreak) {
      breakPos = knownBreak;
      consumedLF = m_nPieceBreakLF;
      m_nLFUsed = m_nPieceLFUsed;
      // A later piece that ends before its first character (the line
      // ends right after the change that began it): what it opened goes
      // on at the next line.
      if (ln.laterPiece && !ln.lineHasChar) m_bEmptyPiece = true;
      return LoopStep::kBreak;
    }
    if (ln.userSplit >= 0 && static_cast<int>(i) == ln.userSplit && i > start) {
      // The two parts of a user item stand on two lines; the blanks
      // between them are placeholders, consumed with the break.
      breakPos = i;
      consumedLF = static_cast<size_t>(ln.userResume) - i;
      return LoopStep::kBreak;
    }
    // A value-dependent style run is text, whatever marks it holds.
    inSpecRun = ln.specStyle && SpecStyleRun(text, i) != 0;
  }
  size_t len = 0;
  const int esc = inSpecRun || !IsEscLead(text[i]) ? kEscNone : Escape(text, i, &len, ln.inStyle);
  if (esc == kEscLF) {
    breakPos = i;
    consumedLF = len;
    m_nLFUsed = 1;
    return LoopStep::kBreak;
  }
  if (esc == kEscNoBreak || esc == kEscNoBreak2) {
    if (!runOpen) {
      runOpen = true;
      // A NOTBREAK2 run after one that was given up is broken like text;
      // its closing mark clears the give-up.
      ln.runKept = !m_bNoBreakGiveUp;
      ln.runStart = i;
      ln.runLen = m_CurLlen;
      ln.runCount = m_nCharCnt;
      ln.atRunStartOfLine = !ln.lineHasChar;
      ln.runFloor = ln.closedRunEnd != kNoBreak ? ln.closedRunEnd : ln.start;
    } else {
      runOpen = false;
      ln.closedRunMark = i;
      ln.closedRunEnd = i + len;
      ln.closedRunKept = ln.runKept;
      ln.runKept = false;
      m_bNoBreakGiveUp = false;
    }
    m_Skips.emplace_back(static_cast<int>(i), static_cast<int>(i + len));
    i += len;
    return LoopStep::kNext;
  }
  if (esc == kEscRightAlign) {
    // Not measured; it stays in the text, and the writer, told of it,
    // aligns the line and drops it.
    m_bRightAlignMark = true;
    i += len;
    return LoopStep::kNext;
  }
  // Output: the rest of the line after an inline style change, or after
  // a style label of the Dqv main mode, follows as a new piece with its
  // own tags. A line that has no room across here goes on whole in the
  // next column or area, as the fit set it, before any piece is written.
  if (esc >= kEscLabel && m_nMode == 1 && i != start &&
      (esc >= kEscStyle || (IsStyleLabel(esc - kEscLabel) && m_nCharCnt > 0))) {
    if (!m_bSplitLine && !ln.forced && !ln.pieceMode) {
      bool room = m_bPieceLineRoom;
      if (knownBreak != kNoBreak) {
        m_dSplitLen = m_dPieceLineLen;
        m_nSplitChars = m_nPieceLineChars;
        m_dSplitCross = m_dPieceLineCross;
        m_bSplitMark = m_bPieceLineMark;
        m_nSplitRuns = m_nPieceLineRuns;
        m_bSplitLast = m_nEndsText != 0;
        m_bSplitLF = m_nPieceLFUsed != 0;
      } else {
        room = MeasureSplitLine(text, i, false);
      }
      if (!room) {
        RestartLine(ln);
        *result = NoRoomAcross(start, m_dAcrossUsed, ln.entryLen, ln.pos, ln.end);
        return LoopStep::kReturn;
      }
    } else if (!m_bSplitLine) {
      MeasureSplitLine(text, i, ln.pieceMode);
    }
    TakeHigh();
    // The line's pieces stand across as the whole line does.
    if (m_dLineHigh <= 0.0) m_dLineHigh = std::max(m_dRunHigh, m_dSplitHigh);
    m_bSplitLine = m_bPieceNext = true;
    if (ln.hasSpacing && m_nCharCnt > 0) m_dPieceTrail = ln.spacing;
    *ln.pos = *ln.end = static_cast<int>(i);
    *result = kPiece;
    return LoopStep::kReturn;
  }
  if (esc == kEscStyle || esc == kEscStyleEnd) {
    TakeHigh();
    if (m_bCountRuns && i != start) CutRun();
    if (m_nCharCnt > m_nJoinPieceStart) ++m_nJoinPiecesClosed;
    m_nJoinPieceStart = m_nCharCnt;
    MarkInline(i);
    if (esc == kEscStyle) {
      // An inline style closed right before the line ended (at a line
      // feed) has its closing tags still pending: they go before this
      // opening's, or the next line would keep the closed style's values.
      std::string closing;
      if (m_nPendingTags == 2) closing.swap(m_strTagOff);
      const size_t c1 = m_strCtrl1.size();
      ApplyStyleCommands(text.substr(i + c1, len - c1 - m_strCtrl2.size()));
      if (!closing.empty()) m_strTagOn.insert(0, closing);
      ln.inStyle = true;
      m_nPendingTags = m_nMode == 1 ? 1 : 0;
    } else {
      RestoreStyle();
      ln.inStyle = false;
      m_nPendingTags = m_nMode == 1 ? 2 : 0;
    }
    ln.cross = m_cRunDir != m_cDir;
    ln.unitSteps = ln.keepListed || ln.cross;
    m_Skips.emplace_back(static_cast<int>(i), static_cast<int>(i + len));
    i += len;
    return LoopStep::kNext;
  }
  if (esc >= kEscLabel && esc < kEscStyle) {
    // Inline label of the Dqv main mode.
    const int n = esc - kEscLabel;
    if (IsCharLabel(n)) {
      // An external character (外字) or characters set as one (連文字): one
      // character of the current size, its em blank in the output.
      m_CurLlen += m_dCharAdv;
      ++m_nCharCnt;
      ln.lineHasChar = true;
    } else {
      TakeHigh();
      if (m_bCountRuns && i != start && IsStyleLabel(n)) CutRun();
      if (IsStyleLabel(n)) {
        // (The style before it, for a break before the label.)
        MarkInline(i);
        // The output cuts the line into pieces here, as at an inline
        // style change.
        if (m_nCharCnt > m_nJoinPieceStart) ++m_nJoinPiecesClosed;
        m_nJoinPieceStart = m_nCharCnt;
      }
      ApplyLabel(n, text.substr(i + kYen.size()));
    }
    m_Skips.emplace_back(static_cast<int>(i), static_cast<int>(i + len));
    i += len;
    return LoopStep::kNext;
  }
  return LoopStep::kChar;
}

CLineComposer::LoopStep CLineComposer::SetChar(LineState& ln, int* result) {
  const std::string_view& text = ln.text;
  const size_t start = ln.start;
  const bool pieceMode = ln.pieceMode;
  const double entryLen = ln.entryLen;
  size_t& i = ln.i;
  double pitch = 0.0;
  size_t clen = 1;
  GetCharPitch(text, i, m_strFont.c_str(), m_cRunDir, &pitch, &clen);
  if (clen == 0) clen = 1;
  if (ln.extras) {
    // Font pieces: cut here (the output), or counted (a copy measuring
    // the line). A spacing code (its length differs from the
    // character's) keeps the piece it stands in.
    const bool fontCut = pieceMode || (m_bCountRuns && m_bCountFontRuns);
    if (fontCut && clen == MbCharLen(text, i)) {
      const int cls = CharClass(text, i, clen);
      if (i != start && FontSwitch(m_nPrevClass, cls)) {
        if (pieceMode) {
          TakeHigh();
          m_bTip = 1;
          m_dTiplen = m_CurLlen - entryLen;
          m_dTiplenTotal = entryLen;
          m_nTipCnt = m_nCharCnt;
          if (ln.hasSpacing && m_nCharCnt > 0) m_dPieceTrail = ln.spacing;
          *ln.pos = *ln.end = static_cast<int>(i);
          *result = kPiece;
          return LoopStep::kReturn;
        }
        CutRun();
      }
      if (pieceMode && m_nCharClass == 0) m_nCharClass = cls;
      m_nPrevClass = cls;
    }
    if (ln.inSpecRun) m_nSpecDone += clen;
  }
  const bool absolute = clen == 2 && IsAbsoluteCode(static_cast<unsigned char>(text[i]));
  double adv = absolute ? pitch : pitch * m_dCharAdv;
  double crossAt = -1.0;
  // A run set across the line counts as one character along it.
  bool crossOn = false;
  if (ln.unitSteps) {
    if (ln.keepListed && !absolute && m_dCharAdv != m_dCharAcross &&
        g_CharList.SearchVal(text.substr(i, clen)))
      adv = pitch * m_dCharAcross;
    if (ln.cross) {
      // A run set across the line (an inline T in a horizontal line, Y in
      // a vertical one) takes one character's extent across along the
      // line, however many characters it holds. Its characters stand
      // along the run, from the piece's start.
      crossAt = m_dPieceOfs + m_dCrossLen;
      ln.crossHighBefore = m_dRunHigh;
      ln.crossLenBefore = m_dCrossLen;
      m_dCrossLen += adv;
      if (m_dCrossLen > m_dRunHigh) m_dRunHigh = m_dCrossLen;
      crossOn = m_bCrossStarted;
      if (crossOn) --m_nCharCnt;  // counted once, at its first character
      adv = crossOn ? 0.0 : m_dCharAcross;
      m_dCallCross += adv;
      m_bCrossStarted = true;
    }
  }
  const size_t charStart = i;
  if (m_nMode == 1 && clen >= 2 && !absolute)
    m_pItem->MarkGaiji(charStart, clen, crossAt >= 0.0 ? crossAt : m_CurLlen - m_dStartLen,
                       m_nCharCnt);
  i += clen;
  m_CurLlen += adv;
  ++m_nCharCnt;
  ln.lineHasChar = true;
  ln.charStart = charStart;
  ln.adv = adv;
  ln.crossOn = crossOn;
  return LoopStep::kChar;
}

CLineComposer::LoopStep CLineComposer::CheckNoBreakRun(LineState& ln, int* result) {
  const size_t start = ln.start;
  const size_t runStart = ln.runStart;
  bool& runOpen = m_bInRun;
  if (runOpen && ln.runKept && m_CurLlen - m_Llimit > ln.runTolerance) {
    // A NOTBREAK run past the line end does not fit; set under the
    // overflow mark, after its record's report, it goes to the next line
    // whole, or is broken like text when it is longer than a line, as a
    // NOTBREAK2 run is. A run that begins the text after another
    // text's line goes to the line below first, where it has the
    // whole line.
    if (ln.atRunStartOfLine && ln.runCount == 0 && runStart <= start && StartsAfterOtherText()) {
      const double at = m_CurLlen;
      m_CurLlen = ln.runLen;
      if (((m_bGroup || m_bGroupProbe) && GroupWrap()) || (m_bContStart && ContWrap())) {
        m_pItem->UnmarkGaijiFrom(runStart);
        while (!m_Skips.empty() && m_Skips.back().first >= static_cast<int>(runStart))
          m_Skips.pop_back();
        m_nCharCnt = 0;
        ln.i = runStart;  // its opening mark is read again
        runOpen = false;
        ln.lineHasChar = false;
        ln.joined = false;
        return LoopStep::kNext;
      }
      m_CurLlen = at;
    }
    if (!m_bNotBreak2 && !ln.forced) {
      RestartLine(ln);
      *ln.pos = *ln.end = static_cast<int>(start);
      m_CurLlen = ln.entryLen;
      *result = kNoFit;
      return LoopStep::kReturn;
    }
    if (ln.atRunStartOfLine) {
      // Longer than a line: this run is broken like text.
      m_bNoBreakGiveUp = true;
      ln.runKept = false;
    } else {
      // The run goes to the next line whole.
      runOpen = false;
      BreakBeforeRun(ln);
      return LoopStep::kBreak;
    }
  }
  return LoopStep::kChar;
}

bool CLineComposer::PassesLineEnd(const LineState& ln) const {
  const bool runOpen = m_bInRun;
  const bool joined = ln.joined;
  // After another text's line only the text's own characters can be
  // squeezed back into the room left: a run set across the line, drawn
  // whole, does not pass the line's end there.
  // (A line whose break is known, a piece of one composed whole, is not
  // tested.) Under the overflow mark a line takes at least its first
  // character, so that a text that does not fit is set although it does
  // not, as its record's overflow was reported.
  if (ln.forced && m_nCharCnt <= 1 && !ln.joined) return false;
  return !(runOpen && ln.runKept) &&
         (m_CurLlen - m_Llimit > ln.lineTolerance ||
          (m_CurLlen - m_Llimit > kEps && ln.knownBreak == kNoBreak && PastSqueezeRoom(joined)) ||
          (joined && ln.cross && !ln.crossOn && m_CurLlen - m_Llimit > kEps)) &&
         !(m_bTumeLimited && SqueezeAllowed());
}

CLineComposer::LoopStep CLineComposer::BreakLine(LineState& ln, int* result) {
  const std::string_view& text = ln.text;
  const size_t start = ln.start;
  const size_t charStart = ln.charStart;
  const double adv = ln.adv;
  const bool cross = ln.cross;
  const bool crossOn = ln.crossOn;
  const bool hasSpacing = ln.hasSpacing;
  const double spacing = ln.spacing;
  size_t& breakPos = ln.breakPos;
  size_t& consumedLF = ln.consumedLF;
  m_CurLlen -= adv;
  --m_nCharCnt;
  if (cross && crossOn) {
    ++m_nCharCnt;  // not counted
  } else if (cross) {
    // The run begins after the break, on the next line (or on this
    // line, set again after a move to the line below).
    m_bCrossStarted = false;
    m_dCrossLen = ln.crossLenBefore;
    m_dRunHigh = ln.crossHighBefore;
    m_dCallCross -= adv;
  }
  size_t kept = charStart;
  double keptLen = m_CurLlen;
  if ((charStart <= start || m_nCharCnt == 0) && StartsAfterOtherText()) {
    kept = KeepLineHead(text, charStart);
    if (kept > charStart) {
      keptLen += adv + (hasSpacing ? spacing : 0.0);
      for (size_t k = ln.i; k < kept;) {
        double p = 0.0;
        size_t n = 1;
        GetCharPitch(text, k, m_strFont.c_str(), m_cRunDir, &p, &n);
        keptLen += p * m_dCharAdv + (hasSpacing ? spacing : 0.0);
        k += std::max<size_t>(n, 1);
      }
      // Kept only where they begin inside the line (the writer squeezes
      // them into the room left); after a full line the text begins
      // on the next line.
      if (m_Llimit - m_CurLlen <= kEps) kept = charStart;
    }
  }
  if (kept > charStart) {
    // A character that may not begin a line stays after the text
    // before, at the end of its line.
    m_nCharCnt += static_cast<int>(CountMbChars(text.substr(charStart, kept - charStart)));
    m_CurLlen = keptLen;
    breakPos = kept;
    if (m_bGroup) m_pItem->GetGroupUsedLen(m_dColOfs + m_Llimit, m_cDir);
    size_t lfLen = 0;
    if (breakPos < text.size() && Escape(text, breakPos, &lfLen, false) == kEscLF) {
      consumedLF = lfLen;
      m_nLFUsed = 1;
    }
    return LoopStep::kBreak;
  }
  if ((charStart <= start || m_nCharCnt == 0) &&
      (((m_bGroup || m_bGroupProbe) && GroupWrap()) || (m_bContStart && ContWrap()))) {
    // The item before filled the line: the text begins on the next.
    m_pItem->UnmarkGaijiFrom(charStart);
    ln.i = charStart;
    ln.lineHasChar = false;
    ln.joined = false;
    return LoopStep::kNext;
  }
  if ((charStart <= start || m_nCharCnt == 0) && m_dPieceOfs > kEps) {
    // A later piece of the line (after an inline style change or a
    // font switch) whose first character has no room: the line ends
    // where the piece's text begins, and what the piece opened (its
    // style, its tags) goes on at the next line.
    m_pItem->UnmarkGaijiFrom(charStart);
    breakPos = charStart;
    m_bEmptyPiece = true;
    return LoopStep::kBreak;
  }
  if (charStart <= start || m_nCharCnt == 0) {
    // Not even one character fits: an empty line, which the caller
    // reports as no progress.
    m_pItem->UnmarkGaijiFrom(charStart);
    RestartLine(ln);
    *ln.pos = *ln.end = static_cast<int>(start);
    *result = kLine;
    return LoopStep::kReturn;
  }
  return KinsokuBreak(ln, result);
}

// The markup of the line being broken and the widths of its characters, as
// the composer set them, for the line-end rules: a line that holds markup
// (inline styles, labels, marks) is broken where its characters say.
class CLineComposer::LineMarkup final : public CLineMarkup {
 public:
  LineMarkup(const CLineComposer& composer, std::string_view text, size_t charStart, bool inStyle)
      : m_c(composer), m_text(text), m_charStart(charStart), m_inStyle(inStyle) {}

  size_t MarkupAt(size_t i) const override {
    if (i >= m_text.size()) return 0;
    if (i < m_charStart) {
      // What the line consumed: its skips, and right-align marks, which
      // stay in the text.
      for (const auto& [s, e] : m_c.m_Skips)
        if (static_cast<size_t>(s) == i) return m_c.CharLabelAt(m_text, i) ? 0 : static_cast<size_t>(e - s);
      return m_c.MatchAt(m_text, i, m_c.m_strRightAlign) ? m_c.m_strRightAlign.size() : 0;
    }
    if (!m_c.IsEscLead(m_text[i])) return 0;
    size_t len = 0;
    const int esc = m_c.Escape(m_text, i, &len, m_inStyle);
    if (esc == kEscNone || esc == kEscLF) return 0;
    if (esc >= kEscLabel && esc < kEscStyle && IsCharLabel(esc - kEscLabel)) return 0;
    return len;
  }

  bool Opens(size_t i) const override {
    if (i >= m_text.size()) return false;
    if (m_c.MatchAt(m_text, i, kYen)) return true;  // a label
    if (m_c.m_strCtrl1.empty() || !m_c.MatchAt(m_text, i, m_c.m_strCtrl1)) return false;
    // An inline style's opening carries its commands; its closing is the
    // delimiter alone.
    if (i < m_charStart) return MarkupAt(i) > m_c.m_strCtrl1.size();
    size_t len = 0;
    return m_c.Escape(m_text, i, &len, m_inStyle) == kEscStyle;
  }

  double Width(size_t from, size_t to) const override {
    double width = 0.0;
    for (size_t i = from; i < to && i < m_text.size();) {
      if (const size_t m = MarkupAt(i); m > 0) {
        i += m;
        continue;
      }
      // The style in force at i: the one before the first change after it.
      const InlineMark* before = nullptr;
      for (const InlineMark& mark : m_c.m_InlineMarks)
        if (mark.at > i) {
          before = &mark;
          break;
        }
      const std::string& font = before ? before->font : m_c.m_strFont;
      const double adv = before ? before->charAdv : m_c.m_dCharAdv;
      size_t clen = LabelLen(i);
      double pitch = 1.0;
      if (clen == 0)
        GetCharPitch(m_text, i, font.c_str(), before ? before->runDir : m_c.m_cRunDir, &pitch, &clen);
      width += pitch * adv;
      i += std::max<size_t>(clen, 1);
    }
    return width;
  }

  // The characters between from and to, the markup not counted (a label
  // that stands for a character counts one).
  int Chars(size_t from, size_t to) const {
    int chars = 0;
    for (size_t i = from; i < to && i < m_text.size();) {
      if (const size_t m = MarkupAt(i); m > 0) {
        i += m;
        continue;
      }
      const size_t label = LabelLen(i);
      ++chars;
      i += label > 0 ? label : std::max<size_t>(MbCharLen(m_text, i), 1);
    }
    return chars;
  }

 private:
  // The bytes of a label that stands for a character at i (外字, 連文字),
  // else 0.
  size_t LabelLen(size_t i) const {
    if (!m_c.CharLabelAt(m_text, i)) return 0;
    std::string arg;
    size_t labelLen = 0;
    SearchStyleLabel(m_text.substr(i + kYen.size()), arg, labelLen);
    return kYen.size() + labelLen;
  }

  const CLineComposer& m_c;
  std::string_view m_text;
  size_t m_charStart;
  bool m_inStyle;
};

CLineComposer::LoopStep CLineComposer::KinsokuBreak(LineState& ln, int* result) {
  const std::string_view& text = ln.text;
  const size_t start = ln.start;
  const size_t charStart = ln.charStart;
  const bool hasSpacing = ln.hasSpacing;
  const double spacing = ln.spacing;
  size_t& breakPos = ln.breakPos;
  size_t& consumedLF = ln.consumedLF;
  size_t endPos = charStart;
  double width = m_CurLlen;
  if (hasSpacing) width -= spacing;
  // A line that holds markup is broken where its characters say.
  const LineMarkup markup(*this, text, charStart, ln.inStyle);
  const bool marked = !m_Skips.empty() || (!m_strRightAlign.empty() && m_bRightAlignMark);
  const int r = m_pStyle->AdjustLineEnd(text, charStart, ln.prevChar, &endPos, &width, m_dCharAdv,
                                        m_strLF.empty() ? 0 : m_strLF[0],
                                        m_strLF.size() > 1 ? m_strLF[1] : 0, g_pKinsoku, start,
                                        marked ? &markup : nullptr);
  if (r < 0) {
    RestartLine(ln);
    *result = kNoKinsoku;
    return LoopStep::kReturn;
  }
  if (hasSpacing) width += spacing;
  m_CurLlen = width;
  // The characters the step pulled in or pushed out count with the line
  // they stand on (the markup they take along is no character).
  auto chars = [&](size_t from, size_t to) {
    return marked ? markup.Chars(from, to) : CountMbChars(text.substr(from, to - from));
  };
  if (endPos > charStart)
    m_nCharCnt += chars(charStart, endPos);
  else if (endPos < charStart)
    m_nCharCnt -= chars(endPos, charStart);
  breakPos = endPos;
  if (ln.closedRunMark != kNoBreak && endPos > ln.runStart && endPos < ln.closedRunMark) {
    // The line-end rules moved the break back into a no-break run that
    // closed on this line (a character that may not end a line at the
    // run's end). A run kept whole goes to the next line whole, as one
    // past the line's end does; one that began the line (or was given
    // up) is broken there, and is still open where the next line begins.
    if (ln.closedRunKept && !ln.atRunStartOfLine) {
      BreakBeforeRun(ln);
      return LoopStep::kBreak;
    }
    m_bInRun = true;
  }
  if (PullInPastHalf(ln, endPos, width)) return LoopStep::kNext;
  if (m_bGroup) m_pItem->GetGroupUsedLen(m_dColOfs + m_Llimit, m_cDir);
  m_pItem->UnmarkGaijiFrom(breakPos);
  // A line feed right at the break is consumed with the line.
  size_t lfLen = 0;
  if (breakPos < text.size() && Escape(text, breakPos, &lfLen, false) == kEscLF) {
    consumedLF = lfLen;
    m_nLFUsed = 1;
  }
  return LoopStep::kBreak;
}

void CLineComposer::BreakBeforeRun(LineState& ln) {
  m_CurLlen = ln.runLen;
  m_nCharCnt = ln.runCount;
  // (Out of line, with the line's state handed over as values: its
  // address taken, the character loop would keep that state in memory.)
  const size_t at = KinsokuBeforeRun(ln.text, ln.start, ln.runStart, ln.runFloor, ln.inStyle,
                                     ln.hasSpacing ? ln.spacing : 0.0);
  m_pItem->UnmarkGaijiFrom(at);
  ln.breakPos = at;
}

size_t CLineComposer::KinsokuBeforeRun(std::string_view text, size_t start, size_t runStart,
                                       size_t floor, bool inStyle, double spacing) {
  // The kinsoku step at the run's start, as at any break outside a run:
  // characters that may not end a line (「, （) go on with the run; never
  // back into a run closed before it (floor), nor past a run set across
  // the line, whose length the line counts apart.
  if (!(m_pStyle->GetKinsoku() & CKinsoku::kModeLineEnd) || !g_pKinsoku || m_dCallCross != 0.0 ||
      runStart <= start)
    return runStart;
  const LineMarkup markup(*this, text, runStart, inStyle);
  const int adjusted = g_pKinsoku->AdjustBreak(CKinsoku::kModeLineEnd, text, runStart, start,
                                               m_Skips.empty() ? nullptr : &markup);
  if (adjusted <= static_cast<int>(start) || static_cast<size_t>(adjusted) < floor ||
      static_cast<size_t>(adjusted) >= runStart)
    return runStart;
  const size_t at = static_cast<size_t>(adjusted);
  const int chars = markup.Chars(at, runStart);
  m_CurLlen -= markup.Width(at, runStart) + spacing * chars;
  m_nCharCnt -= chars;
  return at;
}

bool CLineComposer::PullInPastHalf(LineState& ln, size_t endPos, double width) {
  const std::string_view& text = ln.text;
  const size_t prevUnit = ln.prevUnit;
  // (The characters pulled in begin a piece after each style change among
  // them.)
  if (ln.joined && endPos > ln.charStart) m_nJoinPulledCuts = StyleMarksIn(text, ln.charStart, endPos, ln.inStyle);
  const bool past = ln.joined && endPos > ln.charStart && prevUnit > ln.start && PastSqueezeRoom(true);
  m_nJoinPulledCuts = 0;
  if (past && KeepLineHead(text, prevUnit) != prevUnit && ln.headUnit > ln.start &&
      (ln.headCntBefore == 0 || ln.headCrossBefore == m_dCallCross)) {
    // The character before them may not begin a line either: the next
    // line begins with the last that may, and with what follows it (a
    // run set across the line among them when it is the text's first).
    ln.prevUnit = ln.headUnit;
    ln.prevLenBefore = ln.headLenBefore;
    ln.prevCntBefore = ln.headCntBefore;
  }
  if (past && KeepLineHead(text, ln.prevUnit) == ln.prevUnit) {
    // The characters pulled in would take the text, going on after
    // another text's line, past the line's end by more than half of
    // what it sets there: the character before them begins the next
    // line with them instead.
    if (ln.prevCntBefore > 0) {
      ln.breakPos = ln.prevUnit;
      m_CurLlen = ln.prevLenBefore;
      m_nCharCnt = ln.prevCntBefore;
    } else if (m_CurLlen = ln.prevLenBefore;
               ((m_bGroup || m_bGroupProbe) && GroupWrap()) || (m_bContStart && ContWrap())) {
      // That character is the text's first (a run set across the line,
      // which is not squeezed): the whole line begins at the line
      // start below, composed again from its start.
      RestartBelow(ln);
      return true;
    } else {
      m_CurLlen = width;
    }
  }
  return false;
}

void CLineComposer::RestartBelow(LineState& ln) {
  const size_t start = ln.start;
  RestartLine(ln);
  m_Skips.clear();
  m_pItem->UnmarkGaijiFrom(start);
  ln.i = start;
  ln.inStyle = ln.inStyleAtEntry;
  ln.cross = m_cRunDir != m_cDir;
  ln.unitSteps = ln.keepListed || ln.cross;
  m_bCrossStarted = false;
  m_dCrossLen = m_dRunHigh = m_dCallCross = 0.0;
  ln.crossHighBefore = ln.crossLenBefore = 0.0;
  m_nCharCnt = ln.prevCntBefore;
  m_nHighChars = 0;
  m_nLineRuns = m_nRunChars = 0;
  m_nJoinPiecesClosed = 0;
  m_nJoinPieceStart = m_nCharCnt;
  ln.prevChar = ln.prevUnit = start;
  ln.prevLenBefore = m_CurLlen;
  ln.headUnit = start;
  ln.headLenBefore = m_CurLlen;
  ln.headCntBefore = m_nCharCnt;
  ln.headCrossBefore = 0.0;
  ln.lineHasChar = false;
  ln.joined = false;
}

void CLineComposer::CharStays(LineState& ln) {
  const size_t charStart = ln.charStart;
  ln.prevChar = charStart;
  // (A run set across the line is one unit: it is broken before its
  // first character only.)
  if (ln.joined && !ln.crossOn) {
    ln.prevUnit = charStart;
    ln.prevLenBefore = m_CurLlen - ln.adv;
    ln.prevCntBefore = m_nCharCnt - 1;
    if (KeepLineHead(ln.text, charStart) == charStart) {
      ln.headUnit = charStart;
      ln.headLenBefore = ln.prevLenBefore;
      ln.headCntBefore = ln.prevCntBefore;
      ln.headCrossBefore = ln.cross ? m_dCallCross - ln.adv : m_dCallCross;
    }
  }
  if (ln.hasSpacing) m_CurLlen += ln.spacing;
}

int CLineComposer::EndLine(LineState& ln) {
  const std::string_view& text = ln.text;
  int* const pos = ln.pos;
  int* const end = ln.end;
  const size_t start = ln.start;
  const double entryLen = ln.entryLen;
  const size_t knownBreak = ln.knownBreak;
  const bool forced = ln.forced;
  const size_t breakPos = ln.breakPos;
  const size_t consumedLF = ln.consumedLF;
  if (ln.hasSpacing && m_nCharCnt > 0) m_CurLlen -= ln.spacing;
  TakeHigh();
  if (m_bCountRuns) CutRun();
  // A style change the break left for the next line is made there.
  if (!m_InlineMarks.empty()) RewindInline(breakPos);
  m_dLoopLen = m_CurLlen;
  m_nLoopChars = m_nCharCnt;

  // --- line end ---
  size_t next = breakPos + consumedLF;
  // A break right before the closing mark of an inline style or of a
  // no-break run (a character that may not begin a line pulled in after
  // the last character before it) leaves nothing to set: the line ends the
  // text, in the fit and the output alike. Left alone, the mark made a line
  // of nothing after it.
  if (consumedLF == 0 && next < text.size() &&
      OnlyMarksFrom(text, next, (m_nStyleState & 0xFF) != 0)) {
    next = text.size();
    m_bEndsAtMarks = true;
  }
  const bool ended = next >= text.size();
  if (knownBreak == kNoBreak) m_nEndsText = !ended ? 0 : consumedLF != 0 ? 1 : 2;
  // The line is as high as the tallest it holds (a line of nothing, one of
  // the size in force); its first line in a group block's flow goes on the
  // line of the texts before it, as high as they made it.
  double high = m_dRunHigh > m_dLineHigh ? m_dRunHigh : m_dLineHigh;
  if (high <= 0.0) high = m_dCharAcross;
  m_dLineHigh = high;
  if (m_dFlowHigh > high) high = m_dFlowHigh;
  const bool aligned = (m_pItem->GetFlags() & (CStdItem::kAlignX | CStdItem::kAlignY)) != 0;
  double pitch = 0.0;
  if (ended && consumedLF == 0) {
    // The text's last line takes the room of what it holds: a larger size
    // given back after its last character (an inline style closed at the
    // text's end) sets nothing on it.
    pitch = high;
  } else if (aligned) {
    pitch = 0.0;
  } else {
    // A larger size that begins after the line's last character (the line
    // breaks right after the change) is the next line's, not this one's.
    double across = m_dCharAcross;
    if (across > std::max(high, m_dStyleAcross) + kEps) across = std::max(high, m_dStyleAcross);
    pitch = m_pStyle->GetLinePitch(across);
    if (high > m_dCharAcross + kEps || high > m_dStyleAcross + kEps) pitch = GrowPitch(pitch, high);
  }
  // A style without a line pitch sets its lines one character apart.
  if (pitch <= 0.0 && !aligned) pitch = std::max(m_dCharAcross, high);
  m_dLastPitch = pitch;
  const double usedBefore = m_dAcrossUsed;
  m_dAcrossUsed += pitch;

  // The style's line count reached with text left: the line is kept and
  // the text goes on in the next area of a NEXT chain (each area counts
  // its own lines); without one the text does not fit. The line count of
  // a continuation counts the related item's lines above its first line
  // (m_nStartLines, 0 for other items).
  const bool lastLine = !forced && !ended && m_pStyle->IsMaxLine(m_CurLno - 1 + m_nStartLines) != 0;
  if (!forced) {
    if (m_pItem->IsContItem() && m_dContLimit != 0.0 &&
        m_dStartOfs + m_CurLlen > m_dContLimit + kEps) {
      RestartLine(ln);
      m_dAcrossUsed = usedBefore;
      m_CurLlen = entryLen;
      *pos = *end = static_cast<int>(start);
      return kNoFit;
    }
  }

  if (!forced && m_dAcrossUsed - m_dAcrossLimit > kEps + 1e-6) {
    RestartLine(ln);
    return NoRoomAcross(start, usedBefore, entryLen, pos, end);
  }

  ++m_CurLno;
  m_dFlowHigh = 0.0;
  if (m_CurLno == 2) {
    // A line past its end is squeezed to it: the related line is aligned
    // with what the line is drawn.
    m_dFirstLineEnd = std::min(m_CurLlen, m_Llimit);
    m_dFirstLineHigh = high;
  }
  if (m_nRubyState != 0) m_nRubyState = 2;
  if (consumedLF && ended) m_nRubyState = 1;
  m_nLastLine = ended ? 1 : 0;
  if (!m_nColSteps) m_dAcrossTotal = m_dAcrossUsed;
  else m_dAcrossTotal = std::max(m_dAcrossTotal, m_dAcrossUsed);
  m_dMaxLen = std::max(m_dMaxLen, DrawnLineLength());
  *pos = static_cast<int>(breakPos);
  *end = static_cast<int>(next);
  if (ended) {
    // A closing line feed ends the text at the start of the next line.
    m_bTextEnd = true;
    m_dEndAlong = consumedLF ? 0.0 : m_CurLlen;
    m_dEndAcross = consumedLF ? m_dAcrossUsed + m_dCharAcross : m_dAcrossUsed;
    m_dEndHigh = consumedLF ? m_dCharAcross : pitch;
    m_nEndLine = m_CurLno - 1 + m_nStartLines + (consumedLF ? 1 : 0);
    m_nRubyState = 0;
    if (m_bGroup) GroupTextEnd(usedBefore, pitch, consumedLF != 0);
    if (m_bTip) {
      // The last piece of a line cut into pieces.
      m_dTiplen = m_CurLlen - entryLen;
      m_dTiplenTotal = entryLen;
      m_nTipCnt = m_nCharCnt;
    }
    return kDone;
  }
  if (lastLine) return kMaxLines;
  return kLine;
}
