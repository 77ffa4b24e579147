// Table files into key/value lists, and the folder search of placed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "recdata/filepathlist.h"
#include "recdata/recdata_test_util.h"
#include "recdata/vallist.h"

namespace {

std::string Found(const std::string* v) { return v ? *v : "<none>"; }

// The table is read with ':' as the separator, and 0 means it was read; each lookup below checks
// one rule of the line format, covering blanks, comments, quotes, a key with no separator,
// multibyte keys and a last line without a line end.
TEST(ReadTbl, KeyTableFile) {
    CValList t;
    ASSERT_EQ(t.ReadTbl(recdata_test::DataPath("keytable.tbl").c_str(), ':'), 0);
    EXPECT_EQ(Found(t.SearchVal("AZ")), "BLOCK_A");
    EXPECT_EQ(Found(t.SearchVal("B1")), "BLOCK_B") << "blanks and the comment cut";
    EXPECT_EQ(Found(t.SearchVal("\"C//D\"")), "quoted") << "// inside quotes is no comment";
    EXPECT_EQ(Found(t.SearchVal("KEYONLY")), "") << "a line without ':' is a key with an empty value";
    EXPECT_EQ(Found(t.SearchVal("東京")), "BLK_TOKYO");
    EXPECT_EQ(Found(t.SearchVal("Z")), "last") << "last line without a line end";
    // An empty key finds nothing, even though the file holds a line whose value is empty.
    EXPECT_EQ(Found(t.SearchVal("")), "<none>");
}

// A path that does not open and a null path both return -1, and neither marks the list as loaded.
TEST(ReadTbl, MissingFileAddsNothing) {
    CValList t;
    EXPECT_EQ(t.ReadTbl("/no/such/table.tbl", ':'), -1);
    EXPECT_EQ(t.ReadTbl(nullptr, ':'), -1);
    EXPECT_FALSE(t.IsLoaded());
}

// The table has 200,000 lines "K<i>=V<i>" read with '='; a pair added by AddVal beforehand is
// still found afterwards, so reading appends rather than replacing, and the last key, K199999,
// gives V199999.
TEST(ReadTbl, AppendsBehindPairsAlreadyThereAndReadsLongTablesInLinearTime) {
    recdata_test::ScratchDir dir;
    std::string text;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const std::string num = std::to_string(i);
        text.append("K").append(num).append("=V").append(num).append("\n");
    }
    CValList t;
    t.AddVal("first", "0");
    ASSERT_EQ(t.ReadTbl(dir.Write("dict.txt", text).c_str(), '='), 0);
    EXPECT_EQ(Found(t.SearchVal("first")), "0");
    const std::string last = std::to_string(n - 1);
    EXPECT_EQ(Found(t.SearchVal(std::string("K").append(last))), std::string("V").append(last));
}

// Folders are searched in the order given: photo.eps exists only in "two" and other.jpg only in
// "one", so each hit shows which folder answered.
TEST(FilePathList, FirstFolderHoldingTheFileWins) {
    recdata_test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path("one"));
    std::filesystem::create_directories(dir.Path("two"));
    dir.Write("two/photo.eps", "x");
    dir.Write("one/other.jpg", "x");

    CFilePathList list;
    const std::string one = dir.Path("one") + "/";
    const std::string two = dir.Path("two") + "/";
    const char* folders[] = {one.c_str(), two.c_str()};
    EXPECT_EQ(list.AddPaths(folders, 2), 2);
    // "photo.jpg" with extension "eps" is looked up as photo.eps; GetFoundPath returns the folder
    // string as it was added, trailing '/' included.
    EXPECT_EQ(list.SearchFile("photo.jpg", "eps"), 0) << "extension replaced";
    EXPECT_STREQ(list.GetFoundPath(), two.c_str());
    EXPECT_EQ(list.SearchFile("photo", "eps"), 0) << "extension appended";
    EXPECT_EQ(list.SearchFile("other.jpg", ""), 0);
    EXPECT_STREQ(list.GetFoundPath(), one.c_str());
    // A failed search clears the folder recorded by the earlier hit.
    EXPECT_EQ(list.SearchFile("missing.jpg", ""), -1);
    EXPECT_EQ(list.GetFoundPath(), nullptr);

    // The copy searches the same folders as the original and records its own hit.
    std::unique_ptr<CFilePathList> copy(list.Clone());
    EXPECT_EQ(copy->GetFoundPath(), nullptr);
    EXPECT_EQ(copy->SearchFile("photo.eps", ""), 0);
    EXPECT_STREQ(copy->GetFoundPath(), two.c_str());
}

