// Whole pages written into their files on a thread of their own while the
// run lays out the next page. The run keeps a page's bytes in memory and
// creates its hidden file (so that a name that can take no file is refused
// as before); the committer writes the bytes, closes the file and gives it
// its name. One page at a time: the run takes each page's outcome before it
// hands over the next, so pages are named, listed and reported in order.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CPageCommitter {
public:
    struct Page {
        int fd = -1;        // the hidden file, open for writing
        std::string temp;   // its Linux name
        std::string final;  // the Linux name the page takes
        std::string bytes;  // the whole page
        // The line of the output-name list appended right after the page
        // takes its name (a host converts the page once it is listed);
        // listFd -1: none.
        int listFd = -1;
        std::string listLine;
    };
    enum class Outcome {
        kNone,      // no page was handed over
        kPlaced,    // the page stands whole under its name
        kWriteFailed,   // not written whole: the hidden file is removed
        kRenameFailed,  // written, but it could not take its name: removed
        kListFailed,    // placed, but its list line could not be written
    };

    CPageCommitter() = default;
    CPageCommitter(const CPageCommitter&) = delete;
    CPageCommitter& operator=(const CPageCommitter&) = delete;
    // Finishes the page in hand (a page handed over is never left half
    // written), then ends the thread.
    ~CPageCommitter();

    // Hands a page over; the outcome of the page before was taken.
    void Hand(Page page);
    // Waits until the page handed over last is committed; its outcome, once.
    Outcome Take();

    // The committing itself, on the calling thread.
    static Outcome Commit(Page& page);

private:
    void Work();

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::thread m_Thread;
    std::optional<Page> m_Page;  // handed over, not yet taken by the thread
    bool m_bBusy = false;        // a page is handed over and not committed
    bool m_bStop = false;
    Outcome m_Outcome = Outcome::kNone;
};
