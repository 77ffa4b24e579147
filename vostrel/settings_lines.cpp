/*
 * Splits the bytes of a settings or list file into raw lines, cleans each and splits a cleaned
 * line into key and value. NextRawSettingsLine is called in a loop with pos carried over, and each
 * line it yields goes through CleanSettingsLine before SplitSettingsKey.
 */
#include "settings_lines.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

bool IsSettingsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0' || c == 0x1A; }

bool NextRawSettingsLine(std::string_view bytes, std::size_t& pos, std::string_view& line) {
    while (pos < bytes.size() && IsSettingsLineEnd(bytes[pos])) ++pos;
    if (pos >= bytes.size()) return false;
    std::size_t start = pos;
    while (pos < bytes.size() && !IsSettingsLineEnd(bytes[pos])) ++pos;
    line = bytes.substr(start, pos - start);
    return true;
}

std::string CleanSettingsLine(std::string_view raw) {
    while (!raw.empty() && IsBlank(raw.front())) raw.remove_prefix(1);
    // The cut falls at the first "//" wherever it stands, even inside a value.
    std::size_t comment = raw.find("//");
    if (comment != std::string_view::npos) raw = raw.substr(0, comment);
    return std::string(TrimBlanks(raw));
}

void SplitSettingsKey(std::string_view line, std::string& key, std::string& value) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != '=' && !IsBlank(line[i])) ++i;
    key.assign(line.substr(start, i - start));
    value.clear();
    bool sawEquals = false;
    // Blanks and '=' are skipped as one run, so "key = = v" gives key "key" and value "v".
    while (i < line.size() && (IsBlank(line[i]) || line[i] == '=')) {
        if (line[i] == '=') sawEquals = true;
        ++i;
    }
    // For "a b=1" the key is "a", and the value stays empty because 'b' ends the run before any
    // '='.
    if (!sawEquals) return;  // another word, or nothing, follows the key
    value.assign(TrimBlanks(line.substr(i)));
}
