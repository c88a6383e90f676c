// The icon-pattern edit control on its road: the icon editing dialog made
// from its template, with the user's mouse fed to the pattern control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BWIconPatternEdit10.h"
#include "BxDialog.h"
#include "BxDlgItem.h"
#include "ControlTestSupport.h"
#include "IconEditDialog.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Window.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"
#include "zidu/PropExchange.h"

namespace {

// Builds the icon editing dialog afresh for each test, plays mouse input to its pattern control
// and checks what came of it. Input enters at screen points worked out from cells and is pumped
// through to the control. The result is read back from the live pattern's colour and state arrays,
// the undo copy and the events the dialog records. The fixture shows and paints the control before
// a test body starts, because the pattern is expected from the first paint. That setup already
// fires events, so tests that compare event lists clear the record just before the action.
constexpr UINT kIconEditDialog = 31048;
constexpr UINT kPatternControl = 4175;
constexpr int kCells = 24;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// A COLORREF holds red in its lowest byte, so red is 0x0000FF and not 0xFF0000.
constexpr COLORREF kRed = 0x0000FF;

// One fired event, with its arguments in declared order. The defaulted equality compares the id
// and the whole argument list, which lets the tests count events and compare complete sequences.
struct Event {
  DISPID id;
  std::vector<LONG> args;  // BOOL arguments as 0 or 1
  bool operator==(const Event&) const = default;
};

// GoogleTest finds this operator through the namespace of Event and uses it to print readable
// events when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Event& e) {
  out << e.id << "(";
  for (LONG a : e.args) out << a << " ";
  return out << ")";
}

// The dialog, keeping the events its pattern control fires.
class IconEditDialog : public core::CIconEditDialog {
 public:
  // Events in the order they were fired. Nothing here empties the list by itself, so it also holds
  // what SetUp caused until a test clears it.
  std::vector<Event> events;

  // Records the pattern control's events and answers TRUE, so the base class never sees them.
  // Everything else still goes to the base class.
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    if (code != CN_EVENT || id != kPatternControl) {
      return core::CIconEditDialog::OnCmdMsg(id, code, extra, handlerInfo);
    }
    auto* event = static_cast<AFX_EVENT*>(extra);
    Event seen{event->m_dispid, {}};
    DISPPARAMS* p = event->m_pDispParams;
    // DISPPARAMS stores arguments last to first, so counting down restores the declared order:
    // with four arguments the indexes are 3, 2, 1, 0. Testing before the decrement lets the
    // unsigned index stop at 0 without wrapping.
    for (UINT i = p->cArgs; i-- > 0;) {
      const VARIANT& v = p->rgvarg[i];
      if (v.vt == VT_BOOL) {
        // VARIANT_TRUE is -1, so it is turned into 1 to match the expected lists.
        seen.args.push_back(v.boolVal ? 1 : 0);
      } else if (v.vt == VT_I2) {
        seen.args.push_back(v.iVal);
      } else {
        // Everything that is neither BOOL nor short is read as a 32-bit value. An event with a
        // wider or by-reference argument would need a branch of its own.
        seen.args.push_back(v.lVal);
      }
    }
    events.push_back(seen);
    return TRUE;
  }
  // The events other than the cell reports (10) and the stock MouseDown.
  std::vector<Event> Changes() const {
    std::vector<Event> changes;
    for (const Event& e : events) {
      if (e.id != kIconEventCell && e.id != DISPID_MOUSEDOWN) changes.push_back(e);
    }
    return changes;
  }
};

