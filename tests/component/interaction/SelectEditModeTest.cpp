// The select-and-edit mode: its start with the seven handlers, its guidance
// and feedback, and how it routes events to its handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "shell/DravEvents.h"
#include "FailingAllocations.h"
#include "interaction/FigurePressHandler.h"
#include "interaction/HandleOverlays.h"
#include "ModeFixture.h"
#include "interaction/RubberBandTracker.h"
#include "interaction/SelectEditHandler.h"
#include "interaction/SelectEditMode.h"

namespace {

using modetest::ModeTest;

using modetest::UseAddKey;

// A tracker that records the keys it gets.
class KeyRecordingTracker final : public CModeTracker {
 public:
  KeyRecordingTracker(CDravDoc* document, CMouseMode* owner) : CModeTracker(document, owner) {}
  // The mouse and key events answer 1 without doing anything, so an answer of 1 does not prove
  // that this tracker was reached. The recorded keys do.
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnKeyDown(UINT key, UINT, UINT, int, int32_t, int32_t) override {
    keys.push_back(key);
    return 1;
  }
  void End() override {}
  int AllowsPageChange() override { return 0; }
  int GetState() override { return kStateTracking; }

  std::vector<UINT> keys;
};

class SelectEditModeTest : public ModeTest {
 protected:
  // Null when the document's current mode is of another class, so a test switches to a
  // select-and-edit type with SetInputMode before it uses the result.
  CSelectEditMode* Mode() { return dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()); }
  // The document point at the centre of a handle of a list of the pane.
  FDMPOINT HandlePoint(int list, int index) {
    // Both failures here are non-fatal: the test is marked failed, but the caller goes on with an
    // empty point.
    const CHandleList* handles = activePane->GetHandleLists()->GetHandleList(list);
    EXPECT_NE(handles, nullptr);
    if (!handles) return {};
    CHandleList::Position at = handles->GetFirstPosition();
    while (at != handles->End()) {
      // GetNext returns the item at the position and moves the position on, so the loop has no
      // step of its own. Items are matched by their stored index, not by their place in the list.
      const HandleItem* item = handles->GetNext(at);
      if (item->index == index) return FDMPOINT{item->x, item->y};
    }
    ADD_FAILURE() << "no handle " << index << " in list " << list;
    return {};
  }
};

TEST_F(SelectEditModeTest, BeginMakesTheSevenHandlersInTheirOrderOnce) {
  // This mode is built by the test and not installed in the document, so the test has to call
  // BeginMode itself.
  CSelectEditMode mode(doc, 0);
  ASSERT_TRUE(mode.BeginMode());
  // The names are compared only with names from the same program, so their exact text does not
  // matter. CFigurePressHandler stands twice, and the variant, 1 and then 0, tells the two apart.
  const std::vector<std::pair<std::string, int>> expected = {
      {typeid(CCentreMarkHandler).name(), 1},   {typeid(CResizeHandleHandler).name(), 1},
      {typeid(CRotateHandleHandler).name(), 1}, {typeid(CShearHandleHandler).name(), 1},
      {typeid(CParamHandleHandler).name(), 1},  {typeid(CFigurePressHandler).name(), 1},
      {typeid(CFigurePressHandler).name(), 0}};
  std::vector<std::pair<std::string, int>> made;
  for (const auto& handler : mode.GetHandlers()) {
    EXPECT_EQ(handler->GetOwner(), &mode);
    // The handler is dereferenced so that typeid gives the class of the object; the pointer itself
    // would give the same type for all seven.
    made.emplace_back(typeid(*handler).name(), handler->GetVariant());
  }
  EXPECT_EQ(made, expected);
  // A second start keeps the handlers.
  const CSelectEditHandler* first = mode.GetHandlers().front().get();
  ASSERT_TRUE(mode.BeginMode());
  EXPECT_EQ(mode.GetHandlers().size(), 7u);
  // The size alone would also fit a list that was emptied and filled again; the unchanged address
  // shows that the first handler was kept.
  EXPECT_EQ(mode.GetHandlers().front().get(), first);
}

