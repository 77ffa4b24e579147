// Readers of the font table formats into g_FontMap. Each takes the whole
// file text; lines that do not fit a format are skipped. The caller resets
// the map before a table load.
#pragma once

#include <string>
#include <string_view>

#include "util/field_tokenizer.h"

// The key under which the key:value table stores a font: the engine keeps
// the table's text as it stands; the converter's copy of the font code
// stores it in CP932, the code page of the page texts it looks fonts up
// with (a table written in CP932, step kAnsi, gives its keys so already).
std::string FontTableKey(const std::string& key, CharStep step);

// The key:value font table. flags: bit 0x1 selects the pitch-name form,
// bit 0x100 makes a VERSION_1 line set table kind 2 instead of 1;
// byThirdField selects the third-field form.
void LoadKeyValueTable(std::string_view text, int flags, int byThirdField);

// A comma-separated font list in mode (0, 0x2 bit, other), first format or
// version 2 as g_nTableVersion and a version line of the text decide.
void LoadFontList(std::string_view text, int mode);

// A comma-separated font list in version 2.
void LoadFontListV2(std::string_view text, int mode);

// "spacepit.tbl": the space width of each listed font (by second name).
void ApplySpacePitch(std::string_view text);

// Whether text starts with the 14 bytes "YKT_FONT_TABLE".
bool IsFontListText(std::string_view text);

// The format a font table's name declares: 1 for the extension ".ftf" (any
// case), 0 for another extension, -1 when the name has none. The extension
// is taken from the file name, after the last folder separator.
int FontTableNameKind(std::string_view path);
