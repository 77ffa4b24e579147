// Names found without regard to case from the index of their folder: the
// answers follow every change of the folder, the folder is read once
// however often it changes, and where inotify is not used every lookup
// reads it; a long-running process keeps one descriptor and a bounded
// number of watches whatever the number of folders it looks into.
#include "platform/folder_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

// The process's descriptors, and the inotify watches held through them.
struct Descriptors {
    int open = 0;
    int watches = 0;
};

Descriptors CountDescriptors() {
    Descriptors d;
    for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo")) {
        ++d.open;
        std::ifstream info(entry.path());
        for (std::string line; std::getline(info, line);)
            if (line.rfind("inotify wd:", 0) == 0) ++d.watches;
    }
    return d;
}

struct Lookup {
    const char* what;
    std::function<std::string(const std::string&, const std::string&)> find;
    std::function<long()> reads;
    bool watched;
};

TEST(FolderIndex, AnswersFollowTheFolder) {
    platform::FolderIndexes unwatched(false);
    const Lookup lookups[] = {
        {"the process's indexes", platform::FindEntryIgnoringCase, platform::FolderReadsForCaseMatching, true},
        {"without inotify", [&](const std::string& f, const std::string& n) { return unwatched.Find(f, n); },
         [&] { return unwatched.Reads(); }, false},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.what);
        ScratchFolder dir;
        const std::string folder = dir.Path();
        for (int i = 0; i < 50; ++i) WriteBytes(dir / ("P" + std::to_string(i) + ".utf"), "x");
        WriteBytes(dir / "EPSMACRO.DAT", "m");
        EXPECT_EQ("EPSMACRO.DAT", lookup.find(folder, "epsmacro.dat"));
        const long reads = lookup.reads();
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
            {"renamed away", [](const ScratchFolder& d) { fs::rename(d / "epsFONT.tbl", d / "gone"); },
             "epsfont.tbl", ""},
            {"renamed in from another folder",
             [](const ScratchFolder& d) {
                 WriteBytes(d / "sub/Moved.Tbl", "t");
                 fs::rename(d / "sub/Moved.Tbl", d / "Moved.Tbl");
             },
             "MOVED.TBL", "Moved.Tbl"},
            {"a folder made", [](const ScratchFolder& d) { fs::create_directory(d / "Fon"); }, "FON", "Fon"},
        };
        int lookupsSince = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.change(dir);
            EXPECT_EQ(s.found, lookup.find(folder, s.name));
            ++lookupsSince;
            if (lookup.watched) {
                EXPECT_EQ(*s.found != '\0', platform::FileExists(folder + "/" + s.name));
            }
        }
        EXPECT_EQ(lookup.watched ? reads : reads + lookupsSince, lookup.reads());
    }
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

// A host converting job after job, each in its own folder, some folders
// removed when their job is done: one descriptor and at most
// kMaxFolders watches, all given back with the indexes.
TEST(FolderIndex, ManyFoldersHoldOneDescriptorAndBoundedWatches) {
    ScratchFolder dir;
    const Descriptors before = CountDescriptors();
    {
        platform::FolderIndexes indexes;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 200; ++i) {
                const std::string job = dir / ("job" + std::to_string(i));
                if (round == 0) WriteBytes(job + "/PAGE.UTF", "p");
                ASSERT_EQ(fs::exists(job) ? "PAGE.UTF" : "", indexes.Find(job, "page.utf")) << job;
                if (round == 0 && i % 2 == 0) fs::remove_all(job);
            }
            const Descriptors now = CountDescriptors();
            EXPECT_LE(indexes.Watched(), platform::FolderIndexes::kMaxFolders);
            EXPECT_EQ(before.open + 1, now.open);
            EXPECT_LE(now.watches - before.watches, static_cast<int>(platform::FolderIndexes::kMaxFolders));
        }
    }
    const Descriptors after = CountDescriptors();
    EXPECT_EQ(before.open, after.open);
    EXPECT_EQ(before.watches, after.watches);
}

