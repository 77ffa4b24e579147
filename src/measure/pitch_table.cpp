/*
 * Implements the global pitch-table object. PITCH attribute lines and SetPitInfo record file
 * names; SetTbl loads the tables once per run for the chosen font type; GetPitch and
 * GetMbCharPitch then answer widths in em from the exported GetPitch, a fixed em value or the
 * device context. SetTbl stores its load result in m_AsciiRet, and GetPitch reads it to tell a
 * table that did not open. The font type and DC are read by SetTbl and by every measurement, so
 * they are set before either runs.
 */
#include "measure/pitch_table.h"

#include <cstring>

#include "util/codepage_util.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "util/path_parts.h"
#include "control/prg_mode.h"
#include "measure/font_exports_util.h"
#include "measure/font_pitch_map.h"
#include "measure/style_suffix.h"
#include "orlath_font.h"
#include "platform/gdi_dc.h"

// The constructor runs Init, so until SetTbl runs, GetPitch treats the font table as not opened
// (m_AsciiRet -1).
CPTblVusk g_PTbl;

namespace {

// Null-safe C string, so a missing font name compares and logs as empty.
const char* Str(const char* s) { return s ? s : ""; }

// Debug mode 2 or higher turns on the per-character notice lines.
bool DebugOn() { return g_PrgMode.m_nDebugMode >= 2; }

// A zero second byte (single-byte character) is logged as the character '0'.
void LogGetPitch(unsigned char c1, unsigned char c2, const char* font, int tblpos) {
    ErrMsgF(kLevelNotice, "GetPitch::c1=%c, c2=%c, font=%s, tblpos=%d", c1, c2 ? c2 : '0', Str(font),
            tblpos);
}

// Reports a font table that gave no widths. -1: the named table could not
// be opened, so single-byte pitches fall back to half an em (a run that
// names no table at all has nothing to report); -2: only the spacing table
// beside the pitch file is missing, the table's widths stay in use (a run
// that names no pitch file has no spacing table to miss: spaceTable empty).
void ReportTableLoad(int result, const char* table, const std::string& spaceTable) {
    if (result == -1 && Str(table)[0] != '\0') {
        // The label is converted to the ANSI code page once, on first use, and kept in a function
        // static; the same holds for the label below.
        static const std::string what = AnsiText("フォントテーブル");
        OpenError(kLevelWarning, what.c_str(), Str(table));
    } else if (result == -2 && !spaceTable.empty()) {
        static const std::string what = AnsiText("スペースピッチテーブル");
        OpenError(kLevelWarning, what.c_str(), spaceTable.c_str());
    }
}

}  // namespace

void ResetAsciiPitchCache() {}

// --- font-name table ------------------------------------------------------

CFontTblVusk* CFontTblVusk::SearchFname(std::string& face, std::string& trunc, const char* font,
                                        int mode) {
    // The walk starts at this node. The first node without a key ends it as a miss without
    // logging, so the keyless head embedded in g_PTbl returns at once with face set to the
    // requested name.
    std::string name = Str(font);
    for (CatListVusk* n = this; n; n = n->GetNext()) {
        auto* node = static_cast<CFontTblVusk*>(n);
        if (!node->m_bHasKey) {
            face = name;
            return nullptr;
        }
        if (node->m_strKey != name) continue;
        // Mode 1 (the TrueType font type) measures with the node's alternate face, or with a fixed
        // default face when the node has none; other modes take the node's font name and its
        // shortened name.
        if (mode == 1) {
            face = node->m_bHasAltFace ? node->m_strAltFace : AnsiText("ＭＳ 明朝");
        } else {
            face = node->m_pFontName;
            if (node->m_bHasTrunc) trunc = node->m_pTruncName;
            if (DebugOn())
                ErrMsgF(kLevelNotice, "SearchFname::m_pFontName=%s, m_pTruncName=%s",
                        node->m_pFontName.c_str(), node->m_bHasTrunc ? node->m_pTruncName.c_str() : "");
        }
        return node;
    }
    face = name;
    // Only the last missed name is remembered: repeated lookups of one missing font log once, but
    // alternating between two missing fonts logs every time.
    if (name != m_strLastMiss) {
        static const std::string format = AnsiText("フォント［%s］が見つかりません");
        ErrMsgF(kLevelNotice, format.c_str(), name.c_str());
        m_strLastMiss = name;
    }
    return nullptr;
}

