// The kernel's notes tell of every change that can make a watched path
// answer otherwise, and stay quiet for the changes beside it.
#include "platform/path_notes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "scratch_folder.h"

namespace {

using platform::PathNotes;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

TEST(PlatformPathNotes, EveryChangeAtAWatchedPathIsNotedAndNoOtherOne) {
    struct Case {
        const char* change;
        std::function<void(const ScratchFolder&)> make;
        bool noted;
    };
    const Case cases[] = {
        {"nothing", [](const ScratchFolder&) {}, false},
        {"another file of the folder", [](const ScratchFolder& d) { WriteBytes(d / "set/P0001.eps", "x"); }, false},
        {"a folder beside it", [](const ScratchFolder& d) { fs::create_directories(d / "other"); }, false},
        {"the file rewritten", [](const ScratchFolder& d) { WriteBytes(d / "set/MACRO.DAT", "new"); }, true},
        {"the file's mode", [](const ScratchFolder& d) {
             fs::permissions(d / "set/MACRO.DAT", fs::perms::owner_read);
         }, true},
        {"the file replaced", [](const ScratchFolder& d) {
             WriteBytes(d / "set/new.tmp", "new");
             fs::rename(d / "set/new.tmp", d / "set/MACRO.DAT");
         }, true},
        {"the file removed", [](const ScratchFolder& d) { fs::remove(d / "set/MACRO.DAT"); }, true},
        {"the file in another case beside it", [](const ScratchFolder& d) { WriteBytes(d / "set/macro.dat", "x"); },
         true},
        {"the missing file made", [](const ScratchFolder& d) { WriteBytes(d / "set/GONE.DAT", "x"); }, true},
        {"the missing folder made", [](const ScratchFolder& d) { fs::create_directories(d / "none"); }, true},
        {"the folder renamed", [](const ScratchFolder& d) { fs::rename(d / "set", d / "set.old"); }, true},
        {"the folder replaced", [](const ScratchFolder& d) {
             fs::create_directories(d / "set.new");
             fs::rename(d / "set", d / "set.old");
             fs::rename(d / "set.new", d / "set");
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ScratchFolder dir;
        WriteBytes(dir / "set/MACRO.DAT", "old");
        PathNotes notes;
        if (!notes.Watch(dir / "set/MACRO.DAT")) GTEST_SKIP() << "no trusted notes of file changes here";
        ASSERT_TRUE(notes.Watch(dir / "set/GONE.DAT"));
        ASSERT_TRUE(notes.Watch(dir / "none/FONT.TBL"));
        EXPECT_TRUE(notes.Quiet());
        const auto epoch = notes.Epoch();
        c.make(dir);
        EXPECT_EQ(!c.noted, notes.Quiet());
        // After a note the watches are given up: nothing is quiet until the
        // paths are watched again.
        EXPECT_EQ(c.noted, epoch != notes.Epoch());
        if (c.noted) EXPECT_FALSE(notes.Quiet());
    }
}

// Notes that cannot be trusted are not taken: a path relative to the
// current folder is not watched.
TEST(PlatformPathNotes, RelativePathsAreNotWatched) {
    PathNotes notes;
    EXPECT_FALSE(notes.Watch("set/MACRO.DAT"));
    EXPECT_FALSE(notes.Watch(""));
}

}  // namespace
