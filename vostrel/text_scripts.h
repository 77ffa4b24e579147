// The scripts of a text record (CP932): its Japanese characters, its Latin
// letters and its digits, each set in the font and at the size the engine
// set them at (F_E, SZ_E, F_N, SZ_N), and its punctuation and brackets at
// half width when the engine set them so (YAKUH). A text whose scripts all
// share the text's font and size, without YAKUH, is drawn and measured
// whole; the others run by run.
#pragma once

#include <cstddef>
#include <string>

class CTextAttr;

// The script of the character at text[i], whose bytes *len receives: 1
// Japanese (a double-byte character or a half-width katakana), 2 Latin (any
// other single byte), 3 numeral (the digits, "." and ",").
int ScriptAt(const std::string& text, std::size_t i, std::size_t* len);

// The end of the piece of record that begins at i: the characters of the
// script of its first one (*script; its bytes *firstLen), and with
// sameFont also those of other scripts set in the same font at the same
// size.
std::size_t PieceEnd(const CTextAttr& text, const std::string& record, std::size_t i, bool sameFont, int* script,
                     std::size_t* firstLen);

// A half-width punctuation mark or bracket of YAKUH at text[i] (a double-
// byte character): 1 an opening one (its ink on the later half of its em),
// 2 a closing one or a mark (on the earlier half), 0 none.
int YakuhAt(const std::string& text, std::size_t i);

// Whether the text needs runs of its own: scripts of other fonts or sizes,
// or YAKUH.
bool DrawsInRuns(const CTextAttr& text);

// The PostScript font of the text font name (as the F tag gives it) and its
// half-width mark, without making its entry the current one.
void ScriptPsFont(const std::string& fontName, std::string& name, int& half);

// The width (mm) along the line of text as the runs draw it, at the size
// of each script (and the condensing along the line), and its characters:
// every script measured in its own font as the text font mainFont (its
// PostScript name) is measured, with the text's g flag.
double RunsWidth(const CTextAttr& text, const std::string& record, const std::string& mainFont, int mainHalf,
                 int* count);
