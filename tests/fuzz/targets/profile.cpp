// INI profile reader: the first line names the section, the second the key,
// one byte the length limit, the rest is the profile file.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    std::string section(in.Line());
    std::string key(in.Line());
    std::size_t limit = in.Byte();
    const std::string path = fuzz::ScratchPath("profile.ini");
    fuzz::WriteFile(path, in.Rest());

    std::string value = platform::GetProfileString(section, key, "default  ", path, limit ? limit : std::string::npos);
    if (limit) FUZZ_CHECK(value.size() <= limit);
    platform::GetProfileInt(section, key, 7, path);
    // The keys the engine asks for in its own profiles.
    platform::GetProfileString("VUSK", "DEBUG", "", path);
    platform::GetProfileInt("Prg", "TORVEXE", 0, path);
    return 0;
}
