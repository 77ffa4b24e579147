// OpenType adjustment tables ("opentype.dat", "legacy_opentype.dat") and the
// character pitch adjustment of "charpitchadj.dat", read from the folder of
// a version-2 font list.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct COpenTypeAdj {
    int m_bStar = 0;
    double m_dVal1 = 0.0;
    double m_dVal2 = 0.0;
    double m_dVal3 = 0.0;  // the size scale
    double m_dVal4 = 0.0;
};

class COpenTypeAdjTable {
public:
    // 1 when the file was read, 0 when it cannot be opened (table empty).
    int Load(const char* path);
    // Replaces the records with those of a file's text (lines split at TAB).
    void LoadText(std::string_view text);
    int GetScale(const char* face, double* scale) const;
    int GetVals(const char* face, double out[4]) const;
    int GetStarValue(const char* fontNoOrFace, double* value) const;
    bool Empty() const { return m_Records.empty(); }
    void Clear();

private:
    const COpenTypeAdj* Plain(const char* face) const;
    std::string m_strFile;
    std::map<std::string, COpenTypeAdj> m_Records;
};

extern COpenTypeAdjTable g_OpenTypeTbl;
extern COpenTypeAdjTable g_LegacyOpenTypeTbl;
extern double g_dCharPitchAdj;

// g_dCharPitchAdj from "charpitchadj.dat" at path (0.0 when missing).
void ReadCharPitchAdj(const char* path);
// The value the text of such a file gives.
double ParseCharPitchAdj(std::string_view text);

double GetOpenTypeScale(const char* fontNo);
double GetOpenTypeVals(const char* fontNo);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& out);
