/*
 * Holds the key items of a key definition and its optional table file; SetAttr fills both from
 * definition lines, and GetTable loads the table lazily on first request.
 */
#include "recdata/dbdefptrn.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "util/path_util.h"

void CdbDefPtrn::AddKeyName(std::string name) {
    // Names past kMaxKeys are dropped silently; SetAttr reports them instead.
    if (GetKeyCount() < kMaxKeys) m_keyNames.push_back(std::move(name));
}

int CdbDefPtrn::SetAttr(CDefParser* parser) {
    const char* value = parser->Value();
    switch (parser->Code()) {
        case ATR_REFNAME:
            if (GetKeyCount() >= kMaxKeys) {
                parser->DefError();
            } else {
                AddKeyName(value ? value : "");
            }
            break;
        case ATR_FNAME:
            m_strTableFile = AnsiPath(value ? value : "");
            break;
        default:
            break;
    }
    return 0;
}

const CValList& CdbDefPtrn::GetTable() {
    if (HasTable() && !m_bTableRead) {
        // Set before reading, so a failed read is never retried.
        m_bTableRead = true;
        const bool opened = m_table.ReadTbl(m_strTableFile.c_str(), ':') == 0;
        // A file that opened but did not load also ends up empty, yet only an open failure is
        // logged.
        if (!opened || !m_table.IsLoaded()) m_table.SetEmpty();
        // Once, when the table is first wanted: every key of the run then
        // fails on the table, not on the data.
        if (!opened) {
            static const std::string what = AnsiText("キーテーブル");
            OpenError(kLevelWarning, what.c_str(), m_strTableFile.c_str());
        }
    }
    return m_table;
}
