/*
 * Works out one coordinate of a box from a reference point of another object or of the parent,
 * plus an offset. SetPosAttr and SetPosStr fill the offset, the own base-point character, an
 * optional target name and the reference-point character, while a named target becomes an object
 * only through SetRefObj. CalcPos reads the target's or parent's rectangle; CalcPosFrom measures
 * against a base box and first has the target place itself, with m_bInCalc catching cycles.
 * SearchAlign follows relations from area to area to find the reference character that applies.
 */
#include "geometry/db_relation.h"

#include <cstring>
#include <vector>

#include "geometry/db_box.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "util/number_util.h"
#include "control/prg_mode.h"

namespace {

// Callers hand this ErrMsg result (code 1201) straight back as their own result.
int ParentNotSet() { return ErrMsg(1201, "Parent object not set"); }

bool IsXChar(char c) { return c == 'L' || c == 'C' || c == 'R'; }

}  // namespace

namespace {

int32_t RelationKind(char axis) {
  if (axis == 'X') return kKindRelX;
  if (axis == 'Y') return kKindRelY;
  return static_cast<unsigned char>(axis);
}

}  // namespace

CdbRelation::CdbRelation(char axis) : CdbDefBase(RelationKind(axis)) {}

CdbDefBase* CdbRelation::Clone() {
  auto* copy = new CdbRelation();
  CopyTo(copy);
  return copy;
}

// The name is copied only when this relation has one, so a destination with a name keeps it
// otherwise; the target pointer is copied as is, and the in-progress mark is not copied.
CdbDefBase* CdbRelation::CopyTo(CdbDefBase* dst) {
  if (auto* rel = dynamic_cast<CdbRelation*>(dst)) {
    if (m_strRef) rel->m_strRef = m_strRef;
    rel->m_pRef = m_pRef;
    rel->m_cRefPos = m_cRefPos;
    rel->m_cOwnPos = m_cOwnPos;
    rel->m_dOffset = m_dOffset;
  }
  return CdbDefBase::CopyTo(dst);
}

// Missing or null tokens read as empty text, so an absent position character becomes '\0'.
void CdbRelation::SetPosAttr(CDefParser* parser, CdbDefBase* parent) {
  SetParent(parent);
  const int n = parser->TokCount();
  auto tok = [&](int i) -> const char* {
    const char* t = i < n ? parser->Tok(i) : nullptr;
    return t ? t : "";
  };
  m_dOffset = CalcExpr(tok(0));
  // With both program-mode values nonzero, small negative offsets are dropped: -0.4 becomes 0,
  // while -1.0 and -1.5 stay.
  if (g_PrgMode.m_cDqvMode != 0 && g_PrgMode.m_nLowRes != 0 && m_dOffset > -1.0 &&
      m_dOffset < 0.0)
    m_dOffset = 0.0;
  m_cOwnPos = tok(1)[0];
  const char* target = tok(2);
  if (std::strcmp(target, "P") == 0 || *target == '\0') {
    // A missing target, like "P", places the box by its parent.
    m_pRef = parent;
    m_strRef.reset();
  } else {
    // A named target leaves m_pRef untouched; the name is bound to an object later through
    // SetRefObj.
    m_strRef = target;
  }
  m_cRefPos = tok(3)[0];
}

// Spaces and tabs are removed anywhere in the text before the split, so " 2.5 , L , P , R" gives
// "2.5", "L", "P" and "R".
int CdbRelation::SetPosStr(const char* text, CdbBox* box, int bX) {
  std::vector<std::string> f(1);
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ',')
      f.emplace_back();
    else if (*p != ' ' && *p != '\t')
      f.back() += *p;
  }
  // Missing fields become empty and fields after the fourth are dropped.
  f.resize(4);
  m_dOffset = CalcExpr(f[0].c_str());
  m_cOwnPos = f[1].empty() ? 0 : f[1][0];
  // Unlike SetPosAttr, "P" or an empty name clears the target, so CalcPos falls back to its parent
  // argument.
  if (f[2] == "P" || f[2].empty()) {
    m_strRef.reset();
    m_pRef = nullptr;
  } else {
    m_strRef = f[2];
  }
  m_cRefPos = f[3].empty() ? 0 : f[3][0];
  // Without a box the result is 0; otherwise it is the alignment setter's result.
  if (!box) return 0;
  return bX ? box->SetHAlign(m_cOwnPos) : box->SetVAlign(m_cOwnPos);
}

