// Bitmaps made from packed images built here: the target size, the
// image's own form and pixels, and the two halves of a masked image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImageHelpers.h"

namespace {

// A COLORREF has red in its lowest byte, while colour tables and 24-bit or 32-bit rows start with
// blue. Red is therefore written as the bytes 0, 0, 255 in the images below.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A packed image: header, colour table, then rows bottom up (each row
// padded to 4 bytes by the caller).
std::vector<BYTE> PackedImage(LONG width, LONG height, WORD bits,
                              const std::vector<RGBQUAD>& colours, const std::vector<BYTE>& rows) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // A positive height marks the rows as stored bottom up, so the last row given is the top one.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  // Needed for the short tables used here: at 8 bits a count of 0 would stand for 256 colours, and
  // the pixels would be looked for too far on. Images without a table pass 0.
  header.biClrUsed = static_cast<DWORD>(colours.size());
  std::vector<BYTE> image(sizeof header + colours.size() * sizeof(RGBQUAD));
  std::memcpy(image.data(), &header, sizeof header);
  if (!colours.empty()) {
    std::memcpy(image.data() + sizeof header, colours.data(), colours.size() * sizeof(RGBQUAD));
  }
  image.insert(image.end(), rows.begin(), rows.end());
  return image;
}

// The pointer leads into the vector's own memory, so the image must outlive it and must not grow
// meanwhile.
const BITMAPINFOHEADER* Header(const std::vector<BYTE>& image) {
  return reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
}

BITMAP Shape(HBITMAP bitmap) {
  BITMAP shape{};
  GetObjectW(bitmap, sizeof shape, &shape);
  return shape;
}

// Row 0 is the top row. The bitmap is taken out of the device context again before returning,
// because callers delete it afterwards and a bitmap still selected cannot be deleted.
COLORREF PixelAt(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return colour;
}

TEST(ImageHelpers, TargetSizeIsGivenFittedOrTheImagesOwn) {
  struct Case {
    int width, height;
    bool keepAspect;
    LONG cx, cy;
  };
  const Case cases[] = {
      {0, 0, false, 8, 4}, {16, 2, false, 16, 2}, {16, 2, true, 4, 2},
      {4, 10, true, 4, 2}, {-1, 5, true, 8, 4},   {5, 0, false, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.keepAspect);
    // For the 8 x 4 image, 16 x 2 with the aspect kept scales by the smaller of 2 and 0.5, giving
    // 4 x 2; 4 x 10 also scales by 0.5. If either side is zero or negative, the image's own size
    // is used, whatever the aspect flag says.
    const SIZE size = core::ImageTargetSize(8, 4, c.width, c.height, c.keepAspect);
    EXPECT_EQ(size.cx, c.cx);
    EXPECT_EQ(size.cy, c.cy);
  }
}

TEST(ImageHelpers, BitmapFromImageKeepsItsSizeBitCountAndPixels) {
  // 4 x 2 at 8 bits: colour 0 red, colour 1 blue; the top row is stored last.
  const auto indexed =
      PackedImage(4, 2, 8, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {1, 1, 1, 1, /* top: */ 0, 1, 0, 0});
  HBITMAP bitmap = core::CreateBitmapFromImage(Header(indexed), 0, 0, false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Shape(bitmap).bmWidth, 4);
  EXPECT_EQ(Shape(bitmap).bmHeight, 2);
  EXPECT_EQ(Shape(bitmap).bmBitsPixel, 8);
  // The top row 0, 1, 0, 0 reads red, blue, red, red and the bottom row is all blue, so an image
  // turned upside down would fail here.
  EXPECT_EQ(PixelAt(bitmap, 0, 0), kRed);
  EXPECT_EQ(PixelAt(bitmap, 1, 0), kBlue);
  EXPECT_EQ(PixelAt(bitmap, 0, 1), kBlue);
  DeleteObject(bitmap);

  // 32 bits per pixel become 24.
  const auto wide =
      PackedImage(2, 2, 32, {}, {0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0});
  bitmap = core::CreateBitmapFromImage(Header(wide), 0, 0, false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Shape(bitmap).bmBitsPixel, 24);
  EXPECT_EQ(PixelAt(bitmap, 0, 0), kRed);
  EXPECT_EQ(PixelAt(bitmap, 1, 1), kBlue);
  DeleteObject(bitmap);
}

