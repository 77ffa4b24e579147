/*
 * Runs a thread that follows the output-name list and converts each listed page through EpsStep
 * under one mutex, writing a fixed-size Page record per page to an unnamed temporary file in list
 * order. Finish ends the follower, joins the thread, then reads the list and the records back
 * together, converting again each page whose record was lost or whose file's stamp changed, and
 * prints the collected messages in page order. Abandon stops the thread after the page in hand and
 * removes each EPS file the records say may exist. m_nPages counts the pages the thread took, and
 * read-back stops at that count.
 */
#include "eps_follow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace orlathrun {

namespace {

// Whether a new file can be written in folder: an unnamed file, gone again
// at once, with one byte in it. why receives the reason when not.
bool TakesFiles(const fs::path& folder, std::string& why)
{
    // O_TMPFILE makes a file with no name in folder that vanishes on close, so the probe leaves
    // nothing behind.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files says nothing here.
        if (errno == EOPNOTSUPP || errno == EISDIR) return true;
        why = std::strerror(errno);
        return false;
    }
    const bool written = ::write(fd, "\n", 1) == 1;
    if (!written) why = std::strerror(errno);
    ::close(fd);
    return written;
}

}  // namespace

EpsFollow::EpsFollow(EpsStep& step, fs::path list, fs::path pageFolder, fs::path epsFolder)
    : m_Step(step),
      m_List(list),
      m_PageFolder(std::move(pageFolder)),
      m_EpsFolder(std::move(epsFolder)),
      m_Follower(std::move(list)),
      m_Records(std::tmpfile())
{
    // With no temporary file, no record is kept: every page reads back as unknown, and Finish
    // converts it again.
    m_bRecordsKept = m_Records != nullptr;
    struct stat st;
    // FolderGone compares the folder's device and inode with these, so a folder removed and made
    // again under the same path counts as gone.
    if (::stat(m_EpsFolder.c_str(), &st) == 0) {
        m_nFolderDevice = st.st_dev;
        m_nFolderInode = st.st_ino;
    }
}

EpsFollow::~EpsFollow()
{
    if (m_Thread.joinable()) {
        // Abandon ends the follower, so NextLine returns and the thread can finish before the
        // join.
        Abandon();
        m_Thread.join();
    }
}

void EpsFollow::Start()
{
    m_Thread = std::thread([this] { Follow(); });
}

