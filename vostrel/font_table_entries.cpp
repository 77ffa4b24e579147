#include "font_table_entries.h"

#include "attr_tables.h"

void CFontTableEntries::LoadInto(CStyleTbl& table, std::string_view bytes) {
    if (!m_bKept || bytes != m_strBytes) {
        m_bKept = false;
        CStyleTbl read;
        read.LoadText(bytes);
        m_Entries.clear();
        // Every entry LoadText adds is named (an empty line by the empty
        // name), in the order of the lines.
        for (const CTables* e = &read; e && e->HasName(); e = e->GetNext())
            m_Entries.emplace_back(e->GetName(), static_cast<const CStyleTbl*>(e)->GetText());
        m_strBytes.assign(bytes);
        m_bKept = true;
    }
    for (const auto& [name, text] : m_Entries) {
        CTables* e = table.AddEntry();
        e->SetName(name);
        static_cast<CStyleTbl*>(e)->SetText(text);
    }
}
