// Reference-figure editing in a pane: going to a reference figure shows its
// children on the special page, refusals tell the host the unchanged
// number, registering writes the page's figures back.
#include <gtest/gtest.h>

#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlayManager.h"
#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "RouteEventSink.h"
#include "interaction/SelectionManager.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// Index of the page that stores the reference figures, one composite each; a figure's index on
// this page is its reference number, counted from 0.
constexpr int kReferencePage = 0;

// Fixture with the document, its active pane and the special page's index at hand, and a sink that
// records the events sent to the host.
class ReferenceEditTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    SetFocus(view->m_hWnd);
    pane = doc->GetActiveViewPane();
    special = doc->GetSpecialPageIndex();
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    // The fixture keeps its own reference besides the connection, so the recorded events stay
    // readable until TearDown releases it.
    sink = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  // Undoes SetUp in reverse: the sink is disconnected while object_ is still held, and the base
  // class tears down last.
  void TearDown() override {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink->Release();
    ActiveViewTest::TearDown();
  }
  // A reference figure of the children, in order; the last generated ones
  // are marked as generated parts.
  void AddReferenceFigure(const std::vector<figtest::Bytes>& children, size_t generated = 0) {
    figtest::Bytes group(shared::kMaxCompositeBytes, 0);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    for (size_t i = 0; i < children.size(); ++i) {
      figures::ChildPlacement placement;
      // True for the last generated children only: of three with generated 1, just i = 2 passes (2
      // + 1 >= 3). With 0 none does, since i stays below the size.
      placement.generated = i + generated >= children.size();
      ASSERT_TRUE(figures::AppendCompositeChild(doc->FigureStore(), group.data(),
                                                children[i].data(), placement));
    }
    // Appending puts the figure at the end of the page, so successive calls create reference
    // numbers 0, 1, 2 and so on.
    ASSERT_EQ(doc->AppendFigure(kReferencePage, group.data()), 1);
  }
  // Numbers sent to the host, in order of arrival since the sink was last cleared. They count from
  // 1, so reference figure 5 is reported as 6.
  std::vector<LONG> NumbersShown() const {
    std::vector<LONG> numbers;
    for (const RouteEvent& e : sink->events) {
      if (e.id == kEventXbwChangeReferEditFigNumber) numbers.push_back(e.args[0].lVal);
    }
    return numbers;
  }
  // The view edits reference figures (its display mode sets both).
  void StartReferenceEditing() {
    doc->SetReferenceEditMode(1);
    view->SetReferenceEditFlag(1);
  }

  CDravDoc* doc = nullptr;
  CEditPane* pane = nullptr;
  int special = 0;
  RouteEventSink* sink = nullptr;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(ReferenceEditTest, GoingPastTheLastShowsAnEmptySpecialPageAtActualSize) {
  // Makes numbers 0 to 4, which leaves 5 as the free place just past the last.
  for (int i = 0; i < 5; ++i) AddReferenceFigure({figtest::Line(0, 0, 100 * (i + 1), 0)});
  ASSERT_EQ(pane->GoToReferenceFigure(5), 1);
  EXPECT_EQ(pane->GetReferenceFigureNumber(), 5);
  EXPECT_EQ(pane->GetCurrentPage(), special);
  EXPECT_EQ(doc->GetFigureCount(special), 0);
  EXPECT_EQ(pane->GetZoom(), 1000);
  EXPECT_EQ(pane->GetZoomSpecial(), 105);
  EXPECT_EQ(NumbersShown(), std::vector<LONG>{6});
  // Past the new one, and the one shown, do nothing.
  EXPECT_EQ(pane->GoToReferenceFigure(6), 0);
  EXPECT_EQ(pane->GoToReferenceFigure(5), 0);
  // Neither refusal sent an event: the list still holds only the 6 from the first move.
  EXPECT_EQ(NumbersShown(), std::vector<LONG>{6});
}

TEST_F(ReferenceEditTest, SteppingBackFromTheFirstDoesNothing) {
  AddReferenceFigure({figtest::Line(0, 0, 100, 0)});
  ASSERT_EQ(pane->GetReferenceFigureNumber(), 0);
  // Argument 0 steps back and 1 steps forward.
  EXPECT_EQ(pane->StepReferenceFigure(0), 0);
  EXPECT_EQ(pane->GetReferenceFigureNumber(), 0);
  EXPECT_EQ(pane->StepReferenceFigure(1), 1);
  EXPECT_EQ(pane->GetReferenceFigureNumber(), 1);
  // With one stored figure, the forward step lands on the free number 1, reported as 2. The
  // refused step back sent nothing.
  EXPECT_EQ(NumbersShown(), std::vector<LONG>{2});
}

