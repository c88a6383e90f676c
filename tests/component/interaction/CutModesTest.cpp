// The cut modes installed by "EC" or the document's input-mode switch and
// fed clicks: which figures they cut, the two clicks a closed circle
// takes, the rectangle's corners, and whether the mode stays after a cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DocumentMemberCalls.h"
#include "UndoFixture.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/CutModes.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "win/Input.h"

namespace {

using seltest::Bytes;

constexpr UINT kLeft = MK_LBUTTON;
constexpr DISPID kGuidanceEvent = 38;
constexpr DISPID kOperationGuidanceEvent = 40;

// Each test may change the two tear settings freely: SetUp saves them and TearDown puts them back.
// Posted WM_COMMAND messages are drained at both ends, so a command left by setup or by one test
// can't be taken for the result of a click in another.
class CutModesTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    setup_ = doc->GetEditSetup();
    ASSERT_NE(setup_, nullptr);
    saved_ = {setup_->m_tearContinue, setup_->m_tearRemain};
    TakeViewCommands();
  }
  // The order matters. Mode 1 ends the cut mode while its settings still hold, the drain comes
  // after the switch to catch what that posts, and the base TearDown runs last because the steps
  // before it still use doc and view.
  void TearDown() override {
    SetHostNotifyMode(false);
    doc->SetInputMode(1);
    setup_->m_tearContinue = saved_[0];
    setup_->m_tearRemain = saved_[1];
    TakeViewCommands();
    UndoViewTest::TearDown();
  }
  // Null when the current mode is not a CCutMode. A refused switch is recorded as a failure but
  // does not stop the test, so callers that use the mode at length assert on the pointer first.
  CCutMode* Start(int type) {
    EXPECT_EQ(doc->SetInputMode(type), 1);
    return dynamic_cast<CCutMode*>(doc->GetCurrentMode());
  }
  // Down and up at the same point with no move between them, so the mode never sees a drag. The
  // result is that of the button press alone: 1 where the tests expect the click to be taken, 0
  // where they expect a beep.
  int Click(CMouseMode* mode, int32_t x, int32_t y) {
    const int result = mode->OnLButtonDown(kLeft, page, x, y);
    mode->OnLButtonUp(0, page, x, y);
    return result;
  }
  // The view commands posted to the view, taken off its queue.
  std::vector<WPARAM> TakeViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    // PeekMessageW does not wait, so the loop ends once no WM_COMMAND is left for this window. The
    // filter leaves other messages, such as host notices, on the queue.
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  // The first argument of the last event with the id; -1 when none.
  LONG LastArg(DISPID id) const {
    // Later events overwrite earlier ones, so the whole list is walked. Events without arguments
    // are passed over, and a real argument of -1 would look the same as no event.
    LONG value = -1;
    for (const RouteEvent& event : sink->events) {
      if (event.id == id && !event.args.empty()) value = event.args[0].lVal;
    }
    return value;
  }
  // Deleting index 0 until the count is 0 needs no index arithmetic as the remaining figures move
  // down.
  void ClearPage() {
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
  }

  CEditSetup* setup_ = nullptr;
  // Index 0 holds m_tearContinue and index 1 m_tearRemain; TearDown reads them back by position.
  std::vector<int32_t> saved_;
};

