#include <gtest/gtest.h>

#include "bwgci/GciContext.h"
#include "win/Gdi.h"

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

TEST(GciContextTest, AttachedDeviceContextIsTheOneItDrawsInto) {
  HGCI context = GciCreateContext(nullptr);
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GciGetDC(context), nullptr);
  EXPECT_TRUE(GciAttachDC(context, first));
  EXPECT_EQ(GciGetDC(context), first);
  EXPECT_TRUE(GciAttachDC(context, second));
  EXPECT_EQ(GciDetachDC(context), second);
  EXPECT_EQ(GciGetDC(context), nullptr);
  EXPECT_TRUE(GciDestroyContext(context));
  // A destroyed context is unknown: nothing attaches and no DC is answered.
  EXPECT_FALSE(GciAttachDC(context, first));
  EXPECT_EQ(GciGetDC(context), nullptr);
  EXPECT_EQ(GciDetachDC(context), nullptr);
  DeleteDC(first);
  DeleteDC(second);
}

}  // namespace
