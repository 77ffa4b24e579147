/*
 * Turns a data link's FILETYPE value and ITEM lines into a record layout and answers where each
 * item lies in a record. SetFileType must come first. It checks the whole value before changing
 * anything, then replaces the type, separator, quote, record length, positions and name table,
 * with every name empty. AddItems then fills the names in order through m_nStored, and for FIXED3
 * also each item's start and length. GetName, FindName, GetSlice and GetColumn read that stored
 * layout by item index.
 */
#include "recdata/dbrecformat.h"

#include <climits>

namespace {

// A number of at most 19 digits that fits an int; digits are collected from
// text, every other byte is ignored. Empty text reads as 0.
bool ReadNumber(std::string_view text, int* out) {
    // v is a long long checked against INT_MAX after each digit, so it cannot overflow: "12a3"
    // reads 123, and "2147483648" fails at its last digit. The 19-digit cap also rejects long runs
    // of leading zeros.
    long long v = 0;
    int digits = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        if (++digits > 19) return false;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// Always yields at least one part: "a,,b" gives "a", "", "b", and "" gives a single empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t p = text.find(sep, start);
        if (p == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, p - start));
        start = p + 1;
    }
}

// Numbers of a comma list in which only digits (and, for FIXED2, '-')
// count. A trailing empty entry (a closing comma) is not a number.
bool ReadNumberList(std::string_view text, std::vector<std::string_view>* parts) {
    *parts = SplitAt(text, ',');
    // A lone entry is never dropped, so parts[0] exists for the callers; "80," loses its last
    // entry, "80" keeps it.
    if (parts->size() > 1) {
        std::string_view last = parts->back();
        bool empty = true;
        for (char c : last) {
            if ((c >= '0' && c <= '9') || c == '-') empty = false;
        }
        if (empty) parts->pop_back();
    }
    return !parts->empty();
}

bool IsAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

bool CDbRecFormat::SetFileType(std::string_view value) {
    const size_t open = value.find('(');
    if (open == std::string_view::npos) return false;
    std::string_view typeName = value.substr(0, open);
    while (!typeName.empty() && (typeName.back() == ' ' || typeName.back() == '\t')) typeName.remove_suffix(1);
    std::string_view rest = value.substr(open + 1);

    char type = kRecNone;
    if (typeName == "FIXED1") type = kRecFixed1;
    else if (typeName == "FIXED2") type = kRecFixed2;
    else if (typeName == "FIXED3") type = kRecFixed3;
    else if (typeName == "CSV1") type = kRecCsv1;
    else if (typeName == "CSV2") type = kRecCsv2;
    else return false;

    char sep = 0;
    char quote = 0;
    int recLen = 0;
    std::vector<int> pos;
    std::vector<int> len;
    int count = 0;

    if (type == kRecCsv1 || type == kRecCsv2) {
        if (rest.size() < 2) return false;
        sep = rest[0];
        // Separator and quote are the first two characters after '(': "CSV1(,"5)" gives sep ',',
        // quote '"' and 5 items, while "CSV1(;_3)" has no quote character.
        quote = rest[1] == '_' ? 0 : rest[1];
        // A separator or quote inside a multi-byte character would cut text
        // in the middle of characters.
        if (!IsAsciiByte(sep) || !IsAsciiByte(quote) || sep == '\n' || sep == '\r' || sep == 0x1A) return false;
        rest.remove_prefix(2);
        if (type == kRecCsv1) {
            if (!ReadNumber(rest, &count)) return false;
            // The k <= kMaxItems bound stops a huge count from filling pos before the count check
            // below rejects it; the columns are 0 .. count-1.
            for (int k = 0; k < count && k <= kMaxItems; ++k) pos.push_back(k);
        } else {
            std::vector<std::string_view> parts;
            if (!ReadNumberList(rest, &parts)) return false;
            int first = 0;
            int prev = 0;
            // Columns are taken relative to the first one and must rise strictly: "CSV2(,"3,5,9)"
            // gives columns 0, 2, 6.
            for (size_t k = 0; k < parts.size(); ++k) {
                int c = 0;
                if (!ReadNumber(parts[k], &c)) return false;
                // Columns go forwards: each item lies after the one before.
                if (k > 0 && c <= prev) return false;
                if (k == 0) first = c;
                pos.push_back(c - first);
                prev = c;
            }
            count = static_cast<int>(pos.size());
        }
    } else {
        std::vector<std::string_view> parts;
        if (!ReadNumberList(rest, &parts)) return false;
        // The first number is the record length L, which must be at least 1.
        if (!ReadNumber(parts[0], &recLen) || recLen < 1) return false;
        if (type == kRecFixed1) {
            for (size_t k = 1; k < parts.size(); ++k) {
                int p = 0;
                if (!ReadNumber(parts[k], &p)) return false;
                // Positions may repeat (an empty item) but never go back or pass L:
                // "FIXED1(20,0,5,12)" gives slices [0,5), [5,12), [12,20).
                if (p > recLen || (!pos.empty() && p < pos.back())) return false;
                pos.push_back(p);
            }
            count = static_cast<int>(pos.size());
        } else if (type == kRecFixed2) {
            for (size_t k = 1; k < parts.size(); ++k) {
                const size_t dash = parts[k].find('-');
                if (dash == std::string_view::npos) return false;
                int start = 0;
                int length = 0;
                if (!ReadNumber(parts[k].substr(0, dash), &start) ||
                    !ReadNumber(parts[k].substr(dash + 1), &length))
                    return false;
                // Starts count from 1; the slice stays inside the record.
                if (start < 1 || static_cast<long long>(start) - 1 + length > recLen) return false;
                // "FIXED2(30,1-4,10-5)" stores starts 0 and 9 with lengths 4 and 5; 9 + 5 = 14
                // stays within 30.
                pos.push_back(start - 1);
                len.push_back(length);
            }
            count = static_cast<int>(pos.size());
        } else {
            if (parts.size() < 2 || !ReadNumber(parts[1], &count)) return false;
            pos.assign(count <= kMaxItems ? count : 0, 0);
            len.assign(count <= kMaxItems ? count : 0, 0);
        }
    }
    // No member has been touched yet, so a rejected value leaves the previous layout in place.
    if (count < 1 || count > kMaxItems) return false;

    m_type = type;
    m_sep = sep;
    m_quote = quote;
    m_recLen = recLen;
    m_pos = std::move(pos);
    m_len = std::move(len);
    m_names.assign(count, std::nullopt);
    // Restarting the counter makes the ITEM lines after a new FILETYPE fill from item 0.
    m_nStored = 0;
    return true;
}

