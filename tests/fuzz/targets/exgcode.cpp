// Code-conversion tables: a table file and a text converted through it. The
// first line is the text, the rest the table file.
#include <cstdint>
#include <string>

#include "recdata/exgcodetable.h"
#include "fuzz_input.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string text(in.Line());
    fuzz::StartRun();  // reports go to the error log in the current folder
    const std::string path = fuzz::ScratchPath("exgcode.tbl");
    fuzz::WriteFile(path, in.Rest());

    CExgCodeTable table(path);
    FUZZ_CHECK(table.Load() == 0);
    std::string out;
    table.ConvStr(out, text);
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t len = 0;
        table.Lookup(std::string_view(text).substr(pos), &len);
        FUZZ_CHECK(len <= text.size() - pos);
        pos += len ? len : 1;
    }
    return 0;
}
