// The header of an EPS file: DSC comments, the prolog and setup of the
// macro files, downloadable fonts, encodings and the page rotation.
#include <cctype>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "eps_environment.h"
#include "eps_file.h"
#include "eps_font_names.h"
#include "eps_number.h"
#include "measure/font_pitch_map.h"
#include "orlath_font.h"

namespace {

enum class PaperSet { kNone, kB4, kA3 };

PaperSet SelectPaperSet(std::string_view paperMode) {
    if (!paperMode.empty() && (paperMode[0] == 'I' || paperMode[0] == 'i')) {
        bool a3 = paperMode.size() == 3 && std::toupper(static_cast<unsigned char>(paperMode[1])) == 'A' &&
                  paperMode[2] == '3';
        return a3 ? PaperSet::kA3 : PaperSet::kB4;
    }
    if (g_EpsEnv.IsB4()) return PaperSet::kB4;
    if (g_EpsEnv.IsA3()) return PaperSet::kA3;
    return PaperSet::kNone;
}

// The file name after its last folder separator.
std::string_view FileNameOf(std::string_view path) {
    std::size_t sep = path.find_last_of("\\/");
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

// The used-font name at the list's cursor, advancing it; false at its end.
bool NextUsedFont(std::string& name) {
    CFontPitchMap& map = g_FontMap;
    if (map.m_nUsedPos < 0 || static_cast<std::size_t>(map.m_nUsedPos) >= map.m_UsedFonts.size()) return false;
    name = map.m_UsedFonts[static_cast<std::size_t>(map.m_nUsedPos++)];
    return true;
}

// line + CR LF and, for a font line ending in "H" whose vertical form
// differs, that form's line as well.
std::string WithVerticalLine(const std::string& line) {
    std::string out = line + "\r\n";
    std::string vertical = line;
    if (!line.empty() && line.back() == 'H' && ApplyVerticalNameRule(vertical)) out += vertical + "\r\n";
    return out;
}

std::string ProcessColorLine(unsigned colors) {
    std::string line = "%%DocumentProcessColors:";
    if (colors & CEpsFile::kCyan) line += " Cyan";
    if (colors & CEpsFile::kMagenta) line += " Magenta";
    if (colors & CEpsFile::kYellow) line += " Yellow";
    if (colors & CEpsFile::kBlack) line += " Black";
    return line + "\r\n";
}

std::string CommentBlock(PaperSet set) {
    const std::string size = g_EpsEnv.GetPageSizeText();
    std::string s;
    s += "%%DocumentSuppliedResources: procset Adobe_level2_AI5 1.0 0\r\n";
    s += "%%+ procset Adobe_typography_AI5 1.0 0\r\n";
    s += "%%+ procset Adobe_Illustrator_AI5 1.0 0\r\n";
    s += "%%+ procset Adobe_cshow 2.0 8\r\n";
    s += "%AI5_FileFormat 2.5\r\n";
    s += "%AI3_ColorUsage: Color\r\n";
    s += "%AI3_TemplateBox: 0 0 " + size + "\r\n";
    s += "%AI3_TileBox: 36 6 574 787\r\n";
    switch (set) {
        case PaperSet::kB4: s += "%AI3_TileBox: 4 4 720 1027\r\n"; break;
        case PaperSet::kA3: s += "%AI3_TileBox: 13 13 827 1175\r\n"; break;
        case PaperSet::kNone: s += "%AI3_DocumentPreview: Macintosh_ColorPic\r\n"; break;
    }
    s += "%AI5_ArtSize: " + size + "\r\n";
    s += "%AI5_RulerUnits: 1\r\n";
    s += "%AI5_ArtFlags: 1 0 0 1 0 0 1 1 0\r\n";
    switch (set) {
        case PaperSet::kB4:
            s += "%%AI3_PaperRect:-4 1027 720 -4\r\n";
            s += "%%AI3_Margin:4 -4 -4 4\r\n";
            break;
        case PaperSet::kA3:
            s += "%%AI3_PaperRect:-14.4003 1176.0269 828.0189 -14.4003\r\n";
            s += "%%AI3_Margin:14.4003 -14.4003 -14.8803 14.4003\r\n";
            break;
        case PaperSet::kNone:
            s += "%AI5_TargetResolution: 800\r\n";
            s += "%AI5_NumLayers: 1\r\n";
            break;
    }
    s += "%AI5_OpenToView: 90 516 2 635 437 18 0 1 47 79\r\n";
    s += "%AI5_OpenViewLayers: 7\r\n";
    s += "%%EndComments\r\n";
    s += "%%BeginProlog\r\n";
    s += "%%BeginResource: procset Adobe_level2_AI5 1.0 0\r\n";
    s += "%%Title: (Adobe Illustrator (R) Version 5.0 Level 2 Emulation)\r\n";
    s += "%%Version: 1.0 \r\n";
    s += "%%CreationDate: (04/10/93) ()\r\n";
    return s;
}

// Macro file name of the macro folder, else of the current folder, as
// read by an earlier call while it is unchanged; false when neither opens.
// A final 0x1A is not copied.
bool AppendMacroFile(std::string& out, const std::string& folder, const char* name) {
    CSetupFiles& files = g_EpsEnv.GetSetupFiles();
    const std::string* bytes = files.Bytes(folder + name);
    if (!bytes) bytes = files.Bytes(name);
    if (!bytes) return false;
    std::string_view text(*bytes);
    if (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);
    out.append(text);
    return true;
}

// The macro files in the header's order, with the code of the header that
// stops without one. The font macro file is looked for in the macro folder
// only, the others in the current folder as well.
struct MacroFile {
    const char* name;
    bool inCurrentFolderToo;
    int code;
};
constexpr MacroFile kMacroFiles[] = {
    {"EPSMACRO.DAT", true, CEpsFile::kNoMacroFile},
    {"EPSMCR2.DAT", false, CEpsFile::kNoFontMacroFile},
    {"EPSMCR3.DAT", true, CEpsFile::kNoMacroFile3},
    {"EPSMCR4.DAT", true, CEpsFile::kNoMacroFile4},
};

// Whether the macro file can be found where the header looks for it.
bool MacroFileFound(const std::string& folder, const MacroFile& file) {
    CSetupFiles& files = g_EpsEnv.GetSetupFiles();
    return files.Bytes(folder + file.name) || (file.inCurrentFolderToo && files.Bytes(file.name));
}

// The encoding block of one font and, for a horizontal font whose vertical
// form differs, of that form.
std::string EncodingLines(const std::string& fontName) {
    std::string reencoded = ReencodedFontName(fontName);
    auto block = [](const std::string& n, const std::string& m) {
        return "%AI3_BeginEncoding: " + n + " " + m + "\r\n[/" + n + "/" + m + " 0 1 0 TZ\r\n%AI3_EndEncoding\r\n";
    };
    std::string out = block(reencoded, PostScriptFontName(reencoded));
    std::string vertical = reencoded;
    if (!reencoded.empty() && reencoded.back() == 'H' && ApplyVerticalNameRule(vertical))
        out += block(vertical, PostScriptFontName(vertical));
    return out;
}

// A quarter turn puts the page's width upright. The translation keeps the
// art on the page for any page size.
std::string RotationLines(int rotation, double width, double height) {
    if (rotation == 0) return std::string();
    if (rotation == 4)
        return "180 rotate\r\n-" + FixedDecimals(width, 2) + " -" + FixedDecimals(height, 2) + " translate\r\n";
    return "90 rotate\r\n0 -" + FixedDecimals(height, 2) + " translate\r\n";
}

// The lists the header's font part changes, kept and put back: the font
// map's used-font list, its cursor and marks, and the marks of the part
// fonts.
class FontListsKept {
public:
    explicit FontListsKept(CPartsFont& partsFonts) : m_used(g_FontMap.m_UsedFonts), m_pos(g_FontMap.m_nUsedPos) {
        for (const auto& [key, entry] : g_FontMap.Entries()) m_marks.emplace_back(entry.get(), entry->m_bUsed);
        for (CTables* e = &partsFonts; e; e = e->GetNext())
            if (!e->IsUsed()) m_unmarkedParts.push_back(static_cast<CPartsFont*>(e));
    }
    FontListsKept(const FontListsKept&) = delete;
    FontListsKept& operator=(const FontListsKept&) = delete;
    ~FontListsKept() {
        g_FontMap.m_UsedFonts = std::move(m_used);
        g_FontMap.m_nUsedPos = m_pos;
        for (auto [entry, mark] : m_marks) entry->m_bUsed = mark;
        for (CPartsFont* e : m_unmarkedParts) e->ClearUsed();
    }

private:
    std::vector<std::string> m_used;
    int m_pos;
    std::vector<std::pair<CFontPitchEntry*, int>> m_marks;
    std::vector<CPartsFont*> m_unmarkedParts;
};

}  // namespace

std::optional<std::size_t> CEpsFile::HeaderLength(CAttrTables& tables, double width, double height,
                                                  const char* paperMode, int rotation, const char* epsFileName) {
    const FontListsKept kept(tables.m_PartsFont);
    // Formed as the document's collected writes are, aside from anything
    // collected already.
    struct CollectAside {
        CEpsFile& eps;
        bool collect = eps.m_bCollect, bodyCollected = eps.m_bBodyCollected;
        std::string collected = std::exchange(eps.m_Collected, std::string());
        std::vector<SharedPiece> shared = std::exchange(eps.m_CollectedShared, std::vector<SharedPiece>());
        std::size_t sharedSize = std::exchange(eps.m_nCollectedSharedSize, 0);
        ~CollectAside() {
            eps.m_Collected = std::move(collected);
            eps.m_CollectedShared = std::move(shared);
            eps.m_nCollectedSharedSize = sharedSize;
            eps.m_bCollect = collect;
            eps.m_bBodyCollected = bodyCollected;
        }
    } aside{*this};
    m_bCollect = true;
    m_bBodyCollected = false;
    const int code = WriteHeader(tables, width, height, paperMode, rotation, epsFileName);
    if (code != 0) return std::nullopt;
    return CollectedSize();
}

int CEpsFile::StopHeader(const std::string& macroFolder, int step, std::string failed) {
    m_MissingSetupFiles.push_back(std::move(failed));
    // A host that set up none of them learns of all at once.
    for (std::size_t later = static_cast<std::size_t>(step) + 1; later < std::size(kMacroFiles); ++later)
        if (!MacroFileFound(macroFolder, kMacroFiles[later]))
            m_MissingSetupFiles.push_back(macroFolder + kMacroFiles[later].name);
    return kMacroFiles[step].code;
}

int CEpsFile::WriteHeader(CAttrTables& tables, double width, double height, const char* paperMode, int rotation,
                          const char* epsFileName) {
    m_MissingSetupFiles.clear();
    // A page header may give any size (300 digits); the boxes are integers.
    // A box is never negative: a page whose header gives a negative size
    // ("<HD PSIZE=-210,-297>") is framed by its absolute size.
    width = std::fabs(PagePoints(width));
    height = std::fabs(PagePoints(height));
    const PaperSet set = SelectPaperSet(paperMode ? paperMode : "");
    const bool quarterTurn = rotation != 0 && rotation != 4;
    const double boxWidth = quarterTurn ? height : width;
    const double boxHeight = quarterTurn ? width : height;

    // The page's own lines.
    std::string out;
    std::string title = g_EpsEnv.GetTitle();
    if (title.empty()) title = FileNameOf(epsFileName ? epsFileName : "");
    out += "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: \r\n%%For: (TOBRIN)()\r\n%%Title: (" + title +
           ")\r\n%%CreationDate: \r\n";
    out += "%%BoundingBox: 0 0 " + std::to_string(static_cast<long long>(std::trunc(boxWidth))) + " " +
           std::to_string(static_cast<long long>(std::trunc(boxHeight))) + "\r\n";
    out += "%%HiResBoundingBox: 0 0 " + FormatFixed4(boxWidth) + " " + FormatFixed4(boxHeight) + "\r\n";

    // Black always: it is the default of strokes and texts. Gradients of
    // placed art may use any colour.
    unsigned colors = m_nProcessColors | kBlack;
    if (tables.m_Gradient.HasName()) colors = kAllColors;
    out += ProcessColorLine(colors) + "%%\r\n%%\r\n";
    const std::string rotationLines = RotationLines(rotation, width, height);

    // Font list: the fonts measured, the fonts of placed parts not listed
    // yet, and the writer's own fonts.
    SetFstPos(1);
    std::string name;
    for (CTables* e = tables.m_PartsFont.NextUnmarked(name); e;
         e = e->GetNext() ? e->GetNext()->NextUnmarked(name) : nullptr)
        AddUsedFont(name.c_str());
    AddFontsToUsed();

    std::string macroFolder = g_EpsEnv.GetSetupFiles().NivraFolder();
    if (macroFolder.empty()) macroFolder = g_EpsEnv.GetMacroPath();
    // Within a conversion call the set-up files were checked at its start:
    // the set-up part of the last page's header stands while what it was
    // made from is the same.
    CEpsPrologue& prologue = g_EpsEnv.GetPrologue();
    const bool keep = g_EpsEnv.GetSetupFiles().CheckedForCall();
    CEpsPrologue::Source source;
    if (keep) {
        source.fonts = g_FontMap.m_UsedFonts;
        source.paperSet = static_cast<int>(set);
        source.pageSize = g_EpsEnv.GetPageSizeText();
        source.macroFolder = macroFolder;
        for (const CTables* e = &tables.m_Gradient; e && e->HasName(); e = e->GetNext())
            source.gradients += static_cast<const CGradient*>(e)->GetText();
        source.setupGeneration = g_EpsEnv.GetSetupFiles().Generation();
        if (prologue.MadeFrom(source)) {
            // The lists as the header's passes over the used fonts leave them.
            while (NextUsedFont(name)) tables.m_PartsFont.MarkUsed(name);
            // The kept texts go by reference: a page's header is mostly
            // them, the same for every page.
            WriteDirect(out);
            WriteDirectShared(prologue.BeforeRotation());
            WriteDirect(rotationLines);
            WriteDirectShared(prologue.AfterRotation());
            return 0;
        }
    }

    // The set-up part, before the rotation and after it. A header that
    // stops without a macro file is written as far as it came.
    std::string before, after;
    auto stop = [&](int step, std::string failed, bool rotated) {
        WriteDirect(out);
        WriteDirect(before);
        if (rotated) WriteDirect(rotationLines);
        WriteDirect(after);
        return StopHeader(macroFolder, step, std::move(failed));
    };
    while (NextUsedFont(name)) {
        tables.m_PartsFont.MarkUsed(name);
        before += WithVerticalLine("%%+ " + PostScriptFontName(name));
    }

    before += CommentBlock(set);

    if (!AppendMacroFile(before, macroFolder, kMacroFiles[0].name))
        return stop(0, macroFolder + kMacroFiles[0].name, false);
    before += "%%EndProlog\r\n%%BeginSetup\r\n";

    SetFstPos(0);
    std::vector<std::string> fonts;
    while (NextUsedFont(name)) {
        fonts.push_back(PostScriptFontName(name));
        before += WithVerticalLine("%%IncludeFont: " + fonts.back());
    }
    std::string failed;
    if (FormFontMacro(macroFolder, kMacroFiles[1].name, fonts, before, &failed) != 0)
        return stop(1, failed, false);

    SetFstPos(0);
    while (NextUsedFont(name)) before += EncodingLines(name);

    if (!AppendMacroFile(after, macroFolder, kMacroFiles[2].name))
        return stop(2, macroFolder + kMacroFiles[2].name, true);

    for (const CTables* e = &tables.m_Gradient; e && e->HasName(); e = e->GetNext())
        after += static_cast<const CGradient*>(e)->GetText();
    if (!AppendMacroFile(after, macroFolder, kMacroFiles[3].name))
        return stop(3, macroFolder + kMacroFiles[3].name, true);

    after +=
        "%%EndSetup\r\n"
        "%AI5_BeginLayer\r\n"
        "1 1 1 1 0 0 0 79 128 255 Lb\r\n"
        "(\\203\\214\\203C\\203\\204\\201[ 1) Ln\r\n"
        "0 A\r\n"
        "0 R\r\n"
        "0 0 0 1 K\r\n"
        "0 i 0 J 0 j 0.2835 w 4 M []0 d\r\n"
        "%AI3_Note:\r\n"
        "0 D\r\n"
        "1 g\r\n";
    WriteDirectPieces({out, before, rotationLines, after});
    if (keep) {
        // Reading the set-up files for this header may have moved the
        // generation on.
        source.setupGeneration = g_EpsEnv.GetSetupFiles().Generation();
        prologue.Keep(std::move(source), std::move(before), std::move(after));
    } else {
        prologue.Forget();
    }
    return 0;
}

int CEpsFile::WriteEncoding(const std::string& fontName) {
    WriteDirect(EncodingLines(fontName));
    return 0;
}
