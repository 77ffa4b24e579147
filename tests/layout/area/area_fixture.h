// Definitions read by the definition reader with the area test items
// (area_test_items.h) in place of the item classes, in a fresh folder so
// that the error log can be read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "layout/area/area_test_items.h"
#include "layout/pattern/item_ptrn.h"

namespace area_test {

class AreaTest : public runtest::InTempDir {
 protected:
  void SetUp() override {
    runtest::InTempDir::SetUp();
    block.SetSizeVal(100.0, 1);
    block.SetSizeVal(50.0, 0);
    const CDblPoint size(100.0, 50.0);
    block.SetCurSize(&size);
  }
  void TearDown() override {
    owned.clear();
    registry.reset();
    g_SharedDefObjs.Clear();
    g_PrgMode.g_pItemLine = nullptr;
    runtest::InTempDir::TearDown();
  }

  // Reads text (lines ending in LF) into a fresh registry.
  void Read(const std::string& text) {
    owned.clear();
    registry = std::make_unique<CatDefTemp>();
    CDefParser parser;
    parser.SetFileName("t.def");
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    ReadDefText(registry.get(), &parser, crlf);
  }
  // The area definition (kind 0) of that name; the registry keeps it.
  template <class T = CdbRelArea>
  T* Def(const char* name) {
    return dynamic_cast<T*>(registry->SearchDefPtr(0, name));
  }
  // An item pattern of the registry, taken (the test owns it).
  CdbItemPtrn* Pattern(const char* name) {
    CdbDefBase* p = registry->SearchDefPtr(kKindItemPtrn, name);
    owned.emplace_back(p);
    return dynamic_cast<CdbItemPtrn*>(p);
  }
  // An item of the registry, taken (the test owns it).
  template <class T = TestTextItem>
  T* TakeItem(const char* name) {
    CdbDefBase* item = registry->SearchItemPtr(name);
    owned.emplace_back(item);
    return dynamic_cast<T*>(item);
  }
  int Resolve(CdbItemPtrn* pattern) { return pattern->SetDefPtr(registry.get(), &block, nullptr); }
  template <class T = TestTextItem>
  static T* Item(CdbItemPtrn* pattern, const char* dbName) {
    CatItemList* e = pattern->GetPlacementHead()->FindDbName(dbName, CatItemList::kSearchBoth);
    return e ? dynamic_cast<T*>(e->GetItem()) : nullptr;
  }
  // The database names of a pattern in placement order.
  static std::vector<std::string> Order(CdbItemPtrn* pattern) {
    std::vector<std::string> names;
    for (CatItemList* e = pattern->GetPlacementHead(); e; e = e->Next())
      names.push_back(e->GetDbName());
    return names;
  }
  std::string Log() {
    g_ErrLog.Close();
    return runtest::ReadFile("ERR_u.LOG");
  }

  ItemHook hook;
  std::unique_ptr<CatDefTemp> registry;
  std::vector<std::unique_ptr<CdbDefBase>> owned;
  CdbBox block{kKindBlock};
};

}  // namespace area_test
