/*
 * Tests the platform file-system layer in scratch folders. It checks lexical full paths and lookup
 * of files and folders regardless of case. It checks temp-file creation and whether a folder can
 * take new files. It also covers search along PATH, and creating, renaming and deleting. Two
 * guards change the current folder or an environment variable for a scope and put it back in their
 * destructors. The expected results show that backslashes in names act as separators.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

#include "scratch_folder.h"

namespace {

using testing_support::ReadBytes;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

// Runs a test in another current folder and comes back.
class CurrentFolderGuard {
public:
    // The old folder is saved before the change, so the destructor can return to it.
    explicit CurrentFolderGuard(const std::string& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolderGuard() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

// Sets a variable for a scope. The destructor restores the old value, or removes the variable if
// it had none. Only the name pointer is kept, so the name must outlive the guard.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const std::string& value) : m_name(name) {
        // The value is copied before setenv, because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) m_saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvironmentGuard() {
        if (m_saved) ::setenv(m_name, m_saved->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

TEST(PlatformPaths, FullPathIsFormedLexically) {
    ScratchFolder dir;
    CurrentFolderGuard cwd(dir.Path());
    const std::string here = platform::CurrentFolder();
    EXPECT_EQ(here, std::filesystem::current_path().string());
    const struct {
        const char* path;
        std::string full;
    } cases[] = {
        {"/a/b/../c", "/a/c"},
        {"\\a\\.\\b\\", "/a/b/"},
        {"/a//b///c", "/a/b/c"},
        {"/../../x", "/x"},
        {"/", "/"},
        {"def\\main.def", here + "/def/main.def"},
        {"def/../main.def", here + "/main.def"},
        {"missing\\folder\\", here + "/missing/folder/"},
        {".", here},
        {"", here},
        // CP932 stays CP932; the 0x5C trail byte of 表 is no separator.
        {"/tmp/\x95\x5C\\x.def", "/tmp/\x95\x5C/x.def"},
    };
    // Several rules show here. ".." above the root stays at the root, and runs of separators
    // collapse to one. A trailing separator is kept. A relative path is joined to the current
    // folder, and "." or "" gives the folder itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::FullPath(c.path), c.full);
    }
}

TEST(PlatformPaths, ExistenceAndAccessMatchWithoutCase) {
    ScratchFolder dir;
    WriteBytes(dir / "Tables/Key.tbl", "k");
    // Names match in any case and with either separator. FileExists also answers true for a
    // folder, while FolderExists answers false for a file.
    EXPECT_TRUE(platform::FileExists(dir / "tables\\KEY.TBL"));
    EXPECT_TRUE(platform::FileExists(dir / "TABLES"));
    EXPECT_TRUE(platform::FolderExists(dir / "tables/"));
    EXPECT_FALSE(platform::FolderExists(dir / "tables/key.tbl"));
    EXPECT_FALSE(platform::FileExists(dir / "tables/key.tbl/x"));
    EXPECT_FALSE(platform::FileExists(dir / "other.tbl"));
    // Modes 0, 2, 4 and 6 all give 0 for the existing file named in another case, and -1 for a
    // missing one.
    for (int mode : {0, 2, 4, 6}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(platform::Access(dir / "TABLES/KEY.TBL", mode), 0);
        EXPECT_EQ(platform::Access(dir / "tables/none.tbl", mode), -1);
    }
}

TEST(PlatformPaths, TempFilesAreNewEmptyAndUnique) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "Out");
    const std::regex pattern("utf[0-9A-F]{4}\\.TMP");
    std::set<std::string> names;
    // Three spellings of one folder each give a name under its stored spelling "Out/". The set of
    // three distinct names shows no name is handed out twice.
    for (const std::string& folder : {dir / "Out", dir / "out\\", dir / "OUT/"}) {
        SCOPED_TRACE(folder);
        std::optional<std::string> name = platform::CreateTempFile(folder, "utf");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->substr(0, (dir / "Out/").size()), dir / "Out/");
        EXPECT_TRUE(std::regex_match(name->substr((dir / "Out/").size()), pattern)) << *name;
        EXPECT_TRUE(std::filesystem::is_regular_file(*name));
        EXPECT_EQ(std::filesystem::file_size(*name), 0u);
        names.insert(*name);
    }
    EXPECT_EQ(names.size(), 3u);
    // The prefix keeps at most three bytes; a missing folder gives nothing.
    std::optional<std::string> eps = platform::CreateTempFile(dir.Path(), "epsfile");
    ASSERT_TRUE(eps);
    EXPECT_EQ(eps->substr(dir.Path().size() + 1, 3), "eps");
    EXPECT_FALSE(platform::CreateTempFile(dir / "missing", "eps"));
    {
        CurrentFolderGuard cwd(dir.Path());
        // With an empty folder the name comes back bare and the file is made in the current
        // folder.
        std::optional<std::string> bare = platform::CreateTempFile("", "tmp");
        ASSERT_TRUE(bare);
        EXPECT_TRUE(std::regex_match(*bare, std::regex("tmp[0-9A-F]{4}\\.TMP"))) << *bare;
        EXPECT_TRUE(std::filesystem::exists(dir / *bare));
    }
}

// Whether a scratch file could be made in a folder, with and without a
// separator at the end (a name ending in one is answered by the access
// check alone where the folder exists as written), in another case, through
// links, and for names that are no folder.
TEST(PlatformPaths, FolderTakesNewFilesAsNamed) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "Out");
    WriteBytes(dir / "plain", "x");
    std::filesystem::create_directory_symlink(dir / "Out", dir / "to-out");
    std::filesystem::create_symlink(dir / "plain", dir / "to-plain");
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    const struct {
        std::string folder;
        bool takes;
    } cases[] = {
        {dir / "Out", true},         {dir / "Out/", true},       {dir / "out\\", true},
        {dir / "OUT/", true},        {dir / "to-out/", true},    {dir / "TO-OUT/", true},
        {dir / "plain", false},      {dir / "plain/", false},    {dir / "PLAIN/", false},
        {dir / "to-plain/", false},  {dir / "dangling/", false}, {dir / "missing/", false},
        {dir / "missing/Out/", false}, {dir / "plain/Out/", false},
    };
    // Only existing folders take files, even when reached through a link or named in another case.
    // A file, a link to a file, a dangling link, and a path through a missing folder or through a
    // file do not.
    for (const auto& c : cases) EXPECT_EQ(platform::FolderTakesNewFiles(c.folder), c.takes) << c.folder;
    {
        CurrentFolderGuard cwd(dir / "Out");
        // Empty and relative names are resolved from the current folder, "../out/" in another case
        // included.
        EXPECT_TRUE(platform::FolderTakesNewFiles(""));
        EXPECT_TRUE(platform::FolderTakesNewFiles("./"));
        EXPECT_TRUE(platform::FolderTakesNewFiles("../out/"));
    }
}

TEST(PlatformPaths, SearchLooksInTheCurrentFolderThenAlongPath) {
    ScratchFolder dir;
    WriteBytes(dir / "work/job.ini", "here");
    WriteBytes(dir / "bin2/job.ini", "path");
    WriteBytes(dir / "bin2/other.ini", "path");
    std::filesystem::create_directories(dir / "bin1");
    EnvironmentGuard path("PATH", dir / "bin1" + ":" + dir / "bin2");
    CurrentFolderGuard cwd(dir / "work");
    // The copy in the current folder wins over the one on PATH. bin1 lacks the file, so the search
    // goes on to bin2, and the result keeps the spelling asked for.
    EXPECT_EQ(platform::FindOnSearchPath("job.ini"), dir / "work/job.ini");
    EXPECT_EQ(platform::FindOnSearchPath("OTHER.INI"), dir / "bin2/OTHER.INI");
    EXPECT_FALSE(platform::FindOnSearchPath("none.ini"));
    // A name with a folder is only tested where it says.
    EXPECT_FALSE(platform::FindOnSearchPath("sub\\other.ini"));
    // The relative name is resolved from the current folder, so ".." leaves work and reaches bin2.
    EXPECT_EQ(platform::FindOnSearchPath("..\\bin2\\other.ini"), dir / "bin2/other.ini");
}

TEST(PlatformPaths, CreateDeleteAndRename) {
    ScratchFolder dir;
    EXPECT_TRUE(platform::CreateFolder(dir / "Pages"));
    // An existing folder in another case counts as success. A missing parent makes creation fail.
    EXPECT_TRUE(platform::CreateFolder(dir / "PAGES")) << "exists already, in another case";
    EXPECT_FALSE(platform::CreateFolder(dir / "no\\such\\parent"));
    WriteBytes(dir / "Pages/p1.mid", "1");
    // Source and target are both found in any case, and the renamed file lands in the existing
    // "Pages" folder.
    EXPECT_TRUE(platform::RenameFile(dir / "pages\\P1.MID", dir / "PAGES\\head.mid"));
    EXPECT_EQ(ReadBytes(dir / "Pages/head.mid"), "1");
    EXPECT_FALSE(std::filesystem::exists(dir / "Pages/p1.mid"));
    // The old name is gone, so renaming it fails. Deleting the same file twice fails the second
    // time, and the folder is left empty.
    EXPECT_FALSE(platform::RenameFile(dir / "pages/p1.mid", dir / "pages/x.mid"));
    EXPECT_TRUE(platform::DeleteFile(dir / "pages/HEAD.MID"));
    EXPECT_FALSE(platform::DeleteFile(dir / "pages/head.mid"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "Pages"));
}

}  // namespace
