// The pitch-table object: answers the pitch of one character (advance width
// as a fraction of the em) for every width calculation that does not use
// the operating system's text extents or the PDF width layer. One global
// instance, g_PTbl, lives for the whole load; it is also the object the
// definition's PITCH command sets.
//
// Font types: 0 pitch tables (font table and single-byte pitch file through
// ReadTable; double-byte characters one em), 1 the operating system's
// TrueType metrics (ReadTTFTable with its width cache; double-byte
// characters measured through the device context), 2 nothing loaded
// (single-byte pitches from GetPitch as they stand).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/cat_list_vusk.h"
#include "definition/def_base.h"
#include "orlath_dc.h"

// One node of the font-name table: maps a font name as the engine knows it
// to the names to measure with. The table embedded in g_PTbl is only its
// empty head, so every lookup yields the requested name.
class CFontTblVusk : public CatListVusk {
public:
    CFontTblVusk() = default;
    ~CFontTblVusk() override = default;

    // The node whose key equals font, or null. face receives the name to
    // measure with (font itself when there is no such node); trunc the
    // shortened name when the node has one.
    CFontTblVusk* SearchFname(std::string& face, std::string& trunc, const char* font, int mode);

    // Owned names; the flags tell an absent name from an empty one. The head
    // of every run's table has no key.
    bool m_bHasKey = false;
    std::string m_strKey;
    std::string m_pFontName;
    bool m_bHasTrunc = false;
    std::string m_pTruncName;
    bool m_bHasAltFace = false;
    std::string m_strAltFace;

private:
    // The name of the last font not found, so that a miss is logged once.
    std::string m_strLastMiss;
};

// An owned file name that may be unset (the object's names are null until
// set).
struct OptName {
    bool set = false;
    std::string value;
    void Set(std::string v) { set = true; value = std::move(v); }
    void Clear() { set = false; value.clear(); }
    const char* c_str() const { return set ? value.c_str() : nullptr; }
};

class CPTblVusk : public CdbDefBase {
public:
    CPTblVusk();
    ~CPTblVusk() override = default;

    // One PITCH attribute line; always 0.
    int SetAttr(CDefParser* parser) override;
    // The same with the line taken apart: the attribute code and its values.
    int ApplyPitchAttr(int code, const std::vector<std::string>& values);

    void Init();
    int SetPitInfo(const char* fontTable, const char* kanaPitch, const char* asciiPitch, double addend);
    void ResetPitInfo();
    // Loads the tables once per run: 0, or -1001 / the loader's code - 1100
    // for the TrueType metrics.
    int SetTbl();
    double GetPitch(unsigned char c1, unsigned char c2, const char* font, int flags, int tblpos);
    // The pitch of one whole multi-byte UTF-8 character.
    double GetMbCharPitch(std::string_view ch, const char* font, int flags);

    void SetFontType(int16_t type) { m_FontType = type; }
    int16_t GetFontType() const { return m_FontType; }
    void SetDC(HDC hdc) { m_hDC = hdc; }
    HDC GetDC() const { return m_hDC; }
    bool IsLoaded() const { return m_nLoaded != 0; }
    int GetAsciiRet() const { return m_AsciiRet; }
    double GetAddend() const { return m_dAddend; }

    const OptName& AsciiPitchFile() const { return m_AsciiPitch; }
    const OptName& AsciiPitchFile2() const { return m_AsciiPitch2; }
    const OptName& KanaPitchFile(int i) const { return m_KanaPitch[i]; }
    const OptName& SujiPitchFile(int i) const { return m_SujiPitch[i]; }
    const OptName& SpaceTableFile() const { return m_SpaceTable; }
    const OptName& FontTableFile() const { return m_FontTable; }

    CFontTblVusk m_FontTbl;

private:
    // The double-byte width through the device context, in the face of the
    // font asked for.
    double OsCharPitch(std::string_view ch, const char* font);
    void SetAsciiPitch(const std::string& path);
    std::string TblPath(const std::string& value) const;

    int16_t m_FontType = 0;
    HDC m_hDC = nullptr;
    int m_nLoaded = 0;
    double m_dAddend = 0.0;
    int m_AsciiRet = -1;
    OptName m_AsciiPitch;
    OptName m_AsciiPitch2;
    OptName m_KanaPitch[2];
    OptName m_SujiPitch[2];
    OptName m_SpaceTable;
    OptName m_FontTable;
};

extern CPTblVusk g_PTbl;

// Nothing to reset: no per-font pitch cache is held.
void ResetAsciiPitchCache();

// The face in which a font's double-byte characters are measured with the
// operating system's metrics: the face of its font-map entry, else
// "ＭＳ Ｐ明朝" (ANSI code page).
std::string DoubleByteFace(const char* font);
