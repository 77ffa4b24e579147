/*
 * Conditions are kept as a chain of value nodes: SetCond turns one condition command into this
 * node plus appended nodes, Compare tests one node against a record value, and ChkVal walks the
 * chain, stopping early as each node's AND or OR flag allows.
 */
#include "recdata/codevallist.h"

#include <string>

#include "definition/def_codes.h"
#include "util/number_util.h"

void CCodeValList::CopyPayload(CatOneWayList* dst) const {
  static_cast<CCodeValList*>(dst)->m_nFlags = m_nFlags;
  C1ValList::CopyPayload(dst);
}

int CCodeValList::SetCond(int code, int count, const char* const* tokens, int typeFlags) {
  uint16_t first = 0;
  uint16_t second = 0;
  switch (code) {
    // AND with tokens 10 and 20 gives a first node 10 with And|Le and a second node 20 with Ge, so
    // v=15 passes both and v=25 fails at 20 >= 25.
    case ATR_AND: first = kCvAnd | kCvLe; second = kCvGe; break;
    case ATR_ANDL: first = kCvAnd | kCvLe; second = kCvGt; break;
    case ATR_ANDGL: first = kCvAnd | kCvLt; second = kCvGt; break;
    case ATR_ANDG: first = kCvAnd | kCvLt; second = kCvGe; break;
    case ATR_OR: first = kCvOr | kCvEq; break;
    default: return 0;
  }
  const uint16_t type = static_cast<uint16_t>(typeFlags);
  // ORed in, so flags already on this node stay.
  m_nFlags |= first | type;
  if (count > 0 && tokens[0]) AddVal(tokens[0]);
  if (code != ATR_OR) {
    if (count >= 2) {
      auto* node = static_cast<CCodeValList*>(NewNext());
      // The second node has neither And nor Or, so ChkVal returns its result as the chain's
      // answer.
      node->m_nFlags = type | second;
      node->AddVal(tokens[1]);
    }
    return 0;
  }
  for (int i = 1; i < count; ++i) {
    auto* node = static_cast<CCodeValList*>(NewNext());
    node->m_nFlags = type | kCvOr | kCvEq;
    node->AddVal(tokens[i]);
  }
  return 0;
}

bool CCodeValList::Compare(std::string_view v) const {
  const std::string mine = GetVal();
  const std::string theirs(v);
  int order = 0;  // mine compared with theirs: -1, 0, 1
  // The engine's own number readers: no dependence on the process locale.
  if (m_nFlags & kCvDouble) {
    const double a = StrToDbl(mine);
    const double b = StrToDbl(theirs);
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else if (m_nFlags & kCvInt) {
    const int a = StrToInt(mine);
    const int b = StrToInt(theirs);
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else if (m_nFlags & kCvFirstByte) {
    // An empty value compares as byte 0.
    const unsigned a = mine.empty() ? 0 : static_cast<unsigned char>(mine[0]);
    const unsigned b = theirs.empty() ? 0 : static_cast<unsigned char>(theirs[0]);
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else {
    // Without a comparison type only equality counts, whatever relational flag is set.
    return mine == theirs;
  }
  if (m_nFlags & kCvEq) return order == 0;
  if (m_nFlags & kCvLt) return order < 0;
  if (m_nFlags & kCvLe) return order <= 0;
  if (m_nFlags & kCvGt) return order > 0;
  if (m_nFlags & kCvGe) return order >= 0;
  return false;
}

int CCodeValList::ChkVal(std::string_view v) const {
  for (const CCodeValList* node = this; node; node = node->GetNext()) {
    const bool r = node->Compare(v);
    if ((node->m_nFlags & kCvOr) && r) return 1;
    if ((node->m_nFlags & kCvAnd) && !r) return 0;
    const bool chained = (node->m_nFlags & (kCvOr | kCvAnd)) != 0;
    // A false OR node or a true AND node that has a successor hands over to the next node.
    if (!chained || !node->GetNext()) return r ? 1 : 0;
  }
  return 0;
}
