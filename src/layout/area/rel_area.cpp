// The relative area: its definition lines, copies, the NEXT chain and the
// resolution of its names against the pattern's entries.
#include "layout/area/rel_area.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/number_util.h"

// Frees the whole NEXT chain behind this area.
CdbRelArea::~CdbRelArea() { DeleteChain(m_pNext); }

void CdbRelArea::DeleteChain(CdbRelArea* head) {
  // Each area is cut loose first, so that its own destructor finds no
  // chain behind it and the deletion never recurses.
  while (head) {
    CdbRelArea* after = head->m_pNext;
    head->m_pNext = nullptr;
    delete head;
    head = after;
  }
}

// The target name survives but the object is cleared, so the copy binds to its own pattern's items
// in SetRefPtr.
std::unique_ptr<CdbRelation> CdbRelArea::UnresolvedCopy(CdbRelation& rel) {
  std::unique_ptr<CdbRelation> copy(new CdbRelation);
  rel.CopyTo(copy.get());
  copy->SetRefObj(nullptr);
  return copy;
}

const char* CdbRelArea::GetRefName() { return m_pszRefName ? m_pszRefName->c_str() : nullptr; }

CdbDefBase* CdbRelArea::Clone() {
  auto* copy = new CdbRelArea;
  CopyTo(copy);
  return copy;
}

// A self-copy, or a destination that is no relative area, gets only the box part.
CdbDefBase* CdbRelArea::CopyTo(CdbDefBase* dst) {
  auto* area = dynamic_cast<CdbRelArea*>(dst);
  if (area && area != this) {
    CopyAreaTo(area);
    return CdbDefBase::CopyTo(dst);
  }
  return CdbBox::CopyTo(dst);
}

void CdbRelArea::CopyAreaTo(CdbRelArea* dst) {
  if (m_pXRel) dst->m_pXRel = UnresolvedCopy(*m_pXRel);
  if (m_pYRel) dst->m_pYRel = UnresolvedCopy(*m_pYRel);
  // The destination keeps its own reference name when this area has none.
  if (m_pszRefName) dst->m_pszRefName = m_pszRefName;
  if (!m_DependNames.empty()) {
    dst->m_DependNames = m_DependNames;
    // Only names are copied; ResolveNames rebuilds the item list.
    dst->m_DependItems.clear();
  }
  if (m_pLimitPos) {
    dst->m_pLimitPos = std::make_unique<CLimitPos>();
    m_pLimitPos->CopyTo(dst->m_pLimitPos.get());
  }
  if (m_pNext) {
    // Each area of the chain is cloned alone (its own link is held back
    // meanwhile), so that copying a long chain does not recurse.
    CdbRelArea* chain = nullptr;
    CdbRelArea* tail = nullptr;
    for (CdbRelArea* n = m_pNext; n; n = n->m_pNext) {
      CdbRelArea* rest = n->m_pNext;
      n->m_pNext = nullptr;
      auto* copy = dynamic_cast<CdbRelArea*>(n->Clone());
      n->m_pNext = rest;
      // Should a clone not be a relative area, copying stops and the rest of the chain is dropped.
      if (!copy) break;
      if (tail)
        tail->m_pNext = copy;
      else
        chain = copy;
      tail = copy;
    }
    // The destination's old chain is freed before it is replaced. The destination keeps its chain
    // when this area has no chain.
    DeleteChain(dst->m_pNext);
    dst->m_pNext = chain;
  }
  if (!m_strOverlapName.empty()) {
    dst->m_strOverlapName = m_strOverlapName;
    dst->m_dOverlap[0] = m_dOverlap[0];
    dst->m_dOverlap[1] = m_dOverlap[1];
    // The overlap item is cleared and resolved again by ResolveNames.
    dst->m_pOverlapItem = nullptr;
  }
  CopyBoxTo(dst);
}

