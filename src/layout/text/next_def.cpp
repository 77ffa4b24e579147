#include "layout/text/next_def.h"

#include <algorithm>
#include <string>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "layout/area/rel_area.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/pattern/pattern_item_ops.h"
#include "layout/text/db_condition.h"
#include "recdata/vallist.h"

CNextDef::CNextDef() = default;

CNextDef::~CNextDef() {
  SetTarget(nullptr);
  // The switches after this one go one at a time.
  while (m_pNext) m_pNext = std::move(m_pNext->m_pNext);
}

void CNextDef::SetTarget(CdbDefBase* target) {
  if (m_pTarget && m_pTarget != target && !g_SharedDefObjs.IsKept(m_pTarget)) delete m_pTarget;
  m_pTarget = target;
}

CNextDef* CNextDef::GetLast() {
  CNextDef* sw = m_pLastHint ? m_pLastHint : this;
  while (sw->m_pNext) sw = sw->m_pNext.get();
  m_pLastHint = sw;
  return sw;
}

CNextDef* CNextDef::AppendSwitch() {
  CNextDef* last = GetLast();
  last->m_pNext = std::make_unique<CNextDef>();
  m_pLastHint = last->m_pNext.get();
  return m_pLastHint;
}

CdbCondition* CNextDef::MakeCondition() {
  if (!m_pCondition) m_pCondition = std::make_unique<CdbCondition>();
  return m_pCondition.get();
}

int CNextDef::SetAttr(CDefParser* parser) {
  // Once a further switch exists, the lines describe the last one.
  CNextDef* last = GetLast();
  const int r = last->SetOwnAttr(parser);
  m_pLastHint = last->GetLast();
  return r;
}

int CNextDef::SetOwnAttr(CDefParser* parser) {
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_NAME:
    case ATR_NEXTDEF: m_strTarget = value; return 0;
    case ATR_CHKVAL:
      if (!m_pValues) {
        m_pValues = std::make_unique<CValList>();
        m_pValuesTail = m_pValues.get();
      }
      m_pValuesTail = m_pValuesTail->AddVal(value, "");
      return 0;
    case ATR_CHKITEM:
      if (m_pCondition) return m_pCondition->SetAttr(parser);
      if (!m_bHasCheckName) {
        m_strCheckName = value;
        m_bHasCheckName = true;
        return 0;
      }
      // Each further CHKITEM starts a further switch.
      m_pNext = std::make_unique<CNextDef>();
      return m_pNext->SetOwnAttr(parser);
    case ATR_AND:
    case ATR_ANDL:
    case ATR_ANDGL:
    case ATR_ANDG:
    case ATR_OR:
    case ATR_VALTYPE:
    case CMD_NEXT:
    case CMD_CHKVAL:
      return m_pCondition ? m_pCondition->SetAttr(parser) : 0;
    default: return 0;
  }
}

int CNextDef::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  for (CNextDef* sw = this; sw; sw = sw->m_pNext.get()) {
    const int r = sw->ResolveOne(registry, items);
    if (r != 0) return r;
  }
  return 0;
}

