// Printer set-up of UlvaneVusk2 with a fake destination: the host's dialog
// confirming or cancelling, the saved settings loaded again, the byte
// layout of printInfo.dat and what a short or inconsistent file gives.
#include <cstring>

#include "print_info_file.h"
#include "printer_setup.h"
#include "ulvane.h"
#include "ulvane_print.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;
using namespace std::string_literals;

// The host's dialog, scripted: answers as told and remembers what it was
// shown.
struct Script {
    int answer = 1;
    const char* destination = nullptr;  // null: keep the defaults'
    const char* options = nullptr;
    int copies = 0;
    int calls = 0;
    bool hadDefaults = false;
    std::string shownDestination;
};

int ScriptedDialog(void* context, const UlvanePrintSettings* defaults, UlvanePrintSettings* choice) {
    Script& s = *static_cast<Script*>(context);
    ++s.calls;
    s.hadDefaults = defaults != nullptr;
    if (defaults && defaults->destination) s.shownDestination = defaults->destination;
    if (s.destination) {
        // Another printer: its own default resolution.
        choice->destination = s.destination;
        choice->dpiX = choice->dpiY = 0;
    }
    if (s.options) choice->options = s.options;
    if (s.copies) choice->copies = s.copies;
    return s.answer;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Where the DEVNAMES block of printInfo.dat bytes starts.
std::size_t kDevModeAndExtra(const std::string& b) { return 156 + U16(b, 38); }

// printInfo.dat bytes as another program may have written them: a DEVMODE
// with only its device name and driver-extra length, the driver bytes as
// given, and a DEVNAMES block naming the device.
std::string RawInfo(const std::string& shortName, const std::string& extra, const std::string& device) {
    std::string b(156, '\0');
    b.replace(0, shortName.size(), shortName);
    b[38] = static_cast<char>(extra.size() & 0xFF);
    b[39] = static_cast<char>(extra.size() >> 8);
    b += extra;
    std::string names(8, '\0');
    names[0] = 8;
    names += "CUPS";
    names += '\0';
    names[2] = static_cast<char>(names.size());
    names += device;
    names += '\0';
    names[4] = static_cast<char>(names.size());
    names += '\0';
    return b + names;
}

class PrinterSetup : public UlvaneTest {
protected:
    void SetUp() override {
        UlvaneTest::SetUp();
        fs::create_directories(m_dir / "UTF");
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / "menptrn.dat",
                  "<ARYPTRN\r\nNAME=P\r\nDATANUM=1\r\nDATAORDER=1\r\n>\r\n"
                  "<BLKARY\r\nNAME=S\r\nPTRN=10,1,10,1\r\nPAPERSZ=100,100\r\n>\r\n");
        WriteFile(m_dir / "job.txt", "P|S\r\nD.def|A01|x\r\n");
        TheFakes().pageFolder = (m_dir / "UTF").string();
        platform::PrintSetup pdf;
        pdf.destination = "TestPDF";
        pdf.dpiX = pdf.dpiY = 300;
        m_dests.known["TestPDF"] = pdf;
        platform::PrintSetup other;
        other.destination = "Office";
        other.dpiX = 600;
        other.dpiY = 600;
        m_dests.known["Office"] = other;
        m_dests.defaultName = "TestPDF";
    }
    void TearDown() override {
        UlvaneSetPrintDialog(nullptr, nullptr);
        UlvaneTest::TearDown();
    }
    int Job(long nPri) {
        return UlvaneVusk2(Path("job.txt").c_str(), 1, m_hostDC, Home().c_str(), "", "", "", nPri);
    }
    std::string Info() const { return ReadFile(m_dir / kPrintInfoName); }
    std::string DialogResult() const { return ReadFile(m_dir / kDialogResultName); }

    HDC m_hostDC = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x55));
    Script m_script;
};

