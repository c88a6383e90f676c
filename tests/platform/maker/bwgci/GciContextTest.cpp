#include <gtest/gtest.h>

#include "bwgci/GciContext.h"

namespace {

TEST(GciContextTest, DefaultContextLivesUntilDestroyed) {
  const size_t before = BwGciLiveContextCount();
  HGCI context = GciCreateContext(nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(BwGciLiveContextCount(), before + 1);
  EXPECT_TRUE(GciDestroyContext(context));
  EXPECT_EQ(BwGciLiveContextCount(), before);
}

TEST(GciContextTest, ContextsAreDistinct) {
  HGCI first = GciCreateContext(nullptr);
  HGCI second = GciCreateContext(nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(GciDestroyContext(first));
  EXPECT_TRUE(GciDestroyContext(second));
}

TEST(GciContextTest, DestroyRefusesNullAndStaleContexts) {
  EXPECT_FALSE(GciDestroyContext(nullptr));
  HGCI context = GciCreateContext(nullptr);
  ASSERT_TRUE(GciDestroyContext(context));
  EXPECT_FALSE(GciDestroyContext(context));
}

}  // namespace
