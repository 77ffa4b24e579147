// The exported font functions: table loaders, pitches and text widths in
// em from the font map, and the used-font list.
#include "orlath_font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/byte_set.h"
#include "util/path_parts.h"
#include "measure/font_exports_util.h"
#include "measure/font_pitch_map.h"
#include "measure/font_table_load.h"
#include "measure/opentype_adj.h"
#include "measure/pit_file.h"
#include "measure/pitch_log.h"
#include "measure/width_cache.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {

constexpr int kFlagByNumber = 0x1;
constexpr int kFlagHankaku = 0x100;
constexpr int kFlagList = 0x10;
constexpr int kFlagNoSpacePitch = 0x4;

const char* Str(const char* s) { return s ? s : ""; }

// Reads the whole file; false with the platform's cause code in *err.
bool ReadTableFile(const char* path, std::string& text, int* err) {
    platform::File f;
    if (!path || !f.Open(path, platform::File::kModeRead | platform::File::kShareDenyNone)) {
        *err = f.LastError();
        return false;
    }
    text.clear();
    try {
        char buf[65536];
        for (;;) {
            size_t n = f.Read(buf, sizeof buf);
            if (n == 0) break;
            text.append(buf, n);
        }
    } catch (const platform::FileException&) {
        // What could be read is the table; a read error ends it.
    }
    return true;
}

// Whether c is one of the single-byte characters of the HANKAKU list (the
// trail byte of a double-byte character is not one).
bool IsHankakuChar(const std::string& list, unsigned char c) {
    for (size_t i = 0; i < list.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(list[i]);
        if (platform::IsAnsiLeadByte(b) && i + 1 < list.size()) {
            ++i;
            continue;
        }
        if (b == c) return true;
    }
    return false;
}

// Widths of the characters 0x21.. from the second byte of each two-byte
// cell of a width record, as far as the record has cells.
void WidthsFromCells(CFontPitchEntry& e, const std::vector<unsigned char>& rec) {
    for (size_t i = 0; i < 94 && 2 * i + 1 < rec.size(); ++i) e.m_Widths[1 + i] = rec[2 * i + 1];
    e.m_bWidthsLoaded = true;
}

void WidthsFromBytes(CFontPitchEntry& e, const std::vector<unsigned char>& rec) {
    std::copy_n(rec.begin(), std::min<size_t>(rec.size(), sizeof e.m_Widths), e.m_Widths);
    e.m_bWidthsLoaded = true;
}

// The pitch of c in the entry's widths; an entry whose widths were never
// loaded has no widths to give and keeps the half em of an unknown font.
double EntryPitch(const CFontPitchEntry& e, unsigned char c) {
    if (!HasWidthOf(e, c)) return 0.5;
    return GetCharWidth128(e, c) / 128.0;
}

// The one pitch-file reader of GetPitchData, kept for the whole load.
struct PitchDataReader {
    CPitFile file;
    long kept = 0;
};

PitchDataReader& DataReader() {
    static PitchDataReader reader;
    return reader;
}

// GetPitch for a font name already measured: texts are measured byte by
// byte, and the name is copied only where the current font does not
// answer. name views a NUL-terminated text (the log takes it as one).
long PitchOfChar(std::string_view name, unsigned char c, double* pitch, int flags) {
    double ignored;
    if (!pitch) pitch = &ignored;
    *pitch = 0.5;
    if ((flags & kFlagHankaku) && IsHankakuChar(g_FontMap.m_strHankaku, c)) return 0;
    flags &= ~kFlagHankaku;
    if ((flags & kFlagByNumber) && !IsFontNumber(name.data())) flags &= ~kFlagByNumber;

    if (flags & kFlagByNumber) {
        CFontPitchEntry* e = g_FontMap.FindByKey(name);
        if (!e) return -1;
        e->m_bUsed = 1;
        *pitch = EntryPitch(*e, c);
        g_FontMap.m_pCurEntry = e;
        WritePitch(c, name.data(), *pitch, e->m_strFace.c_str());
        return 0;
    }
    if (g_FontMap.GetCurPitch(name, c, pitch, flags)) {
        *pitch = EntryPitch(*g_FontMap.m_pCurEntry, c);
        WritePitch(c, "-1", *pitch, name.data());
        return 0;
    }
    CFontPitchEntry* e = g_FontMap.FindByName(name);
    if (!e) return -1;
    e->m_bUsed = 1;
    *pitch = EntryPitch(*e, c);
    g_FontMap.m_pCurEntry = e;
    WritePitch(c, "-1", *pitch, e->m_strAltName.c_str());
    return 0;
}

