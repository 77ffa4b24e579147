// Paths and the file system in place of the Windows file services.
//
// Paths that the system receives (definitions, arguments, INI values) are
// text in the ANSI code page (CP932) and may use '\' or '/' between folders.
// They become names of the Linux file system (UTF-8, '/') only here, at the
// boundary. Paths that these functions form and hand back are ANSI text with
// '/' between folders.
//
// Definitions written on Windows name files in any letter case, and Windows
// finds them whatever the case. A path that does not exist as written is
// therefore matched component by component without regard to ASCII letter
// case wherever a file is opened, tested, deleted or renamed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// ANSI path -> Linux path: CP932 to UTF-8, then every '\' becomes '/'.
// The code page is converted first, so a CP932 trail byte 0x5C (as in
// "表") is never taken for a separator. No case matching.
std::string ToNativePath(std::string_view ansiPath);

// Linux path (UTF-8) -> ANSI text. Bytes that do not convert exactly are
// handed back unchanged.
std::string NativePathToAnsi(std::string_view nativePath);

// The Linux path that matches nativePath without regard to ASCII letter
// case, component by component: nativePath itself when it exists; a last
// component that exists in no case keeps its spelling under the matched
// folder (a file about to be created); nativePath when a folder is missing.
// Among several matches the exact spelling wins, else the lowest in byte
// order.
std::string MatchExistingPath(const std::string& nativePath);

// ToNativePath followed by MatchExistingPath: the Linux name under which a
// file named by the system for reading is found.
std::string ResolveExistingPath(std::string_view ansiPath);

// The Linux name under which a file named by the system is created: its own
// name, as written. Only a folder of the path that does not exist as written
// is matched without regard to case (MatchExistingPath), so creating a file
// in an existing folder never reads the folder.
std::string ResolveNewFilePath(std::string_view ansiPath);

// The folder part of a Linux path (without its last '/'; empty for a bare
// name) and its last component.
std::string NativeFolderOf(const std::string& nativePath);
std::string NativeNameOf(const std::string& nativePath);

// Whether a file or folder of that name exists (after case matching).
bool FileExists(std::string_view ansiPath);
bool FolderExists(std::string_view ansiPath);
// Whether the name is a regular file (after case matching): not a folder,
// device, pipe or socket, whose reading could block or never end.
bool RegularFileExists(std::string_view ansiPath);
// Whether a name of the Linux file system holds nothing or a regular file
// (a link is not followed): only such a name may the engine remove or
// replace with a file of its own. A device, pipe, socket, folder or link
// there is someone else's.
bool IsAbsentOrRegularNativeFile(const std::string& nativePath);
// Whether an open file is a regular file.
bool IsRegularFileDescriptor(int fd);
// Whether both names (after case matching) are one existing file: the same
// file of the same file system, whatever links or spellings lead to it.
bool SameExistingFile(std::string_view ansiA, std::string_view ansiB);
// Whether both names lead to one file: one existing file, or, while one of
// them does not exist yet, one absolute path (formed as FullPath does).
bool NamesOneFile(std::string_view ansiA, std::string_view ansiB);

// Whether an existing file (after case matching), its links followed, lies
// below the folder (the current folder when it is empty), its links
// followed as well: a name that a record gives is to stay inside the folder
// it is looked for in, and a link inside that leads out does not. True for
// a path that does not exist (nothing of it can be read) or a folder that
// does not exist (the name cannot be found below it either).
bool ResolvesInsideFolder(std::string_view ansiPath, std::string_view ansiFolder);

// As the C runtime's _access: mode 0 existence, 2 write, 4 read, 6 read and
// write. 0 when allowed, -1 otherwise.
int Access(std::string_view ansiPath, int mode);

// The current folder as ANSI text with '/' separators, without a trailing
// separator (except for the root "/").
std::string CurrentFolder();

// Absolute form of ansiPath, formed lexically (no file system lookup, links
// are not followed): a relative path is put under the current folder, "."
// components and repeated separators are dropped, ".." removes the component
// before it (never above the root). A trailing separator is kept. ANSI text
// with '/' separators.
std::string FullPath(std::string_view ansiPath);

// Looks for a file by name in the current folder and then in the folders of
// the PATH environment variable; a name with a folder part is only tested as
// it stands. The full path of the first hit (FullPath form), or nothing.
std::optional<std::string> FindOnSearchPath(std::string_view ansiName);

// Creates one folder (its parent must exist). True when it was created or
// already exists as a folder.
bool CreateFolder(std::string_view ansiPath);

// Deletes a file; true when it was deleted.
bool DeleteFile(std::string_view ansiPath);

// Renames (moves) a file; an existing target is replaced. True on success.
bool RenameFile(std::string_view ansiFrom, std::string_view ansiTo);

// The same for Linux names as they stand (no code page, no case matching):
// the target is replaced in one step, so a reader of the target sees either
// the old file or the new one whole.
bool RenameNativeFile(const std::string& nativeFrom, const std::string& nativeTo);
// Renames only where nothing holds the target's name: 0 when renamed, else
// the system's error: EEXIST when the name is held, EINVAL where the file
// system cannot rename so (the caller then looks and renames itself).
int RenameNativeFileNoReplace(const std::string& nativeFrom, const std::string& nativeTo);
bool DeleteNativeFile(const std::string& nativePath);

// Whether CreateTempFile could create a file in ansiFolder (the current
// folder when it is empty), asked without creating one: the folder exists
// (after case matching), is a folder, and this process may add entries to
// it. A folder whose file system has no room left for a new entry passes
// and still takes none.
bool FolderTakesNewFiles(std::string_view ansiFolder);

// As the Windows temporary-name service: creates a new empty file named
// <prefix (at most 3 bytes)><4 upper-case hex digits>".TMP" in ansiFolder
// (the current folder when it is empty) and returns its name, the folder
// joined with '/'. Nothing when the folder does not exist or no unique name
// could be created.
std::optional<std::string> CreateTempFile(std::string_view ansiFolder, std::string_view prefix);

}  // namespace platform
