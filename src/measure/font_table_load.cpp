/*
 * Parses the font tables' text into g_FontMap. Each reader cuts the text into lines with
 * SplitTableLines and splits a line into comma fields with SplitFields. It then fills a new
 * CFontPitchEntry from fixed field positions and hands it to g_FontMap.Store under a key built
 * from the line. The key:value reader also keeps the HANKAKU value and the table kind on
 * g_FontMap, and the font list reader passes to the version-2 reader through the shared
 * g_nTableVersion. ApplySpacePitch changes entries that are already stored, so it has to run after
 * a table load.
 */
#include "util/number_util.h"
#include "measure/font_table_load.h"

#include "measure/font_pitch_map.h"
#include "measure/font_table_text.h"
#include "util/field_tokenizer.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Fields are numbered from 1; 0 or a number past the end gives the shared empty string, so
// optional trailing fields read as empty.
const std::string& Field(const std::vector<std::string>& f, size_t n) {
    static const std::string empty;
    return n >= 1 && n <= f.size() ? f[n - 1] : empty;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Field 1 from its first decimal digit to its end.
std::string NumberKey(const std::string& field) {
    // For "F012" the key is "012"; a field with no digit gives an empty key.
    size_t p = field.find_first_of("0123456789");
    return p == std::string::npos ? std::string() : field.substr(p);
}

// A line such as "Version 2": only its start and its last character are tested, whatever lies
// between.
bool IsVersion2Line(std::string_view line) {
    return StartsWith(line, "Version") && !line.empty() && line.back() == '2';
}

}  // namespace

bool IsFontListText(std::string_view text) { return StartsWith(text, "YKT_FONT_TABLE"); }

// E.g. "C:\\fonts\\a.FTF" gives 1, "a.tbl" 0, "a.ftf2" 0 (a five-character extension), and
// "dir.x/name" -1, since a dot in the folder is not looked at.
int FontTableNameKind(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return -1;
    std::string_view ext = name.substr(dot);
    if (ext.size() != 4) return 0;
    static const char kFtf[] = ".ftf";
    for (size_t i = 0; i < 4; ++i) {
        char c = ext[i];
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != kFtf[i]) return 0;
    }
    return 1;
}

void LoadKeyValueTable(std::string_view text, int flags, int byThirdField) {
    bool version1 = false;
    std::string key, value;
    std::vector<std::string> f;  // reused line after line
    const CharStep step = TableCharStep(text);
    for (const std::string& line : SplitTableLines(text, step)) {
        // From this line on every entry takes the VERSION_1 form, which wins over both flags and
        // byThirdField.
        if (line == "VERSION_1") {
            g_FontMap.m_nTableKind = (flags & 0x100) ? 2 : 1;
            version1 = true;
            continue;
        }
        if (!GetNameValue(line, key, value, ':') || key.empty() || value.empty()) continue;
        if (key == "HANKAKU") {
            g_FontMap.m_strHankaku = value;
            continue;
        }
        SplitFields(value, f, ',', 0, step);
        if (f.size() < 2) continue;
        auto e = std::make_unique<CFontPitchEntry>();
        if (version1) {
            e->m_strName = e->m_strAltName = f[0];
            // The pitch name is the first field without its first character: "#Mincho" gives
            // "Mincho".
            e->m_strPitName = f[0].empty() ? std::string() : f[0].substr(1);
            e->m_strFace = f[1];
            if (f.size() >= 3) e->m_dRate = StrToDbl(f[2]);
        } else if (flags & 0x1) {
            e->m_strName = e->m_strAltName = f[0];
            e->m_strPitName = f[1];
            e->m_strFace = Field(f, 3);
        } else if (byThirdField) {
            // This form names the font by the third field alone, so a line with two fields stores
            // nothing.
            if (f.size() < 3) continue;
            e->m_strName = e->m_strAltName = e->m_strFace = f[2];
        } else {
            e->m_strName = e->m_strAltName = e->m_strFace = f[0];
        }
        g_FontMap.Store(FontTableKey(key, step), std::move(e));
    }
}

