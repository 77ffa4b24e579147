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
      m_Follower(std::move(list))
{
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
        m_Pages.emplace_back();
        Convert(name, m_Pages.size() - 1);
    }
}

void EpsFollow::Convert(const std::string& name, std::size_t index)
{
    Page& page = m_Pages[index];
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
    while (index < m_Pages.size() && whole.NextLine(line)) {
        const std::string name = ListedName(line);
        if (!name.empty()) each(index++, name);
    }
}

int EpsFollow::Finish(int& converted)
{
    m_Follower.WriterEnded();
    if (m_Thread.joinable()) m_Thread.join();
    // A page whose file was replaced or removed after its conversion.
    ForEachPage([this](std::size_t index, const std::string& name) {
        Page& page = m_Pages[index];
        if (EpsStep::StampOfPage(name, m_PageFolder) == page.stamp) return;
        std::error_code ec;
        if (page.converted) fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
        Convert(name, index);
    });
    std::stable_sort(m_Messages.begin(), m_Messages.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : m_Messages) std::fprintf(stderr, "%s\n", m.second.c_str());
    converted = static_cast<int>(std::count_if(m_Pages.begin(), m_Pages.end(), [](const Page& p) { return p.converted; }));
    return static_cast<int>(m_Pages.size()) - converted;
}

void EpsFollow::Abandon()
{
    m_bStop = true;
    m_Follower.WriterEnded();
    if (m_Thread.joinable()) m_Thread.join();
    ForEachPage([this](std::size_t index, const std::string& name) {
        std::error_code ec;
        if (m_Pages[index].converted) fs::remove(EpsStep::EpsFileOf(m_EpsFolder, name), ec);
    });
    m_Pages.clear();
    m_Messages.clear();
}

}  // namespace orlathrun