// The indexes given up at the end of a run: their watches go at once, the
// descriptor stays, and the next lookup reads its folder again, changes
// made meanwhile in it.
TEST(FolderIndex, ReleasedIndexesGiveUpTheirWatches) {
    ScratchFolder dir;
    const Descriptors before = CountDescriptors();
    platform::FolderIndexes indexes;
    WriteBytes(dir / "a/Fonts.Tbl", "f");
    WriteBytes(dir / "b/Page.Utf", "p");
    ASSERT_EQ("Fonts.Tbl", indexes.Find(dir / "a", "fonts.tbl"));
    ASSERT_EQ("Page.Utf", indexes.Find(dir / "b", "PAGE.UTF"));
    EXPECT_EQ(indexes.Watched(), 2u);
    EXPECT_EQ(CountDescriptors().watches, before.watches + 2);
    const long reads = indexes.Reads();

    indexes.Release();
    EXPECT_EQ(indexes.Watched(), 0u);
    EXPECT_EQ(CountDescriptors().watches, before.watches);
    EXPECT_EQ(CountDescriptors().open, before.open + 1);
    indexes.Release();  // nothing left to give up

    fs::rename(dir / "a/Fonts.Tbl", dir / "a/FONTS.TBL");
    EXPECT_EQ("FONTS.TBL", indexes.Find(dir / "a", "fonts.tbl"));
    EXPECT_EQ(reads + 1, indexes.Reads());
    EXPECT_EQ("FONTS.TBL", indexes.Find(dir / "a", "Fonts.tbl"));
    EXPECT_EQ(reads + 1, indexes.Reads());
    EXPECT_EQ(indexes.Watched(), 1u);
}

// More changes than the kernel keeps notes of: the notes overflow, and the
// folder is read again rather than trusted.
TEST(FolderIndex, NotesLostReadTheFolderAgain) {
    int queued = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    if (queued <= 0 || queued > 100000) GTEST_SKIP() << "inotify queue of " << queued << " notes";
    ScratchFolder dir;
    platform::FolderIndexes indexes;
    WriteBytes(dir / "EPSMACRO.DAT", "m");
    ASSERT_EQ("EPSMACRO.DAT", indexes.Find(dir.Path(), "epsmacro.dat"));
    const long reads = indexes.Reads();
    const std::string scratch = dir / "x";
    for (int i = 0; i <= queued / 2; ++i) {
        ::close(::open(scratch.c_str(), O_CREAT | O_WRONLY, 0644));
        ::unlink(scratch.c_str());
    }
    WriteBytes(dir / "Late.Dat", "l");
    EXPECT_EQ("Late.Dat", indexes.Find(dir.Path(), "LATE.DAT"));
    EXPECT_EQ("EPSMACRO.DAT", indexes.Find(dir.Path(), "epsmacro.dat"));
    EXPECT_EQ(reads + 1, indexes.Reads());
}

// Lookups from several threads while the folder changes.
TEST(FolderIndex, LookupsFromSeveralThreads) {
    ScratchFolder dir;
    platform::FolderIndexes indexes;
    WriteBytes(dir / "EPSMACRO.DAT", "m");
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!done)
                if (indexes.Find(dir.Path(), "epsmacro.dat") != "EPSMACRO.DAT") ++wrong;
        });
    for (int i = 0; i < 300; ++i) {
        WriteBytes(dir / ("P" + std::to_string(i) + ".EPS"), "e");
        if (i % 3 == 0) fs::remove(dir / ("P" + std::to_string(i / 2) + ".EPS"));
    }
    done = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(0, wrong);
    EXPECT_EQ("P299.EPS", indexes.Find(dir.Path(), "p299.eps"));
    EXPECT_EQ("", indexes.Find(dir.Path(), "p0.eps"));
}

}  // namespace
