// Reads a run's output-name list while the run writes it: the engine
// appends a line for each page once the page file stands whole, and the
// reader takes only whole lines (up to their line end), waiting for more
// while the run goes on. A list of any length takes no more memory than
// what one read brings.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

namespace orlathrun {

class ListFollower {
public:
    explicit ListFollower(std::filesystem::path list);
    ~ListFollower();
    ListFollower(const ListFollower&) = delete;
    ListFollower& operator=(const ListFollower&) = delete;

    // The writer is done (the run returned): the list is read to its end,
    // a last line without its line end too, and the waiting ends at once.
    // Called from any thread.
    void WriterEnded();

    // The next line of the list, its line end (LF or CR LF) removed; waits
    // while the writer goes on and no whole line is there. False once the
    // writer has ended and the list is read to its end (a list that was
    // never made has no lines).
    bool NextLine(std::string& line);

    // Where the list is now, as its open file tells: the path it has
    // (moved with its folder, it has the new one), ending in " (deleted)"
    // once it was removed. Empty before it was opened.
    std::string WhereNow() const;

private:
    bool Ended();
    // Reads what the file holds past what was read; false when nothing
    // more is there (or the file is not made yet).
    bool ReadMore();

    std::filesystem::path m_List;
    // Set by the reading thread, read by WhereNow from any other.
    std::atomic<int> m_nFd{-1};
    std::string m_strBuffer;
    std::size_t m_nStart = 0;  // the first byte of m_strBuffer not yet taken
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bEnded = false;
};

}  // namespace orlathrun
