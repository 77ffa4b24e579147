// The converter's settings: the first byte chooses between the settings
// INI file (ReadIniFile on the rest as a file) and the line rule of the
// settings and list files with the key rule (on the rest as bytes).
#include <cstdint>
#include <string>

#include "eps_environment.h"
#include "fuzz_input.h"
#include "platform/message_box.h"
#include "settings_lines.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0' || c == 0x1A; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void Quiet(const char*, const char*, unsigned) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t choice = in.Byte();
    const std::string_view rest = in.Rest();
    platform::SetMessageSink(Quiet);

    if (choice & 1) {
        const std::string path = fuzz::ScratchPath("vostrel.ini");
        fuzz::WriteFile(path, rest);
        EpsEnvironment env;
        if (choice & 2) env.SetEnvPath("/home/", "t.tbl");
        FUZZ_CHECK(env.ReadIniFile(path.c_str()) == 0);
        FUZZ_CHECK(!env.GetFontTableName().empty());
        FUZZ_CHECK(!env.GetPitchPath().empty());
        FUZZ_CHECK(!env.GetFontTablePath().empty());
        FUZZ_CHECK(env.GetPaperCode() >= 0 && env.GetPaperCode() <= 5);
        env.GetPageSizeText();
        return 0;
    }

    std::size_t pos = 0;
    std::string_view raw;
    std::string key, value;
    std::size_t lines = 0;
    while (NextRawSettingsLine(rest, pos, raw)) {
        FUZZ_CHECK(!raw.empty() && ++lines <= rest.size());
        for (char c : raw) FUZZ_CHECK(!IsLineEnd(c));
        std::string line = CleanSettingsLine(raw);
        if (line.empty()) continue;
        FUZZ_CHECK(!IsBlank(line.front()) && !IsBlank(line.back()));
        FUZZ_CHECK(line.find("//") == std::string::npos);
        SplitSettingsKey(line, key, value);
        for (char c : key) FUZZ_CHECK(c != '=' && !IsBlank(c));
        if (!value.empty()) FUZZ_CHECK(!IsBlank(value.front()) && !IsBlank(value.back()));
    }
    FUZZ_CHECK(pos <= rest.size());
    return 0;
}
