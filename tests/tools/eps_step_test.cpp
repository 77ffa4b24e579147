// The EPS step of orlath-run follows the run's output-name list as the
// engine writes it: it takes whole lines only, converts each page while the
// list grows, converts again a page replaced after its conversion, and
// leaves no EPS of a run that failed.
#include "eps_step.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "eps_follow.h"
#include "jobs/job_run.h"
#include "list_follower.h"
#include "support/alarm_guard.h"

namespace {

namespace fs = std::filesystem;
using jobtest::ReadFile;
using jobtest::WriteFile;

// Appends bytes to a file, as the engine appends a line.
void Append(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// Waits (up to 10 s) until done() holds.
template <class Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A page of its own text in the folder: the page file is written under a
// hidden name and renamed, as the engine places a page.
void PlacePage(const fs::path& folder, const std::string& name, const std::string& text,
               const std::string& more = "") {
    const fs::path hidden = folder / ("." + name + ".tmp");
    WriteFile(hidden, "<HD PSIZE=100,100>\r\n<HD RGB=0>\r\n<TA F=1>\r\n<TA SZ=5>\r\nT 10,80 " + text + "\r\n" + more);
    fs::rename(hidden, folder / (name + ".utf"));
}

class ListFollowerTest : public jobtest::JobFolder {};

// Lines come as they are ended, whatever pieces the writer writes them in;
// the reader waits for the rest of a line, and after the writer's end it
// takes a last line without its line end too.
TEST_F(ListFollowerTest, TakesOnlyWholeLinesWhileTheWriterGoesOn) {
    AlarmGuard alarm(60);
    const fs::path list = Path("list");
    orlathrun::ListFollower follower(list);
    std::vector<std::string> lines;
    std::thread reader([&] {
        std::string line;
        while (follower.NextLine(line)) lines.push_back(line);
    });
    // Not made yet: the reader waits for the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Append(list, "P001\r\nP0");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Append(list, "02\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Append(list, "\nfolder\\P003\n\r\n  P004 \r\nlast");
    follower.WriterEnded();
    reader.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"P001", "P002", "folder\\P003", "", "  P004 ", "last"}));
}

// A list never made (a run that wrote no page) has no lines, and the
// writer's end frees a reader that waits at once.
TEST_F(ListFollowerTest, AListNeverMadeHasNoLines) {
    AlarmGuard alarm(60);
    orlathrun::ListFollower follower(Path("none"));
    std::string line;
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        follower.WriterEnded();
    });
    EXPECT_FALSE(follower.NextLine(line));
    ender.join();
}

class EpsFollowTest : public jobtest::JobFolder {
protected:
    void SetUp() override {
        JobFolder::SetUp();
        m_Pages = Path("pages");
        m_Eps = Path("eps");
        m_List = m_Eps / ".pages.lst";
        std::string error;
        ASSERT_TRUE(m_Step.Load(error, jobtest::BuildFolder())) << error;
        fs::create_directories(m_Pages);
        fs::create_directories(m_Eps);
        // The converter's log (a placed file left out) goes into the test's
        // folder.
        m_Before = fs::current_path();
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_Before);
        JobFolder::TearDown();
    }
    // The EPS a conversion of the page as it is now makes.
    std::string ConvertedNow(const std::string& name) {
        const fs::path folder = Path("now");
        fs::create_directories(folder);
        orlathrun::PageStamp stamp;
        std::string message;
        EXPECT_EQ(orlathrun::Converted::kYes, m_Step.ConvertPage(name, m_Pages, folder, stamp, message)) << message;
        return ReadFile(folder / (name + ".eps"));
    }

    orlathrun::EpsStep m_Step;
    fs::path m_Pages, m_Eps, m_List, m_Before;
};

// Each page is converted once its line is there, while the list still
// grows: the step does not wait for the run's end.
TEST_F(EpsFollowTest, EachPageIsConvertedWhileTheListGrows) {
    AlarmGuard alarm(60);
    orlathrun::EpsFollow follow(m_Step, m_List, m_Pages, m_Eps);
    follow.Start();
    PlacePage(m_Pages, "p1", "one");
    Append(m_List, "p1\r\n");
    EXPECT_TRUE(WaitFor([&] { return fs::exists(m_Eps / "p1.eps"); }));
    PlacePage(m_Pages, "p2", "two");
    Append(m_List, "p2\r\n");
    // A page whose placed file is left out is converted all the same.
    WriteFile(Path("note.eps"), "a note\n");
    PlacePage(m_Pages, "p3", "three", "IN 10,10 \"" + Path("note.eps").string() + "\" EPS 40,40 BL 0 0\r\n");
    Append(m_List, "p3\r\n");
    const orlathrun::EpsFollow::Tally tally = follow.Finish();
    EXPECT_EQ(tally.notConverted, 0);
    EXPECT_EQ(tally.converted, 3);
    EXPECT_EQ(tally.without, 1);
    EXPECT_EQ(ReadFile(m_Eps / "p1.eps"), ConvertedNow("p1"));
    EXPECT_EQ(ReadFile(m_Eps / "p2.eps"), ConvertedNow("p2"));
}

