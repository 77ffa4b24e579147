#include "recdata/exgcodetable.h"

#include <algorithm>

#include "util/char_util.h"
#include "control/error_log.h"
#include "pagefile/buf_file_vusk.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsTrail(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Length of the whole character at pos: its UTF-8 length when all its
// continuation bytes are there, else 1 (a stray or cut byte stands alone).
size_t WholeCharLen(std::string_view s, size_t pos) {
    const int n = Utf8SeqLen(s[pos]);
    if (n < 2 || pos + static_cast<size_t>(n) > s.size()) return 1;
    for (int i = 1; i < n; ++i) {
        if (!IsTrail(static_cast<unsigned char>(s[pos + i]))) return 1;
    }
    return static_cast<size_t>(n);
}

// The fields of a table line split at ':': blanks at the start of a field
// are dropped, tabs are dropped everywhere, multi-byte characters are taken
// whole. Only the first two fields are wanted.
void SplitEntry(std::string_view line, std::string& code, std::string& repl) {
    std::string* field = &code;
    int index = 0;
    bool started = false;
    for (size_t i = 0; i < line.size();) {
        const size_t n = WholeCharLen(line, i);
        const char c = line[i];
        if (n == 1 && c == ':') {
            if (++index >= 2) return;
            field = &repl;
            started = false;
            ++i;
            continue;
        }
        if (n == 1 && c == '\t') {
            ++i;
            continue;
        }
        if (n == 1 && c == ' ' && !started) {
            ++i;
            continue;
        }
        started = true;
        field->append(line.substr(i, n));
        i += n;
    }
}

}  // namespace

CExgCodeTable::CExgCodeTable(std::string fileName) : m_strFileName(std::move(fileName)) {}

void CExgCodeTable::AddLine(std::string_view line) {
    std::string code;
    std::string repl;
    SplitEntry(line, code, repl);
    if (code.empty() || repl.empty()) return;

    std::string key;
    bool prefix = false;
    if (GetMbLen(code[0]) >= 2) {
        // The character itself.
        const size_t n = WholeCharLen(code, 0);
        if (n < 2) return;  // a cut character names nothing
        key = code.substr(0, n);
    } else {
        size_t digits = 0;
        while (digits < code.size() && HexDigit(code[digits]) >= 0) ++digits;
        // The bytes of a whole character of three or more bytes.
        if (digits > 4 && digits % 2 == 0) {
            std::string bytes;
            for (size_t i = 0; i < digits; i += 2) {
                bytes.push_back(static_cast<char>(HexDigit(code[i]) * 16 + HexDigit(code[i + 1])));
            }
            if (static_cast<size_t>(Utf8SeqLen(bytes[0])) == bytes.size() &&
                WholeCharLen(bytes, 0) == bytes.size()) {
                key = bytes;
            }
        }
        if (key.empty()) {
            // Four digits: lead byte and second byte.
            unsigned value = 0;
            for (size_t i = 0; i < std::min<size_t>(digits, 4); ++i) value = value * 16 + HexDigit(code[i]);
            const unsigned hi = value >> 8;
            const unsigned lo = value & 0xFF;
            // A code that is not hexadecimal (or is below 0x100) names the
            // byte itself, which no character's code equals: nothing to keep.
            if (value == 0 || hi == 0) return;
            if (GetMbLen(static_cast<char>(hi)) >= 2) {
                key.push_back(static_cast<char>(hi));
                key.push_back(static_cast<char>(lo));
                prefix = Utf8SeqLen(static_cast<char>(hi)) > 2;
            } else {
                // A single-byte character carries 00 as its second byte.
                if (lo != 0) return;
                key.push_back(static_cast<char>(hi));
            }
        }
    }
    m_entries.push_back(Entry{std::move(key), prefix, std::move(repl)});
}

void CExgCodeTable::Finish() {
    // Stable: of two entries for one character the first in the file wins.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        return a.key < b.key;
    });
    m_leadBytes.reset();
    for (const Entry& e : m_entries) m_leadBytes.set(static_cast<unsigned char>(e.key[0]));
    m_bLoaded = true;
}

int CExgCodeTable::Load() {
    if (m_bLoaded) return 0;
    m_entries.clear();
    // A table that cannot be opened is reported once and stays empty, so
    // values pass through unchanged for the rest of the load.
    int r = 0;
    CBufFileVusk file(1024);
    if (file.OpenRead(m_strFileName.c_str())) {
        file.SkipByteOrderMark();
        std::string line;
        try {
            while (file.ReadLine(line) == 0) AddLine(line);
        } catch (const platform::FileException&) {
            // A read error ends the table where it stands.
        }
        file.Close();
    } else {
        static const std::string what = AnsiText("外字");
        OpenError(1, what.c_str(), m_strFileName.c_str());
        r = -1105;
    }
    Finish();
    return r;
}

const std::string* CExgCodeTable::Find(std::string_view key, bool prefix) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, [prefix](const Entry& e, std::string_view k) {
        if (e.prefix != prefix) return e.prefix < prefix;
        return std::string_view(e.key) < k;
    });
    if (it == m_entries.end() || it->prefix != prefix || it->key != key) return nullptr;
    return &it->repl;
}

const std::string* CExgCodeTable::Lookup(std::string_view text, size_t* len) const {
    *len = 0;
    if (text.empty()) return nullptr;
    const size_t n = WholeCharLen(text, 0);
    *len = n;
    if (!m_leadBytes.test(static_cast<unsigned char>(text[0]))) return nullptr;
    if (const std::string* r = Find(text.substr(0, n), false)) return r;
    if (n > 2) return Find(text.substr(0, 2), true);
    return nullptr;
}

void CExgCodeTable::ConvStr(std::string& out, std::string_view text) {
    if (!m_bLoaded) Load();
    if (m_entries.empty()) {
        out.assign(text);
        return;
    }
    out.clear();
    size_t copied = 0;
    for (size_t p = 0; p < text.size();) {
        size_t n = 1;
        const std::string* repl = nullptr;
        if (m_leadBytes.test(static_cast<unsigned char>(text[p]))) {
            repl = Lookup(text.substr(p), &n);
        } else {
            n = WholeCharLen(text, p);
        }
        if (repl != nullptr) {
            out.append(text.substr(copied, p - copied));
            out.append(*repl);
            copied = p + n;
        }
        p += n;
    }
    out.append(text.substr(copied));
}
