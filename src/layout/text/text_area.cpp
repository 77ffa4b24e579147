#include "layout/text/text_area.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/number_util.h"

namespace {

CDblPoint ReadPoint(CDefParser* parser) {
  std::string x = parser->TokCount() > 0 ? parser->Tok(0) : "";
  std::string y = parser->TokCount() > 1 ? parser->Tok(1) : "";
  CDblPoint p;
  p.ReadXY(&x, &y);
  return p;
}

// A setting of its own with the values of mcol.
std::unique_ptr<CMultiColumn> SettingCopy(const CMultiColumn& mcol) {
  auto copy = std::make_unique<CMultiColumn>();
  mcol.CopyTo(copy.get());
  return copy;
}

}  // namespace

int CdbTextArea::SetAreaRef(CdbRelArea* area) {
  if (!area) return 0;
  if (auto* text = dynamic_cast<CdbTextArea*>(area)) {
    // The columns of the definition, with a current column and a column
    // table of the item's own: items taking one definition each go
    // through the columns for themselves.
    if (text->m_pMcol) m_pMcol = SettingCopy(*text->m_pMcol);
    m_dContLimit = text->m_dContLimit;
  }
  // An axis the definition does not position keeps the item's own
  // relation, and with it the item's own base point on that axis.
  char own[2];
  GetAlign(own);
  const bool keepX = !area->GetRelation(0) && GetRelation(0);
  const bool keepY = !area->GetRelation(1) && GetRelation(1);
  area->CopyAreaTo(this);
  if (keepX) SetHAlign(own[1]);
  if (keepY) SetVAlign(own[0]);
  return 1;
}

CdbDefBase* CdbTextArea::Clone() {
  auto* copy = new CdbTextArea;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CdbTextArea::CopyTo(CdbDefBase* dst) {
  auto* area = dynamic_cast<CdbTextArea*>(dst);
  if (area && area != this) {
    if (m_pXRelC) area->m_pXRelC = UnresolvedCopy(*m_pXRelC);
    if (m_pYRelC) area->m_pYRelC = UnresolvedCopy(*m_pYRelC);
    if (m_pMcol) area->m_pMcol = SettingCopy(*m_pMcol);
    if (m_AreaOfst) area->m_AreaOfst = m_AreaOfst;
    area->m_dContLimit = m_dContLimit;
  }
  return CdbRelArea::CopyTo(dst);
}

int CdbTextArea::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_XREL:
    case ATR_YREL: {
      const bool bY = parser->Code() == ATR_YREL;
      auto rel = std::make_unique<CdbRelation>(bY ? 'Y' : 'X');
      rel->SetPosAttr(parser, GetParentUnchecked());
      (bY ? m_pYRelC : m_pXRelC) = std::move(rel);
      return 0;
    }
    case ATR_MCOL: {
      auto mcol = std::make_unique<CMultiColumn>();
      // A count below 1 makes no setting.
      if (!mcol->SetAttr(parser)) {
        parser->DefError();
        return 0;
      }
      m_pMcol = std::move(mcol);
      return 0;
    }
    case ATR_SUBSIZE:
      m_SubSize = ReadPoint(parser);
      return 0;
    case ATR_AREAOFST:
      m_AreaOfst = ReadPoint(parser);
      return 0;
    case ATR_CONTLIMIT:
      m_dContLimit = CalcExpr(parser->Value());
      return 0;
    case CMD_NEXT:
      parser->SetNestedTop();
      return 0;
    default:
      return CdbRelArea::SetAttr(parser);
  }
}

CdbDefBase* CdbTextArea::GetNestedTarget() { return AppendNext(new CdbTextArea); }

void CdbTextArea::ResetState(int keep) {
  if (m_pMcol) m_pMcol->Reset(keep);
  CdbRelArea::ResetState(keep);
}

void CdbTextArea::GetAreaOfst(CDblPoint* out) {
  if (m_AreaOfst && out) *out = *m_AreaOfst;
}

int CdbTextArea::ResolveNames(CatItemList* list) {
  const char* own = GetNamePtr() ? GetNamePtr() : "";
  CatItemList* from = list;
  struct Axis {
    CdbRelation* rel;
    const char* missing;
  };
  const Axis axes[2] = {{m_pXRelC.get(), "共通エリアのテキスト位置X参照"},
                        {m_pYRelC.get(), "共通エリアのテキスト位置Y参照"}};
  for (const Axis& axis : axes) {
    const char* name = axis.rel ? axis.rel->GetRefNamePtr() : nullptr;
    if (!name) continue;  // "P" names no item
    CatItemList* e = from->FindDbName(name, CatItemList::kSearchBoth);
    if (!e) return PointerSetError(own, AnsiText(axis.missing).c_str(), name);
    axis.rel->SetRefObj(e->GetItem());
    from = e;
  }
  return CdbRelArea::ResolveNames(list);
}

int CdbTextArea::GetCommonPos(CDblPoint* out, int noOffset, int /*mcolStep*/) {
  int result = 0;
  auto axis = [&](const CdbRelation* rel, int bY) -> double {
    if (!rel) return 0.0;
    // Only a text area has laid-out text to start from; a placed figure or
    // an unresolved name counts as missing.
    auto* target = dynamic_cast<CdbTextArea*>(rel->GetRefObj());
    if (!target) {
      result = -1;
      return 0.0;
    }
    const double len = bY ? target->m_TextSize.y : target->m_TextSize.x;
    return noOffset ? len : len + rel->GetOffset();
  };
  out->SetXY(axis(m_pXRelC.get(), 0), axis(m_pYRelC.get(), 1));
  if (m_AreaOfst) out->Add(*m_AreaOfst);
  return result;
}

void CdbTextArea::GetTextSizeRel(CDblPoint* out, int bTate, int withOffset) {
  if (bTate)
    out->SetXY(m_TextSize.y, m_TextSize.x);
  else
    *out = m_TextSize;
  if (!withOffset) return;
  if (m_pXRelC) out->x += m_pXRelC->GetOffset();
  if (m_pYRelC) out->y += m_pYRelC->GetOffset();
}
