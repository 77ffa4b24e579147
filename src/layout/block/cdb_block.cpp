#include "layout/block/cdb_block.h"

#include <cstdlib>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "geometry/align_util.h"
#include "layout/block/cdb_block_ref.h"
#include "layout/page/cat_layout_file.h"
#include "layout/rules/cdb_keisen.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "recdata/dblink.h"
#include "util/char_util.h"
#include "util/codepage_util.h"

namespace {

int IntValue(CDefParser* parser) {
  const char* v = parser->Value();
  if (!v && parser->TokCount() > 0) v = parser->Tok(0);
  return v ? std::atoi(v) : 0;
}

// Deletes a referenced definition object unless other referrers share it.
void ReleaseShared(CdbDefBase* obj) {
  if (obj && !g_SharedDefObjs.IsKept(obj)) delete obj;
}

}  // namespace

// --- pattern alternatives ---------------------------------------------------------

CdbPtrnList::CdbPtrnList() = default;

CdbPtrnList::CdbPtrnList(const char* name) { SetName(name); }

CdbPtrnList::CdbPtrnList(CdbDefBase* pattern) { SetPattern(pattern); }

CdbPtrnList::~CdbPtrnList() {
  // A long chain is released link by link, not by recursion.
  std::unique_ptr<CdbPtrnList> next = std::move(m_pNext);
  while (next) next = std::move(next->m_pNext);
  ReleaseShared(m_pPattern);
}

void CdbPtrnList::SetPattern(CdbDefBase* pattern) {
  m_pPattern = pattern;
  m_pOps = pattern ? BlockPatternOf(pattern) : nullptr;
}

void CdbPtrnList::AddName(const char* name) { Append(std::make_unique<CdbPtrnList>(name)); }

CdbPtrnList* CdbPtrnList::Append(std::unique_ptr<CdbPtrnList> alt) {
  CdbPtrnList* tail = this;
  while (tail->m_pNext) tail = tail->m_pNext.get();
  tail->m_pNext = std::move(alt);
  return tail->m_pNext.get();
}

int CdbPtrnList::SetDefPtr(CatDefTemp* registry, CdbDefBase* block, CdbDbLink* link) {
  for (CdbPtrnList* alt = this; alt; alt = alt->m_pNext.get()) {
    if (!alt->m_pPattern) {
      const char* name = alt->GetNamePtr() ? alt->GetNamePtr() : "";
      CdbDefBase* found = registry ? registry->SearchDefPtr(kKindItemPtrn, name) : nullptr;
      if (!found) return PointerSetError(name, "Pattern Name", name);
      alt->SetPattern(found);
    }
    if (alt->m_pOps->ResolvePattern(registry, block, link) != 0) return -1211;
  }
  return 0;
}

CdbPtrnList* CdbPtrnList::GetActive() {
  for (CdbPtrnList* alt = this; alt; alt = alt->m_pNext.get()) {
    if (alt->m_nActive) return alt;
  }
  return nullptr;
}

CdbDefBase* CdbPtrnList::GetActivePattern() {
  CdbPtrnList* alt = GetActive();
  return alt ? alt->m_pPattern : nullptr;
}

// --- block ------------------------------------------------------------------------

CdbBlock::CdbBlock() : CdbBox(kKindBlock) {}

CdbBlock::~CdbBlock() = default;

int CdbBlock::CreateNested(CDefParser* parser) {
  const int code = parser->Code();
  if (code == CMD_BLOCKREF) {
    CdbDefBase* target;
    if (!m_pBlockRef) {
      m_pBlockRef = std::make_unique<CdbBlockRef>();
      m_pBlockRef->SetParent(this);
      target = m_pBlockRef.get();
    } else {
      target = m_pBlockRef->GetNestedTarget();
    }
    parser->PushObj(target);
    return 0;
  }
  if (code == CMD_KEISEN || code == CMD_KAKOMIKEI) {
    parser->PushObj(m_Keisen.Open(code, this));
    return 0;
  }
  if (code == CMD_LAYOUT) parser->PushObj(CatLayoutFile::Open(m_pLayout, this));
  return 0;
}

