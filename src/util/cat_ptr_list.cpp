/*
 * Builds the named-entry lists. AddPtr and AddAttr reuse the head node while its name is empty and
 * append tail nodes after that. KeyCode turns an ATTRITEM key into its code by searching a fixed
 * table. Each CopyPayload override first calls its base class's version, then copies its own
 * fields when the destination has the matching dynamic type.
 */
#include "util/cat_ptr_list.h"

#include <utility>

CatPtrList* CatPtrList::AddPtr(std::string name) {
  // An empty name marks the head as unused. A call with an empty name leaves the head free, so
  // after AddPtr("") a following AddPtr("a") still lands in the head.
  if (m_Name.empty()) {
    m_Name = std::move(name);
    return this;
  }
  // NewNode is virtual, so on a CatAttrList this creates a CatAttrList and the cast holds.
  auto* node = static_cast<CatPtrList*>(NewNode());
  node->m_Name = std::move(name);
  AddTail(node);
  return node;
}

void CatPtrList::CopyPayload(CatOneWayList* dst) const {
  CatOneWayList::CopyPayload(dst);
  // The cast gives null when dst is not a CatPtrList; then only the base payload is copied.
  if (auto* d = dynamic_cast<CatPtrList*>(dst)) {
    // An empty source name and a null source pointer leave the destination's values as they are,
    // so copying fills but never clears.
    if (!m_Name.empty()) d->m_Name = m_Name;
    if (m_pPtr) d->m_pPtr = m_pPtr;
  }
}

int CatAttrList::KeyCode(std::string_view key) {
  static constexpr std::pair<std::string_view, int> kKeys[] = {
      {"STR_PRE", ATTRKEY_STR_PRE},       {"STR_SFX", ATTRKEY_STR_SFX},
      {"ARRANGEMENT", ATTRKEY_ARRANGEMENT}, {"MARGIN_TOP", ATTRKEY_MARGIN_TOP},
      {"MARGIN_BTM", ATTRKEY_MARGIN_BTM}, {"MARGIN_LFT", ATTRKEY_MARGIN_LFT},
      {"MARGIN_RGT", ATTRKEY_MARGIN_RGT}, {"BG_MODE", ATTRKEY_BG_MODE},
      {"BG_COLOR", ATTRKEY_BG_COLOR},     {"FONT", ATTRKEY_FONT},
      {"FONTJ", ATTRKEY_FONTJ},           {"FONTE", ATTRKEY_FONTE},
      {"FONTN", ATTRKEY_FONTN},           {"FNT_SIZE", ATTRKEY_FNT_SIZE},
      {"FNT_SIZEJ", ATTRKEY_FNT_SIZEJ},   {"FNT_SIZEE", ATTRKEY_FNT_SIZEE},
      {"FNT_SIZEN", ATTRKEY_FNT_SIZEN},   {"FNT_COLOR", ATTRKEY_FNT_COLOR},
  };
  // Linear search of 18 entries with exact, case-sensitive comparison.
  for (const auto& [k, code] : kKeys) {
    if (k == key) return code;
  }
  return ATTRKEY_NONE;
}

int CatAttrList::AddAttr(std::string_view key, std::string_view value) {
  // As AddPtr: the head when it holds nothing yet, else a new tail node.
  CatAttrList* node = this;
  // A value of "" leaves the head empty, so the next AddAttr overwrites the head's value and key
  // code.
  if (!m_Name.empty()) {
    node = new CatAttrList;
    AddTail(node);
  }
  node->m_Name.assign(value);
  node->m_nKeyCode = KeyCode(key);
  return 0;
}

void CatAttrList::CopyPayload(CatOneWayList* dst) const {
  CatPtrList::CopyPayload(dst);
  // The base call runs first, so name and pointer are in place before the key code.
  if (auto* d = dynamic_cast<CatAttrList*>(dst)) d->m_nKeyCode = m_nKeyCode;
}