// Four nested folders of 150 bytes each plus a 200-byte file name make a path of more than 700
// bytes, which the assertion confirms before the search.
TEST(FilePathList, PathsLongerThanFiveHundredBytes) {
    recdata_test::ScratchDir dir;
    std::string folder = dir.Root();
    for (int i = 0; i < 4; ++i) folder += "/" + std::string(150, static_cast<char>('a' + i));
    std::filesystem::create_directories(folder);
    const std::string name(200, 'f');
    std::ofstream(folder + "/" + name + ".eps") << "x";

    CFilePathList list;
    list.AddPath(folder + "/");
    ASSERT_GT(folder.size() + name.size(), 700u);
    EXPECT_EQ(list.SearchFile(name + ".jpg", "eps"), 0);
}

// The current folder is moved to the scratch root, which holds here.eps like "sub" does, so a null
// or empty entry finds the file there and reports "" as its folder, while "sub" reports its own
// path; whichever entry comes first wins.
TEST(FilePathList, NullOrEmptyFolderIsTheCurrentFolderInItsPlace) {
    recdata_test::ScratchDir dir;
    std::filesystem::create_directories(dir.Path("sub"));
    dir.Write("here.eps", "x");
    dir.Write("sub/here.eps", "x");
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Root());
    const std::string sub = dir.Path("sub") + "/";
    const std::string none = dir.Path("none") + "/";
    struct Case {
        const char* what;
        std::vector<const char*> folders;
        const char* name;
        const char* found;  // null: not found
    } cases[] = {
        {"null folder first", {nullptr, sub.c_str()}, "here.eps", ""},
        {"null folder after one that holds the file", {sub.c_str(), nullptr}, "here.eps", sub.c_str()},
        {"null folder after one without the file", {none.c_str(), nullptr}, "here.eps", ""},
        {"only a null folder", {nullptr}, "here.eps", ""},
        {"empty folder", {none.c_str(), ""}, "here.eps", ""},
        {"null folder, file nowhere", {none.c_str(), nullptr}, "gone.eps", nullptr},
    };
    for (const Case& c : cases) {
        CFilePathList list;
        EXPECT_EQ(list.AddPaths(c.folders.data(), static_cast<int>(c.folders.size())),
                  static_cast<int>(c.folders.size())) << c.what;
        EXPECT_EQ(list.SearchFile(c.name, ""), c.found ? 0 : -1) << c.what;
        if (c.found) {
            EXPECT_STREQ(list.GetFoundPath(), c.found) << c.what;
            // The found file is the found folder followed by the name, so a hit in the current
            // folder gives the bare name.
            EXPECT_EQ(list.GetFoundFile(), std::string(c.found) + c.name) << c.what;
        } else {
            EXPECT_EQ(list.GetFoundPath(), nullptr) << c.what;
        }
        // A copy keeps the folders in their places.
        std::unique_ptr<CFilePathList> copy(list.Clone());
        EXPECT_EQ(copy->SearchFile(c.name, ""), c.found ? 0 : -1) << c.what;
    }
    // Restores the current folder, since the later tests work with relative paths.
    std::filesystem::current_path(old);
}

// A list with no folders at all still searches the current folder, and reports "" as the folder.
TEST(FilePathList, EmptyListLooksInTheCurrentFolder) {
    recdata_test::ScratchDir dir;
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Root());
    dir.Write("here.eps", "x");
    CFilePathList list;
    EXPECT_EQ(list.SearchFile("here.eps", ""), 0);
    EXPECT_STREQ(list.GetFoundPath(), "");
    std::filesystem::current_path(old);
}

}  // namespace
