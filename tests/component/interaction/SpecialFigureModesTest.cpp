// The special-figure drag modes: the one-drag figures (constrained with
// Shift, kinds 30 and 31 always), the Ctrl start, the finished record, the
// two-stage solids with their step back, and the shortcut menu.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SpecialFigureModes.h"
#include "shared/FigureKind.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::kShift;

constexpr int kSpecialType = 51;
constexpr int16_t kStar = 7;
constexpr int16_t kRoundRectangle = 1;
constexpr int16_t kRoundSquare = 30;
constexpr int16_t kChamferSquare = 31;
constexpr int16_t kViewBox = 12;
constexpr int16_t kRectCallout = 23;

class SpecialFigureModesTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    savedKind_ = doc->GetInputSetup()->m_specialFigureKind;
    savedStart_ = doc->GetSpecialFigureStart();
    savedStarType_ = doc->GetInputSetup()->m_starType;
    // The free star stays a special figure; the other styles a polyline.
    doc->GetInputSetup()->m_starType = 3;
  }
  void TearDown() override {
    doc->GetInputSetup()->m_specialFigureKind = savedKind_;
    doc->SetSpecialFigureStart(savedStart_);
    doc->GetInputSetup()->m_starType = savedStarType_;
    DrawingModeTest::TearDown();
  }
  template <typename Mode>
  Mode* StartKind(int16_t kind) {
    doc->GetInputSetup()->m_specialFigureKind = kind;
    doc->SetInputMode(1);
    return Start<Mode>(kSpecialType);
  }
  struct Box {
    int32_t left, top, right, bottom;
  };
  Box Bounds(const Bytes& record) {
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    FdmGetFigureBounds(doc->GetStore(), record.data(), bounds, 0);
    return {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
            shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
            shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
  }

 private:
  int16_t savedKind_ = 1;
  POINT savedStart_{};
  int32_t savedStarType_ = 1;
};

TEST_F(SpecialFigureModesTest, ADragAddsAStarAsASpecialComposite) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kStar);
  EXPECT_FALSE(mode->IsConstrained());
  Drag(mode, At(0, 0), At(2000, 1500));
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  EXPECT_EQ(r[8], 0x14);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 2) & 0x300, 0);
  EXPECT_TRUE(mode->IsIdle()) << "the next figure can follow";
  EXPECT_FALSE(mode->HoldsBusyToken());
}

TEST_F(SpecialFigureModesTest, AClickWithoutMovementAddsNothingAndKeepsWaiting) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kStar);
  mode->OnLButtonDown(MK_LBUTTON, page, 500, 500);
  mode->OnLButtonUp(kNoKeys, page, 500, 500);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(mode->GetGestureState(), CSpecialFigureDragMode::kDragging);
  mode->OnMouseMove(kNoKeys, page, 2500, 2000);
  mode->OnLButtonUp(kNoKeys, page, 2500, 2000);
  EXPECT_EQ(Count(), 1);
}

TEST_F(SpecialFigureModesTest, KindsThirtyAndThirtyOneAreAlwaysSquare) {
  struct Case {
    int16_t kind;
    UINT keys;
    bool square;
  };
  const Case cases[] = {{kRoundSquare, kNoKeys, true},
                        {kChamferSquare, kNoKeys, true},
                        {kRoundRectangle, kNoKeys, false},
                        {kRoundRectangle, kShift, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto* mode = StartKind<CSpecialFigureDragMode>(c.kind);
    EXPECT_EQ(mode->IsConstrained(), c.kind >= kRoundSquare);
    const int before = Count();
    Drag(mode, At(0, 0), At(3000, 1200), c.keys);
    ASSERT_EQ(Count(), before + 1);
    const Box box = Bounds(LastRecord());
    const int32_t width = box.right - box.left;
    const int32_t height = box.bottom - box.top;
    if (c.square) {
      EXPECT_NEAR(width, height, 2);
    } else {
      EXPECT_GT(width, height + 1000);
    }
  }
}

TEST_F(SpecialFigureModesTest, CtrlStartsAtThePreviousSpecialFiguresStart) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
  Drag(mode, At(1000, 1000), At(2000, 2000));
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 5000, 5000);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 6000, 4000);
  mode->OnLButtonUp(kCtrl, page, 6000, 4000);
  ASSERT_EQ(Count(), 2);
  const Box box = Bounds(LastRecord());
  EXPECT_EQ(box.left, 1000);
  EXPECT_EQ(box.top, 1000);
  EXPECT_EQ(box.right, 6000);
  EXPECT_EQ(box.bottom, 4000);
}