TEST(ImageHelpers, ATargetWithASideOfOneOrLessGivesNoBitmap) {
  // Eight pixels of 3 bytes fill 24 bytes and need no padding. The one-pixel rows below take 4
  // bytes instead of 3, and the two-pixel rows 8 instead of 6.
  const auto image = PackedImage(8, 2, 24, {}, std::vector<BYTE>(2 * 24, 0));
  const auto thin = PackedImage(1, 5, 24, {}, std::vector<BYTE>(5 * 4, 0));
  struct Case {
    const std::vector<BYTE>* image;
    int width, height;
    bool keepAspect;
  };
  const Case cases[] = {
      {&thin, 0, 0, false},  // the image's own width 1
      {&image, 1, 5, false},
      {&image, 4, 4, true},  // fitted: 4 x 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // In the last case 8 x 2 is fitted into 4 x 4 by the factor 0.5, which leaves a height of 1
    // and so no bitmap.
    EXPECT_EQ(core::CreateBitmapFromImage(Header(*c.image), c.width, c.height, c.keepAspect),
              nullptr);
  }
  EXPECT_EQ(core::CreateBitmapFromImage(nullptr, 0, 0, false), nullptr);
  const auto narrow = PackedImage(2, 2, 24, {}, std::vector<BYTE>(2 * 8, 0));
  EXPECT_EQ(core::CreateMaskedBitmap(Header(narrow), 0, 0, false, 0), nullptr);  // half: 1 x 2
  // Here the width of 2 would do, and it is the height of 1 that rules the bitmap out.
  EXPECT_EQ(core::CreateMaskedBitmap(Header(image), 2, 1, false, 1), nullptr);
}

TEST(ImageHelpers, MaskedBitmapShowsTheRightHalfAsItIs) {
  // 4 x 2 at 24 bits: the left half red, the right half blue.
  std::vector<BYTE> rows;
  // A row is 4 pixels of 3 bytes, 12 in all, and so needs no padding. Both rows are alike, so
  // their order does not matter.
  for (int row = 0; row < 2; ++row) {
    for (COLORREF colour : {kRed, kRed, kBlue, kBlue}) {
      rows.insert(rows.end(), {GetBValue(colour), GetGValue(colour), GetRValue(colour)});
    }
  }
  const auto image = PackedImage(4, 2, 24, {}, rows);
  struct Case {
    int width, height;
    LONG cx, cy;
  };
  // Without a size the result is as large as one half, 2 x 2 of the 4 x 2 image. A given size
  // applies to the half too: 6 x 3 is the finished bitmap, not the whole image.
  const Case cases[] = {{0, 0, 2, 2}, {6, 3, 6, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HBITMAP bitmap = core::CreateMaskedBitmap(Header(image), c.width, c.height, false, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(Shape(bitmap).bmWidth, c.cx);
    EXPECT_EQ(Shape(bitmap).bmHeight, c.cy);
    EXPECT_EQ(Shape(bitmap).bmBitsPixel, 24);
    // Any red pixel would mean that part of the left half had been drawn or stretched in.
    for (int x = 0; x < c.cx; ++x) EXPECT_EQ(PixelAt(bitmap, x, 0), kBlue) << x;
    DeleteObject(bitmap);
  }
}

TEST(ImageHelpers, MaskModeShowsTheLeftHalfWhiteThenBlack) {
  // 16 x 2 at 1 bit whose own table is black, then white: the left half
  // has its first four pixels set, the right half is clear.
  const auto image = PackedImage(16, 2, 1, {{0, 0, 0, 0}, {255, 255, 255, 0}},
                                 {0xF0, 0x00, 0, 0, /* top: */ 0xF0, 0x00, 0, 0});
  HBITMAP bitmap = core::CreateMaskedBitmap(Header(image), 0, 0, false, core::kMaskedBitmapMask);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(Shape(bitmap).bmWidth, 8);
  EXPECT_EQ(Shape(bitmap).bmBitsPixel, 1);
  // Bits 0xF0 set pixels 0 to 3 of the left half. The image's own table would show them white, but
  // mask mode uses white for clear and black for set bits, so they come out black and pixels 4 to
  // 7 white.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(PixelAt(bitmap, x, 0), x < 4 ? kBlack : kWhite) << x;
  DeleteObject(bitmap);
}

}  // namespace
