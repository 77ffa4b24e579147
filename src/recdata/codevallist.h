// Comparison chains of definition conditions (AND, ANDL, ANDGL, ANDG, OR):
// each node compares its value with the record value and either answers or
// asks the next node.
#pragma once

#include <cstdint>
#include <string_view>

#include "util/one_val_list.h"

// Flag word of a CCodeValList node.
enum : uint16_t {
  kCvOr = 0x0001,       // a true node ends the chain with 1
  kCvAnd = 0x0002,      // a false node ends the chain with 0
  kCvFirstByte = 0x10,  // comparison of the first bytes (unsigned)
  kCvInt = 0x40,        // comparison as integers
  kCvDouble = 0x80,     // comparison as doubles
  kCvEq = 0x100,        // node value == record value
  kCvLt = 0x200,        // node value <  record value
  kCvLe = 0x400,
  kCvGt = 0x800,
  kCvGe = 0x1000,
};

class CCodeValList : public C1ValList {
 public:
  CCodeValList() = default;

  // One condition command on this node (callers append a node per
  // command): code 809 AND (a <= v <= b), 810 ANDL (a <= v < b), 811 ANDGL
  // (a < v < b), 812 ANDG (a < v <= b), 813 OR (v equals any token);
  // typeFlags choose the comparison. Any other code changes nothing.
  // Returns 0.
  int SetCond(int code, int count, const char* const* tokens, int typeFlags);
  // Whether the chain from this node holds for the record value v.
  int ChkVal(std::string_view v) const;

  uint16_t GetFlags() const { return m_nFlags; }
  CCodeValList* GetNext() const { return dynamic_cast<CCodeValList*>(m_pNext); }

 protected:
  CatOneWayList* NewNode() const override { return new CCodeValList; }
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  bool Compare(std::string_view v) const;
  uint16_t m_nFlags = 0;
};
