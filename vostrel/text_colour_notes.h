// The process colours of the colour lines of text objects. A page has few
// colours, and texts in a row take turns between a few of them: the
// colours of a line are read once and kept in a slot chosen by the line's
// bytes, so that a line met again is one comparison away. The room is
// bounded: a line of a new colour takes the slot of an old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
    // The slot of a line from its first and last eight bytes and its
    // length: colour lines differ in their numbers, which these cover.
    static std::size_t SlotOf(std::string_view line) {
        std::uint64_t head = line.size(), tail = 0;
        if (line.size() >= 8) {
            std::memcpy(&tail, line.data() + line.size() - 8, 8);
            std::uint64_t first = 0;
            std::memcpy(&first, line.data(), 8);
            head ^= first;
        } else {
            for (const char c : line) tail = tail << 8 | static_cast<unsigned char>(c);
        }
        const std::uint64_t h = head * 0x9E3779B97F4A7C15ull ^ tail * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(h >> 56) % kSlots;
    }
    // On the heap: the writer's state lives on the stack of the conversion.
    std::vector<Slot> m_Slots = std::vector<Slot>(kSlots);
};
