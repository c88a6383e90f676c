// The edit-command base: the answers every command keeps unless it overrides
// them, and the run protocol on a document in a view: target checks and
// preparation, the undo group, the roll-back of a failed change, the busy
// section and the redraw of what changed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "files/AutoBackup.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "PaneProbe.h"
#include "view/PaneTargets.h"
#include "SelectionFixture.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "win/Input.h"
#include "win/Paint.h"

namespace {

using seltest::Bytes;
using seltest::RaisedCode;

// A command whose steps the test scripts.
class ScriptedCommand final : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;
  int Execute(void* argument) override {
    ++executions;
    return change ? change(*this) : 1;
  }
  int GetRedrawMode() override { return redrawMode; }
  int CancelsAfterExecute() override { return cancels; }
  int PrepareTargets() override {
    if (emptiesTargets) GetTarget()->RemoveAll();
    return CEditCommand::PrepareTargets();
  }

  // A change that notes the target's figure numbers as Execute sees them.
  static std::function<int(ScriptedCommand&)> NotingTargets(std::vector<int>* seen) {
    return [seen](ScriptedCommand& c) {
      *seen = seltest::NumbersOf(c.GetTarget());
      return 1;
    };
  }

  std::function<int(ScriptedCommand&)> change;
  int redrawMode = kRedrawBefore;
  int cancels = 0;
  bool emptiesTargets = false;
  int executions = 0;
};

