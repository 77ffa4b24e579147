// Resolving the entries of a pattern to their item objects.
#include <algorithm>
#include <string>
#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/trg_com_item.h"
#include "definition/def_base.h"
#include "definition/def_registry.h"
#include "layout/area/rel_area.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/pattern_item_ops.h"
#include "neworder/chg_info.h"
#include "recdata/dblink.h"

int CatItemList::ResolveOne(CatDefTemp* registry, CdbDefBase* parent, CdbDbLink* link) {
  // The host may put another item definition in this field's place.
  std::string templateName;
  if (!GetSwapItemName(m_pszDbName.c_str(), templateName)) templateName = m_pszDefName;
  // An entry that no line filled (the first entry of a pattern without
  // entries) names no template: the registry is asked for none and reports
  // nothing; the list's own report below says what is missing.
  const char* sought = IsEmptyEntry() ? nullptr : templateName.c_str();
  // A block item that holds itself, directly or through other block items:
  // each copy would resolve a pattern holding another copy, without end.
  if (sought && registry) {
    const std::vector<std::string>& path = registry->BlockPath();
    if (std::find(path.begin(), path.end(), templateName) != path.end()) {
      return PointerSetError(path.back().c_str(), AnsiText("循環するブロック項目").c_str(),
                             templateName.c_str());
    }
  }
  CdbDefBase* item = registry ? registry->SearchItemPtr(sought) : nullptr;
  if (!item) {
    // The registry has logged its own report of the missing template.
    return PointerSetError(m_pszDbName.c_str(), AnsiText("リスト中の項目名").c_str(),
                           templateName.c_str());
  }
  SetItem(item);
  item->SetParent(parent);

  CPatternItemOps* ops = PatternOps(item);
  if (item->IsBlockItem()) {
    std::vector<std::string>& path = registry->BlockPath();
    if (!path.empty() && !registry->CountNestedBlockItem()) {
      return PointerSetError(path.back().c_str(), AnsiText("入れ子が多すぎるブロック項目").c_str(),
                             templateName.c_str());
    }
    if (ops) {
      path.push_back(templateName);
      const int r = ops->SetPtrnDefPtr(registry, link);
      path.pop_back();
      if (r != 0) return r;
    }
  } else if (!item->IsFixedItem() && link && link->ChkItemName(m_pszDbName.c_str()) == -1) {
    static const std::string warning =
        AnsiText("[PATTERNDEF]中のデータベース項目名 [%s] が間違っています");
    ErrMsgF(kLevelNotice50, warning.c_str(), LogText(m_pszDbName).c_str());
  }

  if (ops && item->IsTextItem()) {
    if (const TrgComItem* trigger = FindTrgComItem(m_pszDbName))
      ops->SetTrgFlags(trigger->m_nFlags);
    if (g_PrgMode.m_nLFCharSet) ops->SetLFChar(g_PrgMode.m_strLFChar);
    if (!g_PrgMode.m_strCtrlChar.empty()) ops->SetCtrlChar(g_PrgMode.m_strCtrlChar);
  }
  if (const char* refName = item->GetRefName()) {
    // Area definitions are shared by all that refer to them. The item may
    // replace its own REFNAME while it takes the definition over.
    const std::string sought = refName;
    CdbDefBase* found = registry ? registry->SearchDefPtr(0, sought.c_str()) : nullptr;
    auto* area = dynamic_cast<CdbRelArea*>(found);
    if (!area || !item->SetAreaRef(area)) {
      return PointerSetError(m_pszDbName.c_str(), AnsiText("エリア参照中のエリア名").c_str(),
                             sought.c_str());
    }
  }
  if (auto* area = dynamic_cast<CdbRelArea*>(item)) ApplyChgInfo(m_pszDbName.c_str(), area);
  return 0;
}

int CatItemList::SetDefPtr(CatDefTemp* registry, CdbDefBase* parent, CdbDbLink* link) {
  for (CatItemList* e = this; e; e = e->Next()) {
    const int r = e->ResolveOne(registry, parent, link);
    if (r != 0) return r;
  }
  // Only now that every entry has its item can the items find each other.
  for (CatItemList* e = this; e; e = e->Next()) {
    if (e->m_pItem && e->m_pItem->SetDefPtr(registry, e) != 0) return -1;
  }
  return 0;
}
