// The selection manager: the rotation of its slots, the shortcut menus by
// what is selected, the runs of edit commands on the working slot and the
// selection's feedback overlays.
#include <gtest/gtest.h>

#include <vector>

#include "commands/CommandMethodContext.h"
#include "shell/DravEvents.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "SelectionFixture.h"
#include "edit/UndoManager.h"
#include "bwpre/Errors.h"

namespace {

using seltest::Bytes;
using seltest::SelectionViewTest;

class SelectionManagerTest : public SelectionViewTest {
 protected:
  std::vector<LONG> MenusFired() const {
    std::vector<LONG> menus;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventShortcutMenuRequired) menus.push_back(event.args[0].lVal);
    }
    return menus;
  }
  bool SelectionOverlayShown() const { return selection->GetSelectionOverlay()->IsShown(); }
};

// Starting from current A, previous B and working C, making the working slot
// current leaves current C, previous A and working B; a second time current
// B, previous C and working A.
TEST_F(SelectionManagerTest, MakingTheWorkingSlotCurrentRotatesThreeSlots) {
  for (int i = 0; i < 3; ++i) Append(figtest::Line(0, 100 * i, 100, 100 * i));
  auto fill = [&](int slot, int figure) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->AddToWorkingSelection(page, figure);
    selection->SwapSlots(CSelectionManager::kWorkingSlot, slot);
  };
  fill(CSelectionManager::kCurrentSlot, 0);
  fill(CSelectionManager::kPreviousSlot, 1);
  fill(CSelectionManager::kWorkingSlot, 2);
  struct Step {
    int current, previous, working;
  };
  for (const Step& step : {Step{2, 0, 1}, Step{1, 2, 0}}) {
    selection->CommitWorkingSelection(0, 0);
    EXPECT_EQ(Current(), std::vector<int>{step.current});
    EXPECT_EQ(seltest::NumbersOf(selection->GetSelection(CSelectionManager::kPreviousSlot)),
              std::vector<int>{step.previous});
    EXPECT_EQ(Working(), std::vector<int>{step.working});
  }
}

// A commit asked to record the centre keeps the centre of the new current
// Region; with notice the Select event reports the count.
TEST_F(SelectionManagerTest, CommitRecordsTheCentreAndNotifies) {
  Append(figtest::Line(0, 0, 101, 201));
  SelectCurrent({});
  sink->Clear();
  selection->AddToWorkingSelection(page, 0);
  EXPECT_EQ(selection->CommitWorkingSelection(1, 1), 1);
  EXPECT_EQ(selection->GetSavedCentre().x, 50);
  EXPECT_EQ(selection->GetSavedCentre().y, 100);
  ASSERT_EQ(sink->CountOf(CDravDoc::kEventSelect), 1u);
  EXPECT_EQ(sink->events.back().args[0].lVal, 1);
  EXPECT_EQ(selection->CommitWorkingSelection(0, 0), 0);
  EXPECT_EQ(sink->CountOf(CDravDoc::kEventSelect), 1u);
}

// The palette goes beside the selection: the current Region's right and
// bottom, each plus 60 and the popup distance (3 mm of screen by default)
// at the active pane's zoom.
TEST_F(SelectionManagerTest, ThePalettePointLiesThePopupDistanceBeyondTheSelection) {
  ASSERT_DOUBLE_EQ(TheDravApp().Settings().popupDistance, 3.0);
  Append(figtest::Line(0, 0, 1000, 500));
  SelectCurrent({0});
  struct Case {
    int zoom;  // tenths of a percent
    FDMPOINT expected;
  };
  // 3 mm at 17 %: 3 x 40 x 1000 / 170 = 705 document units; at 100 %: 120.
  for (const Case& c : {Case{170, {1765, 1265}}, Case{1000, {1180, 680}}}) {
    SCOPED_TRACE(c.zoom);
    activePane->SetZoom(c.zoom);
    ASSERT_EQ(activePane->GetZoom(), c.zoom);
    FDMPOINT point{};
    selection->GetPalettePoint(&point);
    EXPECT_EQ(point.x, c.expected.x);
    EXPECT_EQ(point.y, c.expected.y);
  }
}

