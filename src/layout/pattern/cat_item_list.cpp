/*
 * Builds, searches and fills the entry list of an item pattern. AddEntry and AddDummy fill the
 * embedded first entry while it is unfilled and append after it, and CopyTo repeats names and
 * flags without items. The Find methods share one walk, in which an entry holding a block item
 * also answers for that block's active entries. Values reach the items through SetItemValue,
 * PutValue and the forwarders. An entry deletes its item unless g_SharedDefObjs keeps it.
 */
#include "layout/pattern/cat_item_list.h"

#include <cstdlib>
#include <cstring>

#include "definition/def_base.h"
#include "definition/def_parser.h"
#include "definition/shared_def_objects.h"
#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/items/dummy_item.h"
#include "layout/pattern/pattern_item_ops.h"

namespace {

// A null name never matches. For an empty own, own[0] is the terminating null, so only an empty
// name can pass the first test.
bool SameText(const std::string& own, const char* name) {
  // The first bytes tell most names apart without a call.
  return name && own[0] == name[0] && std::strcmp(own.c_str(), name) == 0;
}

// The atoi value is cut to eight bits: "300" gives 44, and text without digits gives 0.
uint8_t SmallInt(const char* text) { return static_cast<uint8_t>(std::atoi(text)); }

}  // namespace

CatItemList::~CatItemList() {
  // An item the registry hands to several referrers is not this entry's to
  // delete.
  if (m_pItem && !g_SharedDefObjs.IsKept(m_pItem)) delete m_pItem;
}

void CatItemList::SetItem(CdbDefBase* item) {
  // Setting the same item again deletes nothing; any saved size belonged to the previous item, so
  // it is dropped.
  if (m_pItem && m_pItem != item && !g_SharedDefObjs.IsKept(m_pItem)) delete m_pItem;
  m_pItem = item;
  m_bSizeSaved = false;
}

void CatItemList::AddEntry(CDefParser* parser, int type) {
  if (IsEmptyEntry()) {
    FillFrom(parser, type);
    return;
  }
  auto* entry = new CatItemList;
  entry->FillFrom(parser, type);
  AddNode(entry);
}

CatItemList* CatItemList::AddDummy(const char* name) {
  CatItemList* entry = this;
  if (!IsEmptyEntry()) {
    entry = new CatItemList;
    AddNode(entry);
  }
  // Marking the entry filled makes the next AddEntry or AddDummy append rather than overwrite this
  // placeholder.
  entry->m_bFilled = true;
  entry->m_pszDbName = name ? name : "";
  entry->SetItem(new CDummyItem);
  return entry;
}

void CatItemList::FillFrom(CDefParser* parser, int type) {
  m_bFilled = true;
  const char* whole = parser->Value() ? parser->Value() : "";
  // A BLKITEM line, or an INAME line with at most one token, uses the whole value as both its
  // database and its template name.
  if (type == kLineBlkItem || (type == kLineIName && parser->TokCount() <= 1)) {
    m_pszDbName = whole;
    m_pszDefName = whole;
    if (type == kLineBlkItem) m_nFlags |= kFlagBlockItem;
    return;
  }
  m_pszDbName = parser->Tok(0);
  m_pszDefName = parser->Tok(1);
  // A missing group token counts as "0": no group.
  const char* group = parser->TokCount() > 2 ? parser->Tok(2) : "0";
  // Group "0" leaves group and position at 0. A group without a position token gets position 0, so
  // FindGroupHead, which wants position 1, never takes that entry.
  if (std::strcmp(group, "0") != 0) {
    m_nGroup = SmallInt(group);
    m_nGroupPos = SmallInt(parser->TokCount() > 3 ? parser->Tok(3) : "0");
  }
  if (type == kLineHItemSet) m_nFlags |= kFlagHidden | kFlagLayoutBox;
}

// The first values go into target itself and a new entry is appended for each further source
// entry; items and saved sizes stay behind.
void CatItemList::CopyTo(CatItemList* target) const {
  const CatItemList* from = this;
  CatItemList* to = target;
  for (;;) {
    to->m_pszDbName = from->m_pszDbName;
    to->m_pszDefName = from->m_pszDefName;
    to->m_nGroup = from->m_nGroup;
    to->m_nGroupPos = from->m_nGroupPos;
    to->m_nFlags = from->m_nFlags;
    to->m_bFilled = from->m_bFilled;
    from = from->Next();
    if (!from) break;
    auto* entry = new CatItemList;
    to->AddNode(entry);
    to = entry;
  }
}

// --- lookups -----------------------------------------------------------------------------

CatItemList* CatItemList::MatchHere(const char* name, bool byDefName) {
  // The block item's active entries are searched forward before this entry's own name, so an inner
  // entry of that name wins.
  if (m_pItem && m_pItem->IsBlockItem()) {
    if (CPatternItemOps* ops = PatternOps(m_pItem)) {
      if (CatItemList* inner = ops->GetActiveEntries()) {
        CatItemList* hit = byDefName ? inner->FindDefName(name, kSearchForward)
                                     : inner->FindDbName(name, kSearchForward);
        if (hit) return hit;
      }
    }
  }
  const std::string& own = byDefName ? m_pszDefName : m_pszDbName;
  return SameText(own, name) ? this : nullptr;
}

