// "TTFPITCH.ptb", the cache of the widths that the operating system's font
// metrics give for the faces of a TrueType font table: 128-byte records of
// a face name (32 bytes, NUL-padded), the widths of 0x20..0x7E in 1/128 em
// (95 bytes) and a 0 byte. Faces missing from the cache are measured
// through the device context and appended.
#pragma once

#include "platform/file.h"

#include "orlath_dc.h"

#include <cstdio>
#include <map>
#include <string>

struct CFontPitchEntry;

constexpr size_t kWidthRecordSize = 128;
constexpr size_t kWidthRecordName = 32;
constexpr size_t kWidthRecordWidths = 95;

// Fills the widths of every entry of g_FontMap from the cache at path (an
// ANSI path, '\' or '/' between folders), measuring and appending the
// faces it lacks when hdc is given. 0, or -2 when the cache cannot be
// opened or created, or when something other than a regular file stands
// at its name (a pipe, a device, a folder, a link: never read or written).
int ReadWidthCache(HDC hdc, const char* path);

// Measures entry's face through hdc into its widths and appends a record to
// cache unless appended already holds the face (which then receives it).
// False when the face is not installed or cannot be measured.
bool MeasureCacheWidths(HDC hdc, CFontPitchEntry& entry, platform::File& cache,
                        std::map<std::string, std::string>& appended);
