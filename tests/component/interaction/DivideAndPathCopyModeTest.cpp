// The divide and path copy modes (types 53 and 54) installed by the
// document's input-mode switch and fed clicks and keys: the selection they
// take as the path, an open path used at once, the click that starts the
// work on a closed one, and the two commands the divide settings choose.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/DivideAndPathCopyMode.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using clickmode::kBackToSelect;
using clickmode::kLeft;
using seltest::Bytes;

constexpr int kDivideType = 53;
constexpr int kPathCopyType = 54;

class DivideAndPathCopyModeTest : public clickmode::ClickModeTest {
 protected:
  CDivideAndPathCopyMode* StartDivide() { return Start<CDivideAndPathCopyMode>(kDivideType); }
  // An open polyline from (0, 0) along x to (3000, 0), its middle vertex
  // at (1500, 0).
  int AppendOpenPath() { return Append(seltest::Polyline({{0, 0}, {1500, 0}, {3000, 0}})); }
  FDMPOINT PointAt(int figure) {
    return figures::ReadRecordPoint(PageRecords(page)[static_cast<size_t>(figure)].data() +
                                    figures::kPointXAt);
  }
};

TEST_F(DivideAndPathCopyModeTest,
       TheSelectionErrorsEndTheModeAndTellTheHostOfTheFailureBeforeTheyPassOn) {
  struct Case {
    const char* name;
    std::vector<Bytes> figures;
    int selected;  // figures selected, from the first
    uint32_t code;
  };
  const Case cases[] = {
      {"nothing", {figtest::Line(0, 0, 1000, 0)}, 0, 0x2020B21},
      {"two figures",
       {figtest::Line(0, 0, 1000, 0), figtest::Line(0, 500, 1000, 500)},
       2,
       0x2020B35},
      {"text frame", {seltest::TextFrame(0, 0, 1000, 500)}, 1, 0x2020BC2},
      {"fill of two outlines",
       {seltest::FillOfOutlines(
           {figtest::Ellipse(0, 0, 1000, 1000), figtest::Ellipse(3000, 0, 500, 500)})},
       1,
       0x2020BC2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    for (const Bytes& figure : c.figures) Append(figure);
    const std::vector<Bytes> before = PageRecords(page);
    if (c.selected == 1) SelectCurrent({0});
    if (c.selected == 2) SelectCurrent({0, 1});
    TakeViewCommands();
    SetHostNotifyMode(true);
    TakeHostNotices();
    EXPECT_EQ(seltest::RaisedCode([&] { doc->SetInputMode(kDivideType); }), c.code);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    // The host hears of the failure.
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    EXPECT_EQ(doc->GetInputModeType(), 1);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(DivideAndPathCopyModeTest, AnOpenPolylineIsDividedAtTheStartWithoutAClick) {
  setup->m_divideMode = CDivideAndPathCopyMode::kDivideParts;
  setup->m_divideCount = 2;
  SelectCurrent({AppendOpenPath()});
  SetHostNotifyMode(true);
  CDivideAndPathCopyMode* mode = StartDivide();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
  // Two pieces from the path's own start (start flag 0): the halves, each
  // a straight line.
  const std::vector<Bytes> pieces = PageRecords(page);
  ASSERT_EQ(pieces.size(), 2u);
  std::vector<int32_t> ends;
  for (const Bytes& piece : pieces) {
    ASSERT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Line);
    ends.push_back(figures::ReadRecordPoint(piece.data() + figures::kLineFirstAt).x);
    ends.push_back(figures::ReadRecordPoint(piece.data() + figures::kLineSecondAt).x);
  }
  EXPECT_EQ(ends, (std::vector<int32_t>{0, 1500, 1500, 3000}));
  // One undo gives the path back.
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
}

TEST_F(DivideAndPathCopyModeTest, ACircleWaitsAndAClickBesideItStartsAtItsNearestPoint) {
  setup->m_divideMode = CDivideAndPathCopyMode::kDivideParts;
  setup->m_divideCount = 2;
  const int circle = Append(figtest::Ellipse(0, 0, 1000, 1000));
  SelectCurrent({circle});
  const std::vector<Bytes> before = PageRecords(page);
  CDivideAndPathCopyMode* mode = StartDivide();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForPath);
  EXPECT_EQ(mode->GetPathFigure(), circle);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CDivideAndPathCopyMode::kDivideGuidance);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_TRUE(TakeViewCommands().empty());
  // Far from the circle: a beep, still waiting.
  EXPECT_EQ(Click(mode, 3000, 3000), 0);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForPath);
  // Beside it: the nearest point of the circle starts the division.
  EXPECT_EQ(Click(mode, 1020, 0), 1);
  EXPECT_EQ(mode->GetStartPoint().x, 1000);
  EXPECT_EQ(mode->GetStartPoint().y, 0);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
  EXPECT_EQ(mode->GetStartMarker(), nullptr);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
  // Two half circles that meet at the start point.
  const std::vector<Bytes> pieces = PageRecords(page);
  ASSERT_EQ(pieces.size(), 2u);
  for (const Bytes& piece : pieces) {
    EXPECT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Circle);
    const int start = shared::ReadU16LE(piece.data() + figures::kArcStartAt);
    const int end = shared::ReadU16LE(piece.data() + figures::kArcEndAt);
    EXPECT_EQ((end - start + 23040) % 23040, 11520);
    EXPECT_EQ(start % 11520, 0) << "the pieces meet at angle 0, the start point";
  }
}

