/*
 * Holds OpenType adjustment records by font face and answers lookups by face, or by font number
 * through g_FontMap. LoadText parses each TAB-separated line into either a star record with one
 * value or a plain record with up to four. Plain() keeps the kinds apart: scale and value lookups
 * see only plain records, and GetStarValue sees only star ones. The character pitch adjustment is
 * read from its own file into g_dCharPitchAdj.
 */
#include "util/number_util.h"
#include "measure/opentype_adj.h"

#include "measure/font_pitch_map.h"
#include "measure/font_table_text.h"
#include "util/field_tokenizer.h"
#include "platform/codepage.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

COpenTypeAdjTable g_OpenTypeTbl;
COpenTypeAdjTable g_LegacyOpenTypeTbl;
double g_dCharPitchAdj = 0.0;

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(platform::AnsiPathToNative(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

namespace {

double Number(const std::string& s) {
    std::string t = s;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(0, 1);
    return StrToDbl(t);
}

}  // namespace

void COpenTypeAdjTable::Clear() {
    m_Records.clear();
    m_strFile.clear();
}

// Clear runs first, so a path that cannot be read leaves an empty table; the file name is kept
// only after a successful read.
int COpenTypeAdjTable::Load(const char* path) {
    Clear();
    std::string text;
    if (!path || !ReadWholeFile(path, text)) return 0;
    LoadText(text);
    m_strFile = path;
    return 1;
}

void COpenTypeAdjTable::LoadText(std::string_view text) {
    Clear();
    std::vector<std::string> f;
    const CharStep step = TableCharStep(text);
    for (const std::string& line : SplitTableLines(text, step)) {
        SplitFields(line, f, '\t', 10, step);
        if (f.size() < 2) continue;
        COpenTypeAdj rec;
        std::string face = f[0];
        // A line "*Face<TAB>1.5" stores 1.5 as a star record under "Face".
        if (!face.empty() && face.front() == '*') {
            face.erase(0, 1);
            rec.m_bStar = 1;
            rec.m_dVal1 = Number(f[1]);
        } else {
            // A plain line "Face<TAB>2,3<TAB>0.9" stores -2 and -3 as the first two values and 0.9
            // as the scale.
            std::string x = f[1], y;
            if (size_t comma = x.find(','); comma != std::string::npos) {
                y = x.substr(comma + 1);
                x.resize(comma);
            }
            rec.m_dVal1 = -Number(x);
            rec.m_dVal2 = -Number(y);
            if (f.size() >= 3) rec.m_dVal3 = Number(f[2]);
            if (f.size() >= 4) rec.m_dVal4 = Number(f[3]);
        }
        // A later line for the same face replaces the earlier record, star or plain.
        m_Records[face] = rec;
    }
}

const COpenTypeAdj* COpenTypeAdjTable::Plain(const char* face) const {
    if (!face) return nullptr;
    auto it = m_Records.find(face);
    if (it == m_Records.end() || it->second.m_bStar) return nullptr;
    return &it->second;
}

int COpenTypeAdjTable::GetScale(const char* face, double* scale) const {
    const COpenTypeAdj* r = Plain(face);
    if (!r) return 0;
    *scale = r->m_dVal3;
    return 1;
}

int COpenTypeAdjTable::GetVals(const char* face, double out[4]) const {
    const COpenTypeAdj* r = Plain(face);
    if (!r) return 0;
    out[0] = r->m_dVal1;
    out[1] = r->m_dVal2;
    out[2] = r->m_dVal3;
    out[3] = r->m_dVal4;
    return 1;
}

int COpenTypeAdjTable::GetStarValue(const char* fontNoOrFace, double* value) const {
    if (!fontNoOrFace) return 0;
    std::string face = fontNoOrFace;
    // A font number is first turned into its entry's face; an unknown number gives 0.
    if (IsFontNumber(fontNoOrFace)) {
        CFontPitchEntry* e = g_FontMap.FindByKey(face);
        if (!e) return 0;
        face = e->m_strFace;
    }
    auto it = m_Records.find(face);
    if (it == m_Records.end() || !it->second.m_bStar) return 0;
    *value = it->second.m_dVal1;
    return 1;
}

double ParseCharPitchAdj(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The search ignores case, so "VUSK=50" gives 0.5; the digits must follow "=" directly, and
    // none, more than nine, or a value outside 1 to 199 give 0.0.
    size_t p = lower.find("vusk=");
    if (p == std::string::npos) return 0.0;
    p += 5;
    size_t end = p;
    while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end]))) ++end;
    if (end == p || end - p > 9) return 0.0;
    long n = std::strtol(lower.substr(p, end - p).c_str(), nullptr, 10);
    return (n > 0 && n < 200) ? n / 100.0 : 0.0;
}

void ReadCharPitchAdj(const char* path) {
    std::string text;
    g_dCharPitchAdj = (path && ReadWholeFile(path, text)) ? ParseCharPitchAdj(text) : 0.0;
}

double GetOpenTypeScale(const char* fontNo) {
    // A font that is not a number, has no entry, or has no plain record gets the neutral scale
    // 1.0.
    if (!IsFontNumber(fontNo)) return 1.0;
    CFontPitchEntry* e = g_FontMap.FindByKey(fontNo);
    double scale = 0;
    if (e && g_OpenTypeTbl.GetScale(e->m_strFace.c_str(), &scale)) return scale;
    return 1.0;
}

double GetOpenTypeVals(const char* fontNo) {
    if (!IsFontNumber(fontNo)) return 0.0;
    CFontPitchEntry* e = g_FontMap.FindByKey(fontNo);
    if (!e) return 1.0;
    double v[4];
    // Gives the fourth value of the face's plain record, or 0.0 when the face has none.
    if (g_OpenTypeTbl.GetVals(e->m_strFace.c_str(), v)) return v[3];
    return 0.0;
}
