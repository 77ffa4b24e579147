/*
 * Builds a point from the attribute line's first two tokens through ReadXY; a token that is absent
 * goes to ReadXY as empty text.
 */
#include "layout/items/point_tokens.h"

#include <string>

#include "definition/def_parser.h"

CDblPoint ReadPointTokens(CDefParser* parser) {
  std::string x = parser->Tok(0) ? parser->Tok(0) : "";
  std::string y = parser->TokCount() > 1 && parser->Tok(1) ? parser->Tok(1) : "";
  CDblPoint p;
  p.ReadXY(&x, &y);
  return p;
}
