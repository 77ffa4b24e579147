// The names the pages of a run took, by the page's identity (its file name
// without the extension), each with the file the page was written to: a
// later page of an identity taken before is refused or sent to the earlier
// page's file, and no other page ever is.
//
// A run of a million records writes tens of thousands of pages, so the
// names are not held in memory: each goes to an unnamed temporary file
// (kept in memory up to its first 64 KB, so that a small run touches no
// disk), and memory holds a table of eight bytes a name, part of the
// identity's hash and where its name lies in that file. A hash found in the
// table is only a candidate: the name it points to is read back and its
// identity compared whole, so two identities of one hash never take each
// other's place. The table grows by adding tables of twice the size beside
// the full ones, never by copying, so that memory never holds two copies
// of it at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TakenPageNames {
public:
    using Hash = uint64_t (*)(std::string_view identity);

    // hash: the identities' hash (the standard one when null; tests give
    // one that collides). storeLimit: the size the temporary file may
    // reach before names are held in memory instead (tests make it small).
    explicit TakenPageNames(Hash hash = nullptr, uint64_t storeLimit = kLocatorLimit);
    ~TakenPageNames();
    TakenPageNames(const TakenPageNames&) = delete;
    TakenPageNames& operator=(const TakenPageNames&) = delete;

    // The file the page of this identity was written to, when an earlier
    // page took it.
    std::optional<std::string> Find(std::string_view identity) const;
    bool Contains(std::string_view identity) const { return Find(identity).has_value(); }
    // Keeps the page's file under its identity, unless that identity is
    // taken already (the earlier page keeps it).
    void Add(std::string_view identity, std::string_view fileName);
    bool empty() const { return m_nCount == 0; }

private:
    // A slot holds the top bits of the hash and the name's place in the
    // store plus one; 0 is an empty slot.
    static constexpr int kLocatorBits = 48;
    static constexpr uint64_t kLocatorLimit = (uint64_t{1} << kLocatorBits) - 1;

    struct Table {
        std::vector<uint64_t> slots;
        size_t used = 0;
    };
    struct Entry {
        std::string identity;
        std::string fileName;
    };

    uint64_t HashOf(std::string_view identity) const;
    bool ReadEntry(uint64_t place, Entry& entry) const;
    bool ReadBytes(uint64_t place, size_t size, std::string& out) const;
    // Appends the name to the store, at m_nOnFile + m_Pending.size().
    void Store(std::string_view identity, std::string_view fileName);
    void Spill();

    Hash m_Hash;
    uint64_t m_nStoreLimit;
    std::vector<Table> m_Tables;
    size_t m_nCount = 0;
    // The store: bytes [0, m_nOnFile) are in the file, the rest in
    // m_Pending. A file that cannot be created or written leaves the rest
    // in memory: slower to grow, never a name lost.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_File{nullptr, &std::fclose};
    uint64_t m_nOnFile = 0;
    std::string m_Pending;
    bool m_bFileFailed = false;
    // Names past the store's limit, held in memory.
    std::unordered_map<std::string, std::string> m_Beyond;
};
