// Key definition of a data link (DEFITEM): the items whose values, joined,
// form the record's key, and an optional key table (FNAME) through which
// the key is translated.
#pragma once

#include <string>
#include <vector>

#include "definition/def_base.h"
#include "recdata/vallist.h"

class CdbDefPtrn : public CdbDefBase {
public:
    // Most key items one key joins.
    static constexpr int kMaxKeys = 5;

    CdbDefPtrn() : CdbDefBase(0) {}

    // REFNAME appends a key item (a sixth is a definition error), FNAME
    // names the key table; every other line is accepted without effect.
    int SetAttr(CDefParser* parser) override;

    int GetKeyCount() const { return static_cast<int>(m_keyNames.size()); }
    const std::string& GetKeyName(int i) const { return m_keyNames[static_cast<size_t>(i)]; }
    void AddKeyName(std::string name);
    bool HasTable() const { return !m_strTableFile.empty(); }
    const std::string& GetTableFile() const { return m_strTableFile; }
    void SetTableFile(std::string name) { m_strTableFile = std::move(name); }

    // The table, read on first use (':' between key and value); a file that
    // cannot be opened leaves the table empty and is not tried again.
    const CValList& GetTable();

private:
    std::vector<std::string> m_keyNames;
    std::string m_strTableFile;
    CValList m_table;
    bool m_bTableRead = false;
};
