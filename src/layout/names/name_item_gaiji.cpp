// External characters of a name line. The name's characters are placed
// one by one (or spread as one run) by the page-file writer, which reports
// the centre of each; the figure of an external character goes onto the
// cell of its blank, centred there along the line and set across it by
// the line's base point, as in a text line.
#include <algorithm>

#include "layout/names/name_item.h"
#include "layout/text/gaiji_table.h"
#include "layout/text/line_composer.h"

int CNameItem::PlaceGaijiOnCells(const CDblPoint& origin, const char base[2],
                                 const CLineComposer& composer,
                                 const std::vector<std::pair<int, size_t>>& blanks,
                                 const std::vector<size_t>& offsets) {
  const bool tate = composer.GetDir() == 'T';
  const double w = tate ? composer.GetCharAcross() : composer.GetCharAdv();
  const double h = tate ? composer.GetCharAdv() : composer.GetCharAcross();
  const auto cellOf = [&](int n, CDblPoint* cell) {
    const auto blank = std::find_if(blanks.begin(), blanks.end(),
                                    [n](const std::pair<int, size_t>& b) { return b.first == n; });
    if (blank == blanks.end()) return false;
    const auto placed = std::find(offsets.begin(), offsets.end(), blank->second);
    // The first point is the line's start and length; the centres follow.
    const size_t k = static_cast<size_t>(placed - offsets.begin()) + 1;
    if (placed == offsets.end() || k >= m_Points.size()) return false;
    const CDblPoint& centre = m_Points[k];
    if (tate) {
      cell->y = centre.y - h / 2;
      cell->x = origin.x - (base[1] == 'R' ? w : base[1] == 'C' ? w / 2 : 0.0);
    } else {
      cell->x = centre.x - w / 2;
      cell->y = origin.y - (base[0] == 'T' ? h : base[0] == 'M' ? h / 2 : 0.0);
    }
    return true;
  };
  const int r = g_GaijiTbl.PlaceOnCells(cellOf, w, h);
  ClearGaijiMarks();
  return r;
}