TEST_F(SelectEditModeTest, AHandlerThatCannotBeMadeLeavesAnEmptyListAndAFailedStart) {
  CSelectEditMode mode(doc, 0);
  // Starts as TRUE, so the FALSE expected below can come only from BeginMode.
  BOOL begun = TRUE;
  {
    // The inner block limits how long allocations fail: the object is gone before the expectations
    // run and before the second start, which needs memory again.
    FailingAllocations outOfMemory(1);
    begun = mode.BeginMode();
  }
  EXPECT_FALSE(begun);
  EXPECT_TRUE(mode.GetHandlers().empty());
  EXPECT_TRUE(mode.BeginMode());
  EXPECT_EQ(mode.GetHandlers().size(), static_cast<size_t>(CSelectEditMode::kHandlerCount));
}

TEST_F(SelectEditModeTest, GuidanceTenWithOperationGuidanceByAddKeyAndType) {
  struct Case {
    bool shiftAdds;
    int type;
    LONG operation;
  };
  // With the add key the number is one higher, and type 3 lies two above types 1 and 2: type 3
  // with the add key gives 31 + 2 + 1 = 34. Neighbouring cases differ in type, so each step from
  // one case to the next is a real change of mode.
  const Case cases[] = {{false, 1, 31}, {false, 2, 31}, {false, 3, 33},
                        {true, 1, 32},  {true, 2, 32},  {true, 3, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shiftAdds << " " << c.type);
    // The key is set before the switch because the guidance is fired while the new mode starts.
    // Clearing the sink next leaves only the events of this switch.
    UseAddKey(c.shiftAdds);
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(c.type), 1);
    // The outgoing mode clears both first.
    EXPECT_EQ(Args(kEventGuidance), (std::vector<LONG>{0, 10}));
    EXPECT_EQ(Args(kEventOperationGuidance), (std::vector<LONG>{0, c.operation}));
  }
}

TEST_F(SelectEditModeTest, ActivationTakesTheFeedbackStateOfTheType) {
  Append(figtest::Line(-1000, 0, 1000, 0));
  SelectCurrent({0});
  // The order 2, 3, 1 expects the states 1, 2, 0, so the state must also fall back and not just
  // rise. The selection has to survive each switch.
  for (int type : {2, 3, 1}) {
    ASSERT_EQ(doc->SetInputMode(type), 1);
    EXPECT_EQ(selection->GetFeedbackState(), type - 1) << type;
    EXPECT_EQ(Current(), std::vector<int>{0});
  }
}

// The handles a later selection shows are made (hidden) when the mode
// starts on an empty selection.
TEST_F(SelectEditModeTest, AModeStartedWithoutASelectionShowsTheHandlesOfALaterOne) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  ASSERT_EQ(doc->SetInputMode(2), 1);
  ASSERT_GT(selection->SelectAll(), 0);
  CModeOverlay* handles = selection->GetFeedbackOverlay(1);  // rotation handles
  ASSERT_NE(handles, nullptr);
  EXPECT_TRUE(handles->IsShown());
}

