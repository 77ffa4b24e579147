/*
 * Looks each incoming value up in a key table and passes the matching row's text, or the value
 * itself when no row matches, on to the text item's SetValue. SetAttr records the table file, and
 * the first SetValue loads it.
 */
#include "layout/items/subst_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/subst_table.h"

CSubstItem::CSubstItem() : CStdItem(kKindStdItem), m_pTable(std::make_unique<CSubstTable>()) {}
CSubstItem::~CSubstItem() = default;

CdbDefBase* CSubstItem::Clone() { return CopyTo(new CSubstItem); }

CdbDefBase* CSubstItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CSubstItem*>(dst); d && d != this) {
    d->m_strFile = m_strFile;
    d->m_pTable->Clear();
  }
  return CStdItem::CopyTo(dst);
}

int CSubstItem::SetAttr(CDefParser* parser) {
  if (parser->Code() != ATR_SFILE) return CStdItem::SetAttr(parser);
  m_strFile = parser->Value() ? parser->Value() : "";
  // Emptying the table here means the next SetValue loads the newly named file instead of keeping
  // rows from an earlier SFILE.
  m_pTable->Clear();
  return 0;
}

int CSubstItem::SetValue(const char* value) {
  if (!m_pTable->IsLoaded()) m_pTable->Load(m_strFile.c_str());
  const std::string* found = m_pTable->Find(value ? value : "");
  return CStdItem::SetValue(found ? found->c_str() : value);
}
