// Where the selection's overlays are shown: they follow the current
// selection's page while the edit display is on, keep their page for an
// empty selection, and draw handles only over the page set the pane last
// painted.
#include <array>

#include "shell/DravDoc.h"
#include "interaction/ModeOverlayManager.h"
#include "OverlayFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace selection_display_test {

using overlaytest::OverlayTest;
using overlaytest::PanePicture;

constexpr uint32_t kNoOverlayManagerError = 0x2020BC2;

class SelectionDisplayTest : public OverlayTest {
 protected:
  // A page set the document takes over is never its own: the test frees
  // it once the document is gone.
  void TearDown() override {
    OverlayTest::TearDown();
    for (uint32_t block : created.blocks) {
      if (block) MiscBlockFree(block);
    }
  }
  // Makes figure of page the current selection.
  void SelectOn(int16_t onPage, int figure) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(onPage, figure), 1);
    selection->CommitWorkingSelection(1, 0);
  }
  // The pages of the selection overlay and of the two handle overlays.
  FDMPAGESET created{};
  std::array<int16_t, 3> OverlayPages() const {
    return {selection->GetSelectionOverlay()->GetPage(),
            selection->GetFeedbackOverlay(0)->GetPage(),
            selection->GetFeedbackOverlay(5)->GetPage()};
  }
  int AppendOn(int16_t onPage) {
    const FDMPOINT a = DocAt(40, 40), b = DocAt(120, 90);
    const figtest::Bytes line = figtest::Line(a.x, a.y, b.x, b.y);
    EXPECT_EQ(doc->AppendFigure(onPage, const_cast<uint8_t*>(line.data())), 1);
    return doc->GetFigureCount(onPage) - 1;
  }
};

TEST_F(SelectionDisplayTest, OverlaysFollowTheSelectionsPageOnlyWithEditDisplay) {
  const int16_t next = static_cast<int16_t>(page + 1);
  SelectOn(page, AppendOn(page));
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  selection->UpdateSelectionDisplay();
  const std::array<int16_t, 3> onFirst{page, page, page};
  ASSERT_EQ(OverlayPages(), onFirst);

  TheDravApp().MutableSettings().editDisplay = 0;
  SelectOn(next, AppendOn(next));
  selection->UpdateSelectionDisplay();
  EXPECT_EQ(OverlayPages(), onFirst);
  EXPECT_FALSE(selection->GetFeedbackOverlay(0)->IsShown() &&
               selection->GetFeedbackOverlay(0)->GetPage() == next);

  TheDravApp().MutableSettings().editDisplay = 1;
  selection->UpdateSelectionDisplay();
  const std::array<int16_t, 3> onNext{next, next, next};
  EXPECT_EQ(OverlayPages(), onNext);
}

TEST_F(SelectionDisplayTest, AnEmptySelectionLeavesTheOverlaysOnTheirPage) {
  SelectOn(page, AppendOn(page));
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  selection->UpdateSelectionDisplay();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
  selection->UpdateSelectionDisplay();
  const std::array<int16_t, 3> kept{page, page, page};
  EXPECT_EQ(OverlayPages(), kept);
}

TEST_F(SelectionDisplayTest, AnUnknownFeedbackKindFailsAndKeepsTheFeedback) {
  SelectOn(page, AppendOn(page));
  ASSERT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  const size_t count = overlays->GetCount();
  CModeOverlay* resize = selection->GetFeedbackOverlay(0);
  const int state = selection->GetFeedbackState();
  EXPECT_EQ(selection->ShowFeedback(5, 1), 0);
  EXPECT_EQ(overlays->GetCount(), count);
  EXPECT_EQ(selection->GetFeedbackOverlay(0), resize);
  EXPECT_EQ(selection->GetFeedbackState(), state);

  CSelectionManager alone(nullptr);
  EXPECT_EQ(seltest::RaisedCode([&] { alone.ShowFeedback(CSelectionManager::kHandleFeedback, 1); }),
            kNoOverlayManagerError);
}

// After the document took another page set, a selection on it shows no
// handles in a pane that still shows the old one; once the pane has
// painted the new page set they are drawn.
TEST_F(SelectionDisplayTest, HandlesWaitForAPaintOfTheSelectionsPageSet) {
  ASSERT_EQ(FdmCreatePageSet(doc->GetStore(), &created, 4, 1), 1);
  std::array<int32_t, 4> handles{};
  for (size_t i = 0; i < handles.size(); ++i) handles[i] = static_cast<int32_t>(created.blocks[i]);
  doc->ChangePageSet(handles, 2, 1);
  ASSERT_EQ(pane->GetCurrentPage(), doc->GetFirstPageIndex());
  page = static_cast<int16_t>(doc->GetFirstPageIndex());
  const PanePicture before = Picture();
  SelectOn(page, AppendOn(page));
  selection->UpdateSelectionDisplay();
  EXPECT_FALSE(pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn));
  EXPECT_EQ(Picture(), before);

  Repaint();
  const PanePicture painted = Picture();
  selection->UpdateSelectionDisplay();
  EXPECT_TRUE(pane->IsFeedbackDrawn(CEditPane::kHandlesDrawn));
  EXPECT_GT(Picture().CountDifferences(painted), 0);
}

}  // namespace selection_display_test
