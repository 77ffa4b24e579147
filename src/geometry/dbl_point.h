// Points and rectangles of the layout: millimetres, x to the right, y upward.
#pragma once

#include <string>

struct CDblPoint {
  double x = 0.0;
  double y = 0.0;

  CDblPoint() = default;
  CDblPoint(double px, double py) : x(px), y(py) {}

  CDblPoint& SetXY(double px, double py) {
    x = px;
    y = py;
    return *this;
  }
  CDblPoint& Add(const CDblPoint& p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  bool IsZero() const { return x == 0.0 && y == 0.0; }

  // Scales by `scale` unless it is (0, 0), then adds `add`.
  CDblPoint& ScaleAdd(const CDblPoint& add, const CDblPoint& scale);

  // Turns a position given for the base point `base` (vertical letter first,
  // then horizontal) into the lower-left corner of a box of `size`.
  CDblPoint& AlignPos(const CDblPoint& size, const char base[2]);

  // Reads a size or position pair from definition text. Each text may be
  // null (value 0), a number or expression, "FREE", or a bracketed pair
  // "[a|b]" whose b is a value or "FREE"; a bracketed text is cut down to a.
  // Returns the X flags in bits 0-3 and the Y flags in bits 4-7:
  // 1 bracketed with a value, 2 bracketed with FREE, 4 FREE.
  int ReadXY(std::string* xText, std::string* yText);
};

struct CDblRect {
  CDblPoint pos;
  CDblPoint size;

  const CDblPoint& GetPos() const { return pos; }
  const CDblPoint& GetSize() const { return size; }
};
