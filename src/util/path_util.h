// Path functions. Paths are text in the ANSI code page (CP932), as the host
// gives them: a double-byte character whose second byte is 0x5C is never
// taken for a separator. Both '\' and '/' separate folders (':' ends a drive
// name); a separator the system adds itself is '/'.
#pragma once

#include <string>
#include <string_view>

// A path written in definition or record text (UTF-8) in the form that
// every path of the engine has (ANSI code page, as the host's paths), so
// that a name in Japanese reaches the disk as written. Characters without
// an ANSI form become a blank; text that is not UTF-8 passes as it stands.
std::string AnsiPath(std::string_view utf8Path);

// Index after the last separator ('\', '/' or ':') of path, 0 when it has
// none.
size_t FileNamePos(std::string_view path);

// The absolute form of path (formed lexically, '/' between folders) cut
// after its last separator.
std::string GetDirName(std::string_view path);

// File name and extension of path: the text after its last separator.
std::string GetFileName(std::string_view path);

// dir followed by the file name of path (dir is expected to end in a
// separator).
std::string JoinDirFname(std::string_view dir, std::string_view path);

// dir followed by the last folder of path and its file name (a\b\c.utf
// gives dir + b\c.utf); as JoinDirFname when path names no folder.
std::string JoinDirLastFolderFname(std::string_view dir, std::string_view path);

// Nothing when ext is empty; else replaces the text after the last '.' of
// the file name by ext, or appends "." and ext when the file name has no
// '.'. A point in a folder name is not an extension: "a.b/c" becomes
// "a.b/c.eps".
void ChgExt(std::string& path, std::string_view ext);
inline void ChgExtStr(std::string& path, std::string_view ext) { ChgExt(path, ext); }

// Appends '/' when path has at least 2 bytes and does not end in a
// separator.
void AddBackslashStr(std::string& path);

// Whether a name taken from record or job data may name a file below an
// output folder: not empty, relative (no leading separator, no drive
// letter), without a ".." component and without a NUL byte -- so it never
// leads outside the folder -- and naming a file, not a folder (its last
// component neither empty nor ".").
bool IsNameInsideFolder(std::string_view name);

// 0 when the file (or folder) named by the UTF-8 path exists, else -1. The
// path goes to the ANSI code page first (its bytes as they stand when it
// does not convert); a name that does not exist as written is looked up
// without regard to letter case.
int ChkFileAccess(const char* utf8Path);

// 0 when the file named by the UTF-8 path can be opened for reading (it is
// closed again), else -1; the path is taken as by ChkFileAccess.
int ChkFileOpen(const char* utf8Path);
