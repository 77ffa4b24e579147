/*
 * Implements the show-other item, which borrows another item's value and affixes when its own
 * value is blank. SetAttr reads OTHERITEM and its optional "off" token. SetDefPtr saves the item's
 * own affix texts and then resolves the other item by name. TakeOtherValue either moves the other
 * item's value and affixes over, or, under "off", clears the other item. SetValue restores the
 * saved affixes on each call, so a borrow made for one record does not frame the next.
 */
#include "layout/items/dsp_other_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/string_util.h"

CDspOtherItem::~CDspOtherItem() = default;

CdbDefBase* CDspOtherItem::Clone() { return CopyTo(new CDspOtherItem); }

CdbDefBase* CDspOtherItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CDspOtherItem*>(dst); d && d != this) {
    d->m_strOtherName = m_strOtherName;
    d->m_bClearOther = m_bClearOther;
  }
  return CPrePostFixedItem::CopyTo(dst);
}

int CDspOtherItem::SetAttr(CDefParser* parser) {
  if (parser->Code() != ATR_OTHERITEM) return CPrePostFixedItem::SetAttr(parser);
  const char* name = parser->Tok(0);
  m_strOtherName = name ? name : "";
  const char* second = parser->TokCount() > 1 ? parser->Tok(1) : nullptr;
  // Only a second token of exactly "off" sets clearing; any other token, or none, leaves it false.
  m_bClearOther = second && std::string_view(second) == "off";
  return 0;
}

int CDspOtherItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  // The own affixes are saved here, before any borrow can overwrite them; m_bOwnKept stops
  // SetValue from restoring texts that were never saved.
  m_strOwnPrefix = m_Prefix.text;
  m_strOwnSuffix = m_Affix.text;
  m_bOwnKept = true;
  CatItemList* e =
      items ? items->FindDbName(m_strOtherName.c_str(), CatItemList::kSearchBoth) : nullptr;
  m_pOther = e ? e->GetItem() : nullptr;
  if (!m_pOther) {
    return PointerSetError(GetNamePtr(), AnsiText("参照項目名").c_str(), m_strOtherName.c_str());
  }
  return CPrePostFixedItem::SetDefPtr(registry, items);
}

int CDspOtherItem::SetValue(const char* value) {
  // Affixes borrowed for an earlier record do not frame this one.
  if (m_bOwnKept) SetAffixTexts(m_strOwnPrefix, m_strOwnSuffix);
  return CPrePostFixedItem::SetValue(value);
}

void CDspOtherItem::TakeOtherValue() {
  if (!m_pOther) return;
  if (HasValue()) {
    const char* other = m_pOther->GetValueStr();
    if (!other || !*other) return;
    // The text is copied before the other item is cleared, because clearing it may change the
    // string its pointer refers to.
    const std::string borrowed = other;
    // SetValue first restores the own affixes, so the borrowed affixes set just below are the ones
    // that end up in place.
    SetValue(borrowed.c_str());
    m_pOther->SetValue("");
    if (m_pOther->IsPrePostFixedItem()) {
      if (auto* affixed = dynamic_cast<CPrePostFixedItem*>(m_pOther))
        SetAffixTexts(affixed->GetPreStr(), affixed->GetPostStr());
    }
    return;
  }
  // Reached when the item has its own value: under "off" the other item is emptied, and the own
  // affixes are kept either way.
  if (m_bClearOther) m_pOther->SetValue("");
  if (m_bOwnKept) SetAffixTexts(m_strOwnPrefix, m_strOwnSuffix);
}
