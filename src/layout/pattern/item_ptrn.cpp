#include "layout/pattern/item_ptrn.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/shared_def_objects.h"
#include "geometry/db_box.h"
#include "layout/pattern/pattern_item_ops.h"
#include "neworder/new_order.h"
#include "pagefile/out_file_vusk.h"

// --- definition ------------------------------------------------------------------------------

CdbDefBase* CdbItemPtrn::Clone() {
  auto* copy = new CdbItemPtrn;
  CdbDefBase::CopyTo(copy);  // name, parent and the whole kind code
  m_pPlaceHead->CopyTo(&copy->m_Items);
  // The groups go along, so that the copy's grouped entries find them.
  m_Groups.CopyTo(&copy->m_Groups);
  return copy;
}

int CdbItemPtrn::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_NAME: return CdbDefBase::SetAttr(parser);
    case ATR_GROUP: m_Groups.SetAttr(parser); break;
    case ATR_ITEMSET: m_Items.AddEntry(parser, CatItemList::kLineItemSet); break;
    case ATR_HITEMSET: m_Items.AddEntry(parser, CatItemList::kLineHItemSet); break;
    case ATR_INAME: m_Items.AddEntry(parser, CatItemList::kLineIName); break;
    case ATR_BLKITEM: m_Items.AddEntry(parser, CatItemList::kLineBlkItem); break;
    case CMD_ITEMLINE:
      // The run's one item-line pattern takes the lines that follow.
      if (!g_PrgMode.g_pItemLine) {
        g_PrgMode.g_pItemLine = new CdbItemPtrn;
        g_SharedDefObjs.Keep(g_PrgMode.g_pItemLine);
      }
      parser->PushObj(g_PrgMode.g_pItemLine);
      break;
    default: break;  // other lines are ignored
  }
  return 0;
}

int CdbItemPtrn::SetDefPtr(CatDefTemp* registry, CdbDefBase* block, CdbDbLink* link) {
  int r = m_Items.SetDefPtr(registry, block, link);
  if (r != 0) return r;
  r = m_Groups.SetDefPtr(&m_Items);
  if (r != 0) return r;
  m_pPlaceHead = &m_Items;
  // The interactive modes lay the items out in reference order; the other
  // modes keep the order written unless an item is placed against one
  // written after it, which would take that item's place of the record
  // before.
  if (g_PrgMode.m_cDqvMode || g_PrgMode.m_cDqvMainMode || CNewOrder().RefersAhead(&m_Items)) {
    CNewOrder order;
    const int ordered = order.ReorderItems(&m_Items);
    if (ordered == 0) return -1213;
    if (ordered == 1) m_pPlaceHead = order.GetHead();
  }
  SetParent(block);
  return 0;
}

int CdbItemPtrn::PutValue(const char* value) { return m_pPlaceHead->PutValue(value); }

int CdbItemPtrn::GetHeadValue() { return m_pPlaceHead->GetHeadValue(); }

int CdbItemPtrn::SetItemValue(const char* name, const char* value) {
  return m_pPlaceHead->SetItemValue(name, value) == 0 ? 0 : -1;
}

// --- layout of one record ------------------------------------------------------------------

namespace {

// Holds back the page output of the attempts at the entries of one fit.
// Each attempt at an entry opens a hold inside the holds of the entries
// accepted before it. A retry from an entry drops what was written from
// the last attempt at that entry on (so a group placed again from its head
// drops its members' earlier attempts too); the fit's success passes the
// output on; a fit that ends otherwise leaves nothing.
// The entries a fit is sized for at once (more only grow the lists).
constexpr std::size_t kFitEntries = 16;

class FitHolds {
 public:
  // Room for a pattern's entries at once: a fit opens a hold for each.
  FitHolds() { m_Marks.reserve(kFitEntries); }
  FitHolds(const FitHolds&) = delete;
  FitHolds& operator=(const FitHolds&) = delete;
  ~FitHolds() {
    if (!m_Marks.empty()) g_OutFile.DropHold(m_Marks.front().second);
  }
  void Begin(const CatItemList* entry) { m_Marks.emplace_back(entry, g_OutFile.BeginHold()); }
  // Drops the output from the open attempt at entry on; without one, that
  // of the attempt in hand.
  void DropFrom(const CatItemList* entry) {
    if (m_Marks.empty()) return;
    std::size_t from = m_Marks.size() - 1;
    for (std::size_t i = 0; i < m_Marks.size(); ++i) {
      if (m_Marks[i].first == entry) {
        from = i;
        break;
      }
    }
    g_OutFile.DropHold(m_Marks[from].second);
    m_Marks.resize(from);
  }
  void CommitAll() {
    if (!m_Marks.empty()) g_OutFile.CommitHold(m_Marks.front().second);
    m_Marks.clear();
  }

