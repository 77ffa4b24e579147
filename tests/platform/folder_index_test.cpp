// Names found without regard to case from the index of their folder: the
// answers follow every change of the folder, and the folder is read once
// however often it changes.
#include "platform/folder_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

TEST(FolderIndex, AnswersFollowTheFolderWhichIsReadOnce) {
    ScratchFolder dir;
    const std::string folder = dir.Path();
    for (int i = 0; i < 50; ++i) WriteBytes(dir / ("P" + std::to_string(i) + ".utf"), "x");
    WriteBytes(dir / "EPSMACRO.DAT", "m");
    EXPECT_EQ("EPSMACRO.DAT", platform::FindEntryIgnoringCase(folder, "epsmacro.dat"));
    const long reads = platform::FolderReadsForCaseMatching();
    struct Step {
        const char* what;
        void (*change)(const ScratchFolder&);
        const char* name;
        const char* found;
    } steps[] = {
        {"a new file beside it", [](const ScratchFolder& d) { WriteBytes(d / "P50.eps", "e"); }, "epsmacro.dat",
         "EPSMACRO.DAT"},
        {"a new file of another case", [](const ScratchFolder& d) { WriteBytes(d / "EpsFont.Tbl", "t"); },
         "epsfont.tbl", "EpsFont.Tbl"},
        {"the lowest in byte order of two", [](const ScratchFolder& d) { WriteBytes(d / "EPSFONT.TBL", "t"); },
         "epsfont.tbl", "EPSFONT.TBL"},
        {"one of them deleted", [](const ScratchFolder& d) { fs::remove(d / "EPSFONT.TBL"); }, "epsfont.tbl",
         "EpsFont.Tbl"},
        {"renamed", [](const ScratchFolder& d) { fs::rename(d / "EpsFont.Tbl", d / "epsFONT.tbl"); },
         "EPSFONT.TBL", "epsFONT.tbl"},
        {"renamed away", [](const ScratchFolder& d) { fs::rename(d / "epsFONT.tbl", d / "gone"); }, "epsfont.tbl",
         ""},
        {"a folder made", [](const ScratchFolder& d) { fs::create_directory(d / "Fon"); }, "FON", "Fon"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(dir);
        EXPECT_EQ(s.found, platform::FindEntryIgnoringCase(folder, s.name));
        // Through the path functions too.
        EXPECT_EQ(*s.found != '\0', platform::FileExists(folder + "/" + s.name));
    }
    EXPECT_EQ(reads, platform::FolderReadsForCaseMatching());
}

// Another folder under the same name is another index.
TEST(FolderIndex, AFolderMadeAgainIsReadAgain) {
    ScratchFolder dir;
    WriteBytes(dir / "job/A.TXT", "a");
    EXPECT_EQ("A.TXT", platform::FindEntryIgnoringCase(dir / "job", "a.txt"));
    fs::remove_all(dir / "job");
    EXPECT_EQ("", platform::FindEntryIgnoringCase(dir / "job", "a.txt"));
    WriteBytes(dir / "job/b.txt", "b");
    EXPECT_EQ("", platform::FindEntryIgnoringCase(dir / "job", "a.txt"));
    EXPECT_EQ("b.txt", platform::FindEntryIgnoringCase(dir / "job", "B.TXT"));
}

}  // namespace
