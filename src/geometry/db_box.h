// The rectangle every placed definition object is built on: a definition
// rectangle read from the layout definition, a current rectangle that layout
// moves and resizes per record, a base point telling which corner or middle
// the stored position denotes, and size modes for axes left free.
// Millimetres, x to the right, y upward.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "geometry/dbl_point.h"
#include "definition/def_base.h"

class CdbRelation;

class CdbBox : public CdbDefBase {
 public:
  // Size modes of an axis.
  enum : uint8_t { kSizeFixed = 0, kSizeFree = 1, kSizeMinFree = 2, kSizeMinMax = 3 };

  CdbBox() = default;
  explicit CdbBox(int32_t kind) : CdbDefBase(kind) {}
  ~CdbBox() override = default;

  // --- CdbDefBase slots ------------------------------------------------------
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                       // 33
  int SetAttr(CDefParser* parser) override;                           // 34
  int GetPos(CDblPoint* pos, CDblPoint* size) override;               // 39
  int GetBasePos(CDblPoint* pos, CDblPoint* size) override;           // 40
  CdbDefBase* GetNextArea() override { return nullptr; }              // 41
  int IsBox() override { return 1; }                                  // 44
  CdbBox* GetBox() override { return this; }
  int Overlaps(CdbBox* other) override;                               // 64
  void SetBoxFlag(int on) override;                                   // 65
  int GetBoxFlag() override { return m_nFlags & 1; }                  // 66

  // --- slots of the box ------------------------------------------------------
  virtual int GetFreeXY();                                            // 68
  // A fixed offset that a blank reset leaves: out holds two doubles, X
  // answers in out[0], Y (bX 0) in out[1]; 1 given, 0 none, negative an
  // error.
  virtual int GetRefOffset(double* /*out*/, int /*bX*/) { return 0; } // 69
  virtual int GetSize(CDblPoint* out);                                // 70
  virtual int GetMaxLimit(CDblPoint* /*out*/) { return -1; }          // 71
  virtual int GetAbsPos(CDblPoint* /*out*/) { return -1; }            // 72
  virtual int GetUsedSize(CDblPoint* out) { return GetSize(out); }    // 73
  // axes: 2 = X, 1 = Y, 3 = both.
  virtual int CalcPosFrom(CdbBox* /*base*/, int /*axes*/) { return -1; }  // 74

  // --- what the layout classes tell the box about themselves ----------------
  // The item that stands in for this one while its switch applies.
  virtual CdbDefBase* GetNextDefTarget() { return nullptr; }
  // Continuation offset and end position of a continued text item; false
  // when the item has none.
  virtual bool GetContInfo(double* /*offset*/, double* /*endPos*/) { return false; }
  // The composed text size of a text item's last composition.
  virtual bool GetComposedSize(CDblPoint* /*out*/) { return false; }
  // The overlap margins that an area's OVERLAPCHK sets.
  virtual void GetOverlapMargin(double* x, double* y) {
    *x = 0.0;
    *y = 0.0;
  }
  // A block item of group type 2 or 3: the current position of the first
  // item of its active pattern (0), else -1.
  virtual int GetGroupFirstPos(CDblPoint* /*out*/) { return -1; }
  // A personal-name item: the composed length of its name.
  virtual bool GetNameLength(double* /*out*/) { return false; }
  // An area's own X (bY 0) or Y (bY 1) relation.
  virtual CdbRelation* GetRelation(int /*bY*/) { return nullptr; }

  // --- plain members ---------------------------------------------------------
  void GetAlign(char out[2]) const {
    out[0] = m_cAlign[0];
    out[1] = m_cAlign[1];
  }
  int SetHAlign(char c) {
    m_cAlign[1] = c;
    return 1;
  }
  int SetVAlign(char c) {
    m_cAlign[0] = c;
    return 0;
  }
  int GetFreeX() const { return m_cFreeX; }
  int GetFreeY() const { return m_cFreeY; }
  void GetPosXY(CDblPoint* out) const { *out = m_DefRect.pos; }
  void GetBaseSize(CDblPoint* out) const { *out = m_DefRect.size; }
  void GetBasePoint(CDblPoint* pos, char align[2]) const {
    *pos = m_DefRect.pos;
    GetAlign(align);
  }
  void GetCurPos(CDblPoint* out) const { *out = m_CurRect.pos; }
  void SetCurPos(const CDblPoint& pos) { m_CurRect.pos = pos; }
  void SetCurSize(const CDblPoint* size) { m_CurRect.size = *size; }
  void SetPosXY(const CDblPoint& pos) { m_DefRect.pos = pos; }
  void SetFreeSize(int bX);
  void SetSizeVal(double v, int bX);
  // Gives an axis back the size mode it had (a retry's shrinking fixes it
  // for one record).
  void SetSizeMode(uint8_t mode, int bX) { (bX ? m_cFreeX : m_cFreeY) = mode; }
  const CDblPoint& GetMinSize() const { return m_MinSize; }
  // The room to fit into on each axis sized "[a|b]": b, every record (the
  // size the fit leaves on that axis is the text's, at least a).
  void TakeBracketRoom(CDblPoint* room) const {
    if (m_cFreeX == kSizeMinMax) room->x = m_MaxSize.x;
    if (m_cFreeY == kSizeMinMax) room->y = m_MaxSize.y;
  }
  // Margins in the order of the MARGIN tokens; null until MARGIN.
  const std::array<double, 4>* GetMargin() const { return m_Margin ? &*m_Margin : nullptr; }

  // How far this box reaches past other on one side (1 top, 2 bottom,
  // 4 right, 8 left, the first bit set counts): 0 disjoint, 2 other
  // reaches that side already, 1 with the length in out.
  int GetOverlapLen(CdbBox* other, double* out, int side);
  // The room a free axis may fill under base's limit (axes 1 = X, 2 = Y).
  int CalcFreeSize(CdbBox* base, CDblPoint* out, int axes);
  // The box part of CopyTo: everything but the name, the parent and the
  // kind.
  void CopyBoxTo(CdbBox* box) const;

 protected:
  // The current rectangle aligned to its lower-left corner.
  void AlignedCurRect(CDblPoint* pos, CDblPoint* size) const;

  CDblRect m_DefRect;
  CDblRect m_CurRect;
  CDblPoint m_MinSize;
  CDblPoint m_MaxSize;  // b of a "[a|b]" size; 0 on other axes
  uint8_t m_cFreeX = kSizeFixed;
  uint8_t m_cFreeY = kSizeFixed;
  char m_cAlign[2] = {0, 0};  // vertical T/M/B first, then horizontal L/C/R
  std::optional<std::array<double, 4>> m_Margin;
  uint16_t m_nFlags = 0;
};