namespace {

template <typename Match>
CatItemList* Search(CatItemList* from, int dir, Match match) {
  // Backward walks from this entry through Prev, and a direction other than 1, 2 or 3 finds
  // nothing. Example with A, B, C searched from B in direction 3: B, A, then C.
  if (dir == CatItemList::kSearchBackward || dir == CatItemList::kSearchBoth) {
    for (CatItemList* e = from; e; e = e->Prev())
      if (CatItemList* hit = match(e)) return hit;
  }
  if (dir == CatItemList::kSearchForward || dir == CatItemList::kSearchBoth) {
    // Direction 3 has already looked at this entry.
    CatItemList* start = dir == CatItemList::kSearchBoth ? from->Next() : from;
    for (CatItemList* e = start; e; e = e->Next())
      if (CatItemList* hit = match(e)) return hit;
  }
  return nullptr;
}

}  // namespace

CatItemList* CatItemList::FindDbName(const char* name, int dir) {
  if (!name) return nullptr;
  return Search(this, dir, [name](CatItemList* e) { return e->MatchHere(name, false); });
}

CatItemList* CatItemList::FindDefName(const char* name, int dir) {
  if (!name) return nullptr;
  return Search(this, dir, [name](CatItemList* e) { return e->MatchHere(name, true); });
}

CatItemList* CatItemList::FindItem(const CdbDefBase* item, int dir) {
  if (!item) return nullptr;
  // Only the entry's own item is compared, not the item standing in for it.
  return Search(this, dir, [item](CatItemList* e) { return e->m_pItem == item ? e : nullptr; });
}

CatItemList* CatItemList::FindContRef(const CdbDefBase* item, int dir) {
  if (!item) return nullptr;
  return Search(this, dir, [item](CatItemList* e) -> CatItemList* {
    CdbDefBase* own = e->m_pItem;
    if (!own || !own->IsLastItem()) return nullptr;
    CPatternItemOps* ops = PatternOps(own);
    return ops && ops->GetLastItemRef() == item ? e : nullptr;
  });
}

int CatItemList::GetRefEntry(CatItemList** out, int bY) {
  *out = nullptr;
  auto* box = AsBox(m_pItem);
  // Not a box, or area type 0, answers 3, the same number as visit state 3; *out then stays null,
  // as for 10 and -2, which tells the two apart.
  if (!box || m_pItem->GetAreaType() == 0) return 3;
  CdbRelation* rel = box->GetRelation(bY ? 1 : 0);
  CdbDefBase* target = rel ? rel->GetRefObj() : nullptr;
  if (!target) return 10;
  *out = FindItem(target, kSearchBoth);
  if (!*out) return -2;
  return (*out)->GetVisitState();
}

CatItemList* CatItemList::FindGroupHead(int group) {
  for (CatItemList* e = this; e; e = e->Next()) {
    // Forward only from this entry; an entry still without an item, or whose item is not of item
    // kind, is never a head.
    if (e->m_pItem && e->m_pItem->IsItemKind() && e->m_nGroup == group && e->m_nGroupPos == 1)
      return e;
  }
  return nullptr;
}

// --- values ----------------------------------------------------------------------------------

int CatItemList::SetItemValue(const char* name, const char* value) {
  if (!name) return -1;
  if (!value) value = "";
  // The name #RECNOINPG also reaches every item whose IsRecNoInPg answers true, whatever its
  // database name.
  const bool recNoInPage = std::strcmp(name, "#RECNOINPG") == 0;
  int result = -1;
  for (CatItemList* e = this; e; e = e->Next()) {
    CdbDefBase* item = e->m_pItem;
    if (!item) continue;
    if (item->IsBlockItem()) {
      // A block item's answer overwrites result, so the call returns whatever the last block item
      // or match assigned.
      if (CPatternItemOps* ops = PatternOps(item)) result = ops->SetItemValue(name, value);
      continue;
    }
    if (SameText(e->m_pszDbName, name)) {
      std::string replacement;
      CPatternItemOps* ops = item->IsTextItem() ? PatternOps(item) : nullptr;
      // When ChkFuncCond supplies a replacement the call stops here, and later entries of the same
      // name keep their old value.
      if (ops && ops->ChkFuncCond(value, replacement)) {
        item->SetValue(replacement.c_str());
        return 0;
      }
      item->SetValue(value);
      result = 0;
    } else if (recNoInPage && item->IsRecNoInPg()) {
      item->SetValue(value);
      result = 0;
    }
  }
  return result;
}

