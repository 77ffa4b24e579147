// printInfo.dat: the printer settings a print dialog chose, kept in the
// byte layout of the Windows printing structures the host's files have:
//   1. a DEVMODE of 156 bytes: the device name (32 bytes, NUL-padded) at 0,
//      the driver-extra length (16 bits) at 38, and the fields used here at
//      the offsets of the structure's public description (copies at 54,
//      print quality = x resolution at 58, y resolution at 64, collation at
//      68, the field mask at 40);
//   2. the driver-extra bytes: here "key=value\0" pairs, the destination's
//      full name under "printer-name" and the CUPS options;
//   3. a DEVNAMES block up to the end of its output-port name: the offsets
//      of the driver, device and output-port names (16 bits each) at 0, 2
//      and 4, the default flag at 6, then the names.
// Numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace printinfo {

inline constexpr std::size_t kDevModeSize = 156;
inline constexpr std::size_t kDeviceNameSize = 32;
inline constexpr std::size_t kDriverExtraAt = 38;
inline constexpr std::size_t kMaxDevNames = 256;
inline constexpr const char* kFullNameKey = "printer-name";

// The bytes of printInfo.dat for a setup.
std::string Encode(const platform::PrintSetup& setup);

// The setup that printInfo.dat holds; nothing when the bytes are shorter
// than their parts say or do not fit together.
std::optional<platform::PrintSetup> Decode(std::string_view bytes);

}  // namespace printinfo