// Without a stored start (-16385) a press with Ctrl starts at the press,
// which is stored for the next one.
TEST_F(SpecialFigureModesTest, WithoutAStoredStartCtrlStartsAtThePress) {
  doc->SetSpecialFigureStart(POINT{-16385, -16385});
  auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
  Drag(mode, At(1000, 1000), At(2000, 2500), kCtrl);
  ASSERT_EQ(Count(), 1);
  const Box box = Bounds(LastRecord());
  EXPECT_EQ(box.left, 1000);
  EXPECT_EQ(box.top, 1000);
  EXPECT_EQ(box.right, 2000);
  EXPECT_EQ(box.bottom, 2500);
  EXPECT_EQ(doc->GetSpecialFigureStart().x, 1000);
  EXPECT_EQ(doc->GetSpecialFigureStart().y, 1000);
}

TEST_F(SpecialFigureModesTest, TheTwoStageSolidStepsBackAndEscAddsNothing) {
  auto* mode = StartKind<CTwoStageSpecialFigureMode>(kViewBox);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kFirstStage);
  mode->OnMouseMove(MK_LBUTTON, page, 1000, 300);
  mode->OnLButtonUp(kNoKeys, page, 1000, 300);
  EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kSecondStage);
  mode->OnRButtonDown(MK_RBUTTON, page, 1000, 0);
  EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kFirstStage);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  mode->OnLButtonUp(kNoKeys, page, 1000, 300);
  EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kSecondStage);
  TakeNotices();
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
}

TEST_F(SpecialFigureModesTest, TheSecondReleaseAddsTheSolid) {
  auto* mode = StartKind<CTwoStageSpecialFigureMode>(kViewBox);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1000, 300);
  mode->OnLButtonUp(kNoKeys, page, 1000, 300);
  mode->OnMouseMove(kNoKeys, page, 1000, -800);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, -800);
  mode->OnLButtonUp(kNoKeys, page, 1000, -800);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
  EXPECT_EQ(r[8], 0x14);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 2) & 0x300, 0);
  EXPECT_TRUE(mode->IsIdle());
}

// The step back reshapes the first figure to the pointer where the right
// button was pressed: going on from there gives the same solid as a first
// stage dragged straight to that point.
TEST_F(SpecialFigureModesTest, AStepBackReshapesTheFirstFigureToThePointer) {
  auto draw = [&](bool stepBack) {
    auto* mode = StartKind<CTwoStageSpecialFigureMode>(kViewBox);
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    if (stepBack) {
      mode->OnMouseMove(MK_LBUTTON, page, 1000, 300);
      mode->OnLButtonUp(kNoKeys, page, 1000, 300);
      mode->OnMouseMove(kNoKeys, page, 1500, -200);
      mode->OnRButtonDown(MK_RBUTTON, page, 2000, 600);
      EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kFirstStage);
    } else {
      mode->OnMouseMove(MK_LBUTTON, page, 2000, 600);
    }
    mode->OnEnterKey(kNoKeys, page, 2000, 600);
    mode->OnMouseMove(kNoKeys, page, 2000, -800);
    mode->OnLButtonDown(MK_LBUTTON, page, 2000, -800);
    mode->OnLButtonUp(kNoKeys, page, 2000, -800);
    return LastRecord();
  };
  const Bytes straight = draw(false);
  const Bytes back = draw(true);
  ASSERT_EQ(Count(), 2);
  // Within a unit: the second stage abandoned by the step back was laid
  // out once before, and the solid's sides are rounded from it.
  const Box a = Bounds(straight);
  const Box b = Bounds(back);
  EXPECT_NEAR(b.left, a.left, 1);
  EXPECT_NEAR(b.top, a.top, 1);
  EXPECT_NEAR(b.right, a.right, 1);
  EXPECT_NEAR(b.bottom, a.bottom, 1);
}