class IconPatternEditRoad : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    // The restore is registered before the handle changes, so an ASSERT that leaves SetUp early
    // still has it queued.
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    // The dialog template is looked up through the resource handle, which must therefore name the
    // test program's own module before the dialog is created.
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(dialog_.CreateFromTemplate(kIconEditDialog, nullptr));
    control_ = GetDlgItem(dialog_.GetSafeHwnd(), kPatternControl);
    ASSERT_NE(control_, nullptr);
    IBxCtrl* part = FindNativeControl(control_);
    ASSERT_NE(part, nullptr);
    // The cast gives null if the dialog item holds another class of control, and the ASSERT then
    // stops the test before its body runs.
    edit_ = dynamic_cast<CBxIconPatternEdit*>(part->Control());
    ASSERT_NE(edit_, nullptr);
    RECT window{};
    GetWindowRect(control_, &window);
    // Measured before the window is shown, because the control resizes itself to whole cells and
    // the first test needs the size the template gave it.
    madeWidth_ = window.right - window.left;
    madeHeight_ = window.bottom - window.top;
    ShowWindow(dialog_.GetSafeHwnd(), SW_SHOW);
    UpdateWindow(control_);
    controltest::Pump();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no window to destroy.
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
  }

  // A failed ASSERT in a void helper ends only the helper. The test body goes on with the old
  // setting, so the first reported failure is the one to look at.
  void Set(DISPID id, LONG value) {
    ASSERT_EQ(edit_->StockPart().SetProperty(id, VT_I4, value), S_OK);
  }
  // The screen point at the centre of a cell (cells may lie outside).
  POINT CellPoint(int column, int row) const {
    // The window is measured on each call, since the control's size after its first paint differs
    // from the template's. The step includes the border of 2: with 10-pixel cells the window is
    // 242 wide, the step about 10.08, and column 23 lands at 236, still within its cell. Column -4
    // gives -35, left of the window.
    RECT window{};
    GetWindowRect(control_, &window);
    const double width = static_cast<double>(window.right - window.left) / kCells;
    const double height = static_cast<double>(window.bottom - window.top) / kCells;
    return POINT{window.left + static_cast<LONG>((column + 0.5) * width),
                 window.top + static_cast<LONG>((row + 0.5) * height)};
  }
  void MoveTo(POINT screen) {
    // Pumping after the move lets the control handle it before the next step or check.
    BwFeedMouseMove(screen.x, screen.y);
    controltest::Pump();
  }
  // Takes no position: the button acts where the last MoveTo left the mouse, so a move has to come
  // first.
  void Button(BYTE button, bool down) {
    BwFeedMouseButton(button, down);
    controltest::Pump();
  }
  // A press at the first cell, moves through the others and a release at
  // the last; then the user lets go of the mouse for a moment.
  void Drag(BYTE button, const std::vector<POINT>& cells) {
    // The list must not be empty, because front() of an empty vector is undefined.
    MoveTo(CellPoint(cells.front().x, cells.front().y));
    Button(button, true);
    // One move is fed for each listed cell and nothing in between, so a pencil test that wants an
    // unbroken stroke lists neighbouring cells.
    for (size_t i = 1; i < cells.size(); ++i) MoveTo(CellPoint(cells[i].x, cells[i].y));
    Button(button, false);
    BwResetInput();
  }
  // With a single cell the loop in Drag does not run, so the press and the release fall on the
  // same point.
  void Click(BYTE button, int column, int row) { Drag(button, {POINT{column, row}}); }

  COLORREF ColorAt(int column, int row) const {
    // Cells are stored row by row: column 3 of row 4 is at 4 * 24 + 3 = 99. There is no range
    // check, so both numbers must lie in 0 to 23.
    return edit_->Pattern()->colors[static_cast<size_t>(row * kCells + column)];
  }
  LONG StateAt(int column, int row) const {
    // Same index as the colours; 1 means opaque and 0 transparent.
    return edit_->Pattern()->states[static_cast<size_t>(row * kCells + column)];
  }
  // The cells as text: '#' opaque in the colour, 't' transparent, '.' any
  // other.
  std::vector<std::string> Cells(COLORREF ink) const {
    std::vector<std::string> rows;
    for (int row = 0; row < kCells; ++row) {
      std::string line;
      for (int column = 0; column < kCells; ++column) {
        // The state is tested before the colour, because a transparent cell still has a stored
        // colour that may equal the ink.
        line += StateAt(column, row) == 0 ? 't' : ColorAt(column, row) == ink ? '#' : '.';
      }
      rows.push_back(line);
    }
    return rows;
  }

  // Declared before the dialog so that it is destroyed after it, as members go in reverse order.
  testsupport::ProcessStateGuard guard_;
  IconEditDialog dialog_;
  HWND control_ = nullptr;
  // Points into the control living in the dialog's window, so it must not be used once the dialog
  // is destroyed.
  CBxIconPatternEdit* edit_ = nullptr;
  LONG madeWidth_ = 0;
  LONG madeHeight_ = 0;
};