int CdbBlock::SetAttr(CDefParser* parser) {
  if (parser->BlockKind() == BLOCK_ORDINARY) return CreateNested(parser);
  switch (parser->Code()) {
    case ATR_PATTERNREF: {
      const char* name = parser->Value();
      if (!name && parser->TokCount() > 0) name = parser->Tok(0);
      if (!m_pPatterns) m_pPatterns = std::make_unique<CdbPtrnList>(name ? name : "");
      else m_pPatterns->AddName(name ? name : "");
      return 0;
    }
    case ATR_CHGCOL:
      if (IntValue(parser) > 0) m_nBlockFlags |= kChgCol;
      return 0;
    case ATR_CHGPAGE: {
      const int v = IntValue(parser);
      if (v == 1) m_nBlockFlags |= kChgPage1;
      else if (v == 2) m_nBlockFlags |= kChgPage2;
      return 0;
    }
    case ATR_CNTUP:
      if (IntValue(parser) != 0) m_nBlockFlags |= kCntUp;
      return 0;
    default:
      return CdbBox::SetAttr(parser);
  }
}

int CdbBlock::SetDefPtr(CatDefTemp* registry, CdbDbLink* link) {
  // Every reference naming this block holds this one object; the first
  // resolution stands for all of them.
  if (m_bResolved) return m_nResolveResult;
  m_bResolved = true;
  int r = 0;
  if (m_pBlockRef && m_pBlockRef->SetDefPtr(registry, this) != 0) r = -1210;
  if (r == 0 && m_pPatterns) {
    m_pPatterns->Init();
    r = m_pPatterns->SetDefPtr(registry, this, link);
  }
  if (r == 0 && g_PrgMode.m_cDqvMode) {
    if (auto* parent = AsBox(GetParentUnchecked())) {
      CDblPoint size;
      parent->GetBaseSize(&size);
      m_DefRect.size = size;
      m_CurRect.size = size;
    }
  }
  m_nResolveResult = r;
  return r;
}

int CdbBlock::GetHeadValue() {
  CdbDefBase* pattern = m_pPatterns ? m_pPatterns->GetActivePattern() : nullptr;
  return pattern ? pattern->GetHeadValue() : 0;
}

bool CdbBlock::HasNextPattern() {
  CdbPtrnList* alt = m_pPatterns ? m_pPatterns->GetActive() : nullptr;
  return alt && alt->GetNext() && alt->GetNext()->GetPattern();
}

std::string CdbBlock::GetHeadValueText() {
  CdbPtrnList* alt = m_pPatterns ? m_pPatterns->GetActive() : nullptr;
  return alt && alt->Ops() ? alt->Ops()->HeadValueText() : std::string();
}

// --- record reading -------------------------------------------------------------------

int CdbBlock::ReadRecord(CdbDbLink* link, int* pageNo, CBlockPattern* ops, bool firstRead,
                         bool* pageEnd) {
  *pageEnd = false;
  if (g_PrgMode.m_nNoItems) return 0;
  // The record limit counts records: a record read again for the next
  // pattern alternative is not counted again.
  if (firstRead && link->IncRecNo() != 0) return 2;
  if (link->IsEof() || !link->HasRecord()) {
    // The end of a data file is no record, nor is a file that holds none
    // (empty, a byte-order mark alone): the count goes on over the next
    // file from the records the data holds.
    if (firstRead) link->UncountRecord();
    return 20;
  }
  link->ResetItemCursor();
  int head = link->ReadRecHead(pageNo);
  if (head == kDbPageEnd) {
    // The record is laid out as the last record of its page.
    *pageEnd = true;
    head = 0;
  }
  if (head == 0) {
    std::string name;
    const char* value = nullptr;
    while (link->GetNextItem(name, &value) == 1) {
      if (ops) ops->TakeItemValue(name.c_str(), value);
      if (g_PrgMode.m_nOutNames) g_PrgMode.SearchNameVal(name.c_str(), value);
      if (value && !IsUtf8Text(value)) link->NoteValueNotUtf8(name);
    }
  }
  // A record cut short by a data error is not laid out: the data ends
  // before it (the error is reported once, by whoever met it first).
  if (head >= 0 && link->HasDataError()) {
    const int e = link->TakeDataError();
    return e != 0 ? e : 20;
  }
  if (pageNo) g_OutFile.ApplyPageOfst(*pageNo);
  return head;
}

