// The engine's one table of fonts: filled from a font table file, asked by
// font number or by name which face, PDF font, font file and widths a font
// has, and keeping the list of fonts that were measured.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CFontPitchEntry {
    std::string m_strName;       // matched by lookups by name
    std::string m_strFace;       // face name for the font metrics, width-cache record name
    std::string m_strPitName;    // width record name in a pitch file
    std::string m_strAltName;    // second name (spacing table, same-font test)
    std::string m_strEpsName;    // EPS font name
    std::string m_strPdfName;    // font name for the PDF width layer
    std::string m_strFontFile;   // font file for the PDF width layer
    std::string m_strGaijiSpec;  // external-character font: file|code range
    unsigned char m_Widths[96] = {};  // characters 0x20..0x7F in 1/128 em
    int m_bUsed = 0;
    double m_dRate = 0.0;
    // Set when a pitch file or the width cache gave the widths; an entry
    // without them has no widths to measure with. The spacing table gives
    // the space alone (m_bSpaceLoaded): the other characters of such an
    // entry keep the half em of an unknown font, never the zero widths the
    // entry starts with.
    bool m_bWidthsLoaded = false;
    bool m_bSpaceLoaded = false;
};

// Whether the entry has a width of its own for the single byte c.
inline bool HasWidthOf(const CFontPitchEntry& e, unsigned char c) {
    return e.m_bWidthsLoaded || (c == ' ' && e.m_bSpaceLoaded);
}

class CFontPitchMap {
public:
    void Reset();

    // Stores entry under key, replacing an entry stored there before.
    CFontPitchEntry& Store(const std::string& key, std::unique_ptr<CFontPitchEntry> entry);
    CFontPitchEntry* FindByKey(std::string_view key) const;
    CFontPitchEntry* FindByName(std::string_view name) const;
    CFontPitchEntry* FindByAltName(const std::string& name) const;
    int GetCurPitch(std::string_view name, unsigned char c, double* pitch, int flags) const;
    void MarkUsed(std::string_view name);
    void CollectUsed();

    const std::map<std::string, std::unique_ptr<CFontPitchEntry>, std::less<>>& Entries() const {
        return m_Entries;
    }
    size_t Size() const { return m_Entries.size(); }

    CFontPitchEntry* m_pCurEntry = nullptr;
    std::vector<std::string> m_UsedFonts;
    int m_nUsedPos = 0;
    std::string m_strHankaku;
    int m_nTableKind = 0;

private:
    // Ordered by key, so that the searches by name meet entries in a fixed
    // order; looked up by key without a copy of the key.
    std::map<std::string, std::unique_ptr<CFontPitchEntry>, std::less<>> m_Entries;
    // The entry the last search by key found: a text asks for its font
    // again and again. Forgotten whenever an entry is stored or removed.
    mutable const std::pair<const std::string, std::unique_ptr<CFontPitchEntry>>* m_pLastFound = nullptr;
};

extern CFontPitchMap g_FontMap;
extern int g_nTableVersion;

// Width of c in 1/128 em: 64 outside 0x20..0x7F; the narrower 'w' of
// "Times New Roman".
int GetCharWidth128(const CFontPitchEntry& entry, unsigned char c);

// Font-number searches. out receives the face (flag non-zero or table kind
// 1) or the name. 0, or -1 when the key is absent.
int NewSearchFnt(const char* fontNo, std::string& out, int flag);
int SearchFontNo(int fontNo, std::string& out, int flag);
double GetCurFntRate();
int GetEpsFontName(const char* fontNo, std::string& out);
void GetHankakuStr(std::string& out);

// 1 when both keys have entries with equal faces (mode 1) or second names.
int ChkSameFont(const char* fontNoA, const char* fontNoB, int mode);
int GetTableVersion();

// Whether text names a font by number (its first byte is a decimal digit).
bool IsFontNumber(const char* font);
