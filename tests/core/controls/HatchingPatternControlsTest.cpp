// The hatching pattern view and edit on their road: made in a test dialog
// as a dialog makes them, driven by the user's fed mouse and keys and by
// the dialog's numbers, looked at in their painted pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ControlRoad.h"
#include "HatchPatternStore.h"
#include "PatternEditControls.h"
#include "WindowPicture.h"
#include "bwgci/GciFill.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/SystemInfo.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kEditId = 21;
constexpr UINT kViewId = 22;

class HatchingPatternControls : public ControlRoadTest {
 protected:
  CBxAliasWnd& MakeEdit(RECT rect = {10, 10, 90, 90}, UINT id = kEditId) {
    CBxAliasWnd& edit = Make(u"BWHatchingPatternEdit10", id, rect);
    UpdateWindow(edit.GetSafeHwnd());
    controltest::Pump();
    return edit;
  }
  static LONG Invoke(CBxAliasWnd& control, DISPID id, LONG argument) {
    LONG result = -1;
    control.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, PTS_I4, argument);
    return result;
  }
  static LONG Invoke(CBxAliasWnd& control, DISPID id) {
    LONG result = -1;
    control.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &result, PTS_NONE);
    return result;
  }
  // The screen point at the middle of a cell of the edit.
  static POINT CellPoint(CBxAliasWnd& edit, int x, int y) {
    auto& control = Control<BWHatchingPatternEdit10>(edit);
    RECT client{};
    GetClientRect(edit.GetSafeHwnd(), &client);
    const CBxHatchingPatternEdit::Grid grid = control.GridOf(client);
    POINT p{grid.rect.left + x * grid.cellWidth + grid.cellWidth / 2,
            grid.rect.top + y * grid.cellHeight + grid.cellHeight / 2};
    ClientToScreen(edit.GetSafeHwnd(), &p);
    return p;
  }
  static void MoveTo(POINT screen) {
    BwFeedMouseMove(screen.x, screen.y);
    controltest::Pump();
  }
  static void Button(BYTE button, bool down) {
    BwFeedMouseButton(button, down);
    controltest::Pump();
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    controltest::Pump();
    BwFeedKey(key, false);
    controltest::Pump();
  }
  // The events of one number with their arguments.
  std::vector<std::vector<LONG>> Events(DISPID id) const {
    std::vector<std::vector<LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid == id) seen.push_back(e.args);
    }
    return seen;
  }
  static std::vector<std::string> Cells(const core::CxbwPatternBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Size(); ++y) {
      std::string row;
      for (int x = 0; x < bitmap.Size(); ++x) row += bitmap.GetPixel(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  // A client-area pixel of a control as painted.
  static COLORREF PaintedPixel(HWND control, const testsupport::Picture& picture, int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(control, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

TEST_F(HatchingPatternControls, TheViewTakesOnlyStockStylesOneToNinety) {
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  auto& control = Control<BWHatchingPatternView10>(view);
  HWND hwnd = view.GetSafeHwnd();
  UpdateWindow(hwnd);
  controltest::Pump();
  for (LONG style : {0, 91, -1}) {
    EXPECT_EQ(Invoke(view, 2, style), FALSE) << style;
    EXPECT_TRUE(NothingPending(hwnd)) << style;
    EXPECT_TRUE(control.Bitmap().IsEmpty());
  }
  EXPECT_EQ(Invoke(view, 2, 5), TRUE);
  EXPECT_FALSE(NothingPending(hwnd));
  uint8_t rows[8];
  ASSERT_TRUE(GciStockHatchRows(5, rows));
  uint8_t bits[8] = {};
  ASSERT_EQ(control.Bitmap().GetBits(bits, 8), 8);
  EXPECT_EQ(std::vector<uint8_t>(bits, bits + 8), std::vector<uint8_t>(rows, rows + 8));
}

// The dialog sets the view's background colour directly: stored, repainted
// with erase when it changed, shown wherever the pattern has no dot.
TEST_F(HatchingPatternControls, TheDialogSetsTheViewsBackgroundDirectly) {
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  CBxAliasWnd& edit = MakeEdit({60, 10, 140, 90});
  auto& control = Control<BWHatchingPatternView10>(view);
  HWND hwnd = view.GetSafeHwnd();
  UpdateWindow(hwnd);
  controltest::Pump();
  ASSERT_TRUE(NothingPending(hwnd));
  EXPECT_EQ(control.Background(), 0xFFFFFFu);
  EXPECT_EQ(view.GetLongDirect(), 0xFFFFFF);

  view.SetOwnerValue(0x00FF00);
  EXPECT_EQ(control.Background(), 0x00FF00u);
  // The wrapper reads back the value it stored.
  EXPECT_EQ(view.GetLongDirect(), 0x00FF00);
  EXPECT_FALSE(NothingPending(hwnd));
  UpdateWindow(hwnd);
  controltest::Pump();
  const testsupport::Picture green =
      testsupport::WrittenWindowPicture(hwnd, "hatch_view_green.png");
  EXPECT_EQ(PaintedPixel(hwnd, green, 5, 5), 0x00FF00u);
  EXPECT_EQ(PaintedPixel(hwnd, green, 0, 0), GetSysColor(COLOR_WINDOWFRAME));

  // The same colour again repaints nothing.
  view.SetOwnerValue(0x00FF00);
  EXPECT_TRUE(NothingPending(hwnd));
  // The edit keeps no such value: its colours stay.
  edit.SetOwnerValue(0x0000FF);
  EXPECT_EQ(Control<BWHatchingPatternEdit10>(edit).Background(), 0xFFFFFFu);
  EXPECT_EQ(edit.GetLongDirect(), 0);
}

// Each class's graphics context is made by its first control and freed by
// its last: the views and the edits count their own.
TEST_F(HatchingPatternControls, TheFirstControlMakesTheContextAndTheLastFreesIt) {
  ASSERT_EQ(CBxHatchingPatternView::SharedContext(), nullptr);
  ASSERT_EQ(CBxHatchingPatternEdit::SharedContext(), nullptr);
  CBxAliasWnd& first = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  const HGCI context = CBxHatchingPatternView::SharedContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(CBxHatchingPatternEdit::SharedContext(), nullptr);
  CBxAliasWnd& second = Make(u"BWHatchingPatternView10", kViewId + 10, {60, 10, 100, 50});
  EXPECT_EQ(CBxHatchingPatternView::SharedContext(), context);
  CBxAliasWnd& edit = MakeEdit({110, 10, 190, 90});
  const HGCI editContext = CBxHatchingPatternEdit::SharedContext();
  ASSERT_NE(editContext, nullptr);
  EXPECT_NE(editContext, context);

  first.DestroyWindow();
  controltest::Pump();
  EXPECT_EQ(CBxHatchingPatternView::SharedContext(), context);
  // The second view still paints with it.
  Control<BWHatchingPatternView10>(second).SetBackgroundColor(0x0000FF);
  UpdateWindow(second.GetSafeHwnd());
  const testsupport::Picture red =
      testsupport::WrittenWindowPicture(second.GetSafeHwnd(), "hatch_view_red.png");
  EXPECT_EQ(PaintedPixel(second.GetSafeHwnd(), red, 5, 5), 0x0000FFu);

  second.DestroyWindow();
  controltest::Pump();
  EXPECT_EQ(CBxHatchingPatternView::SharedContext(), nullptr);
  EXPECT_EQ(CBxHatchingPatternEdit::SharedContext(), editContext);
  edit.DestroyWindow();
  controltest::Pump();
  EXPECT_EQ(CBxHatchingPatternEdit::SharedContext(), nullptr);

  // A new control makes a context again.
  Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  EXPECT_NE(CBxHatchingPatternView::SharedContext(), nullptr);
}

TEST_F(HatchingPatternControls, TheViewHandsTheFocusOnToTheNextControl) {
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
  std::vector<MSG> posted;
  ::SetFocus(view.GetSafeHwnd());
  MSG msg;
  while (PeekMessageW(&msg, view.GetSafeHwnd(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    posted.push_back(msg);
  }
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(VK_TAB));
  EXPECT_EQ(posted[0].lParam, 1);
  EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(posted[1].wParam, static_cast<WPARAM>(VK_TAB));
}

// Stored data of another version than 0x10000 keeps black on white; the
// saved version takes ForeColor and BackColor.
TEST_F(HatchingPatternControls, OnlyTheSavedVersionTakesTheStoredColours) {
  struct Case {
    DWORD version;
    COLORREF foreground;
    COLORREF background;
  };
  const Case cases[] = {
      {0x10000, 0x0000FF, 0x00FF00}, {0x10001, 0, 0xFFFFFF}, {0xFFFF, 0, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CArchive out;
    CArchivePropExchange store(out);
    DWORD version = c.version;
    store.ExchangeVersion(version, c.version, TRUE);
    LONG extent = 100;
    ULONG props = kStockForeColor | kStockBackColor;
    DWORD fore = 0x0000FF;
    DWORD back = 0x00FF00;
    PX_Long(&store, u"_ExtentX", extent);
    PX_Long(&store, u"_ExtentY", extent);
    PX_ULong(&store, u"_StockProps", props);
    PX_Color(&store, u"ForeColor", fore);
    PX_Color(&store, u"BackColor", back);
    CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {10, 10, 50, 50});
    CBxAliasWnd& edit = Make(u"BWHatchingPatternEdit10", kEditId, {60, 10, 140, 90});
    auto& viewControl = Control<BWHatchingPatternView10>(view);
    auto& editControl = Control<BWHatchingPatternEdit10>(edit);
    CArchive inView(out.Stored());
    CArchive inEdit(out.Stored());
    viewControl.StockPart().LoadProperties(inView);
    editControl.StockPart().LoadProperties(inEdit);
    EXPECT_EQ(viewControl.Foreground(), c.foreground);
    EXPECT_EQ(viewControl.Background(), c.background);
    EXPECT_EQ(editControl.Foreground(), c.foreground);
    EXPECT_EQ(editControl.Background(), c.background);
    view.DestroyWindow();
    edit.DestroyWindow();
  }
}

TEST_F(HatchingPatternControls, ATwentyPixelEditShowsAGridOfEightButNotOfSixteen) {
  CBxAliasWnd& edit = MakeEdit({10, 10, 30, 30});
  HWND hwnd = edit.GetSafeHwnd();
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  ASSERT_NE(frame, face);
  const testsupport::Picture eight = testsupport::WrittenWindowPicture(hwnd, "hatch_edit_8.png");
  // fx = 20 mod 8 = 4: the grid runs from 2 to 18 with cells 2 wide.
  EXPECT_EQ(PaintedPixel(hwnd, eight, 0, 0), face);
  EXPECT_EQ(PaintedPixel(hwnd, eight, 2, 2), frame);
  EXPECT_EQ(PaintedPixel(hwnd, eight, 18, 18), frame);
  EXPECT_EQ(PaintedPixel(hwnd, eight, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(PaintedPixel(hwnd, eight, 4, 3), shadow);
  EXPECT_EQ(PaintedPixel(hwnd, eight, 19, 19), face);

  edit.SetProperty(1, VT_I4, 16);
  UpdateWindow(hwnd);
  controltest::Pump();
  const testsupport::Picture sixteen = testsupport::WrittenWindowPicture(hwnd, "hatch_edit_16.png");
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool edge = x == 0 || y == 0 || x == 19 || y == 19;
      ASSERT_EQ(PaintedPixel(hwnd, sixteen, x, y), edge ? frame : face) << x << "," << y;
    }
  }
  // Without a grid the keys change nothing.
  ::SetFocus(hwnd);
  Key(VK_SPACE);
  EXPECT_TRUE(Control<BWHatchingPatternEdit10>(edit).Bitmap().IsEmpty());
}

TEST_F(HatchingPatternControls, ArrowsWrapAtTheEdgesOfTheGrid) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  MoveTo(CellPoint(edit, 7, 0));
  Button(VK_RBUTTON, true);
  Button(VK_RBUTTON, false);
  ASSERT_EQ(control.Cursor().x, 7);
  ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
  BwClearWinEventLog();
  Key(VK_RIGHT);
  EXPECT_EQ(control.Cursor().x, 0);
  EXPECT_EQ(control.Cursor().y, 0);
  EXPECT_EQ(CountWinEvents(edit.GetSafeHwnd(), EVENT_OBJECT_FOCUS), 1u);
  Key(VK_LEFT);
  EXPECT_EQ(control.Cursor().x, 7);
  Key(VK_UP);
  EXPECT_EQ(control.Cursor().y, 7);
  Key(VK_DOWN);
  EXPECT_EQ(control.Cursor().y, 0);
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);
  // Moving changes no cell.
  EXPECT_TRUE(Events(1).empty());
  EXPECT_EQ(Cells(control.Bitmap()), std::vector<std::string>(8, "........"));
}

// A message loop's pre-translation hands the arrow keys to the edit
// before the dialog could navigate with them; other keys and other
// windows' arrows go on to be dispatched.
TEST_F(HatchingPatternControls, TheEditTakesItsArrowKeysBeforeTheDialogSeesThem) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  HWND hwnd = edit.GetSafeHwnd();
  ::SetFocus(hwnd);
  controltest::Pump();
  const auto translate = [](HWND window, UINT message, WPARAM key) {
    MSG msg{window, message, key, message == WM_KEYUP ? LPARAM(0xC0000001) : LPARAM(1), 0, {}};
    return AfxPreTranslateMessage(&msg);
  };
  EXPECT_TRUE(translate(hwnd, WM_KEYDOWN, VK_RIGHT));
  EXPECT_EQ(control.Cursor().x, 1);
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kKeyHeld);
  EXPECT_TRUE(translate(hwnd, WM_KEYUP, VK_RIGHT));
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);
  EXPECT_TRUE(translate(hwnd, WM_KEYDOWN, VK_UP));
  EXPECT_EQ(control.Cursor().y, 7);
  EXPECT_TRUE(translate(hwnd, WM_KEYUP, VK_UP));
  EXPECT_FALSE(translate(hwnd, WM_KEYDOWN, VK_SPACE));
  EXPECT_FALSE(translate(hwnd, WM_KEYDOWN, VK_TAB));
  EXPECT_FALSE(translate(dialog_.m_hWnd, WM_KEYDOWN, VK_LEFT));
  EXPECT_EQ(control.Cursor().x, 1);
  EXPECT_TRUE(control.Bitmap().IsEmpty());
}

