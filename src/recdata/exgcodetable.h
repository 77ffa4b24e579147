// Code-conversion table of a data link (EXGCODE): every listed character of
// a record value is replaced by its replacement text.
//
// The table file holds one entry per line: the code, ':' and the
// replacement. The code is the character itself, or hexadecimal digits:
// four digits ending in 00 name a single-byte character ("4100" is A), the
// hexadecimal bytes of a whole UTF-8 character name that character
// ("E28094" is U+2014), and four digits naming the first two bytes of a
// longer character ("E280") keep their old meaning of every character that
// begins with those two bytes. Entries are keyed by whole characters, so an
// entry for U+2014 replaces U+2014 only.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

class CExgCodeTable {
public:
    explicit CExgCodeTable(std::string fileName);

    // Reads the table (once). 0, or -1105 when the file cannot be opened;
    // the table then stays empty for the rest of the load.
    int Load();
    // out := text with every listed character replaced; loads on first use.
    void ConvStr(std::string& out, std::string_view text);
    // Whether the character that begins text (whole, or its first two
    // bytes for an entry of the old two-byte form) is listed; *len receives
    // the length of that character in text.
    const std::string* Lookup(std::string_view text, size_t* len) const;

    // Adds one line of a table file (used by Load; open to tests).
    void AddLine(std::string_view line);
    // Sorts the entries added so far; Load calls it at the end.
    void Finish();

    bool IsLoaded() const { return m_bLoaded; }
    size_t GetCount() const { return m_entries.size(); }
    const std::string& GetFileName() const { return m_strFileName; }

private:
    struct Entry {
        std::string key;       // the bytes of the character
        bool prefix;           // old two-byte form of a longer character
        std::string repl;
    };
    const std::string* Find(std::string_view key, bool prefix) const;

    std::string m_strFileName;
    bool m_bLoaded = false;
    std::vector<Entry> m_entries;
    std::bitset<256> m_leadBytes;  // first bytes of listed characters
};