TEST_F(ReferenceEditTest, GeneratedChildrenAreNotCopiedAndTheRestTakePlaneA) {
  // Number 0 only fills the first place. The pane starts there and going to the number shown is
  // refused, so the figure under test has to be number 1.
  AddReferenceFigure({figtest::Line(0, 0, 100, 0)});
  AddReferenceFigure(
      {figtest::Line(0, 0, 200, 0), figtest::Line(0, 0, 0, 300), figtest::Line(0, 50, 200, 50)}, 1);
  ASSERT_EQ(pane->GoToReferenceFigure(1), 1);
  // Three children were stored and the last is marked as generated, so two arrive on the special
  // page.
  ASSERT_EQ(doc->GetFigureCount(special), 2);
  std::vector<uint8_t> record(64);
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(doc->ReadFigure(special, i, record.data(), 64, FDM_PART_WHOLE), 0);
    EXPECT_EQ(record[0], 1) << i;
    EXPECT_EQ(shared::ReadU16LE(record.data()) & figures::kFlagGeneratedPart, 0) << i;
  }
  EXPECT_EQ(pane->GetZoomSpecial(), 1);
  // Filling the special page must not count as an edit, or moving on would ask about changes the
  // user never made.
  EXPECT_FALSE(pane->IsReferenceEditChanged());
}

TEST_F(ReferenceEditTest, UnsavedChangesKeptByTheInquiryLeaveTheNumberShown) {
  AddReferenceFigure({figtest::Line(0, 0, 100, 0)});
  AddReferenceFigure({figtest::Line(0, 0, 200, 0)});
  StartReferenceEditing();
  ASSERT_EQ(pane->GoToReferenceFigure(1), 1);
  figtest::Bytes added = figtest::Line(0, 0, 50, 50);
  ASSERT_EQ(doc->AppendFigure(special, added.data()), 1);
  ASSERT_TRUE(pane->IsReferenceEditChanged());
  // Drops the 2 sent by the move to figure 1, so a 2 found below can only come from the refused
  // move.
  sink->Clear();
  // The container leaves the inquiry unanswered (not 5).
  EXPECT_EQ(pane->GoToReferenceFigure(0), 0);
  EXPECT_EQ(pane->GetReferenceFigureNumber(), 1);
  // Unlike a move past the end, this refusal sends the unchanged number again (1, reported as 2),
  // so a host already showing the requested number can correct itself.
  EXPECT_EQ(NumbersShown(), std::vector<LONG>{2});
  // The loaded line and the added one are both still there.
  EXPECT_EQ(doc->GetFigureCount(special), 2);
}

TEST_F(ReferenceEditTest, RegisteringWritesThePageAsTheReferenceFigure) {
  AddReferenceFigure({figtest::Line(0, 0, 100, 0)});
  ASSERT_EQ(pane->GoToReferenceFigure(1), 1);
  // Registers the shown figure and turns the outcome into a value: the exception's number, or 0
  // when nothing was thrown.
  auto raised = [&] {
    try {
      pane->RegisterReferenceFigure(-1);
    } catch (const CSprException& e) {
      return static_cast<uint32_t>(e.Number());
    }
    return 0u;
  };
  // With no figures on the special page registering raises this error, and the reference page
  // keeps its single figure.
  EXPECT_EQ(raised(), 0x2020C67u);
  EXPECT_EQ(doc->GetFigureCount(kReferencePage), 1);
  for (const figtest::Bytes& line : {figtest::Line(0, 0, 50, 50), figtest::Line(0, 0, 80, 0)}) {
    ASSERT_EQ(doc->AppendFigure(special, const_cast<uint8_t*>(line.data())), 1);
  }
  EXPECT_EQ(raised(), 0u);
  // Number 1 was the free place after figure 0, so registering adds a figure and leaves the first
  // in place.
  ASSERT_EQ(doc->GetFigureCount(kReferencePage), 2);
  std::vector<uint8_t> group(shared::kMaxCompositeBytes);
  ASSERT_GT(doc->ReadFigure(kReferencePage, 1, group.data(), static_cast<int>(group.size()),
                            FDM_PART_WHOLE),
            0);
  EXPECT_EQ(group[2], static_cast<uint8_t>(shared::FigureKind::Composite));
  EXPECT_EQ(shared::ReadU16LE(group.data() + 6), 2);  // two children
  EXPECT_EQ(doc->GetEditSetup()->m_refFigNo, 1);
  EXPECT_EQ(doc->GetEditSetup()->m_refFigRegistMode, 2);
}

