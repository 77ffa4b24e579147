// The converter's baseline table over any file: the first line of the
// input is a font name, the rest the baseline file, loaded (CBaseLine::Load)
// twice into one table; Find answers the first entry whose name begins the
// font name, and a second file never hides the entries of the first.
#include <cstdint>
#include <string>

#include "base_line_table.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string font(in.Line());
    const std::string path = fuzz::ScratchPath("baseline.txt");
    fuzz::WriteFile(path, in.Rest());

    CBaseLine table;
    FUZZ_CHECK(table.Load(path) == 0);
    double ratio = -1;
    const int found = table.Find(font, ratio);
    FUZZ_CHECK(found == 0 || found == 1);
    FUZZ_CHECK(found == 1 || ratio == 0.0);

    // The answer is the first named entry that begins the font name.
    const CBaseLine* first = nullptr;
    for (CatListVusk* node = table.GetHead(); node; node = node->GetNext()) {
        const auto* entry = static_cast<const CBaseLine*>(node);
        if (entry->GetName().empty()) continue;
        FUZZ_CHECK(entry->GetName().find_first_of("\r\n\x1A") == std::string::npos);
        if (!first && font.compare(0, entry->GetName().size(), entry->GetName()) == 0) first = entry;
    }
    FUZZ_CHECK((first != nullptr) == (found == 1));
    if (first) FUZZ_CHECK(first->GetRatio() == ratio || (ratio != ratio && first->GetRatio() != first->GetRatio()));

    FUZZ_CHECK(table.Load(path) == 0);
    double again = -1;
    FUZZ_CHECK(table.Find(font, again) == found);
    FUZZ_CHECK(again == ratio || (again != again && ratio != ratio));
    return 0;
}
