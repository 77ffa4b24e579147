/*
 * Path splitting and file checks for ANSI code page paths. FindLastSingle walks the text one
 * character at a time through AnsiCharLen, so only single-byte characters can match a separator or
 * a point. FileNamePos is built on it, and the folder, join, extension and trailing-separator
 * functions all cut the path there. UTF-8 paths from record text go through AnsiPath before the
 * platform file calls.
 */
#include "util/path_util.h"

#include "util/codepage_util.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/file_system.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

bool IsAnsiTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Length of the CP932 character at i: 2 for a lead byte followed by a
// trail byte, else 1.
size_t AnsiCharLen(std::string_view s, size_t i) {
    // A lead byte starts a double-byte character only when the next byte is in the trail ranges;
    // otherwise both bytes are read as single characters.
    if (platform::IsAnsiLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
        IsAnsiTrailByte(static_cast<unsigned char>(s[i + 1])))
        return 2;
    return 1;
}

// Index of the last single-byte character of s that is one of chars (npos
// when none), with the start of the last character in *lastChar.
size_t FindLastSingle(std::string_view s, std::string_view chars, size_t* lastChar = nullptr) {
    size_t found = std::string_view::npos;
    size_t i = 0;
    size_t last = std::string_view::npos;
    while (i < s.size()) {
        size_t n = AnsiCharLen(s, i);
        // A double-byte character never matches, even when its second byte equals one of chars.
        if (n == 1 && chars.find(s[i]) != std::string_view::npos) found = i;
        // last takes the start of every character, so after the loop it holds the start of the
        // final one.
        last = i;
        i += n;
    }
    if (lastChar) *lastChar = last;
    return found;
}

}  // namespace

std::string AnsiPath(std::string_view utf8Path) {
    std::string ansi;
    if (!Utf8ToAnsi(utf8Path, ansi)) ansi = utf8Path;
    return ansi;
}

size_t FileNamePos(std::string_view path) {
    size_t sep = FindLastSingle(path, "\\/:");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

std::string GetDirName(std::string_view path) {
    // The cut is made on the absolute form, so a relative path gives its absolute folder with the
    // final separator kept.
    std::string full = platform::FullPath(path);
    full.erase(FileNamePos(full));
    return full;
}

std::string GetFileName(std::string_view path) { return std::string(path.substr(FileNamePos(path))); }

std::string JoinDirFname(std::string_view dir, std::string_view path) {
    std::string out(dir);
    out.append(path.substr(FileNamePos(path)));
    return out;
}

std::string JoinDirLastFolderFname(std::string_view dir, std::string_view path) {
    const size_t name = FileNamePos(path);
    // The folder is searched in the text before the separator that ends it. For "a\b\c.utf" name
    // is 4, the search runs on "a\b" and gives 2, so the result is dir + "b\c.utf".
    const size_t folder = name > 0 ? FileNamePos(path.substr(0, name - 1)) : 0;
    std::string out(dir);
    out.append(path.substr(folder));
    return out;
}

void ChgExt(std::string& path, std::string_view ext) {
    if (ext.empty()) return;
    size_t name = FileNamePos(path);
    // The point is searched only in the file name, so dot counts from name.
    size_t dot = FindLastSingle(std::string_view(path).substr(name), ".");
    if (dot == std::string_view::npos) {
        path += '.';
        path.append(ext);
    } else {
        // Only the text after the last point is replaced: "x.tar.gz" with "eps" becomes
        // "x.tar.eps".
        path.replace(name + dot + 1, std::string::npos, ext);
    }
}

void AddBackslashStr(std::string& path) {
    if (path.size() < 2) return;
    size_t lastChar = 0;
    // With an empty set, FindLastSingle only fills lastChar. When the path ends in a double-byte
    // character whose trail byte is '\', lastChar is not the last byte, so '/' is still added.
    FindLastSingle(path, "", &lastChar);
    if (lastChar == path.size() - 1 && IsSeparator(path.back())) return;
    path += '/';
}

int ChkFileAccess(const char* utf8Path) {
    if (!utf8Path) return -1;
    return platform::Access(AnsiPath(utf8Path), 0) == 0 ? 0 : -1;
}

int ChkFileOpen(const char* utf8Path) {
    if (!utf8Path) return -1;
    platform::File file;
    if (!file.Open(AnsiPath(utf8Path), platform::File::kModeRead | platform::File::kTypeBinary)) return -1;
    file.Close();
    return 0;
}

bool IsNameInsideFolder(std::string_view name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    // A drive letter ("C:...") names a place outside the folder as well.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    size_t start = 0;
    std::string_view last;
    // The condition start <= size also checks the text after a final separator as an empty last
    // component, so "a/" is refused.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        last = name.substr(start, end - start);
        if (last == "..") return false;
        start = end + 1;
    }
    if (last.empty() || last == ".") return false;
    return name.find('\0') == std::string_view::npos;
}
