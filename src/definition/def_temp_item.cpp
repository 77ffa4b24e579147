/*
 * The shared ITEMDEF template remembers its registry slot and NAME until a TYPE line builds the
 * real item that replaces it there and on the object stack.
 */
#include "definition/def_temp_item.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"

CdbTempItem g_TempItem;

void CdbTempItem::Begin(CatDefTemp* registry, int index) {
  m_pRegistry = registry;
  m_nSlot = index;
  SetName(nullptr);
}

int CdbTempItem::SetAttr(CDefParser* parser) {
  if (parser->Code() == ATR_TYPE) {
    CdbDefBase* item = CreateItemByType(parser, GetNamePtr());
    // An unknown type leaves the template in its slot; CreateItemByType has reported it.
    if (!item) return 0;
    if (m_pRegistry && m_nSlot >= 0) m_pRegistry->ReplaceEntry(m_nSlot, item);
    m_nSlot = -1;
    parser->SetTopObj(item);
    return 0;
  }
  if (parser->Code() == ATR_NAME) {
    SetName(parser->Value());
    return 0;
  }
  return CdbDefBase::SetAttr(parser);
}
