// Shared set-up of the job driver's tests: each test works in a fresh
// folder (the job log goes to the current folder), starts from the module
// state of a fresh load, binds a fake engine and a fake converter that
// record what the driver asks of them, sleeps on a clock of its own and
// collects the message boxes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/run_test_env.h"
#include "neighbour_links.h"
#include "platform/message_box.h"
#include "platform/printer.h"
#include "platform/wait_clock.h"
#include "support/log_lines.h"
#include "ulvane_state.h"

namespace ulvtest {

namespace fs = std::filesystem;
using runtest::Cp932;
using runtest::ReadFile;
using runtest::WriteFile;

// One call of the fake engine.
struct EngineRun {
    std::string defName;
    std::string controlText;  // EPS.TXT as the run found it
    int type = 0;
    HDC hdc = nullptr;
    std::string home;
    std::string table;
    std::vector<std::string> rows;  // change rows in force ("item/key/value")
};

// One call of the fake converter.
struct Conversion {
    std::string sheet;  // the sheet's text at the conversion
    std::string epsFile;
    int rotation = 0;
    std::string home, table;
    int version = 0;
    std::string title;
    double ofsX = 0, ofsY = 0;
    int engineTableVersion = 0;
};

// The fakes' memory: what was asked, and how to answer.
struct Fakes {
    // Engine: writes page <name>.UTF into pageFolder for a record text
    // "<name>|...", with the text pageText gives for the name.
    std::string pageFolder;
    std::function<std::string(const std::string& pageName)> pageText;
    int failOnRun = 0;  // the n-th run (1-based) answers failRc
    int failRc = -1200;
    std::vector<EngineRun> runs;
    std::vector<std::string> chgRows;  // in force in the engine
    int resets = 0;
    int engineTableVersion = 0;
    std::vector<std::string> filePaths;  // VuskSetFilePath, joined by '|'
    std::vector<std::string> epsFilePaths;
    // Converter
    std::vector<Conversion> conversions;
    short convertRc = 0;
    std::string epsTitle = "<unset>";
    double epsOfsX = -1, epsOfsY = -1;
    // Device contexts made and freed.
    std::vector<std::pair<int, int>> dcsCreated;
    int dcsDeleted = 0;
};

Fakes& TheFakes();
UlvaneLinks FakeLinks();

// Destinations of a test: a fixed list with a default.
class FakeDestinations : public platform::PrintDestinations {
public:
    std::map<std::string, platform::PrintSetup> known;
    std::string defaultName;
    std::optional<platform::PrintSetup> Default() override {
        if (defaultName.empty()) return std::nullopt;
        return Find(defaultName);
    }
    std::optional<platform::PrintSetup> Find(const std::string& name) override {
        auto it = known.find(name);
        if (it == known.end()) return std::nullopt;
        return it->second;
    }
};

// A clock that never sleeps and counts what it was asked.
class CountingClock : public platform::WaitClock {
public:
    std::uint64_t TickCount64() override { return m_now; }
    platform::LocalTime Now() override { return {}; }
    void Sleep(unsigned ms) override {
        sleeps.push_back(ms);
        m_now += ms;
    }
    std::vector<unsigned> sleeps;

private:
    std::uint64_t m_now = 0;
};

struct Message {
    std::string text;
    std::string caption;
};
std::vector<Message>& Messages();

class UlvaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fs::path Path(const std::string& name) const { return m_dir / name; }
    std::string Home() const { return m_dir.string() + "/"; }
    // The job log's lines (CP932 as written).
    std::vector<std::string> LogLines() const { return testlog::Lines(ReadFile(m_dir / "ulvane_u.log")); }
    void ClearLog() const { fs::remove(m_dir / "ulvane_u.log"); }

    fs::path m_dir;
    fs::path m_old;
    UlvaneLinks m_oldLinks;
    FakeDestinations m_dests;
    CountingClock m_clock;
    platform::WaitClock* m_oldClock = nullptr;
    platform::MessageSink m_oldSink = nullptr;
};

}  // namespace ulvtest