TEST_F(DivideAndPathCopyModeTest, DivideModeOneAndTwoBuildTheirCommandsWithTheSetupsValues) {
  struct Case {
    int16_t divideMode;
    int32_t sideMark;
    std::vector<int32_t> pieceEnds;  // the pieces' last x, divide mode 1
    std::vector<int32_t> marks;      // the marks' x, divide mode 2
    LPARAM notice;
    size_t repeats;  // Repeat fired at the end: only after a command ran
  };
  const Case cases[] = {
      {1, 0, {1000, 2000, 3000}, {}, 0, 1},
      {2, 0, {}, {1000, 2000}, 0, 1},
      {2, 1, {}, {0, 1000, 2000, 3000}, 0, 1},
      {3, 0, {}, {}, 1, 0},
  };
  // The point record's size word (the size less one) and colour.
  constexpr size_t kMarkSizeAt = 8;
  constexpr size_t kMarkColourAt = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.divideMode << " side " << c.sideMark);
    ClearPage();
    setup->m_divideMode = c.divideMode;
    setup->m_divideCount = 3;
    setup->m_divideSideMark = c.sideMark;
    setup->m_divideMarkKind = 2;
    setup->m_divideMarkSize = 3;
    setup->m_divideMarkColor = 0x00123456;
    const int path = Append(figtest::Line(0, 0, 3000, 0));
    SelectCurrent({path});
    SetHostNotifyMode(true);
    TakeHostNotices();
    ASSERT_NE(StartDivide(), nullptr);
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{c.notice});
    const std::vector<Bytes> records = PageRecords(page);
    if (!c.pieceEnds.empty()) {
      ASSERT_EQ(records.size(), c.pieceEnds.size());
      for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(figures::ReadRecordPoint(records[i].data() + figures::kLineSecondAt).x,
                  c.pieceEnds[i]);
      }
    } else {
      // The line stays; marks of the setup's kind, size and colour follow it.
      ASSERT_EQ(records.size(), 1 + c.marks.size());
      for (size_t i = 0; i < c.marks.size(); ++i) {
        const Bytes& mark = records[1 + i];
        EXPECT_EQ(figures::RecordKindOf(mark.data()), shared::FigureKind::Point);
        EXPECT_EQ(PointAt(static_cast<int>(1 + i)).x, c.marks[i]);
        EXPECT_EQ(shared::ReadU16LE(mark.data() + figures::kStyleAt) & 0x7, 1) << "kind 2";
        EXPECT_EQ(shared::ReadI16LE(mark.data() + kMarkSizeAt), 2) << "size 3";
        EXPECT_EQ(shared::ReadU32LE(mark.data() + kMarkColourAt), 0x00123456u);
      }
    }
    sink->Clear();
    doc->SetInputMode(1);
    EXPECT_EQ(sink->CountOf(kEventXbwRepeat), c.repeats);
  }
}