TEST_F(IconPatternEditRoad, TheFirstPaintMakesThePatternAndSquareCells) {
  // 116 x 128 dialog units do not divide into 24 cells with the border of
  // 2: the larger cell size wins.
  ASSERT_TRUE((madeWidth_ - 2) % kCells != 0 || (madeHeight_ - 2) % kCells != 0);
  // Whole cells are counted after taking off the border. A 250 x 230 window would give 248 / 24 =
  // 10 and 228 / 24 = 9, so the size is 10 and the window becomes 242 x 242: narrower but taller
  // than it was made.
  const LONG size = std::max((madeWidth_ - 2) / kCells, (madeHeight_ - 2) / kCells);
  RECT window{};
  GetWindowRect(control_, &window);
  EXPECT_EQ(window.right - window.left, size * kCells + 2);
  EXPECT_EQ(window.bottom - window.top, size * kCells + 2);
  // This event was fired during SetUp, which is why this test does not clear the record first.
  EXPECT_EQ(std::count(dialog_.events.begin(), dialog_.events.end(), Event{kIconEventResized, {}}),
            1);
  ASSERT_NE(edit_->Pattern(), nullptr);
  ASSERT_NE(edit_->LayerPattern(), nullptr);
  ASSERT_NE(edit_->UndoPattern(), nullptr);
  EXPECT_EQ(edit_->Pattern()->colors.size(), 576u);
  // The layer pattern holds three times the cells of the 24 x 24 pattern, 1728 entries.
  EXPECT_EQ(edit_->LayerPattern()->colors.size(), 3u * 576u);
  // A new pattern is opaque everywhere, and the next check finds it white everywhere.
  EXPECT_EQ(std::count(edit_->Pattern()->states.begin(), edit_->Pattern()->states.end(), 1), 576);
  EXPECT_EQ(std::count(edit_->Pattern()->colors.begin(), edit_->Pattern()->colors.end(), kWhite),
            576);
  // The input method is detached from the control when it is made.
  EXPECT_TRUE(BwZemaIsDetached(control_));
}

TEST_F(IconPatternEditRoad, APencilClickPaintsTheCellOrMakesItTransparent) {
  dialog_.events.clear();
  Click(VK_LBUTTON, 3, 4);
  EXPECT_EQ(StateAt(3, 4), 1);
  EXPECT_EQ(ColorAt(3, 4), kBlack);
  // Has to be an ASSERT, since the lines below index up to the fourth event.
  ASSERT_GE(dialog_.events.size(), 4u);
  // The cell report counts from 1 and the pencil event from 0, so the same cell is (4, 5) here and
  // (3, 4) two lines down.
  EXPECT_EQ(dialog_.events[0], (Event{kIconEventCell, {4, 5}}));
  EXPECT_EQ(dialog_.events[1], (Event{kIconEventUndoSnapshot, {1}}));
  // Arguments are column, row, colour and state: black is 0, opaque is 1.
  EXPECT_EQ(dialog_.events[2], (Event{kIconEventPencil, {3, 4, 0, 1}}));
  EXPECT_EQ(dialog_.events[3].id, DISPID_MOUSEDOWN);
  EXPECT_EQ(dialog_.events[3].args[0], 1);
  // The snapshot holds the pattern as it was before the click.
  EXPECT_EQ(edit_->UndoPattern()->colors[4 * kCells + 3], kWhite);

  Set(kIconEditLeftErase, 1);
  dialog_.events.clear();
  Click(VK_LBUTTON, 5, 6);
  EXPECT_EQ(StateAt(5, 6), 0);
  // The cell was white before, so the 0 shows that erasing with the pencil writes the colour as
  // well as the state.
  EXPECT_EQ(ColorAt(5, 6), 0u);
  EXPECT_EQ(dialog_.Changes(),
            (std::vector<Event>{{kIconEventUndoSnapshot, {1}}, {kIconEventPencil, {5, 6, 0, 0}}}));
}

