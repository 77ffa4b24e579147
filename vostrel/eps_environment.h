// The converter's one settings object: which list of page files to
// convert, where page files, EPS files, pitch tables and macro files lie,
// which font table to load, the home folder for temporary files, the paper
// and page size of the EPS header, the title, the output offsets and the
// baseline-table mode.
//
// It is filled by the exported setters, by the converter's settings INI
// file and by the discovery of the pitch and macro folders through
// NIVRA.INI and a fixed list of folders. The object lives for the whole
// load (g_EpsEnv) and is never reset; each setter or settings file changes
// only its own fields.
//
// Texts are ANSI (CP932) as the host gives them; folders end in a separator
// once they have passed the separator rules. An empty text stands for "not
// set". Files are tested and opened through the platform layer, which
// matches names without regard to letter case.
#pragma once

#include <string>

#include "eps_prologue.h"
#include "font_table_entries.h"
#include "pagefile/page_file_place.h"
#include "setup_files.h"

class EpsEnvironment {
public:
    // Paper codes of PAPERSIZE and SetPageSize(paper name).
    enum PaperCode { kPaperNone = 0, kPaperB4 = 1, kPaperA3 = 2, kPaperB3 = 3, kPaperA5 = 4, kPaperB5 = 5 };

    static constexpr const char* kDefaultPitchPath = "PITCH\\";
    static constexpr const char* kDefaultFontTable = "EPSFONT.TBL";

    // Reads the settings INI file: looked for under its name and then along
    // PATH; only its first 2048 bytes count, and a line cut by that limit is
    // dropped. 0, or -1 (with a message box, except when the found file
    // cannot be opened). A name found that is no regular file counts as
    // not found.
    int ReadIniFile(const char* fileName);

    // Discovers the pitch folder once per conversion call; see the .cpp.
    int FindPitchPath();
    // The folder of the macro files when NIVRA.INI names none; empty for the
    // current folder.
    std::string GetMacroPath() const;

    // Home folder (a separator appended unless it ends in one) and font
    // table; unless EpsSetFilePath was called the pitch folder becomes the
    // home folder's "PITCH\" folder. An empty or null home changes neither
    // folder. Mode 1 resp. 2; a null table keeps the stored name and the
    // mode (the table stays where it was looked for).
    int SetEnvPath(const char* home, const char* table);
    int SetOldEnvPath(const char* home, const char* table);
    // The home folder alone, as SetEnvPath; mode and table unchanged.
    void SetHomePath(const char* home);
    // EpsSetFilePath: explicit macro and pitch folders for the rest of the
    // load (a separator appended unless shorter than two characters or
    // ending in a separator or a colon).
    void SetFilePaths(const char* macroDir, const char* pitchDir);

    // "B4" 1, "A3" 2, "B3" 3, "A5" 4, "B5" 5 (exact), anything else 0.
    void SetPaperName(const char* paper);
    void SetPageSize(double widthMm, double heightMm);
    // "%.4f %.4f" of the page size in points, or "595.2756 841.8898" while
    // either size is 0.
    std::string GetPageSizeText() const;
    bool IsB4() const { return m_nPaperCode == kPaperB4; }
    bool IsA3() const { return m_nPaperCode == kPaperA3; }
    int GetPaperCode() const { return m_nPaperCode; }

    // A null title empties it; an empty title makes the header use the EPS
    // file's name.
    void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetOffset(double x, double y) { m_dOffsetX = x, m_dOffsetY = y; }
    double GetOffsetX() const { return m_dOffsetX; }
    double GetOffsetY() const { return m_dOffsetY; }

    // Switches the baseline-table mode on for the rest of the load and
    // stores name; stores file and answers true when it differs from the
    // stored one (or none is stored yet), i.e. when the baseline table must
    // load it.
    bool SetBaseLine(const char* name, const char* file);
    int GetBaseLineMode() const { return m_nBaseLineMode; }
    const std::string& GetBaseLineName() const { return m_strBaseLineName; }
    const std::string& GetBaseLineFile() const { return m_strBaseLineFile; }

    const std::string& GetListFile() const { return m_strListFile; }
    const std::string& GetEpsPath() const { return m_strEpsPath; }
    const std::string& GetMidPath() const { return m_strMidPath; }
    const std::string& GetPitchPath() const { return m_strPitchPath; }
    const std::string& GetFontTableName() const { return m_strFontTable; }
    const std::string& GetHomePath() const { return m_strHomePath; }
    // With a mode set the font table name as stored, else the pitch folder
    // followed by it.
    std::string GetFontTablePath() const;
    int GetEnvMode() const { return m_nEnvMode; }
    bool HasExplicitDirs() const { return m_bExplicitDirs != 0; }
    const std::string& GetExplicitMacroPath() const { return m_strMacroPath; }

    // The files every conversion call reads before its first page, kept
    // between the calls of the load while they stay the same on disk.
    CSetupFiles& GetSetupFiles() const { return m_SetupFiles; }
    // The EPS folders cleared, once each for the load, of the documents
    // that killed conversions left.
    COrphanSweep& GetEpsFolderSweep() const { return m_EpsFolderSweep; }
    // The set-up part of the EPS header as the last page formed it.
    CEpsPrologue& GetPrologue() const { return m_Prologue; }
    // The font table's entries as the last call read them.
    CFontTableEntries& GetFontTableEntries() const { return m_FontTableEntries; }

private:
    int SetEnvPathMode(const char* home, const char* table, int mode);
    void ApplySettingsLine(const std::string& key, const std::string& value);

    std::string m_strListFile;
    std::string m_strEpsPath;
    std::string m_strMidPath;
    std::string m_strPitchPath = kDefaultPitchPath;
    std::string m_strFontTable = kDefaultFontTable;
    std::string m_strHomePath;
    int m_nPaperCode = kPaperNone;
    int m_nEnvMode = 0;
    int m_nBaseLineMode = 0;
    std::string m_strBaseLineName;
    std::string m_strBaseLineFile;
    double m_dPageWidth = 0.0;
    double m_dPageHeight = 0.0;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    int m_bExplicitDirs = 0;
    std::string m_strMacroPath;
    std::string m_strTitle;
    // A cache of what is on disk, not a setting: asking it changes no
    // answer, so the const queries may use it.
    mutable CSetupFiles m_SetupFiles;
    // What the folders held once, not a setting either.
    mutable COrphanSweep m_EpsFolderSweep;
    // Text formed from the settings and the set-up files, kept with what
    // it was made from.
    mutable CEpsPrologue m_Prologue;
    mutable CFontTableEntries m_FontTableEntries;
};

// The settings of the load.
extern EpsEnvironment g_EpsEnv;

// The program folder that NIVRA.INI (Windows folder, section PRG, key
// TORVEXE) names, with a separator appended; empty when it names none.
std::string NivraProgramFolder();
