// The fit of a NEXT area of a text item: the value continues there from
// where the areas before it stopped, composed as the output composes it in
// that area (its own line limit and room, no start length), so that the
// placement learns whether the rest of the text fits the chain.
#include <algorithm>
#include <optional>
#include <string>

#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"

int CStdItem::FitNextArea(CdbDefBase* area, double* size, int* pos) {
  if (!m_pStyle) return -1;
  CLineComposer composer(this);
  const CDblPoint box(size[0], size[1]);
  composer.Setup(box, 0);
  composer.SetArea(box);
  // The text goes on in the inline style in force where it stopped.
  if (pos) composer.ResumeInline(m_strValue, static_cast<size_t>(std::max(*pos, 0)));
  // Its lines are kept with those of the item's own area.
  if (m_KeptLines.text == m_strValue) composer.KeepLines(&m_KeptLines);
  int start = 0, end = 0;
  const std::optional<int> r = ComposeToResult(composer, GetPrefixText(), false, pos, &start, &end);
  if (!r) {
    // Not even one character fits the area: the next area takes the text
    // from here, or the record does not fit.
    if (pos) *pos = start;
    return CLineComposer::kNoFit;
  }
  if (*r < 0) ReportOverflow();
  if (*r > 0) SetNextAreaExtent(area, composer.AreaExtent());
  if (*r > 0 && pos) *pos = (*r == CLineComposer::kNoFit) ? start : end;
  return *r;
}

void CStdItem::SetNextAreaExtent(const CdbDefBase* area, const CDblPoint& extent) {
  size_t n = 0;
  for (CdbDefBase* a = GetNextArea(); a && a != area; a = a->GetNextArea()) ++n;
  if (m_NextAreaExtents.size() <= n) m_NextAreaExtents.resize(n + 1);
  m_NextAreaExtents[n] = extent;
}

bool CStdItem::GetNextAreaExtent(const CdbDefBase* area, CDblPoint* out) {
  size_t n = 0;
  for (CdbDefBase* a = GetNextArea(); a && a != area; a = a->GetNextArea()) ++n;
  if (n >= m_NextAreaExtents.size() || !m_NextAreaExtents[n]) return false;
  *out = *m_NextAreaExtents[n];
  return true;
}
