// The geometry routines' drawing: square markers in exclusive-or mode and
// white bitmaps, with the graphics library's errors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/GeometryDrawing.h"
#include "bwpre/Errors.h"
#include "win/Gdi.h"
#include "zidu/Exceptions.h"

namespace {

// The tests draw into bitmaps made by CreateBitmapContext and check the pixels, either through the
// raw bits the description points to or through the context's device context. One test covers a
// fresh bitmap, and one covers the two ways its creation fails. The marker tests depend on
// exclusive-or mode, where drawing the same outline twice restores the bitmap.
constexpr COLORREF kWhite = 0xFFFFFF;

COLORREF PixelOf(HGCI context, int x, int y) {
  HDC dc = nullptr;
  // CLR_INVALID matches no 24-bit colour, so a context without a device context fails the
  // comparison.
  return GciGetDC(context, &dc) ? GetPixel(dc, x, y) : CLR_INVALID;
}

TEST(GeometryDrawingTest, ABitmapContextIsWhiteAndAsLargeAsTheRectangle) {
  GciBitmapDescription bitmap{};
  HGCI context = CreateBitmapContext(100, 200, 107, 203, &bitmap);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(bitmap.width, 7);
  EXPECT_EQ(bitmap.height, 3);
  ASSERT_NE(bitmap.bits, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(bitmap.bits);
  for (int row = 0; row < 3; ++row) {
    // Three bytes a pixel make 21 bytes a row; the stride sets the step between rows, and any
    // padding past those 21 bytes is not checked.
    for (int b = 0; b < 3 * 7; ++b) EXPECT_EQ(bytes[row * bitmap.stride + b], 0xFF);
  }
  EXPECT_TRUE(GciFreeBitmap(context));
}

TEST(GeometryDrawingTest, ABitmapTheLibraryCannotMakeRaisesItsError) {
  GciBitmapDescription bitmap{};
  try {
    // Left equals right, so the width is 0 while the height is 10.
    CreateBitmapContext(10, 10, 10, 20, &bitmap);
    ADD_FAILURE() << "an empty bitmap was made";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x20209B9u);
  }
  try {
    CreateBitmapContext(0, 0, 200000, 200000, &bitmap);
    ADD_FAILURE() << "a bitmap beyond memory was made";
  } catch (CMemoryException* e) {
    // This exception is thrown as a pointer, so the handler must release it through Delete.
    e->Delete();
  }
}

TEST(GeometryDrawingTest, ASquareMarkerIsOutlinedAndASecondOneRemovesIt) {
  GciBitmapDescription bitmap{};
  HGCI context = CreateBitmapContext(0, 0, 20, 20, &bitmap);
  // A copy of the untouched bits, padding included, to compare with after the marker is removed.
  const std::vector<uint8_t> white(static_cast<const uint8_t*>(bitmap.bits),
                                   static_cast<const uint8_t*>(bitmap.bits) + 20 * bitmap.stride);
  GciSetRop(context, GCI_ROP_XOR);
  GciSetLineColor(context, 0x00FF00);
  const COLORREF marker = 0x0000FF;
  // Size 7: the half is 3, the square runs from 7 to 13 (right and bottom
  // one pixel inside).
  ASSERT_EQ(DrawSquareMarker(context, {10, 10}, 7, marker), 1);
  // 0xFFFFFF ^ 0x0000FF gives 0xFFFF00. A corner drawn twice would cancel back to white, so this
  // also shows that the sides do not overlap here.
  EXPECT_EQ(PixelOf(context, 7, 7), kWhite ^ marker);
  EXPECT_EQ(PixelOf(context, 12, 12), kWhite ^ marker);
  EXPECT_EQ(PixelOf(context, 13, 13), kWhite);
  EXPECT_EQ(PixelOf(context, 10, 10), kWhite);
  EXPECT_EQ(PixelOf(context, 6, 7), kWhite);
  // The context's own line colour is back.
  EXPECT_EQ(GciGetLineColor(context), 0x00FF00u);
  ASSERT_EQ(DrawSquareMarker(context, {10, 10}, 7, marker), 1);
  EXPECT_EQ(0, std::memcmp(white.data(), bitmap.bits, white.size()));
  GciFreeBitmap(context);
}

TEST(GeometryDrawingTest, NoMarkerWithoutAContext) {
  EXPECT_EQ(DrawSquareMarker(nullptr, {10, 10}, 7, 0), 0);
}

}  // namespace
