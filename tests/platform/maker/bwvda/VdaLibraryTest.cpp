/*
 * Checks that each VdaInitialize adds one use, each VdaTerminate takes one away, and the count
 * stops at zero.
 */
#include <gtest/gtest.h>

#include "bwvda/VdaLibrary.h"

namespace {

TEST(VdaLibrary, UsesArePairedAndCounted) {
  // Compared with the count found at the start, since other code in the process may already hold
  // uses.
  const int before = VdaUseCount();
  EXPECT_EQ(VdaInitialize(), 1);
  EXPECT_EQ(VdaInitialize(), 1);
  EXPECT_EQ(VdaUseCount(), before + 2);
  VdaTerminate();
  VdaTerminate();
  EXPECT_EQ(VdaUseCount(), before);
  if (before == 0) {
    VdaTerminate();  // an unmatched end changes nothing
    EXPECT_EQ(VdaUseCount(), 0);
  }
}

}  // namespace
