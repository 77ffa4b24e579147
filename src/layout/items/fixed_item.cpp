/*
 * Implements the fixed-text item, whose value comes from STR rather than the record. An optional
 * RELITEM is resolved in SetDefPtr. Shown then gates CheckFit and OutputItem, so nothing is fitted
 * or written while the related item reports a value of its own through HasValue() returning
 * nonzero, unless the item has ruled lines.
 */
#include "layout/items/fixed_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/string_util.h"

CFixedItem::~CFixedItem() = default;

CdbDefBase* CFixedItem::Clone() { return CopyTo(new CFixedItem); }

CdbDefBase* CFixedItem::CopyTo(CdbDefBase* dst) {
  auto* d = dynamic_cast<CFixedItem*>(dst);
  if (d && d != this) {
    d->m_strFixed = m_strFixed;
    d->m_strRelName = m_strRelName;
  }
  CdbDefBase* r = CStdItem::CopyTo(dst);
  // The fixed text is put after the base copy, so the copy's value is STR whatever value the base
  // copy carried over.
  if (d && d != this && !m_strFixed.empty()) d->PutValue(m_strFixed.c_str());
  return r;
}

int CFixedItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_STR:
      m_strFixed = value;
      // STR becomes the value at once, because no record field ever feeds this item.
      PutValue(value);
      return 0;
    case ATR_RELITEM: m_strRelName = value; return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CFixedItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  // Cleared first, so a definition without RELITEM is always shown.
  m_pRelated = nullptr;
  if (!m_strRelName.empty()) {
    CatItemList* e =
        items ? items->FindDbName(m_strRelName.c_str(), CatItemList::kSearchBoth) : nullptr;
    m_pRelated = e ? e->GetItem() : nullptr;
    if (!m_pRelated)
      return PointerSetError(GetNamePtr(), AnsiText("関連アイテム名").c_str(), m_strRelName.c_str());
  }
  return CStdItem::SetDefPtr(registry, items);
}

// Shown when there is no related item, when the related item's HasValue() is 0, or when the item
// has ruled lines.
bool CFixedItem::Shown() { return !m_pRelated || m_pRelated->HasValue() == 0 || HasKeisen(); }

int CFixedItem::CheckFit(double* size, int* pos) {
  if (!Shown()) return 0;
  return CStdItem::CheckFit(size, pos);
}

int CFixedItem::OutputItem() {
  if (!Shown()) return 0;
  return CStdItem::OutputItem();
}
