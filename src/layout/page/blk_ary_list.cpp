/*
 * Keeps a singly linked chain of imposition names: the head fills itself first, later names go
 * after a tail the head remembers. SetDefPtr resolves each name against the registry and must run
 * before Impose, which picks a node by name and hands the page to its CdbBlkAry.
 */
#include "layout/page/blk_ary_list.h"

#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "layout/page/cdb_blk_ary.h"

CBlkAryList::~CBlkAryList() {
  // Objects the shared store keeps are left for it to delete.
  if (m_pBlkAry && !g_SharedDefObjs.IsKept(m_pBlkAry)) delete m_pBlkAry;
}

void CBlkAryList::AddName(const std::string& name) {
  if (!m_bFilled) {
    m_strName = name;
    m_bFilled = true;
    return;
  }
  // Only the head updates m_pTail, so appending needs no walk.
  CBlkAryList* tail = m_pTail ? m_pTail : this;
  auto* node = static_cast<CBlkAryList*>(tail->AddTail(new CBlkAryList));
  node->m_strName = name;
  node->m_bFilled = true;
  m_pTail = node;
}

void CBlkAryList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CBlkAryList*>(dst);
  d->m_strName = m_strName;
  d->m_bFilled = m_bFilled;
}

int CBlkAryList::SetDefPtr(CatDefTemp* registry) {
  for (CBlkAryList* n = this; n; n = n->Next()) {
    if (!n->m_bFilled) continue;
    CdbDefBase* obj = registry ? registry->SearchDefPtr(kKindBlkAry, n->m_strName.c_str()) : nullptr;
    n->m_pBlkAry = dynamic_cast<CdbBlkAry*>(obj);
    // Stops at the first missing name; later nodes keep a null pointer, so Impose answers 1 for
    // them.
    if (!n->m_pBlkAry) return -1;
  }
  return 0;
}

CBlkAryList* CBlkAryList::Find(const std::string& name) {
  for (CBlkAryList* n = this; n; n = n->Next())
    if (n->m_bFilled && n->m_strName == name) return n;
  return nullptr;
}

int CBlkAryList::Impose(const std::string& outName, const std::string& selection,
                        CDblPoint* sheetSize, int& portrait, const CDblPoint& pageSize) {
  CBlkAryList* chosen = nullptr;
  if (portrait) {
    chosen = Find(selection + "_T");
    if (chosen) portrait = 2;
  }
  if (!chosen) chosen = Find(selection);
  // Also 1 when SetDefPtr was never run or failed for this node.
  if (!chosen || !chosen->m_pBlkAry) return 1;
  return chosen->m_pBlkAry->Impose(outName, sheetSize, pageSize);
}