TEST_F(CutModesTest, ALockedFigureShowsTheRefusedCursorAndAClickOnItBeeps) {
  const int line = Append(seltest::Locked(figtest::Line(0, 0, 2000, 0)));
  const Bytes before = PageRecords(page)[static_cast<size_t>(line)];
  CCutMode* mode = Start(CCutMode::kCutAtPointType);
  ASSERT_NE(mode, nullptr);
  mode->OnMouseMove(0, page, 1000, 0);
  EXPECT_EQ(activePane->GetCursorShape(), CCutMode::kRefusedCursor);
  // The beep counter is cumulative, so it is read before the click and compared as a difference.
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(Click(mode, 1000, 0), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(PageRecords(page), std::vector<Bytes>{before});
  // An unlocked line under the pointer shows the cut cursor.
  Append(figtest::Line(0, 500, 2000, 500));
  // y 500 is well away from the locked line at y 0, so the pointer hits only the unlocked one.
  mode->OnMouseMove(0, page, 1000, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CCutMode::kCutCursor);
}

// A special figure whose first child is a fill.
Bytes SpecialLedByFill(CDravDoc* doc) {
  Bytes group = seltest::Composite(
      doc->GetStore(), figures::kSpecialFigure,
      {figtest::FillOf(seltest::Polyline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 0}}, 1)),
       figtest::Line(0, 0, 2000, 2000)});
  // The finished group is loaded into a figure object because the attached block is set through
  // it. The block makes the record one that IsSpecialFigureWithParameters accepts, which the test
  // checks before it clicks.
  CCompositeFigure special;
  special.SetDocument(doc);
  EXPECT_TRUE(special.SetRecord(group.data()));
  const uint8_t block[16] = {1};
  EXPECT_TRUE(special.SetAttachedBlock1(block));
  const uint8_t* record = special.GetRecord();
  // The bytes are copied out while special still exists. The length is asked of the finished
  // record, not taken from group, which was built before the block was attached.
  return Bytes(record, record + figures::RecordByteSize(doc->GetStore(), record));
}

TEST_F(CutModesTest, AFillOrASpecialFigureLedByAFillRaises) {
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"fill", figtest::FillOf(seltest::Polyline({{0, 0}, {2000, 0}, {2000, 2000}, {0, 0}}, 1))},
      {"special figure led by a fill", SpecialLedByFill(doc)}};
  for (const auto& [name, record] : cases) {
    SCOPED_TRACE(name);
    ClearPage();
    Append(record);
    if (std::string(name) != "fill") {
      // Without this check the second case could pass as an ordinary composite and prove nothing
      // about special figures.
      ASSERT_TRUE(figures::IsSpecialFigureWithParameters(PageRecords(page)[0].data()));
    }
    for (int type : {CCutMode::kCutAtPointType, CCutMode::kCrossingsType}) {
      SCOPED_TRACE(type);
      CCutMode* mode = Start(type);
      // The point (1000, 0) lies on the triangle's edge from (0, 0) to (2000, 0), so the click
      // lands on the figure and does not miss it.
      EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, 1000, 0); }),
                static_cast<uint32_t>(CCutMode::kFillError));
    }
  }
}

