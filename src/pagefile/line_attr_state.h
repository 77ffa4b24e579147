// Line and area attributes that a page file states, and the dash table that
// names dash patterns for the LA T tag.
#pragma once

#include <memory>
#include <string>

#include "geometry/cmyk_color.h"

class CValList;

// Line tags that may be stated otherwise than remembered
// (LineAttrState::m_nStale).
enum LineTagBit : uint32_t {
  kLaW = 0x1,
  kLaT = 0x2,
  kAaCl = 0x4,
  kLaCl = 0x8,
};

struct LineAttrState {
  static constexpr int kMaxDashPairs = 5;

  LineAttrState();
  ~LineAttrState();
  LineAttrState(const LineAttrState&) = delete;
  LineAttrState& operator=(const LineAttrState&) = delete;

  int m_nDash = 0;                          // dash pairs; 0 = solid
  double m_dDash[2 * kMaxDashPairs] = {};   // dash and gap lengths
  double m_dWidth = 0.0;
  CCmykColor m_AreaColor;                   // 0,0,0,0
  CCmykColor m_LineColor;                   // 0,0,0,100
  // Tags the file may state otherwise than remembered (a copy wrote them,
  // or a block before the writer forgot them): their next writer writes
  // them even when the value is unchanged.
  uint32_t m_nStale = 0;
  std::string m_strDashFile;                // kept by Reset
  std::unique_ptr<CValList> m_pDashTbl;     // loaded once, kept by Reset

  void Reset();
  // The tags whose value in force may differ from a new page's: set
  // otherwise than after Reset, or stated otherwise by a copy.
  uint32_t TagsOtherThanNew() const {
    uint32_t bits = m_nStale;
    if (m_dWidth != 0.0) bits |= kLaW;
    if (m_nDash != 0) bits |= kLaT;
    if (m_AreaColor.IsSet()) bits |= kAaCl;
    const CCmykColor& line = m_LineColor;
    if (line.c != 0 || line.m != 0 || line.y != 0 || line.k != 100) bits |= kLaCl;
    return bits;
  }
};
