/*
 * Turns a block's pattern object into the operations a block asks of it. BlockPatternOf tries
 * three cases in order: an object that is itself a CBlockPattern is wrapped so that each call is
 * forwarded to it; a CdbItemPtrn has its own methods mapped onto the operations; any other object
 * gets an empty pattern. The wrappers hold raw pointers and never delete them, so the pattern
 * object must outlive the returned wrapper.
 */
#include "layout/block/block_pattern.h"

#include "layout/pattern/item_ptrn.h"

namespace {

// A pattern class that answers the block's operations itself.
class CBorrowedPattern : public CBlockPattern {
 public:
  // The wrapper lets the caller hold a unique_ptr while p stays owned elsewhere.
  explicit CBorrowedPattern(CBlockPattern* p) : m_p(p) {}
  int ResolvePattern(CatDefTemp* r, CdbDefBase* b, CdbDbLink* l) override {
    return m_p->ResolvePattern(r, b, l);
  }
  int TakeItemValue(const char* n, const char* v) override { return m_p->TakeItemValue(n, v); }
  int LayoutPattern(CdbBox* b, double* u) override { return m_p->LayoutPattern(b, u); }
  std::string HeadValueText() override { return m_p->HeadValueText(); }
  bool ItemsExtent(CDblPoint* mn, CDblPoint* mx) override { return m_p->ItemsExtent(mn, mx); }
  int ApplyHostItems(iteminfo* i, int n, int p) override { return m_p->ApplyHostItems(i, n, p); }
  int WriteItemInfo() override { return m_p->WriteItemInfo(); }

 private:
  CBlockPattern* m_p;
};

// The item pattern of the layout engine.
class CItemPtrnPattern : public CBlockPattern {
 public:
  explicit CItemPtrnPattern(CdbItemPtrn* p) : m_p(p) {}
  int ResolvePattern(CatDefTemp* r, CdbDefBase* b, CdbDbLink* l) override {
    return m_p->SetDefPtr(r, b, l);
  }
  int TakeItemValue(const char* n, const char* v) override { return m_p->SetItemValue(n, v); }
  int LayoutPattern(CdbBox* b, double* u) override { return m_p->Layout(b, u); }
  std::string HeadValueText() override {
    // The head value is the value text of a placeholder first entry.
    CatItemList* head = m_p->GetPlacementHead();
    CdbDefBase* item = head ? head->GetActiveItem() : nullptr;
    // Only a placeholder head counts: no head, no active item or a real item all give an empty
    // text.
    if (!item || !item->IsDummyItem()) return std::string();
    const char* v = item->GetValueStr();
    return v ? v : "";
  }
  bool ItemsExtent(CDblPoint* mn, CDblPoint* mx) override {
    m_p->GetItemsExtent(mn, mx);
    // Placed items exist only when max reaches min on both axes, e.g. mn (5,5) and mx (3,9) give
    // false.
    return mx->x >= mn->x && mx->y >= mn->y;
  }
  int ApplyHostItems(iteminfo* i, int n, int p) override {
    // Pass 0 applies, pass 2 takes back, and any other pass (such as 1) resets the sizes.
    if (p == 0) return m_p->ApplyItemInfo(i, n);
    if (p == kHostItemsForget) return m_p->ForgetItemInfo(i, n);
    return m_p->ResetItemInfo(i, n);
  }
  int WriteItemInfo() override { return m_p->WriteItemInfo(); }

 private:
  CdbItemPtrn* m_p;
};

// A pattern object whose class the engine lacks: nothing to place.
class CEmptyPattern : public CBlockPattern {
 public:
  int ResolvePattern(CatDefTemp*, CdbDefBase*, CdbDbLink*) override { return 0; }
  // Values and host records are refused with -1; WriteItemInfo keeps the base's 0.
  int TakeItemValue(const char*, const char*) override { return -1; }
  int LayoutPattern(CdbBox*, double*) override { return 0; }
  std::string HeadValueText() override { return std::string(); }
  bool ItemsExtent(CDblPoint*, CDblPoint*) override { return false; }
  int ApplyHostItems(iteminfo*, int, int) override { return -1; }
};

}  // namespace

std::unique_ptr<CBlockPattern> BlockPatternOf(CdbDefBase* obj) {
  // The CBlockPattern check comes first, so an object of both kinds answers through its own
  // operations.
  if (auto* own = dynamic_cast<CBlockPattern*>(obj)) return std::make_unique<CBorrowedPattern>(own);
  if (auto* ptrn = dynamic_cast<CdbItemPtrn*>(obj)) return std::make_unique<CItemPtrnPattern>(ptrn);
  return std::make_unique<CEmptyPattern>();
}