TEST_F(PrinterSetup, WithoutSetUpTheHostsContextServes) {
    ASSERT_EQ(0, Job(0));
    ASSERT_EQ(1u, TheFakes().runs.size());
    EXPECT_EQ(m_hostDC, TheFakes().runs[0].hdc);
    EXPECT_TRUE(TheFakes().dcsCreated.empty());
    EXPECT_FALSE(fs::exists(m_dir / kDialogResultName));
    const auto log = LogLines();
    EXPECT_EQ("UlvaneVusk2 fn[" + Path("job.txt").string() + "] tp[1] hdc[55] hp[" + Home() +
                  "] tbl[] eps[] title[] nPri[0]",
              log.front());
    EXPECT_EQ("UlvaneVusk2 ret[0]", log.back());
}

TEST_F(PrinterSetup, ConfirmedDialogSavesItsChoiceAndPrintsWithIt) {
    m_script.destination = "Office";
    m_script.options = "media=A4 sides=two-sided-long-edge";
    m_script.copies = 2;
    UlvaneSetPrintDialog(ScriptedDialog, &m_script);
    ASSERT_EQ(0, Job(1));
    EXPECT_EQ(1, m_script.calls);
    // Nothing saved yet: the default destination is the dialog's default.
    EXPECT_EQ("TestPDF", m_script.shownDestination);
    EXPECT_EQ("1", DialogResult());
    // The job ran with a context of its own at the destination's
    // resolution, deleted after it.
    ASSERT_EQ(1u, TheFakes().dcsCreated.size());
    EXPECT_EQ((std::pair<int, int>{600, 600}), TheFakes().dcsCreated[0]);
    ASSERT_EQ(1u, TheFakes().runs.size());
    EXPECT_NE(m_hostDC, TheFakes().runs[0].hdc);
    EXPECT_EQ(1, TheFakes().dcsDeleted);

    // The saved choice serves a job without a dialog, and the next dialog
    // as its defaults.
    ASSERT_EQ(0, Job(2));
    EXPECT_EQ((std::pair<int, int>{600, 600}), TheFakes().dcsCreated[1]);
    EXPECT_EQ(2, TheFakes().dcsDeleted);
    EXPECT_EQ(1, m_script.calls);
    m_script.destination = nullptr;
    ASSERT_EQ(0, Job(1));
    EXPECT_EQ("Office", m_script.shownDestination);
    const std::optional<platform::PrintSetup> saved = printinfo::Decode(Info());
    ASSERT_TRUE(saved);
    EXPECT_EQ("Office", saved->destination);
    EXPECT_EQ(2, saved->copies);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"media", "A4"}, {"sides", "two-sided-long-edge"}}),
              saved->options);
}

TEST_F(PrinterSetup, CancelledDialogRunsNothing) {
    WriteFile(m_dir / kPrintInfoName, "left as it was");
    m_script.answer = 0;
    UlvaneSetPrintDialog(ScriptedDialog, &m_script);
    EXPECT_EQ(-3, Job(1));
    EXPECT_EQ("0", DialogResult());
    EXPECT_EQ("left as it was", Info());
    EXPECT_TRUE(TheFakes().runs.empty());
    EXPECT_TRUE(TheFakes().dcsCreated.empty());
    EXPECT_EQ("UlvaneVusk2 ret[-3]", LogLines().back());
}

TEST_F(PrinterSetup, WithoutAHostDialogTheDefaultsAreConfirmed) {
    ASSERT_EQ(0, Job(1));
    EXPECT_EQ("1", DialogResult());
    EXPECT_EQ((std::pair<int, int>{300, 300}), TheFakes().dcsCreated.at(0));
    EXPECT_EQ("TestPDF", printinfo::Decode(Info())->destination);
    // No default destination and nothing saved: the dialog has nothing to
    // confirm.
    fs::remove(m_dir / kPrintInfoName);
    m_dests.defaultName.clear();
    EXPECT_EQ(-3, Job(1));
    EXPECT_EQ("0", DialogResult());
}