TEST_F(SpecialFigureModesTest, TheShortcutMenuIsAlways307) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kStar);
  EXPECT_EQ(mode->OnContextMenu(page, 10, 10), 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 500, 500);
  EXPECT_EQ(mode->OnContextMenu(page, 10, 10), 0);
  EXPECT_EQ(Args(kEventShortcutMenuRequired), (std::vector<LONG>{307, 307}));
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// Enter and Space start the drag at the cursor and finish it at the
// cursor.
TEST_F(SpecialFigureModesTest, EnterAndSpaceStartAndFinishTheDrag) {
  for (bool space : {false, true}) {
    SCOPED_TRACE(space ? "Space" : "Enter");
    auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
    const int before = Count();
    auto key = [&](FDMPOINT p) {
      return space ? mode->OnSpaceKey(kNoKeys, page, p.x, p.y)
                   : mode->OnEnterKey(kNoKeys, page, p.x, p.y);
    };
    EXPECT_EQ(key(At(1000, 1000)), 1);
    EXPECT_EQ(mode->GetGestureState(), CSpecialFigureDragMode::kDragging);
    mode->OnMouseMove(kNoKeys, page, 3000, 2000);
    EXPECT_NE(key(At(3000, 2000)), 0);
    EXPECT_TRUE(mode->IsIdle());
    ASSERT_EQ(Count(), before + 1);
    const Box box = Bounds(LastRecord());
    EXPECT_EQ(box.left, 1000);
    EXPECT_EQ(box.right, 3000);
  }
}

// The right button and Backspace cancel a drag with notice 1 (the right
// button also keeps the context menu away); idle, the right button still
// tells the host while Backspace and Esc do nothing.
TEST_F(SpecialFigureModesTest, TheRightButtonAndBackspaceCancelTheDrag) {
  enum class Key { kRightButton, kBackspace, kEscape };
  struct Case {
    const char* name;
    Key key;
    bool dragging;
    int result;
    std::vector<LPARAM> notices;
  };
  const Case cases[] = {{"right button, dragging", Key::kRightButton, true, 1, {1}},
                        {"Backspace, dragging", Key::kBackspace, true, 1, {1}},
                        {"right button, idle", Key::kRightButton, false, 0, {1}},
                        {"Backspace, idle", Key::kBackspace, false, 0, {}},
                        {"Esc, idle", Key::kEscape, false, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
    if (c.dragging) {
      mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
      mode->OnMouseMove(MK_LBUTTON, page, 1000, 1000);
    }
    doc->EventState().swallowShortcutMenu = 0;
    TakeNotices();
    int result = -1;
    switch (c.key) {
      case Key::kRightButton:
        result = mode->OnRButtonDown(MK_RBUTTON, page, 1000, 1000);
        break;
      case Key::kBackspace:
        result = mode->OnBackspaceKey(kNoKeys, page, 1000, 1000);
        break;
      case Key::kEscape:
        result = mode->OnEscapeKey(kNoKeys, page, 1000, 1000);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_EQ(TakeNotices(), c.notices);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu,
              c.dragging && c.key == Key::kRightButton ? 1 : 0);
    EXPECT_EQ(Count(), 0);
  }
  doc->EventState().swallowShortcutMenu = 0;
}

// Shift pressed during the drag constrains the figure at once and the
// release keeps it so; letting Shift go frees it again.
TEST_F(SpecialFigureModesTest, TheShiftKeyConstrainsWhileItIsHeld) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 3000, 1000);
  mode->OnKeyDown(VK_SHIFT, 1, 0, page, 3000, 1000);
  mode->OnLButtonUp(kNoKeys, page, 3000, 1000);
  ASSERT_EQ(Count(), 1);
  Box box = Bounds(LastRecord());
  EXPECT_EQ(box.right - box.left, box.bottom - box.top) << "square while Shift is held";
  mode->OnKeyUp(VK_SHIFT, 1, 0, page, 3000, 1000);
  Drag(mode, At(0, 0), At(3000, 1000));
  ASSERT_EQ(Count(), 2);
  box = Bounds(LastRecord());
  EXPECT_EQ(box.right - box.left, 3000);
  EXPECT_EQ(box.bottom - box.top, 1000);
}