// The dialog's tool buttons choose the control's tool, its erase boxes
// whether a mouse button erases; the pencil is chosen and nothing erases
// when the dialog opens.
TEST_F(IconPatternEditRoad, TheToolButtonsChooseTheToolAndTheEraseBoxesErase) {
  // Walks the ids from the first tool button to the right erase box and expects just the first of
  // them to be checked.
  for (UINT id = core::kIconToolButtonFirst; id <= core::kIconRightEraseButton; ++id) {
    EXPECT_EQ(dialog_.IsChecked(id), id == core::kIconToolButtonFirst) << id;
  }
  // Clicks the middle of a dialog button with fed mouse input, so the dialog's own handling is
  // exercised and not a setter. A failed ASSERT returns from the lambda only.
  const auto press = [&](UINT id) {
    CBxDlgItem* button = dialog_.FindItem(id);
    ASSERT_NE(button, nullptr) << id;
    RECT r{};
    button->GetWindowRect(&r);
    MoveTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Button(VK_LBUTTON, true);
    Button(VK_LBUTTON, false);
    BwResetInput();
  };
  // Each tool button in turn; the last one pressed is the only one checked.
  for (UINT tool = 0; tool < core::kIconToolButtonCount; ++tool) {
    press(core::kIconToolButtonFirst + tool);
    // A button's offset from the first tool id is the tool's number, so the button ids must stay
    // in the order of the tool constants.
    EXPECT_EQ(edit_->Tool(), static_cast<LONG>(tool));
  }
  press(core::kIconToolButtonFirst + kIconToolLine);
  EXPECT_EQ(edit_->Tool(), kIconToolLine);
  EXPECT_FALSE(dialog_.IsChecked(core::kIconToolButtonFirst));
  EXPECT_TRUE(dialog_.IsChecked(core::kIconToolButtonFirst + kIconToolLine));
  Drag(VK_LBUTTON, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  // The fifth cell stays '.', so the line ends at the release cell.
  EXPECT_EQ(Cells(kBlack)[0].substr(0, 5), "####.");
  // The left erase box: the left button's pencil makes cells transparent;
  // the right one still paints.
  press(core::kIconToolButtonFirst + kIconToolPencil);
  press(core::kIconLeftEraseButton);
  EXPECT_TRUE(dialog_.IsChecked(core::kIconLeftEraseButton));
  // This cell is black from the line above, so the change to transparent can be seen.
  Click(VK_LBUTTON, 1, 0);
  EXPECT_EQ(StateAt(1, 0), 0);
  Click(VK_RBUTTON, 8, 8);
  EXPECT_EQ(StateAt(8, 8), 1);
  // White is the right button's colour here, and the cell was white already: the check shows that
  // the left erase box does not reach the right button.
  EXPECT_EQ(ColorAt(8, 8), kWhite);
  press(core::kIconRightEraseButton);
  Click(VK_RBUTTON, 8, 8);
  EXPECT_EQ(StateAt(8, 8), 0);
  // Cleared again, the left button paints.
  press(core::kIconLeftEraseButton);
  Click(VK_LBUTTON, 1, 0);
  EXPECT_EQ(StateAt(1, 0), 1);
  EXPECT_EQ(ColorAt(1, 0), kBlack);
}

TEST_F(IconPatternEditRoad, APencilDragPaintsEveryCellItCrossesWithTheButtonsColour) {
  Set(kIconEditRightColor, static_cast<LONG>(kRed));
  dialog_.events.clear();
  Drag(VK_RBUTTON, {{1, 1}, {2, 1}, {3, 1}});
  for (int column = 1; column <= 3; ++column) EXPECT_EQ(ColorAt(column, 1), kRed) << column;
  // One snapshot comes before the whole stroke, while each crossed cell gets a pencil event of its
  // own.
  EXPECT_EQ(dialog_.Changes(),
            (std::vector<Event>{{kIconEventUndoSnapshot, {1}},
                                {kIconEventPencil, {1, 1, static_cast<LONG>(kRed), 1}},
                                {kIconEventPencil, {2, 1, static_cast<LONG>(kRed), 1}},
                                {kIconEventPencil, {3, 1, static_cast<LONG>(kRed), 1}}}));
  // The right button fires no stock MouseDown.
  for (const Event& e : dialog_.events) EXPECT_NE(e.id, DISPID_MOUSEDOWN);
}

TEST_F(IconPatternEditRoad, ALineFromCornerToCornerSetsTheWholeDiagonal) {
  Set(kIconEditTool, kIconToolLine);
  // Copied by value, because Pattern() points at the live pattern that the drag is about to
  // change.
  const IconPattern before = *edit_->Pattern();
  dialog_.events.clear();
  Drag(VK_LBUTTON, {{0, 0}, {5, 5}, {12, 12}, {23, 23}});
  std::vector<std::string> expected(kCells, std::string(kCells, '.'));
  for (int i = 0; i < kCells; ++i) expected[static_cast<size_t>(i)][static_cast<size_t>(i)] = '#';
  EXPECT_EQ(Cells(kBlack), expected);
  // The stops at (5, 5) and (12, 12) fire nothing of their own. One line event gives both ends,
  // then the colour and the state.
  EXPECT_EQ(dialog_.Changes(), (std::vector<Event>{{kIconEventUndoSnapshot, {1}},
                                                   {kIconEventLine, {0, 0, 23, 23, 0, 1}}}));
  EXPECT_EQ(*edit_->UndoPattern(), before);
  // The mouse capture taken for the drag must be given up at the release.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(IconPatternEditRoad, AFloodFillFillsTheConnectedTransparentCellsAndStopsAtOpaqueOnes) {
  // A transparent block from (2, 2) to (6, 6), split by a black wall at
  // column 4.
  Set(kIconEditTool, kIconToolFilledRectangle);
  Set(kIconEditLeftErase, 1);
  // With left erase on, the filled rectangle makes its 5 x 5 cells transparent instead of painting
  // them.
  Drag(VK_LBUTTON, {{2, 2}, {6, 6}});
  Set(kIconEditTool, kIconToolPencil);
  Set(kIconEditLeftErase, 0);
  // The wall spans rows 2 to 6, the block's full height. A gap in it would let the fill through to
  // columns 5 and 6.
  Drag(VK_LBUTTON, {{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}});
  Set(kIconEditTool, kIconToolFloodFill);
  Set(kIconEditLeftColor, static_cast<LONG>(kRed));
  dialog_.events.clear();
  Click(VK_LBUTTON, 3, 3);
  const std::vector<std::string> cells = Cells(kRed);
  for (int row = 0; row < kCells; ++row) {
    std::string expected(kCells, '.');
    // Read from column 2: two red cells, the black wall shown as '.', and two cells still
    // transparent beyond it. The cells outside the block stay '.' because they are opaque.
    if (row >= 2 && row <= 6) expected.replace(2, 5, "##.tt");
    EXPECT_EQ(cells[static_cast<size_t>(row)], expected) << row;
  }
  EXPECT_EQ(ColorAt(4, 4), kBlack);
  EXPECT_EQ(dialog_.Changes(),
            (std::vector<Event>{{kIconEventUndoSnapshot, {1}},
                                {kIconEventFilled, {3, 3, static_cast<LONG>(kRed), 1}}}));
}

TEST_F(IconPatternEditRoad, AReplacementChangesEveryCellOfTheOldColourAndState) {
  Set(kIconEditLeftColor, static_cast<LONG>(kRed));
  // Two red cells far apart, so that a replacement limited to connected cells would miss one of
  // them.
  Click(VK_LBUTTON, 0, 0);
  Click(VK_LBUTTON, 20, 20);
  Set(kIconEditTool, kIconToolReplace);
  Set(kIconEditRightErase, 1);
  dialog_.events.clear();
  Click(VK_RBUTTON, 20, 20);  // red cells become transparent, colours kept
  EXPECT_EQ(StateAt(0, 0), 0);
  EXPECT_EQ(ColorAt(0, 0), kRed);
  EXPECT_EQ(StateAt(20, 20), 0);
  EXPECT_EQ(StateAt(1, 0), 1);
  // Arguments are the old colour and state, then the new ones. White is reported as the new colour
  // although the cells keep their red, as checked above.
  EXPECT_EQ(dialog_.Changes(),
            (std::vector<Event>{
                {kIconEventUndoSnapshot, {1}},
                {kIconEventReplaced, {static_cast<LONG>(kRed), 1, static_cast<LONG>(kWhite), 0}}}));
  // Transparent cells take the new colour when they become opaque.
  Set(kIconEditLeftColor, 0x00A000);
  // Left erase is off, so a click on one transparent red cell turns both such cells opaque: (20,
  // 20) changes without being clicked.
  Click(VK_LBUTTON, 0, 0);
  EXPECT_EQ(StateAt(20, 20), 1);
  EXPECT_EQ(ColorAt(20, 20), 0x00A000u);
  // 576 cells less the two that were replaced.
  EXPECT_EQ(std::count(edit_->Pattern()->colors.begin(), edit_->Pattern()->colors.end(), kWhite),
            574);
}

TEST_F(IconPatternEditRoad, ARightPressDuringALeftLineCancelsIt) {
  Set(kIconEditTool, kIconToolLine);
  const IconPattern before = *edit_->Pattern();
  dialog_.events.clear();
  MoveTo(CellPoint(2, 2));
  Button(VK_LBUTTON, true);
  MoveTo(CellPoint(10, 10));
  // The capture shows that the line is really under way before the right press comes.
  EXPECT_EQ(GetCapture(), control_);
  Button(VK_RBUTTON, true);
  EXPECT_EQ(GetCapture(), nullptr);
  // Both buttons are still down after the cancel, and neither release may finish the line or start
  // something new.
  Button(VK_RBUTTON, false);
  Button(VK_LBUTTON, false);
  EXPECT_EQ(*edit_->Pattern(), before);
  // Even the snapshot event is absent, so for a line it is fired when the drag is completed and
  // not at the press.
  EXPECT_TRUE(dialog_.Changes().empty());
}

TEST_F(IconPatternEditRoad, ARectangleWithTheRightButtonReportsItsEraseState) {
  Set(kIconEditTool, kIconToolRectangle);
  Set(kIconEditRightErase, 1);
  dialog_.events.clear();
  Drag(VK_RBUTTON, {{1, 1}, {3, 2}});
  EXPECT_EQ(dialog_.Changes(), (std::vector<Event>{{kIconEventUndoSnapshot, {1}},
                                                   {kIconEventRectangle, {1, 1, 3, 2, 0, 0, 0}}}));
  const std::vector<std::string> cells = Cells(kWhite);
  EXPECT_EQ(cells[0].substr(0, 5), "#####");
  // The rectangle spans columns 1 to 3 and rows 1 to 2. At two rows high it has no interior, so
  // the outline covers all six cells.
  EXPECT_EQ(cells[1].substr(0, 5), "#ttt#");
  EXPECT_EQ(cells[2].substr(0, 5), "#ttt#");
  EXPECT_EQ(cells[3].substr(0, 5), "#####");
}

TEST_F(IconPatternEditRoad, AShapeEndingOnItsStartCellChangesNothing) {
  Set(kIconEditTool, kIconToolFilledEllipse);
  const IconPattern before = *edit_->Pattern();
  dialog_.events.clear();
  Drag(VK_LBUTTON, {{7, 7}, {9, 9}, {7, 7}});
  // The drag went through (9, 9) on its way, so this also shows that no trace of the larger
  // ellipse is left in the pattern.
  EXPECT_EQ(*edit_->Pattern(), before);
  // The snapshot event is still fired, but no ellipse event follows. A cancelled line, by
  // contrast, fires neither.
  EXPECT_EQ(dialog_.Changes(), (std::vector<Event>{{kIconEventUndoSnapshot, {1}}}));
}

TEST_F(IconPatternEditRoad, SettingsOutOfRangeAreRefused) {
  // The dispatch route answers the refusal; the stock part's setter keeps
  // its own answer, so the values are read back.
  const auto invoke = [this](DISPID id, LONG value) {
    return edit_->StockPart().InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4,
                                           value);
  };
  EXPECT_EQ(invoke(kIconEditTool, 8), E_INVALIDARG);
  EXPECT_EQ(invoke(kIconEditTool, -1), E_INVALIDARG);
  EXPECT_EQ(invoke(kIconEditLeftErase, 2), E_INVALIDARG);
  EXPECT_EQ(invoke(kIconEditStyle, 4), E_INVALIDARG);
  edit_->StockPart().SetProperty(kIconEditRightErase, VT_I4, 5L);
  struct Case {
    DISPID id;
    LONG expected;
  };
  for (Case c : {Case{kIconEditTool, kIconToolPencil}, Case{kIconEditLeftErase, 0},
                 Case{kIconEditRightErase, 0}, Case{kIconEditStyle, 0}}) {
    // Starts at a value that none of the cases expects, so a getter that writes nothing is
    // noticed.
    LONG value = -1;
    edit_->StockPart().GetProperty(c.id, VT_I4, &value);
    EXPECT_EQ(value, c.expected) << c.id;
  }
  // An accepted value through the same route shows that the refusals above come from the range and
  // not from the route itself.
  EXPECT_EQ(invoke(kIconEditTool, kIconToolReplace), S_OK);
  EXPECT_EQ(edit_->Tool(), kIconToolReplace);
}