int CdbBlock::EndRecord(CBlockPattern* ops, CdbDbLink* link, int status) {
  link->NextRecord();
  if (const int e = link->TakeDataError()) return e;
  if (link->IsEof()) return status == 20 ? 20 : 1;
  if (m_nBlockFlags & kCntUp) {
    const std::string n = std::to_string(link->IncRecInPage());
    if (ops) ops->TakeItemValue("#RECNOINPG", n.c_str());
  }
  return status;
}

// --- layout -------------------------------------------------------------------------------

void CdbBlock::PlaceLayoutFiles(int atPosition) {
  CDblPoint at;
  if (atPosition) {
    // The lower-left point along Y; the horizontal base char is not
    // applied, so a form lies at the block's X position as given.
    CDblPoint size;
    char align[2];
    GetCurPos(&at);
    GetSize(&size);
    GetAlign(align);
    if (align[0] == 'T') at.y -= size.y;
    else if (align[0] == 'M') at.y -= size.y / 2;
  }
  m_pLayout->Output(at, 1, 0);
}

int CdbBlock::LayoutPatterns(CdbDbLink* link, double* units, int* pageNo,
                             CdbDefBase** lastPattern, int atPosition, bool* laidOut) {
  *laidOut = false;
  if (!m_pPatterns) {
    // A block without patterns places nothing; its record still passes.
    bool pageEnd = false;
    int r = ReadRecord(link, pageNo, nullptr, true, &pageEnd);
    if (r != 0 && r != 1) return r;
    *laidOut = true;
    link->CountLaidOut();
    r = EndRecord(nullptr, link, pageEnd ? 20 : 0);
    return r == 1 ? 0 : r;
  }
  for (CdbPtrnList* alt = m_pPatterns.get(); alt; alt = alt->GetNext()) alt->Clear();
  m_pPatterns->Init();
  bool firstRead = true;
  for (CdbPtrnList* alt = m_pPatterns.get(); alt && alt->GetPattern();) {
    m_pCurPattern = alt->GetPattern();
    CBlockPattern* ops = alt->Ops();
    bool pageEnd = false;
    int r = ReadRecord(link, pageNo, ops, firstRead, &pageEnd);
    if (r != 0 && r != 1) return r;
    // The forms under the block, once for the record, before its first
    // pattern is tried: they stay whichever pattern takes the record.
    if (firstRead && m_pLayout) PlaceLayoutFiles(atPosition);
    firstRead = false;
    if (lastPattern) *lastPattern = m_pCurPattern;
    // What an attempt writes is held back until it is known to fit; a
    // failed attempt, or one that ends in an error, leaves nothing.
    const int mark = g_OutFile.BeginHold();
    r = ops->LayoutPattern(this, units);
    if (r != 0) g_OutFile.DropHold(mark);
    else g_OutFile.CommitHold(mark);
    if (r == 500) {
      alt->Clear();
      alt = alt->GetNext();
      if (!alt || !alt->GetPattern()) {
        link->NextRecord();
        return -1230;
      }
      alt->Init();
      link->RewindRecord();
      continue;
    }
    if (r != 0) {
      // Under ERRMODE 1 only this record is left out, not the other records
      // of its page; the log says which record, and the run fails.
      const bool leftOut = r == kResultPageDeleted && g_ErrLog.m_nErrMode == kErrModeDeletePage;
      // Without record reading (NOITEMS: the values are the definition's
      // or the host's) no other record follows: the placement ends here,
      // as at the end of the data, with nothing of the record on its page,
      // instead of laying the same values out again for ever.
      if (leftOut && g_PrgMode.m_nNoItems) {
        NoteRecordLeftOut();
        link->NextRecord();
        return 20;
      }
      if (leftOut) {
        NoteRecordLeftOut();
        // Its page took the record, and stays as it is.
        link->CountLaidOut();
      }
      // The failed record is passed, so that a run that goes on after the
      // error (ERRMODE 1) continues with the next record, not this one.
      link->NextRecord();
      return leftOut ? kRecordLeftOut : r;
    }
    *laidOut = true;
    link->CountLaidOut();
    if (g_PrgMode.m_cDqvMainMode) {
      r = WriteBlockInfo(ops);
      if (r != 0) return r;
    }
    // Where the items of this record landed, for the host; a file that
    // cannot be written is logged and the layout goes on.
    if (g_PrgMode.m_nItemMode) ops->WriteItemInfo();
    // With NOITEMS too: nothing was read, but the record is passed (the
    // link moves on, CNTUP counts).
    r = EndRecord(ops, link, pageEnd ? 20 : 0);
    return r == 1 ? 0 : r;
  }
  return 0;
}