TEST_F(HatchingPatternControls, SpaceAndShiftWithArrowsChangeCellsWithOneEventEach) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  Key(VK_SPACE);  // (0, 0) set
  EXPECT_TRUE(control.Bitmap().GetPixel(0, 0));
  EXPECT_EQ(Events(1), (std::vector<std::vector<LONG>>{{1, 1}}));
  // Shift held toggles the cell once; each arrow then carries its value.
  BwFeedKey(VK_SHIFT, true);
  controltest::Pump();
  EXPECT_FALSE(control.Bitmap().GetPixel(0, 0));
  Key(VK_SPACE);  // Space again: (0, 0) set
  BwFeedKey(VK_RIGHT, true);
  BwFeedKey(VK_RIGHT, false);
  BwFeedKey(VK_DOWN, true);
  BwFeedKey(VK_DOWN, false);
  BwFeedKey(VK_SHIFT, false);
  controltest::Pump();
  EXPECT_EQ(Cells(control.Bitmap())[0], "##......");
  EXPECT_EQ(Cells(control.Bitmap())[1], ".#......");
  EXPECT_EQ(Events(1), (std::vector<std::vector<LONG>>{{1, 1}, {1, 1}, {1, 1}, {2, 1}, {2, 2}}));
  EXPECT_EQ(CountWinEvents(edit.GetSafeHwnd(), EVENT_OBJECT_VALUECHANGE), 5u);
}

