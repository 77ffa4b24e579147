// Splitting of the engine's paths. Paths are in the ANSI code page; folders
// are separated by '\' (and ':' after a drive letter) as the definitions and
// hosts write them, or by '/' on this system. The trail byte of a double-byte
// character is never taken for a separator.
#pragma once

#include <string>
#include <string_view>

// Position of the last separator, or npos.
size_t LastPathSeparator(std::string_view path);
// The file-name part: everything after the last separator.
std::string_view FileNamePart(std::string_view path);
// dir (expected to end in a separator) followed by the file-name part of path.
std::string JoinDirFileName(std::string_view dir, std::string_view path);
