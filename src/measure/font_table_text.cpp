#include "measure/font_table_text.h"

#include "util/field_tokenizer.h"

namespace {

constexpr size_t kMaxLine = 511;

}  // namespace

std::vector<std::string> SplitTableLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    size_t pos = 0;
    while (GetMemLine(text, line, pos)) {
        if (line.size() > kMaxLine) {
            size_t keep = kMaxLine;
            while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
            line.resize(keep);
        }
        lines.push_back(line);
    }
    return lines;
}
