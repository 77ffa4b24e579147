// Runs of the page loop on a definition read from text, with scripted item
// patterns in place of the definition's PATTERNDEFs.
//
// A scripted pattern writes one marker line per record it lays out: the
// pattern name, the lower-left corner of its block and the record's NAME
// value ("PB 10,277 b1"). A record whose V value is listed in failOn does
// not fit this pattern (500) after having written a tag and a line, and a
// V value "shift<dy>/<code>" asks the block for a pending shift. A
// result of 999 stands for an item overflow: an execution error of level
// 999 is reported and its result (by ERRMODE) answered.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "geometry/db_box.h"
#include "layout/block/block_pattern.h"
#include "layout/block/cdb_block.h"
#include "layout/page/cdb_page.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace blocktest {

// What the scripted patterns saw; shared by all of them in a run.
struct Journal {
  int attempts = 0;
  int resolved = 0;
  std::vector<std::string> laidOut;  // NAME values in layout order
};

class ScriptedPattern : public CdbDefBase, public CBlockPattern {
 public:
  ScriptedPattern(const char* name, std::shared_ptr<Journal> journal)
      : CdbDefBase(kKindItemPtrn), m_journal(std::move(journal)) {
    SetName(name);
  }
  std::map<std::string, int> failOn;   // V value -> result of the layout
  std::string headItem = "NAME";

  // Every further reference gets a copy, as with the item pattern.
  CdbDefBase* Clone() override {
    auto* copy = new ScriptedPattern(GetNamePtr(), m_journal);
    copy->failOn = failOn;
    copy->SetKind(GetKind());
    return copy;
  }

  int ResolvePattern(CatDefTemp*, CdbDefBase*, CdbDbLink*) override {
    ++m_journal->resolved;
    return 0;
  }
  int TakeItemValue(const char* name, const char* value) override {
    m_values[name] = value ? value : "";
    return 0;
  }
  int LayoutPattern(CdbBox* block, double*) override {
    ++m_journal->attempts;
    CDblPoint pos;
    block->GetAbsPos(&pos);
    std::string line = std::string(GetNamePtr()) + " " + DblToStr(pos.x, 2) + "," +
                       DblToStr(pos.y, 2) + " " + m_values["NAME"];
    if (!m_values["#RECNOINPG"].empty()) line += " #" + m_values["#RECNOINPG"];
    if (m_values["V"].rfind("shift", 0) == 0) {
      // "shift<dy>/<code>": a heading asks the block to move the next
      // position.
      double dy = 0.0;
      int code = 0;
      std::sscanf(m_values["V"].c_str() + 5, "%lf/%d", &dy, &code);
      if (auto* b = dynamic_cast<CdbBlock*>(block)) b->SetPendingShift(0.0, dy, code);
    }
    auto it = failOn.find(m_values["V"]);
    if (it != failOn.end()) {
      // A failing attempt has written its tags and a line already.
      g_OutFile.SetTaFontSize(GetNamePtr(), 3.0, 0.0);
      g_OutFile.WriteTaTags();
      g_OutFile.WriteLine("tried " + line);
      if (it->second == 999) return ExecError(999, "DBITEM:V", m_values["V"].c_str());
      return it->second;
    }
    g_OutFile.SetTaFontSize("F", 3.0, 0.0);
    g_OutFile.WriteTaTags();
    m_journal->laidOut.push_back(m_values["NAME"]);
    return g_OutFile.WriteLine(line);
  }
  std::string HeadValueText() override { return m_values[headItem]; }
  bool ItemsExtent(CDblPoint*, CDblPoint*) override { return false; }
  int ApplyHostItems(iteminfo*, int, int) override { return 0; }

 private:
  std::shared_ptr<Journal> m_journal;
  std::map<std::string, std::string> m_values;
};

// Reads text as a definition into a new root page, replaces every PATTERNDEF
// by a scripted pattern of the same name (script adjusts them) and
// resolves the page. The result of the resolution.
inline int Prepare(const std::string& text, const std::shared_ptr<Journal>& journal,
                   const std::map<std::string, std::map<std::string, int>>& failOn = {}) {
  delete g_pRootPage;
  g_pRootPage = new CdbPage;
  CatDefTemp registry;
  CDefParser parser;
  parser.SetFileName("test.def");
  parser.SetRootPage(g_pRootPage);
  // Text lines of a definition end with CR LF.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ReadDefText(&registry, &parser, crlf);
  for (int i = 0; i < registry.Count(); ++i) {
    CdbDefBase* obj = registry.Entry(i);
    if (!obj || obj->GetKind() != kKindItemPtrn) continue;
    auto* p = new ScriptedPattern(obj->GetNamePtr(), journal);
    auto it = failOn.find(obj->GetNamePtr());
    if (it != failOn.end()) p->failOn = it->second;
    delete obj;
    registry.ReplaceEntry(i, p);
  }
  return g_pRootPage->SetDefPtr(&registry);
}

// The page loop and the clean-up of a run.
inline int RunPages() { return CleanupRun(MakeMid()); }

}  // namespace blocktest
