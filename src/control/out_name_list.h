// The output-name list of a run (HEADER LISTFILE, job INI MIDALL): one
// line for each page written, read by a host that converts the pages it
// names, while the run goes on or after it. A line is written as a whole,
// at once, and only after its page file stands whole under its name. A list that cannot be created or written is reported (the open or
// write error naming it) and answers by ERRMODE, as a page file would: the
// host must never take a list cut short for the run's whole list. Only a
// name that holds nothing or a regular file is ever removed or written: a
// device, a pipe, a link or a folder under the list's name stays as it is.
#pragma once

#include <string>
#include <string_view>

class COutNameList {
public:
    COutNameList() = default;
    ~COutNameList() { Close(); }
    COutNameList(const COutNameList&) = delete;
    COutNameList& operator=(const COutNameList&) = delete;

    // Starts the list of path anew: the file of that name goes when it is
    // a regular file; any other kind of file is left as it is (and refused
    // when the first line comes).
    void Restart(const std::string& path);
    // Appends bytes to the list of path and hands them to the file,
    // creating the file at the first call. 0, or the answer of the report
    // of a list that cannot be created or written, given once: later bytes
    // are dropped and answer 0.
    int Write(const std::string& path, std::string_view bytes);
    // Refuses the list of path: it names a file the run reads or one of
    // its pages, which it must not replace. The file is not touched; the
    // next Write reports the list as one that cannot be opened and answers
    // by ERRMODE, later ones answer 0.
    void Refuse(const std::string& path);
    // Closes the file; the next Write creates it again.
    void Close();
    bool IsOpen() const { return m_nFd >= 0; }

private:
    bool Create();
    int Fail(bool opening);

    std::string m_strPath;
    int m_nFd = -1;
    bool m_bFailed = false;
    bool m_bRefused = false;
};
