/*
 * Calls EngineAnchor, declared here without a body, and expects it to return 0.
 */
#include <gtest/gtest.h>

namespace orlath_detail { int EngineAnchor(); }

// Linking fails unless the definition of EngineAnchor is linked in.
TEST(EngineArchive, Links) { EXPECT_EQ(orlath_detail::EngineAnchor(), 0); }