TEST_F(HatchingPatternControls, RotatingAUniformPatternChangesNothing) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  EXPECT_EQ(Invoke(edit, 4), TRUE);  // invert: all foreground
  const std::vector<std::string> all(8, "########");
  EXPECT_EQ(Cells(control.Bitmap()), all);
  EXPECT_EQ(Invoke(edit, 5), TRUE);
  EXPECT_EQ(Cells(control.Bitmap()), all);
  EXPECT_EQ(Invoke(edit, 3), TRUE);  // clear
  EXPECT_TRUE(control.Bitmap().IsEmpty());
  EXPECT_EQ(Invoke(edit, 3), TRUE);
  // A stock style turns a quarter clockwise: new (x, y) = old (y, 7 - x).
  ASSERT_EQ(Invoke(edit, 6, 5), TRUE);
  const core::CxbwPatternBitmap before = control.Bitmap();
  EXPECT_EQ(Invoke(edit, 5), TRUE);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(control.Bitmap().GetPixel(x, y), before.GetPixel(y, 7 - x)) << x << "," << y;
    }
  }
  EXPECT_EQ(Invoke(edit, 6, 91), FALSE);
  EXPECT_TRUE(Events(1).empty());
}

TEST_F(HatchingPatternControls, SizeTwelveIsIgnoredAndSixteenScalesAnEightPatternUp) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  ASSERT_EQ(Invoke(edit, 6, 5), TRUE);
  const core::CxbwPatternBitmap eight = control.Bitmap();
  edit.SetProperty(1, VT_I4, 12);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 8);
  EXPECT_EQ(control.Bitmap(), eight);
  edit.SetProperty(1, VT_I4, 16);
  ASSERT_EQ(control.Bitmap().Size(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(control.Bitmap().GetPixel(x, y), eight.GetPixel(x / 2, y / 2)) << x << "," << y;
    }
  }
  EXPECT_EQ(control.Cursor().x, 0);
}

