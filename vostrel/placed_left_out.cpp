// A placed file that the page does without.
#include "attributes.h"
#include "placed_art.h"

int LeavePlacedFileOut(CAttriButes& reader, int result, std::string_view why) {
    reader.NoteLeftOut(reader.Record().Text(CDrawRecord::kFileName), why);
    return result;
}

std::string_view WhyNoPostScript(const EpsScan& scan) {
    return scan.end <= scan.start ? "is empty" : "has no PostScript head";
}
