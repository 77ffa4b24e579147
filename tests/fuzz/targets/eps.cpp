// EPS reader: the bytes after four parameter bytes are an EPS file, read
// whole by PlaceEps (conversion or a reference) and line by line through
// ConvLine in every place mode, with a box size from the parameters. A
// reference is one line; a scale is always a number; in check mode nothing
// at all is written.
#include <cmath>
#include <cstdint>
#include <string>

#include "control/prg_mode.h"
#include "fuzz_input.h"
#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "run_state.h"

namespace {

std::string Written(COutFileVusk& out) {
    out.Flush();
    std::string s;
    out.GetStr(s);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const int mode = in.Byte() & 7;
    const int refMode = in.Byte() % 3;
    const unsigned char option = in.Byte();
    const double box = in.Byte();  // a box of 0 to 255 mm, 0 included
    fuzz::StartRun();
    g_PrgMode.m_cOption = option;
    g_PrgMode.m_cEpsBase = static_cast<char>(mode & 1);
    const std::string path = fuzz::ScratchPath("fuzz.eps");
    fuzz::WriteFile(path, in.Rest());

    COutFileVusk out(1024);
    out.SetStrMode(1);
    out.OpenWrite("page");
    const CDblPoint origin(10, 20);
    const CDblPoint boxSize(box, box / 2);
    {
        CEpsFileVusk eps;
        const int r = eps.PlaceEps(&out, path.c_str(), &boxSize, &origin, refMode);
        const std::string page = Written(out);
        if (refMode != 0 && r == 0) {
            FUZZ_CHECK(page.compare(0, 3, refMode == 1 ? "IN " : "IF ") == 0);
            FUZZ_CHECK(page.find("\r\n") == page.size() - 2);
        }
    }

    // As the placed-figure item reads it, in every place mode.
    Written(out);
    out.SetStrMode(1);
    CEpsFileVusk eps;
    if (eps.OpenEps(path.c_str()) == CEpsFileVusk::kNotOpened) return 0;
    eps.SetOrigin(&origin);
    eps.SetBoxSize(&boxSize);
    eps.SetPlaceMode(mode | CEpsFileVusk::kFitBox);
    std::string line;
    while (eps.ReadEpsLine(line) == 0 && eps.ConvLine(line, &out) != CEpsFileVusk::kEpsEof) {
    }
    eps.FlushText(&out);
    FUZZ_CHECK(std::isfinite(eps.GetScale().x) && std::isfinite(eps.GetScale().y));

    // Check mode: the same file writes nothing.
    Written(out);
    out.SetStrMode(1);
    FUZZ_CHECK(eps.OpenEps(path.c_str()) != CEpsFileVusk::kNotOpened);
    eps.SetCheckOnly(true);
    while (eps.ReadEpsLine(line) == 0 && eps.ConvLine(line, &out) != CEpsFileVusk::kEpsEof) {
    }
    eps.FlushText(&out);
    eps.Close();
    FUZZ_CHECK(Written(out).empty());
    return 0;
}
