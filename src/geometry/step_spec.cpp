/*
 * Steps a block across the page under a two-direction rule. The first direction repeats count1
 * times, then the second moves one step and the first restarts from the run's origin. FREE counts
 * stop at the room given by the limits instead. The first NextPos call after StartStep records the
 * origin and the full room. The counters, room and origin carry over between calls, so StartStep
 * must begin each run.
 */
#include "geometry/step_spec.h"

#include <cstdlib>
#include <cstring>

#include "util/number_util.h"

namespace {

// Any text other than "FREE" goes through atoi, so non-numeric text gives 0.
uint8_t ReadCount(const char* tok) {
  if (std::strcmp(tok, "FREE") == 0) return CStepSpec::kFree;
  return static_cast<uint8_t>(std::atoi(tok));
}

bool Horizontal(char dir) { return dir == 'L' || dir == 'R'; }

}  // namespace

double& CStepSpec::RoomAlong(char dir) { return Horizontal(dir) ? m_Room.x : m_Room.y; }

void CStepSpec::ReadStep(const char* const* tokens, int nTokens) {
  auto tok = [&](int i) -> const char* { return i < nTokens && tokens[i] ? tokens[i] : ""; };
  count1 = ReadCount(tok(0));
  dir1 = tok(1)[0];
  dist1 = CalcExpr(tok(2));
  mode1 = tok(3)[0];
  count2 = ReadCount(tok(4));
  dir2 = tok(5)[0];
  dist2 = CalcExpr(tok(6));
  mode2 = tok(7)[0];
  // The limits change only when both are present.
  if (nTokens >= 10 && tokens[8] && tokens[9]) {
    limitX = CalcExpr(tokens[8]);
    limitY = CalcExpr(tokens[9]);
  }
}

int CStepSpec::NewRow(CDblPoint* pos, const CDblPoint* size) {
  // As a column change: the first direction is left, the second steps on.
  return NextPos(pos, size, 0.0, kRowEnds, 0);
}

int CStepSpec::NextPos(CDblPoint* pos, const CDblPoint* size, double units, int flags, int back) {
  if (counter1 == 0 && counter2 == 0) {
    m_Room.SetXY(limitX, limitY);
    m_Origin = *pos;
  }
  if (back != 0) counter1 -= back;

  if (flags == 0 && counter1 < count1) {
    // With 'G' the step is the box's size along the direction plus the distance: size.x 30 and
    // dist1 5 give 35. Otherwise it is the distance times units.
    double step = mode1 == 'G' ? (Horizontal(dir1) ? size->x : size->y) + dist1 : dist1 * units;
    double limit = Horizontal(dir1) ? limitX : limitY;
    bool full = false;
    if (count1 == kFree) {
      double& room = RoomAlong(dir1);
      room -= step;
      if (room < 0) {
        room = limit;
        // Setting the counter to kFree makes the recursive call take the second direction.
        counter1 = kFree;
        full = true;
      }
    }
    if (!full) {
      // Rounds units up slightly: 2.95 counts as 3.
      counter1 += static_cast<int>(units + 0.1);
      if (counter1 >= count1) {
        RoomAlong(dir1) = limit;
        full = true;
      }
    }
    // The counter now meets count1, so the recursion moves on to the second direction without
    // stepping in the first.
    if (full) return NextPos(pos, size, units, flags, 0);
    switch (dir1) {
      case 'L': pos->x -= step; break;
      case 'R': pos->x += step; break;
      case 'U': pos->y += step; break;
      case 'D': pos->y -= step; break;
      default: break;
    }
    return 0;
  }

  if (flags & 0x4) return 0;
  if (flags & 0x2) return 1;

  counter2 += 1;
  // Once the second direction reaches its count there is no further position.
  if (counter2 >= count2) return 1;
  double step = mode2 == 'G' ? (Horizontal(dir2) ? size->x : size->y) + dist2 : dist2;
  if (count2 == kFree) {
    double& room = RoomAlong(dir2);
    room -= step;
    // The room is already reduced, but pos is not moved.
    if (room < 0) return 2;
  }
  const CDblPoint& origin = m_Origin;
  switch (dir2) {
    case 'L': pos->y = origin.y; pos->x -= step; break;
    case 'R': pos->y = origin.y; pos->x += step; break;
    case 'U': pos->x = origin.x; pos->y += step; break;
    case 'D': pos->x = origin.x; pos->y -= step; break;
    default: break;
  }
  counter1 = 0;
  // The new row has the whole room of the first direction, also when a
  // block that changes the column ended the row before it was full.
  RoomAlong(dir1) = Horizontal(dir1) ? limitX : limitY;
  return 0;
}