TEST_F(CutModesTest, AClosedCircleIsCutBetweenTwoClicksOnIt) {
  // The mode has to outlive the cut, since its state and marker are read again after the second
  // click.
  setup_->m_tearContinue = 1;
  Append(figtest::Ellipse(0, 0, 1000, 1000));
  // A second figure gives the test a place to click that is on a figure but not on the circle.
  const int line = Append(figtest::Line(3000, 0, 5000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  auto* mode = dynamic_cast<CCutAtPointMode*>(Start(CCutMode::kCutAtPointType));
  ASSERT_NE(mode, nullptr);
  // The first click only marks its point.
  EXPECT_EQ(Click(mode, 1000, 0), 1);
  EXPECT_EQ(mode->GetCutState(), CCutAtPointMode::kFirstPlaced);
  EXPECT_NE(mode->GetMarker(), nullptr);
  EXPECT_EQ(PageRecords(page), before);
  // The same point again, and another figure, beep and keep the mark.
  for (const FDMPOINT at : {FDMPOINT{1000, 0}, FDMPOINT{4000, 0}}) {
    SCOPED_TRACE(at.x);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(Click(mode, at.x, at.y), 0);
    EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
    EXPECT_EQ(mode->GetCutState(), CCutAtPointMode::kFirstPlaced);
    EXPECT_NE(mode->GetMarker(), nullptr);
    EXPECT_EQ(PageRecords(page), before);
  }
  // Elsewhere on the circle: cut between the two points.
  EXPECT_EQ(Click(mode, -1000, 0), 1);
  EXPECT_EQ(mode->GetCutState(), CCutAtPointMode::kReady);
  EXPECT_EQ(mode->GetMarker(), nullptr);
  const std::vector<Bytes> after = PageRecords(page);
  // Two arcs and the untouched line.
  ASSERT_EQ(after.size(), 3u);
  // The pieces take the circle's place; the line stays as it was.
  EXPECT_EQ(after.back(), before[static_cast<size_t>(line)]);
  int arcs = 0;
  for (const Bytes& record : after) {
    if (figures::RecordKindOf(record.data()) != shared::FigureKind::Circle) continue;
    ++arcs;
    // The angles are unsigned 16-bit values widened to int, so an arc that passes angle zero gives
    // a negative span. An arc from a half turn to 0 gives minus a half turn; adding a full turn
    // before the remainder brings it back to plus a half turn.
    const int span = shared::ReadU16LE(record.data() + figures::kArcEndAt) -
                     shared::ReadU16LE(record.data() + figures::kArcStartAt);
    // Two half circles between (1000, 0) and (-1000, 0).
    EXPECT_EQ((span + shared::kFullTurn) % shared::kFullTurn, shared::kHalfTurn);
  }
  EXPECT_EQ(arcs, 2);
  // One undo step gives the circle back.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(CutModesTest, TearContinueOffReturnsToTheSelectModeAfterOneCutOnKeepsTheMode) {
  for (int32_t keep : {0, 1}) {
    SCOPED_TRACE(keep);
    setup_->m_tearContinue = keep;
    ClearPage();
    Append(figtest::Line(0, 0, 2000, 0));
    CCutMode* mode = Start(CCutMode::kCutAtPointType);
    // Emptied after the mode has started, so that only commands posted by the click are looked at.
    TakeViewCommands();
    EXPECT_EQ(Click(mode, 1000, 0), 1);
    // The cut itself must happen under both settings; only what follows it differs.
    EXPECT_EQ(doc->GetFigureCount(page), 2);
    const std::vector<WPARAM> commands = TakeViewCommands();
    // The return to the select mode is a posted command. The test reads it off the queue without
    // dispatching it, so it checks the request and not the mode change.
    const bool back = std::find(commands.begin(), commands.end(),
                                WPARAM{CCutMode::kReturnToSelectMode}) != commands.end();
    EXPECT_EQ(back, keep == 0);
  }
}

TEST_F(CutModesTest, TheNumbersStartTheirCutModesWithTheirDeleteFlagsAndUpdateCodes) {
  struct Case {
    int16_t number;
    int type;
    int deletes;
    uint32_t prohibited;  // 0: none of the two codes
    LONG guidance;
    LONG operationGuidance;
  };
  // Numbers that share guidance differ in the delete flag: 6046 and 6048 both show 10, but only
  // 6048 deletes and so prohibits kDeletingCutUpdate. 6045 is the one row that prohibits
  // kCutAtPointUpdate.
  const Case cases[] = {{6046, 83, 0, 0, 10, 0},
                        {6048, 106, 1, CCutMode::kDeletingCutUpdate, 10, 0},
                        {6047, 84, 0, 0, 6, 22},
                        {6058, 107, 1, CCutMode::kDeletingCutUpdate, 6, 22},
                        {6045, 82, 0, CCutMode::kCutAtPointUpdate, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // LastArg searches every recorded event, so an operation guidance of 22 from an earlier row
    // must not still be there for a later one.
    sink->Clear();
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(c.number)}, &ignored),
              0);
    EXPECT_EQ(doc->GetInputModeType(), c.type);
    auto* mode = dynamic_cast<CCutMode*>(doc->GetCurrentMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetDeleteFlag(), c.deletes);
    EXPECT_EQ(LastArg(kGuidanceEvent), c.guidance);
    // LastArg gives -1 when nothing was fired, so an expected 0 means the event did come, with the
    // argument 0.
    EXPECT_EQ(LastArg(kOperationGuidanceEvent), c.operationGuidance);
    for (uint32_t code : {CCutMode::kCutAtPointUpdate, CCutMode::kDeletingCutUpdate}) {
      // Both codes are checked in each row, so a mode that prohibits the wrong one fails as well.
      // In a row with 0 neither may be prohibited.
      EXPECT_EQ(Prohibited(code), code == c.prohibited) << std::hex << code;
    }
    // The code goes with the mode.
    ASSERT_EQ(doc->SetInputMode(1), 1);
    if (c.prohibited) EXPECT_FALSE(Prohibited(c.prohibited));
  }
}

