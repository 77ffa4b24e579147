/*
 * Splits table lines into fields and reads name/value pairs and lines from memory. SplitFields and
 * SplitFieldsBytewise share one scanner that differs only in how many bytes it steps per character
 * and how many fields it allows. The scanner writes into the caller's vector, reusing the strings
 * already there, then cuts the vector to the count and strips matching outer quotes.
 */
#include "util/field_tokenizer.h"

#include "util/char_util.h"
#include "platform/codepage.h"

namespace {

enum class Step { kUtf8, kAnsi, kBytes };

// Bytes of the character at i (at least one, never past the end).
size_t CharLen(std::string_view line, size_t i, Step step) {
    switch (step) {
    case Step::kUtf8:
        return MbCharLen(line, i);
    case Step::kAnsi:
        // A CP932 lead byte takes the byte after it, unless it is the last byte of the line.
        return platform::IsAnsiLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size() ? 2 : 1;
    case Step::kBytes:
        break;
    }
    return 1;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

int SplitFieldsUpTo(std::string_view line, std::vector<std::string>& fields, char delim, size_t limit,
                    Step step) {
    size_t count = 0;
    // Reuses the caller's existing strings, so each must be cleared before use; count tracks how
    // many are in use.
    auto next = [&]() -> std::string& {
        if (fields.size() <= count) fields.emplace_back();
        std::string& f = fields[count++];
        f.clear();
        return f;
    };
    std::string* field = &next();
    char quote = 0;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (quote == 0 && c == delim) {
            // Reaching the limit drops the rest of the line. With limit 2, "a,b,c" gives "a" and
            // "b".
            if (count == limit) break;
            field = &next();
            ++i;
            continue;
        }
        size_t n = CharLen(line, i, step);
        // Multi-byte characters are copied whole and never tested as delimiter or quote. They also
        // count as the field's first character, so later blanks are kept.
        if (n > 1) {
            field->append(line.substr(i, n));
            i += n;
            continue;
        }
        // Quote characters stay in the field; they are removed below only when they enclose it.
        if (quote == 0 && IsQuote(c)) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        }
        if (c == '\t' || (c == ' ' && field->empty())) {
            // tabs are never kept, blanks only after the field's first character
        } else {
            *field += c;
        }
        ++i;
    }
    // An empty line, or one of only blanks and tabs, gives no field.
    if (count == 1 && fields[0].empty()) count = 0;
    fields.resize(count);
    for (std::string& f : fields) {
        // "'x'" becomes "x", and a lone quote becomes empty; a field like "'x" keeps its quote.
        if (!f.empty() && IsQuote(f.front()) && f.back() == f.front()) {
            if (f.size() == 1) {
                f.clear();
            } else {
                f.erase(f.size() - 1, 1);
                f.erase(0, 1);
            }
        }
    }
    return static_cast<int>(count);
}

}  // namespace

CharStep TableCharStep(std::string_view text) { return IsUtf8Text(text) ? CharStep::kUtf8 : CharStep::kAnsi; }

int SplitFields(std::string_view line, std::vector<std::string>& fields, char delim, int maxCount,
                CharStep step) {
    // A negative maxCount also falls back to kMaxFields.
    const size_t limit = (maxCount <= 0 || maxCount > kMaxFields) ? kMaxFields : static_cast<size_t>(maxCount);
    return SplitFieldsUpTo(line, fields, delim, limit, step == CharStep::kAnsi ? Step::kAnsi : Step::kUtf8);
}

int SplitFieldsBytewise(std::string_view line, std::vector<std::string>& fields, char delim) {
    // A limit of line.size() + 1 can never be reached, since each extra field needs a delimiter
    // byte.
    return SplitFieldsUpTo(line, fields, delim, line.size() + 1, Step::kBytes);
}

int GetNameValue(std::string_view str, std::string& name, std::string& value, char delim) {
    name.clear();
    value.clear();
    size_t i = 0;
    while (i < str.size() && IsBlankOrTab(str[i])) ++i;
    size_t start = i;
    while (i < str.size() && str[i] != delim && !IsBlankOrTab(str[i])) ++i;
    std::string_view word = str.substr(start, i - start);
    while (i < str.size() && IsBlankOrTab(str[i])) ++i;
    // After trailing blanks, only the delimiter or the end may follow the name.
    if (i < str.size() && str[i] != delim) return 0;  // another word follows the name
    name.assign(word);
    if (i >= str.size()) return 0;  // no delimiter
    ++i;
    while (i < str.size() && IsBlankOrTab(str[i])) ++i;
    size_t end = str.size();
    while (end > i && IsBlankOrTab(str[end - 1])) --end;
    std::string_view v = str.substr(i, end - i);
    if (v.empty()) return 0;
    // The quotes are removed only when they match, and at least two characters are needed, so a
    // lone quote stays.
    if (v.size() >= 2 && IsQuote(v.front()) && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    value.assign(v);
    return 1;
}

int TrimComment(std::string& buf) {
    size_t b = 0;
    while (b < buf.size() && IsBlankOrTab(buf[b])) ++b;
    // The search starts after the leading blanks, and a "//" inside quotes still cuts the text.
    size_t e = buf.find("//", b);
    if (e == std::string::npos) e = buf.size();
    while (e > b && IsBlankOrTab(buf[e - 1])) --e;
    buf = buf.substr(b, e - b);
    return buf.empty() ? 0 : 1;
}

int GetMemLine(std::string_view buf, std::string& dst, size_t& pos) {
    dst.clear();
    if (pos >= buf.size()) return 0;
    size_t i = pos;
    bool ended = false;
    while (i < buf.size()) {
        char c = buf[i++];
        // 0x1A counts as a line end just as LF does.
        if (c == '\n' || c == '\x1A') {
            ended = true;
            break;
        }
        if (c != '\r') dst += c;
    }
    // A remainder of only CR bytes counts as no line, and pos moves to the end.
    if (!ended && dst.empty()) {
        pos = buf.size();
        return 0;
    }
    pos = i;
    return 1;
}