// The shortcut menu by what the current selection holds.
TEST_F(SelectionManagerTest, ShortcutMenusFollowTheSelection) {
  const int frameA = Append(seltest::TextFrame(0, 0, 200, 100));
  const int frameB = Append(seltest::TextFrame(0, 300, 200, 400));
  const int image = Append(seltest::ImageFrame(500, 0, 900, 300));
  const int line = Append(figtest::Line(0, 0, 500, 500));
  const int lockedFrame = Append(seltest::Locked(seltest::TextFrame(0, 600, 200, 700)));
  const int polyline = Append(seltest::Polyline({{0, 0}, {100, 0}, {100, 100}}));
  struct Case {
    std::vector<int> figures;
    int pointEditing;
    LONG menu;
  };
  const Case cases[] = {
      {{}, 0, 304},         {{frameA, frameB}, 0, 320}, {{image}, 0, 316},
      {{line}, 0, 305},     {{frameA, line}, 0, 305},   {{frameA, lockedFrame}, 0, 305},
      {{polyline}, 1, 306}, {{polyline}, 0, 305},       {{frameA}, 0, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : c.figures) selection->AddToWorkingSelection(page, figure);
    selection->CommitWorkingSelection(0, 0);
    selection->SetFeedbackState(c.pointEditing ? CSelectionManager::kPointEditingState
                                               : CSelectionManager::kWholeFigureState);
    sink->Clear();
    selection->RequestShortcutMenu(12, 34);
    ASSERT_EQ(MenusFired(), std::vector<LONG>{c.menu});
    EXPECT_EQ(sink->events.back().args[1].lVal, 12);
    EXPECT_EQ(sink->events.back().args[2].lVal, 34);
    EXPECT_EQ(sink->events.back().args[3].lVal, 1);
  }
}

// A command whose change the test decides.
class ScriptedCommand final : public CEditCommand {
 public:
  explicit ScriptedCommand(CDravDoc* document) : CEditCommand(document) {}
  int Execute(void*) override {
    ++executions;
    if (throws) ThrowDocumentError(0x2020BAD);
    if (dropsFirst) GetTarget()->RemoveFigure(GetTarget()->GetNthFigureNumber(1));
    return 1;
  }
  int GetRedrawMode() override { return 5; }
  bool throws = false;
  bool dropsFirst = false;
  int executions = 0;
};

TEST_F(SelectionManagerTest, ExecutingACommandWithoutASelectionRaises) {
  ScriptedCommand command(doc);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0x2020B21u);
  EXPECT_EQ(command.executions, 0);
}

// A successful run commits the working selection the command left; a
// command that throws leaves the current selection as it was and the
// selection shown again.
TEST_F(SelectionManagerTest, ExecuteCommandCommitsOnSuccessAndKeepsTheSelectionOnAnError) {
  for (int i = 0; i < 3; ++i) Append(figtest::Line(0, 100 * i, 100, 100 * i));
  SelectCurrent({0, 1, 2});
  selection->UpdateSelectionDisplay();
  ASSERT_TRUE(SelectionOverlayShown());
  const std::vector<int> before = Current();

  ScriptedCommand failing(doc);
  failing.throws = true;
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(failing, nullptr); }), 0x2020BADu);
  EXPECT_EQ(failing.executions, 1);
  EXPECT_EQ(Current(), before);
  EXPECT_TRUE(SelectionOverlayShown());
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);

  ScriptedCommand dropping(doc);
  dropping.dropsFirst = true;
  EXPECT_EQ(selection->ExecuteCommand(dropping, nullptr), 1);
  // The run put the targets in figure order before the change.
  EXPECT_EQ(Current(), (std::vector<int>{1, 2}));
  EXPECT_EQ(seltest::NumbersOf(selection->GetSelection(CSelectionManager::kPreviousSlot)), before);
  EXPECT_TRUE(SelectionOverlayShown());
  EXPECT_TRUE(activePane->IsPopupPaletteShown());
  EXPECT_EQ(activePane->GetPopupPaletteKind(), 21);  // several figures
}

// A create command's new figures become the selection only with
// SelectAfterDraw.
class AppendingCommand final : public CEditCommand {
 public:
  AppendingCommand(CDravDoc* document, int16_t page) : CEditCommand(document), page_(page) {}
  int CheckTargets() override { return 1; }
  int CheckTargetsExist() override { return 1; }
  int GetRedrawMode() override { return kRedrawAfter; }
  int Execute(void*) override {
    Bytes line = figtest::Line(0, 0, 300, 300);
    if (!GetDocument()->AppendFigure(page_, line.data())) return 0;
    return GetTarget()->AddFigure(GetDocument()->GetFigureCount(page_) - 1, kItemAtTail, 1) ? 1 : 0;
  }
  void AfterCreateRun() override { ++afterRuns; }
  int afterRuns = 0;

