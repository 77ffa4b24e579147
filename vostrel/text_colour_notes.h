// The process colours of the colour lines of text objects. A page has few
// colours, and texts in a row take turns between a few of them: the
// colours of a line are read once and kept in a slot chosen by the line's
// bytes, so that a line met again is one comparison away. The room is
// bounded: a line of a new colour takes the slot of an old one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CColourLineNotes {
public:
    // The process colours of the line; fromLine reads them.
    template <class Read>
    unsigned Colours(std::string_view line, Read fromLine) {
        Slot& slot = m_Slots[SlotOf(line)];
        if (!slot.filled || slot.line != line) {
            slot.line.assign(line);
            slot.colours = fromLine(line);
            slot.filled = true;
        }
        return slot.colours;
    }

private:
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        bool filled = false;
        std::string line;
        unsigned colours = 0;
    };
    // FNV-1a over the bytes, folded to a slot.
    static std::size_t SlotOf(std::string_view line) {
        std::uint32_t h = 2166136261u;
        for (const char c : line) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return (h ^ (h >> 16)) % kSlots;
    }
    std::array<Slot, kSlots> m_Slots;
};
