// Runs of the whole layout chain (page, block reference, blocks, item
// patterns, entries, groups) on a definition read by the definition reader.
//
// The item classes of ITEMDEF are not part of the engine yet: the factory
// makes stand-ins for them. Prepare puts an IntegItem in place of every
// item stand-in of the registry before the page resolves, so patterns,
// entries and groups are the engine's own and only the items are the
// test's. An IntegItem writes one line per record into the page file, so
// the whole page shows where every item went and with which size.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "control/run_test_env.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/def_stand_in.h"
#include "definition/item_factory.h"
#include "geometry/db_box.h"
#include "layout/area/rel_area.h"
#include "layout/page/cdb_page.h"
#include "layout/pattern/pattern_item_ops.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_file_reader.h"
#include "util/number_util.h"

namespace integ {

// What an item of an ITEMDEF name does. Positions are the item's base point
// measured from the lower-left corner of the block it is laid out in.
struct ItemSetup {
  double x = 0.0, y = 0.0, w = 10.0, h = 5.0;
  char hAlign = 'L';
  int capacity = 100;   // characters that fit before any reduction
  int perStep = 0;      // characters gained by each reduction step
  int maxSteps = 0;     // reduction steps of its style
  int overlapSides = 0; // back-overlap sides (1, 2 vertical; 4, 8 horizontal)
  double overlapGap = 0.0;
  bool writesOnFit = false;  // writes a trial line each time it is fitted
  bool shared = false;       // one object for every entry that names it (IsShared)
  bool recNoInPage = false;  // takes the record number within the page
};

// The order in which the chain asks the items: "fit:NAME=steps",
// "reduce:NAME=step", "out:NAME".
using Journal = std::vector<std::string>;

// Value conventions: "ERR<n>" makes the fit answer -n, "OUT<n>" makes the
// output answer -n; a blank value writes nothing. Under the overflow mark
// the item is set although it does not fit, as the line composer does.
class IntegItem : public CdbRelArea {
 public:
  IntegItem(const char* name, int32_t kind, bool dummy, ItemSetup setup, Journal* journal)
      : CdbRelArea(kind), m_setup(setup), m_bDummy(dummy), m_pJournal(journal) {
    SetName(name);
    SetPosXY(CDblPoint(setup.x, setup.y));
    SetSizeVal(setup.w, 1);
    SetSizeVal(setup.h, 0);
    SetHAlign(setup.hAlign);
  }

  CdbDefBase* Clone() override {
    auto* copy = new IntegItem(GetNamePtr(), GetKind(), m_bDummy, m_setup, m_pJournal);
    return CopyTo(copy);
  }
  int IsTextItem() override { return (m_nKind & 0x460) == 0x400 ? 1 : 0; }
  int IsDummyItem() override { return m_bDummy ? 1 : 0; }
  int GetAreaType() override { return 1; }
  int IsShared() override { return m_setup.shared ? 1 : 0; }
  int IsRecNoInPg() override { return m_setup.recNoInPage ? 1 : 0; }
  int SetValue(const char* v) override {
    m_value = v ? v : "";
    return 0;
  }
  // Stored unconverted (the page number's value): as SetValue here.
  int PutValue(const char* v) override { return SetValue(v); }
  const char* GetValueStr() override { return m_value.c_str(); }
  void GetValue(std::string& out) override { out = m_value; }
  int HasValue() override { return m_value.empty() || m_value == " " ? 1 : 0; }
  int GetHeadValue() override { return std::atoi(m_value.c_str()); }
  void SetFont(const char* f) override { m_font = f ? f : ""; }
  void SetColor(const char* c) override { m_color = c ? c : ""; }
  void ResetState(int keep) override {
    if (!keep) {
      m_steps = 0;
      m_overlapDone = false;
    }
  }
  int ReduceSize() override {
    if (m_steps >= m_setup.maxSteps) return -1;
    ++m_steps;
    Log("reduce", std::to_string(m_steps));
    return 0;
  }
  int CalcRelPos(int, CdbDefBase* parent, int) override {
    CDblPoint base;
    if (auto* box = dynamic_cast<CdbBox*>(parent)) box->GetAbsPos(&base);
    SetCurPos(CDblPoint(base.x + m_setup.x, base.y + m_setup.y));
    return 0;
  }
  int CheckFit(double*, int*) override {
    Log("fit", std::to_string(m_steps));
    if (m_setup.writesOnFit) g_OutFile.WriteLine("trial " + std::string(GetNamePtr()) + " " + m_value);
    if (m_value.rfind("ERR", 0) == 0) return -std::atoi(m_value.c_str() + 3);
    if (m_setup.overlapSides && !m_overlapDone) return 2000;
    if (Chars() <= m_setup.capacity + m_steps * m_setup.perStep) return 0;
    if (g_PrgMode.m_nOverflowMark) return 0;
    return 20;
  }
  bool GetBackOverlap(int* sides, double* gap) override {
    *sides = m_setup.overlapSides;
    *gap = m_setup.overlapGap;
    return m_setup.overlapSides != 0;
  }
  void SetOverlapDone() override { m_overlapDone = true; }
  int OutputItem() override {
    Log("out", "");
    if (m_value.rfind("OUT", 0) == 0) return -std::atoi(m_value.c_str() + 3);
    if (HasValue()) return 0;
    g_OutFile.SetTaFontSize(m_font.empty() ? "F" : m_font.c_str(), 3.0 - 0.5 * m_steps, 0.0);
    int r = g_OutFile.WriteTaTags();
    if (r != 0) return r;
    CDblPoint pos, size;
    AlignedCurRect(&pos, &size);
    std::string line = std::string(GetNamePtr()) + " " + DblToStr(pos.x, 2) + "," +
                       DblToStr(pos.y, 2) + " " + DblToStr(size.x, 2) + "x" + DblToStr(size.y, 2) +
                       " ";
    COutFileVusk::AppendSafeText(line, m_value);
    if (!m_color.empty()) line += " color=" + m_color;
    return g_OutFile.WriteLine(line);
  }