// The current font entry when GetPitch with these flags would take a
// byte's width from it for the font name without a search (the name is
// not a font number to be looked up by key, and the entry's name, or its
// face with flags or in a table of faces, is the name); else null.
const CFontPitchEntry* EntryAnswering(std::string_view name, int flags) {
    const CFontPitchEntry* cur = g_FontMap.m_pCurEntry;
    if (!cur) return nullptr;
    flags &= ~kFlagHankaku;
    if ((flags & kFlagByNumber) && IsFontNumber(name.data())) return nullptr;
    flags &= ~kFlagByNumber;
    const std::string& own = (flags != 0 || g_FontMap.m_nTableKind == 1) ? cur->m_strFace : cur->m_strName;
    return own == name ? cur : nullptr;
}

// The single-byte characters of a HANKAKU list as a set, for texts
// measured byte by byte.
class CHankakuSet : public CByteSet {
public:
    explicit CHankakuSet(std::string_view list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto b = static_cast<unsigned char>(list[i]);
            if (platform::IsAnsiLeadByte(b) && i + 1 < list.size()) ++i;
            else Add(b);
        }
    }
};

}  // namespace

std::string PathFolder(std::string_view path) {
    size_t sep = LastPathSeparator(path);
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

extern "C" {

long SetTableVersion(long version) {
    g_nTableVersion = static_cast<int>(version);
    return version;
}

long ReadTTFTable(HDC hdc, const char* ftfFile, const char* pitFile, int /*reserved*/,
                  int byThirdField) {
    WritePitchLog("\n\n\n\n[ReadTTFTable()]-----------------------------------------------------------------------------", 1);
    WritePitchLog("OPEN FTF File=[", 0);
    WritePitchLog(Str(ftfFile), 0);
    WritePitchLog("] / PIT=[", 0);
    WritePitchLog(Str(pitFile), 0);
    WritePitchLog("]", 1);
    std::string text;
    int err = 0;
    if (!ReadTableFile(ftfFile, text, &err)) {
        WritePitchLogF(1, "Error=%d", err);
        return -1;
    }
    g_FontMap.Reset();
    if (IsFontListText(text)) {
        LoadFontList(text, 0);
        if (g_nTableVersion == 2) {
            std::string folder = PathFolder(ftfFile);
            g_OpenTypeTbl.Load((folder + "opentype.dat").c_str());
            ReadCharPitchAdj((folder + "charpitchadj.dat").c_str());
            g_LegacyOpenTypeTbl.Load((folder + "legacy_opentype.dat").c_str());
        }
    } else {
        LoadKeyValueTable(text, 0, byThirdField);
    }
    return ReadWidthCache(hdc, Str(pitFile));
}

long ReadTable(const char* table, const char* pitFile, int flags) {
    WritePitchLog("ReadTable()     Open Ordinary Table FTF[", 0);
    WritePitchLog(Str(table), 0);
    WritePitchLog("] / PIT[", 0);
    WritePitchLog(Str(pitFile), 0);
    WritePitchLog("]", 1);
    WritePitchLog("ReadTable()     FontTable FTF[", 0);
    WritePitchLog(Str(table), 0);
    WritePitchLog("]", 1);
    std::string text;
    int err = 0;
    if (!ReadTableFile(table, text, &err)) return -1;
    g_FontMap.Reset();

    // A name with the extension ".ftf" declares a font list; the caller's
    // bit 0x10 declares one whatever the name.
    if (FontTableNameKind(table) == 1) flags |= kFlagList;
    if (flags & kFlagList) LoadFontList(text, flags & 0xF);
    else LoadKeyValueTable(text, flags, 0);

    LoadPitchFileWidths(Str(pitFile));

    if (flags & kFlagNoSpacePitch) return 0;
    std::string spaceText;
    if (!ReadTableFile((PathFolder(Str(pitFile)) + "spacepit.tbl").c_str(), spaceText, &err)) return -2;
    ApplySpacePitch(spaceText);
    return 0;
}

long ReadEpsTTFTable(HDC hdc, const char* ftfFile, const char* pitFile) {
    std::string text;
    int err = 0;
    if (!ReadTableFile(ftfFile, text, &err)) return -1;
    g_FontMap.Reset();
    LoadFontList(text, 2);
    return ReadWidthCache(hdc, Str(pitFile));
}

long GetPitchData(const char* pitFile, const char* /*reserved*/, char* record, int mode) {
    PitchDataReader& r = DataReader();
    if (mode == 1) {
        r.kept = r.file.Open(pitFile);
        return r.kept;
    }
    if (r.kept != 0) return r.kept;
    if (mode == 2) {
        r.file.Close();
        return 0;
    }
    std::vector<unsigned char> rec;
    for (const auto& [key, e] : g_FontMap.Entries()) {
        if (r.file.ReadPitch(e->m_strPitName.c_str(), rec) != 0 || rec.empty()) continue;
        // Exactly the record: the host's buffer holds one record of this file.
        if (record) std::memcpy(record, rec.data(), rec.size());
        WidthsFromCells(*e, rec);
        return 0;
    }
    return 1;
}

long GetPitch(const char* font, char ch, double* pitch, int flags) {
    return PitchOfChar(Str(font), static_cast<unsigned char>(ch), pitch, flags);
}

int GetTextPitch(const char* text, int from, int to, const char* font, int hankaku,
                 char /*reserved*/, int* count, double* width) {
    int flags = hankaku ? 0x101 : 1;
    AnsiTextSum sum = SumAnsiText(text, from, to, font, flags, false);
    int result = 0;
    if (sum.failed) {
        sum.width = sum.count;
        result = -1;
    }
    if (count) *count = sum.count;
    if (width) *width = sum.width;
    return result;
}

long GetUsedStyle(char* out) {
    if (g_FontMap.m_nUsedPos < 0 ||
        static_cast<size_t>(g_FontMap.m_nUsedPos) >= g_FontMap.m_UsedFonts.size())
        return 0;
    const std::string& name = g_FontMap.m_UsedFonts[static_cast<size_t>(g_FontMap.m_nUsedPos++)];
    if (out) std::memcpy(out, name.c_str(), name.size() + 1);
    return 1;
}

void SetFstPos(int collect) {
    g_FontMap.m_nUsedPos = 0;
    if (collect) g_FontMap.CollectUsed();
}

void ResetUsed(void) {
    for (const auto& [key, e] : g_FontMap.Entries()) e->m_bUsed = 0;
}

void AddUsedFont(const char* font) {
    std::string name = Str(font);
    auto& used = g_FontMap.m_UsedFonts;
    if (std::find(used.begin(), used.end(), name) == used.end()) used.push_back(name);
}

}  // extern "C"

double TextLen(const char* text, int from, int to, const char* font, int hankaku, char /*reserved*/,
               int* count, int countOnly) {
    AnsiTextSum sum = SumAnsiText(text, from, to, font, hankaku ? 0x101 : 1, countOnly != 0);
    g_FontMap.MarkUsed(Str(font));
    if (count) *count = sum.count;
    return sum.width;
}

double TextLen(const char* text, int from, int to, const char* font, char /*reserved*/, int* count) {
    AnsiTextSum sum = SumAnsiText(text, from, to, font, 0, false);
    g_FontMap.MarkUsed(Str(font));
    if (count) *count = sum.count;
    return sum.width;
}

double TextLen(const char* text, const char* font, int flags, int* count) {
    int len = text ? static_cast<int>(std::strlen(text)) : 0;
    AnsiTextSum sum = SumAnsiText(text, 0, len, font, flags, false);
    if (count) *count = sum.count;
    return sum.width;
}

void LoadPitchFileWidths(const char* pitFile) {
    CPitFile pit;
    if (pit.Open(pitFile) != 0) return;
    bool bytes = pit.Header().GetCodeType() == kPitCodeTypeBytes;
    std::vector<unsigned char> rec;
    for (const auto& [key, e] : g_FontMap.Entries()) {
        if (pit.ReadPitch(e->m_strPitName.c_str(), rec) != 0 || rec.empty()) continue;
        if (bytes) WidthsFromBytes(*e, rec);
        else WidthsFromCells(*e, rec);
    }
    pit.Close();
}

AnsiTextSum SumAnsiText(const char* text, int from, int to, const char* font, int flags,
                        bool countOnly) {
    AnsiTextSum sum;
    if (!text) return sum;
    // The text ends at its terminator, whatever the caller's end says.
    int len = static_cast<int>(std::strlen(text));
    int end = std::min(to, len);
    const std::string_view name = Str(font);
    const CHankakuSet hankaku(flags & kFlagHankaku ? g_FontMap.m_strHankaku : std::string_view());
    // Once the current font answers for the name, every further byte is
    // its width, looked up and logged as GetPitch would: the name is not
    // searched again for each byte.
    const CFontPitchEntry* answering = EntryAnswering(name, flags);
    // Every width is a multiple of 1/128 em (a double-byte character one
    // em, any other byte half an em or its table width in 1/128 em), so
    // the sum is kept in those units: exact, and the same as adding the
    // widths one by one.
    std::int64_t units = 0;
    const int perByte = countOnly ? 128 : 0;
    for (int i = std::max(from, 0); i < end;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        ++sum.count;
        if (platform::IsAnsiLeadByte(c)) {
            units += 128;
            i += 2;
            continue;
        }
        int width = 64;
        if (hankaku.Has(c)) {
            // GetPitch keeps the half em of a half-width character.
        } else if (answering) {
            width = HasWidthOf(*answering, c) ? GetCharWidth128(*answering, c) : 64;
            WritePitch(c, "-1", width / 128.0, name.data());
        } else {
            double pitch = 0.5;
            if (PitchOfChar(name, c, &pitch, flags) != 0) sum.failed = true;
            width = static_cast<int>(pitch * 128.0);
            answering = EntryAnswering(name, flags);
        }
        units += perByte != 0 ? perByte : width;
        ++i;
    }
    sum.width = static_cast<double>(units) / 128.0;
    return sum;
}
