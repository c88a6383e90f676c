// The selection manager's further operations on a page in a view: the
// renumbering of slots after figure changes, the figure object of a pick,
// the toggles and removals that commit at once, the queries about the
// current selection, the runs that commit (or not) and the popup palette
// chosen for the current selection.
#include <gtest/gtest.h>

#include <vector>

#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "SelectionFixture.h"
#include "bwfdm/FdmGeometry.h"

namespace {

using seltest::Bytes;
using seltest::SelectionSettings;
using seltest::SelectionViewTest;
namespace code = selection_code;

class SelectionOperationsTest : public SelectionViewTest {
 protected:
  // Makes the figures, in this order, the selection of a slot.
  void FillSlot(int slot, std::initializer_list<int> figures) {
    selection->ResetSlotToPage(CSelectionManager::kWorkingSlot, page);
    for (int figure : figures) {
      ASSERT_EQ(
          selection->ToggleFigureNoContext(CSelectionManager::kWorkingSlot, figure, kItemAtTail),
          1);
    }
    if (slot != CSelectionManager::kWorkingSlot) {
      selection->SwapSlots(CSelectionManager::kWorkingSlot, slot);
    }
  }
  std::vector<int> Slot(int slot) const {
    return seltest::NumbersOf(selection->GetSelection(slot));
  }
  void AppendLines(int count) {
    for (int i = 0; i < count; ++i) Append(figtest::Line(0, 100 * i, 100, 100 * i));
  }
};

// What a deletion, a count offset and a shift do to the figure numbers of a
// slot.
TEST_F(SelectionOperationsTest, SlotsFollowDeletionsAndShifts) {
  AppendLines(6);
  FillSlot(CSelectionManager::kSpecialTargetSlot, {0, 1});
  FillSlot(CSelectionManager::kWorkingSlot, {5, 1, 3});
  selection->OnFigureDeleted(CSelectionManager::kWorkingSlot, page, 3);
  EXPECT_EQ(Working(), (std::vector<int>{4, 1}));
  // Another page leaves the slot alone.
  selection->OnFigureDeleted(CSelectionManager::kWorkingSlot, static_cast<int16_t>(page + 1), 1);
  EXPECT_EQ(Working(), (std::vector<int>{4, 1}));
  selection->ShiftSlotNumbers(CSelectionManager::kWorkingSlot, 1);
  EXPECT_EQ(Working(), (std::vector<int>{5, 2}));
  // The count of slot 3's items comes off every number of slot 2.
  selection->OffsetByCount(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  EXPECT_EQ(Working(), (std::vector<int>{3, 0}));
  // Selections of different pages are not offset.
  selection->GetSelection(CSelectionManager::kSpecialTargetSlot)->SetPage(0);
  selection->OffsetByCount(CSelectionManager::kWorkingSlot, CSelectionManager::kSpecialTargetSlot);
  EXPECT_EQ(Working(), (std::vector<int>{3, 0}));
}

// The figure object of a pick: the whole figure, or with mode 1 the picked
// child of a composite unless the whole composite is asked for.
TEST_F(SelectionOperationsTest, PickFigureObjectAtGivesTheFigureOrThePickedChild) {
  const HFDM store = doc->GetStore();
  Append(seltest::Composite(store, 0,
                            {figtest::Line(-100, 0, 100, 0), figtest::Line(0, 500, 0, 700)}));
  Append(seltest::Composite(
      store, 3, {figtest::Line(2000, 0, 2200, 0), figtest::Line(2100, 500, 2100, 700)}));
  struct Case {
    int32_t x, y;
    int mode;
    int whole;
    int kind;        // -1: nothing
    int32_t firstY;  // the first point's y of a line
  };
  const Case cases[] = {
      {0, 600, 0, 0, 11, 0},     {0, 600, 1, 0, 1, 500},   {0, 600, 1, 1, 1, 500},
      {2100, 600, 1, 0, 1, 500}, {2100, 600, 1, 1, 11, 0}, {5000, 5000, 1, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " mode " << c.mode << " whole " << c.whole);
    std::unique_ptr<CFigureObject> object =
        selection->PickFigureObjectAt(FigureObjectPick{page, c.x, c.y, c.mode, c.whole});
    if (c.kind < 0) {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    const uint8_t* record = object->GetRecord();
    EXPECT_EQ(RecordKind(record), c.kind);
    if (c.kind == 1) EXPECT_EQ(shared::ReadI32LE(record + 20), c.firstY);
  }
}

// The toggles and removals that commit at once.
TEST_F(SelectionOperationsTest, TogglesAndRemovalsCommitAtOnce) {
  AppendLines(3);
  SelectCurrent({0});
  EXPECT_EQ(selection->ToggleFigureAndCommit(0, page, 1, 1), 1);
  EXPECT_EQ(Current(), (std::vector<int>{1, 0}));
  EXPECT_EQ(selection->ToggleFigureAndCommit(0, page, 0, 1), 1);
  EXPECT_EQ(Current(), std::vector<int>{1});
  EXPECT_EQ(selection->ToggleFigureAndCommit(1, page, 2, 1), 1);
  EXPECT_EQ(Current(), std::vector<int>{2});
  // The document's last point is the selection's data origin.
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.y, 200);

  SelectCurrent({0, 1});
  selection->DeselectFigure(0);
  EXPECT_EQ(Current(), std::vector<int>{1});
  selection->DeselectFigure(2);
  EXPECT_EQ(Current(), std::vector<int>{1});

  for (int32_t after : {1, 0}) {
    TheDravApp().SetSelectAfterDraw(after);
    SelectCurrent({0});
    selection->SelectLastFigure(page);
    EXPECT_EQ(Current(), after ? std::vector<int>{2} : std::vector<int>{}) << after;
  }
}

// Figures on planes a pane does not let be selected leave the current
// selection; nothing is committed when none is dropped.
TEST_F(SelectionOperationsTest, HiddenFiguresLeaveTheSelection) {
  Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 1));
  Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 2));
  SelectCurrent({0, 1});
  const std::vector<int> previous = Slot(CSelectionManager::kPreviousSlot);
  selection->DropHiddenFigures(activePane);
  EXPECT_EQ(Slot(CSelectionManager::kPreviousSlot), previous);
  activePane->ApplyPagePlaneSettings(activePane->GetInputPlaneMask(),
                                     activePane->GetViewPlaneMask(), shared::PlaneBit(2), 255);
  selection->DropHiddenFigures(activePane);
  EXPECT_EQ(Current(), std::vector<int>{1});
}

