// Fit and output of a text item: CheckFit measures whether the value fits
// the box and how it ends; OutputItem composes it again line by line and
// writes it into the page file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "layout/area/multi_column.h"
#include "layout/rules/cdb_keisen.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "util/string_util.h"

namespace {

const std::string kCaret = "＾";
const std::string kIdeographicSpace = "　";

}  // namespace

int CStdItem::Overflow() {
  ReportOverflow();
  return -999;
}

void CStdItem::ReportOverflow() {
  static const std::string format = AnsiText("DBITEM:%s, STYLE:%s, 項目値:%s");
  const std::string value = LogText(m_strValue);
  const std::string name = LogText(GetNamePtr() ? GetNamePtr() : "");
  const std::string style = LogText(m_strStyleRef);
  std::string text;
  text.resize(format.size() + value.size() + style.size() + name.size() + 64);
  const int n = std::snprintf(text.data(), text.size(), format.c_str(), name.c_str(), style.c_str(),
                              value.c_str());
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  ExecError(999, text.c_str(), "");
}

std::optional<int> CStdItem::ComposeToResult(CLineComposer& composer, const std::string& prefix,
                                             bool asFit, int* pos, int* start, int* end) {
  int at = pos ? *pos : 0;
  const int columns = GetMcol() ? GetMcol()->GetCount() : 1;
  int columnSteps = 0;
  for (;;) {
    *start = *end = at;
    int r;
    if (asFit && ((at == 0 && IsBlankStr(m_strValue)) || GetBoxFlag())) {
      r = CLineComposer::kNothing;
    } else {
      r = composer.NextLine(m_strValue, prefix, &at, end, 0);
    }
    if (r != CLineComposer::kLine && r != CLineComposer::kNextColumn) return r;
    composer.NextLineStep();
    if (r == CLineComposer::kNextColumn) {
      // A new column is progress, as long as there are columns left.
      if (++columnSteps > columns) return std::nullopt;
      continue;
    }
    columnSteps = 0;
    if (*end == *start) return std::nullopt;
    at = *end;
    if (pos) *pos = at;
  }
}

int CStdItem::CheckFit(double* size, int* pos) {
  if (!m_pStyle) return -1;
  CLineComposer composer(this);
  const CDblPoint box(size[0], size[1]);
  if (GetNameFlag() != 0) DropUnprintedName();
  composer.Setup(box, 0);
  m_NextAreaExtents.clear();  // the NEXT areas this fit reaches are fitted after it
  const std::string prefix = GetPrefixText();
  // Only the lines of this fit are kept: another size, start, area,
  // pattern or record composes them anew.
  m_KeptLines.Clear();
  m_KeptLines.text = m_strValue;
  m_KeptLines.prefix = prefix;
  composer.KeepLines(&m_KeptLines);
  int start = 0, end = 0;
  const std::optional<int> result = ComposeToResult(composer, prefix, true, pos, &start, &end);
  if (!result) {
    // Not even one character fits the box: the record does not fit, and
    // the pattern reduces the item or reports the overflow as ERRMODE
    // says, as for any text too long for its box.
    if (pos) *pos = start;
    return CLineComposer::kNoFit;
  }
  const int r = *result;
  if (r < 0) {
    // The value cannot be composed (a user item's split that the style
    // cannot reduce far enough): the run stops here, reported.
    ReportOverflow();
    return r;
  }
  if (!IsNameSet()) composer.Finish(r);
  if (GetNameFlag() != 0) ApplyNameMetrics(composer.GetCurLen());
  if (m_pDisableItem) m_pDisableItem->SetBoxFlag(1);
  if (pos) *pos = (r == CLineComposer::kNoFit) ? start : end;
  if (m_nOverlapDir == 0 || (m_nOverlapDir & kOverlapDone)) return ChkNullReset(r);
  return 2000;
}

// What the output of an item's lines carries from one line to the next.
struct CStdItem::LineOutput {
  CLineComposer& composer;
  const std::string prefix;
  const bool blank;
  char dir = 'Y';
  // The alignment the lines are set by.
  char textPos[2] = {};
  // The base point the page file holds for the item's lines.
  char inForce[2] = {};
  bool tagsWritten = false;
  bool haveOwnOrigin = false;
  CDblPoint ownOrigin = CDblPoint();
  // The area being written has a NEXT area after it.
  bool nextArea = false;
  // With a suffix in a style of its own: the lines of the area drawn so
  // far, as a box (none while x2 < x1), which the suffix keeps off.
  bool suffixStyled = false;
  CDblPoint drawn1{1.0, 1.0};
  CDblPoint drawn2{0.0, 0.0};
};

