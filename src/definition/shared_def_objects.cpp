#include "definition/shared_def_objects.h"

#include <algorithm>

#include "definition/def_base.h"

CSharedDefObjects g_SharedDefObjs;

CSharedDefObjects::~CSharedDefObjects() { Clear(); }

void CSharedDefObjects::Keep(CdbDefBase* obj) {
  if (obj && !IsKept(obj)) m_Objects.push_back(obj);
}

bool CSharedDefObjects::IsKept(const CdbDefBase* obj) const {
  return obj && std::find(m_Objects.begin(), m_Objects.end(), obj) != m_Objects.end();
}

void CSharedDefObjects::Clear() {
  // Every object stays listed until all are deleted: a kept object that
  // holds another kept one then leaves it to this list, whichever of the
  // two goes first. (Delisting each object just before its deletion let a
  // holder deleted later take an object deleted before it for its own.)
  // Later objects go first.
  for (std::size_t i = m_Objects.size(); i-- > 0;) delete m_Objects[i];
  m_Objects.clear();
}