int CNextDef::ResolveOne(CatDefTemp* registry, CatItemList* items) {
  const std::string& name = m_strTarget;
  if (!name.empty() && !m_pTarget) {
    // The targets being resolved right now: a target that switches back to
    // one of them would resolve copies of itself without end.
    std::vector<std::string>* path = registry ? &registry->SwitchPath() : nullptr;
    if (!registry || std::find(path->begin(), path->end(), name) != path->end() ||
        static_cast<int>(path->size()) >= kMaxTargetDepth) {
      return PointerSetError("", AnsiText("項目名").c_str(), name.c_str());
    }
    CdbDefBase* target = registry->SearchItemPtr(name.c_str());
    if (!target) return -1210;  // the registry has reported the missing name
    SetTarget(target);
  }
  if (m_pTarget) {
    if (const char* refName = m_pTarget->GetRefName()) {
      // The target takes the area definition it names, as the entries of a
      // pattern give it to their items (and may replace its REFNAME meanwhile).
      const std::string areaName = refName;
      CdbDefBase* found = registry ? registry->SearchDefPtr(0, areaName.c_str()) : nullptr;
      auto* area = dynamic_cast<CdbRelArea*>(found);
      if (!area || !m_pTarget->SetAreaRef(area)) {
        return PointerSetError(name.c_str(), AnsiText("エリア参照中のエリア名").c_str(),
                               areaName.c_str());
      }
    }
    if (registry) registry->SwitchPath().push_back(name);
    const int r = m_pTarget->SetDefPtr(registry, items);
    if (registry) registry->SwitchPath().pop_back();
    if (r != 0) return -1;
  }
  if (m_pCondition) {
    // A condition whose check item is missing would hold nothing: the
    // definition is refused here rather than failing at the first record.
    return m_pCondition->SetDefPtr(registry, items);
  }
  CatItemList* entry =
      items ? items->FindDbName(m_strCheckName.c_str(), CatItemList::kSearchBoth) : nullptr;
  m_pCheckItem = entry ? entry->GetItem() : nullptr;
  if (!m_pCheckItem) {
    return PointerSetError("", AnsiText("次定義参照").c_str(), m_strCheckName.c_str());
  }
  return 0;
}

int CNextDef::HasValue() {
  if (m_pCondition) return m_pCondition->HasValue();
  return m_pCheckItem ? m_pCheckItem->HasValue() : 1;
}

int CNextDef::ReduceSize() {
  // The item laid out in the switching item's place is the one to reduce.
  CdbDefBase* target = GetTarget();
  return target ? target->ReduceSize() : -1;
}

void CNextDef::ResetState(int keep) {
  for (CNextDef* sw = this; sw; sw = sw->m_pNext.get()) {
    sw->m_nMatched = 0;
    if (sw->m_pTarget) sw->m_pTarget->ResetState(keep);
  }
}

void CNextDef::CopyChainTo(CNextDef* dst) const {
  if (!dst || dst == this) return;
  CNextDef* d = dst;
  for (const CNextDef* s = this; s; s = s->m_pNext.get()) {
    d->m_nMatched = 0;
    d->m_strTarget = s->m_strTarget;
    CdbDefBase* copy = s->m_pTarget ? s->m_pTarget->Clone() : nullptr;
    // A class that answers Clone with itself is held by both switches now.
    if (copy && copy == s->m_pTarget) g_SharedDefObjs.Keep(copy);
    d->SetTarget(copy);
    d->m_pCondition.reset(
        s->m_pCondition ? static_cast<CdbCondition*>(s->m_pCondition->Clone()) : nullptr);
    d->m_strCheckName = s->m_strCheckName;
    d->m_bHasCheckName = s->m_bHasCheckName;
    d->m_pCheckItem = s->m_pCheckItem;
    d->m_pValues.reset(s->m_pValues ? static_cast<CValList*>(s->m_pValues->Clone()) : nullptr);
    d->m_pValuesTail = d->m_pValues ? static_cast<CValList*>(d->m_pValues->GetTail()) : nullptr;
    d->m_pLastHint = nullptr;
    if (!s->m_pNext) {
      d->m_pNext.reset();
      break;
    }
    if (!d->m_pNext) d->m_pNext = std::make_unique<CNextDef>();
    d = d->m_pNext.get();
  }
}

int CNextDef::Match(std::string_view value) {
  int r = 0;
  for (CNextDef* sw = this; sw; sw = sw->m_pNext.get()) {
    if (sw->m_pCondition) {
      if (sw->m_pCondition->Evaluate(value)) {
        sw->m_nMatched = 0;
        return 1;
      }
      sw->m_nMatched = 1;
      r = 0;
    } else {
      const char* theirs = sw->m_pCheckItem ? sw->m_pCheckItem->GetValueStr() : "";
      if (!theirs || !*theirs || !sw->m_pValues || !sw->m_pValues->SearchVal(theirs)) return 0;
      r = 1;
    }
  }
  return r;
}

CdbDefBase* CNextDef::GetTarget() const {
  for (const CNextDef* sw = this; sw; sw = sw->m_pNext.get())
    if (sw->m_nMatched == 0) return sw->m_pTarget;
  return nullptr;
}