// A page that a later page of the run replaces under its name (no new line:
// the list names each page file once) after it was converted is converted
// again; one removed is not converted and keeps no EPS; one replaced
// before its conversion is converted once, as it stands.
TEST_F(EpsFollowTest, APageReplacedOrRemovedAfterItsConversionIsDoneAgain) {
    AlarmGuard alarm(60);
    orlathrun::EpsFollow follow(m_Step, m_List, m_Pages, m_Eps);
    follow.Start();
    for (const char* name : {"dup", "gone", "kept"}) {
        PlacePage(m_Pages, name, std::string("first ") + name);
        Append(m_List, std::string(name) + "\r\n");
    }
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_Eps / "kept.eps"); }));
    const std::string keptFirst = ReadFile(m_Eps / "kept.eps");
    PlacePage(m_Pages, "dup", "second");
    fs::remove(m_Pages / "gone.utf");
    const orlathrun::EpsFollow::Tally tally = follow.Finish();
    EXPECT_EQ(tally.notConverted, 1);
    EXPECT_EQ(tally.converted, 2);
    EXPECT_EQ(ReadFile(m_Eps / "dup.eps"), ConvertedNow("dup"));
    EXPECT_FALSE(fs::exists(m_Eps / "gone.eps"));
    EXPECT_EQ(ReadFile(m_Eps / "kept.eps"), keptFirst);
}

// The warning of a page whose placed files were left out names the files
// of that conversion, once each: the same page converted again, pages
// between that leave nothing out, and a log removed meanwhile (started
// anew by the converter) change nothing in it.
TEST_F(EpsFollowTest, EachWarningNamesWhatItsOwnConversionLeftOut) {
    WriteFile(Path("note.eps"), "a note\n");
    WriteFile(Path("empty.eps"), "");
    auto placing = [this](const char* file) {
        return "IN 10,10 \"" + Path(file).string() + "\" EPS 40,40 BL 0 0\r\n";
    };
    auto warning = [this](const std::string& without) {
        return "orlath-run: warning: " + (m_Pages / "p.utf").string() + " converted without the placed file " +
               without + "; the converter's log: " + (m_dir / "vostrel_u.log").string();
    };
    const std::string note = warning(Path("note.eps").string() + " (has no PostScript head)");
    const std::string empty = warning(Path("empty.eps").string() + " (is empty)");
    auto convert = [this](const std::string& name, std::string& message) {
        orlathrun::PageStamp stamp;
        return m_Step.ConvertPage(name, m_Pages, m_Eps, stamp, message);
    };
    struct Step {
        const char* page;
        const char* placed;  // null: nothing placed
        bool removeLog;
        orlathrun::Converted converted;
        std::string message;
    } steps[] = {
        {"p", "note.eps", false, orlathrun::Converted::kWithout, note},
        {"q", nullptr, false, orlathrun::Converted::kYes, ""},
        {"p", "note.eps", false, orlathrun::Converted::kWithout, note},
        {"p", "empty.eps", false, orlathrun::Converted::kWithout, empty},
        {"q", nullptr, false, orlathrun::Converted::kYes, ""},
        {"p", "note.eps", true, orlathrun::Converted::kWithout, note},
        {"p", "empty.eps", false, orlathrun::Converted::kWithout, empty},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        PlacePage(m_Pages, step.page, "text", step.placed ? placing(step.placed) : "");
        if (step.removeLog) fs::remove(m_dir / "vostrel_u.log");
        std::string message;
        EXPECT_EQ(step.converted, convert(step.page, message));
        EXPECT_EQ(step.message, message);
    }
}

// A run that failed keeps no EPS of its pages; an EPS of another page in
// the folder stays.
TEST_F(EpsFollowTest, AnAbandonedFollowRemovesTheEpsItWrote) {
    AlarmGuard alarm(60);
    WriteFile(m_Eps / "other.eps", "earlier");
    orlathrun::EpsFollow follow(m_Step, m_List, m_Pages, m_Eps);
    follow.Start();
    // p2's placed file is left out: its EPS goes with the others.
    WriteFile(Path("note.eps"), "a note\n");
    for (const char* name : {"p1", "p2", "p3"}) {
        PlacePage(m_Pages, name, name,
                  name == std::string("p2") ? "IN 10,10 \"" + Path("note.eps").string() + "\" EPS 40,40 BL 0 0\r\n" : "");
        Append(m_List, std::string(name) + "\r\n");
    }
    ASSERT_TRUE(WaitFor([&] { return fs::exists(m_Eps / "p3.eps"); }));
    follow.Abandon();
    for (const char* name : {"p1.eps", "p2.eps", "p3.eps"}) EXPECT_FALSE(fs::exists(m_Eps / name)) << name;
    EXPECT_EQ(ReadFile(m_Eps / "other.eps"), "earlier");
}

}  // namespace
