// INI profile reading in place of the Windows private-profile functions.
//
// File format: lines ending in LF, CR LF or CR; a UTF-8 byte-order mark at
// the start is skipped. "[name]" opens a section; "key=value" lines belong
// to the last section opened; lines whose first non-blank character is ';'
// and lines before the first section are ignored. Section and key names
// match without regard to ASCII letter case, with blanks and tabs around
// them ignored. The first section of a name and, inside it, the first line
// of a key count. A value loses its surrounding blanks and tabs and then one
// pair of matching outer quotes ("..." or '...'). A line without '=' gives
// no value. Bytes are not converted: names and values are ANSI text as
// stored in the file.
//
// Where the file is: a name without any folder part ('\' or '/') is taken
// from the Windows folder, as the Windows functions do; any other name is
// a path (relative to the current folder), found as files for reading are
// (platform/file_system.h).
//
// The Windows folder is the folder named by the environment variable
// ORLATH_WINDIR; when it is not set or empty, it is /etc/orlath.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kWindowsFolderVariable = "ORLATH_WINDIR";
inline constexpr const char* kDefaultWindowsFolder = "/etc/orlath";

// The Windows folder as a Linux path (no trailing separator).
std::string WindowsFolder();

// The Linux path under which a profile of that name is read.
std::string ProfilePath(std::string_view ansiFileName);

// As GetPrivateProfileString for one key: the key's value, or defaultValue
// (with its trailing blanks removed) when the file, the section or the key
// is missing or the key has no value. The result holds at most maxLength
// bytes (a buffer of maxLength + 1 bytes), cut before a CP932 lead byte
// that would lose its trail byte.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue, std::string_view ansiFileName,
                             std::size_t maxLength = std::string::npos);

// As GetPrivateProfileInt: defaultValue when the key is missing or its value
// is empty; otherwise the value read as an integer the Windows way: leading
// blanks skipped, an optional sign, a "0x", "0o" or "0b" prefix choosing
// base 16, 8 or 2 (else decimal), digits up to the first that does not
// belong; no digits give 0; the number wraps in 32 bits; only the first 29
// characters of the value are looked at.
int GetProfileInt(std::string_view section, std::string_view key, int defaultValue,
                  std::string_view ansiFileName);

}  // namespace platform
