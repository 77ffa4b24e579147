// Font names of the EPS output. The body sets every font under its
// re-encoded name, which begins with "_"; the header lists and defines the
// font under its PostScript name, the re-encoded name without that "_".
// Japanese fonts have a vertical form whose name the vertical-name rule
// derives from the horizontal one.
#pragma once

#include <string>
#include <string_view>

// The re-encoded name: name with "_" put before it unless it begins with
// one.
std::string ReencodedFontName(std::string_view name);
// The PostScript name: name without a leading "_" (a name without one as
// it is).
std::string PostScriptFontName(std::string_view name);

// The vertical-name rule, applied to a font name or to a line holding one:
// a text containing "Biblos" stays; otherwise, up to its end or its first
// CR or LF, every "83pv-" is removed, every "-H" followed by a blank becomes
// "-V", and a final "-H" becomes "-V". True when anything changed.
// "_Ryumin-Light-83pv-RKSJ-H" becomes "_Ryumin-Light-RKSJ-V".
bool ApplyVerticalNameRule(std::string& text);
