#include "print_info_file.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace printinfo {
namespace {

// DEVMODE fields of the public description.
constexpr std::size_t kSpecVersionAt = 32;
constexpr std::size_t kSizeAt = 36;
constexpr std::size_t kFieldsAt = 40;
constexpr std::size_t kCopiesAt = 54;
constexpr std::size_t kPrintQualityAt = 58;
constexpr std::size_t kYResolutionAt = 64;
constexpr std::size_t kCollateAt = 68;
constexpr std::uint16_t kSpecVersion = 0x0401;
// dmFields bits
constexpr std::uint32_t kDmCopies = 0x00000100;
constexpr std::uint32_t kDmPrintQuality = 0x00000400;
constexpr std::uint32_t kDmYResolution = 0x00002000;
constexpr std::uint32_t kDmCollate = 0x00008000;
// DEVNAMES
constexpr std::size_t kDevNamesHeader = 8;
constexpr std::size_t kOutputOffsetAt = 4;
constexpr const char* kDriverName = "CUPS";
constexpr std::size_t kMaxDriverExtra = 0xFFFF;

void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint16_t Get16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::uint32_t Get32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::int16_t ClampShort(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// At most max bytes of a UTF-8 name, cut before a character that would not
// fit whole.
std::string_view CutAtCharacter(std::string_view name, std::size_t max) {
    if (name.size() <= max) return name;
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// Text the file can hold as a name or in a "key=value\0" pair: no control
// bytes (nor the NUL that ends it).
bool IsText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

// A "key=value" entry of the driver-extra bytes: printable, with a key.
bool IsPair(std::string_view entry, std::size_t& eq) {
    eq = entry.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    return IsText(entry);
}

std::size_t PairSize(std::string_view key, std::string_view value) { return key.size() + value.size() + 2; }

// The options the driver-extra bytes hold after the full name: each with a
// key that has no '=' and is not the full name's, and text both sides, as
// many as fit the 16-bit length. Encoding and decoding both apply it, so
// that settings read from a file encode to bytes that read the same.
std::vector<std::pair<std::string, std::string>> OptionsThatFit(
    std::string_view destination, const std::vector<std::pair<std::string, std::string>>& options) {
    std::size_t size = IsText(destination) ? PairSize(kFullNameKey, destination) : 0;
    if (size > kMaxDriverExtra) size = 0;
    std::vector<std::pair<std::string, std::string>> fitting;
    for (const auto& [key, value] : options) {
        if (key.empty() || key.find('=') != std::string::npos || key == kFullNameKey) continue;
        if (!IsText(key) || !IsText(value)) continue;
        if (size + PairSize(key, value) > kMaxDriverExtra) continue;
        size += PairSize(key, value);
        fitting.emplace_back(key, value);
    }
    return fitting;
}

// The NUL-terminated text at offset of the block; nothing when it runs past
// the block's end.
std::optional<std::string_view> NameAt(std::string_view block, std::size_t offset) {
    if (offset < kDevNamesHeader || offset >= block.size()) return std::nullopt;
    const std::size_t end = block.find('\0', offset);
    if (end == std::string_view::npos) return std::nullopt;
    return block.substr(offset, end - offset);
}

}  // namespace

std::string Encode(const platform::PrintSetup& setup) {
    std::string devMode(kDevModeSize, '\0');
    const std::string_view shortName = CutAtCharacter(setup.destination, kDeviceNameSize - 1);
    std::copy(shortName.begin(), shortName.end(), devMode.begin());
    Put16(devMode, kSpecVersionAt, kSpecVersion);
    Put16(devMode, kSizeAt, static_cast<std::uint16_t>(kDevModeSize));
    std::uint32_t fields = kDmCopies | kDmCollate;
    Put16(devMode, kCopiesAt, static_cast<std::uint16_t>(ClampShort(std::max(setup.copies, 1))));
    Put16(devMode, kCollateAt, setup.collate ? 1 : 0);
    if (setup.dpiX > 0 && setup.dpiY > 0) {
        fields |= kDmPrintQuality | kDmYResolution;
        Put16(devMode, kPrintQualityAt, static_cast<std::uint16_t>(ClampShort(setup.dpiX)));
        Put16(devMode, kYResolutionAt, static_cast<std::uint16_t>(ClampShort(setup.dpiY)));
    }
    Put32(devMode, kFieldsAt, fields);

    // The full name first, when the pairs can hold it, then the options.
    std::string extra;
    auto add = [&extra](std::string_view key, std::string_view value) {
        extra.append(key);
        extra += '=';
        extra.append(value);
        extra += '\0';
    };
    if (IsText(setup.destination) && PairSize(kFullNameKey, setup.destination) <= kMaxDriverExtra)
        add(kFullNameKey, setup.destination);
    for (const auto& [key, value] : OptionsThatFit(setup.destination, setup.options)) add(key, value);
    Put16(devMode, kDriverExtraAt, static_cast<std::uint16_t>(extra.size()));

    // DEVNAMES: driver, device (the full name), an empty output port.
    std::string names(kDevNamesHeader, '\0');
    const std::size_t driverAt = names.size();
    names.append(kDriverName);
    names += '\0';
    const std::size_t deviceAt = names.size();
    names.append(CutAtCharacter(setup.destination, kMaxDevNames - kDevNamesHeader - 8 - 2));
    names += '\0';
    const std::size_t outputAt = names.size();
    names += '\0';
    Put16(names, 0, static_cast<std::uint16_t>(driverAt));
    Put16(names, 2, static_cast<std::uint16_t>(deviceAt));
    Put16(names, kOutputOffsetAt, static_cast<std::uint16_t>(outputAt));
    return devMode + extra + names;
}

std::optional<platform::PrintSetup> Decode(std::string_view bytes) {
    if (bytes.size() < kDevModeSize) return std::nullopt;
    const std::string_view devMode = bytes.substr(0, kDevModeSize);
    const std::size_t extraSize = Get16(devMode, kDriverExtraAt);
    if (bytes.size() - kDevModeSize < extraSize) return std::nullopt;
    const std::string_view extra = bytes.substr(kDevModeSize, extraSize);
    const std::string_view rest = bytes.substr(kDevModeSize + extraSize);
    const std::string_view names = rest.substr(0, std::min(rest.size(), kMaxDevNames));
    if (names.size() < kDevNamesHeader) return std::nullopt;
    // Every name the block points at lies inside it, the output port
    // ending in its terminating zero.
    const auto driver = NameAt(names, Get16(names, 0));
    const auto device = NameAt(names, Get16(names, 2));
    const auto output = NameAt(names, Get16(names, kOutputOffsetAt));
    if (!driver || !device || !output) return std::nullopt;

    platform::PrintSetup setup;
    const std::string_view shortName = devMode.substr(0, kDeviceNameSize);
    setup.destination.assign(shortName.substr(0, std::min(shortName.find('\0'), shortName.size())));
    if (!device->empty()) setup.destination.assign(*device);
    const std::uint32_t fields = Get32(devMode, kFieldsAt);
    if (fields & kDmCopies) setup.copies = std::max<int>(static_cast<std::int16_t>(Get16(devMode, kCopiesAt)), 1);
    if (fields & kDmCollate) setup.collate = Get16(devMode, kCollateAt) == 1;
    if ((fields & kDmPrintQuality) && (fields & kDmYResolution)) {
        // Negative print qualities are the draft .. high classes, no dpi.
        const int x = static_cast<std::int16_t>(Get16(devMode, kPrintQualityAt));
        const int y = static_cast<std::int16_t>(Get16(devMode, kYResolutionAt));
        if (x > 0 && y > 0) {
            setup.dpiX = x;
            setup.dpiY = y;
        }
    }
    std::size_t start = 0;
    while (start < extra.size()) {
        std::size_t end = extra.find('\0', start);
        if (end == std::string_view::npos) end = extra.size();
        const std::string_view entry = extra.substr(start, end - start);
        std::size_t eq = 0;
        if (IsPair(entry, eq)) {
            const std::string_view key = entry.substr(0, eq);
            const std::string_view value = entry.substr(eq + 1);
            if (key == kFullNameKey) {
                if (!value.empty()) setup.destination.assign(value);
            } else {
                setup.options.emplace_back(key, value);
            }
        }
        start = end + 1;
    }
    // A destination name with control bytes names no queue, and the file
    // could not hold it again.
    if (setup.destination.empty() || !IsText(setup.destination)) return std::nullopt;
    setup.options = OptionsThatFit(setup.destination, setup.options);
    return setup;
}

}  // namespace printinfo
