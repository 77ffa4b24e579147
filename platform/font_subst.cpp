/*
 * Maps face names to substitute family names through one table shared by the whole process.
 * Current() builds that table on its first call, from the file an environment variable names when
 * that variable is set, non-empty and readable, and otherwise from the built-in pairs.
 * LoadFontSubstitutes and ResetFontSubstitutes each replace the table whole. ParseFile converts
 * the file's bytes with FaceNameToUtf8 before it splits them into lines. Lookups scan the entries
 * in order, so the first matching key wins.
 */
#include "platform/font_subst.h"

#include "platform/font_desc.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

Table BuiltIn() {
    return {
        {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ ＵＩ Gothic", "IPAPGothic"}, {"MS Mincho", "IPAMincho"},
        {"MS PMincho", "IPAPMincho"},     {"MS Gothic", "IPAGothic"},
        {"MS PGothic", "IPAPGothic"},     {"MS UI Gothic", "IPAPGothic"},
    };
}

// Drops a trailing carriage return along with the blanks, so a file with CRLF line ends parses
// like one with LF ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ParseFile(const std::string& path, Table& out) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened fails; a readable file without the section succeeds and
    // gives an empty table, which then replaces the current one.
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = FaceNameToUtf8(ss.str());
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        std::string_view l = Trim(line);
        if (l.empty() || l.front() == ';' || l.front() == '#') continue;
        if (l.front() == '[') {
            // The header is compared without regard to ASCII case. Any other header ends the
            // section, and entries stay skipped until the section header comes again.
            inSection = FaceNamesEqual(l, "[FontSubstitutes]");
            continue;
        }
        if (!inSection) continue;
        // Splits at the first '=', so "A=B=C" gives key "A" and value "B=C".
        size_t eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(l.substr(0, eq));
        std::string_view value = Trim(l.substr(eq + 1));
        if (key.empty() || value.empty()) continue;
        // Duplicate keys are kept; lookups only ever reach the first of them.
        out.emplace_back(std::string(key), std::string(value));
    }
    return true;
}

Table& Current() {
    // A function-local static is initialised once, on the first call, so the environment file is
    // read at most once.
    static Table table = [] {
        Table t;
        const char* env = std::getenv("ORLATH_FONT_SUBST");
        if (env && *env && ParseFile(env, t)) return t;
        return BuiltIn();
    }();
    return table;
}

}  // namespace

// Only ASCII A to Z are folded; the bytes of multibyte UTF-8, full-width letters among them, must
// match exactly.
bool FaceNamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

bool LoadFontSubstitutes(const std::string& path) {
    Table t;
    if (!ParseFile(path, t)) return false;
    // Calling Current() first runs its one-time initialisation, so that initialisation cannot
    // later overwrite the loaded table.
    Current() = std::move(t);
    return true;
}

void ResetFontSubstitutes() { Current() = BuiltIn(); }

std::string FindFontSubstitute(std::string_view face) {
    for (const auto& [from, to] : Current())
        if (FaceNamesEqual(from, face)) return to;
    return {};
}

const std::vector<std::pair<std::string, std::string>>& FontSubstitutes() { return Current(); }

}  // namespace platform