TEST_F(SelectEditModeTest, StartingOffersThePaletteOfTheSelectionUnlessRenewingOrOpen) {
  constexpr int kLinePalette = 1;
  constexpr int kOpenPalette = 7;
  Append(figtest::Line(-1000, 0, 1000, 500));
  CEditPane* pane = doc->GetActiveViewPane();
  struct Case {
    const char* name;
    bool renew;
    bool openBefore;
    int kindAfter;  // 0: none offered
  };
  const Case cases[] = {
      {"plain switch", false, false, kLinePalette},
      {"renewing the basic mode", true, false, 0},
      // The outgoing mode hides an open palette; the new one offers its own.
      {"palette open", false, true, kLinePalette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from type 1 with the line selected and the palette hidden, so the
    // later switch to type 2 is a real one and no palette is left from the case before.
    ASSERT_EQ(doc->SetInputMode(1), 1);
    SelectCurrent({0});
    pane->HidePopupPalette();
    // Kind 7 differs from the line's kind 1, so the check of the kind below tells a newly offered
    // palette from one that stayed open.
    if (c.openBefore) pane->ShowPopupPalette(kOpenPalette, FDMPOINT{1, 2});
    if (c.renew) {
      // The callback plays the host: it answers the renew request by switching to type 2. It is
      // removed right after the toggle, so the request must arrive during that call, and later
      // cases run without it.
      sink->onEvent = [&](DISPID id) {
        if (id == kEventXbwRenewEditMode) doc->SetInputMode(2);
      };
      doc->ToggleBasicEditMode();
      sink->onEvent = nullptr;
    } else {
      ASSERT_EQ(doc->SetInputMode(2), 1);
    }
    // In the renewing case this also proves that the callback ran; without the request the type
    // would still be 1.
    ASSERT_EQ(doc->GetInputModeType(), 2);
    EXPECT_EQ(pane->IsPopupPaletteShown(), c.kindAfter != 0);
    if (c.kindAfter != 0) {
      EXPECT_EQ(pane->GetPopupPaletteKind(), c.kindAfter);
    }
  }
}

TEST_F(SelectEditModeTest, WithAnEmptySelectionPressesReachTheFigurePressHandler) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  ASSERT_EQ(doc->SetInputMode(1), 1);
  CSelectEditMode* mode = Mode();
  ASSERT_NE(mode, nullptr);
  // The resize handles the empty selection would have are nowhere; a
  // press on empty space starts the background handler's rubber band.
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, -5000, -5000), 1);
  // The indices follow the order made by BeginMode: 0 to 4 are the centre mark and handle
  // handlers, 5 is the figure press handler of variant 1 and 6 that of variant 0. Only the last
  // may take this press.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mode->GetHandlers()[i]->GetTracker(), nullptr) << i;
  EXPECT_NE(dynamic_cast<CRubberBandTracker*>(mode->GetHandlers()[6]->GetTracker()), nullptr);
  EXPECT_EQ(mode->GetCapturedHandler(), mode->GetHandlers()[6].get());
  // A release at the point of the press ends the band and must give the capture back.
  EXPECT_EQ(mode->OnLButtonUp(0, page, -5000, -5000), 1);
  EXPECT_EQ(mode->GetCapturedHandler(), nullptr);
}

TEST_F(SelectEditModeTest, HoverOverAResizeHandleSetsItsCursorAndStopsTheRouting) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  ASSERT_EQ(doc->SetInputMode(1), 1);
  // The handles are looked up in the pane's list below, so the selection and its display have to
  // be up to date first.
  SelectCurrent({0});
  selection->UpdateSelectionDisplay();
  CSelectEditMode* mode = Mode();
  // Opposite handles share a cursor: 0 and 1 are the lower right and upper left corners, 2 and 3
  // the other two corners, 4 and 5 the right and left sides, 6 and 7 the bottom and top.
  const int cursors[] = {8, 8, 7, 7, 10, 10, 9, 9};
  for (int index = 0; index < 8; ++index) {
    const FDMPOINT at = HandlePoint(CHandleOverlay::kResizeList, index);
    mode->OnMouseMove(0, page, at.x, at.y);
    // The figure press handler would have set the default cursor 0.
    EXPECT_EQ(Cursor(), cursors[index]) << index;
    EXPECT_TRUE(mode->IsStopRouting());
  }
  // Away from the handles, neither the stop flag nor the last handle's cursor 9 may remain.
  mode->OnMouseMove(0, page, -9000, -9000);
  EXPECT_FALSE(mode->IsStopRouting());
  EXPECT_EQ(Cursor(), 0);
}