// A press on cell (0, 0) and one move onto (7, 3) set the cells of the
// straight line between them and fire event 1 once for the move.
TEST_F(HatchingPatternControls, ADragDrawsTheStraightLineOfCells) {
  CBxAliasWnd& edit = MakeEdit();
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {100, 10, 140, 50});
  ASSERT_NE(view.GetSafeHwnd(), nullptr);
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  MoveTo(CellPoint(edit, 0, 0));
  Button(VK_LBUTTON, true);
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kPainting);
  EXPECT_EQ(Events(1), (std::vector<std::vector<LONG>>{{1, 1}}));
  dialog_.events.clear();
  MoveTo(CellPoint(edit, 7, 3));
  EXPECT_EQ(Events(1), (std::vector<std::vector<LONG>>{{8, 4}}));
  EXPECT_EQ(Events(2), (std::vector<std::vector<LONG>>{{8, 4}}));
  // The cells a one-pixel pen covers from (7, 3) to (0, 0).
  const std::vector<std::string> line = {
      "##......",  //
      "..##....",  //
      "....##..",  //
      "......##",  //
      "........", "........", "........", "........",
  };
  EXPECT_EQ(Cells(control.Bitmap()), line);
  Button(VK_LBUTTON, false);
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);
  EXPECT_EQ(GetCapture(), nullptr);

  // The right button erases along its line.
  MoveTo(CellPoint(edit, 7, 3));
  Button(VK_RBUTTON, true);
  MoveTo(CellPoint(edit, 5, 3));
  Button(VK_RBUTTON, false);
  EXPECT_EQ(Cells(control.Bitmap())[3], "........");

  // The dialog reads the pattern as a block; saved, it loads back equal.
  const uint8_t* block = edit.GetDataBlockDirect();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0x01);
  // An 8 x 8 pattern sits in the first slot: row 0 "##......" is 0xC0 and
  // row 3, erased, is 0x00; the other slots stay clear.
  EXPECT_EQ(block[1], 0xC0);
  EXPECT_EQ(block[1 + 3], 0x00);
  EXPECT_EQ(block[9], 0x00);
  // A window that is not the edit has no block.
  EXPECT_EQ(view.GetDataBlockDirect(), nullptr);
  core::CxbwHatchingPatternTable table;
  table.NewEntry().SetBlock(block);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("hatch-road-" + std::to_string(::getpid()) + ".uhp");
  const std::u16string name = win::WindowsPathFromLinux(file.string());
  ASSERT_TRUE(table.SaveFile(name.c_str()));
  core::CxbwHatchingPatternTable loaded;
  ASSERT_TRUE(loaded.LoadFile(name.c_str()));
  std::filesystem::remove(file);
  ASSERT_EQ(loaded.GetCount(), 1);
  EXPECT_EQ(*loaded.GetAt(0), *table.GetAt(0));
  EXPECT_EQ(loaded.GetAt(0)->Bitmap(core::HatchPatternSize::A), control.Bitmap());
}

