/*
 * Line and token handling for definition text: cutting comments, splitting key/value pairs and
 * splitting at a separator, plus small string helpers. CutComment and SplitKeyVal trim only blanks
 * and tabs. SplitByChar reuses the strings already in out and takes multi-byte characters whole
 * through MbCharLen, so a separator byte inside one of them never splits a token.
 */
#include "util/string_util.h"

#include <algorithm>
#include <cstring>

#include "util/char_util.h"

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0;
    while (b < s.size() && IsBlankOrTab(s[b])) ++b;
    size_t e = s.size();
    while (e > b && IsBlankOrTab(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

int CutComment(std::string_view line, std::string& out) {
    size_t b = 0;
    while (b < line.size() && IsBlankOrTab(line[b])) ++b;
    std::string_view rest = line.substr(b);
    // A line that starts with "//" after blanks is a whole comment line; the return code tells it
    // apart from a blank line.
    if (rest.substr(0, 2) == "//") {
        out.clear();
        return kCutCommentLine;
    }
    bool quoted = false;
    size_t cut = rest.size();
    for (size_t i = 0; i < rest.size(); ++i) {
        // Quotes toggle, so a "//" between quotes stays in the text; an unclosed quote keeps the
        // rest of the line.
        if (rest[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && rest[i] == '/' && i + 1 < rest.size() && rest[i + 1] == '/') {
            cut = i;
            break;
        }
    }
    std::string_view text = TrimBlanks(rest.substr(0, cut));
    if (text.empty()) {
        out.clear();
        return kCutBlankLine;
    }
    out.assign(text);
    return 0;
}

int CutComment(std::string& buf) {
    std::string out;
    int r = CutComment(buf, out);
    // buf takes the cut text, and the old contents go out with the local string.
    buf.swap(out);
    return r;
}

int SplitKeyVal(std::string_view str, std::string& key, std::string& val, char sep) {
    key.clear();
    val.clear();
    size_t at = str.find(sep);
    if (at == std::string_view::npos) return -1;
    std::string_view k = TrimBlanks(str.substr(0, at));
    std::string_view v = TrimBlanks(str.substr(at + 1));
    // key is filled before the checks, so when -1 is returned for an inner blank or an empty
    // value, the caller still gets the trimmed key.
    key.assign(k);
    if (k.find_first_of(" \t") != std::string_view::npos) return -1;
    if (v.empty()) return -1;
    val.assign(v);
    return 0;
}

int SplitByChar(std::string_view str, std::vector<std::string>& out, char sep) {
    if (str.empty()) {
        out.clear();
        return 0;
    }
    // count is the number of tokens started so far; next reuses the entry of out at that index and
    // clears it.
    size_t count = 0;
    auto next = [&]() -> std::string& {
        if (out.size() <= count) out.emplace_back();
        std::string& t = out[count++];
        t.clear();
        return t;
    };
    std::string* token = &next();
    size_t i = 0;
    while (i < str.size()) {
        char c = str[i];
        if (c == sep) {
            // Once kMaxSplitTokens tokens exist, the rest of the text is dropped instead of being
            // added to the last token.
            if (count == static_cast<size_t>(kMaxSplitTokens)) break;
            token = &next();
            ++i;
            continue;
        }
        size_t n = MbCharLen(str, i);
        if (n > 1) {
            token->append(str.substr(i, n));
        } else if (c == '\t' || (c == ' ' && token->empty())) {
            // tabs are never kept, blanks only after the token's first character
        } else {
            *token += c;
        }
        i += n;
    }
    // Entries beyond count left over from an earlier call are removed. "a," gives 2 tokens, the
    // second one empty, and "x y ,z" keeps the blanks of "x y ".
    out.resize(count);
    return static_cast<int>(count);
}

int SplitByComma(std::string_view str, std::vector<std::string>& out) { return SplitByChar(str, out, ','); }

int SplitByBlank(std::string_view str, std::vector<std::string>& out) { return SplitByChar(str, out, ' '); }

char* DupStr(const char* str) {
    if (!str) return nullptr;
    size_t n = std::strlen(str) + 1;
    char* copy = new char[n];
    std::memcpy(copy, str, n);
    return copy;
}

// Out-of-range bounds are clamped to the string, and the returned index points just after the
// inserted text.
size_t ReplaceRange(std::string& dst, size_t start, size_t end, std::string_view src) {
    start = std::min(start, dst.size());
    end = std::clamp(end, start, dst.size());
    dst.replace(start, end - start, src);
    return start + src.size();
}

// Leading blanks, tabs and commas are skipped. The copy is an optional '-' followed by digits and
// points, so "-" alone or an empty string can be copied. The returned index lets the next call go
// on after it.
size_t GetNumStr(std::string& dst, std::string_view src) {
    size_t i = 0;
    while (i < src.size() && (src[i] == ' ' || src[i] == '\t' || src[i] == ',')) ++i;
    const size_t start = i;
    if (i < src.size() && src[i] == '-') ++i;
    while (i < src.size() && ((src[i] >= '0' && src[i] <= '9') || src[i] == '.')) ++i;
    // Page files are read a number at a time: one copy, not one a byte.
    dst.assign(src.data() + start, i - start);
    return i;
}

// Only an empty string or a single blank counts as blank; two blanks do not.
int IsBlankStr(std::string_view s) { return s.empty() || s == " " ? 1 : 0; }