// (The steps of OutputItem are set inline in it: out of line they cost
// the text items' output about 1 % more instructions.)
[[gnu::always_inline]] inline void CStdItem::WriteLineTags(LineOutput& out, AffixLine& line,
                                                          CDblPoint* at, int result) {
  CLineComposer& composer = out.composer;
  const bool blank = out.blank;
  if (!out.tagsWritten) {
    // The composer kept room for styled affixes at the start of the
    // first line; they are drawn beside the text by the affix hooks.
    const double affix = GetAffixWidth();
    if (!line.vertical && line.align[1] != 'C' && line.align[1] != 'R') line.pos.x -= affix;
    if (line.vertical && line.align[0] != 'M' && line.align[0] != 'B') line.pos.y += affix;
    // The line as it is drawn: one past its end is squeezed to it, and the
    // affixes stand against it there.
    line.length = composer.GetCurLen() - composer.GetStartLen() - composer.SqueezedPast() + affix;
    AdjustAffixAlign(line);
    if (!blank) WritePreStr(line);
    *at = line.pos;
    const char align[2] = {line.align[0], line.align[1]};
    out.inForce[0] = align[0];
    out.inForce[1] = align[1];
    m_pStyle->WriteStyleTags(g_OutFile, align, m_pColor ? &*m_pColor : m_pStyle->GetColor(), 0);
    g_OutFile.WriteTaTags();
    g_OutFile.WriteTaNc(m_pStyle->GetUserAttr());
    out.tagsWritten = true;
  } else {
    line.length =
        composer.GetCurLen() - composer.GetStartLen() - composer.SqueezedPast() + GetPostWidth();
    // Lines after the first keep the item's own alignment, but for the
    // last, which takes a suffix drawn in a style of its own: it is
    // aligned with the suffix as the first line is with its affixes (a
    // centred line set from its start, an end-aligned one ending before
    // the suffix), so that the suffix follows it inside the box.
    if (result == CLineComposer::kDone && !blank && GetPostStyle() &&
        !composer.IsPieceOfLine()) {
      AdjustAffixAlign(line);
      MoveOffSuffix(line, GetPostWidth());
      *at = line.pos;
    }
    if (line.align[0] != out.inForce[0] || line.align[1] != out.inForce[1]) {
      g_OutFile.SetTaBasePos(line.align);
      g_OutFile.WriteTaTags();
      out.inForce[0] = line.align[0];
      out.inForce[1] = line.align[1];
    }
  }
}