// A drag reports the reached cell's focus before the value changes, and
// one value change for every cell of its line, the reached one included.
TEST_F(HatchingPatternControls, ADragReportsTheFocusThenOneValueChangePerLineCell) {
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  MoveTo(CellPoint(edit, 0, 0));
  Button(VK_LBUTTON, true);
  BwClearWinEventLog();
  MoveTo(CellPoint(edit, 7, 3));
  Button(VK_LBUTTON, false);
  std::vector<std::pair<DWORD, LONG>> seen;
  for (const BwWinEvent& e : WinEvents(hwnd)) {
    if (e.event == EVENT_OBJECT_FOCUS || e.event == EVENT_OBJECT_VALUECHANGE) {
      seen.emplace_back(e.event, e.idChild);
    }
  }
  // Child numbers are 8 y + x + 1; the line's cells in row order.
  const std::vector<std::pair<DWORD, LONG>> expected = {
      {EVENT_OBJECT_FOCUS, 32},       {EVENT_OBJECT_VALUECHANGE, 1},
      {EVENT_OBJECT_VALUECHANGE, 2},  {EVENT_OBJECT_VALUECHANGE, 11},
      {EVENT_OBJECT_VALUECHANGE, 12}, {EVENT_OBJECT_VALUECHANGE, 21},
      {EVENT_OBJECT_VALUECHANGE, 22}, {EVENT_OBJECT_VALUECHANGE, 31},
      {EVENT_OBJECT_VALUECHANGE, 32},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Events(1), (std::vector<std::vector<LONG>>{{1, 1}, {8, 4}}));
}