TEST(EditCommandBaseTest, TheBaseAnswers) {
  ScriptedCommand command(nullptr);
  struct Case {
    const char* name;
    int answer;
    int expected;
  };
  const Case cases[] = {
      {"HidesSelectionFirst", command.HidesSelectionFirst(), 1},
      {"ReshowsSelection", command.ReshowsSelection(), 1},
      {"ExpandsWorkingSelection", command.ExpandsWorkingSelection(), 0},
      {"EndsTextEditFirst", command.EndsTextEditFirst(), 1},
      {"GetCompositePreviewStyle", command.GetCompositePreviewStyle(), 0},
      {"ResetsPaneAfterCreate", command.ResetsPaneAfterCreate(), 0},
      {"SortsTargets", command.SortsTargets(), 1},
      {"AffectsReferenceFigures", command.AffectsReferenceFigures(), 0},
      {"RefreshesReferencePalette", command.RefreshesReferencePalette(), 0},
      {"GetFinishMode", command.GetFinishMode(), 1},
      {"PreviewFigure", command.PreviewFigure(nullptr), 1},
      {"SetDragPoint", command.SetDragPoint(0, 1, 2, 0), 1},
      {"PreviewFigureWith", command.PreviewFigureWith(nullptr, 0), 1},
      {"UsesFigurePreview", command.UsesFigurePreview(), 0},
      {"UsesDetailedPreview", command.UsesDetailedPreview(), 0},
      {"PrepareTargets without target", command.PrepareTargets(), 2},
      {"GetTargetPage without target", command.GetTargetPage(), -1},
      {"GetTargetCount without target", command.GetTargetCount(), 0},
      {"SortTargets without target", command.SortTargets(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.name;
}

TEST(EditCommandBaseTest, SetTargetRefusesNullAndKeepsTheSelection) {
  ScriptedCommand command(nullptr);
  CSelection selection(nullptr);
  EXPECT_EQ(command.SetTarget(nullptr), 0);
  EXPECT_EQ(command.GetTarget(), nullptr);
  EXPECT_EQ(command.SetTarget(&selection), 1);
  EXPECT_EQ(command.SetTarget(nullptr), 0);
  EXPECT_EQ(command.GetTarget(), &selection);
  EXPECT_EQ(seltest::RaisedCode([&] { ScriptedCommand(nullptr).Run(nullptr, 1); }), 0x2020BC2u);
}

class EditRunTest : public seltest::SelectionViewTest {
 protected:
  void SetUp() override {
    SelectionViewTest::SetUp();
    target = std::make_unique<CSelection>(doc);
    target->InitForPage(page);
  }
  void TearDown() override {
    target.reset();
    SelectionViewTest::TearDown();
  }
  void Target(std::initializer_list<int> figures) {
    for (int n : figures) ASSERT_NE(target->AddFigure(n, kItemAtTail, 1), nullptr);
  }
  int Groups() const { return doc->GetUndoManager()->GetHistoryCount(); }
  Bytes Read(int16_t onPage, int n) {
    Bytes record(CDravDoc::kCompositeRecordBytes);
    EXPECT_EQ(
        doc->ReadFigure(onPage, n, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
        1);
    record.resize(shared::ReadU16LE(record.data() + figures::kLengthAt));
    return record;
  }

  std::unique_ptr<CSelection> target;
};

// A command made without a document refuses its run before any step
// instead of reaching the document's services.
TEST_F(EditRunTest, ACommandWithoutADocumentRaisesBeforeItsChange) {
  Target({Append(figtest::Line(0, 0, 10, 10))});
  ScriptedCommand command(nullptr);
  command.SetTarget(target.get());
  EXPECT_EQ(RaisedCode([&] { command.Run(nullptr, 1); }), 0x2020BC2u);
  EXPECT_EQ(command.executions, 0);
}

// Near the paper's top-left corner, so that the figures are in view.
constexpr int32_t kNearCorner = -16384 + 800;

// A target of locked figures only beeps once and changes nothing: no group
// is opened and no error raised.
TEST_F(EditRunTest, ATargetOfLockedFiguresBeepsOnceAndAnswersZero) {
  Target({Append(seltest::Locked(figtest::Line(0, 0, 10, 10))),
          Append(seltest::Locked(figtest::Line(0, 0, 20, 20)))});
  ScriptedCommand command(doc);
  command.SetTarget(target.get());
  const int groups = Groups();
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(command.Run(nullptr, 1), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(command.executions, 0);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
}

// An empty target raises 0x2020B21; one the preparation emptied 0x2020D4D.
TEST_F(EditRunTest, EmptyTargetsRaise) {
  ScriptedCommand command(doc);
  command.SetTarget(target.get());
  EXPECT_EQ(RaisedCode([&] { command.Run(nullptr, 1); }), 0x2020B21u);
  Target({Append(figtest::Line(0, 0, 10, 10))});
  command.emptiesTargets = true;
  EXPECT_EQ(RaisedCode([&] { command.Run(nullptr, 1); }), 0x2020D4Du);
  EXPECT_EQ(command.executions, 0);
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
}

// The base preparation drops the locked targets and keeps the others.
TEST_F(EditRunTest, LockedTargetsAreDroppedBeforeTheChange) {
  const int locked = Append(seltest::Locked(figtest::Line(0, 0, 10, 10)));
  const int free = Append(figtest::Line(0, 0, 20, 20));
  Target({locked, free});
  ScriptedCommand command(doc);
  std::vector<int> seen;
  command.change = ScriptedCommand::NotingTargets(&seen);
  command.SetTarget(target.get());
  EXPECT_EQ(command.Run(nullptr, 1), 1);
  EXPECT_EQ(seen, std::vector<int>{free});
}

// A change answering 0 raises 0x2020BC2 after the group rolled the page
// back; the busy section is left.
TEST_F(EditRunTest, AFailedChangeIsRolledBackAndRaises) {
  const Bytes first = figtest::Line(kNearCorner, kNearCorner, kNearCorner + 400, kNearCorner);
  Target({Append(first), Append(figtest::Line(0, 0, 50, 50))});
  const int groups = Groups();
  const LONG busy = GetAutoBackupBusyCount();
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    ScriptedCommand command(doc);
    command.change = [&](ScriptedCommand& c) {
      EXPECT_EQ(GetAutoBackupBusyCount(), busy + 1);
      EXPECT_EQ(doc->DeleteFigure(page, 0), 1);
      if (throws) ThrowDocumentError(0x2020BAF);
      return 0;
    };
    command.SetTarget(target.get());
    EXPECT_EQ(RaisedCode([&] { command.Run(nullptr, 1); }), throws ? 0x2020BAFu : 0x2020BC2u);
    EXPECT_EQ(doc->GetFigureCount(page), 2);
    EXPECT_EQ(Read(page, 0), first);
    EXPECT_EQ(Groups(), groups);
    EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
    EXPECT_EQ(GetAutoBackupBusyCount(), busy);
  }
}

// A command cancelled after its change leaves the page and the undo history
// as they were and answers 0.
TEST_F(EditRunTest, ACommandCancelledAfterItsChangeChangesNothing) {
  Target({Append(figtest::Line(0, 0, 10, 10))});
  ScriptedCommand command(doc);
  command.cancels = 1;
  command.change = [&](ScriptedCommand&) { return doc->DeleteFigure(page, 0); };
  command.SetTarget(target.get());
  const int groups = Groups();
  EXPECT_EQ(command.Run(nullptr, 1), 0);
  EXPECT_EQ(command.executions, 1);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(Groups(), groups);
}

// When the finish step cannot read a target figure (the change took it
// away and left it in the target), the run answers 0 without an error and
// the aborted group gives the page back.
TEST_F(EditRunTest, AFinishStepThatCannotReadATargetAbortsQuietly) {
  const Bytes kept = figtest::Line(0, 0, 10, 10);
  Target({Append(figtest::Line(0, 0, 20, 20)), Append(kept)});
  ScriptedCommand command(doc);
  command.change = [&](ScriptedCommand&) { return doc->DeleteFigure(page, 1); };
  command.SetTarget(target.get());
  const size_t groups = Groups();
  EXPECT_EQ(command.Run(nullptr, 1), 0);
  EXPECT_EQ(command.executions, 1);
  EXPECT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(Read(page, 1), kept);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(doc->GetUndoManager()->GetNesting(), 0);
}

// A successful run keeps one group of category 49, sorts the targets first
// and leaves the target with only figures the active pane lets be selected.
TEST_F(EditRunTest, ASuccessfulRunKeepsOneGroupAndFiltersTheTargetForThePane) {
  const int onB = Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 2));
  const int onA = Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 1));
  Target({onA, onB});
  activePane->ApplyPagePlaneSettings(activePane->GetInputPlaneMask(),
                                     activePane->GetViewPlaneMask(), shared::PlaneBit(1), 255);
  ScriptedCommand command(doc);
  std::vector<int> order;
  command.change = ScriptedCommand::NotingTargets(&order);
  command.SetTarget(target.get());
  const int groups = Groups();
  EXPECT_EQ(command.Run(nullptr, 0), 1);
  EXPECT_EQ(order, (std::vector<int>{onB, onA}));
  ASSERT_EQ(Groups(), groups + 1);
  EXPECT_EQ(doc->GetUndoManager()->GetMainList()->GetUndoHead()->GetCategory(), 49);
  EXPECT_EQ(seltest::NumbersOf(target.get()), std::vector<int>{onA});
  EXPECT_EQ(target->GetPane(), activePane);
}

