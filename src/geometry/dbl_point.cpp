#include "geometry/dbl_point.h"

#include "util/number_util.h"

CDblPoint& CDblPoint::ScaleAdd(const CDblPoint& add, const CDblPoint& scale) {
  if (!(scale.x == 0.0 && scale.y == 0.0)) {
    x *= scale.x;
    y *= scale.y;
  }
  return Add(add);
}

CDblPoint& CDblPoint::AlignPos(const CDblPoint& size, const char base[2]) {
  if (base[0] == 'T')
    y -= size.y;
  else if (base[0] == 'M')
    y -= size.y / 2;
  if (base[1] == 'R')
    x -= size.x;
  else if (base[1] == 'C')
    x -= size.x / 2;
  return *this;
}

namespace {

// One coordinate text; returns its flags (1, 2 or 4) and leaves `value`
// untouched where FREE stands for the value.
int ReadOneCoord(std::string* text, double& value) {
  if (!text) {
    value = 0.0;
    return 0;
  }
  if (!text->empty() && (*text)[0] == '[') {
    std::string inner = text->substr(1);
    std::string::size_type bar = inner.find('|');
    int flags;
    if (bar == std::string::npos) {
      // "[a]" without a bar: a is both the minimum and the value.
      value = CalcExpr(inner.c_str());
      flags = 1;
    } else {
      std::string after = inner.substr(bar + 1);
      if (after.compare(0, 4, "FREE") == 0) {
        flags = 2;
      } else {
        value = CalcExpr(after.c_str());
        flags = 1;
      }
      inner.erase(bar);
    }
    *text = inner;
    return flags;
  }
  if (*text == "FREE") return 4;
  value = CalcExpr(text->c_str());
  return 0;
}

}  // namespace

int CDblPoint::ReadXY(std::string* xText, std::string* yText) {
  int fx = ReadOneCoord(xText, x);
  int fy = ReadOneCoord(yText, y);
  return fx | (fy << 4);
}
