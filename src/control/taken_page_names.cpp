#include "control/taken_page_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// The store goes to its file in pieces of this size; a run of fewer pages
// never creates the file.
constexpr size_t kSpillSize = 64 * 1024;
// The first table's slots; each added table has twice the slots of the
// last, which is full at seven eighths.
constexpr size_t kFirstTableSlots = 256;

uint64_t StandardHash(std::string_view identity)
{
    return std::hash<std::string_view>{}(identity);
}

void AppendSize(std::string& out, size_t size)
{
    const auto n = static_cast<uint32_t>(size);
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    out.append(bytes, sizeof n);
}

uint32_t SizeAt(const std::string& bytes, size_t pos)
{
    uint32_t n;
    std::memcpy(&n, bytes.data() + pos, sizeof n);
    return n;
}

}  // namespace

TakenPageNames::TakenPageNames(Hash hash, uint64_t storeLimit)
    : m_Hash(hash ? hash : &StandardHash), m_nStoreLimit(std::min(storeLimit, kLocatorLimit))
{
}

TakenPageNames::~TakenPageNames() = default;

uint64_t TakenPageNames::HashOf(std::string_view identity) const
{
    return m_Hash(identity);
}

std::optional<std::string> TakenPageNames::Find(std::string_view identity) const
{
    if (m_nCount == 0) return std::nullopt;
    if (!m_Beyond.empty()) {
        if (const auto held = m_Beyond.find(std::string(identity)); held != m_Beyond.end()) return held->second;
    }
    const uint64_t hash = HashOf(identity);
    const uint64_t mark = hash >> kLocatorBits;
    Entry entry;
    for (const Table& table : m_Tables) {
        const size_t mask = table.slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const uint64_t slot = table.slots[i];
            if (slot == 0) break;
            if (slot >> kLocatorBits != mark) continue;
            // The same hash: the name itself decides. A name that cannot be
            // read back counts as taken: a page reported that need not have
            // been is better than an earlier page replaced unseen.
            if (!ReadEntry((slot & kLocatorLimit) - 1, entry)) return std::string(identity);
            if (entry.identity == identity) return std::move(entry.fileName);
        }
    }
    return std::nullopt;
}

void TakenPageNames::Add(std::string_view identity, std::string_view fileName)
{
    if (Find(identity)) return;
    const uint64_t place = m_nOnFile + m_Pending.size();
    const uint64_t size = 2 * sizeof(uint32_t) + identity.size() + fileName.size();
    ++m_nCount;
    if (place + size > m_nStoreLimit || identity.size() > UINT32_MAX || fileName.size() > UINT32_MAX) {
        m_Beyond.emplace(identity, fileName);
        return;
    }
    Store(identity, fileName);
    if (m_Tables.empty() || m_Tables.back().used * 8 >= m_Tables.back().slots.size() * 7) {
        const size_t slots = m_Tables.empty() ? kFirstTableSlots : m_Tables.back().slots.size() * 2;
        m_Tables.emplace_back().slots.assign(slots, 0);
    }
    Table& table = m_Tables.back();
    const uint64_t hash = HashOf(identity);
    const size_t mask = table.slots.size() - 1;
    size_t i = hash & mask;
    while (table.slots[i] != 0) i = (i + 1) & mask;
    table.slots[i] = (hash >> kLocatorBits) << kLocatorBits | (place + 1);
    ++table.used;
}

void TakenPageNames::Store(std::string_view identity, std::string_view fileName)
{
    // The pending bytes go to the file before they would outgrow one piece,
    // so that the buffer is taken once at that size and never grows.
    const size_t size = 2 * sizeof(uint32_t) + identity.size() + fileName.size();
    if (m_Pending.size() + size > kSpillSize && !m_Pending.empty() && !m_bFileFailed) Spill();
    if (m_Pending.capacity() < kSpillSize && !m_bFileFailed) m_Pending.reserve(kSpillSize);
    AppendSize(m_Pending, identity.size());
    AppendSize(m_Pending, fileName.size());
    m_Pending.append(identity);
    m_Pending.append(fileName);
}

void TakenPageNames::Spill()
{
    if (!m_File) {
        m_File.reset(std::tmpfile());
        if (!m_File) {
            m_bFileFailed = true;
            return;
        }
        // Programs the run starts (the converter) are not handed the file.
        ::fcntl(fileno(m_File.get()), F_SETFD, FD_CLOEXEC);
    }
    const int fd = fileno(m_File.get());
    size_t written = 0;
    while (written < m_Pending.size()) {
        const ssize_t n = ::write(fd, m_Pending.data() + written, m_Pending.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_bFileFailed = true;
            break;
        }
        written += static_cast<size_t>(n);
    }
    m_nOnFile += written;
    m_Pending.erase(0, written);
}

bool TakenPageNames::ReadBytes(uint64_t place, size_t size, std::string& out) const
{
    if (place + size > m_nOnFile + m_Pending.size()) return false;
    out.resize(size);
    size_t done = 0;
    if (place < m_nOnFile) {
        const size_t fromFile = static_cast<size_t>(std::min<uint64_t>(size, m_nOnFile - place));
        const int fd = fileno(m_File.get());
        while (done < fromFile) {
            const ssize_t n = ::pread(fd, out.data() + done, fromFile - done, static_cast<off_t>(place + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
    }
    if (done < size) m_Pending.copy(out.data() + done, size - done, static_cast<size_t>(place + done - m_nOnFile));
    return true;
}

bool TakenPageNames::ReadEntry(uint64_t place, Entry& entry) const
{
    std::string sizes;
    if (!ReadBytes(place, 2 * sizeof(uint32_t), sizes)) return false;
    const uint32_t identitySize = SizeAt(sizes, 0), nameSize = SizeAt(sizes, sizeof(uint32_t));
    std::string bytes;
    if (!ReadBytes(place + sizes.size(), size_t{identitySize} + nameSize, bytes)) return false;
    entry.identity.assign(bytes, 0, identitySize);
    entry.fileName.assign(bytes, identitySize, nameSize);
    return true;
}