// Whether the path is closed decides whether the divide waits for the
// click that starts it; an open path is divided at once from its start.
TEST_F(DivideAndPathCopyModeTest, AClosedPathWaitsForTheStartAndAnOpenOneIsDividedAtOnce) {
  setup->m_divideMode = CDivideAndPathCopyMode::kDivideParts;
  setup->m_divideCount = 2;
  const std::vector<FDMPOINT> loop = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}};
  const std::vector<FDMPOINT> hook = {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 100}};
  Bytes openArc = figtest::Ellipse(0, 0, 1000, 1000);
  shared::PutU16LE(openArc.data() + figures::kArcEndAt, 11520);
  struct Case {
    const char* name;
    Bytes path;
    bool waits;
  };
  const Case cases[] = {
      {"polyline, closure 1, ends meet", seltest::Polyline(loop, 1), true},
      {"polyline, closure 2, ends meet", seltest::Polyline(loop, 2), true},
      {"polyline, closure 3, ends meet", seltest::Polyline(loop, 3), false},
      {"polyline, closure 0, ends meet", seltest::Polyline(loop, 0), false},
      {"polyline, closure 1, ends apart", seltest::Polyline(hook, 1), false},
      {"Bezier, closed bit, ends meet", clickmode::StraightBezier(loop, figures::kBezierClosed),
       true},
      {"Bezier, closed bit, ends apart", clickmode::StraightBezier(hook, figures::kBezierClosed),
       false},
      {"Bezier, no bit, ends meet", clickmode::StraightBezier(loop), false},
      {"whole circle", figtest::Ellipse(0, 0, 1000, 1000), true},
      {"open arc", openArc, false},
      {"fill of one circle", figtest::FillOf(figtest::Ellipse(0, 0, 1000, 1000)), true},
      {"fill of one open polyline", figtest::FillOf(seltest::Polyline(hook, 0)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    const int path = Append(c.path);
    SelectCurrent({path});
    const std::vector<Bytes> before = PageRecords(page);
    CDivideAndPathCopyMode* mode = StartDivide();
    ASSERT_NE(mode, nullptr);
    if (c.waits) {
      EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForPath);
      EXPECT_EQ(mode->GetPathFigure(), path);
      EXPECT_EQ(PageRecords(page), before);
      EXPECT_TRUE(TakeViewCommands().empty());
    } else {
      EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
      EXPECT_EQ(mode->GetPathFigure(), -1);
      EXPECT_NE(PageRecords(page), before) << "divided";
      EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    }
    doc->SetInputMode(1);
  }
}

TEST_F(DivideAndPathCopyModeTest, Type54BackspaceAfterTheFirstClickWaitsForAnotherFigure) {
  setup->m_pathCopyCount = 2;
  setup->m_pathCopySide = 0;
  setup->m_pathCopyPickup = 0;
  const int circle = Append(figtest::Ellipse(0, 0, 2000, 2000));
  const int small = Append(figtest::Line(5000, 0, 5200, 0));
  SelectCurrent({circle});
  auto* mode = Start<CDivideAndPathCopyMode>(kPathCopyType);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForFigure);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CDivideAndPathCopyMode::kPathCopyGuidance);
  EXPECT_EQ(Click(mode, 5100, 0), 1);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForPath);
  EXPECT_EQ(mode->GetCopiedFigure(), small);
  EXPECT_NE(mode->GetCopyMarker(), nullptr);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CDivideAndPathCopyMode::kClosedPathGuidance);
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  EXPECT_EQ(mode->OnBackspaceKey(0, page, 0, 0), 1);
  EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kWaitingForFigure);
  EXPECT_EQ(mode->GetCopyMarker(), nullptr);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays - 1);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CDivideAndPathCopyMode::kPathCopyGuidance);
  EXPECT_TRUE(TakeViewCommands().empty());
  // The figure again, then the start on the circle: two copies.
  EXPECT_EQ(Click(mode, 5100, 0), 1);
  EXPECT_EQ(Click(mode, 2000, 0), 1);
  EXPECT_EQ(doc->GetFigureCount(page), 4);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
}

