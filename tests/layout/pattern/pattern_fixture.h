// A pattern built from definition lines and resolved against a registry of
// test items, in a fresh folder so that the error log can be read back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/run_test_env.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/pattern/pattern_test_items.h"

namespace pattern_test {

// Hands a new TestItem for every item template the test declared; null for
// any other name.
class TestRegistry : public CatDefTemp {
 public:
  std::map<std::string, std::function<void(TestItem&)>> templates;
  std::vector<std::string>* log = nullptr;
  int32_t kind = kKindStdItem;
  std::map<std::string, int32_t> kinds;
  std::map<std::string, CdbDefBase*> areas;  // area definitions (kind 0), not owned

  CdbDefBase* SearchDefPtr(int kind, const char* name) override {
    auto it = areas.find(name ? name : "");
    if (kind == 0 && it != areas.end()) return it->second;
    return CatDefTemp::SearchDefPtr(kind, name);
  }

  CdbDefBase* SearchItemPtr(const char* name) override {
    auto it = templates.find(name ? name : "");
    if (it == templates.end()) return nullptr;
    auto k = kinds.find(it->first);
    auto* item = new TestItem(log, it->first.c_str(), k == kinds.end() ? kind : k->second);
    it->second(*item);
    return item;
  }
};

class PatternTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    registry.log = &events;
    block.SetSizeVal(100.0, 1);
    block.SetSizeVal(100.0, 0);
  }

  // Feeds one definition line to target's SetAttr.
  static void Line(CdbDefBase& target, const std::string& text) {
    CDefParser parser;
    parser.SetLine(text);
    parser.Classify();
    target.SetAttr(&parser);
  }
  static void Lines(CdbDefBase& target, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) Line(target, l);
  }
  // Declares an item template; configure sets up every item made from it.
  void Template(const std::string& name, std::function<void(TestItem&)> configure = {}) {
    registry.templates[name] = configure ? std::move(configure) : [](TestItem&) {};
  }
  int Resolve(CdbItemPtrn& pattern) { return pattern.SetDefPtr(&registry, &block, nullptr); }

  static TestItem* ItemOf(CdbItemPtrn& pattern, const char* dbName) {
    CatItemList* e = pattern.GetItems()->FindDbName(dbName, CatItemList::kSearchBoth);
    return e ? dynamic_cast<TestItem*>(e->GetItem()) : nullptr;
  }
  std::string Log() {
    g_ErrLog.Close();
    return runtest::ReadFile("ERR_u.LOG");
  }
  // The events since the last call.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }

  std::vector<std::string> events;
  TestRegistry registry;
  TestBlock block;
};

}  // namespace pattern_test
