#include "control/shared_def_objects.h"

#include <algorithm>

#include "control/def_base.h"

CSharedDefObjects g_SharedDefObjs;

CSharedDefObjects::~CSharedDefObjects() { Clear(); }

void CSharedDefObjects::Keep(CdbDefBase* obj) {
  if (obj && !IsKept(obj)) m_Objects.push_back(obj);
}

bool CSharedDefObjects::IsKept(const CdbDefBase* obj) const {
  return obj && std::find(m_Objects.begin(), m_Objects.end(), obj) != m_Objects.end();
}

void CSharedDefObjects::Clear() {
  // Each object leaves the list just before it is deleted, so the kept
  // objects it holds still answer IsKept and are not deleted by it.
  while (!m_Objects.empty()) {
    CdbDefBase* obj = m_Objects.back();
    m_Objects.pop_back();
    delete obj;
  }
}
