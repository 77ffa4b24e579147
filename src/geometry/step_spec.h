// Step specification of a block reference's position list (ARRAY): how a
// block is repeated across and down the page.
#pragma once

#include <cstdint>

#include "geometry/dbl_point.h"

class CStepSpec {
 public:
  static constexpr uint8_t kFree = 255;
  // NextPos flags: a block that ends its row (CHGCOL).
  static constexpr int kRowEnds = 0x1;

  // Tokens: count1, dir1, dist1, mode1, count2, dir2, dist2, mode2 and,
  // optionally, limit x and limit y (read only when both are given).
  void ReadStep(const char* const* tokens, int nTokens);
  void StartStep() {
    counter1 = 0;
    counter2 = 0;
  }
  // Moves pos to the next position: 0 moved, 1 no further position,
  // 2 no room left.
  int NextPos(CDblPoint* pos, const CDblPoint* size, double units, int flags, int back);
  // Ends the current row before its count: pos moves to the start of the
  // next row, with the whole room of the first direction again. The result
  // as NextPos's.
  int NewRow(CDblPoint* pos, const CDblPoint* size);
  bool HasFreeCount() const { return count1 == kFree || count2 == kFree; }

  uint8_t count1 = 0;
  uint8_t count2 = 0;
  char dir1 = 0;
  char dir2 = 0;
  char mode1 = 0;
  char mode2 = 0;
  double dist1 = 0.0;
  double dist2 = 0.0;
  double limitX = 0.0;
  double limitY = 0.0;
  int counter1 = 0;
  int counter2 = 0;

 private:
  // The room left for FREE counts and the origin of the current run. Each
  // rule keeps its own: a block placed by one rule may hold a reference
  // whose rule runs in between two of its steps.
  CDblPoint m_Room;
  CDblPoint m_Origin;
  double& RoomAlong(char dir);
};
