// One run at a time in a process: while a run lays out its pages in one
// thread, every run entry called from another thread answers ORLATH_BUSY at
// once, and so does a job of the driver (which holds the engine for its
// whole job); the run going on writes every page and answers 0, and a run
// after it works as before. The run is held mid-page by a text item that
// waits at one record, so that the calls meet it with pages on disk.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control/run_test_env.h"
#include "layout/items/block_test_items.h"
#include "neighbour_links.h"
#include "orlath.h"
#include "support/page_names.h"
#include "support/page_run.h"
#include "ulvane.h"

namespace fs = std::filesystem;

namespace {

// A gate the layout thread waits at until the test opens it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool reached = false;
  bool open = false;

  void Wait() {
    std::unique_lock<std::mutex> lock(m);
    reached = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(30), [this] { return open; });
  }
  bool AwaitReached() {
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, std::chrono::seconds(30), [this] { return reached; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m);
    open = true;
    cv.notify_all();
  }
};

Gate* g_gate = nullptr;

// The test's text item, which waits at the gate when it writes the value
// "WAIT".
class GatedItem : public block_test::BlockTextItem {
 public:
  using BlockTextItem::BlockTextItem;
  CdbDefBase* Clone() override {
    auto* copy = new GatedItem(m_nKind);
    CopyTo(copy);
    copy->SetValue(GetValueStr());
    return copy;
  }
  int OutputItem() override {
    if (g_gate && std::string(GetValueStr()) == "WAIT") g_gate->Wait();
    return BlockTextItem::OutputItem();
  }
};

CdbDefBase* MakeGatedItem(CDefParser*, const ItemTypeEntry& row, const char*) {
  if (std::string(row.type) == "STANDARD") return new GatedItem(row.kind);
  return nullptr;
}

// Two records a page, one text item each; pages M001.utf, ...
const char kDefinition[] =
    "<HEADER\nERRMODE=1\n>\n"
    "<DBLINKDEF\nNAME=LINK\nFILETYPE=CSV1(,\"1)\nITEM=K\n>\n"
    "<ITEMDEF\nNAME=IK\nTYPE=STANDARD\nSIZE=20,4\nXPOS=1,L,P,L\nYPOS=-1,T,P,T\n>\n"
    "<PATTERNDEF\nNAME=P\nITEMSET=K,IK\n>\n"
    "<BLOCKDEF\nNAME=BODY\nSIZE=100,30\nPATTERNREF=P\n>\n"
    "<PAGEDEF\nSIZE=210,297\nOUTFILE=M%03d.utf\n<BLOCKREF\nDBLINKREF=LINK\n"
    "XPOS=10,L,P,L\nYPOS=-10,T,P,T\nARRAY=1,R,0,N,2,D,100,N\nBLOCK=BODY,1\n>\n>\n";

std::string Page(const std::string& first, const std::string& second) {
  return pagerun::kHead + pagerun::L("IK 11,282 20x4 " + first) + pagerun::L("IK 11,182 20x4 " + second);
}

class RunGuardPage : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    SetItemFactoryHook(MakeGatedItem);
    g_gate = &m_gate;
    runtest::WriteFile("list.def", pagerun::Crlf(kDefinition));
    runtest::WriteFile("list.csv", "rA\nrB\nrC\nrD\nWAIT\nrF\nrG\nrH\n");
  }
  void TearDown() override {
    m_gate.Open();
    g_gate = nullptr;
    SetItemFactoryHook(nullptr);
    runtest::InTempDir::TearDown();
  }
  // The run of list.def in another thread, held at the record WAIT.
  std::future<int> StartHeldRun() {
    return std::async(std::launch::async, [] { return pagerun::RunFiles("list.def", "list.csv"); });
  }
  Gate m_gate;
};