 private:
  std::vector<std::pair<const CatItemList*, int>> m_Marks;
};

}  // namespace

int CdbItemPtrn::Layout(CdbBox* box, double* units) {
  int r = FitItems(box);
  if (r < 0) return r;  // an error keeps its code
  if (r != 0) return 500;
  if (CheckOverlaps() != 0) return 500;
  if (g_PrgMode.m_cVuskMode == 1) return 0;  // measuring only
  return OutputItems(units);
}

int CdbItemPtrn::OverflowEnds(CatItemList* entry, CdbBox* box, int* result) {
  g_PrgMode.m_nOverflowMark = 1;
  const int report = entry->ReportOverflow(box);
  if (report == 0) return 0;
  *result = report;
  return 1;
}

int CdbItemPtrn::FitItems(CdbBox* box) {
  g_PrgMode.m_nOverflowMark = 0;
  m_SetUnderMark.clear();
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    e->RestoreDefSize();
    e->ResetState(0);
  }
  CdbDefBase* parent = GetParentUnchecked();
  if (!parent || !parent->IsBlockItem()) {
    if (!g_PrgMode.m_pszAllFont.empty() || !g_PrgMode.m_pszSpcFont.empty()) ApplyFontItems();
    if (!g_PrgMode.m_pszAllColor.empty() || !g_PrgMode.m_pszBackColor.empty()) ApplyColorItems();
  }
  CdbBox* parentBox = AsBox(parent);
  const bool spreads = parent && parent->IsGType1();

  // Values are prepared once per record, also when a group sends the fit
  // back to entries placed before. A pattern holds a few entries: a list
  // searched costs less than a hashed set built for every record.
  std::vector<const CatItemList*> prepared;
  prepared.reserve(kFitEntries);  // one allocation a record, not one a doubling
  // What an attempt at an entry writes stays only when the entry and the
  // whole fit are accepted: an attempt that is retried (shrunk, reduced,
  // regrouped) or a fit that fails leaves nothing behind.
  FitHolds holds;
  std::unordered_map<const CatItemList*, int> retries;  // per entry
  bool underMark = false;  // set once more under the overflow mark
  CatItemList* entry = m_pPlaceHead;
  while (entry) {
    if (!entry->IsHidden()) {
      int first = 0;
      if (std::find(prepared.begin(), prepared.end(), entry) == prepared.end()) {
        prepared.push_back(entry);
        first = 1;
      }
      CdbBox* base = (entry->GetFlags() & CatItemList::kFlagLayoutBox) ? box : parentBox;
      holds.Begin(entry);
      const int r = entry->PlaceEntry(base, box, first);
      if (r < 0) return r;
      if (r != 0) {
        const bool exhausted = ++retries[entry] > kMaxFitRetries;
        CatItemList* resume = nullptr;  // where to retry from; null: next entry
        int result = 0;
        if (r == 2000) {
          const int shrink = exhausted ? 2 : ShrinkOverlap(entry);
          if (shrink == 1) {
            resume = entry;
          } else if (shrink == 2) {
            g_PrgMode.m_nOverflowMark = 1;
            const int report = entry->ReportOverflow(box);
            if (report != 0) return report;
          }
        } else if (underMark) {
          return 500;  // set under the overflow mark and still too big
        } else if (entry->IsInGroupBlock() || entry->IsGType1()) {
          bool noStepLeft = exhausted;
          for (CatItemList* e = m_pPlaceHead; e && !noStepLeft; e = e->Next())
            if (e->ReduceSize() < 0) noStepLeft = true;
          if (noStepLeft) {
            if (OverflowEnds(entry, box, &result)) return result;
            underMark = true;
          }
          resume = entry;
        } else if (entry->GetGroup() == 0) {
          if (!exhausted && entry->ReduceSize() >= 0) {
            resume = entry;
          } else if (g_PrgMode.m_cDqvMode) {
            g_PrgMode.m_nOverflowMark = 1;
            const int report = entry->ReportOverflow(box);
            if (report < 0) return report;  // otherwise the entry is given up
          } else {
            if (OverflowEnds(entry, box, &result)) return result;
            underMark = true;
            resume = entry;
          }
        } else {
          CatItemList* head = exhausted ? nullptr : m_Groups.Reduce(entry->GetGroup());
          if (head) {
            resume = head;
          } else {
            g_PrgMode.m_nOverflowMark = 1;
            const int report = entry->ReportOverflow(box);
            if (report != 0) return report < 0 ? report : 500;
            // Overflows only logged: the member is set at its group's last
            // reduction as an item outside a group is (given up in the
            // interactive mode).
            if (!g_PrgMode.m_cDqvMode) {
              underMark = true;
              resume = entry;
            }
          }
        }
        if (resume) {
          holds.DropFrom(resume);
          entry = resume;
          continue;
        }
      }
    }
    if (spreads && !entry->IsHidden()) DropBlankExtent(entry);
    if (underMark)
      m_SetUnderMark.insert(entry);
    else
      m_SetUnderMark.erase(entry);  // fitted again after a regrouping
    entry = entry->Next();
    g_PrgMode.m_nOverflowMark = 0;
    underMark = false;
  }
  holds.CommitAll();
  return 0;
}

