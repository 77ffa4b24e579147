// The baseline table of the converter: per PostScript font name, the ratio
// by which the baseline characters of a text are raised. SetBaseLine loads
// it; the text writer of the baseline mode reads it.
#pragma once

#include <string>

// Loads the baseline file into the library's baseline table; 0, or -1 when
// the name is empty or the file cannot be opened.
int LoadBaseLineTable(const std::string& file);