TEST_F(RunGuardPage, EveryRunEntryOfAnotherThreadIsBusyWhileARunGoesOn) {
  std::future<int> first = StartHeldRun();
  ASSERT_TRUE(m_gate.AwaitReached());
  // The run is on its third page, two pages on disk.
  EXPECT_EQ(pagerun::PageNames(), std::vector<std::string>({"M001.utf", "M002.utf"}));

  std::string def = "list.def", data = "list.csv", option, out, home, tbl;
  char* names[] = {def.data()};
  double box[4] = {1, 2, 3, 4};
  double w = 7, h = 8;
  iteminfo item = {};
  item.pszName = "K";
  item.pszValue = "x";
  std::string argv0, argv1 = "list.def", argv2 = "list.csv";
  char* argv[] = {argv0.data(), argv1.data(), argv2.data()};
  struct Call {
    const char* entry;
    std::function<int()> call;
  } calls[] = {
      {"OrlathMain", [&] { return OrlathMain(def.data(), data.data(), option.data()); }},
      {"OrlathMain2", [&] { return OrlathMain2(def.data(), data.data(), option.data(), 0, nullptr); }},
      {"OrlathMain3", [&] { return OrlathMain3(def.data(), data.data(), option.data(), 0, nullptr, box, 1); }},
      {"OrlathMain4", [&] { return OrlathMain4(def.data(), data.data(), option.data(), 0, nullptr, "", ""); }},
      {"OrlathMain40", [&] { return OrlathMain40(def.data(), data.data(), option.data(), 0, home.data(), tbl.data()); }},
      {"OrlathMain5",
       [&] { return OrlathMain5(def.data(), data.data(), def.data(), option.data(), 0, nullptr, home.data(), tbl.data()); }},
      {"OrlathMain10", [&] { return OrlathMain10(def.data(), "rX\n", out, 0, nullptr, "", ""); }},
      {"DqvVuskMain", [&] { return DqvVuskMain(def.data(), data.data(), "d.utf", 1, names, 0, 0, option.data()); }},
      {"DqvVuskMain2",
       [&] { return DqvVuskMain2(def.data(), data.data(), "d.utf", 1, names, 0, 0, option.data(), 1, 1, &w, &h); }},
      {"ProcessMain", [&] { return ProcessMain(3, argv, nullptr, 0); }},
      {"VuskInit", [&] { return VuskInit(nullptr, def.data(), 2); }},
      {"VuskMain", [&] { return VuskMain(&item, 1, 2); }},
      {"OrlathJobBegin", [&] { return OrlathJobBegin(); }},
  };
  for (const Call& c : calls) {
    std::future<int> r = std::async(std::launch::async, c.call);
    EXPECT_EQ(r.get(), ORLATH_BUSY) << c.entry;
  }
  std::async(std::launch::async, [] {
    OrlathJobEnd();  // holds nothing in this thread: changes nothing
    VuskEnd();
  }).get();
  // Nothing of a refused call reached the caller's arguments or the disk.
  EXPECT_EQ(box[0], 1.0);
  EXPECT_EQ(w, 7.0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(pagerun::PageNames(), std::vector<std::string>({"M001.utf", "M002.utf"}));

  // A job of the driver, which holds the engine for its whole job.
  UlvaneLinks links;
  links.beginEngineJob = &OrlathJobBegin;
  links.endEngineJob = &OrlathJobEnd;
  const UlvaneLinks held = InstallLinks(links);
  runtest::WriteFile("job.txt", "P2|S2\r\nlist.def|A01|x\r\n");
  const std::string cwd = fs::current_path().string() + "/";
  EXPECT_EQ(std::async(std::launch::async, [&] { return UlvaneVusk("job.txt", 1, nullptr, cwd.c_str(), "", "", ""); }).get(),
            ULVANE_BUSY);
  InstallLinks(held);
  EXPECT_FALSE(fs::exists("ulvane_u.log"));
  EXPECT_FALSE(fs::exists("file1.txt"));

  // The run held goes on to its end unharmed: every record on its page,
  // in order, and 0.
  m_gate.Open();
  EXPECT_EQ(first.get(), 0);
  EXPECT_EQ(pagerun::PageNames(), std::vector<std::string>({"M001.utf", "M002.utf", "M003.utf", "M004.utf"}));
  EXPECT_EQ(pagerun::ReadIfThere("M001.utf"), Page("rA", "rB"));
  EXPECT_EQ(pagerun::ReadIfThere("M002.utf"), Page("rC", "rD"));
  EXPECT_EQ(pagerun::ReadIfThere("M003.utf"), Page("WAIT", "rF"));
  EXPECT_EQ(pagerun::ReadIfThere("M004.utf"), Page("rG", "rH"));
  EXPECT_EQ(pagerun::ErrLog(), "");

  // A run after it, from any thread, runs as ever; so does a job's hold.
  g_gate = nullptr;
  for (const std::string& p : pagerun::PageNames()) fs::remove(p);
  EXPECT_EQ(std::async(std::launch::async, [] { return pagerun::RunFiles("list.def", "list.csv"); }).get(), 0);
  EXPECT_EQ(pagerun::PageNames().size(), 4u);
  EXPECT_EQ(OrlathJobBegin(), 0);
  EXPECT_EQ(pagerun::RunFiles("list.def", "list.csv"), 0);  // the job's own run
  EXPECT_EQ(std::async(std::launch::async, [] { return pagerun::RunFiles("list.def", "list.csv"); }).get(),
            ORLATH_BUSY);
  OrlathJobEnd();
  EXPECT_EQ(std::async(std::launch::async, [] { return pagerun::RunFiles("list.def", "list.csv"); }).get(), 0);
}

}  // namespace
