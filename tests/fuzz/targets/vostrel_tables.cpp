// The converter's attribute tables: the first byte chooses the font table
// file (CStyleTbl::Load of the rest as a file) or the colour, tint and
// line-type parsers (each line of the rest parsed in turn, into one object,
// as the page-file reader parses attribute values).
#include <cstdint>
#include <string>

#include "attr_tables.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();

    if (choice % 4 == 0) {
        const std::string_view text = in.Rest();
        const std::string path = fuzz::ScratchPath("EPSFONT.TBL");
        fuzz::WriteFile(path, text);
        CStyleTbl table;
        FUZZ_CHECK(table.Load(path) == 0);
        std::size_t entries = 0;
        for (const CTables* e = &table; e; e = e->GetNext()) {
            if (!e->HasName()) continue;
            ++entries;
            FUZZ_CHECK(e->GetName().find_first_of("\r\n:,") == std::string::npos);
            FUZZ_CHECK(static_cast<const CStyleTbl*>(e)->GetText().find_first_of("\r\n:,") == std::string::npos);
        }
        FUZZ_CHECK(entries <= text.size());
        // The chain operations on what was loaded.
        table.FindOrAdd("_X");
        table.MarkUsed("_X");
        std::string name;
        for (CTables* e = table.NextUnmarked(name); e; e = e->GetNext() ? e->GetNext()->NextUnmarked(name) : nullptr) {
        }
        return 0;
    }

    CColorTbl colour;
    CTintTbl tint;
    CLtypeTbl lineType;
    while (!in.Empty()) {
        const std::string_view line = in.Line();
        switch (choice % 4) {
            case 1:
                colour.Parse(line);
                colour.FormatCL();
                colour.FormatFractions();
                colour.IsBlack();
                break;
            case 2:
                tint.Parse(line);
                tint.FormatValue();
                break;
            default: {
                lineType.Parse(line);
                std::string dash = lineType.FormatDash();
                FUZZ_CHECK(dash.front() == '[' && dash.size() >= 5 && dash.compare(dash.size() - 4, 4, "]0 d") == 0);
                break;
            }
        }
    }
    return 0;
}
