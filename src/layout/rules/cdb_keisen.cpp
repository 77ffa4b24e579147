/*
 * Reads a rule's attribute lines and draws, copies and frees the chain of rules. NEXT appends a
 * rule that inherits the line attributes and becomes the parser's top object, so the lines after
 * it fill the new rule. Drawing walks the chain from the first rule and hands each rule the parent
 * of the rule before it as its box. DrawOne chooses per rule between a line, a rectangle or the
 * frame; under- and over-lines are left to DrawLineRule. Destruction and copying walk the chain in
 * a loop, not by recursion.
 */
#include "layout/rules/cdb_keisen.h"

#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "geometry/align_util.h"
#include "geometry/db_box.h"
#include "geometry/dbl_point.h"
#include "layout/rules/ruler_frame.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

CdbKeisen::CdbKeisen(int mode) : CdbDefBase(kKindKeisen), m_cMode(static_cast<uint8_t>(mode)) {}

CdbKeisen::CdbKeisen(int mode, CdbDefBase* parent) : CdbKeisen(mode) { SetParent(parent); }

CdbKeisen::~CdbKeisen() {
  // The chain is deleted rule by rule: a definition may make it very long.
  std::unique_ptr<CdbKeisen> next = std::move(m_pNext);
  while (next) next = std::move(next->m_pNext);
}

// --- attributes -----------------------------------------------------------------------

int CdbKeisen::SetAttr(CDefParser* parser) {
  const int n = parser->TokCount();
  switch (parser->Code()) {
    case ATR_SPOS:
    case ATR_EPOS: {
      // SPOS and EPOS take x offset, x base character, y offset, y base character: tokens 5, L, 3,
      // B give offsets {5, 3} and base characters L, B, SPOS in m_cPos[0..1], EPOS in
      // m_cPos[2..3]. With fewer than four tokens nothing changes, but the line still counts as
      // the rule's own.
      if (n < 4) return 1;
      const int first = parser->Code() == ATR_SPOS ? 0 : 2;
      double* offsets = first == 0 ? m_dStart : m_dEnd;
      offsets[0] = StrToDbl(parser->Tok(0));
      offsets[1] = StrToDbl(parser->Tok(2));
      m_cPos[first] = parser->Tok(1)[0];
      m_cPos[first + 1] = parser->Tok(3)[0];
      return 1;
    }
    case ATR_WIDTH:
      m_dWidth = CalcExpr(parser->Value());
      return 1;
    case ATR_LNTYPE:
      ReadLineType(parser);
      return 1;
    case ATR_ROUND:
      if (n < 4) return 1;
      // Radii are stored only when all four are given, and each ROUND replaces any earlier one.
      m_Radii.emplace();
      for (int i = 0; i < 4; ++i) (*m_Radii)[static_cast<size_t>(i)] = CalcExpr(parser->Tok(i));
      return 1;
    case ATR_ACOLOR:
      m_FillColor.emplace().ReadColor(parser->Value());
      return 1;
    case ATR_BCOLOR:
      m_LineColor.emplace().ReadColor(parser->Value());
      return 1;
    case ATR_UDLINE:
      ReadAlongText(parser, kUnderLine);
      return 1;
    case ATR_UPLINE:
      ReadAlongText(parser, kOverLine);
      return 1;
    case ATR_RULER:
    case ATR_CORNER:
    case ATR_AREACOLOR:
      TakeFrameLine(parser);
      return 1;
    case CMD_NEXT: {
      // The following lines describe a new rule of this kind that starts
      // with this rule's line attributes.
      CdbKeisen* next = AppendNew(m_cMode);
      CopyLineAttr(next);
      // From here on the parser sends attribute lines to the new rule, so this rule keeps only
      // what was read before NEXT.
      parser->SetTopObj(next);
      return 0;
    }
    default:
      return 0;
  }
}

