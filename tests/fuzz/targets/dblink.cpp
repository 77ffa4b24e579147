// Record data link: a DBLINKDEF block read through the definition parser
// (macros and WHILE loops included) and the records of its data read as the
// page loop and the blocks read them. The first byte chooses the data source
// (bit 0: a file, else memory) and NULLMODE (bit 1); the definition lines
// run to the first empty line, the data is the rest. Key tables and
// code-conversion tables named by the definition are read from the scratch
// folder ("keys.tbl", "exg.tbl": the next two blank-line-separated parts).
#include <cstdint>
#include <string>

#include "recdata/dblink.h"
#include "definition/def_parser.h"
#include "util/name_list.h"
#include "fuzz_input.h"
#include "run_state.h"

namespace {

// The text up to the next empty line (consumed), or all that is left.
std::string_view Part(std::string_view& rest) {
    std::size_t end = rest.find("\n\n");
    std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    std::string_view rest = in.Rest();
    std::string_view definition = Part(rest);
    fuzz::StartRun();
    g_PrgMode.m_cNullMode = (mode & 2) ? 1 : 0;
    fuzz::WriteFile("keys.tbl", Part(rest));
    fuzz::WriteFile("exg.tbl", Part(rest));
    const std::string_view records = rest;

    CdbDbLink link;
    {
        CDefParser parser;
        parser.SetFileName("fuzz.def");
        parser.PushObj(&link);
        int lineNo = 0;
        while (!definition.empty()) {
            std::size_t end = definition.find('\n');
            parser.SetLine(definition.substr(0, end));
            definition.remove_prefix(end == std::string_view::npos ? definition.size() : end + 1);
            parser.SetLineNo(++lineNo);
            do {
                parser.Step();
            } while (parser.InReplay());
        }
    }

    CNameList files;
    if (mode & 1) {
        fuzz::WriteFile("data.txt", records);
        files.AddName("data.txt");
        if (link.OpenNextData(&files) != 0) return 0;
    } else {
        link.SetText(records);
    }

    std::string name, key, outName;
    const char* value = nullptr;
    int recordCount = 0;
    while (!link.IsEof()) {
        FUZZ_CHECK(++recordCount <= static_cast<int>(records.size()) + 1);
        if (link.IncRecNo()) break;
        int pageNo = 0;
        link.ResetItemCursor();
        int head = link.ReadRecHead(&pageNo);
        if (head != 0 && head != kDbPageEnd) break;
        if (link.HasDefItem()) {
            int k = link.GetDefItemName(key);
            if (k == kDbDataEnd) break;
            // The key reading skipped the record: read on from the next one.
            if (k != 0) continue;
        }
        if (link.HasOutItem()) {
            int o = link.GetOutFileName(outName);
            if (o == kDbDataEnd) break;
            if (o == 0) FUZZ_CHECK(outName.empty() || CdbDbLink::IsSafeOutName(outName));
            if (o != 0) continue;
        }
        link.ResetItemCursor();
        int items = 0;
        while (link.GetNextItem(name, &value)) {
            FUZZ_CHECK(value != nullptr);
            link.ChkItemName(name.c_str());
            FUZZ_CHECK(++items < 100000);
        }
        link.RewindRecord();
        link.ResetItemCursor();
        link.GetNextItem(name, &value);
        link.NextRecord();
    }
    link.CloseData();
    return 0;
}
