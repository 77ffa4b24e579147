// Ink of a rendered page held against the character boxes of its texts.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/page_ink.h"
#include "support/page_render.h"

namespace nameink {

// Dark pixels of a rendering at 72 dpi that lie in no text's character box,
// and texts that drew nothing: one line for each (the first few pixels
// only). The boxes are grown by a pixel, and by the 0.08 em (of size mm) a
// glyph stands below the middle of its box where the converter sets a
// line by its middle.
inline std::vector<std::string> DrawnOutsideTexts(const vostreltest::GrayImage& img,
                                                  const pageink::InkPage& ink, double size) {
  auto num = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  std::vector<std::string> faults;
  const double mm = 25.4 / 72, grow = mm + 0.08 * size;
  int stray = 0;
  for (int py = 0; py < img.height; ++py)
    for (int px = 0; px < img.width; ++px) {
      if (img.At(px, py) > 128) continue;
      const double x = (px + 0.5) * mm, y = (img.height - py - 0.5) * mm;
      const bool inside = std::any_of(ink.texts.begin(), ink.texts.end(), [&](const pageink::Text& t) {
        return x >= t.ink.x1 - grow && x <= t.ink.x2 + grow && y >= t.ink.y1 - grow && y <= t.ink.y2 + grow;
      });
      if (!inside && ++stray <= 5) faults.push_back("ink at " + num(x) + "," + num(y) + " outside every text");
    }
  if (stray > 5) faults.push_back(std::to_string(stray) + " dark pixels outside every text");
  for (const pageink::Text& t : ink.texts)
    if (img.Darkest(t.ink.x1, t.ink.y1, t.ink.x2, t.ink.y2) > 128)
      faults.push_back("not drawn: " + pageink::Describe(t));
  return faults;
}

}  // namespace nameink
