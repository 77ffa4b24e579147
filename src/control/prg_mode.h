// The settings object of the engine: the HEADER attributes of the
// definition, the run's arguments and job INI values, the modes and folders
// the host sets, and a few run-time marks. One instance, g_PrgMode, lives for
// the whole load; the clean-up of every run re-initialises it (Reset) and
// the host can clear it further (ResetAll).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "control/log_file.h"
#include "control/out_name_list.h"
#include "recdata/vallist.h"

struct SInfoVal;

// One record of the SetTrgComItem list. Each record owns its successor.
struct TrgComItem {
    TrgComItem() = default;
    ~TrgComItem();
    TrgComItem(const TrgComItem&) = delete;
    TrgComItem& operator=(const TrgComItem&) = delete;

    std::string m_strName;
    double m_dVal[4] = {0.0, 0.0, 0.0, 0.0};   // the first two numbers, a, b
    double m_dWritten = 0.0;                   // written by the line composer
    double m_dInt = 0.0;                       // the int argument
    double m_dLast = 0.0;                      // the last number argument
    uint16_t m_nFlags = 0;
    TrgComItem* m_pNext = nullptr;
};

// Unit letter and factor (millimetres per unit) of POSUNIT, GAPUNIT and
// CSZUNIT; 'M' and 1.0 at load and again after every run.
struct CUnits {
    char m_cCszUnit = 'M';
    char m_cPosUnit = 'M';
    char m_cGapUnit = 'M';
    double m_dCszFactor = 1.0;
    double m_dPosFactor = 1.0;
    double m_dGapFactor = 1.0;
};

class CdbPrgMode : public CdbDefBase {
public:
    CdbPrgMode();
    ~CdbPrgMode() override;

    // One HEADER attribute line; always 0, unknown attributes are ignored.
    int SetAttr(CDefParser* parser) override;
    // The same with the parser's values taken apart: the attribute code,
    // its string value and its split value list.
    int ApplyHeaderAttr(int code, const std::string& text, const std::vector<std::string>& tokens);

    // Frees and clears the run's settings (clean-up of every run), the
    // DICTFILE, HENKEIFILE, JIDORIFILE and CTRLCHAR texts, the units, the
    // folder mode and the low-resolution mark among them; the jidori file
    // goes back to the host's.
    void Reset();
    // Reset, and also the table, the item mode and the folder switch (host's
    // ResetAllValue).
    void ResetAll();

    // Adds one finished page to the output-name list (nothing for a page
    // deleted with -200). 0, or the answer by ERRMODE of a list that cannot
    // be created or written (reported once, naming the list).
    int WriteListLine(const char* pageName, int pageResult);
    // Starts the list anew: closes the open list and deletes the file when
    // it is a regular one (a device, pipe or link of that name stays). A
    // list that names a file the run reads (its definition, a data file, a
    // table) is refused instead: the file stays as it is, and the first
    // line reports the list by ERRMODE.
    void DeleteListFile();
    // A page of the run about to take the list's name refuses the list: the
    // page stays, the list's next line reports it by ERRMODE.
    void RefuseListAt(const std::string& pageName);
    // Renames the finished page file after the head value of the block that
    // ended the page; pageName becomes the new name. A page the writer still
    // holds (g_OutFile.HasPendingPage) takes the new name directly. 0, or -1
    // (reported) when there is no usable name.
    int RenameOutFile(std::string& pageName);
    // The name RenameOutFile gives pageName (newName), touching no file: 0,
    // or -1 (reported) when there is no usable name.
    int RenamedOutName(const std::string& pageName, std::string& newName);
    // 0 and the path of the first photo file that can be opened: dir + name,
    // else dir + each PHSUBDIR folder + '\' + name; -1 when none. A name
    // that would leave those folders (inside false) is found nowhere; path
    // is then formed as for a missing file.
    int SearchPhFile(const char* dir, const char* name, std::string& path, bool inside = true);
    // "MC" into base when option bit 0x40 is set.
    void GetEpsAlign(char base[2]) const;
    // Stores value for the DqvVuskMain name equal to name; 1 when listed.
    int SearchNameVal(const char* name, const char* value);
    // The value stored for a DqvVuskMain name, or null.
    const char* GetNameVal(const char* name) const;