// Slot b's last figure must be selected in slot a, on the same page and
// pane; in point editing with the path checked its first child path too.
TEST_F(SelectionOperationsTest, IsFirstFigureOfComparesTheLastFigureAndItsPath) {
  const HFDM store = doc->GetStore();
  AppendLines(2);
  Append(seltest::Composite(store, 0, {figtest::Line(0, 0, 5, 5), figtest::Line(5, 5, 9, 9)}));
  const int current = CSelectionManager::kCurrentSlot;
  const int working = CSelectionManager::kWorkingSlot;
  FillSlot(current, {0, 2});
  FillSlot(working, {1, 2});
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 1);
  EXPECT_EQ(selection->IsFirstFigureOf(working, working, 1), 1);
  FillSlot(working, {2, 1});
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 0);
  FillSlot(working, {2});
  selection->GetFirstItem(working)->GetOrAddChild(1, kItemAtTail);
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 1);
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 0);
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 0), 1);
  selection->FindItem(current, 2)->GetOrAddChild(1, kItemAtTail);
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 1);
  selection->GetSelection(working)->SetPage(static_cast<int16_t>(page + 1));
  EXPECT_EQ(selection->IsFirstFigureOf(current, working, 1), 0);
}

// The single-figure rule holds with SelectOneObject or selection method 9,
// and then only for exactly one figure.
TEST_F(SelectionOperationsTest, TheSingleFigureRule) {
  AppendLines(2);
  struct Case {
    int32_t oneObject;
    int16_t method;
    int figures;
    int rule;
  };
  const Case cases[] = {{1, 4, 1, 1}, {1, 4, 2, 0}, {0, 9, 1, 1}, {0, 9, 2, 0}, {0, 4, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oneObject << " " << c.method << " " << c.figures);
    SelectionSettings settings;
    settings.oneObject = c.oneObject;
    settings.method = c.method;
    seltest::ApplySelectionSettings(settings);
    c.figures == 1 ? SelectCurrent({0}) : SelectCurrent({0, 1});
    EXPECT_EQ(selection->IsSingleFigureRule(), c.rule);
  }
}

