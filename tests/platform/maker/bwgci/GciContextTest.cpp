#include <gtest/gtest.h>

#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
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

// Callers save a state, set their own, draw and restore: each setter
// answers the value before, each getter the value now; a raster operation
// other than copy (204) or exclusive-or (102), or a fill mode other than
// 0 or 1, is refused and changes nothing; a dead context answers no value.
TEST(GciContextTest, SettersAnswerTheValueBeforeAndGettersTheValueNow) {
  HGCI context = GciCreateContext(nullptr);
  ASSERT_NE(context, nullptr);
  const COLORREF fillBefore = GciGetFillColor(context);
  EXPECT_EQ(GciSetFillColor(context, 0x123456), fillBefore);
  EXPECT_EQ(GciGetFillColor(context), 0x123456u);
  EXPECT_EQ(GciSetFillColor(context, fillBefore), 0x123456u);
  EXPECT_EQ(GciGetFillColor(context), fillBefore);

  EXPECT_EQ(GciGetFillMode(context), GCI_FILL_OFF);
  EXPECT_EQ(GciSetFillMode(context, GCI_FILL_ON), GCI_FILL_OFF);
  EXPECT_EQ(GciGetFillMode(context), GCI_FILL_ON);
  EXPECT_EQ(GciSetFillMode(context, 2), -1);
  EXPECT_EQ(GciGetFillMode(context), GCI_FILL_ON);

  EXPECT_EQ(GciGetRop(context), 204);
  EXPECT_EQ(GciSetRop(context, 102), 204);
  EXPECT_EQ(GciGetRop(context), 102);
  for (int refused : {0, 170, 205}) EXPECT_EQ(GciSetRop(context, refused), -1) << refused;
  EXPECT_EQ(GciGetRop(context), 102);
  EXPECT_EQ(GciSetRop(context, 204), 102);

  ASSERT_TRUE(GciDestroyContext(context));
  EXPECT_EQ(GciGetFillColor(context), CLR_INVALID);
  EXPECT_EQ(GciGetFillMode(context), -1);
  EXPECT_EQ(GciGetRop(context), -1);
  EXPECT_EQ(GciSetRop(context, 204), -1);
}

}  // namespace