// --- pitch-table object ---------------------------------------------------

CPTblVusk::CPTblVusk() { Init(); }

// Returns the object to its state before any load. An m_AsciiRet of -1 reads in GetPitch as a
// table that could not be opened. File names are kept; ResetPitInfo clears those as well.
void CPTblVusk::Init() {
    m_FontType = 0;
    m_hDC = nullptr;
    m_nLoaded = 0;
    m_dAddend = 0.0;
    m_AsciiRet = -1;
}

void CPTblVusk::ResetPitInfo() {
    m_AsciiPitch.Clear();
    m_AsciiPitch2.Clear();
    for (auto& n : m_KanaPitch) n.Clear();
    for (auto& n : m_SujiPitch) n.Clear();
    m_SpaceTable.Clear();
    m_FontTable.Clear();
    Init();
}

// With m_nSetFilePath set, a name from the definition is joined to the table folder; otherwise it
// is used as written.
std::string CPTblVusk::TblPath(const std::string& value) const {
    if (g_PrgMode.m_nSetFilePath) return JoinDirFileName(g_PrgMode.m_strTblDir, value);
    return value;
}

void CPTblVusk::SetAsciiPitch(const std::string& path) {
    m_AsciiPitch.Set(path);
    // The spacing table's name is appended to m_strTblDir directly, with no separator added here;
    // the other branch takes the pitch file's folder.
    if (g_PrgMode.m_nSetFilePath) m_SpaceTable.Set(g_PrgMode.m_strTblDir + "spacepit.tbl");
    else m_SpaceTable.Set(PathFolder(path) + "spacepit.tbl");
}

int CPTblVusk::SetAttr(CDefParser* parser) {
    if (!parser) return 0;
    std::vector<std::string> values;
    // Each token becomes one value; a line without tokens passes its whole value as the single
    // value.
    for (int i = 0; i < parser->TokCount(); ++i) values.emplace_back(parser->Tok(i));
    if (values.empty() && parser->Value()) values.emplace_back(parser->Value());
    return ApplyPitchAttr(parser->Code(), values);
}

int CPTblVusk::ApplyPitchAttr(int code, const std::vector<std::string>& values) {
    if (values.empty()) return 0;
    switch (code) {
    case ATR_PITCHASCII:
        SetAsciiPitch(TblPath(values[0]));
        // A line with one value clears a second file set by an earlier line, so the pair follows
        // the latest line.
        if (values.size() > 1) m_AsciiPitch2.Set(TblPath(values[1]));
        else m_AsciiPitch2.Clear();
        break;
    case ATR_PITCHKANA:
    case ATR_PITCHSUJI: {
        // Kana and numeral pitch files share the same two-slot handling through one pointer.
        OptName* names = code == ATR_PITCHKANA ? m_KanaPitch : m_SujiPitch;
        names[0].Set(TblPath(values[0]));
        if (values.size() > 1) names[1].Set(TblPath(values[1]));
        else names[1].Clear();
        break;
    }
    case ATR_FONTTBL:
        m_FontTable.Set(TblPath(values[0]));
        break;
    default:
        break;
    }
    return 0;
}

int CPTblVusk::SetPitInfo(const char* fontTable, const char* kanaPitch, const char* asciiPitch,
                          double addend) {
    // Once a font table name is set, by a FONTTBL line or an earlier call, the call changes
    // nothing, not even the addend. Null arguments leave the matching names as they are.
    if (m_FontTable.set) return 0;
    if (kanaPitch) m_KanaPitch[0].Set(kanaPitch);
    if (asciiPitch) {
        m_AsciiPitch.Set(asciiPitch);
        m_SpaceTable.Set(PathFolder(asciiPitch) + "spacepit.tbl");
    }
    if (fontTable) m_FontTable.Set(fontTable);
    m_dAddend = addend;
    return 0;
}

