#include "layout/items/sheet_item.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "layout/pattern/item_ptrn.h"
#include "pagefile/out_file_vusk.h"
#include "recdata/dblink.h"
#include "util/char_util.h"
#include "util/number_util.h"
#include "util/path_parts.h"
#include "util/path_util.h"

namespace {

// Hides the title entries of the rows after the first for the rest of one
// fit (a hidden entry is neither placed nor written, and, unlike a box
// flag, a hidden mark outlives the reset at the start of every row), and
// shows them again at its end.
class TitleEntries {
 public:
  TitleEntries() = default;
  TitleEntries(const TitleEntries&) = delete;
  TitleEntries& operator=(const TitleEntries&) = delete;
  ~TitleEntries() {
    for (CatItemList* e : m_Hidden) e->ToggleHidden();
  }
  void Hide(CdbItemPtrn* pattern) {
    if (m_bDone) return;
    m_bDone = true;
    for (CatItemList* e = pattern->GetPlacementHead(); e; e = e->Next()) {
      const std::string& name = e->GetDbName();
      if ((name.empty() || name == "@DUMMY") && !e->IsHidden()) {
        e->ToggleHidden();
        m_Hidden.push_back(e);
      }
    }
  }

 private:
  bool m_bDone = false;
  std::vector<CatItemList*> m_Hidden;
};

// Puts the error log's record number back when the rows end.
class RecordNumberKeeper {
 public:
  RecordNumberKeeper() : m_nSaved(g_ErrLog.m_Recnum) {}
  ~RecordNumberKeeper() { g_ErrLog.m_Recnum = m_nSaved; }
  RecordNumberKeeper(const RecordNumberKeeper&) = delete;
  RecordNumberKeeper& operator=(const RecordNumberKeeper&) = delete;

 private:
  decltype(g_ErrLog.m_Recnum) m_nSaved;
};

}  // namespace

CSheetItem::CSheetItem() = default;

CSheetItem::~CSheetItem() {
  CdbDefBase* obj = m_pLinkObj.release();
  if (obj && !g_SharedDefObjs.IsKept(obj)) delete obj;
}

CdbDefBase* CSheetItem::Clone() {
  auto* copy = new CSheetItem;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CSheetItem::CopyTo(CdbDefBase* dst) {
  auto* sheet = dynamic_cast<CSheetItem*>(dst);
  if (sheet && sheet != this) {
    sheet->m_strLinkName = m_strLinkName;
    sheet->m_strFileName = m_strFileName;
    sheet->m_cDirect = m_cDirect;
    sheet->m_nMaxRec = m_nMaxRec;
    sheet->m_nTitleRows = m_nTitleRows;
    sheet->m_nBodyRows = m_nBodyRows;
    sheet->m_Heights = m_Heights;
    sheet->m_dTitleHeight = m_dTitleHeight;
    sheet->m_dRowHeight = m_dRowHeight;
  }
  return CBlockItem::CopyTo(dst);
}

int CSheetItem::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_DBLINKREF:
      m_strLinkName = ValueOrTok(parser);
      return 0;
    case ATR_FNAME:
      m_strFileName = ValueOrTok(parser);
      return 0;
    case ATR_MAXREC:
      m_nMaxRec = std::max(0, StrToInt(ValueOrTok(parser)));
      return 0;
    case ATR_DIRECT:
      m_cDirect = ValueOrTok(parser)[0];
      return 0;
    case ATR_TITLROW: {
      const int rows = StrToInt(ValueOrTok(parser));
      if (rows < 0 || (!m_Heights.empty() && rows > static_cast<int>(m_Heights.size()))) {
        return parser->DefError();
      }
      m_nTitleRows = rows;
      SumHeights();
      return 0;
    }
    case ATR_HEIGHTS:
      ReadHeights(parser);
      return 0;
    default:
      return CBlockItem::SetAttr(parser);
  }
}

