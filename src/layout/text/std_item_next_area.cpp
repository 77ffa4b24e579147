// The fit of a NEXT area of a text item: the value continues there from
// where the areas before it stopped, composed as the output composes it in
// that area (its own line limit and room, no start length), so that the
// placement learns whether the rest of the text fits the chain.
#include <string>

#include "layout/multi_column.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"

int CStdItem::FitNextArea(CdbDefBase* /*area*/, double* size, int* pos) {
  if (!m_pStyle) return -1;
  CLineComposer composer(this);
  const CDblPoint box(size[0], size[1]);
  composer.Setup(box, 0);
  composer.SetArea(box);
  const std::string prefix = GetPrefixText();
  int at = pos ? *pos : 0;
  const int columns = GetMcol() ? GetMcol()->GetCount() : 1;
  int columnSteps = 0;
  for (;;) {
    const int start = at;
    int end = at;
    const int r = composer.NextLine(m_strValue, prefix, &at, &end, 0);
    if (r != CLineComposer::kLine && r != CLineComposer::kNextColumn) {
      if (r > 0 && pos) *pos = (r == CLineComposer::kNoFit) ? start : end;
      return r;
    }
    composer.NextLineStep();
    if (r == CLineComposer::kNextColumn) {
      if (++columnSteps > columns) break;
      continue;
    }
    columnSteps = 0;
    if (end == start) break;
    at = end;
    if (pos) *pos = at;
  }
  return Overflow();
}
