/*
 * Reads the installed outline fonts from fontconfig once and answers three questions from that
 * list: which families to enumerate, whether a family is installed, and which font file measures a
 * face name. BestOfFamily is the shared matcher: it scores every listed font that has the
 * requested name among its family names. ResolveFace tries the installed family, then the
 * substitute from the substitution table, then fontconfig's own match, and caches each answer by
 * name, substitute, weight and italic. Fontconfig starts lazily, and the font list is built on
 * first use and kept.
 */
#include "platform/font_installed.h"

#include "platform/font_desc.h"
#include "platform/font_subst.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace platform {

namespace {

// One font file (and index) of the fontconfig list.
struct InstalledFont {
    // Every family name fontconfig gives for the file; BestOfFamily matches a request against any
    // of them.
    std::vector<std::string> families;
    std::string file;
    int index = 0;
    int weight = 400;  // Windows scale
    bool italic = false;
    bool mono = false;
    // Set when the font's language set includes Japanese.
    bool japanese = false;
    // Set when the charset contains both 'A' and 'z'.
    bool latin = false;
};

// Fontconfig, initialised on first use and finished at exit so that its
// configuration is freed with the process.
bool Fontconfig() {
    // If FcInit fails, the result stays false: ListFonts then returns an empty list and
    // ResolveFace skips MatchFont.
    static const bool ready = [] {
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return ready;
}

// Converts fontconfig's weight scale to the 100–900 OpenType scale, so 80 (regular) gives 400 and
// 200 (bold) gives 700; a non-positive result falls back to 400.
int WindowsWeight(int fcWeight) {
    int w = FcWeightToOpenType(fcWeight);
    return w > 0 ? w : 400;
}

std::vector<InstalledFont> ListFonts() {
    std::vector<InstalledFont> fonts;
    if (!Fontconfig()) return fonts;
    // An empty pattern matches every font; the object set limits which properties each entry
    // carries.
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                       FC_SPACING, FC_LANG, FC_CHARSET, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (!set) return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        // Defaults to true, so an entry without the outline property is kept; bitmap fonts and
        // entries without a file are skipped.
        FcBool outline = FcTrue;
        FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
        FcChar8* file = nullptr;
        if (!outline || FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
        InstalledFont f;
        f.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &f.index);
        FcChar8* fam = nullptr;
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &fam) == FcResultMatch; ++k)
            f.families.emplace_back(reinterpret_cast<const char*>(fam));
        // A font without a family name could never be found by name, so it is dropped.
        if (f.families.empty()) continue;
        int w = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &w) == FcResultMatch) f.weight = WindowsWeight(w);
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        // Any slant other than roman, oblique included, counts as italic.
        f.italic = slant != FC_SLANT_ROMAN;
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
        f.mono = spacing == FC_MONO;
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch)
            f.japanese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) ==
                         FcLangEqual;
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch)
            f.latin = FcCharSetHasChar(cs, 'A') && FcCharSetHasChar(cs, 'z');
        fonts.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
    // The same face reached through two paths (links) is one font.
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        // The fixed order also decides ties in BestOfFamily, which keeps the first font with the
        // lowest score.
        return std::tie(a.families, a.weight, a.italic, a.file, a.index) <
               std::tie(b.families, b.weight, b.italic, b.file, b.index);
    });
    return fonts;
}

const std::vector<InstalledFont>& Fonts() {
    static const std::vector<InstalledFont> fonts = ListFonts();
    return fonts;
}

// The font of family that comes closest to weight and italic.
const InstalledFont* BestOfFamily(std::string_view family, int weight, bool italic) {
    // Scans every listed font on each call. The italic mismatch costs 1000, so for weights in
    // 100–900 a font with the right slant always wins. Example: a request for 700 upright scores
    // Regular 400 upright at 300 and Bold Italic 700 at 1000, so Regular is picked.
    const InstalledFont* best = nullptr;
    int bestScore = 0;
    // A weight of 0, the description's default, means regular.
    if (weight <= 0) weight = 400;
    for (const InstalledFont& f : Fonts()) {
        bool member = false;
        for (const std::string& n : f.families)
            if (FaceNamesEqual(n, family)) member = true;
        if (!member) continue;
        int score = std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
        if (!best || score < bestScore) best = &f, bestScore = score;
    }
    return best;
}

// Adds one entry per character set, and the same again under "@" for Japanese fonts. A Japanese
// font that also has Latin gives four entries: name/Shift-JIS, name/ANSI, @name/Shift-JIS and
// @name/ANSI. A font that is neither Japanese nor Latin gets kSymbolCharset.
void AddFamily(std::vector<FontFamilyInfo>& out, const std::string& name, const InstalledFont& f) {
    FontFamilyInfo info;
    info.weight = f.weight;
    info.italic = f.italic ? 1 : 0;
    info.outPrecision = kOutStrokePrecis;
    info.clipPrecision = kClipStrokePrecis;
    info.quality = kDraftQuality;
    // Monospaced fonts report fixed pitch in the modern family; the others report variable pitch
    // with no family bits.
    info.pitchAndFamily = f.mono ? (kFixedPitch | kFamilyModern) : kVariablePitch;
    std::vector<std::uint8_t> sets;
    if (f.japanese) sets.push_back(kShiftJisCharset);
    if (f.latin) sets.push_back(kAnsiCharset);
    if (sets.empty()) sets.push_back(f.japanese || f.latin ? kOemCharset : kSymbolCharset);
    for (int vertical = 0; vertical < (f.japanese ? 2 : 1); ++vertical) {
        info.faceName = vertical ? "@" + name : name;
        for (std::uint8_t cs : sets) {
            info.charSet = cs;
            out.push_back(info);
        }
    }
}