// The path copy places the clicked figure on the division points of an
// open path at once: on the inner points, with the side setting on the
// ends too; by its extent's centre, or with the pickup setting by the
// point where it was clicked.
TEST_F(DivideAndPathCopyModeTest, ThePathCopyPlacesTheFigureBySideAndPickupFromTheFirstClick) {
  struct Case {
    int32_t side;
    int32_t pickup;
    int32_t clickX;
    std::vector<int32_t> copyStarts;  // the copies' first x
  };
  // The path (0, 0)-(3000, 0); the copied line (5000, 0)-(5200, 0), its
  // centre at x 5100.
  const Case cases[] = {
      {0, 0, 5100, {900, 1900}},
      {1, 0, 5100, {-100, 2900}},
      {0, 1, 5050, {950, 1950}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " pickup " << c.pickup);
    ClearPage();
    setup->m_pathCopyCount = 2;
    setup->m_pathCopySide = c.side;
    setup->m_pathCopyPickup = c.pickup;
    SelectCurrent({Append(figtest::Line(0, 0, 3000, 0))});
    Append(figtest::Line(5000, 0, 5200, 0));
    SetHostNotifyMode(true);
    TakeHostNotices();
    auto* mode = Start<CDivideAndPathCopyMode>(kPathCopyType);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(Click(mode, c.clickX, 0), 1);
    EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
    EXPECT_EQ(mode->GetCopyMarker(), nullptr);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
    const std::vector<Bytes> records = PageRecords(page);
    ASSERT_EQ(records.size(), 2 + c.copyStarts.size());
    for (size_t i = 0; i < c.copyStarts.size(); ++i) {
      const FDMPOINT first =
          figures::ReadRecordPoint(records[2 + i].data() + figures::kLineFirstAt);
      EXPECT_EQ(first.x, c.copyStarts[i]);
      EXPECT_EQ(first.y, 0);
    }
    doc->SetInputMode(1);
  }
}

