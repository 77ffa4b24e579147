/*
 * Implements the heading item on top of CStdItem. CheckFit asks CMidasiState whether the value
 * prints, gives a suppressed heading a zero size and applies the page-first offset once.
 * OutputItem writes only a heading the last fit chose to print, and only then records its value as
 * printed. SetDefPtr resolves UPPERITEM by name, and that item's printed state feeds each
 * decision.
 */
#include "layout/items/midasi_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/point_tokens.h"
#include "layout/pattern/cat_item_list.h"
#include "util/number_util.h"
#include "util/string_util.h"

CMidasiItem::~CMidasiItem() = default;

CdbDefBase* CMidasiItem::Clone() { return CopyTo(new CMidasiItem); }

CdbDefBase* CMidasiItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CMidasiItem*>(dst); d && d != this) {
    d->m_State = m_State;
    d->m_dLineSize = m_dLineSize;
    d->m_dPrintedLineSize = m_dPrintedLineSize;
    d->m_Offset = m_Offset;
    d->m_PageFirstOffset = m_PageFirstOffset;
    d->m_nPageFirstCount = m_nPageFirstCount;
    d->m_strUpperName = m_strUpperName;
    // The copy finds the upper heading of its own pattern.
    d->m_pUpper = nullptr;
  }
  return CStdItem::CopyTo(dst);
}

int CMidasiItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_PGFSTOFFSET:
      m_PageFirstOffset = ReadPointTokens(parser);
      m_nPageFirstCount = parser->TokCount() > 2 ? StrToInt(parser->Tok(2)) : 0;
      return 0;
    case ATR_UPPERITEM: m_strUpperName = value; return 0;
    // LNSIZE is read as an integer and stored as a double.
    case ATR_LNSIZE: m_dLineSize = StrToInt(value); return 0;
    case ATR_OFFSET: m_Offset = ReadPointTokens(parser); return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CMidasiItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  m_pUpper = nullptr;
  if (!m_strUpperName.empty()) {
    CatItemList* e =
        items ? items->FindDbName(m_strUpperName.c_str(), CatItemList::kSearchBoth) : nullptr;
    m_pUpper = e ? e->GetItem() : nullptr;
    if (!m_pUpper) {
      return PointerSetError(GetNamePtr(), AnsiText("関連アイテム名").c_str(),
                             m_strUpperName.c_str());
    }
  }
  return CStdItem::SetDefPtr(registry, items);
}

int CMidasiItem::CheckFit(double* size, int* pos) {
  // This reads the upper heading's current decision, which belongs to this record only once the
  // upper heading has fitted in it.
  const bool upperPrinted = m_pUpper && m_pUpper->IsMidasiOut() != 0;
  if (!m_State.Decide(GetValueText(), upperPrinted)) {
    // A suppressed heading takes no room: what stands against it moves up.
    SetComposedSize(CDblPoint(0.0, 0.0));
    return 0;
  }
  // The state moves to kFirstOffsetApplied, so a second fit without a new SetFirstPos does not
  // shift the position again.
  if (m_nFirstPos == kFirstOnPage && !m_PageFirstOffset.IsZero()) {
    CDblPoint at;
    GetCurPos(&at);
    SetCurPos(CDblPoint(at.x + m_PageFirstOffset.x, at.y + m_PageFirstOffset.y));
    m_nFirstPos = kFirstOffsetApplied;
  }
  return CStdItem::CheckFit(size, pos);
}

int CMidasiItem::OutputItem() {
  if (!m_State.IsPrinted()) return 0;
  const int r = CStdItem::OutputItem();
  // On a write error the value is not recorded, so the next record still compares against the old
  // one.
  if (r < 0) return r;
  m_State.Written(GetValueText());
  // AddLineSize counts the line size as of the last write, not the current LNSIZE.
  m_dPrintedLineSize = m_dLineSize;
  return r;
}

bool CMidasiItem::GetFirstOffset(double* offset, int* count) {
  // A zero page-first offset never reaches kFirstOffsetApplied, so such a heading always answers
  // false.
  if (m_nFirstPos != kFirstOffsetApplied) return false;
  *offset = m_PageFirstOffset.y;
  *count = m_nPageFirstCount;
  return true;
}

void CMidasiItem::AddLineSize(double* units) {
  if (m_State.IsPrinted()) *units += m_dPrintedLineSize;
}
