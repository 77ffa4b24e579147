/*
 * Opens outline font files through FreeType and reads glyph advances only when they are first
 * asked for. Open builds a FontFace whose Impl holds the FT_Face and a shared reference to the
 * process-wide library. It fills FaceMetrics from the face header and the OS/2 table, then stores
 * the face, or nullptr for a file that fails, in a static cache keyed by file identity and index.
 * HAdvance and VAdvance serve advances from a 65536-slot vector for the Basic Multilingual Plane,
 * or from a map above it, and call Advance on the first request only. Every value is in font
 * units; callers divide by unitsPerEm.
 */
#include "platform/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

namespace platform {

namespace {

// FreeType's library, one for the process, held by the process and by every
// face opened with it: it is freed when the last of them ends, after its
// faces, so that a host that unloads this library (dlclose) leaks nothing.
class FreeTypeLibrary {
public:
    // The lambda runs once. If FreeType fails to start, the static holds an empty pointer, so
    // every later call returns null and Open fails without retrying.
    static std::shared_ptr<FreeTypeLibrary> Get() {
        static const std::shared_ptr<FreeTypeLibrary> shared = [] {
            std::shared_ptr<FreeTypeLibrary> lib(new FreeTypeLibrary);
            if (FT_Init_FreeType(&lib->handle_) != 0) return std::shared_ptr<FreeTypeLibrary>();
            return lib;
        }();
        return shared;
    }
    ~FreeTypeLibrary() {
        if (handle_) FT_Done_FreeType(handle_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library Handle() const { return handle_; }

private:
    FreeTypeLibrary() = default;
    FT_Library handle_ = nullptr;
};

}  // namespace

struct FontFace::Impl {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    // The body frees the face before the library member is destroyed, so the face is always
    // released while its library is still alive.
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Open(const std::string& file, int index,
                                         const std::string& metricsFile) {
    // Keyed by the file itself (absolute path, size and time of change), so
    // that a relative name in another folder, or a file replaced on disk,
    // is opened anew.
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> cache;
    auto identity = [](const std::string& path) {
        if (path.empty()) return std::string();
        std::error_code ec;
        std::string id = std::filesystem::absolute(path, ec).string();
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            id += '\n' + std::to_string(st.st_size) + '\n' + std::to_string(st.st_mtim.tv_sec) + '.' +
                  std::to_string(st.st_mtim.tv_nsec);
        return id;
    };
    // The index is a separate part of the key, so each face of a collection file is cached on its
    // own.
    auto key = std::make_pair(identity(file) + '\n' + identity(metricsFile), index);
    auto it = cache.find(key);
    // A cached nullptr is returned as well, so a failing file is never opened a second time.
    if (it != cache.end()) return it->second;

    std::shared_ptr<FreeTypeLibrary> lib = FreeTypeLibrary::Get();
    if (!lib) return nullptr;
    std::shared_ptr<FontFace> f(new FontFace);
    f->impl_ = std::make_unique<Impl>();
    f->impl_->library = lib;
    if (FT_New_Face(lib->Handle(), file.c_str(), index, &f->impl_->face) != 0) {
        // Nulled so that ~Impl does not pass a face that was never opened to FT_Done_Face.
        f->impl_->face = nullptr;
        cache[key] = nullptr;  // do not try the same bad file again
        return nullptr;
    }
    FT_Face face = f->impl_->face;
    if (!metricsFile.empty()) FT_Attach_File(face, metricsFile.c_str());
    // Faces that are not scalable (bitmap only) are cached as failures.
    if (!FT_IS_SCALABLE(face)) {
        cache[key] = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    f->file_ = file;

    FaceMetrics& m = f->metrics_;
    // Keeps unitsPerEm positive, because callers divide by it.
    m.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    m.winAscent = face->ascender;
    m.winDescent = -face->descender;
    m.maxAdvance = face->max_advance_width;
    m.hasVertical = FT_HAS_VERTICAL(face);
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            m.winAscent = os2->usWinAscent;
            m.winDescent = os2->usWinDescent;
        }
        m.avgCharWidth = os2->xAvgCharWidth;
    }
    // The fallback when neither table gives a cell: a 1000-unit em becomes ascent 800 and descent
    // 200, and a 2048-unit em becomes 1638 and 410.
    if (m.winAscent + m.winDescent <= 0) {
        m.winAscent = m.unitsPerEm * 4 / 5;
        m.winDescent = m.unitsPerEm - m.winAscent;
    }
    // Must come before the next line, which calls HAdvance and indexes hAdv_ at 'x'.
    f->hAdv_.assign(0x10000, -1);
    f->vAdv_.assign(0x10000, -1);
    if (m.avgCharWidth <= 0) m.avgCharWidth = f->HAdvance(U'x');
    if (m.avgCharWidth <= 0) m.avgCharWidth = m.unitsPerEm / 2;
    cache[key] = f;
    return f;
}

bool FontFace::HasGlyph(char32_t cp) { return FT_Get_Char_Index(impl_->face, cp) != 0; }

// Advance returns 0 rather than a negative value on failure, so a failed read is cached and is not
// retried.
int FontFace::HAdvance(char32_t cp) {
    if (cp < 0x10000) {
        int& slot = hAdv_[cp];
        if (slot < 0) slot = Advance(cp, false);
        return slot;
    }
    auto it = hAdvHigh_.find(cp);
    if (it != hAdvHigh_.end()) return it->second;
    return hAdvHigh_[cp] = Advance(cp, false);
}

int FontFace::VAdvance(char32_t cp) {
    // Fonts without vertical metrics advance one em per character, for example 1000 units.
    if (!metrics_.hasVertical) return metrics_.unitsPerEm;
    if (cp < 0x10000) {
        int& slot = vAdv_[cp];
        if (slot < 0) slot = Advance(cp, true);
        return slot;
    }
    auto it = vAdvHigh_.find(cp);
    if (it != vAdvHigh_.end()) return it->second;
    return vAdvHigh_[cp] = Advance(cp, true);
}

// With FT_LOAD_NO_SCALE the advance comes back in font units. A character that the font lacks maps
// to glyph 0, so it gets the missing-glyph width. The sign is dropped because vertical advances
// may be reported as negative.
int FontFace::Advance(char32_t cp, bool vertical) {
    FT_UInt glyph = FT_Get_Char_Index(impl_->face, cp);
    FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING;
    if (vertical) flags |= FT_LOAD_VERTICAL_LAYOUT;
    FT_Fixed adv = 0;
    if (FT_Get_Advance(impl_->face, glyph, flags, &adv) != 0) return 0;
    return adv < 0 ? static_cast<int>(-adv) : static_cast<int>(adv);
}

}  // namespace platform