void CdbBlock::NoteRecordLeftOut() {
  static const std::string what = AnsiText("レコードを出力しません");
  const char* n = GetNamePtr();
  ExecError(kLevelNoted, what.c_str(), LogText(n ? n : "").c_str());
  ++g_ErrLog.m_nRecordsLeftOut;
}

int CdbBlock::Layout(CdbDbLink* link, double* units, int* pageNo, CdbDefBase** lastPattern,
                     int atPosition) {
  if (!link) return -1220;
  // A block placed by a reference inside itself would nest without end.
  if (m_bInLayout) return ObjectError(1200, 0, "Layout");
  struct InLayout {
    bool& flag;
    explicit InLayout(bool& f) : flag(f) { flag = true; }
    ~InLayout() { flag = false; }
  } guard(m_bInLayout);
  // The area fills of the block's rules lie beneath everything the block
  // holds, their lines over it. A block whose size the interactive mode
  // takes from its items only knows its box after them.
  const bool sizedByItems = g_PrgMode.m_cDqvMainMode && GetFreeXY() != 0;
  // What the block draws beneath its record (area fills, forms) is the
  // record's: held until the record is laid out, so that a record left out
  // or stopping the run leaves nothing of its block on the page.
  const bool drawsBeneath = (m_Keisen.Head() && !sizedByItems) || m_pLayout;
  const int beneath = drawsBeneath ? g_OutFile.BeginHold() : 0;
  if (!sizedByItems) m_Keisen.Output(CdbKeisen::Layer::kAreas);
  bool laidOut = false;
  const int status = LayoutPatterns(link, units, pageNo, lastPattern, atPosition, &laidOut);
  if (drawsBeneath) {
    if (laidOut) g_OutFile.CommitHold(beneath);
    else g_OutFile.DropHold(beneath);
  }
  if (!laidOut || (status != 0 && status != 20)) return status;
  m_Keisen.Output(sizedByItems ? CdbKeisen::Layer::kAll : CdbKeisen::Layer::kLines);
  // A record that ends its page still completes its block.
  if (m_pBlockRef) {
    const int r = m_pBlockRef->PlaceBlocks(pageNo, lastPattern);
    if (r != 0) return r;
  }
  return status;
}

