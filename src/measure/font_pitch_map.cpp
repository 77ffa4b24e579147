/*
 * Holds the global font table: entries stored by key, searched by key through a one-entry cache,
 * or by name with a walk in key order. It also holds a current entry, which font-number searches
 * and pitch lookups set and then reuse. Widths are kept in 1/128 em. Used flags set while
 * measuring are gathered into the used-font list by CollectUsed, which clears each flag it
 * gathers.
 */
#include "measure/font_pitch_map.h"

#include "measure/pitch_log.h"

CFontPitchMap g_FontMap;
int g_nTableVersion = 0;

void CFontPitchMap::Reset() {
    m_pLastFound = nullptr;
    m_Entries.clear();
    m_UsedFonts.clear();
    m_strHankaku.clear();
    m_pCurEntry = nullptr;
    m_nUsedPos = 0;
    m_nTableKind = 0;
}

CFontPitchEntry& CFontPitchMap::Store(const std::string& key, std::unique_ptr<CFontPitchEntry> entry) {
    auto& slot = m_Entries[key];
    // The current pointer is dropped before the assignment destroys the old entry. For a new key
    // both sides are null, so nothing changes.
    if (slot.get() == m_pCurEntry) m_pCurEntry = nullptr;
    m_pLastFound = nullptr;
    slot = std::move(entry);
    return *slot;
}

CFontPitchEntry* CFontPitchMap::FindByKey(std::string_view key) const {
    // On a cache miss the map search runs, and its hit becomes the new cache.
    if (m_pLastFound && m_pLastFound->first == key) return m_pLastFound->second.get();
    auto it = m_Entries.find(key);
    if (it == m_Entries.end()) return nullptr;
    m_pLastFound = &*it;
    return it->second.get();
}

CFontPitchEntry* CFontPitchMap::FindByName(std::string_view name) const {
    for (const auto& [key, e] : m_Entries) {
        // With table kind 1 a face also matches; the first match in key order wins when names
        // repeat.
        if (m_nTableKind == 1 && e->m_strFace == name) return e.get();
        if (e->m_strName == name) return e.get();
    }
    return nullptr;
}

CFontPitchEntry* CFontPitchMap::FindByAltName(const std::string& name) const {
    for (const auto& [key, e] : m_Entries)
        if (e->m_strAltName == name) return e.get();
    return nullptr;
}

int CFontPitchMap::GetCurPitch(std::string_view name, unsigned char c, double* pitch,
                               int flags) const {
    if (!m_pCurEntry) return 0;
    // This makes the same face-or-name choice as SearchKey, so a name returned by a font-number
    // search is answered here by the entry that search made current.
    const std::string& own =
        (flags != 0 || m_nTableKind == 1) ? m_pCurEntry->m_strFace : m_pCurEntry->m_strName;
    if (own != name) return 0;
    *pitch = GetCharWidth128(*m_pCurEntry, c) / 128.0;
    return 1;
}

void CFontPitchMap::MarkUsed(std::string_view name) {
    if (m_pCurEntry && m_pCurEntry->m_strName == name) {
        m_pCurEntry->m_bUsed = 1;
        return;
    }
    if (CFontPitchEntry* e = FindByName(name)) e->m_bUsed = 1;
}

void CFontPitchMap::CollectUsed() {
    for (const auto& [key, e] : m_Entries) {
        if (!e->m_bUsed) continue;
        // Because the flag is cleared here, a later call gathers only fonts marked again since
        // this one.
        m_UsedFonts.push_back(e->m_strName);
        e->m_bUsed = 0;
    }
}

int GetCharWidth128(const CFontPitchEntry& entry, unsigned char c) {
    // For example, 0x80 gives 64, which is half an em.
    if (c < 0x20 || c > 0x7F) return 64;
    // For example, 'A' (0x41) reads index 0x21, which is 33.
    int w = entry.m_Widths[c - 0x20];
    // With w = 100 this gives 95; the conversion truncates toward zero.
    if (c == 'w' && entry.m_strFace == "Times New Roman") return static_cast<int>(w * 0.95);
    return w;
}

namespace {

int SearchKey(std::string_view key, std::string& out, int flag) {
    CFontPitchEntry* e = g_FontMap.FindByKey(key);
    if (!e) return -1;
    // The entry becomes current, so a later pitch lookup under this returned name needs no search.
    out = (flag != 0 || g_FontMap.m_nTableKind == 1) ? e->m_strFace : e->m_strName;
    g_FontMap.m_pCurEntry = e;
    return 0;
}

}  // namespace

int NewSearchFnt(const char* fontNo, std::string& out, int flag) {
    const char* key = fontNo ? fontNo : "";
    int r = SearchKey(key, out, flag);
    if (r < 0) WritePitchLogF(1, "NewSearchFnt() #error#  FontTable Lookup Failed! fontno[%s]", key);
    return r;
}

int SearchFontNo(int fontNo, std::string& out, int flag) {
    // Only the low 16 bits are used, read as signed: 65535 becomes "-1", and 70000 becomes "4464".
    return SearchKey(std::to_string(static_cast<short>(fontNo & 0xFFFF)), out, flag);
}

double GetCurFntRate() { return g_FontMap.m_pCurEntry ? g_FontMap.m_pCurEntry->m_dRate : 0.0; }

int GetEpsFontName(const char* fontNo, std::string& out) {
    CFontPitchEntry* e = g_FontMap.FindByKey(fontNo ? fontNo : "");
    if (!e) return -1;
    out = e->m_strEpsName;
    return 0;
}

void GetHankakuStr(std::string& out) { out = g_FontMap.m_strHankaku; }

int ChkSameFont(const char* fontNoA, const char* fontNoB, int mode) {
    CFontPitchEntry* a = g_FontMap.FindByKey(fontNoA ? fontNoA : "");
    CFontPitchEntry* b = g_FontMap.FindByKey(fontNoB ? fontNoB : "");
    if (!a || !b) return 0;
    if (mode == 1) return a->m_strFace == b->m_strFace ? 1 : 0;
    // Any mode other than 1 compares the second names.
    return a->m_strAltName == b->m_strAltName ? 1 : 0;
}

int GetTableVersion() { return g_nTableVersion; }

// Only the first byte is tested, so "12abc" counts as a number; a null or empty name does not.
bool IsFontNumber(const char* font) { return font && font[0] >= '0' && font[0] <= '9'; }
