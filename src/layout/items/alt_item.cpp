#include "layout/items/alt_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "geometry/align_util.h"
#include "geometry/db_box.h"
#include "layout/pattern/cat_item_list.h"
#include "util/string_util.h"

CAltItem::~CAltItem() = default;

CdbDefBase* CAltItem::Clone() { return CopyTo(new CAltItem); }

CdbDefBase* CAltItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CAltItem*>(dst); d && d != this) d->m_strAltName = m_strAltName;
  return CPrePostFixedItem::CopyTo(dst);
}

int CAltItem::SetAttr(CDefParser* parser) {
  if (parser->Code() == ATR_ALTNAME) {
    m_strAltName = parser->Value() ? parser->Value() : "";
    return 0;
  }
  return CStdItem::SetAttr(parser);
}

int CAltItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  CatItemList* e =
      items ? items->FindDbName(m_strAltName.c_str(), CatItemList::kSearchBoth) : nullptr;
  m_pAlt = e ? e->GetItem() : nullptr;
  if (!m_pAlt) {
    return PointerSetError(GetNamePtr(), AnsiText("オールトアイテム名").c_str(),
                           m_strAltName.c_str());
  }
  m_pAlt->SetAltRef();
  return CPrePostFixedItem::SetDefPtr(registry, items);
}

template <typename F>
int CAltItem::InFigureBox(F f) {
  const CDblPoint own = m_DefRect.size;
  m_DefRect.size = m_FigureSize;
  const int r = f();
  m_DefRect.size = own;
  return r;
}

int CAltItem::CheckFit(double* size, int* pos) {
  m_bInFigure = false;
  if (!m_pAlt || m_pAlt->HasValue()) return CPrePostFixedItem::CheckFit(size, pos);
  auto* figure = AsBox(m_pAlt);
  if (!figure) return CPrePostFixedItem::CheckFit(size, pos);
  // The figure's box, its position turned from the figure's base point to
  // the item's own.
  CDblPoint at, box;
  figure->GetCurPos(&at);
  figure->GetSize(&box);
  char theirs[2], mine[2];
  figure->GetAlign(theirs);
  GetAlign(mine);
  ChgAlignPos(mine[1], theirs[1], box.x, &at.x);
  ChgAlignPos(mine[0], theirs[0], box.y, &at.y);
  SetCurPos(at);
  SetCurSize(&box);
  m_bInFigure = true;
  m_FigureSize = box;
  // The text is composed in the box for its output should the figure not
  // be placed; the item fits whatever the text does.
  double inBox[2] = {box.x, box.y};
  const int r = InFigureBox([&] { return CPrePostFixedItem::CheckFit(inBox, pos); });
  SetCurSize(&box);
  return r < 0 ? r : 0;
}

int CAltItem::OutputItem() {
  if (m_pAlt && m_pAlt->IsPlaced()) return 0;
  // The text that stands in for the figure is set in the figure's box,
  // whatever the size of its own.
  if (m_bInFigure) return InFigureBox([this] { return CPrePostFixedItem::OutputItem(); });
  return CPrePostFixedItem::OutputItem();
}
