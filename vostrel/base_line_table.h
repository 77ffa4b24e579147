// The baseline table of the converter: per PostScript font name, the ratio
// by which the baseline characters of a text are raised. SetBaseLine loads
// it; the text writer of the baseline mode reads it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "util/cat_list_vusk.h"

// One entry of the table; the library's table is its head entry, and the
// entries of every file loaded follow it in the order read.
class CBaseLine : public CatListVusk {
public:
    // Reads the baseline file (lines "font name,percentage") and appends
    // its entries: 0, or -1 when the name is empty or the file cannot be
    // opened (the table is then as it was).
    int Load(const std::string& file);
    // Loads the file's bytes as Load does.
    void LoadBytes(std::string_view bytes);
    // 1 with the ratio of the first entry whose name begins fontName, or 0
    // with the ratio 0.
    int Find(std::string_view fontName, double& ratio);

    // The table empty again: the entries after this one deleted, this one
    // without name and ratio.
    void Clear();

    const std::string& GetName() const { return m_strName; }
    double GetRatio() const { return m_dRatio; }
    void Set(std::string name, double ratio) {
        m_strName = std::move(name);
        m_dRatio = ratio;
    }

private:
    std::string m_strName;
    double m_dRatio = 0.0;  // the percentage of the file / 100
};

// The library's baseline table.
extern CBaseLine g_BaseLine;

// Loads the baseline file into the library's baseline table; 0, or -1 when
// the name is empty or the file cannot be opened.
int LoadBaseLineTable(const std::string& file);
