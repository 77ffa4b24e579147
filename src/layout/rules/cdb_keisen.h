// A ruled line (KEISEN: a straight rule from a start point to an end point;
// KAKOMIKEI: a rectangle with those points as opposite corners), placed
// relative to the box of the object that owns it: a page, a block, a rule
// item or a text item. NEXT inside its block starts a further rule of the
// same kind, so one owner holds a chain of rules. A rule may carry a ruler
// frame, which it then draws instead of itself. The same object serves as
// the under-line (UDLINE) or over-line (UPLINE) that a text item draws
// along its composed text.
//
// What an owner does with its chain:
//  - reading: the KEISEN or KAKOMIKEI command makes a rule (CKeisenChain
//    for pages and blocks) and pushes it on the parser's object stack;
//  - drawing: the parent of the first rule is the box to draw in (the
//    owner, or the output area of a text item); OutputItem draws every
//    rule of the chain for that box's current position and size;
//  - a text item, after the lines of each output area, calls DrawLineRule
//    with the lower-left corner of the block of lines, the alignment "BL",
//    the line length and the line pitch: the chain's under- and over-lines
//    are drawn along that block (rules of rule mode 0 draw nothing there,
//    and under- and over-lines draw nothing in OutputItem);
//  - copying: an owner that is copied gives its copy CloneFor(copy), a
//    deep copy of the whole chain.
// Everything goes to the page file g_OutFile.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "definition/def_base.h"
#include "geometry/cmyk_color.h"

class CRulerFrame;
struct CDblPoint;

class CdbKeisen : public CdbDefBase {
 public:
  // Modes: the command that made the rule; the rule item's own rule is
  // mode 0 and drawn as a straight rule.
  enum : uint8_t { kModeItem = 0, kModeLine = 104, kModeBox = 105 };
  // Rule modes: drawn by OutputItem, or along text by DrawLineRule.
  enum : uint8_t { kRuleDrawn = 0, kUnderLine = 1, kOverLine = 2 };

  explicit CdbKeisen(int mode);
  CdbKeisen(int mode, CdbDefBase* parent);
  // Deletes the frame, the colours, the values and the rest of the chain.
  ~CdbKeisen() override;

  // One attribute line: 1 for the rule's own attributes (SPOS, EPOS, WIDTH,
  // LNTYPE, ROUND, ACOLOR, BCOLOR, UDLINE, UPLINE, RULER, CORNER,
  // AREACOLOR), 0 for NEXT and for any other code, which the rule drops.
  // A RULER or CORNER line with a number out of range or too few values is
  // a definition error and changes nothing (it makes no frame either).
  int SetAttr(CDefParser* parser) override;                           // 34
  // Draws this rule and the rest of the chain in the parent box: 0, or the
  // result of the last rule drawn. A rule without colours and frame, and an
  // under- or over-line, draws nothing here; a rule whose two points fall
  // together, or that has a frame, ends the chain.
  int OutputItem() override;                                          // 50
  // What a drawing writes: everything, or for an owner whose content lies
  // between the two, the area fills (a rectangle's ACOLOR, a frame's
  // AREACOLOR), painted beneath the content, and the rest (the lines),
  // drawn over it. Each pass walks the chain as OutputItem does.
  enum class Layer : uint8_t { kAll, kAreas, kLines };
  int OutputLayer(Layer layer);
  // The fill colour (ACOLOR) from a colour text.
  void SetColor(const char* text) override;                           // 57

  // Draws the under- and over-lines of the chain along a block of composed
  // text: pos is a corner of the block (align: its vertical, then its
  // horizontal base character), length its extent along the writing
  // direction, thickness across it; dir 'T' is vertical writing. 0.
  int DrawLineRule(const CDblPoint& pos, const char align[2], double length, double thickness,
                   char dir);

  // A new rule of that mode, with this rule's parent, at the end of the
  // chain that starts here.
  CdbKeisen* AppendNew(int mode);
  // Hangs rule (owned from now on) at the end of the chain.
  void AppendRule(CdbKeisen* rule);
  // Copies everything into target, the rest of the chain as clones whose
  // parent is the rule before them; returns target.
  CdbKeisen* CopyKeisen(CdbKeisen* target) const;
  // A new rule of this mode with that parent, filled by CopyKeisen.
  CdbKeisen* CloneFor(CdbDefBase* parent) const;
  // Line type, width and (when present) dash values into target.
  void CopyLineAttr(CdbKeisen* target) const;

  // The base characters of the start and end points (start x, start y,
  // end x, end y); a rule item places its rule by its relations' own base
  // characters this way.
  void SetPosChars(const char chars[4]);
  // A rule item of TYPE 2 draws its rule as a rectangle (kModeBox).
  void SetMode(int mode) { m_cMode = static_cast<uint8_t>(mode); }

  // --- what the rule holds ----------------------------------------------------
  int GetMode() const { return m_cMode; }
  int GetRuleMode() const { return m_cRuleMode; }
  int GetLineType() const { return m_nLineType; }
  double GetWidth() const { return m_dWidth; }
  double GetRuleLen() const { return m_dRuleLen; }
  const std::vector<double>& GetDash() const { return m_Dash; }
  const CRulerFrame* GetFrame() const { return m_pFrame.get(); }
  const std::optional<CCmykColor>& GetFillColor() const { return m_FillColor; }
  const std::optional<CCmykColor>& GetLineColor() const { return m_LineColor; }
  const char* GetPosChars() const { return m_cPos; }
  CdbKeisen* GetNext() const { return m_pNext.get(); }

 private:
  // Draws this rule alone in box (steps 2 to 6 of the chain's drawing):
  // false when the chain ends here, with *result its result.
  bool DrawOne(CdbBox* box, Layer layer, int* result) const;
  // Whether a rule of the chain that starts here paints an area.
  bool ChainFills() const;
  // The start and end points in the box.
  void PlacePoints(CdbBox* box, double* x1, double* y1, double* x2, double* y2) const;
  // This rule's under- or over-line along a block of text.
  void DrawAlongText(const CDblPoint& pos, const char align[2], double length, double thickness,
                     char dir) const;
  void WriteLineTags() const;
  const double* DashValues() const { return m_Dash.empty() ? nullptr : m_Dash.data(); }
  void ReadLineType(CDefParser* parser);
  void ReadAlongText(CDefParser* parser, uint8_t ruleMode);
  void TakeFrameLine(CDefParser* parser);
  CdbKeisen* ChainEnd();

  uint8_t m_cMode = 0;
  uint8_t m_nLineType = 0;   // dash pairs of LNTYPE; 0 solid
  uint8_t m_cRuleMode = kRuleDrawn;
  std::unique_ptr<CRulerFrame> m_pFrame;
  // Offsets of the start (x, y) and end (x, y); an under- or over-line
  // keeps its dx, dy in the start.
  double m_dStart[2] = {0.0, 0.0};
  double m_dEnd[2] = {0.0, 0.0};
  // Base characters: start x, start y, end x, end y; 0 when not given.
  char m_cPos[4] = {0, 0, 0, 0};
  std::optional<std::array<double, 4>> m_Radii;  // ROUND
  double m_dWidth = 0.1;
  double m_dRuleLen = 0.0;    // fixed length of an under- or over-line
  std::vector<double> m_Dash;  // 2 x line type values, or none
  std::optional<CCmykColor> m_FillColor;  // ACOLOR
  std::optional<CCmykColor> m_LineColor;  // BCOLOR
  std::unique_ptr<CdbKeisen> m_pNext;
};