TEST_F(SelectEditModeTest, ALeftReleaseAnswersOneWhateverTheHandlersDid) {
  ASSERT_EQ(doc->SetInputMode(1), 1);
  CSelectEditMode* mode = Mode();
  ASSERT_EQ(mode->GetCapturedHandler(), nullptr);
  EXPECT_EQ(mode->OnLButtonUp(0, page, -9000, -9000), 1);
  // A right release in the same state answers 0, so the fixed answer of 1 belongs to the left
  // button.
  EXPECT_EQ(mode->OnRButtonUp(0, page, -9000, -9000), 0);
}

TEST_F(SelectEditModeTest, ARepeatedKeyDownWhileATrackerHoldsTheInputStopsAtTheMode) {
  ASSERT_EQ(doc->SetInputMode(1), 1);
  CSelectEditMode* mode = Mode();
  CSelectEditHandler* handler = mode->GetHandlers()[5].get();
  auto owned = std::make_unique<KeyRecordingTracker>(doc, handler);
  // The plain pointer is taken before the move, since the handler owns the tracker afterwards and
  // the unique pointer is empty.
  KeyRecordingTracker* tracker = owned.get();
  handler->StartTracker(std::move(owned));
  ASSERT_EQ(mode->GetCapturedHandler(), handler);
  // Both key calls answer 1, so the difference shows only in the tracker: with the repeat bit its
  // list stays empty, without it the list holds one VK_CONTROL.
  EXPECT_EQ(mode->OnKeyDown(VK_CONTROL, 1, CSelectEditMode::kKeyRepeatBit, page, 0, 0), 1);
  EXPECT_TRUE(tracker->keys.empty());
  EXPECT_EQ(mode->OnKeyDown(VK_CONTROL, 1, 0, page, 0, 0), 1);
  EXPECT_EQ(tracker->keys, std::vector<UINT>{VK_CONTROL});
  // Takes the recording tracker away from the handler; the plain pointer must not be used after
  // this.
  handler->StartTracker(nullptr);
}

TEST_F(SelectEditModeTest, InViewerModeTheMouseEventsAnswerZero) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  ASSERT_EQ(doc->SetInputMode(1), 1);
  CSelectEditMode* mode = Mode();
  // The flag is set after the mode has started, so the running mode has to heed it at each event.
  // Even the left release, which otherwise answers 1, must then answer 0.
  doc->StoreViewerMode(1);
  EXPECT_EQ(mode->OnMouseMove(0, page, -5000, -5000), 0);
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, -5000, -5000), 0);
  EXPECT_EQ(mode->OnLButtonUp(0, page, -5000, -5000), 0);
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, -5000, -5000), 0);
  EXPECT_EQ(mode->OnRButtonUp(0, page, -5000, -5000), 0);
  EXPECT_EQ(mode->GetCapturedHandler(), nullptr);
  doc->StoreViewerMode(0);
  // The same press answers 1 once the flag is cleared, which shows that the zeros came from viewer
  // mode and not from the point. The release after it ends the gesture.
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, -5000, -5000), 1);
  mode->OnLButtonUp(0, page, -5000, -5000);
}

TEST_F(SelectEditModeTest, EndingAfterAPressFiresTheRepeatNoticeAndClearsTheGuidance) {
  ASSERT_EQ(doc->SetInputMode(1), 1);
  CSelectEditMode* mode = Mode();
  mode->OnLButtonDown(modetest::kLeft, page, -5000, -5000);
  mode->OnLButtonUp(0, page, -5000, -5000);
  // Cleared after the press and release, so that what is checked below comes from End alone.
  sink->Clear();
  mode->End();
  // Just one 0 and no 10 after it, because no new mode starts here as it does in a switch.
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{0});
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{0});
  // The count must be exactly one, so a missing notice and a doubled one both fail.
  EXPECT_EQ(std::count_if(sink->events.begin(), sink->events.end(),
                          [](const RouteEvent& e) { return e.id == kEventXbwRepeat; }),
            1);
}

}  // namespace