TEST_F(PrinterSetup, SavedSettingsMissingShortOrUnknown) {
    const std::string path = Home() + kPrintInfoName;
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // nothing: no file
        const char* caption;
    };
    platform::PrintSetup setup;
    setup.destination = "TestPDF";
    setup.options = {{"media", "A4"}};
    const std::string good = printinfo::Encode(setup);
    std::string longExtra = good;
    longExtra[38] = static_cast<char>(0xFF);  // more driver bytes than the file holds
    std::string badNames = good;
    badNames[kDevModeAndExtra(good) + 4] = static_cast<char>(0xF0);  // output port past the block
    platform::PrintSetup unknown = setup;
    unknown.destination = "Gone";
    const Case cases[] = {
        {"no file", std::nullopt, "プリンタ設定ファイルオープンエラー"},
        {"empty", std::string(), "プリンタ設定ファイルオープンエラー"},
        {"short settings block", good.substr(0, 100), "プリンタ設定ファイルオープンエラー"},
        {"driver bytes past the end", longExtra, "プリンタ設定ファイルオープンエラー"},
        {"names block cut", good.substr(0, good.size() - 3), "プリンタ設定ファイルオープンエラー"},
        {"name offset past the block", badNames, "プリンタ設定ファイルオープンエラー"},
        {"unknown destination", printinfo::Encode(unknown), "プリンタオープンエラー"},
        // No queue has such a name, and the file could not hold it again.
        {"control byte in the name", RawInfo("TestPDF", "", "Test\x01PDF"), "プリンタ設定ファイルオープンエラー"},
    };
    for (const Case& c : cases) {
        fs::remove(m_dir / kPrintInfoName);
        if (c.bytes) WriteFile(m_dir / kPrintInfoName, *c.bytes);
        Messages().clear();
        TheFakes().runs.clear();
        EXPECT_EQ(-1, Job(2)) << c.what;
        EXPECT_TRUE(TheFakes().runs.empty()) << c.what;
        ASSERT_EQ(1u, Messages().size()) << c.what;
        EXPECT_EQ(c.caption, Messages()[0].caption) << c.what;
        // The settings file's message names the file; the printer's the
        // destination.
        EXPECT_EQ(c.bytes && std::strcmp(c.what, "unknown destination") == 0 ? "Gone" : path, Messages()[0].text)
            << c.what;
    }
    // Any nPri other than 0 and 1 loads the saved settings.
    WriteFile(m_dir / kPrintInfoName, good);
    EXPECT_EQ(0, Job(3));
    EXPECT_EQ(0, Job(-5));
    EXPECT_EQ(2, TheFakes().dcsDeleted);
}

// Settings loaded from a file that another program wrote are saved again
// by a confirmed dialog as bytes that load the same settings.
TEST_F(PrinterSetup, LoadedSettingsAreSavedAsTheyWereRead) {
    const std::string name32 = "Printer-of-thirty-two-characters";
    ASSERT_EQ(32u, name32.size());
    m_dests.known[name32] = m_dests.known["Office"];
    // Driver bytes filled to their 16-bit length with options: the full
    // name that a save adds leaves no room for the last option.
    std::string full;
    for (int i = 0; full.size() + 20 <= 0xFFFF; ++i) full += "opt" + std::to_string(10000 + i) + "=xxxxxxxxxx" + '\0';
    full.resize(0xFFFF, 'y');
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"name in the names block, last pair unterminated", RawInfo("", "media=A4\0sides=one-sided"s, "Office")},
        {"name of 32 bytes without its zero", RawInfo(name32, "", "")},
        {"driver bytes full", RawInfo("", full, "Office")},
        {"the fuzz finding's pairs", RawInfo("", "print\0A5P\xff=tT\0\xf8sm\0tFedia=A5\0s=o-s=5"s, "TestPDF")},
    };
    for (const auto& c : cases) {
        WriteFile(m_dir / kPrintInfoName, c.bytes);
        const std::optional<platform::PrintSetup> read = printinfo::Decode(c.bytes);
        ASSERT_TRUE(read) << c.what;
        ASSERT_EQ(0, Job(2)) << c.what;
        ASSERT_EQ(0, Job(1)) << c.what;  // no host dialog: the loaded settings confirmed
        const std::optional<platform::PrintSetup> saved = printinfo::Decode(Info());
        ASSERT_TRUE(saved) << c.what;
        EXPECT_EQ(read->destination, saved->destination) << c.what;
        EXPECT_EQ(read->options, saved->options) << c.what;
        EXPECT_EQ(read->copies, saved->copies) << c.what;
        EXPECT_EQ(read->collate, saved->collate) << c.what;
        EXPECT_EQ(std::make_pair(read->dpiX, read->dpiY), std::make_pair(saved->dpiX, saved->dpiY)) << c.what;
        EXPECT_EQ(Info(), printinfo::Encode(*saved)) << c.what;
    }
    EXPECT_EQ(name32, printinfo::Decode(RawInfo(name32, "", ""))->destination);
    // The full driver bytes lose their last option on reading: a save
    // could not hold it.
    EXPECT_EQ(0xFFFFu / 20 - 1, printinfo::Decode(RawInfo("", full, "Office"))->options.size());
}