// On a 58-pixel edit of 8 cells (7 pixels each, 6 inside the lines) the
// cursor mark crosses the cell at its fourth inside row and column.
TEST_F(HatchingPatternControls, TheCursorMarkCrossesTheCellsMiddle) {
  CBxAliasWnd& edit = MakeEdit({10, 10, 68, 68});
  HWND hwnd = edit.GetSafeHwnd();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  ::SetFocus(hwnd);
  UpdateWindow(hwnd);
  controltest::Pump();
  RECT client{};
  GetClientRect(hwnd, &client);
  const CBxHatchingPatternEdit::Grid grid = control.GridOf(client);
  ASSERT_EQ(grid.cellWidth, 7);
  ASSERT_EQ(grid.cellHeight, 7);
  ASSERT_EQ(control.Cursor().x, 0);
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(hwnd, "hatch_edit_mark.png");
  const LONG left = grid.rect.left + 1;
  const LONG top = grid.rect.top + 1;
  // Background white; the mark in its inverse, black.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(PaintedPixel(hwnd, picture, left + 3, top + k), 0x000000u);
    EXPECT_EQ(PaintedPixel(hwnd, picture, left + k, top + 3), 0x000000u);
  }
  EXPECT_EQ(PaintedPixel(hwnd, picture, left + 2, top), 0xFFFFFFu);
  EXPECT_EQ(PaintedPixel(hwnd, picture, left, top + 2), 0xFFFFFFu);
  EXPECT_EQ(PaintedPixel(hwnd, picture, left + 4, top + 5), 0xFFFFFFu);
}