int CatItemList::PutValue(const char* value) {
  // HasValue answers 1 for a blank item; an entry without an item counts
  // as filled.
  auto isBlank = [](CatItemList* e) { return e->m_pItem && e->m_pItem->HasValue() != 0; };
  // Example with blank items A, B and C among filled ones: A takes value and the walk jumps to B,
  // B takes it and jumps to C, and C, with no blank after it, stays empty.
  CatItemList* e = this;
  while (e) {
    if (!isBlank(e)) {
      e = e->Next();
      continue;
    }
    // This item is blank; it is filled only when a later blank one exists,
    // so the last blank item stays empty.
    CatItemList* laterBlank = e->Next();
    while (laterBlank && !isBlank(laterBlank)) laterBlank = laterBlank->Next();
    if (!laterBlank) return 0;
    e->m_pItem->PutValue(value);
    e = laterBlank;
  }
  return 0;
}

int CatItemList::GetDbValue(const char* name, std::string& out) {
  for (CatItemList* e = this; e; e = e->Next()) {
    // Only this entry and the ones after it are searched; a matching entry without an item gives
    // an empty string and still answers 0.
    if (!SameText(e->m_pszDbName, name)) continue;
    if (e->m_pItem)
      e->m_pItem->GetValue(out);
    else
      out.clear();
    return 0;
  }
  return -1;
}

// --- the entry -------------------------------------------------------------------------------

CdbDefBase* CatItemList::GetActiveItem() {
  if (!m_pItem) return nullptr;
  // A switch that is on but whose box has no target still answers the item itself.
  if (m_pItem->IsNextDefOn()) {
    if (auto* box = AsBox(m_pItem)) {
      if (CdbDefBase* target = box->GetNextDefTarget()) return target;
    }
  }
  return m_pItem;
}

int CatItemList::GetVisitState() const {
  if (m_nFlags & kFlagVisit3) return 3;
  if (m_nFlags & kFlagVisit2) return 2;
  if (m_nFlags & kFlagVisit1) return 1;
  return 0;
}

void CatItemList::SetVisitState(int state) {
  // Any state other than 2 or 3, 0 included, sets mark 1; marks only accumulate, so the highest
  // one decides.
  m_nFlags |= state == 3 ? kFlagVisit3 : state == 2 ? kFlagVisit2 : kFlagVisit1;
}

void CatItemList::ShrinkDefSize(double length, int bHeight) {
  auto* box = AsBox(m_pItem);
  if (!box) return;
  // Only the first shrink of a record saves, so repeated shrinks still restore the definition's
  // size and size modes.
  if (!m_bSizeSaved) {
    box->GetBaseSize(&m_SavedDefSize);
    m_cSavedFreeX = static_cast<uint8_t>(box->GetFreeX());
    m_cSavedFreeY = static_cast<uint8_t>(box->GetFreeY());
    m_bSizeSaved = true;
  }
  CDblPoint cur;
  box->GetSize(&cur);
  // SetSizeVal takes axis 0 for height and 1 for width, and the current size changes on the shrunk
  // axis only.
  if (bHeight) {
    box->SetSizeVal(length, 0);
    cur.y = length;
  } else {
    box->SetSizeVal(length, 1);
    cur.x = length;
  }
  box->SetCurSize(&cur);
}

void CatItemList::RestoreDefSize() {
  if (!m_bSizeSaved) return;
  // The flag is cleared before the box check, so an entry whose item is not a box simply forgets
  // the save.
  m_bSizeSaved = false;
  auto* box = AsBox(m_pItem);
  if (!box) return;
  box->SetSizeVal(m_SavedDefSize.x, 1);
  box->SetSizeVal(m_SavedDefSize.y, 0);
  // Each axis gets its own mode back: "[a|FREE]" and "[a|b]" keep their
  // least size.
  if (m_cSavedFreeX == CdbBox::kSizeFree) box->SetFreeSize(1);
  else box->SetSizeMode(m_cSavedFreeX, 1);
  if (m_cSavedFreeY == CdbBox::kSizeFree) box->SetFreeSize(0);
  else box->SetSizeMode(m_cSavedFreeY, 0);
}

// Without an item each forwarder does nothing or answers 0, except HasValue, which answers 1
// (blank), and ReduceSize, which answers -1 so that such a member cannot shrink.
int CatItemList::IsAdjItem() { return m_pItem ? m_pItem->IsAdjItem() : 0; }
int CatItemList::IsLastItem() { return m_pItem ? m_pItem->IsLastItem() : 0; }
int CatItemList::IsInGroupBlock() { return m_pItem ? m_pItem->IsInGroupBlock() : 0; }
int CatItemList::IsGType1() { return m_pItem ? m_pItem->IsGType1() : 0; }
int CatItemList::IsContItem() { return m_pItem ? m_pItem->IsContItem() : 0; }
int CatItemList::HasValue() { return m_pItem ? m_pItem->HasValue() : 1; }
void CatItemList::ResetState(int keep) {
  if (m_pItem) m_pItem->ResetState(keep);
}
int CatItemList::ReduceSize() { return m_pItem ? m_pItem->ReduceSize() : -1; }
void CatItemList::SetFont(const char* font) {
  if (m_pItem) m_pItem->SetFont(font);
}
void CatItemList::SetColor(const char* color) {
  if (m_pItem) m_pItem->SetColor(color);
}
int CatItemList::GetHeadValue() { return m_pItem ? m_pItem->GetHeadValue() : 0; }
