// Room for the lines of one text object: kept from one object to the next
// (it only grows), so that forming the lines is plain copying without a
// check of a string's length and capacity for every piece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class CTextLineRoom {
public:
    void Clear() { m_nSize = 0; }
    // The line and CR LF, as every line of the body ends.
    void Line(std::string_view line) {
        Reserve(line.size() + 2);
        char* at = m_pBytes.get() + m_nSize;
        if (!line.empty()) std::memcpy(at, line.data(), line.size());
        at[line.size()] = '\r';
        at[line.size() + 1] = '\n';
        m_nSize += line.size() + 2;
    }
    // Bytes as they stand.
    void Append(std::string_view bytes) {
        if (bytes.empty()) return;
        Reserve(bytes.size());
        std::memcpy(m_pBytes.get() + m_nSize, bytes.data(), bytes.size());
        m_nSize += bytes.size();
    }
    std::string_view View() const { return {m_pBytes.get(), m_nSize}; }

private:
    void Reserve(std::size_t more) {
        if (m_nCapacity - m_nSize < more) Grow(more);
    }
    void Grow(std::size_t more) {
        const std::size_t capacity = std::max(m_nCapacity * 2, m_nSize + more + 1024);
        std::unique_ptr<char[]> bytes(new char[capacity]);
        if (m_nSize != 0) std::memcpy(bytes.get(), m_pBytes.get(), m_nSize);
        m_pBytes = std::move(bytes);
        m_nCapacity = capacity;
    }

    std::unique_ptr<char[]> m_pBytes;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity = 0;
};
