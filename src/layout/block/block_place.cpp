// The placement loop of a block reference: for every position of its chain
// the block chosen by the record's key is laid out at the position and then
// at each further step of the position's ARRAY rule.
#include <algorithm>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "geometry/align_util.h"
#include "geometry/db_box.h"
#include "layout/block/cdb_block.h"
#include "layout/block/cdb_block_ref.h"
#include "pagefile/out_file_vusk.h"
#include "recdata/dblink.h"

namespace {

// Places block at rel from the parent's reference point chosen by ref, with
// its own base point own.
void PutBlock(CdbBlock* block, const CDblPoint& parentPos, const CDblPoint& parentSize,
              const CDblPoint& rel, const char ref[2], const char own[2]) {
  CDblPoint pos;
  CalcAlignPos(parentPos, parentSize, rel, ref, pos);
  block->SetVAlign(own[0]);
  block->SetHAlign(own[1]);
  block->SetCurPos(pos);
}

// The page that holds obj, through the blocks and references around it;
// null when none.
CdbBox* PageOf(CdbDefBase* obj) {
  for (; obj; obj = obj->GetParentUnchecked())
    if ((obj->GetKind() & kKindMask) == kKindPage) return AsBox(obj);
  return nullptr;
}

// Whether block, where PutBlock set it, reaches past the edge of page. A
// block sized by its items is not known before it is laid out, and is not
// held back.
bool PastPageEdge(const CdbBlock* block, CdbBox* page) {
  CDblPoint size, pageSize, corner;
  block->GetBaseSize(&size);
  if (size.x <= 0.0 || size.y <= 0.0) return false;
  page->GetSize(&pageSize);
  char align[2];
  block->GetAlign(align);
  block->GetCurPos(&corner);
  corner.AlignPos(size, align);
  // Page-file numbers carry four decimals.
  constexpr double kTol = 0.0005;
  return corner.x < -kTol || corner.y < -kTol || corner.x + size.x > pageSize.x + kTol ||
         corner.y + size.y > pageSize.y + kTol;
}

// The entry of list named key, without a report; null when none.
const CatBlkList* EntryNamed(const CatBlkList* list, const std::string& key) {
  for (const CatBlkList* e = list; e; e = e->GetNext())
    if (e->GetName() == key) return e;
  return nullptr;
}

}  // namespace

bool CdbBlockRef::KeyForOuterRun(const std::string& key) const {
  // Only a reference that reads the records of a reference further out
  // (the same data link) leaves them to it.
  bool sharedLink = false;
  for (CdbDefBase* o = GetParentUnchecked(); o && (o->GetKind() & kKindMask) == kKindBlock;) {
    const auto* block = dynamic_cast<const CdbBlock*>(o);
    const CdbBlockRef* outer = block ? block->GetPlacingRef() : nullptr;
    if (!outer) break;
    if (m_pLink && m_pLink->SameReading(outer->m_pLink)) {
      sharedLink = true;
      break;
    }
    o = outer->GetParentUnchecked();
  }
  if (!sharedLink || !m_pLink) return false;
  // The record belongs to a reference further out: a key this list lacks,
  // or the block (or an enclosing one) being laid out now; an empty key
  // (no key, or the data ended) chooses the first block.
  const CatBlkList* e = key.empty() ? m_pBlocks.get() : EntryNamed(m_pBlocks.get(), key);
  return !e || !e->GetBlock() || e->GetBlock()->IsInLayout();
}

int CdbBlockRef::PlaceBlocks(int* pageNo, CdbDefBase** lastPattern) {
  // A page may hold many references in a row: walk the chain, not recurse.
  for (CdbBlockRef* ref = this; ref; ref = ref->m_pNextRef.get()) {
    const int r = ref->PlaceOwnBlocks(pageNo, lastPattern);
    // A record for a reference further out ends the references of this
    // block; the outer one places it.
    if (r == kKeyForOuterRun) return 0;
    if (r != 0) return r;
  }
  return 0;
}

int CdbBlockRef::RecordsLaidOut() const {
  int n = 0;
  for (const CdbBlockRef* ref = this; ref; ref = ref->m_pNextRef.get()) n += ref->OwnRecordsPlaced();
  return n;
}

int CdbBlockRef::OwnRecordsPlaced() const {
  return m_pLink ? m_pLink->GetLaidOut() - m_nIdlePageChanges : 0;
}