void CdbKeisen::ReadLineType(CDefParser* parser) {
  std::vector<std::string> tokens;
  for (int i = 0; i < parser->TokCount(); ++i) tokens.emplace_back(parser->Tok(i));
  char type = 0;
  std::vector<double> values;
  // A type whose values are missing is kept without values: it draws with
  // whatever dash the page file has.
  if (ReadLnType(tokens, type, values)) m_Dash = std::move(values);
  else m_Dash.clear();
  // The type number is taken from the first token whether ReadLnType succeeded or not.
  m_nLineType = static_cast<uint8_t>(StrToInt(parser->Tok(0)));
}

void CdbKeisen::ReadAlongText(CDefParser* parser, uint8_t ruleMode) {
  if (parser->TokCount() < 4) return;
  // These share m_dStart and m_cPos[0] with a drawn rule's start, so UDLINE or UPLINE after SPOS
  // overwrites its offsets and x base character, and the rule mode moves the rule out of
  // OutputItem's drawing.
  m_dStart[0] = StrToDbl(parser->Tok(0));
  m_dStart[1] = StrToDbl(parser->Tok(1));
  m_cPos[0] = parser->Tok(2)[0];
  m_dRuleLen = CalcExpr(parser->Tok(3));
  m_cRuleMode = ruleMode;
}

void CdbKeisen::TakeFrameLine(CDefParser* parser) {
  if (!CRulerFrame::Accepts(parser)) {
    // A ruler or corner the frame has no place for.
    parser->DefError();
    return;
  }
  if (!m_pFrame) {
    // Without offsets the frame covers the owner's box.
    m_pFrame = std::make_unique<CRulerFrame>();
    // Only the line that makes the frame sets these, replacing base characters from an earlier
    // SPOS or EPOS; a later SPOS or EPOS replaces them in turn.
    SetPosChars("LBRT");
  }
  m_pFrame->SetAttr(parser);
}

void CdbKeisen::SetColor(const char* text) {
  // An override colour makes a fill colour even when the definition gave no ACOLOR, so a rectangle
  // rule without one starts to fill.
  if (!m_FillColor) m_FillColor.emplace();
  m_FillColor->ReadColor(text);
}

void CdbKeisen::SetPosChars(const char chars[4]) {
  for (int i = 0; i < 4; ++i) m_cPos[i] = chars[i];
}

// --- the chain ------------------------------------------------------------------------------

CdbKeisen* CdbKeisen::ChainEnd() {
  CdbKeisen* end = this;
  while (end->m_pNext) end = end->m_pNext.get();
  return end;
}

CdbKeisen* CdbKeisen::AppendNew(int mode) {
  CdbKeisen* end = ChainEnd();
  end->m_pNext = std::make_unique<CdbKeisen>(mode, m_pParent);
  return end->m_pNext.get();
}

void CdbKeisen::AppendRule(CdbKeisen* rule) {
  // A null rule, or the rule itself, leaves the chain as it is; otherwise the chain's last rule
  // owns it.
  if (rule && rule != this) ChainEnd()->m_pNext.reset(rule);
}

void CdbKeisen::CopyLineAttr(CdbKeisen* target) const {
  target->m_nLineType = m_nLineType;
  target->m_dWidth = m_dWidth;
  // An empty dash list leaves target's own dash values, whereas CopyKeisen copies the dash list
  // whatever it holds.
  if (!m_Dash.empty()) target->m_Dash = m_Dash;
}

