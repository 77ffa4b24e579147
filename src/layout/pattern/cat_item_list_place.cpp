// Placing, writing and measuring one entry's item; the overflow report.
#include <algorithm>
#include <string>

#include "control/error_log.h"
#include "definition/def_base.h"
#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/pattern_item_ops.h"
#include "measure/pitch_space_code.h"

namespace {

bool IsConnectItem(const CdbDefBase* item) {
  return (item->GetKind() & kKindMask) == kKindConnectItem;
}

// The item that stands in for item while its switch applies, else item.
CdbDefBase* SwitchTarget(CdbDefBase* item) {
  if (auto* box = AsBox(item)) {
    if (CdbDefBase* target = box->GetNextDefTarget()) return target;
  }
  return item;
}

// At most maxBytes of text, cut before a character that would not fit whole.
std::string LeadingBytes(std::string s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  return s;
}

}  // namespace

void CatItemList::PrepareValue(CdbDefBase* item) {
  CPatternItemOps* ops = PatternOps(item);
  // An item that displays another takes its value once per record, before
  // its first fit; the fit itself does not borrow again.
  if (item->IsDspOtherItem() && ops) ops->TakeOtherValue();
  // Connect items after any entry add their texts to their own top items.
  for (CatItemList* e = Next(); e && e->m_pItem && IsConnectItem(e->m_pItem); e = e->Next()) {
    if (CPatternItemOps* connect = PatternOps(e->m_pItem)) connect->Connect();
  }
  if (item->IsTotalItem()) {
    item->SetTotalValue();
  } else if (item->GetNameFlag() != 0) {
    if (ops) ops->ComposeName();
  }
  item->SetSpecStyle();
  if (item->IsTextItem() && ops) ops->ApplyAttrItems();
}

CdbDefBase* CatItemList::PlaceTarget() {
  CdbDefBase* item = m_pItem;
  if (!item->ChkNextDef()) return item;
  CdbDefBase* target = SwitchTarget(item);
  if (target != item) {
    target->SetParent(item->GetParentUnchecked());
    target->SetValue(item->GetValueStr());
  }
  return target;
}

int CatItemList::PlaceEntry(CdbBox* base, CdbBox* box, int first) {
  CdbDefBase* item = m_pItem;
  if (!item || IsConnectItem(item)) return 0;
  const int dependHasValue = item->ChkDependItem();
  if (first) PrepareValue(item);

  CdbDefBase* target = PlaceTarget();
  if (!target->IsBox()) return 0;

  const int targetBlank = target->HasValue();  // 1 = blank
  const int show = (targetBlank == 0 || dependHasValue == 1) ? 1 : 0;
  const int isLast = target->IsLastItem();
  CPatternHost* host = box ? PatternHost(box) : nullptr;

  int state = 0;
  int r = 0;
  for (CdbDefBase* area = target; area; area = area->GetNextArea()) {
    CPatternItemOps* ops = PatternOps(area);
    const bool heading = area->IsMidasiItem() != 0;
    if (heading && ops) ops->SetFirstPos(host ? host->GetFirstPosFlags() : 0);
    area->CalcRelPos(isLast, box, show);

    CDblPoint size;
    if (auto* areaBox = AsBox(area)) {
      const int freeAxes = areaBox->GetFreeXY();
      if (freeAxes)
        areaBox->CalcFreeSize(base, &size, freeAxes);
      else
        areaBox->GetBaseSize(&size);
      // The last fit left the text's size as the box's: an axis sized
      // "[a|b]" offers b again.
      areaBox->TakeBracketRoom(&size);
      areaBox->SetCurSize(&size);
    }
    // A NEXT area takes the text the areas before it left: a text item
    // composes it there, so that text too long for the whole chain does
    // not fit rather than being cut off at output.
    CPatternItemOps* targetOps = area != target ? PatternOps(target) : nullptr;
    r = targetOps ? targetOps->FitNextArea(area, &size.x, &state)
                  : area->CheckFit(&size.x, &state);
    if (r < 0) return r;

    double offset = 0.0;
    int count = 0;
    if (heading && ops && host && ops->GetFirstOffset(&offset, &count))
      host->KeepFirstOffset(offset, count);
    // The text ended in this area: the further areas stay unplaced.
    if (r == 10 || r == 11) return 0;
  }
  return r;
}

int CatItemList::OutputEntry(double* offset) {
  if (!m_pItem) return 0;
  CdbDefBase* target = m_pItem->ChkNextDef() ? SwitchTarget(m_pItem) : m_pItem;
  const int r = target->OutputItem();
  if (target->IsMidasiItem()) {
    if (CPatternItemOps* ops = PatternOps(target)) ops->AddLineSize(offset);
  }
  return r;
}

int CatItemList::ChkOverlap() {
  if (!m_pItem || m_pItem->GetAreaType() == 0) return 0;
  CPatternItemOps* ops = PatternOps(m_pItem);
  CdbBox* other = ops ? ops->GetOverlapTarget() : nullptr;
  return other ? m_pItem->Overlaps(other) : 0;
}