std::vector<FontFamilyInfo> BuildFamilies() {
    std::vector<FontFamilyInfo> out;
    // An ordered map, so installed families come out sorted by name.
    std::map<std::string, const InstalledFont*> regular;  // family -> its regular face
    for (const InstalledFont& f : Fonts())
        for (const std::string& n : f.families) {
            const InstalledFont*& slot = regular[n];
            // The first font seen fills the slot; after that, the slot takes the font BestOfFamily
            // picks for weight 400 upright, so each family is reported through its regular face.
            if (!slot || BestOfFamily(n, 400, false) == &f) slot = &f;
        }
    for (const auto& [name, font] : regular) AddFamily(out, name, *font);
    // A substitute whose source name is not installed is listed under that source name, with the
    // regular face of its target, after all installed families.
    for (const auto& [from, to] : FontSubstitutes()) {
        if (IsFamilyInstalled(from)) continue;
        if (const InstalledFont* f = BestOfFamily(to, 400, false)) AddFamily(out, from, *f);
    }
    return out;
}

}  // namespace

const std::vector<FontFamilyInfo>& EnumerateFontFamilies() {
    // Rebuilt when the substitution table changes, which tests and the host
    // do before the first run.
    static std::vector<FontFamilyInfo> families;
    static std::vector<std::pair<std::string, std::string>> builtFrom;
    static bool built = false;
    // Rebuilt only when the substitution table differs from the one the list was built from.
    if (!built || builtFrom != FontSubstitutes()) {
        families = BuildFamilies();
        builtFrom = FontSubstitutes();
        built = true;
    }
    return families;
}

// Any font of the family counts, whatever its weight or slant.
bool IsFamilyInstalled(std::string_view familyUtf8) {
    return BestOfFamily(familyUtf8, 400, false) != nullptr;
}

namespace {

// The font fontconfig picks for the pattern of a face name (none: any
// family), weight and slant, in the Japanese language; nullptr when it
// picks none, or (when japanese is asked for) one that does not write
// Japanese.
std::shared_ptr<FontFace> MatchFont(const std::string& name, int weight, bool italic, bool japanese) {
    // The pattern carries the family (when one is given), weight, slant, outline and the Japanese
    // language. The config and default substitutions fill in the rest before FcFontMatch, which
    // can return a font of another family.
    FcPattern* pat = FcPatternCreate();
    if (!name.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return nullptr;
    std::shared_ptr<FontFace> face;
    FcLangSet* langs = nullptr;
    // Tests the language set of the matched font, not that of the request.
    const bool writesJapanese =
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    FcChar8* file = nullptr;
    int index = 0;
    // When japanese is false, whatever fontconfig matched is opened.
    if ((writesJapanese || !japanese) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        face = FontFace::Open(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
}

}  // namespace

ResolvedFace ResolveFace(std::string_view face, int weight, bool italic) {
    std::string name = FaceNameToUtf8(face);
    // "@" is stripped, so vertical and horizontal names resolve to the same face.
    if (!name.empty() && name.front() == '@') name.erase(0, 1);
    static std::map<std::tuple<std::string, int, bool>, ResolvedFace> cache;
    // The key includes the current substitute, so a changed table gives a new entry. Entries are
    // never removed.
    auto key = std::make_tuple(name + '\n' + FindFontSubstitute(name), weight, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    ResolvedFace r;
    const InstalledFont* f = BestOfFamily(name, weight, italic);
    if (!f) {
        std::string sub = FindFontSubstitute(name);
        if (!sub.empty()) f = BestOfFamily(sub, weight, italic);
        // standsIn is set whenever the name itself is not installed, even if the substitute is
        // missing too and fontconfig picks the face.
        r.standsIn = true;
    }
    if (f) {
        r.face = FontFace::Open(f->file, f->index);
        // installed is true only when the listed file actually opened.
        r.installed = r.face != nullptr;
    }
    if (!r.face && Fontconfig()) {
        // Not installed: the font fontconfig would show for the name when it
        // writes Japanese, else a Japanese font, else whatever it has.
        r.face = MatchFont(name, weight, italic, true);
        if (!r.face) r.face = MatchFont(std::string(), weight, italic, true);
        if (!r.face) r.face = MatchFont(name, weight, italic, false);
    }
    // A result with no face is cached too, so the same request is not resolved again.
    cache[key] = r;
    return r;
}

}  // namespace platform
