/*
 * Parses baseline files into the CBaseLine list. Load and LoadBytes both feed a CBaseLineReader
 * that takes bytes in chunks, so one line may span two chunks. Each named line fills or appends an
 * entry after the head. Find walks the list from the head by name prefix, and Clear cuts the
 * appended entries off.
 */
#include "base_line_table.h"

#include "platform/file.h"
#include "util/number_util.h"

CBaseLine g_BaseLine;

// Reads the lines of a baseline file as their bytes come, chunk by chunk.
class CBaseLineReader {
public:
    explicit CBaseLineReader(CBaseLine& table) : m_Table(table), m_pCurrent(&table) {}

    // CR is ignored, and LF or 0x1A ends the line. Text before the first comma is the name and
    // text after it is the number; a second comma drops the rest of the line, so "ABC,12,x" gives
    // "ABC" and "12".
    void Feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (c == '\r') continue;
            if (c == '\n' || c == '\x1A') {
                EndLine();
                continue;
            }
            m_bLineOpen = true;
            if (m_bStopped) continue;
            if (c == ',') {
                if (m_bInNumber) m_bStopped = true;
                else m_bInNumber = true;
                continue;
            }
            (m_bInNumber ? m_strNumber : m_strName) += c;
        }
    }
    // A last line without its line end is an entry like any other.
    void Finish() {
        if (m_bLineOpen) EndLine();
    }

private:
    // An entry without a name is reused, so the first line fills an empty head and blank lines add
    // at most one empty entry. A named entry gets a new one appended. "ABC,12" sets the ratio
    // 0.12.
    void EndLine() {
        if (!m_pCurrent->GetName().empty()) {
            auto* entry = new CBaseLine;
            m_Table.AddList(entry);
            m_pCurrent = entry;
        }
        if (!m_strName.empty()) m_pCurrent->Set(m_strName, StrToDbl(m_strNumber) / 100);
        m_strName.clear();
        m_strNumber.clear();
        m_bInNumber = m_bStopped = m_bLineOpen = false;
    }

    CBaseLine& m_Table;
    CBaseLine* m_pCurrent;
    std::string m_strName, m_strNumber;
    bool m_bInNumber = false;
    bool m_bStopped = false;  // after a second comma the rest of the line is dropped
    bool m_bLineOpen = false;
};

int CBaseLine::Load(const std::string& file) {
    if (file.empty()) return -1;
    platform::File f;
    if (!f.Open(file, platform::File::kModeRead | platform::File::kShareDenyNone | platform::File::kTypeBinary))
        return -1;
    CBaseLineReader reader(*this);
    try {
        char chunk[4096];
        for (std::size_t n; (n = f.Read(chunk, sizeof chunk)) > 0;) reader.Feed(std::string_view(chunk, n));
    } catch (const platform::FileException&) {
        // What was read before the error is taken.
    }
    // Reached after a read error too, so an unended last line is still taken.
    reader.Finish();
    return 0;
}

void CBaseLine::LoadBytes(std::string_view bytes) {
    CBaseLineReader reader(*this);
    reader.Feed(bytes);
    reader.Finish();
}

int CBaseLine::Find(std::string_view fontName, double& ratio) {
    for (CatListVusk* node = GetHead(); node; node = node->GetNext()) {
        const auto* entry = static_cast<CBaseLine*>(node);
        if (entry->m_strName.empty()) continue;
        // This is a prefix match: entry "ABC" matches font "ABC-Bold", and the first such entry in
        // list order wins.
        if (fontName.substr(0, entry->m_strName.size()) == entry->m_strName) {
            ratio = entry->m_dRatio;
            return 1;
        }
    }
    ratio = 0.0;
    return 0;
}

void CBaseLine::Clear() {
    delete CutAfter();
    m_strName.clear();
    m_dRatio = 0.0;
}

int LoadBaseLineTable(const std::string& file) { return g_BaseLine.Load(file); }
