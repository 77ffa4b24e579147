#include "definition/def_stand_in.h"

#include "definition/def_codes.h"
#include "definition/def_parser.h"

CdbDefBase* CdbStandIn::Clone() {
  if (!m_bCopyable) return this;
  auto* copy = new CdbStandIn(GetKind(), m_pszClassName, m_bCopyable, m_nFlags);
  copy->m_nLines = m_nLines;
  copy->m_nContFlag = m_nContFlag;
  return CopyTo(copy);
}

int CdbStandIn::SetAttr(CDefParser* parser) {
  if (parser->Code() == ATR_NAME) {
    SetName(parser->Value());
  } else {
    ++m_nLines;
  }
  return 0;
}

int CdbStandIn::OutputItem() {
  if (IsDummyItem() || (GetKind() & kKindMask) == kKindConnectItem) return 0;
  return CdbDefBase::OutputItem();
}
