// Definition reading: a layout definition read and resolved as a run reads
// it (SetDef), with macros, WHILE loops and INCLUDE. The input holds the
// definition and up to three further files, separated by lines "@@@"; they
// are "main.def", "inc1.def", "inc2.def" and "inc3.def" in a folder of the
// scratch folder. The run's definition folder is set to that folder, so an
// INCLUDE reaches no file outside it. The first byte chooses whether the
// run names a home folder (bit 0), whether the definition is read from
// memory instead, as the change information's ADDITEM lines are (bit 1),
// and whether STANDARD and TOP items are the layout tests' styled text item
// (bit 2), so that the lines a text item routes to its style and records
// (styles, SPECSTYLE, switches, continuation attributes) are read, resolved
// and copied.
#include <cstdint>
#include <string>

#include "../layout/text/styled_test_item.h"
#include "control/prg_mode.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "fuzz_input.h"
#include "layout/page/cdb_page.h"
#include "orlath.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    std::string_view rest = in.Rest();
    fuzz::StartRun();

    static const std::string folder = [] {
        std::string f = fuzz::ScratchPath("def");
        std::filesystem::create_directories(f);
        return f + "/";
    }();
    static const char* const kNames[] = {"main.def", "inc1.def", "inc2.def", "inc3.def"};
    for (const char* name : kNames) {
        std::size_t end = rest.find("\n@@@\n");
        fuzz::WriteFile(folder + name, rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 5);
    }
    VuskSetFilePath(folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), folder.c_str());

    SetItemFactoryHook((mode & 4) ? &styled::StyledItem::Make : nullptr);
    delete g_pRootPage;
    g_pRootPage = new CdbPage;
    int c = 0;
    if (mode & 2) {
        CatDefTemp registry;
        CDefParser parser;
        parser.SetFileName("ADDITEM");
        parser.SetRootPage(g_pRootPage);
        std::string_view text(reinterpret_cast<const char*>(data), size);
        c = ReadAddItems(&registry, &parser, std::string(text.substr(1)));
        if (c == 0) c = g_pRootPage->SetDefPtr(&registry);
    } else {
        c = SetDef(folder + "main.def", (mode & 1) ? folder.c_str() : "");
    }
    CleanupRun(c);
    SetItemFactoryHook(nullptr);
    return 0;
}
