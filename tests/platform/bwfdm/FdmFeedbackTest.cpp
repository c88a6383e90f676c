// Reversible drawing: feedback mode draws in its colour by not-xor, so a
// record drawn twice leaves every pixel as it was.
#include <gtest/gtest.h>

#include "FramePage.h"
#include "SamplePage.h"
#include "ViewTestSupport.h"

namespace fdmviewtest {

namespace {

using FdmFeedback = ViewTest;

TEST_F(FdmFeedback, OnWhiteTheLineShowsInTheFeedbackColour) {
  MakeSurface(480, 120);
  Place(-400, -300);
  ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 1, 0x0000FF), 1);
  ASSERT_EQ(Draw(Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kGreen)), 1);
  EXPECT_EQ(surface_->Count(0x0000FF), FdmDocToDeviceLengthX(store_, view_, 4000));
  EXPECT_EQ(surface_->Count(kGreen), 0);
}

class FdmFeedbackPages : public ViewTest {
 protected:
  // On a surface of random colours, in feedback mode: each figure drawn
  // twice leaves every pixel as it was, and drawn once the figures show.
  void ExpectReversible(const std::vector<Rec>& figures, int zoom, COLORREF colour) {
    MakeSurface(400, 620);
    surface_->FillRandomly(static_cast<uint32_t>(zoom));
    Place(-100, -100, zoom);
    const std::vector<COLORREF> before = surface_->Pixels();
    ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 1, colour), 1);
    for (const Rec& figure : figures) {
      ASSERT_EQ(Draw(figure), 1);
      ASSERT_EQ(Draw(figure), 1);
    }
    EXPECT_TRUE(surface_->Pixels() == before);
    for (const Rec& figure : figures) ASSERT_EQ(Draw(figure), 1);
    EXPECT_FALSE(surface_->Pixels() == before);
  }
};

TEST_F(FdmFeedbackPages, EveryKindDrawnTwiceLeavesTheSurfaceAsItWas) {
  SamplePage page = MakeSamplePage([&](Rec r) { return Refreshed(std::move(r)); });
  AddSource(page.source);
  for (int zoom : {1000, 2500}) {
    SCOPED_TRACE(zoom);
    ExpectReversible(page.figures, zoom, 0xFF0000);
  }
}

// Frames show their rectangles reversibly: images, paste frames and text
// frames (turned ones too).
TEST_F(FdmFeedbackPages, EveryFrameDrawnTwiceLeavesTheSurfaceAsItWas) {
  FramePage page = MakeFramePage(set_, [&](Rec r) { return Refreshed(std::move(r)); });
  ExpectReversible(page.figures, 1000, 0x00FF00);
}

TEST_F(FdmFeedback, ModeZeroEndsReversibleDrawing) {
  MakeSurface(480, 120);
  Place(-400, -300);
  ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 1, 0x0000FF), 1);
  ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 0, 0), 1);
  Rec line = Styled(fdmtest::Line(0, 0, 4000, 0), 0, 0, kGreen);
  ASSERT_EQ(Draw(line), 1);
  ASSERT_EQ(Draw(line), 1);
  EXPECT_EQ(surface_->Count(kGreen), FdmDocToDeviceLengthX(store_, view_, 4000));
}

}  // namespace

}  // namespace fdmviewtest