int CdbBlockRef::PlaceOwnBlocks(int* pageNo, CdbDefBase** lastPattern) {
  auto* parent = AsBox(GetParentUnchecked());
  CDblPoint parentSize, parentPos;
  if (parent) {
    parent->GetSize(&parentSize);
    if (parent->GetAbsPos(&parentPos) != 0) parentPos = CDblPoint();
  }
  if (m_pLink) m_pLink->ResetRecInPage();
  m_nPlacedAtStart = OwnRecordsPlaced();
  // The positions filled on this page: a keyed block fills the position
  // its BLOCK line stood under, which the chain may reach later again.
  std::vector<const CatPosList*> filled;
  for (CatPosList* p = m_pPos.get(); p; p = p->GetNext()) {
    if (std::find(filled.begin(), filled.end(), p) != filled.end()) continue;
    const int r = PlacePosition(p, parent, parentPos, parentSize, pageNo, lastPattern, filled);
    p->ClearActive();
    // The record's position is filled: it begins the next page.
    if (r == kPositionFilled) return 0;
    if (r != 0) return r;
  }
  return 0;
}

int CdbBlockRef::PlacePosition(CatPosList* p, CdbBox* parent, const CDblPoint& parentPos,
                               const CDblPoint& parentSize, int* pageNo,
                               CdbDefBase** lastPattern, std::vector<const CatPosList*>& filled) {
  p->SetActive();
  std::string key;
  double units = 0.0;
  CatPosList* entryPos = nullptr;
  CdbBlock* block = nullptr;
  int r = 0;
  // APSELECT passes over the records whose key names no block of the
  // page's reference. Inside a block such a key may be the next record of
  // the reference that placed the block: it is never passed over there.
  const bool passOver = g_PrgMode.m_cApSelect && parent && parent->IsPage();
  // The first record of the position is chosen as every later one is: a
  // key that names no block is passed over, or refused.
  for (;;) {
    if ((r = p->GetBlockName(key, m_pLink)) < 0) return r;
    if (KeyForOuterRun(key)) return kKeyForOuterRun;
    if (m_pLink) g_ErrLog.m_Recnum = m_pLink->NextRecordNumber();
    block = m_pBlocks ? m_pBlocks->FindBlock(key, &units, &entryPos) : nullptr;
    if (block || key.empty()) break;
    if (!passOver) return RefuseKey(key);
    m_pLink->PassRecord();
  }
  if (!block) return -1210;
  // Never over the blocks placed there before on this page.
  if (std::find(filled.begin(), filled.end(), entryPos ? entryPos : p) != filled.end())
    return kPositionFilled;
  block->MarkBeingPlaced();
  block->SetPlacingRef(this);
  m_pCurBlock = block;

  // A keyed block starts its pass at the position its BLOCK line stood
  // under.
  CatPosList* cur = p;
  struct ActiveGuard {
    CatPosList* pos;
    ~ActiveGuard() {
      if (pos) pos->ClearActive();
    }
  } guard{nullptr};
  if (entryPos && entryPos != p) {
    cur = entryPos;
    cur->SetActive();
    guard.pos = cur;
  }

  filled.push_back(cur);

  CDblPoint rel;
  if ((r = cur->GetRelativePos(&rel, parent)) != 0) return r;
  char own[2], ref[2];
  cur->GetOwnAlign(own);
  cur->GetRefAlign(ref);

  // The block the next record asks for by its key: 1 with the block to
  // place, 0 at the end of the data or when the block stands under another
  // position (this one's run ends; the block goes to its own position), 2
  // when the record is for a reference further out, kNoBlock for a key
  // that names none (refused only once the record is known to belong to
  // this position: it may be the first of the next page), or an error.
  // Records passed over (APSELECT) are read past.
  constexpr int kNoBlock = 3;
  auto nextBlock = [&]() -> int {
    if (key.empty()) return 1;
    CdbBlock* next = nullptr;
    double nextUnits = 0.0;
    CatPosList* nextPos = nullptr;
    for (;;) {
      const int k = cur->GetBlockName(key, m_pLink);
      if (k < 0) return k;
      if (k == 2) return 0;
      if (KeyForOuterRun(key)) return 2;
      g_ErrLog.m_Recnum = m_pLink->NextRecordNumber();
      if ((next = m_pBlocks->FindBlock(key, &nextUnits, &nextPos))) break;
      if (!passOver) return kNoBlock;
      m_pLink->PassRecord();
    }
    if (nextPos && nextPos != cur) return 0;
    units = nextUnits;
    block = next;
    block->SetPlacingRef(this);
    m_pCurBlock = block;
    return 1;
  };

  CStepSpec* step = cur->GetStep();
  if (!step) {
    for (;;) {
      PutBlock(block, parentPos, parentSize, rel, ref, own);
      double noUnits = 0.0;
      r = block->Layout(m_pLink, &noUnits, pageNo, lastPattern, 0);
      if (r != CdbBlock::kRecordLeftOut) return r;
      // A record left out (ERRMODE 1) gives its position to the next one.
      block->DropPendingShift();
      if ((r = nextBlock()) == kNoBlock) return RefuseKey(key);
      if (r != 1) return r == 2 ? kKeyForOuterRun : r;
      g_OutFile.ForgetWrittenAttr();
    }
  }

  CDblPoint stepSize;
  step->StartStep();
  // FREE counts fill the room they are given, but a block never goes past
  // the page's edge: it starts the next row, or the next page. The first
  // block of the pass stands where it is put (it would fit nowhere else).
  CdbBox* page = step->HasFreeCount() ? PageOf(this) : nullptr;
  int laidOutHere = 0;
  for (;;) {
    PutBlock(block, parentPos, parentSize, rel, ref, own);
    if (page && laidOutHere > 0 && PastPageEdge(block, page)) {
      if ((r = step->NewRow(&rel, &stepSize)) < 0) return r;
      if (r != 0) return 0;
      continue;
    }
    r = block->Layout(m_pLink, &units, pageNo, lastPattern, 1);
    if (r == CdbBlock::kRecordLeftOut) {
      block->DropPendingShift();
      if ((r = nextBlock()) == kNoBlock) return RefuseKey(key);
      if (r != 1) return r == 2 ? kKeyForOuterRun : r;
      g_OutFile.ForgetWrittenAttr();
      continue;
    }
    if (r != 0) return r;
    ++laidOutHere;
    const int flags = block->GetPageChangeFlags();
    const double placedUnits = units;
    // A page change on a page that holds nothing yet changes nothing: no
    // empty page is ended (nor named), and the next record takes this
    // place on this page.
    const bool idle = (flags & (CdbBlock::kChgPage1 | CdbBlock::kChgPage2)) && parent && parent->IsPage() &&
                      OwnRecordsPlaced() - m_nPlacedAtStart == 1;
    if (idle) ++m_nIdlePageChanges;
    // Blocks that change the column or the page take no room: the step
    // keeps the size of the block placed before them.
    if (flags == 0) block->GetSize(&stepSize);
    if ((flags & CdbBlock::kChgPage2) && !idle) {
      g_PrgMode.m_strRename = block->GetHeadValueText();
      return 30;
    }
    // A shift that an item asked for while this block was laid out (only
    // the block that opened the pass accepts one) moves the next position,
    // whichever block the next record chooses.
    CdbBlock* placed = block;
    if ((r = nextBlock()) < 0) return r;
    if (r == 0) break;
    if (r == 2) return kKeyForOuterRun;
    const bool noBlock = r == kNoBlock;
    // The next block states its own tags again; those the page file holds
    // otherwise than a new page (a rule's colour and dash, a text's slant)
    // are stated whatever their value, so that each frame and rule is drawn
    // in its own.
    g_OutFile.ForgetWrittenAttr();
    int back = 0;
    double shifted[2] = {rel.x, rel.y};
    placed->TakePendingShift(shifted, &back);
    rel.SetXY(shifted[0], shifted[1]);
    if (idle) {
      if (noBlock) return RefuseKey(key);
      continue;
    }
    r = step->NextPos(&rel, &stepSize, placedUnits, flags, back);
    if (r < 0) return r;
    // A position used up leaves the record to the next position or page.
    if (r != 0) break;
    if (noBlock) return RefuseKey(key);
  }
  return 0;
}

int CdbBlockRef::RefuseKey(const std::string& key) {
  // Reported with the record's own number, which the key's reading set: a
  // record refused is lost to the run (APSELECT passes records over only
  // where they are nobody's).
  ExecError(1212, "Block Name Search", LogText(key).c_str());
  m_pLink->PassRecord();
  return -90;
}
