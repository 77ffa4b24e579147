// The report functions: each formats one message and hands it to g_ErrLog.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "control/error_log.h"
#include "util/path_util.h"
#include "control/prg_mode.h"
#include "platform/codepage.h"
#include "platform/message_box.h"

namespace {

// Measures the length on a copy of args, because a va_list used up by one vsnprintf cannot be used
// again. It then formats into a buffer one byte longer, for the terminating zero, and cuts that
// byte off. A format error or an empty result (n <= 0) gives an empty string.
std::string FormatV(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// The format attribute lets the compiler check each call's arguments against its printf format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return out;
}

// Null texts are written as empty texts, so no format ever gets a null %s.
const char* Str(const char* s) { return s ? s : ""; }

// The longest head of text of at most max bytes that ends on a whole UTF-8
// character.
std::string_view CutUtf8(std::string_view text, size_t max)
{
    if (text.size() <= max) return text;
    // Steps back over continuation bytes (10xxxxxx) from the first byte past the cut, so a
    // character that straddles max is dropped whole. For example, with "a" followed by a
    // three-byte character and max 2, byte 2 is a continuation, byte 1 is the lead, so end is 1
    // and only "a" is kept.
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

const char* FileKindWord(int kind)
{
    // The four words are converted to the ANSI code page once, on the first call. Kinds 1 to 4
    // pick one of them and any other kind gives an empty word.
    static const std::string words[] = {AnsiText("地図"), AnsiText("写真"), AnsiText("間取り"),
                                        AnsiText("レイアウト")};
    if (kind >= 1 && kind <= 4) return words[kind - 1].c_str();
    return "";
}

}  // namespace

int ErrMsg(int level, const char* text)
{
    // Returns whatever WriteLevel answers for this level.
    return g_ErrLog.WriteLevel(level, Str(text));
}

int ErrMsgF(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return g_ErrLog.WriteLevel(level, text);
}

int ObjectError(const char* objectName, int kind, int level, int errorNo, const char* functionName)
{
    // The kind is written as four hex digits, so kind 26 appears as "001A". A null object name is
    // written as "(null)" rather than as an empty text.
    std::string type = Format("%04X", static_cast<unsigned>(kind));
    return g_ErrLog.WriteLevel(
        level, Format("[Object Error] ObjectName:%s / Type:%s / FunctionName:%s / ErrorNo:%d",
                      objectName ? LogText(objectName).c_str() : "(null)", type.c_str(), Str(functionName),
                      errorNo));
}

int OpenError(int level, const char* what, const char* fileName)
{
    return g_ErrLog.WriteLevel(level,
                               Format("[Open Error] %s / FileName:%s", Str(what), Str(fileName)));
}

int WriteError(int level, const char* what, const char* fileName)
{
    return g_ErrLog.WriteLevel(level,
                               Format("[Write Error] %s / FileName:%s", Str(what), Str(fileName)));
}

int DefineError(const char* defFileName, int lineNo, int code, const char* lineText)
{
    // When CountDefineError declines, nothing is written and the answer is 0.
    if (!g_ErrLog.CountDefineError()) return 0;
    static const std::string format =
        AnsiText("［定義エラー］\t定義ファイル名:%s, 行:%d, コマンド番号:%d, コマンド:%s");
    return ErrMsgF(kLevelDefinition, format.c_str(), Str(defFileName), lineNo, code,
                   Str(lineText));
}

int PointerSetError(const char* objectName, const char* what, const char* refName)
{
    static const std::string format = AnsiText("［ポインタ設定エラー］\tオブジェクト%sの%s:%s");
    return ErrMsgF(1210, format.c_str(), LogText(Str(objectName)).c_str(), Str(what),
                   LogText(Str(refName)).c_str());
}

int ExecError(int level, const char* what, const char* text)
{
    static const std::string overflow = AnsiText("［項目オーバーフロー］レコード番号:%ld, %s:%s");
    static const std::string exec = AnsiText("［実行エラー］レコード番号:%ld, %s:%s");
    long recnum = g_ErrLog.m_Recnum;
    int writeLevel = level;
    const std::string* format = &exec;
    // Both overflow levels take the overflow format. Only kLevelOverflow is lowered to a warning,
    // while kLevelOverflowKeep is written at its own level.
    if (level == kLevelOverflow || level == kLevelOverflowKeep) {
        format = &overflow;
        if (level == kLevelOverflow) writeLevel = kLevelWarning;
    }
    ErrMsgF(writeLevel, format->c_str(), recnum, Str(what), Str(text));
    g_ErrLog.WriteStopFile();
    // A noted error answers 0 after it is logged, whatever the error mode.
    if (level == kLevelNoted) return 0;
    switch (g_ErrLog.m_nErrMode) {
    case kErrModeDeletePage: return kResultPageDeleted;
    case kErrModeKeepPage: return kResultPageKept;
    case kErrModeLogOnly: return 0;
    // An overflow written as a warning answers as one (-99).
    default: return -writeLevel;
    }
}

int FileNotFoundError(const char* what, const char* path, int /*level*/, int kind)
{
    std::string fullPath = Str(path);
    std::string line;
    // Silent mode writes no line, leaving line empty for the message box below.
    if (!g_ErrLog.m_nSilent) {
        if (!g_ErrLog.GetFileErrPath().empty()) {
            static const std::string head = AnsiText("レコード番号=%ld:\t %s%sファイル名=");
            static const std::string tail = AnsiText("%s\tパス名=%s%c");
            line = Format(head.c_str(), static_cast<long>(g_ErrLog.m_Recnum), Str(what),
                          FileKindWord(kind));
            size_t namePos = FileNamePos(fullPath);
            // When the name starts past the start of the path, the byte before it is taken as the
            // separator. For C:\dir\a.jpg with the name at 7, the line gets a.jpg, C:\dir and '\'.
            if (namePos > 0) {
                size_t sep = namePos - 1;
                line += Format(tail.c_str(), fullPath.c_str() + sep + 1,
                               fullPath.substr(0, sep).c_str(), fullPath[sep]);
            } else {
                line += fullPath;
            }
            if (g_ErrLog.IsDataCheckOpen()) g_ErrLog.WriteDataCheckLine(line + "\r\n");
            g_ErrLog.WriteFileErrLine(line + "\r\n");
        } else {
            OpenError(kLevelWarning, what, path);
            line = fullPath;
        }
    }
    if (g_PrgMode.m_nFileErrBox) {
        std::string text;
        // If the conversion to UTF-8 fails, the box shows the raw path instead.
        if (!platform::AnsiToUtf8(line.empty() ? fullPath : line, text)) text = fullPath;
        platform::MessageBoxUtf8(text, "File Not Found!", platform::kMbOk);
        // A shown box answers -1 whatever the error mode.
        return -1;
    }
    switch (g_ErrLog.m_nErrMode) {
    case kErrModeDeletePage: return kResultPageDeleted;
    case kErrModeKeepPage: return kResultPageKept;
    // Error mode 10 answers 0, the same as log-only.
    case 10:
    case kErrModeLogOnly: return 0;
    default: return -1;
    }
}

int DeformWarning(const char* itemText, int n)
{
    // The item text is cut to at most 4000 bytes, on a character boundary.
    std::string_view text = CutUtf8(Str(itemText), 4000);
    return ErrMsgF(kLevelWarning, "[Warning] Deformation[%d] on Item %s", n, LogText(text).c_str());
}

int HasWarningLog()
{
    return g_ErrLog.HasWarnPath() ? 1 : 0;
}

int DataCheckLog(const char* text)
{
    if (g_ErrLog.m_nSilent) return 0;
    // Each text becomes its own CRLF-ended line.
    g_ErrLog.WriteDataCheckLine(std::string(Str(text)) + "\r\n");
    return 0;
}

void CloseDataCheckLog()
{
    g_ErrLog.CloseDataCheck();
}
