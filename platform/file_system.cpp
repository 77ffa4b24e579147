/*
 * Maps Windows-style ANSI paths to Linux paths and answers questions about them. A name is
 * converted through the codepage layer and its backslashes become slashes. Where it does not exist
 * as written, it is walked one component at a time, and each missing component is matched without
 * regard to case through FindEntryIgnoringCase. Existence tests, access checks, renames, deletions
 * and folder creation all resolve names this way, while the functions named Native take Linux
 * names as they stand. Paths handed back are converted to ANSI, or left in UTF-8 when that
 * conversion would lose characters.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/codepage.h"
#include "platform/folder_index.h"

namespace platform {
namespace {

// True for any kind of entry; stat follows symbolic links, so a dangling link counts as absent.
bool NativeExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Empty parts are dropped, so "//a///b/" gives {"a","b"} and leading or trailing slashes leave no
// trace; callers put those back themselves.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t start = i;
        while (i < path.size() && path[i] != '/') ++i;
        if (i > start) parts.emplace_back(path.substr(start, i - start));
    }
    return parts;
}

// An empty folder means the current one, so the name stands alone; a folder already ending in '/'
// (as "/" does) gets no second slash.
std::string JoinNative(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + '/' + name;
}

// getcwd fails with ERANGE while the buffer is too short, so the buffer doubles from 4096 bytes
// until the path fits; any other failure gives ".".
std::string NativeCurrentFolder() {
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) return buf.data();
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
}

// Lexical normalisation of a Linux path that starts with '/'.
std::string NormaliseAbsolute(const std::string& path) {
    // ".." drops the last kept part and does nothing at the root, so "/a/../../b/./c/" becomes
    // "/b/c/"; this is purely textual and follows no symbolic link.
    std::vector<std::string> kept;
    for (std::string& part : SplitComponents(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    std::string out;
    for (const std::string& part : kept) {
        out += '/';
        out += part;
    }
    // Only slashes, or a path that climbs back to the root, gives "/"; otherwise a trailing slash
    // of the input is kept.
    if (out.empty()) return "/";
    if (path.back() == '/') out += '/';
    return out;
}

}  // namespace

std::string ToNativePath(std::string_view ansiPath) {
    std::string native = AnsiPathToNative(ansiPath);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// A name with characters the ANSI code page lacks stays in its Linux bytes, which remain usable as
// a path.
std::string NativePathToAnsi(std::string_view nativePath) {
    std::string ansi;
    bool lossy = false;
    if (Utf8ToAnsi(nativePath, ansi, &lossy) && !lossy) return ansi;
    return std::string(nativePath);
}

// Costs one stat when the path exists as written. Otherwise each component is kept as written if
// it exists or is "." or "..", and else replaced by the entry matched in the folder built so far.
std::string MatchExistingPath(const std::string& nativePath) {
    if (nativePath.empty() || NativeExists(nativePath)) return nativePath;
    // An absolute path restarts from "/"; a relative one builds on the current folder, which
    // JoinNative takes as an empty folder.
    std::string current = nativePath.front() == '/' ? "/" : "";
    const std::vector<std::string> parts = SplitComponents(nativePath);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = JoinNative(current, part);
        if (part == "." || part == ".." || NativeExists(candidate)) {
            current = std::move(candidate);
            continue;
        }
        std::string match = FindEntryIgnoringCase(current, part);
        // With /data present, "/Data/new.txt" gives "/data/new.txt"; with no folder matching,
        // "/Nope/x.txt" comes back unchanged.
        if (match.empty()) {
            // A new file in an existing folder keeps its own name; a missing
            // folder leaves the whole path as it was given.
            if (i + 1 < parts.size()) return nativePath;
            match = part;
        }
        current = JoinNative(current, match);
    }
    // SplitComponents dropped the trailing slash, so it is restored when the input had one.
    if (nativePath.back() == '/' && current.back() != '/') current += '/';
    return current;
}

std::string ResolveExistingPath(std::string_view ansiPath) {
    return MatchExistingPath(ToNativePath(ansiPath));
}

// "a/b" gives "a", "/b" gives "/", and a bare name gives an empty string, which callers take as
// the current folder.
std::string NativeFolderOf(const std::string& nativePath) {
    std::size_t slash = nativePath.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : nativePath.substr(0, slash);
}

std::string NativeNameOf(const std::string& nativePath) {
    std::size_t slash = nativePath.rfind('/');
    return slash == std::string::npos ? nativePath : nativePath.substr(slash + 1);
}

// The file name keeps its spelling and only a missing folder is matched: "Docs\New.TXT" with a
// folder "docs" becomes "docs/New.TXT".
std::string ResolveNewFilePath(std::string_view ansiPath) {
    std::string native = ToNativePath(ansiPath);
    std::string folder = NativeFolderOf(native);
    if (folder.empty() || NativeExists(folder)) return native;
    std::string matched = MatchExistingPath(folder);
    return JoinNative(matched, NativeNameOf(native));
}

namespace {

// The state of the file that ansiPath names after case matching; false
// when there is none. A name that exists as written costs one call.
bool StatExisting(std::string_view ansiPath, struct stat& st) {
    const std::string native = ToNativePath(ansiPath);
    if (native.empty()) return false;
    if (::stat(native.c_str(), &st) == 0) return true;
    const std::string matched = MatchExistingPath(native);
    // The second stat runs only when matching changed the name, since the unchanged name has
    // already failed.
    return matched != native && ::stat(matched.c_str(), &st) == 0;
}

}  // namespace

// Both sides are matched for case and then resolved with realpath, so symbolic links and ".." are
// followed before the comparison.
bool ResolvesInsideFolder(std::string_view ansiPath, std::string_view ansiFolder) {
    const auto real = [](const std::string& native) -> std::string {
        char* resolved = ::realpath(native.c_str(), nullptr);
        if (!resolved) return std::string();
        std::string out(resolved);
        std::free(resolved);
        return out;
    };
    const std::string file = real(MatchExistingPath(ToNativePath(ansiPath)));
    // When either side cannot be resolved, as for a file not yet made, the answer is true.
    if (file.empty()) return true;
    const std::string nativeFolder = ansiFolder.empty() ? std::string(".") : ToNativePath(ansiFolder);
    std::string folder = real(MatchExistingPath(nativeFolder));
    if (folder.empty()) return true;
    // The trailing slash makes the prefix test whole-component: "/srv/data" is not inside
    // "/srv/dat", and the folder itself is not inside itself because the file must be longer.
    if (folder.back() != '/') folder += '/';
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

bool FileExists(std::string_view ansiPath) {
    struct stat st;
    return StatExisting(ansiPath, st);
}

bool FolderExists(std::string_view ansiPath) {
    struct stat st;
    return StatExisting(ansiPath, st) && S_ISDIR(st.st_mode);
}

bool RegularFileExists(std::string_view ansiPath) {
    struct stat st;
    return StatExisting(ansiPath, st) && S_ISREG(st.st_mode);
}

// Device and inode are compared, so hard links and differently cased names of one file are equal.
bool SameExistingFile(std::string_view ansiA, std::string_view ansiB) {
    struct stat a, b;
    return StatExisting(ansiA, a) && StatExisting(ansiB, b) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Comparing normalised full paths also catches two spellings of a file that does not exist yet.
bool NamesOneFile(std::string_view ansiA, std::string_view ansiB) {
    if (ansiA.empty() || ansiB.empty()) return false;
    return SameExistingFile(ansiA, ansiB) || FullPath(ansiA) == FullPath(ansiB);
}

// mode 2 asks for writing, 4 for reading, 0 for existence alone; other bits are ignored.
int Access(std::string_view ansiPath, int mode) {
    std::string native = ResolveExistingPath(ansiPath);
    if (native.empty()) return -1;
    int how = F_OK;
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return ::access(native.c_str(), how) == 0 ? 0 : -1;
}

std::string CurrentFolder() { return NativePathToAnsi(NativeCurrentFolder()); }

// "..\x" from /home/u gives "/home/x": relative names are joined to the current folder, then
// normalised without case matching or link resolution.
std::string FullPath(std::string_view ansiPath) {
    std::string native = ToNativePath(ansiPath);
    if (native.empty() || native.front() != '/') {
        std::string base = NativeCurrentFolder();
        native = native.empty() ? base : JoinNative(base, native);
    }
    return NativePathToAnsi(NormaliseAbsolute(native));
}

// A name with a separator is looked up only where it says. A bare name is tried in the current
// folder, then in each PATH entry in order, where an empty entry means the current folder again.
std::optional<std::string> FindOnSearchPath(std::string_view ansiName) {
    if (ansiName.empty()) return std::nullopt;
    if (ToNativePath(ansiName).find('/') != std::string::npos) {
        if (FileExists(ansiName)) return FullPath(ansiName);
        return std::nullopt;
    }
    if (FileExists(ansiName)) return FullPath(ansiName);
    const char* pathVar = std::getenv("PATH");
    if (!pathVar) return std::nullopt;
    std::string_view folders = pathVar;
    while (true) {
        std::size_t colon = folders.find(':');
        std::string folder = NativePathToAnsi(folders.substr(0, colon));
        std::string candidate = folder.empty() ? std::string(ansiName) : folder + '/' + std::string(ansiName);
        if (FileExists(candidate)) return FullPath(candidate);
        if (colon == std::string_view::npos) break;
        folders.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// mkdir's EEXIST counts as success only when the existing entry is a folder.
bool CreateFolder(std::string_view ansiPath) {
    std::string native = ResolveExistingPath(ansiPath);
    if (native.empty()) return false;
    if (::mkdir(native.c_str(), 0777) == 0) return true;
    return errno == EEXIST && FolderExists(ansiPath);
}

bool DeleteFile(std::string_view ansiPath) {
    std::string native = ResolveExistingPath(ansiPath);
    return !native.empty() && ::unlink(native.c_str()) == 0;
}

// The target is matched for case as well, so an entry differing from it only in case is the one
// rename replaces.
bool RenameFile(std::string_view ansiFrom, std::string_view ansiTo) {
    std::string from = ResolveExistingPath(ansiFrom);
    std::string to = ResolveExistingPath(ansiTo);
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool RenameNativeFile(const std::string& nativeFrom, const std::string& nativeTo) {
    return ::rename(nativeFrom.c_str(), nativeTo.c_str()) == 0;
}

// Returns 0 or errno; RENAME_NOREPLACE fails with EEXIST rather than replacing an existing target.
int RenameNativeFileNoReplace(const std::string& nativeFrom, const std::string& nativeTo) {
    return ::renameat2(AT_FDCWD, nativeFrom.c_str(), AT_FDCWD, nativeTo.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

// lstat follows no link, so a symbolic link, even to a regular file, gives false.
bool IsAbsentOrRegularNativeFile(const std::string& nativePath) {
    struct stat st;
    if (::lstat(nativePath.empty() ? "." : nativePath.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool IsRegularFileDescriptor(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteNativeFile(const std::string& nativePath) { return ::unlink(nativePath.c_str()) == 0; }

// True only for an existing folder that the effective ids may write into and search.
bool FolderTakesNewFiles(std::string_view ansiFolder) {
    // The folder as written first: one call where it exists.
    std::string native = ToNativePath(ansiFolder);
    // A name that ends in a separator resolves only to a folder: where the
    // access is granted, the folder exists as written and takes files. Any
    // refusal is looked into below, as every name is.
    if (native.size() > 1 && native.back() == '/' &&
        ::faccessat(AT_FDCWD, native.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    // A name missing as written is matched for case once before giving up.
    struct stat st;
    if (::stat(native.empty() ? "." : native.c_str(), &st) != 0) {
        native = MatchExistingPath(native);
        if (::stat(native.empty() ? "." : native.c_str(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode)) return false;
    // As the file would be created: with the effective ids.
    return ::faccessat(AT_FDCWD, native.empty() ? "." : native.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<std::string> CreateTempFile(std::string_view ansiFolder, std::string_view prefix) {
    std::string nativeFolder = ResolveExistingPath(ansiFolder);
    struct stat st;
    if (::stat(nativeFolder.empty() ? "." : nativeFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }

    std::string pre(prefix.substr(0, std::min<std::size_t>(prefix.size(), 3)));
    // Start at a number that differs between processes and runs, then count
    // up through the whole 16-bit range as the Windows service does.
    unsigned start = static_cast<unsigned>(::getpid()) * 2654435761u ^ static_cast<unsigned>(std::time(nullptr));
    // Up to 65536 numbers wrap through the 16-bit range from start, skipping 0: from 0xFFFE the
    // names use FFFE, FFFF, then 0001.
    for (unsigned i = 0; i < 0x10000; ++i) {
        unsigned unique = (start + i) & 0xFFFF;
        if (unique == 0) continue;
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", unique);
        std::string name = pre + digits + ".TMP";
        std::string native = JoinNative(nativeFolder, ToNativePath(name));
        int fd = ::open(native.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return NativePathToAnsi(native);
        }
        // Any error but a taken name ends the search, since it would recur for every number.
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
