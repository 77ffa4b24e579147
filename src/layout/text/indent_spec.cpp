/*
 * Reads an INDENT definition and turns its amount into millimetres for a line, moving that line's
 * start.
 */
#include "layout/text/indent_spec.h"

#include "definition/def_parser.h"
#include "util/number_util.h"

void CIndentSpec::Read(CDefParser* parser) {
  n = StrToInt(parser->Tok(0));
  amount = StrToDbl(parser->Tok(1));
  unit = parser->Tok(2)[0];
}

double CIndentSpec::GetIndent(int line, double size) const {
  const bool applies = line == 1 ? n == 1 : line >= n;
  if (!applies) return 0.0;
  switch (unit) {
    case 'M': return amount;
    case 'I': return amount * 25.4;
    // Points to millimetres: 72 points per inch, so 12 points give 12 × 25.4 / 72 ≈ 4.23 mm.
    case 'P': return amount * 25.4 / 72.0;
    default: return amount * size;
  }
}

void CIndentSpec::AddIndent(CDblPoint* pos, int line, double size, int vertical) const {
  if (vertical)
    pos->y += GetIndent(line, size);
  else
    pos->x += GetIndent(line, size);
}
