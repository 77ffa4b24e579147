#include "eps_environment.h"

#include <array>
#include <string_view>

#include "eps_number.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "settings_lines.h"

EpsEnvironment g_EpsEnv;

namespace {

// Only this much of a settings file is read.
constexpr std::size_t kSettingsBytes = 2048;

// '/' separates folders on this system as '\' does.
bool EndsInSeparator(std::string_view s) {
    char c = platform::LastAnsiSingleByte(s);
    return c == '\\' || c == '/';
}

// Rule A (settings values): a separator unless the value ends in one or in
// a colon.
std::string FolderRuleA(std::string_view v) {
    std::string out(v);
    if (!EndsInSeparator(v) && platform::LastAnsiSingleByte(v) != ':') out += '\\';
    return out;
}

// Rule B (home folders): a separator unless the text ends in one; a colon
// does not count.
std::string FolderRuleB(std::string_view v) {
    std::string out(v);
    if (!EndsInSeparator(v)) out += '\\';
    return out;
}

// Rule C (EpsSetFilePath): as rule A, and texts shorter than two characters
// stay as they are.
std::string FolderRuleC(std::string_view v) {
    if (v.size() < 2) return std::string(v);
    return FolderRuleA(v);
}

int PaperCodeOf(std::string_view paper) {
    static constexpr std::array<std::string_view, 5> kNames = {"B4", "A3", "B3", "A5", "B5"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (paper == kNames[i]) return static_cast<int>(i) + 1;
    return EpsEnvironment::kPaperNone;
}

void ShowError(const std::string& utf8Text) { platform::MessageBoxUtf8(utf8Text, "ERROR!!", platform::kMbOk); }

std::string AnsiForMessage(std::string_view ansi) {
    std::string utf8;
    return platform::AnsiToUtf8(ansi, utf8) ? utf8 : std::string(ansi);
}

}  // namespace

std::string NivraProgramFolder() {
    std::string folder = platform::GetProfileString("PRG", "TORVEXE", "", "NIVRA.INI");
    if (!folder.empty() && !EndsInSeparator(folder)) folder += '\\';
    return folder;
}

int EpsEnvironment::ReadIniFile(const char* fileName) {
    if (!fileName || !*fileName) {
        ShowError("INIファイルが設定されていません");
        return -1;
    }
    std::optional<std::string> found = platform::FindOnSearchPath(fileName);
    // Only a regular file is a settings file: a pipe would hold the call
    // until something writes into it. Anything else is refused as missing.
    if (!found || !platform::RegularFileExists(*found)) {
        ShowError(AnsiForMessage(fileName) + "ファイルが見つかりません");
        return -1;
    }
    platform::File file;
    if (!file.Open(*found, platform::File::kModeRead | platform::File::kShareDenyNone)) return -1;
    // One byte beyond the limit tells whether the last line was cut there.
    std::string bytes(kSettingsBytes + 1, '\0');
    std::size_t got = 0;
    try {
        while (got < bytes.size()) {
            std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
            if (n == 0) break;
            got += n;
        }
    } catch (const platform::FileException&) {
        return -1;
    }
    file.Close();
    bytes.resize(got);
    std::string_view block(bytes);
    if (got > kSettingsBytes) {
        block = block.substr(0, kSettingsBytes);
        // A line running across the limit would be read cut short: it and
        // everything after it stay unread.
        if (!IsSettingsLineEnd(bytes[kSettingsBytes])) {
            std::size_t end = block.size();
            while (end > 0 && !IsSettingsLineEnd(block[end - 1])) --end;
            block = block.substr(0, end);
        }
    }
    std::size_t pos = 0;
    std::string_view raw;
    std::string key, value;
    while (NextRawSettingsLine(block, pos, raw)) {
        std::string line = CleanSettingsLine(raw);
        if (line.empty()) continue;
        SplitSettingsKey(line, key, value);
        ApplySettingsLine(key, value);
    }
    if (m_strFontTable.empty()) m_strFontTable = kDefaultFontTable;
    if (m_strPitchPath.empty()) m_strPitchPath = kDefaultPitchPath;
    return 0;
}

void EpsEnvironment::ApplySettingsLine(const std::string& key, const std::string& value) {
    if (key == "MIDALL") {
        m_strListFile = value;
    } else if (key == "PITCHTBL") {
        m_strFontTable = value;
    } else if (key == "PAPERSIZE") {
        if (int code = PaperCodeOf(value)) m_nPaperCode = code;
    } else if (value.empty()) {
        // An empty folder stays unset rather than becoming the root.
    } else if (key == "BMP") {
        m_strEpsPath = FolderRuleA(value);
    } else if (key == "MID") {
        m_strMidPath = FolderRuleA(value);
    } else if (key == "PITCHPATH") {
        m_strPitchPath = FolderRuleA(value);
    } else if (key == "HOMEPATH") {
        m_strHomePath = FolderRuleA(value);
    }
}

// Without a mode: the program folder of NIVRA.INI (unless EpsSetFilePath
// named the folders) gives the pitch folder; when that does not hold
// "epsfont.tbl", the first of the fixed candidates that does.
int EpsEnvironment::FindPitchPath() {
    if (m_nEnvMode != 0) return 0;
    if (m_bExplicitDirs == 0) {
        std::string program = m_SetupFiles.NivraFolder();
        if (!program.empty()) m_strPitchPath = program + "PITCH\\";
    }
    if (m_SetupFiles.Exists(m_strPitchPath + "epsfont.tbl")) return 0;
    for (const char* candidate : {"pitch\\", "\\trelva\\pitch\\", "\\hulvet\\pitch\\", "\\skavin\\pitch\\"}) {
        if (m_SetupFiles.Exists(std::string(candidate) + "epsfont.tbl")) {
            m_strPitchPath = candidate;
            break;
        }
    }
    return 0;
}

std::string EpsEnvironment::GetMacroPath() const {
    if (m_bExplicitDirs == 1) return m_strMacroPath;
    if (!m_strHomePath.empty()) {
        if (m_SetupFiles.Exists(m_strHomePath + "epsmacro.dat")) return m_strHomePath;
        if (m_SetupFiles.Exists(m_strPitchPath + "epsmacro.dat")) return m_strPitchPath;
    }
    if (m_SetupFiles.Exists("epsmacro.dat")) return std::string();
    for (const char* candidate : {"\\trelva\\", "\\hulvet\\", "\\skavin\\"}) {
        if (m_SetupFiles.Exists(std::string(candidate) + "epsmacro.dat")) return candidate;
    }
    return std::string();
}

// Without a table name (a caller with no table of its own) the font table
// stays as it was set, and where it is looked for with it: the converter's
// own table, not none.
int EpsEnvironment::SetEnvPathMode(const char* home, const char* table, int mode) {
    SetHomePath(home);
    if (!table) return 0;
    m_strFontTable = table;
    m_nEnvMode = mode;
    return 0;
}

int EpsEnvironment::SetEnvPath(const char* home, const char* table) { return SetEnvPathMode(home, table, 1); }

int EpsEnvironment::SetOldEnvPath(const char* home, const char* table) { return SetEnvPathMode(home, table, 2); }

void EpsEnvironment::SetHomePath(const char* home) {
    if (!home || !*home) return;
    m_strHomePath = FolderRuleB(home);
    if (m_bExplicitDirs == 0) m_strPitchPath = m_strHomePath + "PITCH\\";
}

void EpsEnvironment::SetFilePaths(const char* macroDir, const char* pitchDir) {
    m_bExplicitDirs = 1;
    m_strMacroPath = FolderRuleC(macroDir ? macroDir : "");
    m_strPitchPath = FolderRuleC(pitchDir ? pitchDir : "");
}

void EpsEnvironment::SetPaperName(const char* paper) { m_nPaperCode = PaperCodeOf(paper ? paper : ""); }

void EpsEnvironment::SetPageSize(double widthMm, double heightMm) {
    m_dPageWidth = widthMm;
    m_dPageHeight = heightMm;
}

std::string EpsEnvironment::GetPageSizeText() const {
    if (m_dPageWidth == 0.0 || m_dPageHeight == 0.0) return "595.2756 841.8898";
    return FixedDecimals(PagePoints(m_dPageWidth * 72 / 25.4), 4) + " " +
           FixedDecimals(PagePoints(m_dPageHeight * 72 / 25.4), 4);
}

bool EpsEnvironment::SetBaseLine(const char* name, const char* file) {
    m_nBaseLineMode = 1;
    m_strBaseLineName = name ? name : "";
    std::string newFile = file ? file : "";
    if (!m_strBaseLineFile.empty() && m_strBaseLineFile == newFile) return false;
    m_strBaseLineFile = newFile;
    return true;
}

std::string EpsEnvironment::GetFontTablePath() const {
    if (m_nEnvMode == 1 || m_nEnvMode == 2) return m_strFontTable;
    return m_strPitchPath + m_strFontTable;
}
