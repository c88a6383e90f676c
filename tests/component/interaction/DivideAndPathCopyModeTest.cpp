// The divide and path copy modes (types 53 and 54) installed by the
// document's input-mode switch and fed clicks and keys: the selection they
// take as the path, an open path used at once, the click that starts the
// work on a closed one, and the two commands the divide settings choose.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "figures/FigureRecord.h"
#include "interaction/DivideAndPathCopyMode.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using clickmode::kBackToSelect;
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
    std::vector<int32_t> pieceEnds;  // the pieces' last x, divide mode 1
    std::vector<int32_t> marks;      // the marks' x, divide mode 2
    LPARAM notice;
  };
  const Case cases[] = {
      {1, {1000, 2000, 3000}, {}, 0},
      {2, {}, {1000, 2000}, 0},
      {3, {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divideMode);
    ClearPage();
    setup->m_divideMode = c.divideMode;
    setup->m_divideCount = 3;
    setup->m_divideSideMark = 0;
    setup->m_divideMarkKind = 2;
    setup->m_divideMarkSize = 3;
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
      // The line stays; marks of the setup's kind and size follow it.
      ASSERT_EQ(records.size(), 1 + c.marks.size());
      for (size_t i = 0; i < c.marks.size(); ++i) {
        const Bytes& mark = records[1 + i];
        EXPECT_EQ(figures::RecordKindOf(mark.data()), shared::FigureKind::Point);
        EXPECT_EQ(PointAt(static_cast<int>(1 + i)).x, c.marks[i]);
        EXPECT_EQ(shared::ReadU16LE(mark.data() + figures::kStyleAt) & 0x7, 1) << "kind 2";
      }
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
  for (const Step& step : {Step{{2000, 0}, CDivideAndPathCopyMode::kPathFigureCursor},
                           Step{{9000, 9000}, CDivideAndPathCopyMode::kPathCursor}}) {
    mode->OnMouseMove(0, page, step.at.x, step.at.y);
    EXPECT_EQ(activePane->GetCursorShape(), step.cursor);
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