CdbKeisen* CdbKeisen::CopyKeisen(CdbKeisen* target) const {
  // Rule by rule along the chain, however long it is.
  const CdbKeisen* src = this;
  CdbKeisen* dst = target;
  while (true) {
    dst->m_cMode = src->m_cMode;
    dst->m_nLineType = src->m_nLineType;
    dst->m_cRuleMode = src->m_cRuleMode;
    for (int i = 0; i < 2; ++i) {
      dst->m_dStart[i] = src->m_dStart[i];
      dst->m_dEnd[i] = src->m_dEnd[i];
    }
    dst->SetPosChars(src->m_cPos);
    dst->m_Radii = src->m_Radii;
    dst->m_dWidth = src->m_dWidth;
    dst->m_Dash = src->m_Dash;
    dst->m_FillColor = src->m_FillColor;
    dst->m_LineColor = src->m_LineColor;
    dst->m_dRuleLen = src->m_dRuleLen;
    // The frame is copied into a new object, so the copy and the source each own their own frame.
    dst->m_pFrame = src->m_pFrame ? std::make_unique<CRulerFrame>(*src->m_pFrame) : nullptr;
    if (!src->m_pNext) {
      dst->m_pNext.reset();
      return target;
    }
    // Each following rule is made with the copy before it as parent; OutputLayer sets each rule's
    // parent from the rule before it as it draws.
    dst->m_pNext = std::make_unique<CdbKeisen>(src->m_pNext->m_cMode, dst);
    src = src->m_pNext.get();
    dst = dst->m_pNext.get();
  }
}

CdbKeisen* CdbKeisen::CloneFor(CdbDefBase* parent) const {
  auto* copy = new CdbKeisen(m_cMode, parent);
  return CopyKeisen(copy);
}

// --- drawing --------------------------------------------------------------------------------

int CdbKeisen::OutputItem() { return OutputLayer(Layer::kAll); }

int CdbKeisen::OutputLayer(Layer layer) {
  // Most chains fill nothing: their fill pass places no rule.
  if (layer == Layer::kAreas && !ChainFills()) return 0;
  int result = 0;
  for (CdbKeisen* rule = this; rule;) {
    // The box the rule is placed in: a page, a block or an item.
    auto* box = AsBox(rule->m_pParent);
    // A false return stops the walk with DrawOne's result; a walk that runs to the chain's end
    // returns 0.
    if (!rule->DrawOne(box, layer, &result)) return result;
    CdbKeisen* next = rule->m_pNext.get();
    // Each rule therefore draws in the first rule's box, whatever parent it was created with.
    if (next) next->SetParent(rule->m_pParent);
    rule = next;
  }
  return 0;
}

bool CdbKeisen::ChainFills() const {
  for (const CdbKeisen* rule = this; rule; rule = rule->m_pNext.get()) {
    if (rule->m_cRuleMode != kRuleDrawn) continue;
    // A frame fills when its AREACOLOR is set; without a frame only a rectangle with ACOLOR fills.
    if (rule->m_pFrame ? rule->m_pFrame->AreaColor().IsSet()
                       : rule->m_cMode == kModeBox && rule->m_FillColor)
      return true;
  }
  return false;
}

void CdbKeisen::PlacePoints(CdbBox* box, double* x1, double* y1, double* x2, double* y2) const {
  char align[2];
  // align[1] is the box's horizontal base character and align[0] its vertical one, each compared
  // by ChgAlignPos with the rule's own base character for that coordinate.
  box->GetAlign(align);
  CDblPoint size, pos;
  box->GetSize(&size);
  box->GetCurPos(&pos);
  // From the box's own base point to the side each base character asks for.
  *x1 = m_dStart[0] + pos.x;
  ChgAlignPos(m_cPos[0], align[1], size.x, x1);
  *y1 = m_dStart[1] + pos.y;
  ChgAlignPos(m_cPos[1], align[0], size.y, y1);
  *x2 = m_dEnd[0] + pos.x;
  ChgAlignPos(m_cPos[2], align[1], size.x, x2);
  *y2 = m_dEnd[1] + pos.y;
  ChgAlignPos(m_cPos[3], align[0], size.y, y2);
}

void CdbKeisen::WriteLineTags() const {
  g_OutFile.WriteLaTags(m_dWidth, m_nLineType, DashValues(), m_FillColor ? &*m_FillColor : nullptr,
                        m_LineColor ? &*m_LineColor : nullptr);
}

