// DXF reader: the pair loop over a file of arbitrary bytes, with a box size
// and an origin from the first two bytes. It always ends, and its scale is
// a positive number.
#include <cmath>
#include <cstdint>
#include <string>

#include "control/prg_mode.h"
#include "fuzz_input.h"
#include "pagefile/dxf_entity.h"
#include "pagefile/out_file_vusk.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const double box = in.Byte();
    const std::uint8_t flags = in.Byte();
    fuzz::StartRun();
    g_PrgMode.m_cDataChk = static_cast<char>(flags & 1);
    g_PrgMode.m_dTextYAdj = (flags >> 1) & 3;
    const std::string path = fuzz::ScratchPath("fuzz.dxf");
    fuzz::WriteFile(path, in.Rest());

    COutFileVusk out(1024);
    out.SetStrMode(1);
    out.OpenWrite("page");
    CBufFileVusk file(1024);
    FUZZ_CHECK(file.OpenRead(path.c_str()));
    CDxfEntity dxf;
    const CDblPoint boxSize(box, box / 3);
    const CDblPoint origin(5, 7);
    dxf.SetBoxSize(&boxSize);
    dxf.SetOrigin(&origin);
    const int r = ConvDxfPairs(file, dxf, &out);
    file.Close();
    FUZZ_CHECK(r == 2 || r == -1);
    FUZZ_CHECK(std::isfinite(dxf.GetScale()) && dxf.GetScale() > 0);
    return 0;
}
