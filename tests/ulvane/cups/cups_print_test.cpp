// Printing through a real CUPS server: the private cupsd that the test
// run starts (CUPS_SERVER names its socket), with the cups-pdf queue
// "TestPDF" as its default destination. The print set-up of UlvaneVusk2 and
// OrlathMain40 find their printers there; without a server they fail as
// they must.
#include <cups/cups.h>

#include <cstdlib>

#include "orlath.h"
#include "print_info_file.h"
#include "printer_setup.h"
#include "ulvane.h"
#include "ulvane_print.h"
#include "ulvane/ulvane_test_env.h"

namespace {

using namespace ulvtest;

struct Answer {
    int confirm = 1;
    int calls = 0;
    std::string shown;
};

int Dialog(void* context, const UlvanePrintSettings* defaults, UlvanePrintSettings*) {
    Answer& a = *static_cast<Answer*>(context);
    ++a.calls;
    a.shown = defaults && defaults->destination ? defaults->destination : "";
    return a.confirm;
}

class Cups : public UlvaneTest {
protected:
    void SetUp() override {
        if (!std::getenv("CUPS_SERVER")) GTEST_SKIP() << "runs with the test run's own cupsd only";
        UlvaneTest::SetUp();
        // The destinations of the server, not the fake of the unit tests.
        UlvaneLinks links = Links();
        links.destinations = &platform::CupsDestinations();
        InstallLinks(links);
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat",
                  "<ARYPTRN\r\nNAME=P\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
                  "<BLKARY\r\nNAME=S\r\nPTRN=10,1,10,1\r\nPAPERSZ=100,100\r\n>\r\n");
        WriteFile(m_dir / "job.txt", "P|S\r\nD.def|A01|x\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
    }
    void TearDown() override {
        if (!std::getenv("CUPS_SERVER")) return;
        UlvaneSetPrintDialog(nullptr, nullptr);
        cupsSetServer(nullptr);  // back to CUPS_SERVER
        UlvaneTest::TearDown();
    }
    int Job(long nPri) {
        return UlvaneVusk2(Path("job.txt").c_str(), 1, nullptr, Home().c_str(), "", "", "", nPri);
    }
    static void WithoutServer() { cupsSetServer("/nonexistent/cups.sock"); }
};

TEST_F(Cups, DefaultDestinationAtItsResolution) {
    const std::optional<platform::PrintSetup> d = platform::CupsDestinations().Default();
    ASSERT_TRUE(d);
    EXPECT_EQ("TestPDF", d->destination);
    EXPECT_EQ(300, d->dpiX);
    EXPECT_EQ(300, d->dpiY);
    EXPECT_FALSE(platform::CupsDestinations().Find("NoSuchQueue"));
}

TEST_F(Cups, DialogConfirmedCancelledAndSettingsLoaded) {
    Answer answer;
    UlvaneSetPrintDialog(Dialog, &answer);
    // nPri 2 before any dialog: no printInfo.dat.
    EXPECT_EQ(-1, Job(2));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Home() + kPrintInfoName, Messages()[0].text);
    EXPECT_TRUE(TheFakes().runs.empty());

    // Confirmed: the default destination, a context at 300 dpi for the job.
    ASSERT_EQ(0, Job(1));
    EXPECT_EQ("TestPDF", answer.shown);
    EXPECT_EQ("1", ReadFile(m_dir / kDialogResultName));
    ASSERT_EQ(1u, TheFakes().dcsCreated.size());
    EXPECT_EQ((std::pair<int, int>{300, 300}), TheFakes().dcsCreated[0]);
    EXPECT_EQ(1u, TheFakes().runs.size());
    const std::string saved = ReadFile(m_dir / kPrintInfoName);
    EXPECT_EQ("TestPDF", std::string(saved.c_str()));
    EXPECT_EQ("TestPDF", printinfo::Decode(saved)->destination);

    // Cancelled: "0", nothing run, the settings stay.
    answer.confirm = 0;
    EXPECT_EQ(-3, Job(1));
    EXPECT_EQ("0", ReadFile(m_dir / kDialogResultName));
    EXPECT_EQ(1u, TheFakes().runs.size());
    EXPECT_EQ(saved, ReadFile(m_dir / kPrintInfoName));

    // nPri 0: the host's context; nPri 2: the saved settings, no dialog.
    ASSERT_EQ(0, Job(0));
    EXPECT_EQ(1u, TheFakes().dcsCreated.size());
    ASSERT_EQ(0, Job(2));
    EXPECT_EQ(2u, TheFakes().dcsCreated.size());
    EXPECT_EQ(2, answer.calls);
    EXPECT_EQ(2, TheFakes().dcsDeleted);
}

TEST_F(Cups, WithoutAServer) {
    platform::PrintSetup setup;
    setup.destination = "TestPDF";
    WriteFile(m_dir / kPrintInfoName, printinfo::Encode(setup));
    WithoutServer();
    EXPECT_FALSE(platform::CupsDestinations().Default());
    // The saved printer cannot be opened.
    EXPECT_EQ(-1, Job(2));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ("プリンタオープンエラー", Messages()[0].caption);
    EXPECT_TRUE(TheFakes().runs.empty());
    // The engine's run through the default destination has none.
    std::string def = "none.def", data = "none.csv";
    EXPECT_EQ(-9, OrlathMain40(def.data(), data.data(), const_cast<char*>(""), 0, const_cast<char*>(""),
                               const_cast<char*>("")));
}

TEST_F(Cups, OrlathMain40LaysOutTheSampleThroughTheDefaultDestination) {
    const fs::path sample = fs::path(ORLATH_SOURCE_DIR) / "examples" / "namelist";
    fs::copy_file(sample / "namelist.def", m_dir / "sample.def");
    fs::copy_file(sample / "names.csv", m_dir / "names.csv");
    fs::copy_file(sample / "fonts.tbl", m_dir / "fonts.tbl");
    fs::copy_file(sample / "jidori.txt", m_dir / "jidori.txt");
    std::string def = "sample.def", data = "names.csv", home = Home();
    ASSERT_EQ(0, OrlathMain40(def.data(), data.data(), const_cast<char*>(""), 0, home.data(),
                              const_cast<char*>("")));
    bool page = false;
    for (const auto& e : fs::recursive_directory_iterator(m_dir))
        page = page || e.path().filename() == "NL001.utf";
    EXPECT_TRUE(page);
}

}  // namespace
