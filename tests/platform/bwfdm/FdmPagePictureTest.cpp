// The sample page drawn at zooms 1000 and 2500 matches its reference
// pictures pixel for pixel (BW_UPDATE_PICTURES=1 rewrites them).
#include <gtest/gtest.h>

#include "SamplePage.h"
#include "ViewTestSupport.h"

namespace fdmviewtest {

namespace {

using FdmPagePicture = ViewTest;

TEST_F(FdmPagePicture, SamplePageMatchesItsReferencePictures) {
  SamplePage page = MakeSamplePage([&](Rec r) { return Refreshed(std::move(r)); });
  AddSource(page.source);
  struct Case {
    int zoom;
    int width, height;
    const char* fixture;
  };
  // At 2500 the pane shows the page's top-left part.
  const Case cases[] = {
      {1000, 400, 620, "bwfdm/sample-page-zoom1000.png"},
      {2500, 640, 640, "bwfdm/sample-page-zoom2500.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    MakeSurface(c.width, c.height);
    Place(-100, -100, c.zoom);
    for (const Rec& figure : page.figures) ASSERT_EQ(Draw(figure), 1);
    EXPECT_TRUE(testsupport::MatchesReferencePicture(surface_->Picture(), c.fixture));
  }
}

// Far out and far in, the page draws without trouble: at the largest zoom
// a 1-unit line is thousands of pixels wide and pattern tiles are held to
// their largest dots.
TEST_F(FdmPagePicture, SamplePageDrawsAtTheSmallestAndLargestZooms) {
  SamplePage page = MakeSamplePage([&](Rec r) { return Refreshed(std::move(r)); });
  AddSource(page.source);
  for (auto [zoom, resolution] : {std::pair{1, 1000}, std::pair{FDM_MAX_ZOOM, 1}}) {
    SCOPED_TRACE(zoom);
    MakeSurface(120, 120);
    ASSERT_EQ(FdmOrd130(store_, view_, resolution, resolution), 1);
    Place(600, 3800, zoom);  // inside the navy square of pattern 1
    for (const Rec& figure : page.figures) ASSERT_EQ(Draw(figure), 1);
    if (zoom > resolution) {
      EXPECT_EQ(surface_->Count(0x803000), 120 * 120);
    }
  }
}

}  // namespace

}  // namespace fdmviewtest
