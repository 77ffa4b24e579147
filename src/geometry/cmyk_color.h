// Colour values of the layout: four percentages c, m, y, k (in RGB mode the
// first three hold red, green and blue), with the text form that page files
// carry and the change tests that the page-file writer makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Colour mode of the whole library: 1 RGB, any other value CMYK. 0 at load;
// a colour item whose value begins with "RGB" switches it to 1, and every run
// sets it back to CMYK at its start.
extern int16_t g_nColorMode;

inline bool IsRgbColorMode() { return g_nColorMode == 1; }

class CCmykColor {
 public:
  CCmykColor() = default;

  // "c,m,y,k" sets all four values, "c,m,y" the first three; a single field
  // is a colour name; any other field count changes nothing.
  void ReadColor(const char* text);
  CCmykColor* CopyTo(CCmykColor* dst) const;
  CCmykColor& SetCmyk(int c, int m, int y, int k);
  // Copies the four values of src when they differ: 1, else 0 (also for null).
  int SetIfChg(const CCmykColor* src);
  // Back to the default colour of the mode; 1 when something changed.
  int Reset();
  bool IsDefault() const;
  // Whether any of the four values is non-zero (a colour given by name
  // alone is not set).
  bool IsSet() const { return c != 0 || m != 0 || y != 0 || k != 0; }
  // "c,m,y,k"; in CMYK mode 100,100,100,100 is written as 0,0,0,100.
  std::string GetStr() const;

  bool SameValues(const CCmykColor& o) const {
    return c == o.c && m == o.m && y == o.y && k == o.k;
  }
  const std::optional<std::string>& Name() const { return name; }
  // Becomes a copy of o; the name is written only when it differs.
  void AssignFrom(const CCmykColor& o) {
    if (name != o.name) name = o.name;
    c = o.c;
    m = o.m;
    y = o.y;
    k = o.k;
  }

  std::optional<std::string> name;
  uint8_t c = 0;
  uint8_t m = 0;
  uint8_t y = 0;
  uint8_t k = 0;
};
