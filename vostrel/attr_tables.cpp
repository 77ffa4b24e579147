/*
 * The named-entry chain behind every attribute table. Each entry owns the next through m_pNext, so
 * destroying the first entry frees the whole table. AddEntry fills gaps before it appends, and it
 * remembers in m_pScanFrom where the named run ends. Find and FindOrAdd walk the chain from the
 * entry they are called on. NextUnmarked lets a caller list the named entries that are not yet
 * marked used.
 */
#include "attr_tables.h"

CTables::~CTables() {
    // Long tables are taken apart one entry at a time, not by recursion.
    std::unique_ptr<CTables> next = std::move(m_pNext);
    while (next) next = std::move(next->m_pNext);
}

void CTables::SetName(std::string_view name) {
    m_strName.assign(name);
    m_bNamed = true;
}

std::unique_ptr<CTables> CTables::MakeEntry() const { return std::make_unique<CTables>(); }

CTables* CTables::AddEntry() {
    // The first entry counts as unnamed until SetName, so a fresh table fills itself before it
    // appends a second entry.
    CTables* e = m_pScanFrom ? m_pScanFrom : this;
    while (e->HasName() && e->m_pNext) e = e->m_pNext.get();
    if (e->HasName()) {
        e->m_pNext = MakeEntry();
        e = e->m_pNext.get();
    }
    m_pScanFrom = e;
    return e;
}

CTables* CTables::Find(std::string_view name) const {
    for (const CTables* e = this; e; e = e->m_pNext.get())
        if (e->HasName() && e->m_strName == name) return const_cast<CTables*>(e);
    return nullptr;
}

CTables* CTables::FindOrAdd(std::string_view name) {
    if (CTables* e = Find(name)) return e;
    // The result stays null even though the entry now exists, which tells the caller this name is
    // a first sighting rather than a repeat.
    AddEntry()->SetName(name);
    return nullptr;
}

void CTables::MarkUsed(std::string_view name) {
    if (CTables* e = Find(name)) e->SetUsed();
}

CTables* CTables::NextUnmarked(std::string& name) const {
    const CTables* e = this;
    while (e && e->IsUsed()) e = e->m_pNext.get();
    if (!e || !e->HasName()) return nullptr;
    name = e->m_strName;
    return const_cast<CTables*>(e);
}

void CGradient::AddLine(std::string_view line) {
    m_strText.append(line);
    m_strText += "\r\n";
}
