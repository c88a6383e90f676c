// A page of frames of every kind over its background page matches its
// reference pictures pixel for pixel (BW_UPDATE_PICTURES=1 rewrites them).
#include <gtest/gtest.h>

#include "FramePage.h"
#include "ViewTestSupport.h"
#include "bwfdm/FdmStore.h"

namespace fdmviewtest {

namespace framepagepicture {

constexpr int kSlots = 4;
constexpr int kBackgroundPages = 1;
constexpr int kShown = 2;  // the first normal page

class FdmFramePagePicture : public PagesTest {
 protected:
  FdmFramePagePicture() : PagesTest(kSlots, kBackgroundPages) {}
  void SetUp() override {
    PagesTest::SetUp();
    page_ = MakeFramePage(pages_, [&](Rec r) { return Refreshed(std::move(r)); });
    for (const Rec& r : page_.background) Add(1, r);
    for (const Rec& r : page_.figures) Add(kShown, r);
    ASSERT_EQ(FdmEnumPages(store_, &FramePagePresentation, &page_), 1);
  }
  void Show(int left, int top, int zoom) { PagesTest::Show(kShown, left, top, zoom); }

  FramePage page_;
};

TEST_F(FdmFramePagePicture, FramePageMatchesItsReferencePictures) {
  struct Case {
    int zoom;
    int left, top;
    int width, height;
    const char* fixture;
  };
  // At 2500 the pane shows the text frames.
  const Case cases[] = {
      {1000, -100, -100, 400, 590, "bwfdm/frame-page-zoom1000.png"},
      {2500, 100, 1250, 960, 640, "bwfdm/frame-page-zoom2500.png"},
  };
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 1), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    MakeSurface(c.width, c.height);
    Show(c.left, c.top, c.zoom);
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(surface_->Picture(), c.fixture));
  }
}

// Far out and far in the frames draw without trouble: at the largest zoom
// one pixel of the 16 x 16 picture covers the whole pane.
TEST_F(FdmFramePagePicture, FramePageDrawsAtTheSmallestAndLargestZooms) {
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 1), 1);
  for (auto [zoom, resolution] : {std::pair{1, 1000}, std::pair{FDM_MAX_ZOOM, 1}}) {
    SCOPED_TRACE(zoom);
    MakeSurface(120, 120);
    ASSERT_EQ(FdmOrd130(store_, pageView_, resolution, resolution), 1);
    Show(160, 160, zoom);  // inside the picture's top-left pixel
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    if (zoom > resolution) {
      COLORREF first = surface_->At(0, 0);
      EXPECT_EQ(surface_->Count(first), 120 * 120);
      EXPECT_EQ(first, RGB(0, 0, 0x40));  // red 0, green 0, blue 0x40
    }
  }
  // A text frame far in: its background fills the pane, its characters are
  // out of reach or cover the pane in their colour; nothing of the desk is
  // left.
  constexpr COLORREF kInk = 0x202020;  // the frame's characters
  constexpr COLORREF kDesk = 0x808080;
  MakeSurface(120, 120, kDesk);
  Show(700, 1380, FDM_MAX_ZOOM);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  EXPECT_EQ(surface_->Count(kWhite) + surface_->Count(kInk), 120 * 120);
}

}  // namespace framepagepicture

}  // namespace fdmviewtest
