// Stand-in for a definition class that the engine does not have yet.
//
// The factories create one where the class of a command or item type is
// still missing, carrying the kind code of that class so that references
// find it, and answering Clone as that class does (copied or shared). It
// takes its NAME and accepts the class's other lines without acting on
// them; ClassName() tells which class it stands for.
#pragma once

#include "definition/def_base.h"

class CdbStandIn : public CdbDefBase {
 public:
  // Answers of the item kind questions the registry asks.
  enum : int { kAdjusted = 1, kDummy = 2 };

  CdbStandIn(int kind, const char* className, bool copyable, int flags = 0)
      : CdbDefBase(kind), m_pszClassName(className), m_bCopyable(copyable), m_nFlags(flags) {}

  CdbDefBase* Clone() override;
  int SetAttr(CDefParser* parser) override;
  int IsAdjItem() override { return (m_nFlags & kAdjusted) ? 1 : 0; }
  int IsDummyItem() override { return (m_nFlags & kDummy) ? 1 : 0; }
  // Placeholder (DUMMY) and connect items draw nothing: their output is
  // silent. Every other stand-in reports that its class does not exist.
  int OutputItem() override;

  const char* ClassName() const { return m_pszClassName; }
  bool IsCopyable() const { return m_bCopyable; }
  // The continuation-attribute flag an item type gives (ItemContFlag).
  void SetContFlag(int flag) { m_nContFlag = flag; }
  int ContFlag() const { return m_nContFlag; }
  // Lines received besides NAME.
  int LinesTaken() const { return m_nLines; }

 private:
  const char* m_pszClassName;
  bool m_bCopyable;
  int m_nFlags;
  int m_nLines = 0;
  int m_nContFlag = 0;
};
