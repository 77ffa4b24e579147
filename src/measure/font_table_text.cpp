/*
 * Cuts a file's text into lines of at most kMaxLine bytes, cutting a longer line after the last
 * whole character of the step's encoding.
 */
#include "measure/font_table_text.h"

#include "platform/codepage.h"

namespace {

constexpr size_t kMaxLine = 511;

// The bytes of line that whole characters fill within kMaxLine.
size_t WholeCharsWithin(const std::string& line, CharStep step) {
    // A two-byte character starting at byte 510 would end past 511, so that line keeps 510 bytes.
    if (step == CharStep::kAnsi) {
        size_t i = 0;
        while (i < line.size()) {
            const size_t len = platform::IsAnsiLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
            if (i + len > kMaxLine) break;
            i += len;
        }
        return i;
    }
    // The loop backs off from byte 511 over UTF-8 continuation bytes, so the cut falls before the
    // character that crosses the limit.
    size_t keep = kMaxLine;
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    return keep;
}

}  // namespace

std::vector<std::string> SplitTableLines(std::string_view text, CharStep step) {
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (GetMemLine(text, line, pos)) {
        if (line.size() > kMaxLine) line.resize(WholeCharsWithin(line, step));
        lines.push_back(line);
    }
    return lines;
}
