// A block (BLOCKDEF): the box one record fills. It tries its item patterns
// in order until one fits the record, then draws its ruled lines and runs
// the block references it holds (blocks in blocks). It also carries the
// page-flow flags that the placement loop obeys: change column, change page
// and count records per page.
//
// Blocks are shared: every block reference that names a block holds the
// same object, so a block is resolved once. The block references hand
// every block they take to g_SharedDefObjs, which deletes it once at the
// run's clean-up, also when blocks name each other or themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/db_box.h"
#include "layout/block/block_pattern.h"
#include "layout/pattern/pattern_item_ops.h"
#include "layout/rules/keisen_chain.h"

class CatLayoutFile;
class CdbBlockRef;
class CdbDbLink;

// One alternative of a block's pattern list; the name is the pattern name.
class CdbPtrnList : public CdbDefBase {
 public:
  CdbPtrnList();
  explicit CdbPtrnList(const char* name);
  // The pattern is given, not looked up.
  explicit CdbPtrnList(CdbDefBase* pattern);
  ~CdbPtrnList() override;

  // Appends an alternative with that pattern name at the end of the chain.
  void AddName(const char* name);
  // Appends alt at the end of the chain; answers it.
  CdbPtrnList* Append(std::unique_ptr<CdbPtrnList> alt);
  // Looks up (kind 0x202) and resolves every alternative of the chain.
  using CdbDefBase::SetDefPtr;
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* block, CdbDbLink* link);

  void Init() { m_nActive = 1; }
  void Clear() { m_nActive = 0; }
  int IsActive() const { return m_nActive; }
  // The pattern object of the first active alternative of the chain.
  CdbDefBase* GetActivePattern();
  CdbPtrnList* GetActive();
  CdbPtrnList* GetNext() const { return m_pNext.get(); }
  CdbDefBase* GetPattern() const { return m_pPattern; }
  CBlockPattern* Ops() const { return m_pOps.get(); }

 private:
  void SetPattern(CdbDefBase* pattern);

  CdbDefBase* m_pPattern = nullptr;  // owned unless kept as shared
  std::unique_ptr<CBlockPattern> m_pOps;
  int m_nActive = 0;
  std::unique_ptr<CdbPtrnList> m_pNext;
};

class CdbBlock : public CdbBox, public CPatternHost {
 public:
  enum : uint16_t {
    kChgCol = 0x0001,
    kChgPage1 = 0x0002,
    kChgPage2 = 0x0004,
    kCntUp = 0x0008,
    kPageChange = kChgCol | kChgPage1 | kChgPage2,
    kShiftCodeMask = 0x0F00,
    kBeingPlaced = 0x1000,
    kShiftPending = 0x2000,
  };

  CdbBlock();
  ~CdbBlock() override;

  int SetAttr(CDefParser* parser) override;          // 34
  int GetHeadValue() override;                       // 60
  int GetMaxLimit(CDblPoint* out) override;          // 71
  int GetAbsPos(CDblPoint* out) override;            // 72

  // The pattern being tried has a further alternative after it (an item
  // that does not fit then lets the block try that one).
  bool HasNextPattern() override;
  CPatternHost* GetPatternHost() override { return this; }

  using CdbDefBase::SetDefPtr;
  // Resolves the nested references and the patterns (once: a block named by
  // several references is one object).
  int SetDefPtr(CatDefTemp* registry, CdbDbLink* link);

  // A record whose layout failed under ERRMODE 1: it was reported and
  // passed, nothing of it was written, and its position goes to the next
  // record (the page with the other records stays).
  static constexpr int kRecordLeftOut = 40;

  // Reads the record and lays it out with the first pattern that fits:
  // 0, or the status of record reading (2 MAXREC, 20 end of data or page
  // end), -1230 when no pattern fits, kRecordLeftOut, or an error.
  int Layout(CdbDbLink* link, double* units, int* pageNo, CdbDefBase** lastPattern, int atPosition);

  // The head value of the active pattern as text ("" when none).
  std::string GetHeadValueText();

  void SetPendingShift(double dx, double dy, int code);
  // Adds a pending shift to rel and hands its step code over; clears the
  // shift and the being-placed marks.
  void TakePendingShift(double rel[2], int* code);
  void MarkBeingPlaced() { m_nBlockFlags |= kBeingPlaced; }
  // Forgets a shift that a record left out asked for.
  void DropPendingShift() {
    m_nBlockFlags &= static_cast<uint16_t>(~(kShiftPending | kShiftCodeMask));
  }

  using CdbDefBase::SetItemInfo;
  int SetItemInfo(iteminfo* items, int n, int flag);

  uint16_t GetBlockFlags() const { return m_nBlockFlags; }
  int GetPageChangeFlags() const { return m_nBlockFlags & kPageChange; }
  // Being laid out now: a reference inside it is placing its blocks.
  bool IsInLayout() const { return m_bInLayout; }
  CdbPtrnList* GetPatterns() const { return m_pPatterns.get(); }
  CdbBlockRef* GetBlockRefs() const { return m_pBlockRef.get(); }
  CdbDefBase* GetCurPattern() const { return m_pCurPattern; }
  // The block reference that places the block at the moment.
  void SetPlacingRef(CdbBlockRef* ref) { m_pPlacingRef = ref; }
  CdbBlockRef* GetPlacingRef() const { return m_pPlacingRef; }

  // Record reading and record end of Layout.
  int ReadRecord(CdbDbLink* link, int* pageNo, CBlockPattern* ops, bool firstRead, bool* pageEnd);
  int EndRecord(CBlockPattern* ops, CdbDbLink* link, int status);

 private:
  // Reads the record and lays it out; laidOut tells whether a pattern took
  // it (the nested references then follow).
  int LayoutPatterns(CdbDbLink* link, double* units, int* pageNo, CdbDefBase** lastPattern,
                     int atPosition, bool* laidOut);
  // Places the block's layout files at its lower-left point (atPosition
  // set) or at (0, 0).
  void PlaceLayoutFiles(int atPosition);
  int WriteBlockInfo(CBlockPattern* ops);
  int CreateNested(CDefParser* parser);
  // A record left out of the page under ERRMODE 1: logged with its number
  // and counted for the run's result.
  void NoteRecordLeftOut();

  uint16_t m_nBlockFlags = 0;
  std::unique_ptr<CdbPtrnList> m_pPatterns;
  std::unique_ptr<CdbBlockRef> m_pBlockRef;
  CKeisenChain m_Keisen;  // KEISEN, KAKOMIKEI
  std::unique_ptr<CatLayoutFile> m_pLayout;  // LAYOUT
  std::unique_ptr<CDblPoint> m_pPendingShift;
  CdbDefBase* m_pCurPattern = nullptr;  // not owned
  CdbBlockRef* m_pPlacingRef = nullptr; // not owned
  bool m_bResolved = false;
  bool m_bInLayout = false;
  int m_nResolveResult = 0;
};