// The one-drag mode snaps against the drag's start while dragging; the
// two-stage mode offers no snap reference.
TEST_F(SpecialFigureModesTest, OnlyTheOneDragModeOffersTheStartAsSnapReference) {
  auto* mode = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
  POINT reference{};
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  mode->OnLButtonDown(MK_LBUTTON, page, 700, 800);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 700);
  EXPECT_EQ(reference.y, 800);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);

  auto* twoStage = StartKind<CTwoStageSpecialFigureMode>(kViewBox);
  twoStage->OnLButtonDown(MK_LBUTTON, page, 700, 800);
  ASSERT_EQ(twoStage->GetGestureState(), CTwoStageSpecialFigureMode::kFirstStage);
  EXPECT_FALSE(twoStage->GetSnapReference(&reference));
  twoStage->OnEscapeKey(kNoKeys, page, 0, 0);
}

// The two-stage modes show operation guidance 22 at the press for kind 14
// and 0 for the others; Backspace in the second stage returns to the
// first, Enter and Space advance.
TEST_F(SpecialFigureModesTest, TheTwoStageGuidanceAndKeys) {
  for (int16_t kind : {int16_t{14}, kViewBox}) {
    SCOPED_TRACE(kind);
    auto* mode = StartKind<CTwoStageSpecialFigureMode>(kind);
    const int before = Count();
    mode->OnEnterKey(kNoKeys, page, 0, 0);
    EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{kind == 14 ? 22 : 0});
    mode->OnMouseMove(kNoKeys, page, 1000, 300);
    mode->OnSpaceKey(kNoKeys, page, 1000, 300);
    EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kSecondStage);
    EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 1000, 300), 1);
    EXPECT_EQ(mode->GetGestureState(), CTwoStageSpecialFigureMode::kFirstStage);
    mode->OnEnterKey(kNoKeys, page, 1000, 300);
    mode->OnMouseMove(kNoKeys, page, 1000, -800);
    mode->OnEnterKey(kNoKeys, page, 1000, -800);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_EQ(Count(), before + 1);
  }
}

// An interior that cannot be applied (a gradation of an unknown type) ends
// the drag without a figure, as a cancel does, in both modes; the next drag
// starts afresh.
TEST_F(SpecialFigureModesTest, AnInteriorThatCannotBeAppliedAddsNothing) {
  CInterior* interior = doc->GetInterior();
  const int16_t savedGradationType = interior->Gradation().m_gradationType;
  interior->m_interiorType = CInterior::kGradationInterior;
  interior->Gradation().m_gradationType = 0;

  auto* twoStage = StartKind<CTwoStageSpecialFigureMode>(kRectCallout);
  twoStage->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  twoStage->OnMouseMove(MK_LBUTTON, page, 1000, 300);
  twoStage->OnLButtonUp(kNoKeys, page, 1000, 300);
  twoStage->OnMouseMove(kNoKeys, page, 1000, -800);
  TakeNotices();
  EXPECT_EQ(twoStage->OnLButtonUp(kNoKeys, page, 1000, -800), 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(twoStage->IsIdle());
  EXPECT_FALSE(twoStage->HoldsBusyToken());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});

  auto* oneDrag = StartKind<CSpecialFigureDragMode>(kRoundRectangle);
  oneDrag->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  oneDrag->OnMouseMove(MK_LBUTTON, page, 1000, 600);
  TakeNotices();
  EXPECT_EQ(oneDrag->OnLButtonUp(kNoKeys, page, 1000, 600), 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(oneDrag->IsIdle());
  EXPECT_FALSE(oneDrag->HoldsBusyToken());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});

  interior->Gradation().m_gradationType = 1;
  oneDrag->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  oneDrag->OnMouseMove(MK_LBUTTON, page, 1000, 600);
  oneDrag->OnLButtonUp(kNoKeys, page, 1000, 600);
  EXPECT_EQ(Count(), 1) << "a sound interior adds the figure";
  interior->Gradation().m_gradationType = savedGradationType;
}