// The path copy checks the selection only at its first click: its errors
// end the mode there, the copy marker gone and the host told.
TEST_F(DivideAndPathCopyModeTest, Type54ChecksTheSelectionAtItsFirstClick) {
  struct Case {
    int selected;  // figures selected, from the first
    uint32_t code;
  };
  const Case cases[] = {{0, 0x2020B21}, {2, 0x2020B35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ClearPage();
    Append(figtest::Line(0, 0, 3000, 0));
    Append(figtest::Line(5000, 0, 5200, 0));
    if (c.selected == 2) SelectCurrent({0, 1});
    const std::vector<Bytes> before = PageRecords(page);
    SetHostNotifyMode(true);
    TakeHostNotices();
    auto* mode = Start<CDivideAndPathCopyMode>(kPathCopyType);
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(TakeViewCommands().empty());
    EXPECT_EQ(seltest::RaisedCode([&] { mode->OnLButtonDown(kLeft, page, 5100, 0); }), c.code);
    EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
    EXPECT_EQ(mode->GetCopyMarker(), nullptr);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    EXPECT_EQ(PageRecords(page), before);
    doc->SetInputMode(1);
  }
}

// Backspace and the right button step back: from the click on the path
// of the path copy to the figure to copy again; from the divide's wait and
// the path copy's first wait out of the mode. Once finished, nothing more.
TEST_F(DivideAndPathCopyModeTest, BackspaceAndTheRightButtonStepBack) {
  struct Case {
    const char* name;
    int type;
    bool figureClicked;  // type 54: the figure to copy clicked first
    int (CMouseMode::*handler)(UINT, int, int32_t, int32_t);
    int16_t state;
    bool swallows;
  };
  const Case cases[] = {
      {"divide, Backspace", kDivideType, false, &CMouseMode::OnBackspaceKey,
       CDivideAndPathCopyMode::kFinished, false},
      {"divide, right button", kDivideType, false, &CMouseMode::OnRButtonDown,
       CDivideAndPathCopyMode::kFinished, true},
      {"path copy on the path, right button", kPathCopyType, true, &CMouseMode::OnRButtonDown,
       CDivideAndPathCopyMode::kWaitingForFigure, true},
      {"path copy on the figure, Backspace", kPathCopyType, false, &CMouseMode::OnBackspaceKey,
       CDivideAndPathCopyMode::kFinished, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    SelectCurrent({Append(figtest::Ellipse(0, 0, 2000, 2000))});
    Append(figtest::Line(5000, 0, 5200, 0));
    const std::vector<Bytes> before = PageRecords(page);
    SetHostNotifyMode(true);
    TakeHostNotices();
    doc->EventState().swallowShortcutMenu = 0;
    auto* mode = Start<CDivideAndPathCopyMode>(c.type);
    ASSERT_NE(mode, nullptr);
    if (c.figureClicked) ASSERT_EQ(Click(mode, 5100, 0), 1);
    EXPECT_EQ((mode->*c.handler)(0, page, 0, 0), 1);
    EXPECT_EQ(mode->GetModeState(), c.state);
    EXPECT_EQ(mode->GetCopyMarker(), nullptr);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu, c.swallows ? 1 : 0);
    const bool ended = c.state == CDivideAndPathCopyMode::kFinished;
    EXPECT_EQ(TakeViewCommands(),
              ended ? std::vector<WPARAM>{kBackToSelect} : std::vector<WPARAM>{});
    EXPECT_EQ(TakeHostNotices(), ended ? std::vector<LPARAM>{1} : std::vector<LPARAM>{});
    if (ended) {
      EXPECT_EQ(mode->OnBackspaceKey(0, page, 0, 0), 1);
      EXPECT_TRUE(TakeViewCommands().empty());
      EXPECT_TRUE(TakeHostNotices().empty());
    }
    EXPECT_EQ(PageRecords(page), before);
    doc->EventState().swallowShortcutMenu = 0;
    doc->SetInputMode(1);
  }
}

// While it runs the mode locks the host's window and tells a gesture in
// progress; the end lets the window go and clears the guidance.
TEST_F(DivideAndPathCopyModeTest, WhileItRunsTheModeLocksTheWindowAndTheEndLetsItGo) {
  setup->m_divideMode = CDivideAndPathCopyMode::kDivideParts;
  setup->m_divideCount = 2;
  SelectCurrent({Append(figtest::Ellipse(0, 0, 1000, 1000))});
  const LONG busy = GetAutoBackupBusyCount();
  sink->Clear();
  CDivideAndPathCopyMode* mode = StartDivide();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(GetAutoBackupBusyCount(), busy + 1) << "the backup waits while the mode runs";
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{1});
  EXPECT_EQ(LastArg(clickmode::kOperationGuidanceEvent), 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateDraggingOther);
  EXPECT_EQ(Click(mode, 1000, 0), 1);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  sink->Clear();
  doc->SetInputMode(1);
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{0});
  // Cleared before the select mode shows its own.
  ASSERT_FALSE(Args(clickmode::kGuidanceEvent).empty());
  EXPECT_EQ(Args(clickmode::kGuidanceEvent).front(), 0);
  ASSERT_FALSE(Args(clickmode::kOperationGuidanceEvent).empty());
  EXPECT_EQ(Args(clickmode::kOperationGuidanceEvent).front(), 0);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
  EXPECT_EQ(GetAutoBackupBusyCount(), busy);
}

