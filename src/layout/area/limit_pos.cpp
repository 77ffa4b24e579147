/*
 * Holds up to one limit per side from LIMITPOS lines. Each limit has an item name, a code
 * character and an offset. Copies drop the resolved item pointers, and SetRefPtr binds each name
 * to a pattern item by database name.
 */
#include "layout/area/limit_pos.h"

#include "control/error_log.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "util/number_util.h"

int CLimitPos::SideOf(const char* token) {
  switch (token ? token[0] : 0) {
    case 'L': return kLeft;
    case 'R': return kRight;
    case 'T': return kTop;
    case 'B': return kBottom;
    default: return -1;
  }
}

bool CLimitPos::SetAttr(CDefParser* parser) {
  const int n = parser->TokCount();
  const int side = n > 0 ? SideOf(parser->Tok(0)) : -1;
  if (side < 0) return false;
  Limit limit;
  if (n > 1) limit.itemName = parser->Tok(1);
  if (n > 2) limit.code = parser->Tok(2)[0];
  if (n > 3) limit.offset = CalcExpr(parser->Tok(3));
  // A second line for the same side replaces the first one whole.
  m_Limits[static_cast<std::size_t>(side)] = std::move(limit);
  return true;
}

void CLimitPos::CopyTo(CLimitPos* dst) const {
  for (std::size_t i = 0; i < m_Limits.size(); ++i) {
    if (!m_Limits[i]) continue;
    dst->m_Limits[i] = m_Limits[i];
    // The copy must resolve its own item, so the source's pointer is cleared.
    dst->m_Limits[i]->item = nullptr;
  }
}

int CLimitPos::SetRefPtr(CatItemList* list) {
  // The label is converted once and reused in each error report.
  static const std::string what = AnsiText("テキスト位置X参照");
  for (auto& limit : m_Limits) {
    if (!limit || limit->itemName.empty()) continue;
    CatItemList* e = list->FindDbName(limit->itemName.c_str(), CatItemList::kSearchBoth);
    if (!e) return PointerSetError(limit->itemName.c_str(), what.c_str(), "");
    limit->item = e->GetItem();
  }
  return 0;
}
