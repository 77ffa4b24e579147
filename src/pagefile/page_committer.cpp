/*
 * Pages go from the run to a worker thread and outcomes come back. Hand stores the page and marks
 * the committer busy. Work takes the page, writes, closes, renames and lists it with the lock
 * released, then stores the outcome and clears busy. Take blocks until busy clears. One mutex
 * guards the page slot, the busy and stop flags and the outcome, and one condition variable wakes
 * both sides.
 */
#include "pagefile/page_committer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// write may take fewer bytes than asked, so the loop goes on from where it stopped. An interrupted
// call is retried; any other error returns false.
bool WriteAll(int fd, const std::string& bytes)
{
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CPageCommitter::~CPageCommitter()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

CPageCommitter::Outcome CPageCommitter::Commit(Page& page)
{
    const bool written = WriteAll(page.fd, page.bytes);
    // A file system that reports a lost write only when the file is
    // closed reports it here.
    const bool closed = ::close(page.fd) == 0;
    page.fd = -1;
    // On either failure the hidden file is removed, so no partial page stays on disk.
    if (!written || !closed) {
        ::unlink(page.temp.c_str());
        return Outcome::kWriteFailed;
    }
    if (std::rename(page.temp.c_str(), page.final.c_str()) != 0) {
        ::unlink(page.temp.c_str());
        return Outcome::kRenameFailed;
    }
    // A failed list write leaves the page already placed under its final name.
    if (page.listFd >= 0 && !WriteAll(page.listFd, page.listLine)) return Outcome::kListFailed;
    return Outcome::kPlaced;
}

void CPageCommitter::Hand(Page page)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Page = std::move(page);
        m_bBusy = true;
        m_Outcome = Outcome::kNone;
    }
    // Started by the first page: a run of no page file starts no thread.
    if (!m_Thread.joinable()) m_Thread = std::thread(&CPageCommitter::Work, this);
    m_Changed.notify_all();
}

CPageCommitter::Outcome CPageCommitter::Take()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [this] { return !m_bBusy; });
    // exchange hands out the outcome once. A second Take with no Hand in between finds busy clear
    // and returns kNone at once.
    return std::exchange(m_Outcome, Outcome::kNone);
}

void CPageCommitter::Work()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        // The page in hand is committed even when the run ends.
        m_Changed.wait(lock, [this] { return m_Page.has_value() || m_bStop; });
        if (!m_Page) return;
        Page page = std::move(*m_Page);
        m_Page.reset();
        // The lock is released during the file work so that Take and the destructor can still take
        // the mutex while the page is written.
        lock.unlock();
        const Outcome outcome = Commit(page);
        lock.lock();
        m_Outcome = outcome;
        m_bBusy = false;
        m_Changed.notify_all();
    }
}
