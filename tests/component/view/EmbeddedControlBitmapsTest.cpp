// The embedded-control update's two cached bitmaps: released (deleted and
// cleared) when present, replaced one at a time.
#include <gtest/gtest.h>

#include "view/EmbeddedControlBitmaps.h"
#include "win/Gdi.h"

namespace {

bool IsLiveBitmap(HBITMAP bitmap) { return GetObjectType(bitmap) == OBJ_BITMAP; }

TEST(EmbeddedControlBitmapsTest, ReleaseDeletesBothAndClearsThem) {
  EmbeddedControlBitmaps bitmaps;
  HBITMAP a = CreateBitmap(4, 4, 1, 1, nullptr);
  HBITMAP b = CreateBitmap(4, 4, 1, 1, nullptr);
  bitmaps.Keep(0, a);
  bitmaps.Release();  // one missing: the other still goes
  EXPECT_FALSE(IsLiveBitmap(a));
  EXPECT_EQ(bitmaps.Get(0), nullptr);
  bitmaps.Keep(0, b);
  HBITMAP c = CreateBitmap(4, 4, 1, 1, nullptr);
  bitmaps.Keep(0, c);  // replacing deletes the one held
  EXPECT_FALSE(IsLiveBitmap(b));
  EXPECT_TRUE(IsLiveBitmap(c));
  bitmaps.Release();
  EXPECT_FALSE(IsLiveBitmap(c));
  EXPECT_EQ(bitmaps.Get(1), nullptr);
}

}  // namespace
