// The guidance the second round of drawing modes shows: the pair at the
// first press and the idle pair after Esc.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "interaction/FigureInputMode.h"

namespace {

using drawtest::kNoKeys;

class DrawingModeGuidanceTest : public drawtest::DrawingModeTest {
 protected:
  LONG Last(DISPID id) const {
    const std::vector<LONG> values = Args(id);
    return values.empty() ? -1 : values.back();
  }
};

TEST_F(DrawingModeGuidanceTest, EachModeShowsItsPressAndIdlePairs) {
  struct Case {
    int type;
    LONG pressGuidance, pressOperation, idleGuidance, idleOperation;
  };
  const Case cases[] = {{17, 0, 35, 8, 20},  // trace
                        {18, 9, 59, 8, 20},  // free curve
                        {19, 19, 21, 8, 20},  // Bezier curve
                        {21, 31, 0, 3, 20},  // point set
                        {22, 9, 49, 8, 20}};  // regular polygon
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
    EXPECT_EQ(Last(kEventGuidance), c.pressGuidance);
    EXPECT_EQ(Last(kEventOperationGuidance), c.pressOperation);
    EXPECT_FALSE(mode->IsIdle());
    sink->Clear();
    EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 1000, 1000), 1);
    EXPECT_EQ(Last(kEventGuidance), c.idleGuidance);
    EXPECT_EQ(Last(kEventOperationGuidance), c.idleOperation);
    EXPECT_FALSE(mode->HoldsBusyToken());
  }
}

// Switching to another mode during a gesture ends it without a figure and
// without a host notice; the trace and polygon modes leave the guidance
// to the next mode, the others clear it first. Repeat fires only after a
// figure was created in the mode.
TEST_F(DrawingModeGuidanceTest, SwitchingModesEndsTheGestureQuietly) {
  struct Case {
    int type;
    bool clearsGuidance;
  };
  const Case cases[] = {{17, false}, {18, true}, {19, true}, {21, true}, {22, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* mode = Start<CFigureInputMode>(c.type);
    ASSERT_NE(mode, nullptr);
    const int before = Count();
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
    ASSERT_FALSE(mode->IsIdle());
    sink->Clear();
    TakeNotices();
    ASSERT_EQ(doc->SetInputMode(1), 1);
    EXPECT_EQ(Count(), before);
    EXPECT_TRUE(TakeNotices().empty());
    EXPECT_EQ(Fired(kEventXbwRepeat), 0);
    const std::vector<LONG> guidance = Args(kEventGuidance);
    ASSERT_FALSE(guidance.empty());
    EXPECT_EQ(guidance.front() == 0, c.clearsGuidance);
  }
  // A point made in the point mode fires Repeat when the mode ends.
  auto* mode = Start<CFigureInputMode>(20);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
  sink->Clear();
  ASSERT_EQ(doc->SetInputMode(1), 1);
  EXPECT_EQ(Fired(kEventXbwRepeat), 1);
}

// The point mode's guidance is 3 and 20, shown again once a click has
// made its point; choosing another mode clears both.
TEST_F(DrawingModeGuidanceTest, ThePointModeShowsThreeAndTwentyAndClearsThemAtTheEnd) {
  auto* mode = Start<CFigureInputMode>(20);
  ASSERT_NE(mode, nullptr);
  sink->Clear();
  mode->ShowGuidance();
  EXPECT_EQ(Last(kEventGuidance), 3);
  EXPECT_EQ(Last(kEventOperationGuidance), 20);
  sink->Clear();
  const int before = Count();
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(Last(kEventGuidance), 3);
  EXPECT_EQ(Last(kEventOperationGuidance), 20);
  sink->Clear();
  ASSERT_EQ(doc->SetInputMode(1), 1);
  const std::vector<LONG> guidance = Args(kEventGuidance);
  const std::vector<LONG> operation = Args(kEventOperationGuidance);
  ASSERT_FALSE(guidance.empty());
  ASSERT_FALSE(operation.empty());
  EXPECT_EQ(guidance.front(), 0);
  EXPECT_EQ(operation.front(), 0);
}

}  // namespace
