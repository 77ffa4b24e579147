#include "measure/font_table_text.h"

namespace {

constexpr size_t kMaxLine = 511;
constexpr int kMaxFields = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t Utf8Len(unsigned char c) {
    if (c >= 0xFC) return 6;
    if (c >= 0xF8) return 5;
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

void StripOuterQuotes(std::string& s) {
    if (s.empty()) return;
    char q = s.front();
    if (q != '"' && q != '\'') return;
    if (s.size() == 1) {
        s.clear();
    } else if (s.back() == q) {
        s = s.substr(1, s.size() - 2);
    }
}

}  // namespace

std::vector<std::string> SplitTableLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string cur;
    bool any = false;
    for (char ch : text) {
        if (ch == '\n' || ch == '\x1A') {
            lines.push_back(std::move(cur));
            cur.clear();
            any = false;
            continue;
        }
        if (ch == '\r') continue;
        any = true;
        cur += ch;
    }
    if (any) lines.push_back(std::move(cur));
    for (std::string& l : lines) {
        if (l.size() <= kMaxLine) continue;
        size_t keep = kMaxLine;
        while (keep > 0 && (static_cast<unsigned char>(l[keep]) & 0xC0) == 0x80) --keep;
        l.resize(keep);
    }
    return lines;
}

std::vector<std::string> SplitTableFields(std::string_view line, char delim, int maxCount) {
    int limit = (maxCount > 0 && maxCount < kMaxFields) ? maxCount : kMaxFields;
    std::vector<std::string> fields(1);
    char quote = 0;
    bool started = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!quote && c == delim) {
            if (static_cast<int>(fields.size()) >= limit) break;
            fields.emplace_back();
            started = false;
            ++i;
            continue;
        }
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        }
        if (c == '\t') {
            ++i;
            continue;
        }
        if (!started && c == ' ') {
            ++i;
            continue;
        }
        started = true;
        size_t len = Utf8Len(static_cast<unsigned char>(c));
        if (i + len > line.size()) len = line.size() - i;
        fields.back().append(line.substr(i, len));
        i += len;
    }
    if (fields.size() == 1 && fields[0].empty()) return {};
    for (std::string& f : fields) StripOuterQuotes(f);
    return fields;
}

bool SplitTableKey(std::string_view line, char delim, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != delim && !IsBlank(line[i])) ++i;
    std::string_view k = line.substr(start, i - start);
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != delim) return false;
    ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::string_view v = line.substr(i);
    while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
    if (v.empty()) return false;
    key.assign(k);
    value.assign(v);
    StripOuterQuotes(value);
    return true;
}
