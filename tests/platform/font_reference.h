// Metrics of an installed font read straight from its file, for checking
// measured widths against an independent computation.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <string>

class FontReference {
public:
    // The file that fontconfig lists for family (exact family name).
    explicit FontReference(const std::string& family) {
        static const bool fontconfig = [] {
            bool ok = FcInit();
            std::atexit([] { FcFini(); });  // its configuration is freed with the process
            return ok;
        }();
        (void)fontconfig;
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        if (set && set->nfont > 0) {
            FcChar8* f = nullptr;
            FcPatternGetString(set->fonts[0], FC_FILE, 0, &f);
            FcPatternGetInteger(set->fonts[0], FC_INDEX, 0, &index_);
            file_ = reinterpret_cast<const char*>(f);
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
        if (!file_.empty() && FT_Init_FreeType(&lib_) == 0 &&
            FT_New_Face(lib_, file_.c_str(), index_, &face_) != 0)
            face_ = nullptr;
    }
    ~FontReference() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    FontReference(const FontReference&) = delete;
    FontReference& operator=(const FontReference&) = delete;

    bool Ok() const { return face_ != nullptr; }
    const std::string& File() const { return file_; }
    int UnitsPerEm() const { return face_->units_per_EM; }
    int Cell() const {
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        return os2->usWinAscent + os2->usWinDescent;
    }
    int AvgWidth() const {
        return static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2))->xAvgCharWidth;
    }
    int HAdvance(char32_t cp) const { return Advance(cp, 0); }
    int VAdvance(char32_t cp) const {
        return FT_HAS_VERTICAL(face_) ? Advance(cp, FT_LOAD_VERTICAL_LAYOUT) : UnitsPerEm();
    }

    // Pixel advance as a device with integer advances gives it for a font
    // of em pixels and horizontal scale xs.
    long PixelAdvance(char32_t cp, double em, double xs = 1.0) const {
        return std::lround(HAdvance(cp) * em / UnitsPerEm() * xs);
    }

private:
    int Advance(char32_t cp, FT_Int32 extra) const {
        FT_Fixed adv = 0;
        FT_Get_Advance(face_, FT_Get_Char_Index(face_, cp), FT_LOAD_NO_SCALE | extra, &adv);
        return static_cast<int>(adv < 0 ? -adv : adv);
    }
    std::string file_;
    int index_ = 0;
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};