[[gnu::always_inline]] inline CDblPoint CStdItem::WriteOutputLine(LineOutput& out, int result,
                                                                 int lineStart, int pos) {
  CLineComposer& composer = out.composer;
  const char dir = out.dir;
  const char* textPos = out.textPos;
  const bool blank = out.blank;
  CDblPoint at = composer.LinePos(textPos);
  // A continuation's first line that goes on after the related text
  // stands where the related line, aligned with it, ended.
  // (Every piece of that line.)
  if (composer.EndsText() && !composer.IsJoinedToRelated()) AlignJoinedLine(&at, dir);
  if (HasOwnPos()) {
    // The lines keep their steps from the first, which stands at the
    // item's own position.
    if (!out.haveOwnOrigin) {
      out.ownOrigin = at;
      out.haveOwnOrigin = true;
    }
    CDblPoint own;
    GetDefPos(&own);
    at.SetXY(own.x + at.x - out.ownOrigin.x, own.y + at.y - out.ownOrigin.y);
  }
  OffsetLinePos(&at);
  AffixLine line;
  line.pos = at;
  line.align[0] = textPos[0];
  line.align[1] = textPos[1];
  line.vertical = dir == 'T';
  WriteLineTags(out, line, &at, result);
  composer.WritePendingTags(g_OutFile);
  if (const int cls = composer.GetPieceClass()) {
    // A piece of a line cut where the font class changes is written in
    // the font and size of its script.
    m_pStyle->SetScriptFont(g_OutFile, cls);
    g_OutFile.WriteTaTags();
  }
  // A postal code sets each character in a box of its own: fitting the
  // line's length would spread every box over the whole line.
  if (lineStart < pos && !IsYubin())
    composer.SetTume(g_OutFile);
  else
    g_OutFile.SetTaTt(0, 0, 0);
  // A piece of a spread (squeezed) line stands where the spreading of
  // the line's pieces puts it.
  if (const double shift = composer.GetPieceShift(dir == 'T' ? textPos[0] : textPos[1]);
      shift != 0.0) {
    if (dir != 'T')
      at.x += shift;
    else
      at.y -= shift;
  }
  // A right-align mark on a line of several pieces moves them all.
  if (!m_strRightAlign.empty() && composer.IsPieceOfLine() && composer.LineHoldsAlignMark()) {
    const double shift = composer.AlignMarkShift(g_OutFile, textPos, m_nRightAlignMode);
    if (dir == 'T')
      at.y -= shift;
    else
      at.x += shift;
  }
  AdjustByMargins(&at.x, &at.y, dir);
  if (m_pIllegal1 && m_pIllegal1->applied) at.y += m_pIllegal1->value;
  OutputLine(at.x, at.y, composer, out.prefix, lineStart, pos);
  if (result == CLineComposer::kDone) {
    // A continuation written next goes on where the text ended.
    if (CContAtr* cont = m_records.GetContAtr())
      cont->SetOutEnd(composer.RunEnd(g_OutFile, at), composer.LineBoxHigh());
  }
  // The run as drawn, before the suffix changes the writer's state.
  CDblPoint run1, run2;
  if (out.suffixStyled) {
    double along = 0.0, across = 0.0;
    composer.RunBox(g_OutFile, at, &run1, &along, &across);
    run2 = run1;
    run2.x += dir == 'T' ? across : along;
    run2.y += dir == 'T' ? along : across;
  }
  composer.PlaceGaiji(g_OutFile, at);
  if (result == CLineComposer::kDone && !blank) {
    line.pos = at;
    const bool tate = dir == 'T';
    line.roomLow = tate ? composer.AreaCorner().x : composer.AreaCorner().y;
    line.roomHigh = line.roomLow + (tate ? composer.AreaSize().x : composer.AreaSize().y);
    line.before1 = out.drawn1;
    line.before2 = out.drawn2;
    WritePostStr(line);
  }
  if (out.suffixStyled) {
    if (out.drawn2.x < out.drawn1.x) {
      out.drawn1 = run1;
      out.drawn2 = run2;
    } else {
      out.drawn1.SetXY(std::min(out.drawn1.x, run1.x), std::min(out.drawn1.y, run1.y));
      out.drawn2.SetXY(std::max(out.drawn2.x, run2.x), std::max(out.drawn2.y, run2.y));
    }
  }
  return at;
}

[[gnu::always_inline]] inline int CStdItem::OutputAreaLines(LineOutput& out, int* posInOut,
                                                           int* endInOut) {
  CLineComposer& composer = out.composer;
  const bool blank = out.blank;
  int& pos = *posInOut;
  int& end = *endInOut;
  int result = 0;
  // The lines as drawn (the union of their pieces), for the per-line rules.
  std::vector<RuledLine> ruled;
  bool lineOpen = false;
  for (;;) {
    const int lineStart = pos;
    if (blank) {
      result = CLineComposer::kDone;
      break;
    }
    composer.DropGaiji();
    result = composer.NextLine(m_strValue, out.prefix, &pos, &end, 1);
    if (result < 0) {
      ReportOverflow();
      return result;
    }
    if (result == CLineComposer::kNoFit || result == CLineComposer::kNoKinsoku) {
      // Only a forced layout gets here; what is left is not written.
      break;
    }
    if (result == CLineComposer::kNextColumn ||
        (result == CLineComposer::kLine && composer.IsEmptyPiece())) {
      // A new column, or a line that ended where its next piece began:
      // the text goes on at the next line's start.
      pos = end;
      lineOpen = false;
      composer.NextLineStep();
      composer.NextLinePos();
      continue;
    }
    if (result == CLineComposer::kLine && end == lineStart && out.nextArea) {
      // Not even one character fits this area: the next area takes the
      // text from here, as the fit found.
      result = CLineComposer::kNoFit;
      break;
    }
    const CDblPoint at = WriteOutputLine(out, result, lineStart, pos);
    if (m_pKeisen) {
      AddRuledRun(composer, at, lineOpen, &ruled);
      lineOpen = result == CLineComposer::kPiece;
    }
    if (result == CLineComposer::kPiece) {
      pos = end;
      continue;
    }
    if (result == CLineComposer::kLine) {
      if (end == lineStart) return Overflow();  // no progress: never spin
      pos = end;
      lineOpen = false;
      composer.NextLineStep();
      composer.NextLinePos();
      continue;
    }
    pos = end;
    break;
  }
  if (m_pKeisen) {
    // Each line its own under- and over-line, as long as it is drawn.
    const bool tate = out.dir == 'T';
    for (const RuledLine& l : ruled) {
      const double along = tate ? l.y2 - l.y1 : l.x2 - l.x1;
      const double across = tate ? l.x2 - l.x1 : l.y2 - l.y1;
      if (along > 1e-9)
        m_pKeisen->DrawLineRule(CDblPoint(l.x1, l.y1), "BL", along, across, out.dir);
    }
  }
  return result;
}

