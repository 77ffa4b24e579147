// The fit of a NEXT area of a text item: the value continues there from
// where the areas before it stopped, composed as the output composes it in
// that area (its own line limit and room, no start length), so that the
// placement learns whether the rest of the text fits the chain.
#include <algorithm>
#include <optional>
#include <string>

#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"

int CStdItem::FitNextArea(CdbDefBase* /*area*/, double* size, int* pos) {
  if (!m_pStyle) return -1;
  CLineComposer composer(this);
  const CDblPoint box(size[0], size[1]);
  composer.Setup(box, 0);
  composer.SetArea(box);
  // The text goes on in the inline style in force where it stopped.
  if (pos) composer.ResumeInline(m_strValue, static_cast<size_t>(std::max(*pos, 0)));
  int start = 0, end = 0;
  const std::optional<int> r = ComposeToResult(composer, GetPrefixText(), false, pos, &start, &end);
  if (!r) return Overflow();
  if (*r < 0) ReportOverflow();
  if (*r > 0 && pos) *pos = (*r == CLineComposer::kNoFit) ? start : end;
  return *r;
}
