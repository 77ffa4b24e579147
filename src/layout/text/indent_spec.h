// The indent of a text item (INDENT n,amount,unit): from which line on the
// lines start further in, and by how much.
#pragma once

#include "geometry/dbl_point.h"

class CDefParser;

struct CIndentSpec {
  int n = 0;          // the line the indent applies to (1: the first line only)
  char unit = 0;      // M millimetres, I inches, P points, other: characters
  double amount = 0.0;

  // INDENT tokens: line, amount, unit; missing tokens read as empty.
  void Read(CDefParser* parser);
  // The indent of line (1 = first) in millimetres: line 1 when n is 1,
  // every later line from n on; size is the character size for amounts in
  // characters.
  double GetIndent(int line, double size) const;
  // Adds the indent of line to pos.x, or to pos.y in vertical writing.
  void AddIndent(CDblPoint* pos, int line, double size, int vertical) const;
};