class EditRedrawTest : public EditRunTest {
 protected:
  RECT ClientRectOf(CEditPane* pane, const FDMRECT& extent) {
    return WidenInvalidRect(RECT{pane->DocToClientX(extent.left), pane->DocToClientY(extent.top),
                                 pane->DocToClientX(extent.right),
                                 pane->DocToClientY(extent.bottom)});
  }
  bool HasUpdate(CEditPane* pane, RECT* update = nullptr) {
    RECT rect{};
    const BOOL any = GetUpdateRect(pane->m_hWnd, &rect, FALSE);
    if (update) *update = rect;
    return any != FALSE;
  }
  // A command that moves its one target figure by dx to page toPage.
  static std::function<int(ScriptedCommand&)> MoveBy(int32_t dx, int16_t toPage) {
    return [dx, toPage](ScriptedCommand& c) {
      CSelection* t = c.GetTarget();
      CDravDoc* d = c.GetDocument();
      const int n = t->GetNthFigureNumber(1);
      Bytes record(CDravDoc::kFigureRecordBytes);
      if (!d->ReadFigure(t->GetPage(), n, record.data(), static_cast<int>(record.size()),
                         FDM_PART_WHOLE) ||
          !FdmMoveFigure(d->GetStore(), record.data(), dx, 0) ||
          !d->DeleteFigure(t->GetPage(), n) || !d->AppendFigure(toPage, record.data())) {
        return 0;
      }
      t->RemoveAll();
      t->SetPage(toPage);
      return t->AddFigure(d->GetFigureCount(toPage) - 1, kItemAtTail, 1) ? 1 : 0;
    };
  }
  static FDMRECT Moved(FDMRECT r, int32_t dx) {
    return {r.left + dx, r.top, r.right + dx, r.bottom};
  }

