// The single-byte characters that a half-width font sets in their
// full-width form, as a set of byte values.
#pragma once

#include <string>
#include <string_view>

#include "util/byte_set.h"

// The set of the last list asked for: the list seldom changes from one run
// of a text to the next, so the set is built only when it does.
class CLastByteSet {
public:
    const CByteSet& Of(std::string_view bytes) {
        if (!m_bBuilt || bytes != m_strBytes) {
            m_strBytes.assign(bytes);
            m_Set = CByteSet();
            for (const char c : bytes) m_Set.Add(static_cast<unsigned char>(c));
            m_bBuilt = true;
        }
        return m_Set;
    }

private:
    bool m_bBuilt = false;
    std::string m_strBytes;
    CByteSet m_Set;
};