TEST_F(CutModesTest, ARectangleClickWithoutADragKeepsTheBandAndTheNextClickSetsTheOtherCorner) {
  setup_->m_tearContinue = 1;
  Append(figtest::Line(0, 0, 3000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  auto* mode = dynamic_cast<CCutByRectangleMode*>(Start(CCutMode::kRectangleDeleteType));
  ASSERT_NE(mode, nullptr);
  // The button is already up again after this click, yet the band stays in kDragging and waits for
  // the other corner.
  EXPECT_EQ(Click(mode, 1000, -500), 1);
  EXPECT_EQ(mode->GetBandState(), CCutByRectangleMode::kDragging);
  EXPECT_EQ(PageRecords(page), before);
  // The move carries no button flag: the band follows the pointer between the two clicks.
  mode->OnMouseMove(0, page, 2000, 500);
  Click(mode, 2000, 500);
  EXPECT_EQ(mode->GetBandState(), CCutByRectangleMode::kReady);
  // The part inside the rectangle is thrown away: the line keeps its two
  // outer parts.
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 2u);
  for (const Bytes& piece : after) {
    ASSERT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Line);
    const int32_t x1 = shared::ReadI32LE(piece.data() + figures::kLineFirstAt);
    const int32_t x2 = shared::ReadI32LE(piece.data() + figures::kLineSecondAt);
    // The order of the two pieces is left open, but each must still run from its smaller x to its
    // larger one.
    EXPECT_TRUE((x1 == 0 && x2 == 1000) || (x1 == 2000 && x2 == 3000)) << x1 << " " << x2;
  }
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Type 84 keeps the piece inside the rectangle: appended after the pieces
// that take the figure's place.
TEST_F(CutModesTest, TheKeepingRectangleCutAppendsThePieceInside) {
  setup_->m_tearContinue = 1;
  // With m_tearRemain on, the cut figure could stay whole beside the piece; off, its outer parts
  // replace it.
  setup_->m_tearRemain = 0;
  Append(figtest::Line(0, 0, 3000, 0));
  auto* mode = dynamic_cast<CCutByRectangleMode*>(Start(CCutMode::kRectangleType));
  ASSERT_NE(mode, nullptr);
  // A true drag this time: the button is held during the move and released at the opposite corner,
  // so one press and one release make the cut.
  mode->OnLButtonDown(kLeft, page, 1000, -500);
  mode->OnMouseMove(kLeft, page, 2000, 500);
  mode->OnLButtonUp(0, page, 2000, 500);
  std::vector<std::pair<int32_t, int32_t>> pieces;
  for (const Bytes& piece : PageRecords(page)) {
    pieces.emplace_back(shared::ReadI32LE(piece.data() + figures::kLineFirstAt),
                        shared::ReadI32LE(piece.data() + figures::kLineSecondAt));
  }
  ASSERT_EQ(pieces.size(), 3u);
  // Only the position of the inner piece is fixed. It is checked at the back and removed, and the
  // two outer pieces are sorted because their order is open.
  EXPECT_EQ(pieces.back(), std::make_pair(1000, 2000));
  pieces.pop_back();
  std::sort(pieces.begin(), pieces.end());
  EXPECT_EQ(pieces, (std::vector<std::pair<int32_t, int32_t>>{{0, 1000}, {2000, 3000}}));
}

// Shift makes the band a square on the start corner: its longer side wins.
TEST_F(CutModesTest, ShiftMakesTheRectangleASquare) {
  setup_->m_tearContinue = 1;
  struct Case {
    const char* name;
    UINT keys;
    int32_t right;
  };
  // The pointer goes from (1000, -500) to (1600, 300), a band 600 wide and 800 high. Free, its
  // right edge is at 1600; as a square the width grows to 800, which puts the edge at 1000 + 800 =
  // 1800. The line at y 0 lies inside the band's height in both cases.
  for (const Case& c : {Case{"free", 0, 1600}, Case{"square", MK_SHIFT, 1800}}) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(figtest::Line(0, 0, 3000, 0));
    auto* mode = dynamic_cast<CCutByRectangleMode*>(Start(CCutMode::kRectangleDeleteType));
    ASSERT_NE(mode, nullptr);
    mode->OnLButtonDown(kLeft, page, 1000, -500);
    mode->OnMouseMove(kLeft | c.keys, page, 1600, 300);
    mode->OnLButtonUp(c.keys, page, 1600, 300);
    std::vector<std::pair<int32_t, int32_t>> pieces;
    for (const Bytes& piece : PageRecords(page)) {
      pieces.emplace_back(shared::ReadI32LE(piece.data() + figures::kLineFirstAt),
                          shared::ReadI32LE(piece.data() + figures::kLineSecondAt));
    }
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<std::pair<int32_t, int32_t>>{{0, 1000}, {c.right, 3000}}));
  }
}