void LoadFontListV2(std::string_view text, int mode) {
    // Lines before any FONTJLIST, FONTELIST or FONTNLIST line are skipped; each such line sets the
    // key suffix of the lines after it.
    const char* suffix = nullptr;  // none before the first section line
    std::vector<std::string> f;
    const CharStep step = TableCharStep(text);
    for (const std::string& line : SplitTableLines(text, step)) {
        if (StartsWith(line, "FONTJLIST")) {
            suffix = "";
            continue;
        }
        if (StartsWith(line, "FONTELIST")) {
            suffix = "_E";
            continue;
        }
        if (StartsWith(line, "FONTNLIST")) {
            suffix = "_N";
            continue;
        }
        if (!suffix) continue;
        SplitFields(line, f, ',', 0, step);
        if (f.size() < 4) continue;
        std::string number = NumberKey(f[0]);
        // Number 0 is kept only in the FONTJLIST section; "F3" in FONTELIST is stored as "3_E".
        if (*suffix && number == "0") continue;
        auto e = std::make_unique<CFontPitchEntry>();
        if (mode == 0) {
            e->m_strName = e->m_strAltName = e->m_strFace = f[2];
        } else {
            e->m_strName = (mode & 0x2) ? f[1] : f[2];
            e->m_strAltName = f[2];
            e->m_strFace = f[3];
            // Fields 5 and 6 are the pitch and EPS names in this mode, and below they are the
            // gaiji spec and font file in every mode.
            e->m_strPitName = Field(f, 5);
            e->m_strEpsName = Field(f, 6);
        }
        e->m_strPdfName = f[3];
        e->m_strGaijiSpec = Field(f, 5);
        e->m_strFontFile = Field(f, 6);
        g_FontMap.Store(number + suffix, std::move(e));
    }
}

void LoadFontList(std::string_view text, int mode) {
    // Once a version-2 text has been seen, later lists go straight to the version-2 reader.
    if (g_nTableVersion == 2) {
        LoadFontListV2(text, mode);
        return;
    }
    bool inSection = false;
    std::vector<std::string> f;
    const CharStep step = TableCharStep(text);
    for (const std::string& line : SplitTableLines(text, step)) {
        // A version line anywhere before the section ends rereads the whole text as version 2;
        // entries stored from earlier lines stay in the map.
        if (IsVersion2Line(line)) {
            g_nTableVersion = 2;
            LoadFontListV2(text, mode);
            return;
        }
        // Mode 0 reads the FONTJLIST section and every other mode the FONTELIST section; lines up
        // to and including that header are skipped.
        if (!inSection) {
            inSection = StartsWith(line, mode == 0 ? "FONTJLIST" : "FONTELIST");
            continue;
        }
        // The section ends at the first header the mode does not read into: FONTJLIST always,
        // FONTELIST in mode 0.
        if (StartsWith(line, "FONTJLIST") || (mode == 0 && StartsWith(line, "FONTELIST"))) return;
        SplitFields(line, f, ',', 0, step);
        if (f.size() < 4) continue;
        auto e = std::make_unique<CFontPitchEntry>();
        if (mode == 0) {
            e->m_strName = e->m_strAltName = e->m_strFace = f[2];
        } else {
            e->m_strName = (mode & 0x2) ? f[1] : f[2];
            e->m_strAltName = f[2];
            e->m_strFace = f[3];
            e->m_strPitName = Field(f, 5);
        }
        g_FontMap.Store(NumberKey(f[0]), std::move(e));
    }
}

void ApplySpacePitch(std::string_view text) {
    std::string name, value;
    for (const std::string& line : SplitTableLines(text, TableCharStep(text))) {
        if (!GetNameValue(line, name, value, ',')) continue;
        // Lines name the font by its alternate name; a name with no stored entry is skipped.
        CFontPitchEntry* e = g_FontMap.FindByAltName(name);
        if (!e) continue;
        // E.g. "0.5" gives 64, and "2.5" gives 320, held at 255; fractions are truncated, so 64.9
        // stores 64.
        double w = StrToDbl(value) * 128;
        // The width is one byte; a value outside it is held at its bounds.
        e->m_Widths[0] = static_cast<unsigned char>(w <= 0 ? 0 : w >= 255 ? 255 : static_cast<int>(w));
        e->m_bSpaceLoaded = true;
    }
}