int CPTblVusk::SetTbl() {
    // Loading happens once until Init clears m_nLoaded; type 2 has nothing to read and is only
    // marked loaded.
    if (m_nLoaded) return 0;
    if (m_FontType == 2) {
        m_nLoaded = 1;
        return 0;
    }
    const std::string& hostTable = g_PrgMode.m_pszTblName;
    if (m_FontType == 1) {
        // The host's table name is taken over the definition's font table; with neither, -1001 is
        // returned and the object stays unloaded, so the next call tries again.
        std::string table = !hostTable.empty() ? hostTable : m_FontTable.value;
        if (table.empty()) return -1001;
        std::string cache = PathFolder(table) + "TTFPITCH.ptb";
        long r = ReadTTFTable(m_hDC, table.c_str(), cache.c_str(), 0, g_PrgMode.m_nTtfFlag);
        // A loader result r other than 0 maps to r - 1100 (3 gives -1097), and the object again
        // stays unloaded.
        if (r != 0) return static_cast<int>(r) - 1100;
        m_nLoaded = 1;
        return 0;
    }
    const char* table;
    int flags;
    // A nonzero table type reads the host's table with flags 17; otherwise the definition's font
    // table is preferred, with flags 1.
    if (g_PrgMode.m_nTblType != 0) {
        table = hostTable.c_str();
        flags = 17;
    } else {
        table = m_FontTable.set ? m_FontTable.c_str() : hostTable.c_str();
        flags = 1;
    }
    // The result is kept for GetPitch; the object is marked loaded whatever it is, so a failed
    // table is not read again in this run.
    m_AsciiRet = static_cast<int>(ReadTable(table, m_AsciiPitch.c_str(), flags));
    ReportTableLoad(m_AsciiRet, table,
                    m_AsciiPitch.set ? PathFolder(m_AsciiPitch.value) + "spacepit.tbl" : std::string());
    m_nLoaded = 1;
    return 0;
}

double CPTblVusk::GetPitch(unsigned char c1, unsigned char c2, const char* font, int flags,
                           int tblpos) {
    (void)flags;
    const bool doubleByte = c2 != 0;
    if (DebugOn()) LogGetPitch(c1, c2, font, tblpos);
    if (c1 == ' ' && !doubleByte) tblpos = 100;
    if (m_FontType == 0) {
        if (doubleByte) return 1.0;
        // Only a table that could not be opened leaves no widths; a missing
        // spacing table keeps the widths the table and pitch file gave.
        if (c1 != ' ' && m_AsciiRet == -1) return 0.5;
    }
    // TrueType double-byte characters go to the device context at once, before any table lookup.
    if (m_FontType == 1 && doubleByte) {
        char ch[2] = {static_cast<char>(c1), static_cast<char>(c2)};
        return OsCharPitch(std::string_view(ch, 2), font);
    }
    double pitch = 0.5;
    if (m_FontType == 2) {
        // Type 2 gives a single-byte space half an em and passes other bytes to the exported
        // GetPitch, whose last argument is false only for a font name starting with '_'.
        if (c1 == ' ' && !doubleByte) return 0.5;
        ::GetPitch(font, static_cast<char>(c1), &pitch, Str(font)[0] != '_');
        return pitch;
    }
    if (DebugOn()) ErrMsgF(kLevelNotice, "GetPitch::m_AsciiRet=%d, m_FontType=%d", m_AsciiRet, m_FontType);
    std::string face, trunc;
    // The face found serves only type 1; type 0 measures with the font name as given.
    m_FontTbl.SearchFname(face, trunc, font, m_FontType);
    if (m_FontType == 1) {
        ::GetPitch(face.c_str(), static_cast<char>(c1), &pitch, 1);
        return pitch;
    }
    if (c1 == ' ') return 0.5;
    if (DebugOn()) LogGetPitch(c1, c2, font, tblpos);
    ::GetPitch(font, static_cast<char>(c1), &pitch, Str(font)[0] != '_');
    // The addend from SetPitInfo is added to type-0 pitches only: a pitch of 0.5 with an addend of
    // 0.05 gives 0.55.
    return pitch + m_dAddend;
}

