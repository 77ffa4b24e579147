// Positions of a relative area: placement by its relations, the blank
// reset and the offsets it leaves, and the corner and base-point questions
// of block items.
#include "layout/area/rel_area.h"

namespace {

// Clears the in-progress mark when a question ends.
struct InProgress {
  explicit InProgress(bool& f) : flag(f) { flag = true; }
  ~InProgress() { flag = false; }
  bool& flag;
};

// Shift of a box's coordinate from the chain's reference point c to the
// container's base point base, along one axis: lo/mid/hi are L/C/R or B/M/T
// (only mid and hi are told apart from the rest).
double BaseShift(char base, char c, double len, char mid, char hi) {
  if (base == mid) {
    if (c == mid) return 0.0;
    return c == hi ? -len / 2 : len / 2;
  }
  if (base == hi) {
    if (c == mid) return len / 2;
    return c == hi ? 0.0 : len;
  }
  if (c == mid) return -len / 2;
  return c == hi ? -len : 0.0;
}

}  // namespace

int CdbRelArea::CalcRelPos(int last, CdbDefBase* parent, int show) {
  // A blank item (show 0) takes a fixed offset that its target's blank
  // reset leaves; an item that shows keeps its own offset.
  const int tate = IsTate();
  if (m_pXRel) {
    double x = 0.0;
    if (m_pXRel->CalcPos(&x, tate ? 0 : last, parent, this, show) != 0) return -1;
    m_CurRect.pos.x = x;
  }
  if (m_pYRel) {
    double y = 0.0;
    if (m_pYRel->CalcPos(&y, tate ? last : 0, parent, this, show) != 0) return -1;
    m_CurRect.pos.y = y;
  }
  return 0;
}

int CdbRelArea::CalcPosFrom(CdbBox* base, int axes) {
  CDblPoint pos = m_DefRect.pos;
  auto axis = [&](CdbRelation* rel, double* out) {
    const int r = rel->CalcPosFrom(out, base);
    // An error below (a reference cycle) keeps its code; anything else only
    // says that there is no position.
    return r == 0 ? 0 : r < -1 ? r : -1;
  };
  if ((axes & 2) && m_pXRel) {
    if (const int r = axis(m_pXRel.get(), &pos.x)) return r;
  }
  if ((axes & 1) && m_pYRel) {
    if (const int r = axis(m_pYRel.get(), &pos.y)) return r;
  }
  m_DefRect.pos = pos;
  return 0;
}

void CdbRelArea::ResetState(int keep) {
  if (keep) return;
  m_cResetMode[0] = m_cResetMode[1] = 0;
  SetBoxFlag(0);
}

int CdbRelArea::ChkDependItem() {
  for (CdbDefBase* item : m_DependItems) {
    if (!item) continue;
    // HasValue answers 0 for an item that has a value.
    const int blank = item->HasValue();
    if (blank == 0) {
      SetBoxFlag(blank);
      return 1;
    }
  }
  return 0;
}

void CdbRelArea::ResetPos(const char mode[2]) {
  CDblPoint pos = m_CurRect.pos;
  if (m_pXRel && mode[0] && m_cFreeX != kSizeFixed) {
    if (m_pXRel->GetRefNamePtr()) pos.x -= m_pXRel->GetOffset();
    m_cResetMode[0] = mode[0];
  }
  if (m_pYRel && mode[1] && m_cFreeY != kSizeFixed) {
    if (m_pYRel->GetRefNamePtr()) pos.y -= m_pYRel->GetOffset();
    m_cResetMode[1] = mode[1];
  }
  m_CurRect.pos = pos;
}

int CdbRelArea::GetRefOffset(double* out, int bX) {
  const int i = bX ? 0 : 1;
  CdbRelation* rel = RelationOf(bX ? 0 : 1);
  if (!rel || m_cResetMode[i] == 0) return 0;
  if (!rel->GetRefNamePtr()) {
    out[i] = 0.0;
    return 1;
  }
  if (m_bInRefOffset) {
    // Blank items that name each other: the question would come back here
    // without end.
    return ObjectError(1201, 2, "GetRefOffset");
  }
  InProgress guard(m_bInRefOffset);
  if (auto* target = AsBox(rel->GetRefObj())) {
    const int r = target->GetRefOffset(out, bX);
    if (r != 0) return r;  // the target's offset, or an error below
  }
  if (m_cResetMode[i] == 2) {
    out[i] = rel->GetOffset();
    return 1;
  }
  return 0;
}