TEST(UlvanePrintInfo, OptionsTheFileCannotHoldAreLeftOut) {
    platform::PrintSetup s;
    s.destination = "Q";
    s.options = {{"printer-name", "Other"}, {"", "x"}, {"a=b", "c"}, {"bad\x01key", "v"}, {"k", "bad\nvalue"},
                 {"media", "A4"}};
    const auto read = printinfo::Decode(printinfo::Encode(s));
    ASSERT_TRUE(read);
    EXPECT_EQ("Q", read->destination);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"media", "A4"}}), read->options);
}

TEST(UlvanePrintInfo, ByteLayout) {
    platform::PrintSetup s;
    s.destination = "Q";
    s.dpiX = 300;
    s.dpiY = 600;
    s.copies = 3;
    s.collate = true;
    s.options = {{"media", "A4"}};
    const std::string b = printinfo::Encode(s);
    const std::string extra = std::string("printer-name=Q") + '\0' + "media=A4" + '\0';
    // DEVMODE, driver bytes, DEVNAMES up to its output-port name's zero.
    ASSERT_EQ(156u + extra.size() + 8 + 5 + 2 + 1, b.size());
    EXPECT_EQ(std::string("Q\0", 2), b.substr(0, 2));
    EXPECT_EQ(std::string(30, '\0'), b.substr(2, 30));
    EXPECT_EQ(156, U16(b, 36));  // dmSize
    EXPECT_EQ(extra.size(), U16(b, 38));
    EXPECT_EQ(3, U16(b, 54));    // copies
    EXPECT_EQ(300, U16(b, 58));  // print quality: x resolution
    EXPECT_EQ(600, U16(b, 64));  // y resolution
    EXPECT_EQ(1, U16(b, 68));    // collation
    EXPECT_EQ(extra, b.substr(156, extra.size()));
    const std::string names = b.substr(156 + extra.size());
    EXPECT_EQ(8, U16(names, 0));
    EXPECT_EQ(13, U16(names, 2));
    EXPECT_EQ(15, U16(names, 4));
    EXPECT_EQ(std::string("CUPS\0Q\0\0", 8), names.substr(8));

    // No driver data: 156 bytes and the names.
    std::string bare = b.substr(0, 156) + names;
    bare[38] = bare[39] = 0;
    const auto read = printinfo::Decode(bare);
    ASSERT_TRUE(read);
    EXPECT_EQ("Q", read->destination);
    EXPECT_EQ(300, read->dpiX);
    EXPECT_EQ(600, read->dpiY);
    EXPECT_EQ(3, read->copies);
    EXPECT_TRUE(read->collate);
}

TEST(UlvanePrintInfo, LongQueueNamesAreCutAtACharacter) {
    platform::PrintSetup s;
    s.destination = "プリンタプリンタプリンタ";  // 36 bytes, 3 a character
    const std::string b = printinfo::Encode(s);
    // 31 bytes hold ten whole characters, 30 bytes; the 32 bytes end in zeros.
    EXPECT_EQ(s.destination.substr(0, 30), std::string(b.data()));
    EXPECT_EQ('\0', b[30]);
    EXPECT_EQ(s.destination, printinfo::Decode(b)->destination);
}

}  // namespace