void CdbRelation::SetRefName(const char* name) {
  if (name)
    m_strRef = name;
  else
    m_strRef.reset();
}

// Does nothing without a target name. The axis is judged by the reference character: an L/C/R one
// puts this box's left edge at the target's right edge, any other its top at the target's bottom,
// both gap apart.
void CdbRelation::SetGapPos(double gap) {
  if (!m_strRef) return;
  if (IsXChar(m_cRefPos)) {
    m_cOwnPos = 'L';
    m_cRefPos = 'R';
  } else {
    m_cOwnPos = 'T';
    m_cRefPos = 'B';
  }
  m_dOffset = gap;
}

// With a target the box abuts it (L to R, or T to B); without one the own and reference characters
// become the same, L for X and T for Y.
void CdbRelation::ResetGapPos() {
  if (m_strRef) {
    m_cRefPos = IsRelX() ? 'R' : 'B';
    m_cOwnPos = IsRelX() ? 'L' : 'T';
  } else {
    m_cRefPos = m_cOwnPos = IsRelX() ? 'L' : 'T';
  }
  m_dOffset = 0.0;
}

int CdbRelation::CalcPos(double* out, int, CdbDefBase* parent, CdbBox* owner, int noFixed) {
  const bool bX = IsRelX();
  CDblPoint pos;
  CDblPoint size;
  double offset = m_dOffset;
  if (!m_pRef) {
    // A name that was never bound to an object is an error, even when a parent is given.
    if (m_strRef || !parent) return ParentNotSet();
    parent->GetPos(&pos, &size);
  } else {
    // Inside a block item the group's first position wins, with no offset added.
    if (parent && parent->IsBlockItem()) {
      if (auto* block = AsBox(parent)) {
        CDblPoint first;
        if (block->GetGroupFirstPos(&first) == 0) {
          *out = bX ? first.x : first.y;
          return 0;
        }
      }
    }
    m_pRef->GetPos(&pos, &size);
    auto* target = AsBox(m_pRef);
    double nameLen = 0.0;
    // When both the owner and the target use names, the target's extent along its writing
    // direction becomes its name length: y for vertical text, else x.
    if (owner && owner->IsNameSet() && m_pRef->GetNameFlag() && target &&
        target->GetNameLength(&nameLen)) {
      if (m_pRef->IsTate())
        size.y = nameLen;
      else
        size.x = nameLen;
    }
    // The target answers into out[0] for X and out[1] for Y.
    double fixed[2] = {0.0, 0.0};
    if (!noFixed && target) {
      const int r = target->GetRefOffset(fixed, bX ? 1 : 0);
      // A negative answer is an error; a positive one replaces the stated offset with the target's
      // fixed one.
      if (r < 0) return r;
      if (r > 0) offset = fixed[bX ? 0 : 1];
    }
  }
  // Example: X with 'C', pos.x 10 and size.x 40 gives 30. 'R' gives 50 and any other character 10;
  // on Y, 'M' is the middle, 'T' the top and anything else the bottom.
  double v;
  if (bX)
    v = m_cRefPos == 'C' ? pos.x + size.x / 2 : m_cRefPos == 'R' ? pos.x + size.x : pos.x;
  else
    v = m_cRefPos == 'M' ? pos.y + size.y / 2 : m_cRefPos == 'T' ? pos.y + size.y : pos.y;
  // The offset is left out for an owner with the changed-heading mark whose target is an item.
  if (!(owner && owner->IsMidasiChg() && m_pRef && m_pRef->IsItemKind())) v += offset;
  *out = v;
  return 0;
}

