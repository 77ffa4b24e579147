/*
 * Finds the file-name part of a path by looking for the last '\', ':' or '/', and joins a folder
 * to that part; each ANSI lead byte is stepped over together with the byte after it.
 */
#include "util/path_parts.h"

#include "platform/codepage.h"

size_t LastPathSeparator(std::string_view path)
{
    size_t last = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // Skipping the trail byte keeps a second byte of 0x5C from being read as '\'.
        if (platform::IsAnsiLeadByte(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == ':' || c == '/') last = i;
    }
    return last;
}

std::string_view FileNamePart(std::string_view path)
{
    size_t sep = LastPathSeparator(path);
    return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string JoinDirFileName(std::string_view dir, std::string_view path)
{
    std::string out(dir);
    out += FileNamePart(path);
    return out;
}
