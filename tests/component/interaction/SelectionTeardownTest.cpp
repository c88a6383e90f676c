// The selection manager's release of its overlays and slots, as the
// document's close runs it.
#include <new>

#include "shell/DravDoc.h"
#include "FailingAllocations.h"
#include "OverlayFixture.h"

namespace selection_teardown_test {

using overlaytest::OverlayTest;

class SelectionTeardownTest : public OverlayTest {
 protected:
  // A figure selected with its handle and transform feedback shown: the
  // selection overlay and all six feedback overlays exist.
  void ShowEverything() {
    const FDMPOINT a = DocAt(40, 40), b = DocAt(120, 90);
    SelectCurrent({Append(figtest::Line(a.x, a.y, b.x, b.y))});
    ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
    ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kTransformFeedback, 1), 1);
    ASSERT_NE(selection->GetSelectionOverlay(), nullptr);
  }
  int HeldOverlays() const {
    int held = selection->GetSelectionOverlay() ? 1 : 0;
    for (int i = 0; i < CSelectionManager::kFeedbackOverlayCount; ++i) {
      held += selection->GetFeedbackOverlay(i) ? 1 : 0;
    }
    return held;
  }
  void ExpectAllReleased() const {
    EXPECT_EQ(HeldOverlays(), 0);
    for (int slot = 0; slot < CSelectionManager::kSlotCount; ++slot) {
      EXPECT_EQ(selection->GetSlot(slot), nullptr) << slot;
    }
  }
};

TEST_F(SelectionTeardownTest, ReleasingTwiceReleasesNothingTheSecondTime) {
  ShowEverything();
  ASSERT_NE(selection->GetFeedbackOverlay(5), nullptr);  // the parameter handles
  const int held = HeldOverlays();
  const size_t before = overlays->GetCount();
  doc->SetInputMode(0);
  selection->ReleaseOverlays();
  ExpectAllReleased();
  EXPECT_EQ(overlays->GetCount(), before - static_cast<size_t>(held));
  selection->ReleaseOverlays();
  EXPECT_EQ(overlays->GetCount(), before - static_cast<size_t>(held));
}

TEST_F(SelectionTeardownTest, AReleaseThatRaisesStopsNeitherTheOthersNorTheSlots) {
  ShowEverything();
  const int held = HeldOverlays();
  const size_t before = overlays->GetCount();
  doc->SetInputMode(0);
  {
    // Hiding a shown overlay draws, and drawing cannot have its memory.
    FailingAllocations outOfMemory(1);
    EXPECT_THROW(selection->ReleaseOverlays(), std::bad_alloc);
  }
  ExpectAllReleased();
  EXPECT_EQ(overlays->GetCount(), before - static_cast<size_t>(held));
}

// The document closes (at the fixture's end) with a selection and all its
// feedback shown: the sanitizer run finds nothing left behind.
TEST_F(SelectionTeardownTest, ADocumentClosedWithASelectionShownLeavesNothing) {
  ShowEverything();
  EXPECT_GT(overlays->GetCount(), 0u);
}

}  // namespace selection_teardown_test
