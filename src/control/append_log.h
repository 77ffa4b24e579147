// A log the engine appends to run after run, in the current folder, never
// emptied (the font functions' pitch log and the composer's tume log). Two
// rules serve every such log:
//
// - Lines are collected in memory and appended to the file in large blocks
//   (one open, write and close per block), so that a log written for every
//   measured text does not cost a file operation per line. Every run entry
//   writes out what is collected before it returns, whichever way it
//   returns, so no line is lost when a run ends; what the host's calls log
//   between runs is written within a second or at unload.
// - The log stays bounded: the block that takes the file past kRotateSize
//   is its last, and the file is renamed to NAME.1 (replacing an older
//   one); a file left larger by an earlier run is renamed at the start of
//   a run. At most two files of about that size are ever kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/log_file.h"

class CAppendLog {
public:
    static constexpr std::uint64_t kRotateSize = platform::kLogRotateSize;
    static constexpr std::size_t kBlock = 256 * 1024;

    // The log of file `name` (a name in the current folder); known to
    // StartRun and FlushAll from now on.
    explicit CAppendLog(std::string name);
    // Writes what is collected.
    ~CAppendLog();
    CAppendLog(const CAppendLog&) = delete;
    CAppendLog& operator=(const CAppendLog&) = delete;

    // The collected text, for lines to be built in place; Written after.
    std::string& Text() { return m_strText; }
    void Written()
    {
        if (m_strText.size() >= kBlock) Flush();
    }
    void Append(std::string_view text)
    {
        m_strText.append(text);
        Written();
    }
    // Appends what is collected to the file (and renames the file to
    // NAME.1 when it has passed the bound). Best effort: when the file
    // cannot be opened the text is dropped and nothing is reported.
    void Flush();
    // Renames a file larger than kRotateSize to NAME.1 (after writing out
    // what is collected, so those lines stay with the older file).
    void Rotate();
    const std::string& Name() const { return m_strName; }

    // The start of a run: every log is bounded. The end of a run (and any
    // return of a run entry): every log is written out.
    static void StartRun();
    static void FlushAll();

private:
    std::string m_strName;
    std::string m_strText;
    CAppendLog* m_pNext = nullptr;
};