// Every cut mode offers menu 324 where the menu key was pressed.
TEST_F(CutModesTest, TheContextMenuIs324) {
  for (int type :
       {CCutMode::kCutAtPointType, CCutMode::kCrossingsType, CCutMode::kCrossingsDeleteType,
        CCutMode::kRectangleType, CCutMode::kRectangleDeleteType}) {
    SCOPED_TRACE(type);
    CCutMode* mode = Start(type);
    ASSERT_NE(mode, nullptr);
    // Earlier events are dropped so that the count of 1 belongs to this call. The menu event must
    // also be the last one fired, as it is read from the back.
    sink->Clear();
    EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
    ASSERT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
    const RouteEvent& event = sink->events.back();
    ASSERT_EQ(event.args.size(), 4u);
    EXPECT_EQ(event.args[0].lVal, 324);
    EXPECT_EQ(event.args[1].lVal, 40);
    EXPECT_EQ(event.args[2].lVal, 50);
    EXPECT_EQ(event.args[3].lVal, 1);
  }
}

TEST_F(CutModesTest, CuttingAtTheCrossingsTakesTheStretchBetweenTheCrossingsNextToTheClick) {
  setup_->m_tearContinue = 1;
  setup_->m_tearRemain = 0;
  Append(figtest::Line(0, 0, 3000, 0));
  Append(figtest::Line(1000, -500, 1000, 500));
  Append(figtest::Line(2000, -500, 2000, 500));
  CCutMode* mode = Start(CCutMode::kCrossingsDeleteType);
  // The click is three units off the line at y 0 and between the crossings at x 1000 and 2000, so
  // that is the stretch removed.
  EXPECT_EQ(Click(mode, 1500, 3), 1);
  // Thrown away: the line keeps its parts outside the two crossings.
  int pieces = 0;
  for (const Bytes& record : PageRecords(page)) {
    const int32_t y1 = shared::ReadI32LE(record.data() + figures::kLineFirstAt + 4);
    const int32_t y2 = shared::ReadI32LE(record.data() + figures::kLineSecondAt + 4);
    // The upright lines run from y -500 to 500, so both ends at y 0 single out the pieces of the
    // line that was clicked.
    if (y1 != 0 || y2 != 0) continue;
    ++pieces;
    const int32_t x1 = shared::ReadI32LE(record.data() + figures::kLineFirstAt);
    const int32_t x2 = shared::ReadI32LE(record.data() + figures::kLineSecondAt);
    EXPECT_TRUE((x1 == 0 && x2 == 1000) || (x1 == 2000 && x2 == 3000)) << x1 << " " << x2;
  }
  EXPECT_EQ(pieces, 2);
}