void CStdItem::AddRuledRun(const CLineComposer& composer, const CDblPoint& at, bool sameLine,
                           std::vector<RuledLine>* ruled) {
  CDblPoint corner;
  double along = 0.0;
  double across = 0.0;
  composer.RunBox(g_OutFile, at, &corner, &along, &across);
  const bool tate = composer.GetDir() == 'T';
  RuledLine run{corner.x, corner.y, corner.x + (tate ? across : along),
                corner.y + (tate ? along : across)};
  if (!sameLine || ruled->empty()) {
    ruled->push_back(run);
    return;
  }
  RuledLine& line = ruled->back();
  line.x1 = std::min(line.x1, run.x1);
  line.y1 = std::min(line.y1, run.y1);
  line.x2 = std::max(line.x2, run.x2);
  line.y2 = std::max(line.y2, run.y2);
}

[[gnu::always_inline]] inline void CStdItem::OpenOutputArea(CLineComposer& composer,
                                                           CdbDefBase* area, CdbBox& box,
                                                           bool rules) {
  if (m_pKeisen && rules) {
    m_pKeisen->SetParent(area);
    m_pKeisen->OutputItem();
  }
  if (area != this) {
    CDblPoint areaSize;
    box.GetSize(&areaSize);
    composer.SetArea(areaSize);
    composer.StartPos(&box, m_cTextPos);
  }
  if (g_PrgMode.m_cTextBox & 1) {
    CDblPoint p1, s;
    box.GetCurPos(&p1);
    box.GetSize(&s);
    char align[2];
    box.GetAlign(align);
    p1.AlignPos(s, align);
    g_OutFile.WriteTaBx(p1, CDblPoint(p1.x + s.x, p1.y + s.y), "BL");
  }
  composer.PrepareSpread();
}

int CStdItem::OutputItem() {
  if (!m_pStyle) return -1;
  const bool blank = IsBlankStr(m_strValue) != 0;
  if (blank) HandOnBlankContEnd();
  if (blank && (!m_pKeisen || !(m_nFlags & kNullKei))) return 0;
  CLineComposer composer(this);
  LineOutput out{composer, GetPrefixText(), blank};
  out.dir = m_pStyle->GetDir() == 'T' ? 'T' : 'Y';
  out.suffixStyled = GetPostStyle() != nullptr;
  int pos = 0;
  int end = 0;
  CDblPoint size;
  GetSize(&size);
  composer.Setup(size, 1);
  composer.StartPos(this, m_cTextPos);
  // In a group block each text goes on where the one before ended, so its
  // lines are set from their start whatever the item's alignment along.
  out.textPos[0] = m_cTextPos[0];
  out.textPos[1] = m_cTextPos[1];
  if (IsInGroupBlock()) out.textPos[out.dir == 'T' ? 0 : 1] = out.dir == 'T' ? 'T' : 'L';
  out.inForce[0] = out.textPos[0];
  out.inForce[1] = out.textPos[1];
  const bool rules = ChkTrelvaKei() != 0;
  // The lines of the fit are written as it composed them, where each
  // begins as it began in the fit.
  if (!g_PrgMode.m_bOutputComposes && !m_KeptLines.lines.empty() &&
      m_KeptLines.text == m_strValue && m_KeptLines.prefix == out.prefix) {
    m_KeptLines.next = 0;
    composer.ReplayLines(&m_KeptLines);
  }
  m_Gaiji.clear();
  int result = 0;
  for (CdbDefBase* area = this; area; area = area->GetNextArea()) {
    auto* box = AsBox(area);
    if (!box) break;
    OpenOutputArea(composer, area, *box, rules);
    out.drawn1.SetXY(1.0, 1.0);
    out.drawn2.SetXY(0.0, 0.0);
    out.nextArea = area->GetNextArea() != nullptr;
    result = OutputAreaLines(out, &pos, &end);
    if (result < 0) return result;
    if (result == CLineComposer::kDone) break;
    // An area that is full (its room or its line count) hands the rest
    // to the next area of the chain.
    if ((result == CLineComposer::kNoFit || result == CLineComposer::kMaxLines) &&
        !area->GetNextArea())
      break;
  }
  composer.DropGaiji();
  if (out.tagsWritten) composer.CloseInlineStyle(g_OutFile);
  if (m_pIllegal1) m_pIllegal1->applied = 0;
  m_KeptLines.Clear();
  return 0;
}