TEST_F(DivideAndPathCopyModeTest, TheCursorsShowWhatAClickWouldTake) {
  const int circle = Append(figtest::Ellipse(0, 0, 2000, 2000));
  Append(figtest::Line(5000, 0, 5200, 0));
  SelectCurrent({circle});
  auto* mode = Start<CDivideAndPathCopyMode>(kPathCopyType);
  ASSERT_NE(mode, nullptr);
  struct Step {
    FDMPOINT at;
    int cursor;
  };
  // Waiting for the figure to copy, then for the click on the path.
  for (const Step& step : {Step{{5100, 0}, CDivideAndPathCopyMode::kCopyFigureCursor},
                           Step{{9000, 9000}, CDivideAndPathCopyMode::kCopyCursor}}) {
    mode->OnMouseMove(0, page, step.at.x, step.at.y);
    EXPECT_EQ(activePane->GetCursorShape(), step.cursor);
  }
  ASSERT_EQ(Click(mode, 5100, 0), 1);
  // Only the path takes the click now: the copied figure shows the plain
  // cursor, and the pick leaves nothing in the working slot.
  for (const Step& step : {Step{{2000, 0}, CDivideAndPathCopyMode::kPathFigureCursor},
                           Step{{5100, 0}, CDivideAndPathCopyMode::kPathCursor},
                           Step{{9000, 9000}, CDivideAndPathCopyMode::kPathCursor}}) {
    SCOPED_TRACE(step.at.x);
    mode->OnMouseMove(0, page, step.at.x, step.at.y);
    EXPECT_EQ(activePane->GetCursorShape(), step.cursor);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kWorkingSlot), 0);
  }
}

// Esc gives up (the host hears of it) and the end fires Repeat only after
// a command ran.
TEST_F(DivideAndPathCopyModeTest, EscGivesUpAndTheEndRepeatsOnlyAfterARun) {
  setup->m_divideMode = CDivideAndPathCopyMode::kDivideParts;
  setup->m_divideCount = 2;
  struct Case {
    bool run;
    size_t repeats;
  };
  for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
    SCOPED_TRACE(c.run);
    ClearPage();
    SelectCurrent({Append(figtest::Ellipse(0, 0, 1000, 1000))});
    SetHostNotifyMode(true);
    TakeHostNotices();
    CDivideAndPathCopyMode* mode = StartDivide();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);
    if (c.run) {
      EXPECT_EQ(Click(mode, 1000, 0), 1);
      EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
    } else {
      EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
      EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
      EXPECT_EQ(mode->GetModeState(), CDivideAndPathCopyMode::kFinished);
      EXPECT_EQ(doc->GetFigureCount(page), 1);
    }
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    sink->Clear();
    doc->SetInputMode(1);
    EXPECT_EQ(sink->CountOf(kEventXbwRepeat), c.repeats);
  }
}

TEST_F(DivideAndPathCopyModeTest, ThePageAndTheActivePaneStayWhileTheModeRunsAndChangeAfterIt) {
  SelectCurrent({Append(figtest::Ellipse(0, 0, 1000, 1000))});
  ASSERT_GT(doc->GetLastPageIndex(), page);
  ASSERT_FALSE(view->IsFocusLocked());
  ASSERT_NE(StartDivide(), nullptr);
  EXPECT_EQ(activePane->SetCurrentPage(page + 1, 0), 0);
  EXPECT_EQ(activePane->GetCurrentPage(), page);
  EXPECT_TRUE(view->IsFocusLocked());
  doc->SetInputMode(1);
  EXPECT_FALSE(view->IsFocusLocked());
  EXPECT_EQ(activePane->SetCurrentPage(page + 1, 0), 1);
  activePane->SetCurrentPage(page, 0);
}

}  // namespace