int CdbItemPtrn::ShrinkOverlap(CatItemList* entry) {
  CdbDefBase* item = entry->GetItem();
  CPatternItemOps* ops = item ? PatternOps(item) : nullptr;
  auto* itemBox = AsBox(item);
  int sides = 0;
  double gap = 0.0;
  if (ops && itemBox && ops->GetBackOverlap(&sides, &gap) && sides != 0) {
    for (CatItemList* e = m_pPlaceHead; e && e != entry; e = e->Next()) {
      CdbDefBase* earlier = e->GetItem();
      if (e->IsHidden() || !earlier || earlier->GetBoxFlag() || !earlier->IsBox() ||
          earlier->IsCadItem() || earlier->IsKeiItem())
        continue;
      auto* earlierBox = AsBox(earlier);
      if (!earlierBox) continue;
      double length = 0.0;
      const int overlap = itemBox->GetOverlapLen(earlierBox, &length, sides);
      if (overlap == 2) return 2;
      if (overlap == 1) {
        // For this record only: the next record starts from the defined size.
        entry->ShrinkDefSize(length - gap, (sides & 3) != 0);
        return 1;
      }
    }
  }
  if (ops) ops->SetOverlapDone();
  return 0;
}

int CdbItemPtrn::CheckOverlaps() {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    if (e->IsHidden() || !e->GetItem() || e->GetItem()->GetBoxFlag()) continue;
    const int r = e->ChkOverlap();
    if (r != 0) return r;
  }
  return 0;
}

int CdbItemPtrn::OutputItems(double* units) {
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) e->ResetState(1);
  for (CatItemList* e = m_pPlaceHead; e; e = e->Next()) {
    if (e->IsHidden() || !e->GetItem() || e->GetItem()->GetBoxFlag()) continue;
    // An entry set under the overflow mark is written as it was set.
    const bool forced = m_SetUnderMark.count(e) != 0;
    if (forced) g_PrgMode.m_nOverflowMark = 1;
    const int r = e->OutputEntry(units);
    if (forced) g_PrgMode.m_nOverflowMark = 0;
    if (r < 0) return r;
  }
  return 0;
}
