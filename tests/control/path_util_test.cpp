/*
 * Checks the path helpers on paths that mix backslashes and slashes and that hold CP932
 * double-byte characters whose trail byte is 0x5C. Each test walks a table of cases under
 * SCOPED_TRACE, so a failing row names its input path.
 */
#include "control/path_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "表" in CP932: its second byte is 0x5C, the backslash.
const std::string kHyo = "\x95\x5C";

// The name starts after the last separator of either kind or after a drive colon, so "dir/" gives
// an empty name. The 0x5C trail byte of kHyo is stepped over, so "d\\" + kHyo yields kHyo alone.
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
    // The folder is kept as given, with its own separator, and only the file name of the second
    // path is joined to it.
    EXPECT_EQ(JoinDirFname("out/", "C:\\in\\page.txt"), "out/page.txt");
    EXPECT_EQ(JoinDirFname("C:\\out\\", "a/b.eps"), "C:\\out\\b.eps");
    EXPECT_EQ(JoinDirFname("", kHyo), kHyo);
}

// ChgExt and ChgExtStr must agree. Only a point inside the file name starts an extension: "a.b\\c"
// gets ".eps" appended, "dir/.hidden" becomes "dir/.eps", and an empty extension leaves the path
// unchanged.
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

// A path that ends in either separator, a drive alone, a one-character path and an empty path are
// kept as they are. kHyo gets "/" because its last byte is a trail byte.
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