 private:
  int Chars() const {
    int n = 0;
    for (unsigned char c : m_value) n += (c & 0xC0) != 0x80;
    return n;
  }
  void Log(const char* what, const std::string& detail) {
    if (!m_pJournal) return;
    std::string line = std::string(what) + ":" + GetNamePtr();
    if (!detail.empty()) line += "=" + detail;
    m_pJournal->push_back(line);
  }

  ItemSetup m_setup;
  bool m_bDummy;
  Journal* m_pJournal;
  std::string m_value;
  std::string m_font;
  std::string m_color;
  int m_steps = 0;
  bool m_overlapDone = false;
};

// A stand-in for every item type, also those that have classes.
inline CdbDefBase* StandInItem(CDefParser*, const ItemTypeEntry& row, const char* second) {
  auto* item = new CdbStandIn(row.kind, row.className, true, row.flags);
  item->SetContFlag(ItemContFlag(row.topFamily, second));
  return item;
}

// Reads text (lines ending in LF) as a definition into a new root page,
// puts IntegItems in place of the item stand-ins (setups by ITEMDEF name;
// names without a setup get the default one) and resolves the page. The
// result of the resolution. With swapItems false the factory's stand-ins
// stay.
inline int Prepare(const std::string& text, const std::map<std::string, ItemSetup>& setups,
                   Journal* journal, bool swapItems = true) {
  delete g_pRootPage;
  g_pRootPage = new CdbPage;
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("test.def");
  parser.SetRootPage(g_pRootPage);
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  // The harness puts its own items in place of stand-ins: the item types
  // that have classes of their own make stand-ins here as well.
  if (swapItems) SetItemFactoryHook(&StandInItem);
  ReadDefText(&registry, &parser, crlf);
  if (swapItems) SetItemFactoryHook(nullptr);
  for (int i = 0; i < registry.Count(); ++i) {
    auto* standIn = dynamic_cast<CdbStandIn*>(registry.Entry(i));
    if (!swapItems || !standIn || !(standIn->IsItemKind() || standIn->IsDummyItem())) continue;
    const char* name = standIn->GetNamePtr() ? standIn->GetNamePtr() : "";
    auto it = setups.find(name);
    auto* item = new IntegItem(name, standIn->GetKind(), standIn->IsDummyItem() != 0,
                               it == setups.end() ? ItemSetup() : it->second, journal);
    delete standIn;
    registry.ReplaceEntry(i, item);
  }
  return g_pRootPage->SetDefPtr(&registry);
}

// The page loop and the clean-up of a run: the run's result.
inline int RunPages() { return CleanupRun(MakeMid()); }

// A whole run of def over data (written as data.csv in the current folder)
// with the test's items set up by name.
inline int RunWithSetups(const std::string& def, const std::string& data,
                         const std::map<std::string, ItemSetup>& setups) {
  runtest::WriteFile("data.csv", data);
  g_PrgMode.m_pszDataFile = "data.csv";
  const int r = Prepare(def, setups, nullptr);
  if (r != 0) return CleanupRun(r);
  return RunPages();
}

// A whole run of def over data (written as data.csv in the current folder)
// with the items that hook makes for the item types; the factory makes the
// rest.
inline int RunWithItems(const std::string& def, const std::string& data, ItemFactoryHook hook) {
  runtest::WriteFile("data.csv", data);
  g_PrgMode.m_pszDataFile = "data.csv";
  SetItemFactoryHook(hook);
  const int r = Prepare(def, {}, nullptr, false);
  SetItemFactoryHook(nullptr);
  if (r != 0) return CleanupRun(r);
  return RunPages();
}

// A page file with LF line ends, after the strict reader checked it.
inline std::string CheckedPage(const char* name) {
  const std::string bytes = runtest::ReadFile(name);
  pagefile_test::PageFile pf = pagefile_test::ReadPageFile(bytes);
  EXPECT_TRUE(pf.ok()) << name << ":\n" << pf.ErrorText();
  return pagefile_test::ToLf(bytes);
}

}  // namespace integ
