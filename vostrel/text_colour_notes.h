// The process colours of the colour lines of text objects. Texts in a row
// mostly take turns between a few colours (a listing's name in colour, the
// lines under it black), and a page has few colours: the last few lines are
// compared first, the colours of lines met before are kept, and a line's
// operator is read only the first time.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class CColourLineNotes {
public:
    // The process colours of the line; fromLine reads them.
    template <class Read>
    unsigned Colours(std::string_view line, Read fromLine) {
        for (const Recent& r : m_Recent)
            if (r.line == line) return r.colours;
        Recent& slot = m_Recent[m_nNext];
        m_nNext = (m_nNext + 1) % m_Recent.size();
        slot.line.assign(line);
        auto known = m_Known.find(slot.line);
        if (known == m_Known.end()) {
            // Bounded: colours that change with every text are not kept for long.
            if (m_Known.size() >= kKept) m_Known.clear();
            known = m_Known.emplace(slot.line, fromLine(line)).first;
        }
        slot.colours = known->second;
        return slot.colours;
    }

private:
    static constexpr std::size_t kKept = 256;
    struct Recent {
        // No colour line is empty, so the empty slots match none.
        std::string line;
        unsigned colours = 0;
    };
    std::array<Recent, 4> m_Recent;
    std::size_t m_nNext = 0;
    std::unordered_map<std::string, unsigned> m_Known;
};
