// Pitch files (".pit"): both header layouts, scrambled or plain, read
// directly and through the exported table loader, which takes the widths of
// the fonts of a font table from the pitch file and the spacing table beside
// it. The first byte chooses the half-width file name (bit 0) and the
// loader's flags; the rest is the pitch file as stored.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "measure/font_pitch_map.h"
#include "measure/pit_file.h"
#include "orlath_font.h"
#include "run_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::string_view bytes = in.Rest();
    fuzz::StartRun();  // the pitch log goes to the current folder

    static const std::string table = [] {
        fuzz::WriteFile(fuzz::ScratchPath("spacepit.tbl"), "MINCHO_N,0.25\r\nGOTHIC_N,0.3\r\n");
        std::string path = fuzz::ScratchPath("fonts.tbl");
        fuzz::WriteFile(path, "HANKAKU:!\xB1\r\n12:MINCHO_N,MINCHO,IPAMincho\r\n13:GOTHIC_N,GOTHIC,IPAGothic\r\n"
                              "20:Arial,ARIAL,Arial\r\n14:PGOTHIC_N,PGOTHIC,IPAPGothic\r\n");
        return path;
    }();
    const std::string path = fuzz::ScratchPath((mode & 1) ? "SKPITCH.PIT" : "fonts.pit");
    fuzz::WriteFile(path, bytes);

    CPitFile pit;
    if (pit.Open(path.c_str()) == kPitOk) {
        std::vector<unsigned char> record;
        for (const std::string& name : std::vector<std::string>(pit.Names())) {
            int r = pit.ReadPitch(name.c_str(), record);
            if (r == kPitOk && !record.empty())
                FUZZ_CHECK(static_cast<std::int64_t>(record.size()) == pit.Header().GetRecordSize());
        }
        pit.ReadPitch("no such font", record);
        pit.Close();
    }

    g_FontMap.Reset();
    const int flags = (mode >> 1) & 0x1F;
    if (ReadTable(table.c_str(), path.c_str(), flags) >= 0) {
        double pitch = 0.0;
        for (const char* font : {"12", "13", "20", "MINCHO", "ARIAL"})
            for (char c : {' ', 'A', '~', '!', '\x7F', '\xB1'}) GetPitch(font, c, &pitch, flags & 0x1);
    }
    // The host's way of reading one record: open, read, close.
    if (GetPitchData(path.c_str(), nullptr, nullptr, 1) == 0) {
        GetPitchData(path.c_str(), nullptr, nullptr, 0);
        GetPitchData(path.c_str(), nullptr, nullptr, 2);
    }
    g_FontMap.Reset();
    return 0;
}
