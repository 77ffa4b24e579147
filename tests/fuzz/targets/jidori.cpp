// Jidori settings and name layouts: a settings file read as a load reads
// it, then a name laid out by its pattern and by the fixed layouts. The
// input is the name type (two bytes), the surname and given-name counts
// (one signed byte each), a line with the surname, a line with the given
// name, and the settings file as stored.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "layout/names/jidori_table.h"
#include "layout/names/name_layouts.h"
#include "run_state.h"
#include "util/char_util.h"

namespace {

// The longest gap text: fifteen ideographic spaces and a code.
constexpr std::size_t kLongestGap = 15 * 3 + 4;

size_t Chars(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); pos += MbCharLen(s, pos)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int type = in.Word();
    const int s = static_cast<std::int8_t>(in.Byte());
    const int g = static_cast<std::int8_t>(in.Byte());
    const std::string_view sur = in.Line();
    const std::string_view giv = in.Line();
    const std::string_view file = in.Rest();
    fuzz::StartRun();

    const std::string path = fuzz::ScratchPath("jidori.txt");
    fuzz::WriteFile(path, file);
    CJidoriTable table;
    FUZZ_CHECK(table.ReadJidoriFile(path) == 0);
    FUZZ_CHECK(table.GetStatus() == CJidoriTable::kRead);

    // Gaps are written between the characters, never a NUL, never more than
    // one gap before each character (and none of the parts' bytes lost).
    const bool partsHoldNul = sur.find('\0') != std::string_view::npos ||
                              giv.find('\0') != std::string_view::npos;
    const size_t bound = sur.size() + giv.size() + (Chars(sur) + Chars(giv) + 1) * kLongestGap;
    for (int t : {type, 50, 60, type & 0x7F}) {
        std::string out;
        FUZZ_CHECK(table.ApplyJidori(t, out, sur, giv, s, g) == 0);
        FUZZ_CHECK(out.size() <= bound);
        if (!partsHoldNul) FUZZ_CHECK(out.find('\0') == std::string::npos);
    }
    std::string out;
    table.ApplyDefault(type, out, sur, giv);
    FUZZ_CHECK(out.size() <= bound);
    if (!partsHoldNul) FUZZ_CHECK(out.find('\0') == std::string::npos);

    // The fixed layouts over the same parts and counts.
    const NameParts name{sur, giv, s, g};
    for (int t : {1, 2, 3, 4, 7, 8, 9}) {
        FUZZ_CHECK(LayoutNameByType(t, out, name) != 0);
        if (!partsHoldNul) FUZZ_CHECK(out.find('\0') == std::string::npos);
        FUZZ_CHECK(out.size() <= 4 * (sur.size() + giv.size()) + 64);
    }
    LayoutOnePart(out, sur, s);
    return 0;
}
