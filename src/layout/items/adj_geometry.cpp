#include "layout/items/adj_geometry.h"

#include <cmath>

#include "geometry/db_box.h"
#include "util/char_util.h"

AdjEnd AdjEndOf(CdbDefBase* item, bool isParent, bool vertical) {
  AdjEnd end;
  auto* box = AsBox(item);
  if (!box) return end;
  box->GetCurPos(&end.pos);
  // A text item ends where its composed text ends; a figure, a rule, a
  // block item or the parent has no composed text and ends with its box.
  if (isParent || !box->GetComposedSize(&end.size)) box->GetSize(&end.size);
  char align[2];
  box->GetAlign(align);
  end.base = vertical ? align[0] : align[1];
  return end;
}

CDblPoint AdjEndPoint(const AdjEnd& end, char side, double dx, double dy, bool vertical) {
  const CDblPoint& pos = end.pos;
  const CDblPoint& size = end.size;
  if (!vertical) {
    const char b = end.base ? end.base : 'L';
    double x = pos.x;
    if (side == 'L' || side == 0) {
      if (b == 'R') x = pos.x - size.x;
    } else if (side == 'R') {
      if (b == 'L') x = pos.x + size.x;
    }
    return CDblPoint(x + dx, pos.y + dy);
  }
  const char b = end.base ? end.base : 'B';
  double y = pos.y;
  if (side == 'T' || side == 0) {
    if (b == 'B') y = pos.y + size.y;
  } else if (side == 'B') {
    if (b == 'T') y = pos.y - size.y;
  }
  return CDblPoint(pos.x + dx, y + dy);
}

std::string LeaderRun(std::string_view ch, double length, double pitch, std::size_t maxBytes) {
  std::string run;
  if (ch.empty() || !(length > 0.0)) return run;
  // The host's code page counts a character of the leader as one byte
  // (ASCII, half-width katakana) or two, however long its UTF-8 form.
  std::size_t hostBytes = 0;
  for (std::size_t i = 0; i < ch.size(); i += MbCharLen(ch, i))
    hostBytes += GetMbLen(ch[i]) == 0 || IsHanKana(ch.substr(i)) ? 1 : 2;
  if (hostBytes == 1) pitch /= 2;  // a half-width character
  if (!(pitch > 0.0) || !std::isfinite(pitch)) return run;
  const double n = std::floor(length / pitch + 0.1);
  if (!(n >= 1.0)) return run;
  const std::size_t most = maxBytes / hostBytes;
  const std::size_t count = n >= static_cast<double>(most) ? most : static_cast<std::size_t>(n);
  // The leader character is repeated with all of its bytes.
  run.reserve(count * ch.size());
  for (std::size_t i = 0; i < count; ++i) run.append(ch);
  return run;
}

double LeaderLength(const CDblPoint& start, const AdjEnd& end, const char endBase[2], double gap,
                    bool vertical) {
  if (vertical) {
    double a = end.pos.y;
    if (endBase[0] == 'B')
      a = end.pos.y + end.size.y;
    else if (endBase[0] == 'M')
      a = end.pos.y + end.size.y / 2;
    return start.y - (a + gap);
  }
  double a = end.pos.x;
  if (endBase[1] == 'R')
    a = end.pos.x - end.size.x;
  else if (endBase[1] == 'C')
    a = end.pos.x - end.size.x / 2;
  return (a - gap) - start.x;
}