int CdbRelArea::GetRelOffset(double* out, int bX) {
  *out = 0.0;
  CdbRelation* rel = RelationOf(bX ? 0 : 1);
  if (!rel || m_cResetMode[bX ? 0 : 1] == 0) return 0;
  *out = rel->GetOffset();
  return 1;
}

CdbDefBase* CdbRelArea::GetRefTarget(int bY) {
  CdbRelation* rel = RelationOf(bY);
  return rel ? rel->GetRefObj() : nullptr;
}

void CdbRelArea::SetGap(double gap, int bY) {
  if (CdbRelation* rel = RelationOf(bY)) rel->SetGapPos(gap);
}

void CdbRelArea::ResetGap(int bY) {
  if (CdbRelation* rel = RelationOf(bY)) rel->ResetGapPos();
}

int CdbRelArea::ShiftToBase(int axes, const CDblPoint& size, const char base[2]) {
  CDblPoint pos = m_CurRect.pos;
  bool changed = false;
  if ((axes & 1) && m_pXRel) {
    char c = 0;
    m_pXRel->SearchAlign(&c, 0);
    pos.x += BaseShift(base[1], c, size.x, 'C', 'R');
    changed = true;
  }
  if ((axes & 2) && m_pYRel) {
    char c = 0;
    m_pYRel->SearchAlign(&c, 1);
    pos.y += BaseShift(base[0], c, size.y, 'M', 'T');
    changed = true;
  }
  if (changed) m_CurRect.pos = pos;
  return 0;
}

int CdbRelArea::GetCornerInParent(CDblPoint* corner, CDblPoint* parentSize, char ownChars[2],
                                  int bY) {
  CdbDefBase* parent = GetParentUnchecked();
  auto* parentBox = AsBox(parent);
  CDblPoint used;
  if (parentBox) parentBox->GetUsedSize(&used);
  // Only relations to the parent (or to nothing named) have a corner here.
  for (CdbRelation* rel : {m_pXRel.get(), m_pYRel.get()}) {
    if (!rel) continue;
    CdbDefBase* target = rel->GetRefObj();
    if ((rel->GetRefNamePtr() || target) && target != parent) return -1;
  }
  double x = 0.0;
  if (m_pXRel) {
    ownChars[1] = m_pXRel->GetOwnChar();
    const char ref = m_pXRel->GetRefChar();
    x = m_pXRel->GetOffset() + (ref == 'R' ? used.x : ref == 'C' ? used.x / 2 : 0.0);
    const double w = m_DefRect.size.x;
    if (w != 0.0) x -= ownChars[1] == 'R' ? w : ownChars[1] == 'C' ? w / 2 : 0.0;
  }
  double y = 0.0;
  if (m_pYRel) {
    ownChars[0] = m_pYRel->GetOwnChar();
    const char ref = m_pYRel->GetRefChar();
    y = m_pYRel->GetOffset() + (ref == 'T' ? used.y : ref == 'M' ? used.y / 2 : 0.0);
    const double h = m_DefRect.size.y;
    // The top-left corner: a base point at the bottom (B, or none) lies a
    // whole height below it.
    if (h != 0.0) y += ownChars[0] == 'T' ? 0.0 : ownChars[0] == 'M' ? h / 2 : h;
  }
  corner->SetXY(x, y);
  parentSize->SetXY(used.x, bY ? y : used.y);
  return 0;
}

int CdbRelArea::RefersOnlyTo(const CdbDefBase* obj) {
  return m_pXRel && m_pYRel && m_pXRel->GetRefObj() == obj && m_pYRel->GetRefObj() == obj ? 1 : 0;
}
