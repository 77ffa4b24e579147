#include "control/prg_mode.h"
#include "control/trg_com_item.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "definition/def_codes.h"
#include "control/error_log.h"
#include "control/run_files.h"
#include "util/number_util.h"
#include "util/path_util.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

CdbPrgMode g_PrgMode;

namespace {

// The decimal value of the leading digits of a text (0 when there are none).
long IntOf(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

double NumberOf(const std::string& text)
{
    return StrToDbl(text);
}

const std::string& Token(const std::vector<std::string>& tokens, size_t i)
{
    static const std::string empty;
    return i < tokens.size() ? tokens[i] : empty;
}

void SetUnit(char& letter, double& factor, const std::string& text)
{
    char c = text.empty() ? '\0' : text[0];
    switch (c) {
    case 'H':
    case 'Q': letter = c; factor = 0.25; break;
    case 'I': letter = c; factor = 25.4; break;
    case 'P': letter = c; factor = 25.4 / 72.0; break;
    default: letter = 'M'; factor = 1.0; break;
    }
}

// Lower-cases the ASCII letters of an ANSI text, stepping over double-byte
// characters whole.
void AnsiToLower(std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (platform::IsAnsiLeadByte(c)) {
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            text[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

TrgComItem::~TrgComItem()
{
    // Iteratively, so that a long list cannot exhaust the stack.
    TrgComItem* next = m_pNext;
    m_pNext = nullptr;
    while (next) {
        TrgComItem* after = next->m_pNext;
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

CdbPrgMode::CdbPrgMode() = default;

CdbPrgMode::~CdbPrgMode()
{
    delete m_pTrgComItem;
}

void CdbPrgMode::Reset()
{
    m_dOfs[0] = m_dOfs[1] = 0.0;
    m_dTextYAdj = 0.0;
    m_pszListFile.clear();
    // The list is the run's report to its user: it is closed, not removed.
    m_pListFile.Close();
    m_cTPos = 0;
    m_cEpsBase = 0;
    m_cOption = 0;
    m_cToEps = 0;
    m_cNullMode = 0;
    m_cTateBrk = 0;
    m_cDqvMode = 0;
    m_cVuskMode = 0;
    g_pItemLine = nullptr;
    m_cApSelect = 0;
    m_pszBmp.clear();
    m_pPhSubDir.reset();
    m_pszCntlFile.clear();
    m_nWait = 0;
    m_pszStartTime.clear();
    m_cDataChk = 0;
    m_nFontChg = 0;
    m_pszDataFile.clear();
    m_DefFiles.clear();
    m_pszFigFile[0].clear();
    m_pszFigFile[1].clear();
    m_pszAllFont.clear();
    m_pszSpcFont.clear();
    m_pszSpcFontItem[0].clear();
    m_pszSpcFontItem[1].clear();
    m_pszAllColor.clear();
    m_pszBackColor.clear();
    m_pszBackItem.clear();
    m_pszFontChgSrc.clear();
    m_pszFontChgItem.clear();
    m_pszKinsokuFile.clear();
    m_cTextBox = 0;
    m_nNoLimit = 0;
    m_cDqvMainMode = 0;
    m_pszFixOutName.clear();
    m_nOutNames = 0;
    m_pszNames.clear();
    m_pNameVals.clear();
    m_nNoItems = 0;
    m_nDebugMode = 0;
    m_nFileErrBox = 0;
    m_nNotReadin = 0;
    delete m_pTrgComItem;
    m_pTrgComItem = nullptr;
    m_strLFChar.clear();
    m_nLFCharSet = 0;
    m_nKaihiMode = 0;
    m_nFennicMode = 0;
    m_nNotSetEpsPath = 0;
    m_nOverflowMark = 0;
    m_nTtfFlag = 0;
    m_nPitchMode = 0;
    m_nChkLastChar = 0;
    m_nPreviewMode = 0;
    m_nTrelvaToggle = 0;
    m_bOutputComposes = false;
    // The dictionary, the character list, the jidori file, the control
    // characters, the units and the folder mode belong to the definition
    // that names them (the folder mode also to the run whose record-made
    // name took a folder): a later definition without them runs as it
    // does in a fresh load. The host's jidori file stays.
    m_strDictFile.clear();
    m_strHenkeiFile.clear();
    m_strJidoriFile = m_strHostJidoriFile;
    m_strCtrlChar.clear();
    m_Units = CUnits();
    m_cMkDirMode = 0;
    // A run is low-resolution only on its own device context.
    m_nLowRes = 0;
}

void CdbPrgMode::ResetAll()
{
    Reset();
    m_nTblType = 0;
    m_pszTblName.clear();
    m_nItemMode = 0;
    m_pszItemModeName.clear();
    m_nSetFilePath = 0;
}

int CdbPrgMode::ApplyHeaderAttr(int code, const std::string& text,
                                const std::vector<std::string>& tokens)
{
    // File names are UTF-8 text of the definition; paths of the engine are
    // in the ANSI code page.
    switch (code) {
    case ATR_KINSOKUFILE: m_pszKinsokuFile = AnsiPath(text); break;
    case ATR_APSELECT: m_cApSelect = static_cast<char>(IntOf(text)); break;
    case ATR_ALLCOLOR: m_pszAllColor = text; break;
    case ATR_BACKCOLOR: m_pszBackColor = text; break;
    case ATR_BACKITEM: m_pszBackItem = text; break;
    case ATR_FONTCHG: {
        m_nFontChg = static_cast<unsigned char>(IntOf(Token(tokens, 0)));
        m_pszFontChgItem.assign(m_nFontChg, std::string());
        m_pszFontChgSrc.assign(m_nFontChg, std::string());
        for (size_t i = 0; i < m_nFontChg; ++i) {
            m_pszFontChgItem[i] = Token(tokens, 2 * i + 1);
            m_pszFontChgSrc[i] = Token(tokens, 2 * i + 2);
        }
        break;
    }
    case ATR_LNFILE: g_OutFile.SetDashFile(AnsiPath(text).c_str()); break;
    case ATR_POSUNIT: SetUnit(m_Units.m_cPosUnit, m_Units.m_dPosFactor, text); break;
    case ATR_GAPUNIT: SetUnit(m_Units.m_cGapUnit, m_Units.m_dGapFactor, text); break;
    case ATR_CSZUNIT: SetUnit(m_Units.m_cCszUnit, m_Units.m_dCszFactor, text); break;
    case ATR_TEXTBOX: m_cTextBox = static_cast<char>(m_cTextBox | IntOf(text)); break;
    case ATR_NOTCHKLIM:
        if (IntOf(text) != 0) m_nNoLimit = 0x11;
        break;
    case ATR_DICTFILE: m_strDictFile = AnsiPath(text); break;
    case ATR_HENKEIFILE: m_strHenkeiFile = AnsiPath(text); break;
    case ATR_JIDORIFILE:
        m_strJidoriFile = m_nSetFilePath == 1 ? JoinDirFname(m_strJidoriDir, AnsiPath(text))
                                              : AnsiPath(text);
        break;
    case ATR_DEBUGMODE: m_nDebugMode = static_cast<int16_t>(IntOf(text)); break;
    case ATR_CTRLCHAR: m_strCtrlChar = text; break;
    case ATR_PITCHMODE: m_nPitchMode = static_cast<int16_t>(IntOf(text)); break;
    case ATR_TPOS:
        if (text == "TL") m_cTPos = 1;
        else if (text == "NOP") m_cTPos = 2;
        break;
    case ATR_POFFSET:
        m_dOfs[0] = NumberOf(Token(tokens, 0));
        m_dOfs[1] = NumberOf(Token(tokens, 1));
        break;
    case ATR_TEXTYPADJ: m_dTextYAdj = NumberOf(text); break;
    case ATR_FILEERR: g_ErrLog.SetFileErrPath(AnsiPath(text).c_str()); break;
    case ATR_LISTFILE: m_pszListFile = AnsiPath(text); break;
    case ATR_ERRMODE: g_ErrLog.m_nErrMode = static_cast<int>(IntOf(text)); break;
    case ATR_EPSBASE:
        if (text == "CLIPBASE") m_cEpsBase = static_cast<char>(m_cEpsBase | 1);
        break;
    case ATR_EPSCNVT: m_cOption = static_cast<unsigned char>(m_cOption | IntOf(text)); break;
    case ATR_TOEPS: m_cToEps = static_cast<char>(IntOf(text)); break;
    case ATR_NULLMODE: m_cNullMode = static_cast<char>(IntOf(text)); break;
    case ATR_FIGFILE:
        m_pszFigFile[0] = AnsiPath(Token(tokens, 0));
        m_pszFigFile[1] = AnsiPath(Token(tokens, 1));
        break;
    case ATR_ERRDSP: g_ErrLog.m_nErrDsp = static_cast<int>(IntOf(text)); break;
    case ATR_WARNINGF:
        g_ErrLog.SetWarnPath(
            (m_nSetFilePath == 1 ? JoinDirFname(m_strLogDir, AnsiPath(text)) : AnsiPath(text))
                .c_str());
        break;
    case ATR_APEXCEPT: m_cMkDirMode = static_cast<char>(IntOf(text)); break;
    case ATR_DXFCHK:
        if (IntOf(text) > 0) m_cDataChk = static_cast<char>(m_cDataChk | 1);
        break;
    case ATR_PHOTOCHK:
        if (IntOf(text) > 0) m_cDataChk = static_cast<char>(m_cDataChk | 2);
        break;
    case ATR_TATEBRK: m_cTateBrk = static_cast<char>(IntOf(text)); break;
    case ATR_ALLFONT: m_pszAllFont = text; break;
    case ATR_SPCFONT:
        m_pszSpcFont = Token(tokens, 0);
        if (tokens.size() >= 2) m_pszSpcFontItem[0] = tokens[1];
        if (tokens.size() >= 3) m_pszSpcFontItem[1] = tokens[2];
        break;
    case ATR_ERRLOG:
        g_ErrLog.SetLogPath(
            (m_nSetFilePath == 1 ? JoinDirFname(m_strLogDir, AnsiPath(text)) : AnsiPath(text))
                .c_str());
        break;
    default: break;
    }
    return 0;
}

int CdbPrgMode::WriteListLine(const char* pageName, int pageResult)
{
    if (m_pszListFile.empty()) return 0;
    // The list is created by its first page, even one that was deleted.
    if (pageResult == kResultPageDeleted) return m_pListFile.Write(m_pszListFile, "");

    std::string_view name = pageName ? pageName : "";
    size_t lastStart = 0;
    size_t prevStart = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (platform::IsAnsiLeadByte(c) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == ':' || c == '/') {
            prevStart = lastStart;
            lastStart = i + 1;
        }
    }
    size_t start = lastStart;
    if (m_cMkDirMode == 2) {
        start = prevStart;
        m_cMkDirMode = 1;
    }
    // The extension is cut from the file name only; a '.' in a folder name
    // is part of the listed text.
    size_t end = name.size();
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot >= lastStart) end = dot;
    std::string line(name.substr(start, end - start));
    line += "\r\n";
    return m_pListFile.Write(m_pszListFile, line);
}

void CdbPrgMode::DeleteListFile()
{
    if (m_pszListFile.empty()) return;
    // A list that names a file the run reads is refused before it takes
    // that file's place.
    if (!RunInputAt(m_pszListFile).empty()) {
        m_pListFile.Refuse(m_pszListFile);
        return;
    }
    // A list still open from an earlier page loop is closed first: writing
    // on through it would put every later line into the removed file.
    m_pListFile.Restart(m_pszListFile);
}

void CdbPrgMode::RefuseListAt(const std::string& pageName)
{
    if (m_pszListFile.empty()) return;
    // Names of other files differ in their last part already.
    const std::string_view page = std::string_view(pageName).substr(FileNamePos(pageName));
    const std::string_view list = std::string_view(m_pszListFile).substr(FileNamePos(m_pszListFile));
    if (!EqualIgnoringCase(std::string(page), std::string(list))) return;
    if (platform::NamesOneFile(pageName, m_pszListFile)) m_pListFile.Refuse(m_pszListFile);
}

int CdbPrgMode::RenamedOutName(const std::string& pageName, std::string& newName)
{
    // The head value comes from record data (UTF-8): only its file-name
    // part is used, so that the page stays in its own folder.
    std::string rename = GetFileName(AnsiPath(m_strRename));
    if (rename.empty() || rename == "." || rename == "..") {
        ExecError(kLevelError, "", "Missing file name for Rename");
        return -1;
    }
    size_t namePos = FileNamePos(pageName);
    if (namePos == 0) {
        newName = rename;
    } else {
        AnsiToLower(rename);
        m_strRename = rename;
        newName = pageName.substr(0, namePos) + rename;
        if (rename.find(".utf") == std::string::npos) newName += ".UTF";
    }
    return 0;
}

int CdbPrgMode::RenameOutFile(std::string& pageName)
{
    std::string newName;
    if (const int r = RenamedOutName(pageName, newName); r != 0) return r;
    if (g_OutFile.HasPendingPage()) {
        // The page is not under its first name yet: it takes the new one
        // at once. When that fails it keeps its first name (the page loop
        // gives it that one), and so does the list.
        if (g_OutFile.PlacePage(newName)) pageName = newName;
        return 0;
    }
    // A page file already on disk is renamed. Names are matched without
    // regard to letter case on disk; a new name that differs from the
    // page's only in case must not remove the page.
    if (!EqualIgnoringCase(newName, pageName)) {
        // Only a regular file of the new name makes way for the page.
        const std::string existing = platform::ResolveExistingPath(newName);
        if (!platform::IsAbsentOrRegularNativeFile(existing)) return 0;
        platform::DeleteFile(newName);
        platform::RenameFile(pageName, newName);
    } else if (newName != pageName) {
        std::rename(NativePath(pageName).c_str(), platform::ToNativePath(newName).c_str());
    }
    pageName = newName;
    return 0;
}

int CdbPrgMode::SearchPhFile(const char* dir, const char* name, std::string& path, bool inside)
{
    std::string folder = dir ? dir : "";
    std::string file = name ? name : "";
    path = folder + file;
    // A link below the folder that leads out of it is not inside.
    if (inside && ChkFileOpen(path.c_str()) == 0 && platform::ResolvesInsideFolder(path, folder))
        return 0;
    if (!m_pPhSubDir) return -1;
    for (int n = 0;; ++n) {
        const std::string* sub = m_pPhSubDir->SearchVal(std::to_string(n));
        if (!sub) return -1;
        const std::string subFolder = folder + *sub + "\\";
        path = subFolder + file;
        if (inside && ChkFileOpen(path.c_str()) == 0 && platform::ResolvesInsideFolder(path, subFolder))
            return 0;
    }
}

void CdbPrgMode::GetEpsAlign(char base[2]) const
{
    if (m_cOption & 0x40) {
        base[0] = 'M';
        base[1] = 'C';
    }
}

int CdbPrgMode::SearchNameVal(const char* name, const char* value)
{
    if (!name) return 0;
    for (size_t i = 0; i < m_pszNames.size(); ++i) {
        if (m_pszNames[i] == name) {
            m_pNameVals[i] = value ? value : "";
            return 1;
        }
    }
    return 0;
}

const char* CdbPrgMode::GetNameVal(const char* name) const
{
    if (!name) return nullptr;
    for (size_t i = 0; i < m_pszNames.size(); ++i) {
        if (m_pszNames[i] == name) return m_pNameVals[i].c_str();
    }
    return nullptr;
}

void CdbPrgMode::SetOutNames(int n, char** names)
{
    m_nOutNames = static_cast<unsigned char>(n);
    m_pszNames.clear();
    m_pNameVals.clear();
    for (int i = 0; i < n; ++i) {
        m_pszNames.emplace_back(names && names[i] ? names[i] : "");
        m_pNameVals.emplace_back();
    }
}

TrgComItem* FindTrgComItem(const std::string& name)
{
    for (TrgComItem* t = g_PrgMode.m_pTrgComItem; t; t = t->m_pNext)
        if (t->m_strName == name) return t;
    return nullptr;
}

void CdbPrgMode::AddTrgComItem(const char* name, double v1, double v2, double a, double b,
                               int n, double last, int flags)
{
    auto* rec = new TrgComItem;
    rec->m_strName = name ? name : "";
    rec->m_dVal[0] = v1;
    rec->m_dVal[1] = v2;
    rec->m_dVal[2] = a;
    rec->m_dVal[3] = b;
    rec->m_dWritten = 0.0;
    rec->m_dInt = static_cast<double>(n);
    rec->m_dLast = last;
    uint16_t word = (a != 0.0 || b != 0.0) ? 1 : 2;
    if (flags != 0) word |= 4;
    if (flags & 0x8) word |= 8;
    word |= static_cast<uint16_t>(flags & 0xF0);
    rec->m_nFlags = word;
    if (!m_pTrgComItem) {
        m_pTrgComItem = rec;
        return;
    }
    TrgComItem* tail = m_pTrgComItem;
    while (tail->m_pNext) tail = tail->m_pNext;
    tail->m_pNext = rec;
}