double CPTblVusk::GetMbCharPitch(std::string_view ch, const char* font, int flags) {
    // An empty character has no width; a one-byte character leaves c2 at 0, so GetPitch treats it
    // as single-byte.
    if (ch.empty()) return 0.0;
    unsigned char c1 = static_cast<unsigned char>(ch[0]);
    unsigned char c2 = ch.size() > 1 ? static_cast<unsigned char>(ch[1]) : 0;
    if (m_FontType == 1 && c2 != 0) {
        if (DebugOn()) LogGetPitch(c1, c2, font, 0);
        return OsCharPitch(ch, font);
    }
    // For type 2 only the first byte is translated; c2 stays the second UTF-8 byte, which is
    // nonzero, so GetPitch still takes the character as double-byte. Type 0 answers 1.0 for it.
    if (m_FontType == 2 && c2 != 0) {
        // The exported GetPitch measures single bytes: it is given the first
        // byte of the character in the ANSI code page.
        std::string ansi;
        if (Utf8ToAnsi(ch, ansi) && !ansi.empty()) c1 = static_cast<unsigned char>(ansi[0]);
    }
    return GetPitch(c1, c2, font, flags, 0);
}

std::string DoubleByteFace(const char* font) {
    const std::string name = Str(font);
    // A font number is looked up by key, anything else by name; an entry with an empty face falls
    // back too.
    const CFontPitchEntry* e = IsFontNumber(name.c_str()) ? g_FontMap.FindByKey(name) : g_FontMap.FindByName(name);
    if (e && !e->m_strFace.empty()) return e->m_strFace;
    static const std::string fallback = AnsiText("ＭＳ Ｐ明朝");
    return fallback;
}

double CPTblVusk::OsCharPitch(std::string_view ch, const char* font) {
    // Without a device context a double-byte character counts as one em.
    if (!m_hDC) return 1.0;
    // The character in the ANSI code page: a double-byte code, or one byte
    // for a half-width katakana. A text that is not UTF-8 (the first two
    // bytes of a character given alone) is taken as the code it spells.
    std::string ansi;
    unsigned code;
    if (Utf8ToAnsi(ch, ansi) && !ansi.empty()) {
        code = static_cast<unsigned char>(ansi[0]);
        // Two ANSI bytes form the code high byte first: 0x82 then 0xA0 give 0x82A0.
        if (ansi.size() >= 2) code = code << 8 | static_cast<unsigned char>(ansi[1]);
    } else {
        code = static_cast<unsigned char>(ch[0]);
        if (ch.size() >= 2) code = code << 8 | static_cast<unsigned char>(ch[1]);
    }
    // High-metric mapping with a font 1000 units high makes the measured width divided by 1000 a
    // fraction of the em: a width of 500 gives 0.5.
    int oldMode = m_hDC->SetMapMode(platform::kMmHiMetric);
    platform::FontDesc desc;
    desc.height = 1000;
    desc.charSet = platform::kDefaultCharset;
    const std::string face = DoubleByteFace(font);
    platform::SetFaceName(desc, face);
    // A table face may carry style words (" Bold", " Italic", ...): the font
    // is made from the face without them, in that weight and slant.
    ApplyStyleSuffix(face.c_str(), desc);
    double pitch = 1.0;
    // If the font cannot be made or no width comes back, the pitch stays one em; the earlier font
    // is selected again after measuring, and the mapping mode is restored in every case.
    if (auto f = platform::Font::Create(desc)) {
        auto old = m_hDC->SelectFont(f);
        std::vector<int> widths;
        if (m_hDC->GetCharWidths(code, code, widths) && !widths.empty()) pitch = widths[0] / 1000.0;
        m_hDC->SelectFont(old);
    }
    m_hDC->SetMapMode(oldMode);
    return pitch;
}
