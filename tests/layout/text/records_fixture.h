// A definition read with the test's text item for STANDARD and TOP items,
// and its item pattern P resolved, so that item records meet the items of
// a real pattern.
#pragma once

#include <memory>
#include <string>

#include "definition/def_registry.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/text/style_fixture.h"
#include "layout/text/styled_test_item.h"

namespace styletest {

class ReadPattern {
 public:
  // Reads text; with resolve the pattern P is resolved at once.
  explicit ReadPattern(const std::string& text, bool resolve = true) {
    ReadDef(m_registry, text);
    m_pattern.reset(static_cast<CdbItemPtrn*>(m_registry.SearchDefPtr(kKindItemPtrn, "P")));
    if (resolve) Resolve();
  }
  int Resolve() {
    m_resolved = m_pattern ? m_pattern->SetDefPtr(&m_registry, nullptr, nullptr) : -1;
    return m_resolved;
  }
  int Resolved() const { return m_resolved; }
  CatDefTemp& Registry() { return m_registry; }
  CdbItemPtrn* Pattern() { return m_pattern.get(); }

  // The item of the entry with that record field name.
  styled::StyledItem* Item(const char* field) {
    CatItemList* e = m_pattern->GetItems()->FindDbName(field, CatItemList::kSearchForward);
    return e ? dynamic_cast<styled::StyledItem*>(e->GetItem()) : nullptr;
  }
  // One record value for the entries of that field.
  void Value(const char* field, const char* value) { m_pattern->SetItemValue(field, value); }

 private:
  styled::HookScope m_hook;
  CatDefTemp m_registry;
  std::unique_ptr<CdbItemPtrn> m_pattern;
  int m_resolved = -1;
};

// An ITEMDEF of the test item with style S and further lines.
inline std::string ItemDef(const std::string& name, const std::string& lines = "",
                           const std::string& type = "STANDARD") {
  return "<ITEMDEF\nNAME=" + name + "\nTYPE=" + type + "\nSTYLEREF=S\n" + lines + ">\n";
}

inline const char kStyleS[] = "<STYLEDEF\nNAME=S\nCSIZE=5\n>\n";

}  // namespace styletest
