#include "layout/page/cdb_nonburu_ref.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "geometry/db_box.h"
#include "geometry/dbl_point.h"
#include "layout/page/cdb_page.h"

CdbNonburuRef::~CdbNonburuRef() {
  if (m_pItem && !g_SharedDefObjs.IsKept(m_pItem)) delete m_pItem;
  // The chain is deleted in a loop, however long a definition made it.
  CdbNonburuRef* next = m_pNext;
  while (next) {
    CdbNonburuRef* after = next->m_pNext;
    next->m_pNext = nullptr;
    delete next;
    next = after;
  }
}

int CdbNonburuRef::SetAttr(CDefParser* parser) {
  const char* value = parser->Value();
  switch (parser->Code()) {
    case ATR_REFNAME:
      m_pszRefName = value ? value : "";
      return 0;
    case ATR_FORMAT:
      // The format is given the page number alone: a format that asks for
      // anything else is refused, as OUTFILE is.
      if (!value || !IsPageNameFormat(value)) {
        parser->DefError();
        return 0;
      }
      m_pszFormat = value;
      return 0;
    case ATR_ONPAGE: {
      const std::string v = value ? value : "";
      if (v == "ODD") m_nOnPage = kOddPages;
      if (v == "EVEN") m_nOnPage = kEvenPages;
      return 0;
    }
    case CMD_ITEMREF:
      return 0;
    case CMD_NEXT:
      parser->SetNestedTop();
      return 0;
    default:
      return CdbDefBase::SetAttr(parser);
  }
}

CdbDefBase* CdbNonburuRef::GetNestedTarget() {
  CdbNonburuRef* tail = m_pChainTail ? m_pChainTail : this;
  while (tail->m_pNext) tail = tail->m_pNext;
  tail->m_pNext = new CdbNonburuRef;
  tail->m_pNext->SetParent(GetParentUnchecked());
  m_pChainTail = tail->m_pNext;
  return m_pChainTail;
}

int CdbNonburuRef::SetDefPtr(CatDefTemp* registry, CdbDefBase* page) {
  int result = 0;
  for (CdbNonburuRef* e = this; e; e = e->m_pNext) {
    int r = 0;
    e->m_pItem = registry ? registry->SearchItemPtr(e->m_pszRefName.c_str()) : nullptr;
    if (!e->m_pItem) {
      r = -1;
    } else {
      e->m_pItem->SetParent(page);
      if (e->m_pItem->SetDefPtr(registry, nullptr) != 0) r = -1;
    }
    // Only the first entry's resolution decides.
    if (e == this) result = r;
  }
  return result;
}

int CdbNonburuRef::Output(int pageNo) {
  CdbNonburuRef* e = this;
  // The entry that serves the page's parity.
  while (e && ((e->m_nOnPage == kEvenPages && pageNo % 2 != 0) ||
               (e->m_nOnPage == kOddPages && pageNo % 2 == 0))) {
    e = e->m_pNext;
  }
  if (!e) {
    // No entry serves the page's parity: the run stops (-1) and says at
    // which page and for which entry.
    static const std::string what = AnsiText("に合うONPAGEの指定がありません");
    ExecError(kLevelError, LogText(m_pszRefName).c_str(),
              (AnsiText("ページ") + std::to_string(pageNo) + what).c_str());
    return -1;
  }
  if (!e->m_pItem) return -1;
  const std::string text =
      e->m_pszFormat.empty() ? std::to_string(pageNo) : FormatPageName(e->m_pszFormat, pageNo);
  e->m_pItem->PutValue(text.c_str());
  CdbDefBase* page = GetParentUnchecked();
  e->m_pItem->CalcRelPos(0, page, 0);
  // The item starts from its defined size, as items placed in a block do.
  if (auto* itemBox = AsBox(e->m_pItem)) {
    CDblPoint defined;
    itemBox->GetBaseSize(&defined);
    itemBox->SetCurSize(&defined);
  }
  CDblPoint size;
  if (auto* box = AsBox(page)) box->GetSize(&size);
  int state = 0;
  const int fit = e->m_pItem->CheckFit(&size.x, &state);
  if (fit < 0) return fit;
  return e->m_pItem->OutputItem();
}
