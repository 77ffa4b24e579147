#include "layout/text/db_condition.h"

#include <string>
#include <vector>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/pattern/cat_item_list.h"
#include "recdata/codevallist.h"

CdbCondition::CdbCondition() = default;

CdbCondition::~CdbCondition() {
  // The tests after this one go one at a time: a chain of any length never
  // deepens the stack.
  while (m_pNext) m_pNext = std::move(m_pNext->m_pNext);
}

CdbDefBase* CdbCondition::Clone() { return CopyTo(new CdbCondition); }

CdbDefBase* CdbCondition::CopyTo(CdbDefBase* dst) {
  auto* d = dynamic_cast<CdbCondition*>(dst);
  if (!d || d == this) return dst;
  for (CdbCondition* s = this;; s = s->m_pNext.get()) {
    s->CdbDefBase::CopyTo(d);
    d->m_strCheckName = s->m_strCheckName;
    d->m_pCheckItem = s->m_pCheckItem;
    d->m_nFlags = s->m_nFlags;
    d->m_pList.reset(s->m_pList ? static_cast<CCodeValList*>(s->m_pList->Clone()) : nullptr);
    d->m_pListTail = d->m_pList ? static_cast<CCodeValList*>(d->m_pList->GetTail()) : nullptr;
    d->m_pLastHint = nullptr;
    if (!s->m_pNext) {
      d->m_pNext.reset();
      break;
    }
    if (!d->m_pNext) d->m_pNext = std::make_unique<CdbCondition>();
    d = d->m_pNext.get();
  }
  return dst;
}

CdbCondition* CdbCondition::Last() {
  CdbCondition* c = m_pLastHint ? m_pLastHint : this;
  while (c->m_pNext) c = c->m_pNext.get();
  m_pLastHint = c;
  return c;
}

int CdbCondition::SetAttr(CDefParser* parser) {
  // After NEXT every line describes the last test of the chain.
  CdbCondition* c = Last();
  const char* value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_VALTYPE: {
      const std::string_view v = value;
      if (v == "CHAR") c->m_nFlags |= kTypeChar;
      else if (v == "STR") c->m_nFlags |= kTypeStr;
      else if (v == "INT") c->m_nFlags |= kTypeInt;
      else if (v == "DOUBLE") c->m_nFlags |= kTypeDouble;
      return 0;
    }
    case ATR_CHKITEM: c->m_strCheckName = value; return 0;
    case CMD_NEXT:
      c->m_pNext = std::make_unique<CdbCondition>();
      // "<NEXT" opens a block of its own: its lines go to the new test and
      // its ">" takes it off the stack again.
      if (parser->BlockKind() == BLOCK_ORDINARY) parser->PushObj(c->m_pNext.get());
      return 0;
    case ATR_AND:
    case ATR_ANDL:
    case ATR_ANDGL:
    case ATR_ANDG:
    case ATR_OR:
      return c->AddComparison(parser);
    default: return 0;
  }
}

int CdbCondition::AddComparison(CDefParser* parser) {
  const int code = parser->Code();
  switch (code) {
    case ATR_AND: m_nFlags |= kSeenAnd; break;
    case ATR_ANDL: m_nFlags |= kSeenAndL; break;
    case ATR_ANDGL: m_nFlags |= kSeenAndGL; break;
    case ATR_ANDG: m_nFlags |= kSeenAndG; break;
    default: m_nFlags |= kSeenOr; break;
  }
  // Each keyword appends a node; its value type is the one in force now.
  CCodeValList* node = nullptr;
  if (!m_pList) {
    m_pList = std::make_unique<CCodeValList>();
    node = m_pList.get();
  } else {
    node = static_cast<CCodeValList*>(m_pListTail->NewNext());
  }
  std::vector<const char*> tokens;
  for (int i = 0; i < parser->TokCount(); ++i) tokens.push_back(parser->Tok(i));
  const int r = node->SetCond(code, parser->TokCount(), tokens.data(), m_nFlags & 0xF0);
  m_pListTail = static_cast<CCodeValList*>(node->GetTail());
  return r;
}

int CdbCondition::SetDefPtr(CatDefTemp*, CatItemList* items) {
  for (CdbCondition* c = this; c; c = c->m_pNext.get()) {
    CatItemList* entry =
        items ? items->FindDbName(c->m_strCheckName.c_str(), CatItemList::kSearchBoth) : nullptr;
    c->m_pCheckItem = entry ? entry->GetItem() : nullptr;
    if (!c->m_pCheckItem) {
      return PointerSetError("", AnsiText("次定義参照").c_str(), c->m_strCheckName.c_str());
    }
  }
  return 0;
}

int CdbCondition::HasValue() { return m_pCheckItem ? m_pCheckItem->HasValue() : 1; }

int CdbCondition::Evaluate(std::string_view value) const {
  for (const CdbCondition* c = this; c; c = c->m_pNext.get()) {
    // A test whose check item was never found holds nothing.
    const char* theirs = c->m_pCheckItem ? c->m_pCheckItem->GetValueStr() : nullptr;
    if (c->m_pList) {
      // Comparison tests: every one of the chain must hold.
      if (!theirs || !c->m_pList->ChkVal(theirs)) return 0;
      if (!c->m_pNext) return 1;
    } else {
      // Equality tests: one is enough.
      if (theirs && !value.empty() && value == theirs) return 1;
      if (!c->m_pNext) return 0;
    }
  }
  return 0;
}
