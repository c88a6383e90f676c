// A page drawn inside a view clip: only the figures that may touch the clip
// are drawn, and every pixel inside it is the one a whole-page draw leaves,
// on the sample and frame pages (against their reference pictures) and on
// the 10,000 figures of the drawing benchmarks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BenchmarkPage.h"
#include "FramePage.h"
#include "SamplePage.h"
#include "ViewTestSupport.h"
#include "bwfdm/FdmStore.h"

namespace fdmviewtest {

namespace drawclip {

constexpr int kSlots = 4;
constexpr int kBackgroundPages = 1;
constexpr int kShown = 2;  // the first normal page

class FdmDrawClip : public PagesTest {
 protected:
  FdmDrawClip() : PagesTest(kSlots, kBackgroundPages) {}

  int Clip(const RECT& r) {
    return FdmSetViewClip(store_, pageView_, r.left, r.top, r.right, r.bottom);
  }
  // The page drawn as a mosaic of clipped draws, tiles of the size from the
  // surface's top-left corner: every pixel comes from a clipped draw.
  void DrawInTiles(int tileWidth, int tileHeight) {
    for (int y = 0; y < surface_->height(); y += tileHeight) {
      for (int x = 0; x < surface_->width(); x += tileWidth) {
        ASSERT_EQ(Clip(RECT{x, y, x + tileWidth, y + tileHeight}), 1);
        ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
      }
    }
  }
  // Draws the page inside clip over a surface of noise whose clip is white,
  // and expects the whole page's pixels inside the clip and the noise
  // outside it.
  void ExpectClippedDrawMatches(const std::vector<COLORREF>& whole, const RECT& clip) {
    SCOPED_TRACE(testing::Message() << "clip " << clip.left << "," << clip.top << " - "
                                    << clip.right << "," << clip.bottom);
    surface_->FillRandomly(7);
    std::vector<COLORREF> noise = surface_->Pixels();
    FillRect(surface_->dc(), &clip, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_EQ(Clip(clip), 1);
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    std::vector<COLORREF> drawn = surface_->Pixels();
    int wrong = 0;
    for (int y = 0; y < surface_->height(); ++y) {
      for (int x = 0; x < surface_->width(); ++x) {
        size_t i = static_cast<size_t>(y) * surface_->width() + x;
        bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (drawn[i] != (inside ? whole[i] : noise[i]) && wrong++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(FdmDrawClip, SamplePageDrawnInTilesMatchesItsReferencePictures) {
  SamplePage page = MakeSamplePage([&](Rec r) { return Refreshed(std::move(r)); });
  Add(0, page.source);
  for (const Rec& figure : page.figures) Add(kShown, figure);
  struct Case {
    int zoom;
    int width, height;
    int tileWidth, tileHeight;
    const char* fixture;
  };
  const Case cases[] = {
      {1000, 400, 620, 37, 29, "bwfdm/sample-page-zoom1000.png"},
      {1000, 400, 620, 64, 64, "bwfdm/sample-page-zoom1000.png"},
      {2500, 640, 640, 53, 71, "bwfdm/sample-page-zoom2500.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " tiles " << c.tileWidth << "x" << c.tileHeight);
    MakeSurface(c.width, c.height);
    Show(kShown, -100, -100, c.zoom);
    DrawInTiles(c.tileWidth, c.tileHeight);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(surface_->Picture(), c.fixture));
  }
}

TEST_F(FdmDrawClip, FramePageDrawnInTilesMatchesItsReferencePictures) {
  FramePage page = MakeFramePage(pages_, [&](Rec r) { return Refreshed(std::move(r)); });
  for (const Rec& r : page.background) Add(1, r);
  for (const Rec& r : page.figures) Add(kShown, r);
  ASSERT_EQ(FdmEnumPages(store_, &FramePagePresentation, &page), 1);
  ASSERT_EQ(FdmSetViewPattern(store_, pageView_, 1), 1);
  struct Case {
    int zoom;
    int left, top;
    int width, height;
    const char* fixture;
  };
  const Case cases[] = {
      {1000, -100, -100, 400, 590, "bwfdm/frame-page-zoom1000.png"},
      {2500, 100, 1250, 960, 640, "bwfdm/frame-page-zoom2500.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    MakeSurface(c.width, c.height);
    Show(kShown, c.left, c.top, c.zoom);
    DrawInTiles(41, 33);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(surface_->Picture(), c.fixture));
  }
}

// The benchmark page at 1:1 and closer in: repaints of a 64 x 64 square,
// of a strip a scroll step high and of a rectangle across the surface's
// edge leave inside their clip what the whole page leaves there.
TEST_F(FdmDrawClip, BenchmarkPageInsideAClipIsTheWholePageThere) {
  for (const benchpage::Figure& f : benchpage::MakeFigures()) {
    std::vector<uint8_t> record = benchpage::RecordOf(store_, f);
    ASSERT_EQ(FdmSelectEditPage(store_, &pages_, kShown), 1);
    ASSERT_EQ(FdmAppendFigure(store_, record.data()), 1);
  }
  struct Case {
    int zoom;
    int width, height;
    int mode;
  };
  const Case cases[] = {
      {1000, benchpage::kPixelsWide, benchpage::kPixelsHigh, 0},
      {3000, 500, 400, 0},
      {3000, 500, 400, FDM_VIEW_DRAFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " mode " << c.mode);
    MakeSurface(c.width, c.height);
    Show(kShown, benchpage::kPageLeft + 1000, benchpage::kPageTop + 1000, c.zoom);
    ASSERT_EQ(FdmSetViewMode(store_, pageView_, c.mode), 1);
    ASSERT_EQ(Clip(RECT{0, 0, c.width, c.height}), 1);
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    const std::vector<COLORREF> whole = surface_->Pixels();
    const int w = c.width, h = c.height;
    for (const RECT& clip : {RECT{0, 0, 64, 64}, RECT{w / 2, h / 3, w / 2 + 64, h / 3 + 64},
                             RECT{0, h - 16, w, h}, RECT{w - 40, 100, w + 40, 180}}) {
      ExpectClippedDrawMatches(whole, clip);
    }
  }
}

// One-pixel lines in every direction, solid and dashed: a line lying inside
// one clip rectangle is written pixel by pixel, one the clip cuts is walked
// in runs cut to it; both leave the pixels of the whole line, in clips and
// in tiles of odd sizes alike.
TEST_F(FdmDrawClip, OnePixelLinesCutByTheClipAreTheWholeLinesThere) {
  constexpr int kDirections = 72;
  constexpr int kCentre = 2000, kRadius = 1900;
  constexpr uint16_t kStyles[] = {0, 1, 2, 3, 4};
  const COLORREF colours[] = {kRed, kGreen, kBlue, kBlack};
  for (int i = 0; i < kDirections; ++i) {
    const double angle = 2 * 3.14159265358979 * i / kDirections;
    const auto x = static_cast<int32_t>(kCentre + kRadius * std::cos(angle));
    const auto y = static_cast<int32_t>(kCentre + kRadius * std::sin(angle));
    Add(kShown,
        Styled(fdmtest::Line(kCentre + i, kCentre - i, x, y), kStyles[i % 5], 0, colours[i % 4]));
  }
  constexpr int kSize = 380;
  MakeSurface(kSize, kSize);
  Show(kShown, 0, 0, 1000);
  ASSERT_EQ(Clip(RECT{0, 0, kSize, kSize}), 1);
  ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
  const std::vector<COLORREF> whole = surface_->Pixels();
  ASSERT_GT(surface_->Count(kRed), kSize);
  for (const RECT& clip : {RECT{0, 0, 64, 64}, RECT{150, 150, 230, 230}, RECT{0, 177, kSize, 203},
                           RECT{181, 0, 199, kSize}, RECT{300, 20, kSize + 40, 140}}) {
    ExpectClippedDrawMatches(whole, clip);
  }
  for (const SIZE tile : {SIZE{37, 29}, SIZE{7, 113}, SIZE{1, 64}}) {
    SCOPED_TRACE(testing::Message() << "tiles " << tile.cx << "x" << tile.cy);
    MakeSurface(kSize, kSize);
    DrawInTiles(tile.cx, tile.cy);
    EXPECT_EQ(surface_->Pixels(), whole);
  }
}

// A figure outside the clip is not drawn at all: the paste frames' callback
// is asked only for the frame the clip meets.
TEST_F(FdmDrawClip, OnlyFiguresMeetingTheClipAreDrawn) {
  fdmframetest::Block first({}), second({});
  Add(kShown, fdmframetest::PasteFrame(FDMRECT{0, 0, 400, 400}, first.handle(), false));
  Add(kShown, fdmframetest::PasteFrame(FDMRECT{4000, 4000, 4400, 4400}, second.handle(), false));
  std::vector<int> asked;
  struct Context {
    std::vector<int>* asked;
  } context{&asked};
  ASSERT_EQ(FdmEnumPages(
                store_,
                [](const uint8_t*, int, int index, void* c, int) {
                  static_cast<Context*>(c)->asked->push_back(index);
                  return 0;
                },
                &context),
            1);
  MakeSurface(640, 640);
  Show(kShown, 0, 0, 1000);
  struct Case {
    RECT clip;
    std::vector<int> asked;
  };
  const Case cases[] = {
      {{0, 0, 64, 64}, {0}},
      {{300, 300, 640, 640}, {1}},
      {{100, 100, 200, 200}, {}},
      {{0, 0, 640, 640}, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip.left << "," << c.clip.top);
    asked.clear();
    ASSERT_EQ(Clip(c.clip), 1);
    ASSERT_EQ(FdmDrawView(store_, pageView_), 1);
    EXPECT_EQ(asked, c.asked);
  }
  FdmEnumPages(store_, nullptr, nullptr);
}

}  // namespace drawclip

}  // namespace fdmviewtest
