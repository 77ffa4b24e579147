// Owner of the definition objects that several referrers hold at once.
//
// A reference takes a registered object the first time and receives its
// Clone every later time; blocks, data links and imposition settings answer
// Clone with themselves, so from the second reference on several owners
// would hold one object. The registry then hands the object to this keeper,
// which deletes it once at the run's clean-up. The run's shared item-line
// pattern (g_pItemLine) is kept here from its creation on.
//
// Rule for every owner of referenced objects: delete an object only when
// IsKept answers false.
#pragma once

#include <vector>

class CdbDefBase;

class CSharedDefObjects {
 public:
  CSharedDefObjects() = default;
  ~CSharedDefObjects();
  CSharedDefObjects(const CSharedDefObjects&) = delete;
  CSharedDefObjects& operator=(const CSharedDefObjects&) = delete;

  // Takes obj over (once; a second Keep of the same object changes nothing).
  void Keep(CdbDefBase* obj);
  bool IsKept(const CdbDefBase* obj) const;
  // Deletes every kept object (the run's clean-up, after the root page).
  void Clear();
  int Count() const { return static_cast<int>(m_Objects.size()); }

 private:
  std::vector<CdbDefBase*> m_Objects;
};

extern CSharedDefObjects g_SharedDefObjs;
