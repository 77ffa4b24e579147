/*
 * Binds the job driver's tests to fakes. Each fake engine or converter entry records its call in
 * the shared Fakes and answers as Fakes asks; the engine also writes the page a record names.
 * FakeLinks gathers the fakes into one link table. UlvaneTest::SetUp installs that table over a
 * fresh temporary folder, a reset module state and fresh Fakes, with the fixture's own clock and
 * message sink, and TearDown puts each earlier binding back. TheFakes and Messages are
 * function-local statics that outlive each test, so SetUp must reset them.
 */
#include "ulvane_test_env.h"

#include <cstdlib>

#include "platform/file_system.h"
#include "util/path_util.h"

namespace ulvtest {

Fakes& TheFakes() {
    static Fakes fakes;
    return fakes;
}

std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
}

namespace {

// A file the driver names with backslashes, as the engine and the converter
// take them.
std::string ReadDriverFile(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return ReadFile(path);
}

void CaptureMessage(const char* text, const char* caption, unsigned) { Messages().push_back({text, caption}); }

// Copies the change rows in force into the run, so later SetChgInfoStr or ResetChgInfo calls leave
// this record as it was.
int FakeMain4(char* defFile, char* dataFile, char*, int type, HDC hdc, const char* homeDir, const char* tblName) {
    Fakes& f = TheFakes();
    EngineRun run;
    run.defName = defFile;
    run.controlText = ReadDriverFile(dataFile);
    run.type = type;
    run.hdc = hdc;
    run.home = homeDir;
    run.table = tblName;
    run.rows = f.chgRows;
    f.runs.push_back(run);
    // Counts 1-based after the push: with failOnRun 3, the third call is recorded, then answers
    // failRc and writes no page. A failOnRun of 0 never matches, since size is at least 1.
    if (f.failOnRun == static_cast<int>(f.runs.size())) return f.failRc;
    // The page name is the control text up to its first '|', so "A01|a" gives A01. With no '|',
    // find gives npos and the whole text is taken.
    const std::string page = run.controlText.substr(0, run.controlText.find('|'));
    if (!f.pageFolder.empty() && !page.empty()) {
        const std::string text =
            f.pageText ? f.pageText(page) : "<HD PSIZE=210,297>\r\n<HD RGB=0>\r\nL 0,0 10,10\r\nEND\r\n";
        // Named as the engine names its pages: in the ANSI code page.
        WriteFile(fs::path(f.pageFolder) / platform::ToNativePath(AnsiPath(page + ".UTF")), text);
    }
    return 0;
}

int FakeSetFilePath(const char* a, const char* b, const char* c, const char* d, const char* e, const char* g) {
    TheFakes().filePaths.push_back(std::string(a) + "|" + b + "|" + c + "|" + d + "|" + e + "|" + g);
    return 0;
}

int FakeSetChgInfoStr(const char* item, const char* key, const char* value) {
    TheFakes().chgRows.push_back(std::string(item) + "/" + key + "/" + value);
    return 0;
}

int FakeResetChgInfo() {
    TheFakes().chgRows.clear();
    ++TheFakes().resets;
    return 0;
}

void FakeEngineTableVersion(int v) { TheFakes().engineTableVersion = v; }

HDC FakeCreateDC(int x, int y) {
    TheFakes().dcsCreated.emplace_back(x, y);
    // Handles run 0x1001, 0x1002, ... by creation count, so each is distinct and none is null.
    return reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1000 + TheFakes().dcsCreated.size()));
}

void FakeDeleteDC(HDC) { ++TheFakes().dcsDeleted; }

int32_t FakeEpsSetFilePath(const char* a, const char* b) {
    TheFakes().epsFilePaths.push_back(std::string(a) + "|" + b);
    return 0;
}

short FakeSetEpsTitle(const char* title) {
    // A null title is kept as "<null>" so it differs from an empty one.
    TheFakes().epsTitle = title ? title : "<null>";
    return 0;
}

int FakeSetEpsOffset(double x, double y) {
    TheFakes().epsOfsX = x;
    TheFakes().epsOfsY = y;
    return 0;
}

short FakeMidToEps3(const char* page, const char* eps, const char*, int rotation, const char*, const char* home,
                    const char* table, int32_t version) {
    Fakes& f = TheFakes();
    Conversion c;
    c.sheet = ReadDriverFile(page);
    c.epsFile = eps;
    c.rotation = rotation;
    c.home = home;
    c.table = table ? table : "(no table)";
    c.version = version;
    // Title, offsets and engine table version are copied as they stand at this call, so a test
    // sees what earlier calls left in force for each conversion.
    c.title = f.epsTitle;
    c.ofsX = f.epsOfsX;
    c.ofsY = f.epsOfsY;
    c.engineTableVersion = f.engineTableVersion;
    f.conversions.push_back(c);
    // A negative convertRc fails without writing the EPS. Otherwise the file holds a marker
    // numbered by conversion count, e.g. "%!EPS 2\n" for the second.
    if (f.convertRc >= 0) WriteFile(eps, "%!EPS " + std::to_string(f.conversions.size()) + "\n");
    return f.convertRc;
}

}  // namespace

UlvaneLinks FakeLinks() {
    UlvaneLinks l;
    l.orlathMain4 = FakeMain4;
    l.vuskSetFilePath = FakeSetFilePath;
    l.setChgInfoStr = FakeSetChgInfoStr;
    l.resetChgInfo = FakeResetChgInfo;
    l.setEngineTableVersion = FakeEngineTableVersion;
    l.createDC = FakeCreateDC;
    l.deleteDC = FakeDeleteDC;
    l.epsSetFilePath = FakeEpsSetFilePath;
    l.setEpsTitle = FakeSetEpsTitle;
    l.setEpsOffset = FakeSetEpsOffset;
    l.midToEps3 = FakeMidToEps3;
    return l;
}

void UlvaneTest::SetUp() {
    m_old = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "ulvane-test-XXXXXX").string();
    m_dir = mkdtemp(tmpl.data());
    fs::current_path(m_dir);
    // State and fakes are reset before the links go in, so each test starts as from a fresh load.
    g_UlvState = UlvaneState();
    TheFakes() = Fakes();
    UlvaneLinks links = FakeLinks();
    // Points the links at this fixture's m_dests, so a test fills in its known printers and
    // default there.
    links.destinations = &m_dests;
    m_oldLinks = InstallLinks(links);
    m_oldClock = platform::InstallWaitClock(&m_clock);
    Messages().clear();
    m_oldSink = platform::SetMessageSink(CaptureMessage);
}

void UlvaneTest::TearDown() {
    // Undoes SetUp in reverse order. The folder is left before it is removed, and the error_code
    // keeps a failed removal from throwing.
    platform::SetMessageSink(m_oldSink);
    platform::InstallWaitClock(m_oldClock);
    InstallLinks(m_oldLinks);
    g_UlvState = UlvaneState();
    fs::current_path(m_old);
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

}  // namespace ulvtest
