// User items (USER with the second field "1"): text items whose value the
// composer lays out by a user rule. For type 1 the composer splits the value
// at its first run of ideographic spaces into two parts that share one size,
// and keeps the split here for the record (or marks the value as not
// splittable).
#pragma once

#include <string>

#include "layout/text/std_item.h"

class CUserItem : public CStdItem {
 public:
  explicit CUserItem(int userType) : CStdItem(0x40F), m_nUserType(userType) {}
  ~CUserItem() override;

  int GetUserType() override { return m_nUserType; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;

 private:
  int m_nUserType;
};

class CUserItem_1 : public CUserItem {
 public:
  // The two-part state of the current record.
  enum : int { kUnset = 0, kMeasured = 1, kNotSplittable = -1 };
  struct TwoParts {
    int state = kUnset;
    int splitPos = 0;  // byte position of the split in the value
    int textLen = 0;   // bytes of the value
    double width1 = 0.0;
    double width2 = 0.0;
    std::string buffer;
  };

  CUserItem_1() : CUserItem(1) {}
  ~CUserItem_1() override;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  // The split is measured again for every record.
  void ResetState(int keep) override;
  int GetCharCnt() override { return m_nCharCnt; }

  TwoParts& GetTwoParts() { return m_Parts; }

 private:
  int m_nCharCnt = 10;
  TwoParts m_Parts;
};
