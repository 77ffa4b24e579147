// Substitutes for face names that are not installed here, such as the
// Windows Japanese faces that font tables name. The table is a plain
// settings file:
//
//   ; comment
//   [FontSubstitutes]
//   ＭＳ 明朝=IPAMincho
//
// keys and values in UTF-8 (a Shift_JIS file is converted), blanks around
// them dropped. A built-in table with the Windows Japanese faces is in force
// until a file is loaded; the environment variable ORLATH_FONT_SUBST names a
// file that is loaded on first use instead.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Replaces the table with the file's entries. False (table unchanged) when
// the file cannot be read. Malformed lines are skipped.
bool LoadFontSubstitutes(const std::string& path);

// Goes back to the built-in table.
void ResetFontSubstitutes();

// The installed family that stands in for face (UTF-8, without "@"), or an
// empty string. Face names compare as Windows compares them: ASCII letters
// without regard to case.
std::string FindFontSubstitute(std::string_view face);

// Every entry, in file order (enumeration reports the names whose target is
// installed).
const std::vector<std::pair<std::string, std::string>>& FontSubstitutes();

// ASCII-case-insensitive comparison of two face names.
bool FaceNamesEqual(std::string_view a, std::string_view b);

}  // namespace platform