 private:
  int16_t page_;
};

TEST_F(SelectionManagerTest, CreatedFiguresAreSelectedOnlyWithSelectAfterDraw) {
  for (int32_t selectAfterDraw : {1, 0}) {
    TheDravApp().SetSelectAfterDraw(selectAfterDraw);
    AppendingCommand command(doc, page);
    EXPECT_EQ(selection->ExecuteCreateCommand(command, 0, 1), 1);
    EXPECT_EQ(command.afterRuns, 1);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), selectAfterDraw)
        << selectAfterDraw;
  }
}

// The selection overlay shows the current selection's page while the
// selection holds figures; the command-method context hides and shows it.
TEST_F(SelectionManagerTest, TheSelectionOverlayShowsANonEmptySelection) {
  Append(figtest::Line(0, 0, 100, 100));
  selection->UpdateSelectionDisplay();
  EXPECT_FALSE(SelectionOverlayShown());
  SelectCurrent({0});
  CommandMethodContext context(selection);
  context.SetSelectionDisplay(true);
  EXPECT_TRUE(SelectionOverlayShown());
  EXPECT_EQ(selection->GetSelectionOverlay()->GetPage(), page);
  context.SetSelectionDisplay(false);
  EXPECT_FALSE(SelectionOverlayShown());
  // Without EditDisplay it stays hidden.
  TheDravApp().MutableSettings().editDisplay = 0;
  context.SetSelectionDisplay(true);
  EXPECT_FALSE(SelectionOverlayShown());
}

// Feedback types 0 and 1 make their overlays; type 3 always answers 0.
TEST_F(SelectionManagerTest, FeedbackTypesMakeTheirOverlays) {
  Append(figtest::Line(0, 0, 100, 100));
  SelectCurrent({0});
  CModeOverlayManager* overlays = doc->GetOverlayManager();
  // The select mode made its handle overlays when it started.
  selection->DestroyFeedbackOverlays(CSelectionManager::kHandleFeedback);
  const size_t made = overlays->GetCount();
  EXPECT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  EXPECT_EQ(overlays->GetCount(), made + 2);
  EXPECT_EQ(selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1), 1);
  EXPECT_EQ(overlays->GetCount(), made + 2);  // made anew, not added
  EXPECT_EQ(selection->ShowFeedback(CSelectionManager::kTransformFeedback, 1), 1);
  EXPECT_EQ(overlays->GetCount(), made + 5);
  EXPECT_EQ(selection->ShowFeedback(CSelectionManager::kKind4Feedback, 1), 0);
  EXPECT_EQ(selection->ShowFeedback(7, 1), 0);
  selection->DestroyFeedbackOverlays(CSelectionManager::kTransformFeedback);
  selection->DestroyFeedbackOverlays(CSelectionManager::kHandleFeedback);
  EXPECT_EQ(overlays->GetCount(), made);
}

TEST_F(SelectionManagerTest, CheckIndexNamesTheMissingItem) {
  EXPECT_EQ(seltest::RaisedCode([&] { selection->CheckIndex(1); }), 0x2020B21u);
  Append(figtest::Line(0, 0, 100, 100));
  SelectCurrent({0});
  EXPECT_EQ(seltest::RaisedCode([&] { selection->CheckIndex(1); }), 0u);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->CheckIndex(2); }), 0x2020BE9u);
}

// Selecting a page by planes and all figures of the page.
TEST_F(SelectionManagerTest, PageWideSelectionsTakeThePlanesAsked) {
  Append(seltest::OnPlane(figtest::Line(0, 0, 100, 100), 1));
  Append(seltest::OnPlane(figtest::Line(0, 0, 100, 100), 2));
  Append(seltest::OnPlane(figtest::Line(0, 0, 100, 100), 1));
  ASSERT_EQ(selection->SelectPageByPlanes(page, shared::PlaneBit(1)), 1);
  EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
  EXPECT_EQ(selection->SelectAll(), 3);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
  const FDMRECT away{5000, 5000, 6000, 6000};
  EXPECT_EQ(selection->FillSlotFromPage(CSelectionManager::kWorkingSlot, page, 0x3FFF, &away), 0);
}

}  // namespace