TEST_F(IconPatternEditRoad, NothingOutsideTheGridIsTouched) {
  RECT window{};
  GetWindowRect(control_, &window);
  const LONG width = window.right - window.left;
  // Sends client coordinates straight to the control, so presses outside its window reach it as
  // well. MAKELPARAM keeps 16 bits of each coordinate, so the numbers used must fit a signed
  // short: -30 and 30000 both do.
  const auto send = [this](UINT message, int x, int y) {
    SendMessageW(control_, message, 0, MAKELPARAM(x, y));
  };
  // Presses outside the grid with each tool.
  for (LONG tool = kIconToolPencil; tool <= kIconToolReplace; ++tool) {
    SCOPED_TRACE(tool);
    Set(kIconEditTool, tool);
    const IconPattern before = *edit_->Pattern();
    // One point above and to the left, one past the right edge and one far below the grid.
    for (POINT p : {POINT{-30, -30}, POINT{width + 40, 5}, POINT{5, 30000}}) {
      send(WM_LBUTTONDOWN, p.x, p.y);
      send(WM_LBUTTONUP, p.x, p.y);
    }
    EXPECT_EQ(*edit_->Pattern(), before);
  }
  // Drags and shapes running past the edge.
  Set(kIconEditTool, kIconToolPencil);
  // The stroke runs off the lower right corner and then out past the left edge; (23, 23) is the
  // last cell it can paint.
  Drag(VK_LBUTTON, {{22, 22}, {23, 23}, {30, 30}, {-4, 10}});
  EXPECT_EQ(ColorAt(23, 23), kBlack);
  for (LONG tool : {kIconToolLine, kIconToolFilledEllipse, kIconToolFilledRectangle}) {
    SCOPED_TRACE(tool);
    Set(kIconEditTool, tool);
    Drag(VK_LBUTTON, {{20, 3}, {40, -9}});
    // The drag above began inside and ended outside; this one begins and ends outside.
    send(WM_LBUTTONDOWN, -100, -100);
    send(WM_MOUSEMOVE, 5000, 20);
    send(WM_LBUTTONUP, 5000, 20);
  }
  Set(kIconEditTool, kIconToolFloodFill);
  // A corner cell has neighbours beyond the grid on two sides, which the fill must not follow.
  Click(VK_LBUTTON, 0, 0);
  Set(kIconEditTool, kIconToolReplace);
  Click(VK_LBUTTON, 23, 0);
  // The arrays must keep exactly one entry per cell, whatever the drags above did.
  EXPECT_EQ(edit_->Pattern()->colors.size(), 576u);
  EXPECT_EQ(edit_->Pattern()->states.size(), 576u);
}