// Outline queries over the current selection.
TEST_F(SelectionOperationsTest, OutlineQueries) {
  const HFDM store = doc->GetStore();
  const int line = Append(figtest::Line(0, 0, 100, 100));
  const int polyline = Append(figtest::PolylineOf(3));
  const int locked = Append(seltest::Locked(figtest::Line(0, 0, 10, 10)));
  const int frame = Append(seltest::TextFrame(0, 0, 100, 100));
  const int ellipseFill = Append(figtest::FillOf(figtest::Ellipse(0, 0, 50, 50)));
  const int twoFill = Append(
      seltest::FillOfOutlines({figtest::Ellipse(0, 0, 50, 50), figtest::Ellipse(0, 0, 20, 20)}));
  const int oneChild = Append(seltest::Composite(store, 0, {figtest::Line(0, 0, 9, 9)}));
  const int mixed =
      Append(seltest::Composite(store, 0, {figtest::Point(0, 0), figtest::Line(0, 0, 9, 9)}));
  struct Case {
    std::vector<int> figures;
    int allOutlines;
    int anyEditable;
  };
  const Case cases[] = {
      {{line, polyline}, 1, 1},    {{line}, 0, 1},
      {{line, locked}, 0, 1},      {{locked}, 0, 0},
      {{line, frame}, 0, 1},       {{frame}, 0, 0},
      {{line, ellipseFill}, 1, 1}, {{line, oneChild}, 1, 1},
      {{line, twoFill}, 0, 1},     {{twoFill}, 0, 0},
      {{mixed, line}, 0, 1},       {{mixed}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.figures));
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : c.figures) selection->AddToWorkingSelection(page, figure);
    selection->CommitWorkingSelection(0, 0);
    EXPECT_EQ(selection->AllAreOutlines(), c.allOutlines);
    EXPECT_EQ(selection->AnyHasEditableOutline(), c.anyEditable);
  }
}

// A command that notes its target and, for a drag, stores a drop effect
// through the run's argument.
class NotingCommand final : public CEditCommand {
 public:
  explicit NotingCommand(CDravDoc* document) : CEditCommand(document) {}
  int CheckTargets() override { return acceptsEmpty ? 1 : CEditCommand::CheckTargets(); }
  int CheckTargetsExist() override { return acceptsEmpty ? 1 : CEditCommand::CheckTargetsExist(); }
  int GetRedrawMode() override { return kNoRedraw; }
  int Execute(void* argument) override {
    seen = seltest::NumbersOf(GetTarget());
    if (argument) *static_cast<int*>(argument) = kDropEffect;
    return 1;
  }
  static constexpr int kNoRedraw = 5;
  static constexpr int kDropEffect = 2;
  bool acceptsEmpty = false;
  std::vector<int> seen;
};

