// Memory of definition objects: blocks handed out live apart from each
// other, before and after earlier ones were given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "definition/def_object_pool.h"

namespace {

struct Block {
  unsigned char* p;
  std::size_t size;
  unsigned char fill;
};

// Every live block still holds its own fill: none overlaps another.
void ExpectIntact(const std::vector<Block>& live) {
  for (const Block& b : live) {
    for (std::size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.p[i], b.fill) << b.size;
  }
}

TEST(DefObjectPool, LiveBlocksNeverOverlapAcrossReuse) {
  std::vector<Block> live;
  unsigned char fill = 1;
  auto take = [&](std::size_t size) {
    auto* p = static_cast<unsigned char*>(AllocDefObject(size));
    std::memset(p, fill, size);
    live.push_back({p, size, fill});
    fill = static_cast<unsigned char>(fill % 250 + 1);
  };
  // Sizes of every class, and some beyond the largest.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size = 1; size <= 1100; size += 7) take(size);
    ExpectIntact(live);
    // Give back every other block; the next round takes their places.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (i % 2) {
        FreeDefObject(live[i].p, live[i].size);
      } else {
        kept.push_back(live[i]);
      }
    }
    live.swap(kept);
    ExpectIntact(live);
  }
  for (const Block& b : live) FreeDefObject(b.p, b.size);
  FreeDefObject(nullptr, 16);  // nothing to give back
}

}  // namespace