  const FDMRECT lineExtent{kNearCorner, kNearCorner, kNearCorner + 400, kNearCorner + 400};
  Bytes Line() const {
    return figtest::Line(lineExtent.left, lineExtent.top, lineExtent.right, lineExtent.bottom);
  }
};

// Before and after extents on one page that touch are invalidated as their
// union, once, and the panes are not updated at once; extents apart are
// invalidated each and the panes updated.
TEST_F(EditRedrawTest, BothExtentsOnOnePage) {
  Target({Append(Line())});
  ValidateRect(activePane->m_hWnd, nullptr);
  ScriptedCommand touching(doc);
  touching.redrawMode = CEditCommand::kRedrawBoth;
  touching.change = MoveBy(400, page);
  touching.SetTarget(target.get());
  ASSERT_EQ(touching.Run(nullptr, 1), 1);
  const FDMRECT united{lineExtent.left, lineExtent.top, lineExtent.right + 400, lineExtent.bottom};
  RECT update{};
  ASSERT_TRUE(HasUpdate(activePane, &update));
  const RECT expected = ClientRectOf(activePane, united);
  EXPECT_EQ(std::make_tuple(update.left, update.top, update.right, update.bottom),
            std::make_tuple(expected.left, expected.top, expected.right, expected.bottom));

  ValidateRect(activePane->m_hWnd, nullptr);
  ScriptedCommand apart(doc);
  apart.redrawMode = CEditCommand::kRedrawBoth;
  apart.change = MoveBy(2000, page);
  apart.SetTarget(target.get());
  ASSERT_EQ(apart.Run(nullptr, 1), 1);
  EXPECT_FALSE(HasUpdate(activePane));
}

// Extents on two pages are invalidated each in the pane that shows its page,
// and the pane windows are updated.
TEST_F(EditRedrawTest, BothExtentsOnTwoPages) {
  CEditPane* first = view->GetFocusPane();
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  ASSERT_NE(second, nullptr);
  const int16_t otherPage = static_cast<int16_t>(page + 1);
  ASSERT_EQ(second->SetCurrentPage(otherPage), 1);
  UpdateWindow(view->m_hWnd);
  Target({Append(Line())});
  // Black over both panes: what the panes repaint turns back to paper.
  for (CEditPane* pane : {first, second}) {
    UpdateWindow(pane->m_hWnd);
    HDC dc = GetDC(pane->m_hWnd);
    RECT client{};
    GetClientRect(pane->m_hWnd, &client);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &client, black);
    DeleteObject(black);
    ReleaseDC(pane->m_hWnd, dc);
  }
  ScriptedCommand command(doc);
  command.redrawMode = CEditCommand::kRedrawBoth;
  command.change = MoveBy(0, otherPage);
  command.SetTarget(target.get());
  ASSERT_EQ(command.Run(nullptr, 1), 1);
  for (CEditPane* pane : {first, second}) {
    EXPECT_FALSE(HasUpdate(pane));
    const RECT inside = ClientRectOf(pane, lineExtent);
    HDC dc = GetDC(pane->m_hWnd);
    // Inside the extent, off the diagonal line the paint draws again.
    const int x = inside.left + 3 * (inside.right - inside.left) / 4;
    const int y = inside.top + (inside.bottom - inside.top) / 4;
    EXPECT_EQ(GetPixel(dc, x, y), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, inside.right + 20, inside.bottom + 20), RGB(0, 0, 0));
    ReleaseDC(pane->m_hWnd, dc);
  }
}

