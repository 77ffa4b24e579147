/*
 * Keeps a linked list of installed font faces, filled once from the platform's font enumeration,
 * and answers whether a face is installed along with the description fields stored for it.
 * FillFontList points the cursor g_pFontListCur at the head and then enumerates. Each reported
 * ANSI or Shift-JIS font is stored from the cursor on, and the cursor moves to the node just
 * filled. Lookups reuse the cursor as a one-entry cache before walking the list from the head.
 * ResetFontList empties the list so the next lookup fills it again.
 */
#include "measure/font_list.h"

#include "platform/font_installed.h"

CFontList g_FontList;
CFontList* g_pFontListCur = nullptr;
bool g_bFontListFilled = false;

CFontList::~CFontList() {
    // Unlink iteratively so that a long list does not recurse deeply.
    std::unique_ptr<CFontList> next = std::move(m_pNext);
    while (next) next = std::move(next->m_pNext);
}

CFontList* CFontList::Add(const std::string& face, const platform::FontDesc& desc) {
    CFontList* node = this;
    // Starting at the cursor keeps each append short during enumeration, since the cursor is the
    // last node filled; the nameless head takes the first font.
    while (node->m_pFaceName) {
        if (!node->m_pNext) node->m_pNext = std::make_unique<CFontList>();
        node = node->m_pNext.get();
    }
    // Names are stored already cut, so a lookup must cut the asked name the same way before
    // comparing.
    node->m_pFaceName = std::make_unique<std::string>(platform::CutFaceName(face));
    node->m_nWeight = static_cast<std::int16_t>(desc.weight);
    node->m_nItalic = desc.italic;
    node->m_nCharSet = desc.charSet;
    node->m_nOutPrecision = desc.outPrecision;
    node->m_nClipPrecision = desc.clipPrecision;
    node->m_nQuality = desc.quality;
    node->m_nPitchAndFamily = desc.pitchAndFamily;
    return node;
}

namespace {

// Called for each font the enumeration reports; keeps ANSI and Shift-JIS
// fonts. The enumeration always goes on.
int FontEnumProc(const platform::FontFamilyInfo& f) {
    if (f.charSet != platform::kAnsiCharset && f.charSet != platform::kShiftJisCharset) return 1;
    platform::FontDesc d;
    d.weight = f.weight;
    d.italic = f.italic;
    d.charSet = f.charSet;
    d.outPrecision = f.outPrecision;
    d.clipPrecision = f.clipPrecision;
    d.quality = f.quality;
    d.pitchAndFamily = f.pitchAndFamily;
    // This needs FillFontList to have set the cursor to the head before enumerating.
    g_pFontListCur = g_pFontListCur->Add(f.faceName, d);
    return 1;
}

}  // namespace

void EnumInstalledFonts(HDC) {
    // Every face of every character set; the device context does not narrow
    // the fonts here.
    for (const platform::FontFamilyInfo& f : platform::EnumerateFontFamilies()) FontEnumProc(f);
}

void FillFontList(HDC hdc) {
    if (g_bFontListFilled) return;
    g_pFontListCur = &g_FontList;
    EnumInstalledFonts(hdc);
    g_bFontListFilled = true;
}

int FontListLookup(HDC hdc, const char* face, platform::FontDesc& desc) {
    FillFontList(hdc);
    if (!g_pFontListCur) g_pFontListCur = &g_FontList;
    if (!face || !*face) return 0;
    std::string name = platform::CutFaceName(platform::FaceNameToUtf8(face));
    CFontList* node = nullptr;
    // A repeated lookup of the same face is answered from the cursor without a walk.
    if (g_pFontListCur->m_pFaceName && *g_pFontListCur->m_pFaceName == name) {
        node = g_pFontListCur;
    } else {
        for (CFontList* n = &g_FontList; n; n = n->m_pNext.get())
            if (n->m_pFaceName && *n->m_pFaceName == name) {
                node = n;
                break;
            }
        // An absent face leaves both the cursor and desc unchanged.
        if (!node) return 0;
        g_pFontListCur = node;
    }
    desc.faceName = *node->m_pFaceName;
    desc.weight = node->m_nWeight;
    desc.italic = node->m_nItalic;
    desc.charSet = node->m_nCharSet;
    desc.outPrecision = node->m_nOutPrecision;
    desc.clipPrecision = node->m_nClipPrecision;
    desc.quality = node->m_nQuality;
    desc.pitchAndFamily = node->m_nPitchAndFamily;
    return 1;
}

void ResetFontList() {
    // Dropping m_pNext frees the rest through the iterative destructor; clearing the head's name
    // lets Add fill the head again.
    g_FontList.m_pNext.reset();
    g_FontList.m_pFaceName.reset();
    g_pFontListCur = nullptr;
    g_bFontListFilled = false;
}
