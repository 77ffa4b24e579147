/*
 * Replaces the item's value with the table value for a key found in another item's text. SetAttr
 * gathers the table name, the check item's name and an optional default text. SetDefPtr must then
 * find the check item among the pattern's entries. CheckFit creates the table on its first call,
 * reads the check item's value, and stores whatever Subst2Value yields through SetValue before the
 * standard fit.
 */
#include "layout/items/subst_item2.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/value_split.h"
#include "layout/pattern/cat_item_list.h"

CSubstItem2::CSubstItem2() = default;
CSubstItem2::~CSubstItem2() = default;

CdbDefBase* CSubstItem2::Clone() { return CopyTo(new CSubstItem2); }

CdbDefBase* CSubstItem2::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CSubstItem2*>(dst); d && d != this) {
    d->m_strTableName = m_strTableName;
    d->m_pTable.reset();
    d->m_strCheckName = m_strCheckName;
    d->m_pCheckItem = nullptr;
    d->m_Default = m_Default;
  }
  return CStdItem::CopyTo(dst);
}

int CSubstItem2::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_SFILE: m_strTableName = value; return 0;
    // The item's own check item, not a switch's.
    case ATR_CHKITEM: m_strCheckName = value; return 0;
    case ATR_STR: m_Default = value; return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CSubstItem2::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  CatItemList* e = items && !m_strCheckName.empty()
                       ? items->FindDbName(m_strCheckName.c_str(), CatItemList::kSearchBoth)
                       : nullptr;
  m_pCheckItem = e ? e->GetItem() : nullptr;
  // An empty CHKITEM also lands here, since no search is made, so resolving always fails without a
  // check item.
  if (!m_pCheckItem)
    return PointerSetError(GetNamePtr(), AnsiText("参照項目名").c_str(), m_strCheckName.c_str());
  return CStdItem::SetDefPtr(registry, items);
}

int CSubstItem2::CheckFit(double* size, int* pos) {
  // Created from the name at the first fit. CopyTo resets it, so each copy creates and reads its
  // own table here.
  if (!m_pTable) m_pTable = std::make_unique<CSubst2Table>(m_strTableName);
  std::string check;
  if (m_pCheckItem) m_pCheckItem->GetValue(check);
  std::string shown;
  // The default is passed only when STR was given. With neither a match nor a default, SetValue is
  // skipped and the item keeps its current value.
  if (Subst2Value(*m_pTable, check, m_Default ? &*m_Default : nullptr, &shown))
    SetValue(shown.c_str());
  return CStdItem::CheckFit(size, pos);
}