// A drag runs on a copy of the current selection and commits it; the
// drop effect comes back through the out pointer.
TEST_F(SelectionOperationsTest, DraggingTheSelectionCommitsAndGivesTheDropEffect) {
  AppendLines(2);
  NotingCommand command(doc);
  int effect = 0;
  EXPECT_EQ(seltest::RaisedCode([&] { selection->DragSelection(command, &effect); }), 0x2020B21u);
  SelectCurrent({0, 1});
  const std::vector<int> before = Current();
  ASSERT_EQ(before, (std::vector<int>{1, 0}));
  EXPECT_EQ(selection->DragSelection(command, &effect), 1);
  EXPECT_EQ(effect, NotingCommand::kDropEffect);
  EXPECT_EQ(command.seen, (std::vector<int>{0, 1}));  // put in figure order
  EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Slot(CSelectionManager::kPreviousSlot), before);
}

// The delete of the previous selection runs on a copy of slot 1 and
// commits nothing; a run on the context runs on an emptied working slot.
TEST_F(SelectionOperationsTest, RunsThatCommitNothing) {
  AppendLines(3);
  SelectCurrent({2});
  SelectCurrent({0});
  ASSERT_EQ(Slot(CSelectionManager::kPreviousSlot), std::vector<int>{2});
  NotingCommand remove(doc);
  EXPECT_EQ(selection->DeletePreviousSelection(remove), 1);
  EXPECT_EQ(remove.seen, std::vector<int>{2});
  EXPECT_EQ(Current(), std::vector<int>{0});

  NotingCommand create(doc);
  create.acceptsEmpty = true;
  EXPECT_EQ(selection->ExecuteCommandOnContext(create, activePane), 1);
  EXPECT_TRUE(create.seen.empty());
  EXPECT_EQ(Current(), std::vector<int>{0});
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommandOnContext(create, nullptr); }),
            0x2020BC2u);
}

// The popup palette chosen for the current selection.
TEST_F(SelectionOperationsTest, PopupPaletteKindsFollowTheSelection) {
  const HFDM store = doc->GetStore();
  Bytes curve(200, 0);
  InitFigureRecordHeader(9, curve.data());
  const FDMPOINT anchors[] = {{0, 0}, {100, 0}, {200, 50}};
  BuildBezierFromPoints(curve.data(), anchors, 3, false, nullptr);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    int kind;
  };
  const std::vector<Case> cases = {
      {"line", {figtest::Line(0, 0, 100, 100)}, 1},
      {"ellipse", {figtest::Ellipse(0, 0, 50, 50)}, 2},
      {"polyline", {figtest::PolylineOf(3)}, 3},
      {"Bezier curve", {curve}, 4},
      {"fill", {figtest::FillOf(figtest::Ellipse(0, 0, 50, 50))}, 5},
      {"point", {figtest::Point(5, 5)}, 6},
      {"simple text frame", {seltest::TextFrame(0, 0, 100, 50)}, 7},
      {"image frame", {seltest::ImageFrame(0, 0, 100, 50)}, 15},
      {"locked line", {seltest::Locked(figtest::Line(0, 0, 100, 100))}, 23},
      {"group", {seltest::Composite(store, 0, {figtest::Line(0, 0, 9, 9)})}, 13},
      {"unit", {seltest::Composite(store, 3, {figtest::Line(0, 0, 9, 9)})}, 14},
      {"two lines", {figtest::Line(0, 0, 9, 9), figtest::Line(0, 9, 9, 0)}, 21},
      {"two text frames", {seltest::TextFrame(0, 0, 9, 9), seltest::TextFrame(0, 20, 9, 29)}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (const Bytes& record : c.records) selection->AddToWorkingSelection(page, Append(record));
    selection->CommitWorkingSelection(0, 0);
    activePane->HidePopupPalette();
    EXPECT_EQ(selection->ShowPopupPalette(FDMPOINT{10, 10}, 0), 1);
    ASSERT_TRUE(activePane->IsPopupPaletteShown());
    EXPECT_EQ(activePane->GetPopupPaletteKind(), c.kind);
  }
  // Without a selection the palette goes.
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(selection->ShowPopupPalette(FDMPOINT{10, 10}, 0), 1);
  EXPECT_FALSE(activePane->IsPopupPaletteShown());
}

}  // namespace
