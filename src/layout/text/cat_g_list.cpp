/*
 * Looks up a figure entry by the whole character before trying a hex code, and records the figured
 * characters of a line into reusable nodes. The CopyPayload overrides copy every payload field
 * into a destination that the static_cast assumes is of the same type.
 */
#include "layout/text/cat_g_list.h"

const CatGList* CatGList::Find(std::string_view ch, int code) const {
  // A character's own line wins wherever it stands: a code line before it
  // covers its first two bytes only, which up to 64 private-use characters
  // share.
  for (const CatGList* node = this; node && !node->IsEmpty(); node = node->GetNext()) {
    if (!node->m_strChar.empty() && node->m_strChar == ch) return node;
  }
  for (const CatGList* node = this; node && !node->IsEmpty(); node = node->GetNext()) {
    if (node->m_strChar.empty() && node->m_nCode == code) return node;
  }
  return nullptr;
}

void CatGList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CatGList*>(dst);
  d->m_nCode = m_nCode;
  d->m_strChar = m_strChar;
  d->m_strFile = m_strFile;
  d->m_dSize = m_dSize;
  d->m_dFx = m_dFx;
  d->m_dFy = m_dFy;
}

int CatGPosList::Add(const CatGList& entry, double offset, int index, std::string_view ch, int n) {
  CatGPosList* node = this;
  // Each node already in use adds one to n. Called with n = 0 on a chain whose first two nodes are
  // in use, Add fills the third node and returns 2.
  while (node->m_bInUse) {
    if (!node->m_pNext) node->m_pNext = node->NewNode();
    node = node->GetNext();
    ++n;
  }
  node->m_bInUse = true;
  node->m_strFile = entry.m_strFile;
  node->m_dOffset = offset;
  node->m_dSize = entry.m_dSize;
  node->m_nIndex = index;
  node->m_dFx = entry.m_dFx;
  node->m_dFy = entry.m_dFy;
  node->m_nCode = entry.m_nCode;
  // The character is copied into the node, so ch need not outlive the call.
  node->m_strChar.assign(ch);
  return n;
}

void CatGPosList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CatGPosList*>(dst);
  d->m_bInUse = m_bInUse;
  d->m_strFile = m_strFile;
  d->m_dOffset = m_dOffset;
  d->m_dSize = m_dSize;
  d->m_nIndex = m_nIndex;
  d->m_dFx = m_dFx;
  d->m_dFy = m_dFy;
  d->m_nCode = m_nCode;
  d->m_strChar = m_strChar;
}
