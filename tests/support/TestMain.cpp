// The main of every test program: each run gets its own registry file and
// drive C folder in a fresh temporary folder (TestRun.cpp).
#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
  if (!testsupport::MakeTempRoot()) return 2;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