int CatItemList::ReportOverflow(CdbBox* box) {
  const int32_t kind = m_pItem ? m_pItem->GetKind() : 0;
  const bool textItem = (kind & 0x400) && !(kind & 0x20) && !(kind & 0x40);
  if (textItem && box && !box->IsBlockItem()) {
    CPatternHost* host = PatternHost(box);
    if (host && host->HasNextPattern()) return 500;
  }
  std::string detail = m_pszDbName + ", ITEMDEF:" + m_pszDefName;
  if (textItem) {
    CPatternItemOps* ops = PatternOps(m_pItem);
    const char* style = ops ? ops->GetStyleName() : nullptr;
    detail += ", STYLE:";
    detail += style ? style : "";
    detail += ", 項目値:";
    // A name's spacing codes are no characters of the log's code page.
    const char* value = m_pItem->GetValueStr();
    detail += LeadingBytes(SpaceCodesAsBlanks(value ? value : ""), 50);
  }
  return ExecError(kLevelOverflow, "DBITEM", LogText(detail).c_str());
}

// --- geometry ------------------------------------------------------------------------------

int CatItemList::GetBox(CDblPoint* pos, CDblPoint* size) {
  CdbDefBase* item = GetActiveItem();
  if (!item || item->IsNameSet() || IsConnectItem(item) || !item->IsBox()) return 0;
  auto* box = AsBox(item);
  if (!box) return 0;
  box->GetCurPos(pos);
  box->GetSize(size);
  if (item->GetAreaType() != 0) {
    char align[2];
    box->GetAlign(align);
    pos->AlignPos(*size, align);
  }
  return 1;
}

void CatItemList::AddExtent(CDblPoint* min, CDblPoint* max) {
  CDblPoint pos;
  CDblPoint size;
  if (!GetBox(&pos, &size)) return;
  min->x = std::min(min->x, pos.x);
  min->y = std::min(min->y, pos.y);
  max->x = std::max(max->x, pos.x + size.x);
  max->y = std::max(max->y, pos.y + size.y);
}

int CatItemList::GetInfoBox(CDblPoint* pos, CDblPoint* size, double* lineLen) {
  *lineLen = 0.0;
  CdbDefBase* item = GetActiveItem();
  if (!item || IsConnectItem(item) || !item->IsBox()) return 0;
  auto* box = AsBox(item);
  if (!box) return 0;
  box->GetCurPos(pos);
  box->GetSize(size);
  CDblPoint defined;
  box->GetBaseSize(&defined);
  if (box->GetFreeX() == CdbBox::kSizeFixed) size->x = defined.x;
  if (box->GetFreeY() == CdbBox::kSizeFixed) size->y = defined.y;
  char align[2];
  box->GetAlign(align);
  pos->AlignPos(*size, align);
  if (item->IsTextItem()) {
    if (CPatternItemOps* ops = PatternOps(item)) *lineLen = ops->GetLineLen();
  }
  return 1;
}

int CatItemList::GetInfoStyle(double* charSize, double* rate) {
  *charSize = 0.0;
  *rate = 0.0;
  CdbDefBase* item = GetActiveItem();
  if (item && item->IsTextItem()) {
    if (CPatternItemOps* ops = PatternOps(item)) ops->GetStyleInfo(charSize, rate);
  }
  return 0;
}

void CatItemList::SetGap(double gap) {
  if (!m_pItem || m_pItem->GetAreaType() != 1) return;
  auto* box = AsBox(m_pItem);
  CdbRelation* rel = box ? box->GetRelation(m_pItem->IsTate() ? 1 : 0) : nullptr;
  if (rel) rel->SetGapPos(gap);
}

void CatItemList::ResetGap() {
  if (!m_pItem || m_pItem->GetAreaType() != 1) return;
  auto* box = AsBox(m_pItem);
  CdbRelation* rel = box ? box->GetRelation(m_pItem->IsTate() ? 1 : 0) : nullptr;
  if (rel) rel->ResetGapPos();
  if (m_pItem->IsTextItem()) {
    if (CPatternItemOps* ops = PatternOps(m_pItem)) ops->SetSingleLine();
  }
}

int CatItemList::AlignEntry(int flags, const double* shift, const char* align) {
  if (!m_pItem || IsConnectItem(m_pItem) || m_pItem->GetAreaType() == 0) return -1;
  CdbDefBase* target = GetActiveItem();
  if (!AsBox(target)) return -1;
  // As the entry was placed: the dependency and the value decide whether
  // the offsets that a blank target leaves apply.
  const int show = (target->HasValue() == 0 || m_pItem->ChkDependItem() == 1) ? 1 : 0;
  const int isLast = target->IsLastItem();
  CdbDefBase* parent = target->GetParentUnchecked();
  for (CdbDefBase* area = target; area; area = area->GetNextArea()) {
    auto* box = AsBox(area);
    if (!box) break;
    CDblPoint before;
    box->GetCurPos(&before);
    area->CalcRelPos(isLast, parent, show);
    CDblPoint after;
    box->GetCurPos(&after);
    for (int bY = 0; bY < 2; ++bY) {
      double& coord = bY ? after.y : after.x;
      const double old = bY ? before.y : before.x;
      if (!(flags & (bY ? 2 : 1))) {
        coord = old;
      } else if (!box->GetRelation(bY)) {
        const char c = align ? align[bY ? 0 : 1] : 0;
        const double s = shift ? shift[bY] : 0.0;
        const bool far = bY ? c == 'T' : c == 'R';
        const bool mid = bY ? c == 'M' : c == 'C';
        coord = old + (far ? s : mid ? s / 2 : 0.0);
      }
    }
    box->SetCurPos(after);
  }
  return 0;
}
