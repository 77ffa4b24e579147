#include "layout/items/divide_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/value_split.h"
#include "layout/pattern/cat_item_list.h"
#include "util/number_util.h"

CDivideItem::CDivideItem() = default;
CDivideItem::~CDivideItem() = default;

CdbDefBase* CDivideItem::Clone() { return CopyTo(new CDivideItem); }

CdbDefBase* CDivideItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CDivideItem*>(dst); d && d != this) {
    d->m_strReceiverName = m_strReceiverName;
    d->m_pReceiver = nullptr;  // the copy finds its own among its pattern's entries
    d->m_strSep = m_strSep;
    d->m_nReverse = m_nReverse;
  }
  return CStdItem::CopyTo(dst);
}

int CDivideItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    // The item's own receiving item, not a switch's target.
    case ATR_NEXTDEF: m_strReceiverName = value; return 0;
    // The item's own separator, not the continuation attributes'.
    case ATR_SEP: m_strSep = value; return 0;
    case ATR_REVERSE: m_nReverse = StrToInt(value); return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CDivideItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  m_pReceiver = nullptr;
  // Without NEXTDEF the item keeps its values whole.
  if (!m_strReceiverName.empty()) {
    CatItemList* e =
        items ? items->FindDbName(m_strReceiverName.c_str(), CatItemList::kSearchBoth) : nullptr;
    m_pReceiver = e ? e->GetItem() : nullptr;
    if (!m_pReceiver)
      return PointerSetError(GetNamePtr(), AnsiText("参照項目名").c_str(),
                             m_strReceiverName.c_str());
  }
  return CStdItem::SetDefPtr(registry, items);
}

int CDivideItem::SetValue(const char* value) {
  const std::string text = value ? value : "";
  std::string own;
  std::string handed;
  if (!m_pReceiver || m_bHanding) return CStdItem::SetValue(text.c_str());
  m_bHanding = true;
  if (!DivideValue(text, m_strSep, m_nReverse != 0, &own, &handed)) {
    // Nothing to hand on: the part an earlier record handed is taken back,
    // unless the receiving item took a value of its own since.
    if (m_pHandedValue) {
      std::string now;
      m_pReceiver->GetValue(now);
      if (now == *m_pHandedValue) m_pReceiver->SetValue("");
      m_pHandedValue.reset();
    }
    m_bHanding = false;
    return CStdItem::SetValue(text.c_str());
  }
  m_pReceiver->SetValue(handed.c_str());
  m_pHandedValue.emplace();
  m_pReceiver->GetValue(*m_pHandedValue);
  m_bHanding = false;
  CStdItem::SetValue(own.c_str());
  return 0;
}