// A store that refuses to delete (its figure block held by a reader) leaves
// the copy shown and the number unchanged, and the failure is raised.
TEST_F(ReferenceEditTest, AStoreThatCannotClearTheSpecialPageRaisesAndKeepsTheCopy) {
  // The two figures differ in child count, so the count on the special page tells which copy is
  // shown: 1 for number 0, 2 for number 1.
  AddReferenceFigure({figtest::Line(0, 0, 200, 0)});
  AddReferenceFigure({figtest::Line(0, 0, 100, 0), figtest::Line(0, 0, 0, 100)});
  ASSERT_EQ(pane->GoToReferenceFigure(1), 1);
  ASSERT_EQ(doc->GetFigureCount(special), 2);
  sink->Clear();
  constexpr int kFigureEntryBlock = 1;
  const MISCBLOCK entries = doc->GetPageSet().blocks[kFigureEntryBlock];
  // The lock stands in for a reader and must be held across the move below, since it is what makes
  // the deletion fail.
  ASSERT_NE(MiscBlockLock(entries), nullptr);
  // EXPECT rather than ASSERT: the test has to run on to the unlock even if nothing is thrown.
  EXPECT_THROW(pane->GoToReferenceFigure(0), CSprException);
  MiscBlockUnlock(entries);
  EXPECT_EQ(pane->GetReferenceFigureNumber(), 1);
  EXPECT_EQ(doc->GetFigureCount(special), 2);
  EXPECT_TRUE(NumbersShown().empty());
  // With the block free again the pane goes on as asked.
  ASSERT_EQ(pane->GoToReferenceFigure(0), 1);
  EXPECT_EQ(doc->GetFigureCount(special), 1);
}

// The current selection is emptied unless the mode drags (state 2); the
// overlays take the pane and its page either way.
TEST_F(ReferenceEditTest, ADragKeepsTheSelectionAndTheOverlaysTakeThePanesPage) {
  AddReferenceFigure({figtest::Line(0, 0, 100, 0)});
  AddReferenceFigure({figtest::Line(0, 0, 200, 0)});
  struct Case {
    int modeState;
    int selectedAfter;
  };
  for (const Case c : {Case{CMouseMode::kStateIdle, 0}, Case{CMouseMode::kStateDragging, 1}}) {
    SCOPED_TRACE(c.modeState);
    // Each round starts with number 0 shown, at first by default and later from the previous
    // round's last move, so this is a real move and is not refused.
    ASSERT_EQ(pane->GoToReferenceFigure(1), 1);
    ASSERT_EQ(pane->GetCurrentPage(), special);
    panetest::RecordingMode* mode = nullptr;
    ASSERT_EQ(doc->SwitchInputMode(1,
                                   [&](int) {
                                     auto made = std::make_unique<panetest::RecordingMode>(doc);
                                     // Ownership goes to the caller with the returned pointer;
                                     // this raw copy lets the test set the mode's state later.
                                     mode = made.get();
                                     return made;
                                   }),
              1);
    CSelectionManager* selection = doc->GetSelectionManager();
    ASSERT_EQ(selection->SelectAllOnPage(static_cast<int16_t>(special), 0x3FFF, 1), 1);
    CModeOverlay* marker = doc->GetOverlayManager()->CreatePointOverlay(1, FDMPOINT{10, 10}, 0, 0);
    ASSERT_NE(marker, nullptr);
    // Set only once the selection and the overlay exist, so the state affects nothing but the move
    // being tested.
    mode->state = c.modeState;
    ASSERT_EQ(pane->GoToReferenceFigure(0), 1);
    // The idle round ends with 0 selected; the dragging round keeps its 1, although the move
    // replaced the page's figures.
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), c.selectedAfter);
    EXPECT_EQ(marker->GetPage(), special);
    // Back to idle and cleared, so that a selection kept by the drag does not reach the next round
    // or the teardown.
    mode->state = CMouseMode::kStateIdle;
    doc->GetOverlayManager()->DestroyOverlay(&marker);
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
}

}  // namespace