    // Appends one SetTrgComItem record at the end of the list.
    void AddTrgComItem(const char* name, double v1, double v2, double a, double b, int n,
                       double last, int flags);
    // Sets the DqvVuskMain names (the host's count kept in 8 bits).
    void SetOutNames(int n, char** names);

    double m_dOfs[2] = {0.0, 0.0};
    double m_dTextYAdj = 0.0;
    std::string m_pszListFile;
    COutNameList m_pListFile;
    char m_cTPos = 0;
    char m_cEpsBase = 0;
    unsigned char m_cOption = 0;
    char m_cToEps = 0;
    char m_cNullMode = 0;
    char m_cTateBrk = 0;
    char m_cDqvMode = 0;
    char m_cVuskMode = 0;
    CdbDefBase* g_pItemLine = nullptr;            // not owned
    char m_cMkDirMode = 0;
    char m_cApSelect = 0;
    std::string m_pszBmp;
    std::unique_ptr<CValList> m_pPhSubDir;        // keys "0", "1", ...
    std::string m_pszCntlFile;
    int16_t m_nWait = 0;
    std::string m_pszStartTime;
    char m_cDataChk = 0;
    unsigned char m_nFontChg = 0;
    std::string m_pszDataFile;
    std::vector<std::string> m_DefFiles;          // the definition files read
    std::string m_pszFigFile[2];
    std::string m_pszAllFont;
    std::string m_pszSpcFont;
    std::string m_pszSpcFontItem[2];
    std::string m_pszAllColor;
    std::string m_pszBackColor;
    std::string m_pszBackItem;
    std::vector<std::string> m_pszFontChgSrc;
    std::vector<std::string> m_pszFontChgItem;
    std::string m_strRename;
    std::string m_pszKinsokuFile;
    CUnits m_Units;
    char m_cTextBox = 0;
    unsigned char m_nNoLimit = 0;
    char m_cDqvMainMode = 0;
    std::string m_pszFixOutName;
    unsigned char m_nOutNames = 0;
    std::vector<std::string> m_pszNames;
    std::vector<std::string> m_pNameVals;
    int16_t m_nNoItems = 0;
    int16_t m_nTblType = 0;
    std::string m_pszTblName;
    int16_t m_nItemMode = 0;
    std::string m_pszItemModeName;
    SInfoVal* m_pInfoVal = nullptr;               // the host's array
    int m_nInfoVal = 0;
    int m_nInfoPos = 0;
    std::string m_strDictFile;
    std::string m_strHenkeiFile;
    int16_t m_nDebugMode = 0;
    int16_t m_nFileErrBox = 0;
    std::string m_strJidoriFile;                  // the run's: HEADER or the host's
    std::string m_strHostJidoriFile;              // SetJidoriFile, held
    int m_nNotReadin = 0;
    TrgComItem* m_pTrgComItem = nullptr;          // owns the whole list
    std::string m_strLFChar;
    int16_t m_nLFCharSet = 0;
    int16_t m_nKaihiMode = 0;
    int16_t m_nFennicMode = 0;
    int16_t m_nNotSetEpsPath = 0;
    std::string m_strPreCom;
    std::string m_strPostCom;
    int16_t m_nSetFilePath = 0;
    std::string m_strDefDir, m_strTmbDir, m_strOutDir, m_strTblDir, m_strLogDir, m_strJidoriDir;
    int16_t m_nOverflowMark = 0;
    int16_t m_nTtfFlag = 0;
    std::string m_strCtrlChar;
    int16_t m_nLowRes = 0;
    int16_t m_nPitchMode = 0;
    int16_t m_nChkLastChar = 0;
    int m_nPreviewMode = 0;
    // The TRELVAKEI TGL alternation of the layout engine, cleared with the
    // run's settings. (The forced second layout pass is m_nOverflowMark.)
    unsigned char m_nTrelvaToggle = 0;
    // The output of a text item composes its lines again instead of taking
    // those its fit kept: the tests compare the two. Set before a run,
    // cleared with the run's settings.
    bool m_bOutputComposes = false;
};

extern CdbPrgMode g_PrgMode;