// Without redraw nothing is invalidated, but the target is still filtered
// for the active pane.
TEST_F(EditRedrawTest, RunWithoutRedrawInvalidatesNothingButFiltersTheTarget) {
  const int hidden = Append(seltest::OnPlane(Line(), 2));
  const int shown = Append(seltest::OnPlane(Line(), 1));
  Target({hidden, shown});
  activePane->ApplyPagePlaneSettings(activePane->GetInputPlaneMask(),
                                     activePane->GetViewPlaneMask(), shared::PlaneBit(1), 255);
  ValidateRect(activePane->m_hWnd, nullptr);
  ScriptedCommand command(doc);
  command.redrawMode = CEditCommand::kRedrawBoth;
  command.SetTarget(target.get());
  ASSERT_EQ(command.Run(nullptr, 0), 1);
  EXPECT_FALSE(HasUpdate(activePane));
  EXPECT_EQ(seltest::NumbersOf(target.get()), std::vector<int>{shown});
}

// The target's figures are drawn again in the panes that show their page.
TEST_F(EditRunTest, DrawingTheTargetFiguresDrawsEachInThePanes) {
  constexpr COLORREF kSecondColour = 0x00FF00;
  const std::vector<uint8_t> second = panetest::VisibleLineRecord(activePane, kSecondColour);
  Target({Append(panetest::VisibleLineRecord(activePane)), Append(second)});
  ScriptedCommand command(doc);
  command.SetTarget(target.get());
  panetest::ClearPane(activePane);
  EXPECT_EQ(command.DrawTargetFigures(), 1);
  // The second line is drawn over the first.
  EXPECT_GT(panetest::CountPanePixels(activePane, kSecondColour, second), 0);
  CSelection::Position tail = command.GetTargetTail();
  EXPECT_EQ(command.PrevTargetFigure(tail), 1);
  EXPECT_EQ(command.PrevTargetItem(tail)->GetNumber(), 0);
  EXPECT_EQ(command.PrevTargetItem(tail), nullptr);
  doc->DeleteFigure(page, 1);
  EXPECT_EQ(command.DrawTargetFigures(), 0);
}

// A paste frame drawn again also has its frame rectangle invalidated in
// every pane, for the object it shows: also in a pane that shows another
// page and so draws no figure of the target's page.
TEST_F(EditRedrawTest, DrawingAPasteFrameInvalidatesItsFrameInEveryPane) {
  constexpr int kPasteFrameKind = 13;
  constexpr int kPasteFrameBytes = 92;
  CEditPane* other = view->SplitPane(view->GetFocusPane())->GetSecondPane();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->SetCurrentPage(static_cast<int16_t>(page + 1)), 1);
  UpdateWindow(view->m_hWnd);
  Target({Append(seltest::FrameOf(kPasteFrameKind, kPasteFrameBytes, figures::kPasteFrameRectAt,
                                  lineExtent))});
  ValidateRect(other->m_hWnd, nullptr);
  ScriptedCommand command(doc);
  command.SetTarget(target.get());
  EXPECT_EQ(command.DrawTargetFigures(), 1);
  RECT update{};
  ASSERT_TRUE(HasUpdate(other, &update));
  const RECT expected = ClientRectOf(other, lineExtent);
  EXPECT_EQ(std::make_tuple(update.left, update.top, update.right, update.bottom),
            std::make_tuple(expected.left, expected.top, expected.right, expected.bottom));
}

}  // namespace