namespace {

// Shift from the target's own base point to the reference point along one
// axis: lo/mid/hi are L/C/R or B/M/T.
double PointShift(char own, char ref, double len, char lo, char mid, char hi) {
  (void)lo;
  // Example: own 'R', reference 'L', len 40 gives -40, because the base point sits on the right
  // edge. An own character other than mid or hi is taken as lo.
  if (own == mid) {
    if (ref == lo) return -len / 2;
    if (ref == hi) return len / 2;
    return 0.0;
  }
  if (own == hi) {
    if (ref == lo) return -len;
    if (ref == mid) return -len / 2;
    return 0.0;
  }
  if (ref == mid) return len / 2;
  if (ref == hi) return len;
  return 0.0;
}

// Clears the in-progress mark when a calculation ends.
struct InCalc {
  explicit InCalc(bool& f) : flag(f) { flag = true; }
  ~InCalc() { flag = false; }
  bool& flag;
};

}  // namespace

// Calls back into this same relation while it is still being computed end in an error.
int CdbRelation::CalcPosFrom(double* out, CdbBox* base) {
  if (m_bInCalc) {
    // The target's position depends on this relation again: a cycle of
    // references that has no position.
    return ObjectError(1201, 1, "CalcPosFrom");
  }
  InCalc guard(m_bInCalc);
  const bool bX = IsRelX();
  if (!m_pRef) {
    if (m_strRef) return ParentNotSet();
    // With neither object nor name, base becomes the target and stays bound after the call.
    m_pRef = base;
  }
  double v;
  if (m_pRef == base) {
    CDblPoint used;
    base->GetUsedSize(&used);
    const double len = bX ? used.x : used.y;
    const char hi = bX ? 'R' : 'T';
    const char mid = bX ? 'C' : 'M';
    // Measured inside base's used size: 'R' with used.x 80 gives 80, 'C' gives 40, anything else
    // 0.
    v = m_cRefPos == hi ? len : m_cRefPos == mid ? len / 2 : 0.0;
  } else {
    auto* target = AsBox(m_pRef);
    if (!target) return ParentNotSet();
    // The target is placed first (2 asks for X, 1 for Y), so that its base point is known.
    int r = target->CalcPosFrom(base, bX ? 2 : 1);
    if (r < -1) return r;  // an error below (-1 only says "no position")
    CDblPoint pos;
    CDblPoint size;
    char align[2];
    // align[0] is the vertical letter and align[1] the horizontal one, the order AlignPos uses.
    target->GetBasePoint(&pos, align);
    target->GetSize(&size);
    if (bX)
      v = pos.x + PointShift(align[1], m_cRefPos, size.x, 'L', 'C', 'R');
    else
      v = pos.y + PointShift(align[0], m_cRefPos, size.y, 'B', 'M', 'T');
  }
  *out = v + m_dOffset;
  return 0;
}

// Null output pointers are skipped.
void CdbRelation::GetRef(CdbDefBase** target, char* refChar, double* offset) const {
  if (target) *target = m_pRef;
  if (refChar) *refChar = m_cRefPos;
  if (offset) *offset = m_dOffset;
}

// No target, or a block-item target, gives this relation's own reference character. An area target
// passes the question to its relation on the same axis. Re-entry, a non-area target, a missing
// relation or one that is this relation gives -1.
int CdbRelation::SearchAlign(char* out, int bY) {
  if (m_bInCalc) return -1;  // areas that refer to each other
  InCalc guard(m_bInCalc);
  if (!m_pRef || m_pRef->IsBlockItem()) {
    *out = m_cRefPos;
    return 0;
  }
  if (m_pRef->GetAreaType() != 0) {
    auto* area = AsBox(m_pRef);
    CdbRelation* rel = area ? area->GetRelation(bY) : nullptr;
    if (!rel || rel == this) return -1;
    return rel->SearchAlign(out, bY);
  }
  return -1;
}
