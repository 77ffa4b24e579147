// Paths handed to the exported entries. The entries take file names in the
// ANSI code page (CP932), as a Windows host passes them, and the file layer
// turns them back into Linux names (UTF-8). A host on this system holds its
// paths in UTF-8 and converts them here before handing them over.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The ANSI form of a UTF-8 path. False (ansi empty) when the path has no
// exact ANSI form: invalid UTF-8, a character CP932 cannot hold, or one
// whose CP932 form names another character when read back (such as
// U+301C, which comes back as U+FF5E), or a backslash, which the file
// layer reads as a folder separator. Nothing is substituted: such a path
// would name another file.
bool Utf8PathToAnsi(std::string_view utf8Path, std::string& ansi);

}  // namespace platform
