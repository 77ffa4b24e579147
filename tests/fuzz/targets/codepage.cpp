// Code-page conversions of the platform layer and of the engine: the input
// is taken as CP932, as UTF-8 and (in byte pairs) as UTF-16.
#include <cstdint>
#include <string>

#include "util/codepage_util.h"
#include "fuzz_input.h"
#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string utf8, ansi, back;
    std::u16string wide;

    platform::AnsiToUtf8(bytes, utf8);
    platform::AnsiToWide(bytes, wide);
    bool lossy = false;
    if (platform::Utf8ToAnsi(bytes, ansi, &lossy)) {
        // What came from valid UTF-8 is valid CP932.
        FUZZ_CHECK(platform::AnsiToUtf8(ansi, back));
    }
    if (platform::Utf8ToWide(bytes, wide)) {
        FUZZ_CHECK(platform::WideToUtf8(wide, back));
        FUZZ_CHECK(back == bytes);
    }

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (platform::WideToUtf8(units, utf8)) {
        FUZZ_CHECK(platform::Utf8ToWide(utf8, wide));
        FUZZ_CHECK(wide == units);
    }
    platform::WideToAnsi(units, ansi, &lossy);

    for (unsigned char c : bytes) platform::IsAnsiLeadByte(c);
    platform::AnsiPathToNative(bytes);

    // The engine's calls, also through their C-string forms.
    Utf8ToWide(bytes, wide);
    Utf8ToAnsi(bytes, ansi);
    Utf8ToAnsi(bytes.c_str(), ansi);
    AnsiToWide(bytes.c_str(), wide);
    int n = AnsiToUtf8(bytes.c_str(), utf8);
    if (n) FUZZ_CHECK(static_cast<std::size_t>(n) == utf8.size() + 1);
    return 0;
}
