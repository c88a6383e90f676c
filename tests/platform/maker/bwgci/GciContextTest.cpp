#include <gtest/gtest.h>

#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"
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
  HDC dc = nullptr;
  EXPECT_FALSE(GciGetDC(context, &dc));
  EXPECT_TRUE(GciAttachDC(context, first));
  ASSERT_TRUE(GciGetDC(context, &dc));
  EXPECT_EQ(dc, first);
  EXPECT_TRUE(GciAttachDC(context, second));
  ASSERT_TRUE(GciGetDC(context, &dc));
  EXPECT_EQ(dc, second);
  EXPECT_TRUE(GciDetachDC(context));
  EXPECT_FALSE(GciGetDC(context, &dc));
  EXPECT_TRUE(GciDestroyContext(context));
  // A destroyed context is unknown: nothing attaches and no DC is answered.
  EXPECT_FALSE(GciAttachDC(context, first));
  EXPECT_FALSE(GciGetDC(context, &dc));
  EXPECT_EQ(dc, nullptr);
  EXPECT_FALSE(GciDetachDC(context));
  DeleteDC(first);
  DeleteDC(second);
}

}  // namespace