TEST_F(IconPatternEditRoad, TheControlLooksLikeItsReferencePicture) {
  Set(kIconEditStyle, kIconStyleGrid);
  // The grid style is painted before the first shape is drawn.
  UpdateWindow(control_);
  controltest::Pump();
  Set(kIconEditTool, kIconToolLine);
  Drag(VK_LBUTTON, {{1, 1}, {22, 12}});
  Set(kIconEditTool, kIconToolFilledRectangle);
  Set(kIconEditLeftColor, static_cast<LONG>(kRed));
  Drag(VK_LBUTTON, {{2, 15}, {9, 21}});
  Set(kIconEditTool, kIconToolEllipse);
  Set(kIconEditLeftColor, 0x00A000);
  Drag(VK_LBUTTON, {{12, 14}, {22, 22}});
  Set(kIconEditTool, kIconToolPencil);
  Set(kIconEditRightErase, 1);
  // The right button erases here, cutting a bent transparent stroke into the pattern.
  Drag(VK_RBUTTON, {{15, 3}, {16, 3}, {17, 3}, {17, 4}});
  // Any repaint still waiting has to be done before the picture is taken.
  UpdateWindow(control_);
  controltest::Pump();

  const testsupport::Picture dialog =
      testsupport::WrittenWindowPicture(control_, "icon_pattern_edit_dialog.png");
  // Narrows the picture to the control's client area, so the reference holds nothing of what
  // surrounds it.
  const testsupport::Picture picture = testsupport::WindowClientPicture(control_, dialog);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/icon_pattern_edit.png"));
}

}  // namespace

