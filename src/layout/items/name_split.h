// The two-line split of long names (APSPC items).
#pragma once

#include <string>
#include <string_view>

// A value without the line-feed characters lfChar: one of 11 to 16
// characters is split after its eighth character, of 17 or 18 after its
// ninth, of 19 or more after its tenth, by lfChar put there; one of 10
// characters or fewer gets the no-break marker in front. A value that ends
// in lfChar loses it and gets the marker in front; one with lfChar inside
// stays as it is. lfChar and the marker are whole characters, matched at
// character boundaries; without lfChar the value stays as it is, without a
// marker nothing is put in front.
std::string SplitLongName(std::string_view value, std::string_view lfChar,
                          std::string_view noBreak);
