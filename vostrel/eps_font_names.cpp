/*
 * Derives the body's re-encoded font names (with a leading "_") and the header's PostScript names
 * (without it), and rewrites a font name or header line into its vertical form in place.
 */
#include "eps_font_names.h"

std::string ReencodedFontName(std::string_view name) {
    if (!name.empty() && name.front() == '_') return std::string(name);
    return "_" + std::string(name);
}

std::string PostScriptFontName(std::string_view name) {
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    return std::string(name);
}

bool ApplyVerticalNameRule(std::string& text) {
    if (text.find("Biblos") != std::string::npos) return false;
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos) end = text.size();
    std::string scanned;
    scanned.reserve(end);
    bool changed = false;
    for (std::size_t i = 0; i < end;) {
        // The end check keeps a "83pv-" that runs past the first CR or LF from being removed.
        if (text.compare(i, 5, "83pv-") == 0 && i + 5 <= end) {
            i += 5;
            changed = true;
        } else if (text[i] == '-' && i + 2 < end && text[i + 1] == 'H' && text[i + 2] == ' ') {
            scanned += "-V";
            // Only "-H" is consumed, so the blank after it is copied on the next pass.
            i += 2;
            changed = true;
        } else {
            scanned += text[i++];
        }
    }
    if (scanned.size() >= 2 && scanned.compare(scanned.size() - 2, 2, "-H") == 0) {
        scanned.back() = 'V';
        changed = true;
    }
    // Whatever follows the scanned part, from its line break on, is kept unchanged.
    if (changed) text = scanned + text.substr(end);
    return changed;
}