namespace {

// The control keeps no properties of its own: loading takes its version
// and the stock properties (the grid-line and background colours), and
// saving writes nothing.
TEST_F(IconPatternEditRoad, LoadingTakesTheStockColoursAndSavingWritesNothing) {
  CArchive out;
  CArchivePropExchange store(out);
  DWORD version = 0x10000;
  store.ExchangeVersion(version, 0x10000, TRUE);
  LONG extent = 3000;
  // The mask tells the loader which stock properties follow, so it must name exactly the two
  // colours written below.
  ULONG props = kStockForeColor | kStockBackColor;
  // The two colours differ, so loading them in swapped order would fail the checks.
  DWORD fore = 0x0000FF;
  DWORD back = 0x00FF00;
  // The archive is a plain sequence in which the names are not stored, so these calls must follow
  // the order in which the control reads.
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", props);
  PX_Color(&store, u"ForeColor", fore);
  PX_Color(&store, u"BackColor", back);
  CArchive in(out.Stored());
  ASSERT_EQ(edit_->StockPart().LoadProperties(in), S_OK);
  LONG colour = 0;
  edit_->StockPart().GetProperty(DISPID_FORECOLOR, VT_I4, &colour);
  EXPECT_EQ(colour, 0x0000FF);
  // The variable still holds the first colour, so a getter that left it alone would fail the next
  // check.
  edit_->StockPart().GetProperty(DISPID_BACKCOLOR, VT_I4, &colour);
  EXPECT_EQ(colour, 0x00FF00);

  CArchive saved;
  CArchivePropExchange saving(saved);
  // Calls the control's own exchange directly, so the empty archive shows that not even a version
  // is written there.
  edit_->DoPropExchange(&saving);
  EXPECT_TRUE(saved.Stored().empty());
}

}  // namespace