int CdbRelArea::SetAttr(CDefParser* parser) {
  const int n = parser->TokCount();
  switch (parser->Code()) {
    case ATR_XPOS:
    case ATR_YPOS: {
      const bool bY = parser->Code() == ATR_YPOS;
      // A later XPOS or YPOS line replaces the earlier relation on that axis, and its own
      // base-point character also becomes the box's alignment.
      auto rel = std::make_unique<CdbRelation>(bY ? 'Y' : 'X');
      // The parent is passed so that a "P" or missing target binds to it at once.
      rel->SetPosAttr(parser, GetParentUnchecked());
      if (bY)
        SetVAlign(rel->GetOwnChar());
      else
        SetHAlign(rel->GetOwnChar());
      (bY ? m_pYRel : m_pXRel) = std::move(rel);
      return 0;
    }
    case ATR_REFNAME: {
      const char* v = parser->Value();
      m_pszRefName = v ? v : "";
      return 0;
    }
    case ATR_DEPENDITEM: {
      const char* v = parser->Value();
      m_DependNames.emplace_back(v ? v : "");
      return 0;
    }
    case ATR_OVERLAPCHK:
      m_strOverlapName = n > 0 ? parser->Tok(0) : "";
      if (n > 1) m_dOverlap[0] = CalcExpr(parser->Tok(1));
      if (n > 2) m_dOverlap[1] = CalcExpr(parser->Tok(2));
      return 0;
    case ATR_LIMITPOS: {
      // A line with an unknown side letter is ignored and creates no limit set.
      if (CLimitPos::SideOf(n > 0 ? parser->Tok(0) : nullptr) < 0) return 0;
      if (!m_pLimitPos) m_pLimitPos = std::make_unique<CLimitPos>();
      m_pLimitPos->SetAttr(parser);
      return 0;
    }
    case CMD_NEXT:
      // The lines that follow go to GetNestedTarget, which adds a fresh area at the end of the
      // chain.
      parser->SetNestedTop();
      return 0;
    default:
      return CdbBox::SetAttr(parser);
  }
}

CdbDefBase* CdbRelArea::AppendNext(CdbRelArea* fresh) {
  CdbRelArea* tail = this;
  while (tail->m_pNext) tail = tail->m_pNext;
  tail->m_pNext = fresh;
  return fresh;
}

CdbDefBase* CdbRelArea::GetNestedTarget() { return AppendNext(new CdbRelArea); }

CdbDefBase* CdbRelArea::GetNextArea() { return m_pNext; }

CdbRelation* CdbRelArea::GetRelation(int bY) { return RelationOf(bY); }

void CdbRelArea::GetOverlapMargin(double* x, double* y) {
  *x = m_dOverlap[0];
  *y = m_dOverlap[1];
}

CdbBox* CdbRelArea::GetOverlapTarget() { return m_pOverlapItem; }

int CdbRelArea::SetRefPtr(CatItemList* list) {
  if (!list) return 0;
  // Each area of the chain is resolved in turn; the first nonzero result stops the loop.
  for (CdbRelArea* a = this; a; a = a->m_pNext) {
    const int r = a->ResolveNames(list);
    if (r != 0) return r;
  }
  return 0;
}

int CdbRelArea::ResolveNames(CatItemList* list) {
  const char* own = GetNamePtr() ? GetNamePtr() : "";
  CatItemList* from = list;
  struct Axis {
    CdbRelation* rel;
    const char* missing;
    const char* self;
  };
  const Axis axes[2] = {{m_pXRel.get(), "テキスト位置X参照", "テキスト位置X自己参照"},
                        {m_pYRel.get(), "テキスト位置Y参照", "テキスト位置Ｙ自己参照"}};
  for (const Axis& axis : axes) {
    const char* name = axis.rel ? axis.rel->GetRefNamePtr() : nullptr;
    if (!name) continue;  // the parent
    // The Y target is searched from the X target's entry once that one is found; unnamed axes keep
    // the parent.
    CatItemList* e = from->FindDbName(name, CatItemList::kSearchBoth);
    if (!e) return PointerSetError(own, AnsiText(axis.missing).c_str(), name);
    // A relation that refers to its own area is an error.
    if (e->GetItem() == this) return PointerSetError(own, AnsiText(axis.self).c_str(), name);
    axis.rel->SetRefObj(e->GetItem());
    from = e;
  }
  if (!m_strOverlapName.empty()) {
    CatItemList* e = list->FindDbName(m_strOverlapName.c_str(), CatItemList::kSearchBoth);
    if (!e) {
      return PointerSetError(own, AnsiText("参照項目名").c_str(), m_strOverlapName.c_str());
    }
    // AsBox is applied to the found item, so a non-box item can leave the overlap target null.
    m_pOverlapItem = AsBox(e->GetItem());
  }
  // Cleared first so that resolving again does not add the items twice.
  m_DependItems.clear();
  for (const std::string& name : m_DependNames) {
    CatItemList* e = list->FindDbName(name.c_str(), CatItemList::kSearchBoth);
    if (!e) return PointerSetError("", AnsiText("従属部品参照").c_str(), name.c_str());
    m_DependItems.push_back(e->GetItem());
  }
  if (m_pLimitPos) return m_pLimitPos->SetRefPtr(list);
  return 0;
}
