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

TEST_F(FdmFeedback, EveryKindDrawnTwiceLeavesTheSurfaceAsItWas) {
  SamplePage page = MakeSamplePage([&](Rec r) { return Refreshed(std::move(r)); });
  AddSource(page.source);
  for (int zoom : {1000, 2500}) {
    SCOPED_TRACE(zoom);
    MakeSurface(400, 620);
    surface_->FillRandomly(zoom);
    Place(-100, -100, zoom);
    const std::vector<COLORREF> before = surface_->Pixels();
    ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 1, 0xFF0000), 1);
    for (const Rec& figure : page.figures) {
      ASSERT_EQ(Draw(figure), 1);
      ASSERT_EQ(Draw(figure), 1);
    }
    EXPECT_TRUE(surface_->Pixels() == before);
    // Drawn once, the figures do show.
    for (const Rec& figure : page.figures) ASSERT_EQ(Draw(figure), 1);
    EXPECT_FALSE(surface_->Pixels() == before);
  }
}

// Frames show their rectangles reversibly: images, paste frames and text
// frames (turned ones too) drawn twice leave the surface as it was.
TEST_F(FdmFeedback, EveryFrameDrawnTwiceLeavesTheSurfaceAsItWas) {
  FramePage page = MakeFramePage(set_, [&](Rec r) { return Refreshed(std::move(r)); });
  MakeSurface(400, 590);
  surface_->FillRandomly(7);
  Place(-100, -100);
  const std::vector<COLORREF> before = surface_->Pixels();
  ASSERT_EQ(FdmSetFeedbackMode(store_, view_, 1, 0x00FF00), 1);
  for (const Rec& figure : page.figures) {
    ASSERT_EQ(Draw(figure), 1);
    ASSERT_EQ(Draw(figure), 1);
  }
  EXPECT_TRUE(surface_->Pixels() == before);
  for (const Rec& figure : page.figures) ASSERT_EQ(Draw(figure), 1);
  EXPECT_FALSE(surface_->Pixels() == before);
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