void CSheetItem::ReadHeights(CDefParser* parser) {
  const int n = parser->TokCount();
  const int count = n > 0 ? StrToInt(parser->Tok(0)) : 0;
  // A count beyond the heights given, or below the title rows, would make
  // the rows step by heights nobody wrote.
  if (count < 0 || count > n - 1 || count < m_nTitleRows) {
    parser->DefError();
    return;
  }
  m_Heights.clear();
  for (int i = 0; i < count; ++i) m_Heights.push_back(CalcExpr(parser->Tok(i + 1)));
  SumHeights();
}

void CSheetItem::SumHeights() {
  m_dTitleHeight = 0.0;
  m_dRowHeight = 0.0;
  const int count = static_cast<int>(m_Heights.size());
  for (int i = 0; i < count; ++i) (i < m_nTitleRows ? m_dTitleHeight : m_dRowHeight) += m_Heights[i];
  m_nBodyRows = std::max(0, count - m_nTitleRows);
}

int CSheetItem::SetPtrnDefPtr(CatDefTemp* registry, CdbDbLink* link) {
  const char* own = GetNamePtr() ? GetNamePtr() : "";
  if (m_strLinkName.empty() || m_strFileName.empty()) {
    return PointerSetError(own, m_strLinkName.empty() ? "DBLINKREF" : "FNAME", "NULL");
  }
  if (!m_pLink) {
    CdbDefBase* obj = registry ? registry->SearchDefPtr(kKindDbLink, m_strLinkName.c_str()) : nullptr;
    m_pLinkObj.reset(obj);
    m_pLink = dynamic_cast<CdbDbLink*>(obj);
    if (!m_pLink) return -1;
  }
  (void)link;  // the entries inside read this item's own records
  return CBlockItem::SetPtrnDefPtr(registry, m_pLink);
}

int CSheetItem::FillFromRecord(CdbItemPtrn* pattern) {
  CdbDbLink& r = *m_pReader;
  // The log names the record of the run's data that the sheet belongs to:
  // the sheet counts its own rows to itself.
  const int outer = g_ErrLog.m_Recnum;
  const int past = r.IncRecNo();
  g_ErrLog.m_Recnum = outer;
  if (past != 0) return 2;
  if (r.IsEof()) return 20;
  r.ResetItemCursor();
  int pageNo = 0;
  const int head = r.ReadRecHead(&pageNo);
  if (head < 0) return head;
  if (head == 1) return kDbPageEnd;  // the data has ended
  if (head == 0) {
    std::string name;
    const char* value = nullptr;
    while (r.GetNextItem(name, &value) == 1) {
      pattern->SetItemValue(name.c_str(), value);
      if (g_PrgMode.m_nOutNames) g_PrgMode.SearchNameVal(name.c_str(), value);
      if (value && !IsUtf8Text(value)) r.NoteValueNotUtf8(name);
    }
    if (const int err = r.TakeDataError()) return err;
  }
  if (r.NextRecord() != 0) return head == kDbPageEnd ? head : 1;
  return head;
}

int CSheetItem::CheckFit(double* /*size*/, int* /*lines*/) {
  m_nRowsPlaced = 0;
  CdbItemPtrn* pattern = GetActivePattern();
  if (!pattern || !m_pLink) return 0;
  PlaceInParent();

  // A new reading state at every fit: the rows start at the file's first
  // record with the record counter at 0.
  m_pReader = m_pLink->NewReader();
  std::string name = AnsiPath(m_strFileName);
  if (g_PrgMode.m_nSetFilePath) name = JoinDirFileName(g_PrgMode.m_strDefDir, name);
  if (m_pReader->OpenData(name.c_str()) != 0) return -100;

  // In the measuring-only mode the outer pattern writes nothing: the rows
  // are laid out but not kept.
  const bool measuring = g_PrgMode.m_cVuskMode == 1;
  const int hold = measuring ? g_OutFile.BeginHold() : -1;
  CDblPoint min(1e9, 1e9);
  CDblPoint max(-1e9, -1e9);
  const int r = LayRows(pattern, &min, &max);
  if (measuring) g_OutFile.DropHold(hold);
  m_pReader->CloseData();
  if (r != 0) return r;
  if (GetFreeXY() != 0) ShrinkToEntries(min, max);
  return 0;
}

int CSheetItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  m_pEntry = items && items->GetItem() == this ? items : nullptr;
  return CBlockItem::SetDefPtr(registry, items);
}

int CSheetItem::ReportCut() {
  // Reported as any item that does not fit: by the sheet's entry, with
  // that run's answer by ERRMODE.
  if (m_pEntry) return m_pEntry->ReportOverflow(nullptr);
  const std::string name = GetNamePtr() ? GetNamePtr() : "";
  return ExecError(kLevelOverflow, "DBITEM", LogText(", ITEMDEF:" + name).c_str());
}

int CSheetItem::LayRows(CdbItemPtrn* pattern, CDblPoint* min, CDblPoint* max) {
  RecordNumberKeeper recNo;
  TitleEntries titles;
  const CDblPoint start = m_CurRect.pos;
  // The rows stay inside the sheet's box; without a size of its own that
  // is the room its block leaves it.
  CDblPoint boxPos;
  CDblPoint boxSize;
  AlignedCurRect(&boxPos, &boxSize);
  CDblPoint blockPos;
  CDblPoint blockSize;
  CdbDefBase* block = GetParentUnchecked();
  if (block && block->GetPos(&blockPos, &blockSize) == 0) {
    if (boxSize.x <= 0.0) {
      boxPos.x = blockPos.x;
      boxSize.x = blockSize.x;
    }
    if (boxSize.y <= 0.0) {
      boxPos.y = blockPos.y;
      boxSize.y = blockSize.y;
    }
  }
  constexpr double kEdge = 0.0005;  // the page file's numbers carry four decimals
  const auto inBox = [&](const CDblPoint& lo, const CDblPoint& hi) {
    return lo.x >= boxPos.x - kEdge && lo.y >= boxPos.y - kEdge &&
           hi.x <= boxPos.x + boxSize.x + kEdge && hi.y <= boxPos.y + boxSize.y + kEdge;
  };
  int result = 0;
  for (;;) {
    const int fill = FillFromRecord(pattern);
    if (fill == 2 || fill == kDbPageEnd) break;  // no row left: the rows end
    if (fill != 0 && fill != 1) {
      result = fill;
      break;
    }
    // A row is written only when it lies inside the box as a whole.
    const int hold = g_OutFile.BeginHold();
    int r = pattern->FitItems(this);
    if (r == 0) {
      double units = 0.0;
      r = pattern->OutputItems(&units);
    }
    if (r != 0) {
      g_OutFile.CommitHold(hold);
      result = r;
      break;
    }
    CDblPoint rowMin(1e9, 1e9);
    CDblPoint rowMax(-1e9, -1e9);
    pattern->GetItemsExtent(&rowMin, &rowMax);
    if (rowMin.x <= rowMax.x && !inBox(rowMin, rowMax)) {
      // The rows from this one on would run over the items below the sheet
      // or off the page: they are cut, and the cut is reported.
      g_OutFile.DropHold(hold);
      result = ReportCut();
      break;
    }
    g_OutFile.CommitHold(hold);
    pattern->GetItemsExtent(min, max);
    ++m_nRowsPlaced;
    if (m_nMaxRec > 0 && m_nRowsPlaced >= m_nMaxRec) break;
    if (fill == 1) break;  // that was the last record
    CDblPoint pos = m_CurRect.pos;
    if (m_cDirect == 'X')
      pos.x += m_dRowHeight;
    else
      pos.y -= m_dRowHeight;
    m_CurRect.pos = pos;
    titles.Hide(pattern);
  }
  m_CurRect.pos = start;
  return result;
}
