/*
 * Tests the path helpers: taking a file name, joining a folder with a name or with its last folder
 * and name, changing an extension, adding a trailing separator, resolving a folder and checking
 * that a file exists or opens. Every case table mixes '/' and '\\' as separators. kHyo's second
 * byte equals the backslash, so the cases expect each helper to step over a double-byte character
 * instead of splitting inside it.
 */
#include "util/path_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "表" in CP932: its second byte is 0x5C, the backslash.
const std::string kHyo = "\x95\x5C";

// A name is whatever follows the last separator or drive colon, so "C:x.txt" gives "x.txt" and
// "dir/" an empty name; a lone lead byte at the end stays in the name.
TEST(PathUtil, FileNameWithBothSeparators) {
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {"C:\\dir\\file.txt", "file.txt"},
        {"/a/b/c.eps", "c.eps"},
        {"a\\b/c", "c"},
        {"a/b\\c", "c"},
        {"noseps", "noseps"},
        {"C:x.txt", "x.txt"},
        {"dir/", ""},
        {"", ""},
        {kHyo + ".txt", kHyo + ".txt"},
        {"d\\" + kHyo, kHyo},
        {"\x82", "\x82"},  // a lead byte at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileName(c.path), c.name);
    }
    // The folder is used as given and only the file name of the second path is appended, so no
    // separator is added or removed.
    EXPECT_EQ(JoinDirFname("out/", "C:\\in\\page.txt"), "out/page.txt");
    EXPECT_EQ(JoinDirFname("C:\\out\\", "a/b.eps"), "C:\\out\\b.eps");
    EXPECT_EQ(JoinDirFname("", kHyo), kHyo);
    // The last folder stays: 表示\板.UTF (表's second byte no separator).
    EXPECT_EQ(JoinDirLastFolderFname("out/", "C:\\in\\ABCD\\EFG.UTF"), "out/ABCD\\EFG.UTF");
    EXPECT_EQ(JoinDirLastFolderFname("out/", kHyo + "x\\y.UTF"), "out/" + kHyo + "x\\y.UTF");
    // "a/" is dropped and kHyo kept as the last folder: only the real backslash before "y"
    // separates.
    EXPECT_EQ(JoinDirLastFolderFname("out/", "a/" + kHyo + "\\y"), "out/" + kHyo + "\\y");
    EXPECT_EQ(JoinDirLastFolderFname("out/", "page.UTF"), "out/page.UTF");
}

// ChgExt and ChgExtStr must agree: only a point inside the file name starts the extension, so a
// folder's point is ignored, ".hidden" is all extension, and an empty extension changes nothing.
TEST(PathUtil, ChangesOnlyTheExtensionOfTheFileName) {
    const struct {
        std::string path;
        const char* ext;
        std::string result;
    } cases[] = {
        {"page.txt", "eps", "page.eps"},
        {"page", "eps", "page.eps"},
        {"x.tar.gz", "eps", "x.tar.eps"},
        {"a.b\\c", "eps", "a.b\\c.eps"},  // the point belongs to the folder
        {"a.b/c", "eps", "a.b/c.eps"},
        {"out.v2/p001.txt", "eps", "out.v2/p001.eps"},
        {"dir/.hidden", "eps", "dir/.eps"},
        {"name.", "eps", "name.eps"},
        {"page.txt", "", "page.txt"},
        {kHyo, "eps", kHyo + ".eps"},
        {"", "eps", ".eps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        ChgExt(path, c.ext);
        EXPECT_EQ(path, c.result);
        std::string viaStr = c.path;
        ChgExtStr(viaStr, c.ext);
        EXPECT_EQ(viaStr, c.result);
    }
}

// A '/' is added only when the path ends in neither a separator nor a colon; the cases expect ""
// and the one-letter "a" to stay unchanged.
TEST(PathUtil, AddsASeparatorOnlyWhenMissing) {
    const struct {
        std::string path;
        std::string result;
    } cases[] = {
        {"C:", "C:"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"out/", "out/"},
        {"C:\\dir", "C:\\dir/"},
        {"out", "out/"},
        {"a", "a"},
        {"", ""},
        {kHyo, kHyo + "/"},  // ends in a trail byte 0x5C, not in a separator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        AddBackslashStr(path);
        EXPECT_EQ(path, c.result);
    }
}

}  // namespace

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/scratch_folder.h"

namespace {

// Folders come back absolute with a trailing '/', backslashes as '/', ".." resolved and relative
// paths put under the current folder.
TEST(PathUtil, FolderOfTheAbsolutePath) {
    const std::string here = platform::CurrentFolder();
    const struct {
        std::string path;
        std::string dir;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/"},
        {"/a/b/", "/a/b/"},
        {"\\a\\..\\b\\f.eps", "/b/"},
        {"sub\\file.txt", here + "/sub/"},
        {"file.txt", here + "/"},
        {"/" + kHyo + "/f", "/" + kHyo + "/"},
        {"/" + kHyo, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetDirName(c.path), c.dir);
    }
}

// ChkFileAccess gives 0 when anything, a folder included, exists at the path; ChkFileOpen gives 0
// only for a file it can open; missing, empty and null paths give -1 from both.
TEST(PathUtil, FileAccessAndOpenTests) {
    testing_support::ScratchFolder scratch;
    testing_support::WriteBytes(scratch / "data.txt", "x");
    testing_support::WriteBytes(scratch / "表示.txt", "y");
    const struct {
        std::string path;
        int access, open;
    } cases[] = {
        {scratch / "data.txt", 0, 0},
        {scratch / "DATA.TXT", 0, 0},  // written on Windows in another case
        {scratch / "表示.txt", 0, 0},
        {scratch / "missing.txt", -1, -1},
        {scratch.Path(), 0, -1},  // a folder exists but is no file to read
        {"", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ChkFileAccess(c.path.c_str()), c.access);
        EXPECT_EQ(ChkFileOpen(c.path.c_str()), c.open);
    }
    EXPECT_EQ(ChkFileAccess(nullptr), -1);
    EXPECT_EQ(ChkFileOpen(nullptr), -1);

    // Root ignores permission bits, so the mode-0 file runs only for other users: it exists, yet
    // can't be opened.
    if (::geteuid() != 0) {
        std::string locked = scratch / "locked.txt";
        testing_support::WriteBytes(locked, "z");
        ::chmod(locked.c_str(), 0);
        EXPECT_EQ(ChkFileAccess(locked.c_str()), 0);
        EXPECT_EQ(ChkFileOpen(locked.c_str()), -1);
    }
}

}  // namespace
