/*
 * Checks the recolouring of handle marks, first as a calculation on four-bit colour indexes and
 * then on the image lists the running application holds. For the second part an image is drawn
 * over a known background and one pixel is read back, so a pixel that still has the background's
 * colour was transparent in the list.
 */
#include "AppFixture.h"
#include "shell/HandleImages.h"

namespace {

TEST(HandleImagesTest, RecolouringWorksOnTheBitPlanes) {
  struct Case {
    uint8_t index;
    uint8_t first;
    uint8_t second;
  };
  // Plane 3 clear: inverted it sets plane 3 and the copied planes.
  // Plane 3 set: everything clears.
  const Case cases[] = {{0x0, 0xB, 0xE}, {0x7, 0xB, 0xE}, {0x5, 0xB, 0xE},
                        {0x8, 0x0, 0x0}, {0xF, 0x0, 0x0}, {0xC, 0x0, 0x0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(RecolourFirstForm(c.index), c.first);
    EXPECT_EQ(RecolourSecondForm(c.index), c.second);
  }
}

COLORREF PixelOf(HIMAGELIST list, int index, int x, int y, COLORREF background) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(kHandleImageSize, kHandleImageSize, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(background);
  RECT all{0, 0, kHandleImageSize, kHandleImageSize};
  // The background has to be laid down before the image, since transparent pixels are recognised
  // by keeping it.
  FillRect(dc, &all, brush);
  ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  const COLORREF pixel = GetPixel(dc, x, y);
  // GDI does not delete a bitmap that is still selected into a device context, so the old one goes
  // back in first.
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

using HandleImagesAppTest = AppTest;

TEST_F(HandleImagesAppTest, TwelveHandleMarksInThreeFormsAndTwelveMarks) {
  const HandleImages& images = app.GetHandleImages();
  for (HIMAGELIST list :
       {images.handles, images.handlesFirstForm, images.handlesSecondForm, images.marks}) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), kHandleImageCount);
  }
  EXPECT_NE(images.singles[0], nullptr);
  EXPECT_NE(images.singles[1], nullptr);
}

TEST_F(HandleImagesAppTest, RecolouredFormsKeepTheLoadedMarksTransparency) {
  // Bitmap 212 is a black square from (1, 1) to (6, 6) on the light-grey key.
  const HandleImages& images = app.GetHandleImages();
  // Differs from black, yellow and cyan, so a pixel with this colour can only be one the image
  // left undrawn.
  constexpr COLORREF kBackground = RGB(1, 2, 3);
  EXPECT_EQ(PixelOf(images.handles, 0, 0, 0, kBackground), kBackground);
  EXPECT_EQ(PixelOf(images.handles, 0, 3, 3, kBackground), RGB(0, 0, 0));
  // Black (index 0) becomes yellow (index 11) and cyan (index 14).
  EXPECT_EQ(PixelOf(images.handlesFirstForm, 0, 0, 0, kBackground), kBackground);
  // Index 0 has bit 3 clear, so the first form gives 0xB, which is 11, and the second 0xE, which
  // is 14.
  EXPECT_EQ(PixelOf(images.handlesFirstForm, 0, 3, 3, kBackground), RGB(255, 255, 0));
  EXPECT_EQ(PixelOf(images.handlesSecondForm, 0, 7, 7, kBackground), kBackground);
  EXPECT_EQ(PixelOf(images.handlesSecondForm, 0, 3, 3, kBackground), RGB(0, 255, 255));
}

}  // namespace