int CdbBlock::WriteBlockInfo(CBlockPattern* ops) {
  CDblPoint pos, size;
  CDblPoint mn, mx;
  if (GetFreeXY() != 0 && ops && ops->ItemsExtent(&mn, &mx)) {
    pos = mn;
    size.SetXY(mx.x - mn.x, mx.y - mn.y);
    SetCurSize(&size);
  } else {
    AlignedCurRect(&pos, &size);
  }
  const int n = g_PrgMode.m_nOutNames;
  // Page-file numbers never follow the process locale (a decimal comma
  // would add fields to the line).
  std::string info = "<HD BLKINFO=";
  for (double v : {pos.x, pos.y, size.x, size.y}) {
    pagenum::AppendFixed2(info, v);
    info += ',';
  }
  pagenum::AppendInt(info, n);
  info += '>';
  int r = g_OutFile.WriteLine(info);
  if (r != 0) return r;
  std::string key = "<HD BLKKEY";
  if (n > 0) {
    key += '=';
    for (int i = 0; i < n && i < static_cast<int>(g_PrgMode.m_pszNames.size()); ++i) {
      const char* v = g_PrgMode.GetNameVal(g_PrgMode.m_pszNames[static_cast<size_t>(i)].c_str());
      std::string value = v ? v : "";
      COutFileVusk::AppendSafeText(key, value);
      key += ',';
    }
    if (key.back() == ',') key.back() = '>';
    else key += '>';
  } else {
    key += '>';
  }
  return g_OutFile.WriteLine(key);
}

// --- geometry ------------------------------------------------------------------------------

int CdbBlock::GetMaxLimit(CDblPoint* out) {
  CDblPoint size;
  GetBaseSize(&size);
  if (size.x != 0.0 && size.y != 0.0) {
    *out = size;
    return 0;
  }
  // A free axis reaches to the edge of the box that holds the placing
  // reference.
  CdbBlockRef* ref = m_pPlacingRef;
  if (!ref) return ObjectError(1203, 11, "GetMaxLimit");
  auto* owner = AsBox(ref->GetParentUnchecked());
  CDblPoint ownerSize;
  if (owner) owner->GetBaseSize(&ownerSize);
  if (!owner || ownerSize.x == 0.0 || ownerSize.y == 0.0) return ObjectError(1202, 12, "GetMaxLimit");
  *out = size;
  char own[2];
  GetAlign(own);
  for (int axis = 0; axis < 2; ++axis) {
    double& dim = axis == 0 ? out->x : out->y;
    if (dim != 0.0) continue;
    double offset = 0.0;
    char refChar = 0;
    if (ref->GetXYref(owner, &offset, &refChar, axis) != 0) continue;
    dim = CalcAlignLimit(refChar, axis == 0 ? own[1] : own[0],
                         axis == 0 ? ownerSize.x : ownerSize.y, offset);
  }
  return 0;
}

int CdbBlock::GetAbsPos(CDblPoint* out) {
  // The placement loop sets the block's current position from the absolute
  // position of its parent, so the lower-left corner of the current box is
  // where nested references start.
  CDblPoint size;
  AlignedCurRect(out, &size);
  return 0;
}

// --- pending shift --------------------------------------------------------------------------

void CdbBlock::SetPendingShift(double dx, double dy, int code) {
  if (!(m_nBlockFlags & (kBeingPlaced | kShiftPending))) return;
  if (!m_pPendingShift) m_pPendingShift = std::make_unique<CDblPoint>();
  m_pPendingShift->SetXY(dx, dy);
  m_nBlockFlags |= kShiftPending;
  if (code != 0) {
    m_nBlockFlags = static_cast<uint16_t>((m_nBlockFlags & ~kShiftCodeMask) | ((code & 0xF) << 8));
  }
}

void CdbBlock::TakePendingShift(double rel[2], int* code) {
  if ((m_nBlockFlags & kShiftPending) && m_pPendingShift) {
    rel[0] += m_pPendingShift->x;
    rel[1] += m_pPendingShift->y;
    const int c = (m_nBlockFlags & kShiftCodeMask) >> 8;
    if (c != 0) {
      if (code) *code = c;
      m_nBlockFlags &= static_cast<uint16_t>(~kShiftCodeMask);
    }
  }
  m_nBlockFlags &= static_cast<uint16_t>(~(kShiftPending | kBeingPlaced));
}

int CdbBlock::SetItemInfo(iteminfo* items, int n, int flag) {
  CdbPtrnList* alt = m_pPatterns ? m_pPatterns->GetActive() : nullptr;
  if (!alt || !alt->Ops()) return -2;
  return alt->Ops()->ApplyHostItems(items, n, flag);
}
