// Line-break prohibition settings: a settings file and the adjustment of a
// break at every offset of a text. The first byte is the mode, the next line
// the text, the rest the settings file.
#include <cstdint>
#include <string>

#include "layout/text/kinsoku.h"
#include "util/char_util.h"
#include "fuzz_input.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int mode = in.Byte();
    const std::string text(in.Line());
    fuzz::StartRun();  // a missing file is reported to the error log
    const std::string path = fuzz::ScratchPath("kinsoku.txt");
    fuzz::WriteFile(path, in.Rest());

    CKinsoku kinsoku;
    kinsoku.SetFile(path);
    // The character boundaries of the text.
    std::string boundary(text.size() + 1, 0);
    for (std::size_t i = 0; i < text.size(); i += MbCharLen(text, i)) boundary[i] = 1;
    boundary[text.size()] = 1;
    for (std::size_t lineStart = 0; lineStart <= text.size(); lineStart += lineStart < text.size() ? MbCharLen(text, lineStart) : 1) {
        for (std::size_t pos = lineStart; pos <= text.size(); pos += pos < text.size() ? MbCharLen(text, pos) : 1) {
            const int r = kinsoku.AdjustBreak(mode, text, pos, lineStart);
            if (r == 0) continue;
            const auto at = static_cast<std::size_t>(r);
            FUZZ_CHECK(at <= text.size() && boundary[at]);
            FUZZ_CHECK(at > lineStart);
            // At most two whole characters from pos, either way.
            int steps = 0;
            for (std::size_t i = std::min(at, pos); i < std::max(at, pos); i += MbCharLen(text, i)) ++steps;
            FUZZ_CHECK(steps <= 2);
        }
        if (lineStart > 64) break;  // keeps a long input quadratic in a small part only
    }
    return 0;
}
