// The block item: its definition lines, copies and pattern resolution.
#include "layout/items/block_item.h"

#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/shared_def_objects.h"
#include "layout/block/cdb_block.h"
#include "layout/pattern/item_ptrn.h"
#include "util/number_util.h"

// This never returns null, so StrToInt, CalcExpr and the string assignment always get a string.
const char* CBlockItem::ValueOrTok(CDefParser* parser) {
  const char* v = parser->Value();
  if (!v && parser->TokCount() > 0) v = parser->Tok(0);
  return v ? v : "";
}

CBlockItem::CBlockItem() : CdbRelArea(kKindBlockItem) {}

CBlockItem::CBlockItem(int32_t kind) : CdbRelArea(kind) {}

CBlockItem::~CBlockItem() = default;

CdbDefBase* CBlockItem::Clone() {
  auto* copy = new CBlockItem;
  CopyTo(copy);
  return copy;
}

CdbDefBase* CBlockItem::CopyTo(CdbDefBase* dst) {
  auto* item = dynamic_cast<CBlockItem*>(dst);
  // The self-check matters because resetting m_pPatterns on the item itself would free the list
  // the loop is reading.
  if (item && item != this) {
    // Named patterns are looked up again by the copy's own resolution (the
    // registry hands it a pattern of its own); an inline pattern is cloned.
    item->m_pPatterns.reset();
    // tail keeps the copied list in source order. An entry with neither a name nor a pattern is
    // dropped.
    CdbPtrnList* tail = nullptr;
    for (CdbPtrnList* alt = m_pPatterns.get(); alt; alt = alt->GetNext()) {
      std::unique_ptr<CdbPtrnList> fresh;
      if (alt->GetNamePtr()) {
        fresh = std::make_unique<CdbPtrnList>(alt->GetNamePtr());
      } else if (alt->GetPattern()) {
        fresh = std::make_unique<CdbPtrnList>(alt->GetPattern()->Clone());
      } else {
        continue;
      }
      if (!tail) {
        item->m_pPatterns = std::move(fresh);
        tail = item->m_pPatterns.get();
      } else {
        tail = tail->Append(std::move(fresh));
      }
    }
    // The target's MCOL is cleared first, so a source without one leaves the copy without one.
    item->m_pMcol.reset();
    if (m_pMcol) {
      item->m_pMcol = std::make_unique<CMultiColumn>();
      m_pMcol->CopyTo(item->m_pMcol.get());
    }
    item->m_nGType = m_nGType;
    item->m_nPosType = m_nPosType;
    item->m_dItemGap = m_dItemGap;
    item->m_strSep = m_strSep;
    item->m_cNullReset[0] = m_cNullReset[0];
    item->m_cNullReset[1] = m_cNullReset[1];
  }
  return CdbRelArea::CopyTo(dst);
}

int CBlockItem::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_PATTERNREF: {
      const char* name = ValueOrTok(parser);
      // The first PATTERNREF creates the list and later ones add names to it. An ITEMLINE replaces
      // the whole list, earlier names included.
      if (!m_pPatterns)
        m_pPatterns = std::make_unique<CdbPtrnList>(name);
      else
        m_pPatterns->AddName(name);
      return 0;
    }
    case CMD_ITEMLINE: {
      // The item's own pattern, not the run's shared item-line pattern.
      auto* pattern = new CdbItemPtrn;
      m_pPatterns = std::make_unique<CdbPtrnList>(pattern);
      parser->PushObj(pattern);
      return 0;
    }
    case ATR_MCOL:
      m_pMcol = std::make_unique<CMultiColumn>();
      // An MCOL line the multi-column rejects leaves the item without columns and is still not
      // reported as an error.
      if (!m_pMcol->SetAttr(parser)) m_pMcol.reset();
      return 0;
    case ATR_GTYPE:
      m_nGType = StrToInt(ValueOrTok(parser));
      return 0;
    case ATR_POSTYPE:
      m_nPosType = StrToInt(ValueOrTok(parser));
      return 0;
    case ATR_ITEMGAP:
      m_dItemGap = CalcExpr(ValueOrTok(parser));
      return 0;
    case ATR_SEP:
      m_strSep = ValueOrTok(parser);
      return 0;
    case ATR_NULLRESETPOS:
      // Two tokens set each axis as given, for example "0 5" gives {0, 5}. A single value sets
      // both axes to 1 when it is nonzero, for example "5" gives {1, 1}.
      if (parser->TokCount() >= 2) {
        m_cNullReset[0] = static_cast<char>(StrToInt(parser->Tok(0)));
        m_cNullReset[1] = static_cast<char>(StrToInt(parser->Tok(1)));
      } else {
        const char v = StrToInt(ValueOrTok(parser)) != 0 ? 1 : 0;
        m_cNullReset[0] = m_cNullReset[1] = v;
      }
      return 0;
    default:
      return CdbRelArea::SetAttr(parser);
  }
}

int CBlockItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) {
  // Also without patterns: the box still takes its place among the items.
  return SetRefPtr(items) != 0 ? -1 : 0;
}

int CBlockItem::SetPtrnDefPtr(CatDefTemp* registry, CdbDbLink* link) {
  if (!m_pPatterns) return 0;
  // Init runs before resolution, so the first pattern is the active one that the gap settings
  // below reach.
  m_pPatterns->Init();
  const int r = m_pPatterns->SetDefPtr(registry, this, link);
  if (r != 0) return r;
  if (CdbItemPtrn* pattern = GetActivePattern()) {
    // GTYPE 0 leaves the entries' gaps as the pattern defines them.
    if (m_nGType == kGTypeFlowGap)
      pattern->SetItemGaps(m_dItemGap);
    else if (m_nGType == kGTypeFlow)
      pattern->SetItemGaps(0.0);
    else if (m_nGType == kGTypeSpread)
      pattern->ResetItemGaps();
  }
  return 0;
}

CdbItemPtrn* CBlockItem::GetActivePattern() const {
  // An active pattern that is not an item pattern counts as none.
  return m_pPatterns ? dynamic_cast<CdbItemPtrn*>(m_pPatterns->GetActivePattern()) : nullptr;
}

CatItemList* CBlockItem::GetActiveEntries() {
  CdbItemPtrn* pattern = GetActivePattern();
  return pattern ? pattern->GetPlacementHead() : nullptr;
}

int CBlockItem::SetItemValue(const char* name, const char* value) {
  CdbItemPtrn* pattern = GetActivePattern();
  if (!pattern) return 1;
  // Any nonzero answer from the pattern becomes 1.
  return pattern->SetItemValue(name, value) == 0 ? 0 : 1;
}

CatItemList* CBlockItem::FindItem(const char* name, int kind) {
  CatItemList* entries = GetActiveEntries();
  return entries ? entries->FindDbName(name, kind) : nullptr;
}

void CBlockItem::GetFirstItemPos(CDblPoint* out) {
  if (CdbItemPtrn* pattern = GetActivePattern()) pattern->GetFirstItemPos(out);
}

void CBlockItem::ResetState(int keep) {
  CdbRelArea::ResetState(keep);
  if (m_pMcol) m_pMcol->Reset(keep);
}

void CBlockItem::SetFont(const char* font) {
  // A null or empty font leaves every entry's font unchanged. SetColor has no such check and
  // passes any color, null included, to each entry.
  if (!font || !*font) return;
  if (CdbItemPtrn* pattern = GetActivePattern()) {
    for (CatItemList* e = pattern->GetPlacementHead(); e; e = e->Next()) e->SetFont(font);
  }
}

void CBlockItem::SetColor(const char* color) {
  if (CdbItemPtrn* pattern = GetActivePattern()) {
    for (CatItemList* e = pattern->GetPlacementHead(); e; e = e->Next()) e->SetColor(color);
  }
}
