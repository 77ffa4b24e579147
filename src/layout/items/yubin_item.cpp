#include "layout/items/yubin_item.h"

#include <algorithm>

#include "control/error_log.h"
#include "control/run_state.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

CYubinItem::CYubinItem() = default;
CYubinItem::~CYubinItem() = default;

CdbDefBase* CYubinItem::Clone() { return CopyTo(new CYubinItem); }

CdbDefBase* CYubinItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CYubinItem*>(dst); d && d != this) {
    d->m_strNextName = m_strNextName;
    d->m_pNextItem = nullptr;  // the copy finds its own among its pattern's entries
    d->m_Setup = m_Setup;
  }
  return CStdItem::CopyTo(dst);
}

int CYubinItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_YURATE1: m_Setup.rate1 = CalcExpr(value); return 0;
    case ATR_YURATE2: m_Setup.rate2 = CalcExpr(value); return 0;
    case ATR_YURATE3: m_Setup.rate3 = CalcExpr(value); return 0;
    case ATR_YUADJ: m_Setup.adj = CalcExpr(value); return 0;
    case ATR_YUNEXT: m_strNextName = value; return 0;
    case ATR_STR:
    case ATR_STR_B: m_Setup.prefix = value; return 0;
    // The form's own separator, not the continuation attributes' SEP.
    case ATR_SEP: m_Setup.sep = value; return 0;
    default: return CStdItem::SetAttr(parser);
  }
}

int CYubinItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  m_pNextItem = nullptr;
  if (!m_strNextName.empty()) {
    CatItemList* e =
        items ? items->FindDbName(m_strNextName.c_str(), CatItemList::kSearchBoth) : nullptr;
    // The item that stands in while the entry's switch applies, else its own.
    m_pNextItem = e ? e->GetActiveItem() : nullptr;
    if (!m_pNextItem) {
      // Said in the log, so that the failed resolve has a reason; the
      // resolve's result stays -1.
      PointerSetError(GetNamePtr(), AnsiText("参照項目名").c_str(), m_strNextName.c_str());
      return -1;
    }
  }
  return CStdItem::SetDefPtr(registry, items);
}

std::string CYubinItem::NextValue() const {
  std::string next;
  if (m_pNextItem) m_pNextItem->GetValue(next);
  return next;
}

void CYubinItem::CellSize(const CLineComposer& composer, double* w, double* h) const {
  const bool tate = composer.GetDir() == 'T';
  *w = tate ? composer.GetCharAcross() : composer.GetCharAdv();
  *h = tate ? composer.GetCharAdv() : composer.GetCharAcross();
}

int CYubinItem::CheckFit(double* size, int* /*pos*/) {
  if (!GetStyle()) return -1;
  CLineComposer composer(this);
  composer.Setup(CDblPoint(size[0], size[1]), 0);
  // Measured as the composer measures lines: the cell's advance along the
  // column and its extent across it.
  const double w = composer.GetCharAdv();
  const double h = composer.GetCharAcross();
  const bool nextBlank = !m_pNextItem || m_pNextItem->HasValue() != 0;
  CDblPoint extent(composer.GetCurLen(), composer.GetAcrossTotal());
  const int r = YubinExtent(m_Setup, w, h, HasValue() != 0, nextBlank, &extent);
  if (r == 10) composer.SetTextExtent(extent);
  composer.Finish(r);
  return ChkNullReset(r);
}

int CYubinItem::WriteCode(double x, double y, const CLineComposer& composer, const char base[2]) {
  double w = 0.0;
  double h = 0.0;
  CellSize(composer, &w, &h);
  const std::string next = NextValue();
  // The column: the item's box across.
  CDblPoint corner, size;
  GetCurPos(&corner);
  GetSize(&size);
  char align[2];
  GetAlign(align);
  corner.AlignPos(size, align);
  CYubinColumn col;
  col.left = corner.x;
  col.right = corner.x + size.x;
  col.size = GetStyle()->GetCurSize();
  col.font = GetStyle()->GetFontJ();
  // The spacing the style's tags state for the text (CP).
  GetStyle()->GetCharSpacing(&col.spacing, 0);
  const int r = WriteYubinCode(g_OutFile, m_Setup, x, y, w, h, base, GetValueText(), next, col);
  // The drawn box: the column from the first row down to the end of the last.
  int rows = 1 + (m_Setup.prefix.empty() ? 0 : 1);
  if (!next.empty()) rows += m_Setup.sep.empty() ? 1 : 2;
  const double step = h - h * m_Setup.adj;
  const double left = base[1] == 'R' ? x - w : base[1] == 'C' ? x - w / 2 : x;
  WidenDrawBox(left, y - (rows - 1) * step - h, left + w, y);
  return r;
}

int CYubinItem::OutputLine(double x, double y, CLineComposer& composer,
                           const std::string& /*prefix*/, int from, int /*to*/) {
  if (from != 0) return 0;
  return WriteCode(x, y, composer, GetTextPos());
}
