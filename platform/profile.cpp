/*
 * Reads single values from INI files the way the Windows private-profile functions do, rereading
 * the whole file on every call. ReadProfileValue locates the file through ProfilePath, loads it
 * with ReadWholeFile and hands the text to FindValue, which scans it line by line.
 * GetProfileString and GetProfileInt then apply the default, the length limit or the Windows-style
 * integer parse. Nothing is cached between calls, so a file edited during a run is seen by the
 * next read.
 */
#include "platform/profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace platform {
namespace {

// Only space and tab count as blanks; CR and LF are already removed when lines are split.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters fold; any byte above 127 must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& nativePath) {
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    // fread returns 0 both at end of file and on error; ferror afterwards tells the two apart, so
    // a read error gives nothing rather than a short text.
    char block[8192];
    while (std::size_t n = std::fread(block, 1, sizeof block, file)) text.append(block, n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

// The value of key in section, or nothing when the section, the key or its
// '=' is missing.
std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
    // A leading byte-order mark is dropped before the first line is read.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    bool sectionSeen = false;
    while (!text.empty()) {
        // CR, LF and CR LF each end a line; the text is split before Trim, so no CR stays in a
        // line.
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // A CR followed by LF consumes both characters, so "a\r\nb" yields two lines, with no
            // empty line between them.
            text.remove_prefix(end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1));
        }
        if (line.empty() || line.front() == ';') continue;
        // A line starting with '[' is a header even without a ']', in which case the name runs to
        // the end of the line.
        if (line.front() == '[') {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            std::size_t close = line.find(']');
            // close - 1 takes the characters between '[' and ']', trimmed: "[ Main ]" gives Main.
            std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            inSection = !sectionSeen && SameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) continue;
        std::size_t eq = line.find('=');
        std::string_view name = Trim(line.substr(0, eq));
        if (!SameName(name, key)) continue;
        // A line with the key's name but no '=' ends the search with nothing, even if a later line
        // gives the key a value.
        if (eq == std::string_view::npos) return std::nullopt;
        std::string_view value = Trim(line.substr(eq + 1));
        // Quotes are removed only when both ends match: 'x' gives x, while a value opening with
        // '"' and closing with '\'' keeps both; a single quote character on its own stays.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

// Cuts text to maxLength bytes without leaving a CP932 lead byte alone.
void LimitLength(std::string& text, std::size_t maxLength) {
    // Walks whole characters from the start, since a trail byte cannot be told from a lead byte in
    // isolation: with maxLength 3 and a lead byte at index 2, i stops at 2 and the text is cut to
    // two bytes.
    if (text.size() <= maxLength) return;
    std::size_t i = 0;
    while (i < maxLength) {
        std::size_t step = IsAnsiLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > maxLength) break;
        i += step;
    }
    text.resize(i);
}

std::optional<std::string> ReadProfileValue(std::string_view section, std::string_view key,
                                            std::string_view ansiFileName) {
    // The whole file is read again on every lookup.
    std::optional<std::string> text = ReadWholeFile(ProfilePath(ansiFileName));
    if (!text) return std::nullopt;
    return FindValue(*text, section, key);
}

}  // namespace

std::string WindowsFolder() {
    const char* folder = std::getenv(kWindowsFolderVariable);
    // A variable that is set but empty counts as unset.
    std::string path = (folder && *folder) ? folder : kDefaultWindowsFolder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ProfilePath(std::string_view ansiFileName) {
    std::string native = ToNativePath(ansiFileName);
    // A bare name goes under the Windows folder; any name with a folder part is used as a relative
    // or absolute path.
    if (native.find('/') == std::string::npos) {
        return MatchExistingPath(WindowsFolder() + '/' + native);
    }
    return MatchExistingPath(native);
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::string_view ansiFileName,
                             std::size_t maxLength) {
    std::optional<std::string> value = ReadProfileValue(section, key, ansiFileName);
    std::string result;
    // A value that is present but empty gives an empty result, not the default; only a missing
    // file, section, key or '=' falls back to defaultValue.
    if (value && !value->empty()) {
        result = std::move(*value);
    } else if (value) {
        result.clear();
    } else {
        std::string_view def = defaultValue;
        while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
        result = std::string(def);
    }
    // With the default maxLength of npos, nothing is cut.
    LimitLength(result, maxLength);
    return result;
}

int GetProfileInt(std::string_view section, std::string_view key, int defaultValue,
                  std::string_view ansiFileName) {
    std::optional<std::string> value = ReadProfileValue(section, key, ansiFileName);
    if (!value || value->empty()) return defaultValue;
    std::string_view s = std::string_view(*value).substr(0, 29);

    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // The prefix needs a character after the '0': "0x" alone chooses base 16, leaves no digits and
    // gives 0, while "0" alone stays decimal.
    if (i + 1 < s.size() && s[i] == '0') {
        char p = s[i + 1];
        if (p == 'x' || p == 'X') base = 16;
        else if (p == 'o' || p == 'O') base = 8;
        else if (p == 'b' || p == 'B') base = 2;
        if (base != 10) i += 2;
    }
    std::uint32_t number = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else break;
        // A digit outside the base stops the scan: "0b12" gives 1, and in decimal an 'a' is worth
        // 10 and stops it.
        if (digit >= base) break;
        // Unsigned arithmetic wraps modulo 2^32 on overflow.
        number = number * base + digit;
    }
    // Negation is done in unsigned arithmetic: "-5" gives 4294967291, which the cast to int turns
    // into -5 under two's complement.
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

}  // namespace platform
