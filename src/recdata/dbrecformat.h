// Record layout of a data link: the FILETYPE value (record type, separator,
// quote character, record length, positions) and the ITEM names, and where
// each item lies in a record.
//
//   FIXED1(L,p1,...,pn)    item k = bytes p_k .. p_(k+1) (p_(n+1) = L)
//   FIXED2(L,s1-l1,...)    item k = l_k bytes from s_k (counted from 1)
//   FIXED3(L,n)            each ITEM entry is name-start-length
//   CSV1(SQn)              item k = column k; Q '_' = no quote character
//   CSV2(SQc1,c2,...)      item 1 = the first column, item k lies
//                          c_k - c_(k-1) columns after item k-1
//
// Positions are checked when they are read: a slice that starts before the
// record or runs past its end, positions that go backwards and a record
// length below 1 are definition errors, so no slice is ever negative and no
// item reaches into the next record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum DbRecType : char {
    kRecNone = 0,
    kRecFixed1 = 1,
    kRecFixed2 = 2,
    kRecCsv1 = 3,
    kRecCsv2 = 4,
    kRecFixed3 = 12,
};

class CDbRecFormat {
public:
    // Reads a FILETYPE value. False (nothing changed) when it is not valid.
    bool SetFileType(std::string_view value);
    // Adds the comma-separated names of one ITEM line (the first line after
    // FILETYPE starts the list). Entries beyond the item count are not
    // stored. False when the line holds an entry that cannot be used (no
    // FILETYPE yet, a FIXED3 entry without a valid start and length); the
    // other entries of the line are kept.
    bool AddItems(std::string_view line);

    char GetType() const { return m_type; }
    bool IsFixed() const { return m_type == kRecFixed1 || m_type == kRecFixed2 || m_type == kRecFixed3; }
    bool IsCsv() const { return m_type == kRecCsv1 || m_type == kRecCsv2; }
    char GetSep() const { return m_sep; }
    char GetQuote() const { return m_quote; }
    int GetRecLen() const { return m_recLen; }
    int GetItemCount() const { return static_cast<int>(m_names.size()); }

    // Name of item k; null for an empty entry (a skipped position).
    const std::string* GetName(int k) const;
    // Index of the first item named name, or -1.
    int FindName(std::string_view name) const;
    // Fixed types: bytes [from, to) of item k in the record.
    void GetSlice(int k, int* from, int* to) const;
    // CSV types: the column of item k, counted from 0.
    int GetColumn(int k) const;

    // Largest item count a FILETYPE may give.
    static constexpr int kMaxItems = 65536;

private:
    char m_type = kRecNone;
    char m_sep = 0;
    char m_quote = 0;
    int m_recLen = 0;
    // FIXED1: p_k; FIXED2 and FIXED3: start (from 0) and length per item;
    // CSV: the column of each item.
    std::vector<int> m_pos;
    std::vector<int> m_len;
    std::vector<std::optional<std::string>> m_names;
    int m_nStored = 0;
};