void CStdItem::AlignJoinedLine(CDblPoint* at, char dir) const {
  const CContAtr* cont = m_records.GetContAtr();
  if (!cont || !IsContAligned()) return;
  // The last line and the continuations joining it are aligned as one
  // line: an end-aligned line moves back by what joins it, a centred one
  // by half of it.
  const double extra = cont->GetJoinAlong() - cont->GetEndPos();
  if (extra <= 1e-9) return;
  const bool half = dir == 'T' ? m_cTextPos[0] == 'M' : m_cTextPos[1] == 'C';
  const double shift = half ? extra / 2 : extra;
  if (dir == 'T')
    at->y += shift;
  else
    at->x -= shift;
}

void CStdItem::HandOnBlankContEnd() {
  // A blank continuation in a chain hands the place where its text would
  // have begun to the continuation after it, as its fit did.
  CContAtr* cont = m_records.GetContAtr();
  CDblPoint at;
  double high = 0.0;
  if (cont && GetContOutStart(&at, &high)) cont->SetOutEnd(at, high);
}

int CStdItem::OutputLine(double x, double y, CLineComposer& composer, const std::string& prefix,
                         int from, int to) {
  // Recorded external characters are written as ideographic spaces; the
  // figures are placed over them. Most lines hold none.
  std::string text = m_Gaiji.empty()
                         ? composer.OutputText(m_strValue, from, to)
                         : LineTextWithBlanks(composer, from, to, kIdeographicSpace);
  const char* name = GetNamePtr();
  if (name && name[0] == 'd' && (std::strcmp(name, "d_sei") == 0 || std::strcmp(name, "d_mei") == 0)) {
    for (size_t p = text.find(kCaret); p != std::string::npos; p = text.find(kCaret, p))
      text.replace(p, kCaret.size(), kIdeographicSpace);
  }
  if (m_nFlags2 & kPreCom) g_OutFile.WriteString(g_PrgMode.m_strPreCom + "\r\n");
  g_OutFile.SetTaLineLen(composer.GetCurLen());
  // A line that holds the right-align mark is aligned in the room of the
  // line by RIGHTALIGNMODE (0 its end, 1 its start, 2 its centre): a line
  // of one run by the writer, the pieces of a line by the output, which
  // moved them all (the mark is not printed).
  if (!m_strRightAlign.empty()) {
    const bool pieces = composer.IsPieceOfLine();
    if (pieces && composer.GetRightAlignMark()) {
      for (size_t p = text.find(m_strRightAlign); p != std::string::npos; p = text.find(m_strRightAlign, p))
        text.erase(p, m_strRightAlign.size());
    }
    g_OutFile.SetAlignChar(m_strRightAlign.c_str(), m_nRightAlignMode,
                           composer.GetLimit() - composer.GetStartLen(),
                           composer.GetRightAlignMark() && !pieces ? 1 : 0);
  }
  const char* pre = from == 0 ? prefix.c_str() : "";
  const int r = g_OutFile.WriteText(x, y, text.c_str(), pre, 0, static_cast<int>(text.size()));
  if (m_nFlags2 & kPostCom) g_OutFile.WriteString(g_PrgMode.m_strPostCom + "\r\n");
  const double len = composer.GetCurLen();
  if (composer.GetDir() == 'T')
    WidenDrawBox(x, y - len, x + composer.GetCharAcross(), y);
  else
    WidenDrawBox(x, y, x + len, y + composer.GetCharAcross());
  return r;
}
