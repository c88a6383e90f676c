#include <gtest/gtest.h>

#include "win/Network.h"

namespace {

// Without network drives both dialogs answer as a cancelled dialog does.
TEST(NetworkDialogs, AnswerCancelled) {
  EXPECT_EQ(WNetConnectionDialog(nullptr, RESOURCETYPE_DISK), ERROR_CANCELLED);
  EXPECT_EQ(WNetDisconnectDialog(nullptr, RESOURCETYPE_DISK), ERROR_CANCELLED);
}

}  // namespace