// The input states as fed input moves them: presses are ignored while a
// key is held, keys while painting or erasing; cancel mode and losing the
// focus return to idle.
TEST_F(HatchingPatternControls, FedInputMovesTheInputStates) {
  CBxAliasWnd& edit = MakeEdit();
  CBxAliasWnd& other = MakeEdit({100, 10, 180, 90}, 23);
  HWND hwnd = edit.GetSafeHwnd();
  auto& control = Control<BWHatchingPatternEdit10>(edit);
  ::SetFocus(hwnd);
  controltest::Pump();

  BwFeedKey(VK_SPACE, true);
  controltest::Pump();
  ASSERT_EQ(control.InputState(), CBxHatchingPatternEdit::kKeyHeld);
  ASSERT_TRUE(control.Bitmap().GetPixel(0, 0));
  MoveTo(CellPoint(edit, 3, 3));
  Button(VK_LBUTTON, true);
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kKeyHeld);
  EXPECT_FALSE(control.Bitmap().GetPixel(3, 3));
  EXPECT_EQ(GetCapture(), nullptr);
  Button(VK_LBUTTON, false);
  BwFeedKey(VK_SPACE, false);
  controltest::Pump();
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);

  for (BYTE button : {BYTE(VK_LBUTTON), BYTE(VK_RBUTTON)}) {
    SCOPED_TRACE(int(button));
    const bool left = button == VK_LBUTTON;
    MoveTo(CellPoint(edit, 5, 5));
    Button(button, true);
    ASSERT_EQ(control.InputState(),
              left ? CBxHatchingPatternEdit::kPainting : CBxHatchingPatternEdit::kErasing);
    ASSERT_EQ(GetCapture(), hwnd);
    const bool before = control.Bitmap().GetPixel(5, 5);
    Key(VK_SPACE);
    Key(VK_RIGHT);
    EXPECT_EQ(control.Bitmap().GetPixel(5, 5), before);
    EXPECT_EQ(control.Cursor().x, 5);
    EXPECT_EQ(control.InputState(),
              left ? CBxHatchingPatternEdit::kPainting : CBxHatchingPatternEdit::kErasing);
    ::SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);
    EXPECT_EQ(GetCapture(), nullptr);
    Button(button, false);
  }

  BwFeedKey(VK_RIGHT, true);
  controltest::Pump();
  ASSERT_EQ(control.InputState(), CBxHatchingPatternEdit::kKeyHeld);
  ::SetFocus(other.GetSafeHwnd());
  controltest::Pump();
  EXPECT_EQ(control.InputState(), CBxHatchingPatternEdit::kIdle);
  BwFeedKey(VK_RIGHT, false);
  controltest::Pump();
}

// The edit as it looks (normal, focused with the cursor mark, disabled) and
// the view showing stock style 5, in one test dialog.
TEST_F(HatchingPatternControls, TheControlsLookLikeTheirReferencePicture) {
  CBxAliasWnd& normal = MakeEdit({10, 10, 92, 92}, 31);
  CBxAliasWnd& focused = MakeEdit({100, 10, 182, 92}, 32);
  CBxAliasWnd& disabled = MakeEdit({190, 10, 272, 92}, 33);
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", kViewId, {280, 10, 330, 60});
  for (CBxAliasWnd* edit : {&normal, &focused, &disabled}) ASSERT_EQ(Invoke(*edit, 6, 13), TRUE);
  ASSERT_EQ(Invoke(view, 2, 5), TRUE);
  ::EnableWindow(disabled.GetSafeHwnd(), FALSE);
  MoveTo(CellPoint(focused, 2, 5));
  Button(VK_LBUTTON, true);
  Button(VK_LBUTTON, false);
  ASSERT_EQ(::GetFocus(), focused.GetSafeHwnd());
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "hatching_pattern_dialog.png");
  testsupport::Picture picture;
  picture.width = 340;
  picture.height = 100;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
    }
  }
  EXPECT_TRUE(
      testsupport::MatchesReferencePicture(picture, "controls/hatching_pattern_controls.png"));
}

}  // namespace
