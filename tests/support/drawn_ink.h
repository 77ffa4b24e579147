// Each text's ink as the converter draws it, held against the box it was
// set in: the page file is drawn box by box (the text boxes the engine
// states with HEADER TEXTBOX=1), each time with the text lines of that box
// alone and every tag of the page, so that each text is drawn in the state
// the page sets for it; the drawing is converted and rendered as
// page_render.h does, and the dark pixels that lie past the box are
// reported. Drawn alone, a text over its neighbour is ink outside its own
// box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "support/page_ink.h"
#include "support/page_render.h"

namespace pageink {

// How far ink may reach past its box: a pixel of the 72 dpi rendering and
// a little more.
inline constexpr double kRenderedInkTolerance = 0.4;

// Ink of an image rendered from a whole A4 page at 72 dpi (mm, y upward):
// the box around the pixels darker than mid-gray; false when there is none.
inline bool DarkBounds(const vostreltest::GrayImage& img, Rect* ink) {
  const double mm = 25.4 / 72;
  bool any = false;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (img.At(x, y) >= 128) continue;
      const double px = (x + 0.5) * mm;
      const double py = (img.height - y - 0.5) * mm;
      if (!any) *ink = Rect{px, py, px, py};
      ink->x1 = std::min(ink->x1, px);
      ink->x2 = std::max(ink->x2, px);
      ink->y1 = std::min(ink->y1, py);
      ink->y2 = std::max(ink->y2, py);
      any = true;
    }
  return any;
}

// One line for each box whose texts, drawn alone, put ink more than tol
// past it, or draw nothing at all: "box 1 10,278..14.4,287: ink
// 11.11,278.9..17.11,285.6". pageFile is a page file of the current folder.
inline std::vector<std::string> DrawnInkOutsideItsBox(const std::string& pageFile,
                                                      double tol = kRenderedInkTolerance) {
  const std::string page = runtest::ReadFile(pageFile);
  const InkPage written = ReadInk(page, TableEm());
  std::vector<std::string> found;
  for (size_t b = 0; b < written.boxes.size(); ++b) {
    std::set<int> own;
    std::set<int> others;
    for (const Text& t : written.texts) (t.box == static_cast<int>(b) ? own : others).insert(t.line);
    if (own.empty()) continue;
    // The page with the text lines of the other boxes left out.
    std::string alone;
    int lineNo = 0;
    for (size_t start = 0; start < page.size();) {
      size_t end = page.find('\n', start);
      end = end == std::string::npos ? page.size() : end + 1;
      if (!others.count(++lineNo)) alone.append(page, start, end - start);
      start = end;
    }
    runtest::WriteFile("drawn_box.utf", alone);
    const vostreltest::GrayImage img = pagerun::ConvertAndRender("drawn_box.utf");
    const Rect& box = written.boxes[b];
    Rect ink;
    const std::string what = "box " + std::to_string(b + 1) + " " + Describe(box);
    if (!DarkBounds(img, &ink)) {
      found.push_back(what + ": no ink");
      continue;
    }
    if (ink.x1 < box.x1 - tol || ink.x2 > box.x2 + tol || ink.y1 < box.y1 - tol ||
        ink.y2 > box.y2 + tol)
      found.push_back(what + ": ink " + Describe(ink));
  }
  return found;
}

}  // namespace pageink