bool CdbKeisen::DrawOne(CdbBox* box, Layer layer, int* result) const {
  *result = 0;
  // No colours and no frame, an under- or over-line, or no box: nothing is drawn and the walk goes
  // on.
  if ((!m_FillColor && !m_LineColor && !m_pFrame) || m_cRuleMode != kRuleDrawn || !box) {
    return true;
  }
  double x1, y1, x2, y2;
  PlacePoints(box, &x1, &y1, &x2, &y2);
  // A rule of no length, and a frame, end the chain: stored definitions
  // were drawn this way.
  if (x1 == x2 && y1 == y2) return false;
  if (m_pFrame) {
    *result = m_pFrame->Draw(x1, y1, x2, y2, layer);
    return false;
  }
  if (m_cMode != kModeBox) {
    // A straight rule is a line, whatever its colours.
    if (layer == Layer::kAreas) return true;
    if (m_FillColor) g_OutFile.WriteAaClForce(&*m_FillColor);
    WriteLineTags();
    g_OutFile.WriteL(x1, y1, x2, y2, m_LineColor ? 2 : 0);
    return true;
  }
  // In kAll a rectangle writes fill and outline in one pass; with only BCOLOR in the kAreas pass
  // both flags are false and nothing is written.
  const bool area = m_FillColor && layer != Layer::kLines;
  const bool outline = m_LineColor && layer != Layer::kAreas;
  if (!area && !outline) return true;
  if (area) g_OutFile.WriteAaClForce(&*m_FillColor);
  WriteLineTags();
  // Radii are passed only when ROUND gave them; null otherwise.
  const double* radii = m_Radii ? m_Radii->data() : nullptr;
  if (area) g_OutFile.WritePlRect(x1, y1, x2, y2, radii, 1);
  if (outline) g_OutFile.WritePlRect(x1, y1, x2, y2, radii, 2);
  return true;
}

int CdbKeisen::DrawLineRule(const CDblPoint& pos, const char align[2], double length,
                            double thickness, char dir) {
  for (const CdbKeisen* rule = this; rule; rule = rule->m_pNext.get()) {
    // Only under- and over-lines take part, so one chain can hold drawn rules and lines along text
    // together.
    if (rule->m_cRuleMode != kRuleDrawn) rule->DrawAlongText(pos, align, length, thickness, dir);
  }
  return 0;
}

void CdbKeisen::DrawAlongText(const CDblPoint& pos, const char align[2], double length,
                              double thickness, char dir) const {
  const bool under = m_cRuleMode == kUnderLine;
  // A fixed length from UDLINE or UPLINE overrides the block's. Example: length 40, no fixed
  // length, horizontal writing, align[1] 'C': x moves left 20 and the line runs from x to x + 40.
  const double e = m_dRuleLen != 0.0 ? m_dRuleLen : length;
  double x = m_dStart[0] + pos.x;
  double y = m_dStart[1] + pos.y;
  double x2, y2;
  if (dir == 'T') {
    // Down the block: the under-line on its right-hand edge, the over-line
    // on its left-hand edge (for a block given by its lower-left corner).
    if (align[0] == 'B') y += e;
    else if (align[0] == 'M') y += e / 2;
    if (under) {
      // A centred base moves by half the thickness: with thickness 4 and 'C' the under-line moves
      // 2 to the right.
      if (align[1] == 'L') x += thickness;
      else if (align[1] == 'C') x += thickness / 2;
    } else {
      if (align[1] == 'R') x -= thickness;
      else if (align[1] == 'C') x -= thickness / 2;
    }
    x2 = x;
    y2 = y - e;
  } else {
    if (align[1] == 'R') x -= e;
    else if (align[1] == 'C') x -= e / 2;
    if (under) {
      // With the block given by its top edge the under-line drops one thickness to the block's
      // bottom; given by its bottom ('B') it stays where it is.
      if (align[0] == 'T') y -= thickness;
      else if (align[0] == 'M') y -= thickness / 2;
    } else {
      if (align[0] == 'B') y += thickness;
      else if (align[0] == 'M') y += thickness / 2;
    }
    x2 = x + e;
    y2 = y;
  }
  // Without colours the line takes the page file's current ones.
  WriteLineTags();
  g_OutFile.WriteL(x, y, x2, y2, m_LineColor ? 2 : 0);
}
