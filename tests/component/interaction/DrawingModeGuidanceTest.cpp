// The guidance the second round of drawing modes shows: the pair at the
// first press and the idle pair after Esc; and the drawing update code the
// modes withdraw at the press and post again at the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DrawingModeFixture.h"
#include "interaction/FigureInputMode.h"
#include "shell/DravView.h"

namespace {

using drawtest::At;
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

// The polygon, free curve, Bezier and special-figure modes withdraw the
// drawing update code at the press and post it again when the figure is
// made or the gesture cancelled, whatever its state before; the trace
// leaves it as it was.
class DrawingUpdateCodeTest : public DrawingModeGuidanceTest {
 protected:
  void SetUp() override {
    DrawingModeGuidanceTest::SetUp();
    CInputSetup* setup = doc->GetInputSetup();
    savedKind_ = setup->m_specialFigureKind;
    savedStarType_ = setup->m_starType;
    savedStart_ = doc->GetSpecialFigureStart();
    // The free star stays a special figure.
    setup->m_starType = 3;
  }
  void TearDown() override {
    CInputSetup* setup = doc->GetInputSetup();
    setup->m_specialFigureKind = savedKind_;
    setup->m_starType = savedStarType_;
    doc->SetSpecialFigureStart(savedStart_);
    DrawingModeGuidanceTest::TearDown();
  }

 private:
  int16_t savedKind_ = 1;
  int32_t savedStarType_ = 1;
  POINT savedStart_{};
};

TEST_F(DrawingUpdateCodeTest, TheDrawingUpdateCodeIsWithdrawnAtThePressAndPostedAtTheEnd) {
  constexpr uint32_t kCode = CFigureInputMode::kDrawingUpdateCode;
  CInputSetup* setup = doc->GetInputSetup();
  using Gesture = std::function<void(CMouseMode*)>;
  const Gesture press = [&](CMouseMode* mode) {
    mode->OnMouseMove(kNoKeys, page, 1000, 1000);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
  };
  const Gesture dragOut = [&](CMouseMode* mode) {
    mode->OnMouseMove(MK_LBUTTON, page, 6000, 5000);
    mode->OnLButtonUp(kNoKeys, page, 6000, 5000);
  };
  struct Case {
    const char* name;
    int type;
    int16_t specialKind;
    Gesture finish;  // from the press to the figure made
    bool postsCode;
  };
  const Case cases[] = {
      {"regular polygon", 22, 0, dragOut, true},
      {"free curve", 18, 0,
       [&](CMouseMode* mode) {
         mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
         mode->OnEnterKey(kNoKeys, page, 6000, 1000);
       },
       true},
      {"Bezier curve", 19, 0,
       [&](CMouseMode* mode) {
         mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
         Click(mode, At(6000, 1000));
         mode->OnEnterKey(kNoKeys, page, 6000, 1000);
       },
       true},
      {"one-drag special figure", 51, 7, dragOut, true},
      {"two-stage special figure", 51, 12,
       [&](CMouseMode* mode) {
         dragOut(mode);
         mode->OnMouseMove(kNoKeys, page, 7000, 7000);
         mode->OnLButtonUp(kNoKeys, page, 7000, 7000);
       },
       true},
      {"trace", 17, 0, dragOut, false},
  };
  for (const Case& c : cases) {
    for (bool finish : {true, false}) {
      for (bool postedBefore : {true, false}) {
        SCOPED_TRACE(std::string(c.name) + (finish ? ", finished" : ", cancelled") +
                     (postedBefore ? ", code posted before" : ", code withdrawn before"));
        setup->m_specialFigureKind = c.specialKind;
        doc->SetInputMode(1);
        auto* mode = Start<CFigureInputMode>(c.type);
        ASSERT_NE(mode, nullptr);
        if (postedBefore) {
          doc->PostUpdateCode(kCode);
        } else {
          doc->CancelUpdateCode(kCode);
        }
        ASSERT_EQ(view->IsCommandProhibited(kCode), postedBefore ? 1 : 0);
        const int before = Count();
        press(mode);
        ASSERT_FALSE(mode->IsIdle());
        EXPECT_EQ(view->IsCommandProhibited(kCode), c.postsCode ? 0 : (postedBefore ? 1 : 0))
            << "at the press";
        if (finish) {
          c.finish(mode);
          EXPECT_EQ(Count(), before + 1);
        } else {
          EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 1000, 1000), 1);
          EXPECT_EQ(Count(), before);
        }
        EXPECT_TRUE(mode->IsIdle());
        EXPECT_EQ(view->IsCommandProhibited(kCode), c.postsCode ? 1 : (postedBefore ? 1 : 0))
            << "at the end";
      }
    }
  }
}

}  // namespace
