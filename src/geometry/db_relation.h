// One coordinate of a box stated relative to another object: this box's
// base point lies `offset` millimetres from a reference point of the target
// (L/C/R across, B/M/T up), or of the parent when no target is named.
#pragma once

#include <optional>
#include <string>

#include "definition/def_base.h"

class CdbBox;

class CdbRelation : public CdbDefBase {
 public:
  CdbRelation() = default;
  // 'X' gives kind 0x804, 'Y' 0x805; any other character's code is the kind.
  explicit CdbRelation(char axis);

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;

  // Tokens: offset, own base-point character, target name or "P",
  // reference-point character.
  void SetPosAttr(CDefParser* parser, CdbDefBase* parent);
  // The same four fields from one comma-separated text (host change
  // information); the own base point also goes into box.
  int SetPosStr(const char* text, CdbBox* box, int bX);
  void SetRefName(const char* name);
  void SetRefObj(CdbDefBase* target) { m_pRef = target; }
  void SetGapPos(double gap);
  void ResetGapPos();

  // The coordinate of owner's base point along this relation's axis.
  int CalcPos(double* out, int unused, CdbDefBase* parent, CdbBox* owner, int noFixed);
  // The coordinate relative to base.
  int CalcPosFrom(double* out, CdbBox* base);

  void GetRef(CdbDefBase** target, char* refChar, double* offset) const;
  int SearchAlign(char* out, int bY);
  bool IsRelX() const { return (m_nKind & kKindMask) == kKindRelX; }

  const char* GetRefNamePtr() const { return m_strRef ? m_strRef->c_str() : nullptr; }
  CdbDefBase* GetRefObj() const { return m_pRef; }
  char GetRefChar() const { return m_cRefPos; }
  char GetOwnChar() const { return m_cOwnPos; }
  double GetOffset() const { return m_dOffset; }

 private:
  std::optional<std::string> m_strRef;  // none: the parent
  CdbDefBase* m_pRef = nullptr;         // not owned
  char m_cRefPos = 0;
  char m_cOwnPos = 0;
  double m_dOffset = 0.0;
  bool m_bInCalc = false;  // guards CalcPosFrom against reference cycles
};
