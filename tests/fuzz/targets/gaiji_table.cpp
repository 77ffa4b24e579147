// External-character figure table: the first line is a text whose
// characters are recorded, the rest the table file. Every character that
// is recorded comes back whole; placing releases every occurrence.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "layout/text/gaiji_table.h"
#include "run_state.h"
#include "util/char_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t fail = in.Byte();
    const std::string text(in.Line());
    fuzz::StartRun();
    const std::string path = fuzz::ScratchPath("gaiji.tbl");
    fuzz::WriteFile(path, in.Rest());
    g_GaijiTbl.SetFile(path, "fig/");

    std::vector<std::string> recorded;
    int n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = MbCharLen(text, pos);
        const int r = g_GaijiTbl.Record(text.data() + pos, len, static_cast<double>(pos), n++);
        if (r > 0) {
            FUZZ_CHECK(r == static_cast<int>(recorded.size()) + 1);
            recorded.push_back(text.substr(pos, len));
        }
        pos += len;
    }
    // The last one back, then all of them placed.
    if (!recorded.empty()) {
        std::string back;
        FUZZ_CHECK(g_GaijiTbl.TakeLast(back) == 1);
        FUZZ_CHECK(back == recorded.back());
    }
    int calls = 0;
    g_GaijiTbl.PlaceAll(1, 2, "MC", 3, 4, (fail & 1) ? 'T' : 'Y', 0.5, [&](const GaijiFigure& f) {
        ++calls;
        FUZZ_CHECK(f.path.compare(0, 4, "fig/") == 0);
        return (fail & 2) && calls == 2 ? -1 : 0;
    });
    std::string back;
    FUZZ_CHECK(g_GaijiTbl.TakeLast(back) == 0);
    if (fail & 4) g_GaijiTbl.DropFrom(fail >> 3);
    return 0;
}