bool CDbRecFormat::AddItems(std::string_view line) {
    if (m_type == kRecNone) return false;
    std::vector<std::string_view> entries = SplitAt(line, ',');
    // A comma at the end of a line continues the list on the next line.
    if (!entries.empty() && entries.back().empty()) entries.pop_back();
    bool ok = true;
    for (std::string_view entry : entries) {
        // Entries past the item count are dropped without making the line fail.
        if (m_nStored >= GetItemCount()) break;
        // The index is used up even by an empty or invalid entry, so later names keep their
        // positions.
        const int k = m_nStored++;
        if (m_type == kRecFixed3 && !entry.empty()) {
            // name-start-length, read from the right so that a name may
            // hold '-' itself.
            const size_t d2 = entry.rfind('-');
            const size_t d1 = d2 == std::string_view::npos || d2 == 0 ? std::string_view::npos
                                                                      : entry.rfind('-', d2 - 1);
            int start = 0;
            int length = 0;
            if (d1 == std::string_view::npos || entry.substr(d1 + 1, d2 - d1 - 1).empty() ||
                !ReadNumber(entry.substr(d1 + 1, d2 - d1 - 1), &start) ||
                !ReadNumber(entry.substr(d2 + 1), &length) || start < 1 ||
                static_cast<long long>(start) - 1 + length > m_recLen) {
                ok = false;
                continue;
            }
            m_pos[k] = start - 1;
            m_len[k] = length;
            entry = entry.substr(0, d1);
        }
        if (!entry.empty()) m_names[k] = std::string(entry);
    }
    return ok;
}

// The pointer refers into m_names and stays valid only until SetFileType replaces the table.
const std::string* CDbRecFormat::GetName(int k) const {
    if (k < 0 || k >= GetItemCount() || !m_names[k]) return nullptr;
    return &*m_names[k];
}

int CDbRecFormat::FindName(std::string_view name) const {
    for (int k = 0; k < GetItemCount(); ++k) {
        if (m_names[k] && *m_names[k] == name) return k;
    }
    return -1;
}

void CDbRecFormat::GetSlice(int k, int* from, int* to) const {
    *from = *to = 0;
    if (k < 0 || k >= GetItemCount()) return;
    if (m_type == kRecFixed1) {
        *from = m_pos[k];
        *to = k + 1 < GetItemCount() ? m_pos[k + 1] : m_recLen;
    } else if (m_type == kRecFixed2 || m_type == kRecFixed3) {
        *from = m_pos[k];
        *to = m_pos[k] + m_len[k];
    }
}

int CDbRecFormat::GetColumn(int k) const {
    if (k < 0 || k >= GetItemCount() || !IsCsv()) return 0;
    return m_pos[k];
}
