// The drag rectangle of CDC: a frame inverted with the halftone (or a
// given) brush, the previous frame erased in the same call, nothing left
// behind by drawing the same frame twice.
#include <gtest/gtest.h>

#include <vector>

#include "win/Windows.h"
#include "zidu/Gdi.h"

namespace drag_rect_test {

constexpr int kSize = 40;
constexpr COLORREF kFace = RGB(200, 120, 40);

// A memory DC over a 40 x 40 picture of one colour.
class DragRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dc_.CreateCompatibleDC(nullptr));
    HDC screen = GetDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(screen, kSize, kSize);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, kSize, kSize};
    dc_.FillSolidRect(&all, kFace);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
  }
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels.push_back(dc_.GetPixel(x, y));
    return pixels;
  }
  // The picture a frame of r (thickness t) inverted with the halftone
  // brush gives on the face: the brush's 1 bits (x + y odd) flip.
  static std::vector<COLORREF> Expected(const std::vector<RECT>& frames, int t) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        int covered = 0;
        for (const RECT& r : frames) {
          const bool inOuter = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
          const bool inInner =
              x >= r.left + t && x < r.right - t && y >= r.top + t && y < r.bottom - t;
          covered += inOuter && !inInner ? 1 : 0;
        }
        const bool flips = covered % 2 == 1 && (x + y) % 2 == 1;
        pixels.push_back(flips ? kFace ^ 0xFFFFFF : kFace);
      }
    }
    return pixels;
  }

  CDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Drawn, moved (the old frame erased in the same call: where the two
// overlap the picture is as after two inversions) and erased.
TEST_F(DragRectTest, AFrameIsDrawnMovedAndErasedWithTheHalftoneBrush) {
  const std::vector<COLORREF> face = Pixels();
  const RECT first{5, 6, 25, 30};
  const RECT second{9, 6, 29, 30};
  dc_.DrawDragRect(&first, SIZE{3, 3}, nullptr, SIZE{0, 0});
  EXPECT_EQ(Pixels(), Expected({first}, 3));
  dc_.DrawDragRect(&second, SIZE{3, 3}, &first, SIZE{3, 3});
  EXPECT_EQ(Pixels(), Expected({second}, 3));
  const RECT none{};
  dc_.DrawDragRect(&none, SIZE{0, 0}, &second, SIZE{3, 3});
  EXPECT_EQ(Pixels(), face);
}

// A thickness of the smaller side fills the whole rectangle; drawing it
// twice restores the picture.
TEST_F(DragRectTest, AThickFrameFillsTheRectangleAndTwiceRestores) {
  const std::vector<COLORREF> face = Pixels();
  const RECT bar{10, 2, 16, 38};
  dc_.DrawDragRect(&bar, SIZE{6, 6}, nullptr, SIZE{0, 0});
  EXPECT_EQ(Pixels(), Expected({bar}, 6));
  dc_.DrawDragRect(&bar, SIZE{6, 6}, nullptr, SIZE{0, 0});
  EXPECT_EQ(Pixels(), face);
}

// A given brush inverts with its own colour.
TEST_F(DragRectTest, AGivenBrushInvertsWithItsColour) {
  CBrush white(RGB(255, 255, 255));
  const RECT r{4, 4, 12, 12};
  dc_.DrawDragRect(&r, SIZE{1, 1}, nullptr, SIZE{0, 0}, &white);
  EXPECT_EQ(dc_.GetPixel(4, 4), kFace ^ 0xFFFFFF);
  EXPECT_EQ(dc_.GetPixel(5, 4), kFace ^ 0xFFFFFF);
  EXPECT_EQ(dc_.GetPixel(5, 5), kFace);
  EXPECT_EQ(dc_.GetPixel(11, 11), kFace ^ 0xFFFFFF);
  EXPECT_EQ(dc_.GetPixel(12, 12), kFace);
}

}  // namespace drag_rect_test