// A kind without a figure class (8) makes a press do nothing: no drag, no
// busy token, no notice, and the selection shows as before.
TEST_F(SpecialFigureModesTest, AKindWithoutAFigureClassIgnoresThePress) {
  auto* star = StartKind<CSpecialFigureDragMode>(kStar);
  Drag(star, At(0, 0), At(2000, 1500));
  ASSERT_EQ(Count(), 1);
  CModeOverlay* selectionOverlay = selection->GetSelectionOverlay();
  ASSERT_NE(selectionOverlay, nullptr);
  const bool shown = selectionOverlay->IsShown();
  auto* mode = StartKind<CSpecialFigureDragMode>(8);
  ASSERT_EQ(selectionOverlay->IsShown(), shown);
  TakeNotices();
  EXPECT_EQ(mode->OnLButtonDown(MK_LBUTTON, page, 3000, 3000), 0);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_FALSE(mode->HoldsBusyToken());
  mode->OnMouseMove(MK_LBUTTON, page, 5000, 5000);
  EXPECT_EQ(mode->OnLButtonUp(kNoKeys, page, 5000, 5000), 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(TakeNotices().empty());
  EXPECT_EQ(selectionOverlay->IsShown(), shown);
}

// The release that adds a special figure becomes the document's current
// point, in both modes.
TEST_F(SpecialFigureModesTest, TheReleasePointBecomesTheDocumentsCurrentPoint) {
  auto* oneDrag = StartKind<CSpecialFigureDragMode>(kStar);
  Drag(oneDrag, At(0, 0), At(2000, 1500));
  ASSERT_EQ(Count(), 1);
  FDMPOINT current{};
  doc->GetLastPoint(&current);
  EXPECT_EQ(current.x, 2000);
  EXPECT_EQ(current.y, 1500);

  auto* twoStage = StartKind<CTwoStageSpecialFigureMode>(kViewBox);
  Drag(twoStage, At(0, 0), At(1000, 300));
  twoStage->OnMouseMove(kNoKeys, page, 1200, -700);
  twoStage->OnLButtonUp(kNoKeys, page, 1200, -700);
  ASSERT_EQ(Count(), 2);
  doc->GetLastPoint(&current);
  EXPECT_EQ(current.x, 1200);
  EXPECT_EQ(current.y, -700);
}

// In the oblique box's first stage Shift keeps the pointer on a diagonal
// from the start: the box comes out as if the pointer had been there.
TEST_F(SpecialFigureModesTest, ShiftPutsTheObliqueBoxsFirstStageOnADiagonal) {
  constexpr int16_t kObliqueBox = CTwoStageSpecialFigureMode::kObliqueBoxKind;
  auto draw = [&](UINT firstKeys, FDMPOINT first) {
    auto* mode = StartKind<CTwoStageSpecialFigureMode>(kObliqueBox);
    mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
    mode->OnMouseMove(MK_LBUTTON | firstKeys, page, first.x, first.y);
    // The second stage starts where the button goes up.
    mode->OnLButtonUp(kNoKeys, page, 3000, 1200);
    mode->OnMouseMove(kNoKeys, page, 4000, -500);
    mode->OnLButtonUp(kNoKeys, page, 4000, -500);
    EXPECT_TRUE(mode->IsIdle());
    return LastRecord();
  };
  const Bytes shifted = draw(kShift, At(3000, 1200));
  const Bytes onTheDiagonal = draw(kNoKeys, At(3000, 3000));
  const Bytes free = draw(kNoKeys, At(3000, 1200));
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(shifted, onTheDiagonal);
  EXPECT_NE(shifted, free);
}

}  // namespace