TEST_F(CutModesTest, InACompositeThePointGoesOntoTheChildClickedAndThatChildIsCut) {
  setup_->m_tearContinue = 1;
  const int group = Append(seltest::Composite(
      doc->GetStore(), 0, {figtest::Line(0, 0, 2000, 0), figtest::Line(0, 1000, 2000, 1000)}));
  CCutMode* mode = Start(CCutMode::kCutAtPointType);
  // Three units off the second line: the cut point lies on it.
  EXPECT_EQ(Click(mode, 800, 1003), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 1u);
  const Bytes& composite = after[static_cast<size_t>(group)];
  // The composite stays a single figure on the page. Its clicked child becomes two, and with the
  // untouched child that makes three.
  ASSERT_EQ(ContainerChildCount(composite.data()), 3);
  std::vector<std::vector<int32_t>> lines;
  for (int i = 0; i < 3; ++i) {
    std::vector<uint8_t> child;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), composite.data(), i, &child));
    std::vector<int32_t> ends;
    // Sixteen bytes hold four 32-bit values, x and y of the first end and then of the second. This
    // relies on the second end directly following the first in the record.
    for (int at = figures::kLineFirstAt; at < figures::kLineFirstAt + 16; at += 4) {
      ends.push_back(shared::ReadI32LE(child.data() + at));
    }
    lines.push_back(ends);
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::vector<int32_t>>{
                       {0, 0, 2000, 0}, {0, 1000, 800, 1000}, {800, 1000, 2000, 1000}}));
}

TEST_F(CutModesTest, ACutThatFailsEmptiesTheSelectionTellsTheHostAndLeaves) {
  setup_->m_tearContinue = 0;
  // Host notices are turned on for this test, and TearDown turns them off again.
  SetHostNotifyMode(true);
  // Nothing crosses a lone line.
  Append(figtest::Line(0, 0, 3000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  CCutMode* mode = Start(CCutMode::kCrossingsType);
  TakeViewCommands();
  MSG msg{};
  // Notices from the setup steps are discarded, so that what is collected later comes from the
  // click.
  while (PeekMessageW(&msg, view->m_hWnd, kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE)) {
  }
  // Any nonzero code will do here; the test is about what the failure leaves behind, not which
  // error it is.
  EXPECT_NE(seltest::RaisedCode([&] { Click(mode, 1500, 3); }), 0u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_TRUE(Current().empty());
  std::vector<LPARAM> notices;
  while (PeekMessageW(&msg, view->m_hWnd, kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE)) {
    notices.push_back(msg.lParam);
  }
  // Exactly one notice is expected, with lParam 1.
  EXPECT_EQ(notices, std::vector<LPARAM>{1});
  const std::vector<WPARAM> commands = TakeViewCommands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), WPARAM{CCutMode::kReturnToSelectMode}),
            commands.end());
}

TEST_F(CutModesTest, TearRemainKeepsTheFigureWholeBesideTheStretchCutOut) {
  setup_->m_tearContinue = 1;
  setup_->m_tearRemain = 1;
  const int line = Append(figtest::Line(0, 0, 3000, 0));
  Append(figtest::Line(1000, -500, 1000, 500));
  Append(figtest::Line(2000, -500, 2000, 500));
  const Bytes whole = PageRecords(page)[static_cast<size_t>(line)];
  CCutMode* mode = Start(CCutMode::kCrossingsType);
  EXPECT_EQ(mode->GetDeleteFlag(), 0);
  EXPECT_EQ(Click(mode, 1500, 3), 1);
  const std::vector<Bytes> after = PageRecords(page);
  // The three lines drawn at the start plus the stretch. Nothing was replaced, so the line keeps
  // its index and its bytes, and the stretch comes last.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[static_cast<size_t>(line)], whole);
  const Bytes& stretch = after.back();
  EXPECT_EQ(shared::ReadI32LE(stretch.data() + figures::kLineFirstAt), 1000);
  EXPECT_EQ(shared::ReadI32LE(stretch.data() + figures::kLineSecondAt), 2000);
}

}  // namespace
