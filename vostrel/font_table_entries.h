// The font table's entries as its bytes give them, kept for the load: a
// host converts a job page by page, one call a page, and every call loads
// the same table into its own attribute tables. The bytes are compared
// whole; entries are read anew only when they differ.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CStyleTbl;

class CFontTableEntries {
public:
    // Loads the entries of the table's bytes into table, a font table with
    // no entry yet, as table.LoadText(bytes) would.
    void LoadInto(CStyleTbl& table, std::string_view bytes);

private:
    bool m_bKept = false;
    std::string m_strBytes;
    std::vector<std::pair<std::string, std::string>> m_Entries;
};
