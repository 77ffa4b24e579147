// The installed-font list: which faces the operating system has, with the
// character set, weight and flags that a font description takes from them.
// Filled once per load from the first device context that needs it.
#pragma once

#include "orlath_dc.h"
#include "platform/font_desc.h"

#include <cstdint>
#include <memory>
#include <string>

class CFontList {
public:
    virtual ~CFontList();

    // Stores the font in the first node from this one on that has no name,
    // appending a node at the end when needed; returns the node filled.
    CFontList* Add(const std::string& face, const platform::FontDesc& desc);

    std::unique_ptr<std::string> m_pFaceName;  // none in a node not yet filled
    std::int16_t m_nWeight = 0;
    std::uint8_t m_nItalic = 0;
    std::uint8_t m_nCharSet = 0;
    std::uint8_t m_nOutPrecision = 0;
    std::uint8_t m_nClipPrecision = 0;
    std::uint8_t m_nQuality = 0;
    std::uint8_t m_nPitchAndFamily = 0;
    std::unique_ptr<CFontList> m_pNext;  // owns the rest of the list
};

extern CFontList g_FontList;
extern CFontList* g_pFontListCur;
extern bool g_bFontListFilled;

// 1 and the description filled from the node when face is installed, else
// 0. Face names compare as bytes after both are brought to UTF-8.
int FontListLookup(HDC hdc, const char* face, platform::FontDesc& desc);
void FillFontList(HDC hdc);
void EnumInstalledFonts(HDC hdc);

// Empties the list so that the next lookup fills it again (for the tests;
// the engine keeps the list for the whole load).
void ResetFontList();
