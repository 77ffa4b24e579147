#include "eps_follow.h"

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace orlathrun {

EpsFollow::EpsFollow(EpsStep& step, fs::path list, fs::path pageFolder, fs::path epsFolder)
    : m_Step(step),
      m_List(list),
      m_PageFolder(std::move(pageFolder)),
      m_EpsFolder(std::move(epsFolder)),
      m_Follower(std::move(list)),
      m_Records(std::tmpfile())
{
    m_bRecordsKept = m_Records != nullptr;
}

EpsFollow::~EpsFollow()
{
    if (m_Thread.joinable()) Abandon();
}

void EpsFollow::Start()
{
    m_Thread = std::thread([this] { Follow(); });
}

void EpsFollow::Follow()
{
    std::string line;
    while (!m_bStop.load(std::memory_order_relaxed) && m_Follower.NextLine(line)) {
        const std::string name = ListedName(line);
        if (name.empty()) continue;
        Page page;
        Convert(name, m_nPages++, page);
        if (m_bRecordsKept && std::fwrite(&page, sizeof page, 1, m_Records.get()) != 1) m_bRecordsKept = false;
    }
    if (m_bRecordsKept && std::fflush(m_Records.get()) != 0) m_bRecordsKept = false;
}

void EpsFollow::Convert(const std::string& name, std::size_t index, Page& page)
{
    std::string message;
    page.converted = m_Step.ConvertPage(name, m_PageFolder, m_EpsFolder, page.stamp, message);
    std::erase_if(m_Messages, [index](const auto& m) { return m.first == index; });
    if (!message.empty()) m_Messages.emplace_back(index, std::move(message));
}

template <class Each>
void EpsFollow::ForEachPage(Each each)
{
    ListFollower whole(m_List);
    whole.WriterEnded();
    std::string line;
    std::size_t index = 0;
    if (m_bRecordsKept) std::rewind(m_Records.get());
    while (index < m_nPages && whole.NextLine(line)) {
        const std::string name = ListedName(line);
        if (name.empty()) continue;
        Page page;
        if (!m_bRecordsKept || std::fread(&page, sizeof page, 1, m_Records.get()) != 1) {
            page = Page();
            page.known = false;
        }
        each(index++, name, page);
    }
}

int EpsFollow::Finish(int& converted)
{
    m_Follower.WriterEnded();
    if (m_Thread.joinable()) m_Thread.join();
    // A page whose file was replaced or removed after its conversion (or
    // whose record was lost) is converted again.
    std::size_t done = 0;
    ForEachPage([this, &done](std::size_t index, const std::string& name, Page& page) {
        if (!page.known || EpsStep::StampOfPage(name, m_PageFolder) != page.stamp) {
            std::error_code ec;
            if (page.converted || !page.known) fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
            Convert(name, index, page);
        }
        if (page.converted) ++done;
    });
    std::stable_sort(m_Messages.begin(), m_Messages.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : m_Messages) std::fprintf(stderr, "%s\n", m.second.c_str());
    converted = static_cast<int>(done);
    return static_cast<int>(m_nPages - done);
}

void EpsFollow::Abandon()
{
    m_bStop = true;
    m_Follower.WriterEnded();
    if (m_Thread.joinable()) m_Thread.join();
    ForEachPage([this](std::size_t, const std::string& name, const Page& page) {
        std::error_code ec;
        if (page.converted || !page.known) fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
    });
    m_nPages = 0;
    m_Messages.clear();
}

}  // namespace orlathrun