void EpsFollow::Follow()
{
    std::string line;
    while (m_Follower.NextLine(line)) {
        const std::string name = ListedName(line);
        if (name.empty()) continue;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // m_bStop is read under the lock, so no page starts once Abandon holds it.
        if (m_bStop) break;
        Page page;
        Convert(name, m_nPages++, page);
        // One failed write turns records off for the rest of the run, since later records would no
        // longer line up with their pages.
        if (m_bRecordsKept && std::fwrite(&page, sizeof page, 1, m_Records.get()) != 1) m_bRecordsKept = false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The flush lets the reads in ForEachPage see every record written.
    if (m_bRecordsKept && std::fflush(m_Records.get()) != 0) m_bRecordsKept = false;
}

bool EpsFollow::FolderGone()
{
    struct stat st;
    if (::stat(m_EpsFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != m_nFolderDevice ||
        st.st_ino != m_nFolderInode)
        return true;
    return false;
}

bool EpsFollow::FolderUsable()
{
    if (m_bFolderGone) return false;
    if (FolderGone()) {
        m_bFolderGone = true;
        std::fprintf(stderr,
                     "orlath-run: the EPS folder %s is gone (moved or removed while the run went on): "
                     "no page is converted after it went, and it is not made again\n",
                     m_EpsFolder.c_str());
        return false;
    }
    return true;
}

void EpsFollow::Convert(const std::string& name, std::size_t index, Page& page)
{
    // Finish can convert a page a second time, so that page's earlier message is dropped first.
    std::erase_if(m_Messages, [index](const auto& m) { return m.first == index; });
    if (!FolderUsable()) {
        page.converted = Converted::kNo;
        page.stamp = PageStamp();
        return;
    }
    std::string message;
    page.converted = m_Step.ConvertPage(name, m_PageFolder, m_EpsFolder, page.stamp, message);
    // The folder is probed only after a failure, and only until its refusal has been told once.
    if (page.converted == Converted::kNo && !m_bFolderRefusesTold) {
        std::string why;
        // A folder that went is told by FolderUsable, not as refusing files.
        if (!FolderUsable()) return;
        if (!TakesFiles(m_EpsFolder, why)) {
            m_bFolderRefusesTold = true;
            std::fprintf(stderr, "orlath-run: the EPS folder %s takes no files now (%s): its pages are not converted\n",
                         m_EpsFolder.c_str(), why.c_str());
        }
    }
    if (!message.empty()) m_Messages.emplace_back(index, std::move(message));
}

template <class Each>
void EpsFollow::ForEachPage(bool lockEach, Each each)
{
    // A second follower, its writer already ended, reads the whole list without waiting for more
    // lines.
    ListFollower whole(m_List);
    whole.WriterEnded();
    std::string line;
    std::size_t index = 0;
    {
        std::unique_lock<std::mutex> lock(m_Mutex, std::defer_lock);
        if (lockEach) lock.lock();
        // Rewinding makes the first read return the first page's record, matching the list order
        // of the writes.
        if (m_bRecordsKept) std::rewind(m_Records.get());
    }
    while (whole.NextLine(line)) {
        const std::string name = ListedName(line);
        if (name.empty()) continue;
        std::unique_lock<std::mutex> lock(m_Mutex, std::defer_lock);
        if (lockEach) {
            lock.lock();
            if (m_bStop) return;
        }
        // Lines listed after the thread stopped have no record and are skipped.
        if (index >= m_nPages) return;
        Page page;
        if (!m_bRecordsKept || std::fread(&page, sizeof page, 1, m_Records.get()) != 1) {
            page = Page();
            page.known = false;
        }
        if (!each(index++, name, page)) return;
    }
}

EpsFollow::Tally EpsFollow::Finish()
{
    m_Follower.WriterEnded();
    if (m_Thread.joinable()) m_Thread.join();
    {
        // A folder that went after the last page was converted is told too.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_bStop) FolderUsable();
    }
    // A page whose file was replaced or removed after its conversion (or
    // whose record was lost) is converted again.
    Tally tally;
    ForEachPage(true, [this, &tally](std::size_t index, const std::string& name, Page& page) {
        // A page converted at inode 5 and then replaced by a rename to inode 6 has a different
        // stamp, so its old EPS is removed and it is converted again.
        if (!m_bFolderGone && (!page.known || EpsStep::StampOfPage(name, m_PageFolder) != page.stamp)) {
            std::error_code ec;
            // A known kNo page wrote no EPS, so nothing is removed for it.
            if (page.converted != Converted::kNo || !page.known)
                fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
            Convert(name, index, page);
        }
        if (page.converted != Converted::kNo) ++tally.converted;
        if (page.converted == Converted::kWithout) ++tally.without;
        return true;
    });
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The EPS written before the folder went are not in it.
    if (m_bFolderGone) tally = Tally();
    std::stable_sort(m_Messages.begin(), m_Messages.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : m_Messages) std::fprintf(stderr, "%s\n", m.second.c_str());
    // With 10 pages taken and 8 converted, notConverted is 2; after the tally is cleared for a
    // folder that went, it is all 10.
    tally.notConverted = static_cast<int>(m_nPages) - tally.converted;
    return tally;
}

void EpsFollow::Abandon()
{
    // This is set before the lock is taken, so the thread stops at its next check after the page
    // in hand.
    m_bStop = true;
    m_Follower.WriterEnded();
    // The page in hand is finished first.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_bAbandoned) return;
    m_bAbandoned = true;
    // lockEach is false because this call already holds the lock.
    ForEachPage(false, [this](std::size_t, const std::string& name, const Page& page) {
        std::error_code ec;
        if (page.converted != Converted::kNo || !page.known) fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
        return true;
    });
    // With no pages left, a later ForEachPage reads no records.
    m_nPages = 0;
    m_Messages.clear();
}

}  // namespace orlathrun
