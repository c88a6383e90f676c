// The coordinate window: its font height by the size setting, the number
// formats, the column snapping and what it shows by mode while idle and
// while a figure is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "shell/CoordinateWindow.h"
#include "shell/DravEvents.h"
#include "ProcessStateGuard.h"
#include "RouteEventSink.h"
#include "shell/SettingsRecords.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlSinks.h"
#include "shared/ByteOrder.h"
#include "shared/SettingsBlocks.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/SystemInfo.h"

namespace {

using Block = shared::settings::CoordinateWindowBlock;

// Runs the coordinate window inside a started application with an activated, focused document
// view. The application creates and keeps the window; tests reach it through Show and change its
// look through the settings record, which they set before showing it.
class CoordinateDisplayTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(app.InitComponent(app.m_hInstance));
    // Each cleanup is registered as soon as its resource exists, so a failed ASSERT later in SetUp
    // still leaves it to be undone.
    state_.AtEnd([this] { app.ExitInstance(); });
    document = std::make_unique<ViewTestDocument>(*container);
    state_.AtEnd([this] { document.reset(); });
    state_.AtEnd([this] { app.ShowCoordinateWindow(0); });
    view = document->Activate();
    ASSERT_NE(view, nullptr);
    SetFocus(view->m_hWnd);
  }
  void TearDown() override {
    // Released by hand because the member itself would be destroyed only after ViewTest::TearDown,
    // too late for cleanups that need what the base fixture set up.
    state_.Release();
    ViewTest::TearDown();
  }
  // The coordinate settings record with the font size and the full-display
  // flag (the record keeps the simple display inverted).
  void UseSettings(int16_t fontSize, int32_t fullDisplay) {
    std::array<uint8_t, Block::kSize> record{};
    // The whole record is fetched first and only two fields are replaced, so the other coordinate
    // settings go back unchanged.
    ASSERT_EQ(ExchangeSettingsRecord(app, Block::kCode, record.data(),
                                     SettingsRecordExchange::Direction::kGet),
              SettingsRecordResult::kDone);
    shared::PutI16LE(&record[Block::kFontSize], fontSize);
    shared::PutI32LE(&record[Block::kSimpleCoordinate], fullDisplay);
    ASSERT_EQ(ExchangeSettingsRecord(app, Block::kCode, record.data(),
                                     SettingsRecordExchange::Direction::kSet),
              SettingsRecordResult::kDone);
  }
  // Reads the size back from the application, which shows whether a value out of range was
  // replaced in the settings too and not just in the window.
  int16_t StoredFontSize() {
    std::array<uint8_t, Block::kSize> record{};
    ExchangeSettingsRecord(app, Block::kCode, record.data(),
                           SettingsRecordExchange::Direction::kGet);
    return shared::ReadI16LE(&record[Block::kFontSize]);
  }
  // The pointer belongs to the application and is good only while the window is shown. The check
  // is an EXPECT because a fatal assertion cannot be used in a function that returns a value.
  CCoordinateWindow* Show() {
    app.ShowCoordinateWindow(1);
    CCoordinateWindow* window = app.GetCoordinateWindow();
    EXPECT_NE(window, nullptr);
    return window;
  }
  // The window's frame: its outer size less its client size.
  static SIZE FrameOf(HWND hwnd) {
    RECT outer{};
    RECT client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    // A client rectangle starts at (0, 0), so its right and bottom are already its width and
    // height.
    return SIZE{(outer.right - outer.left) - client.right,
                (outer.bottom - outer.top) - client.bottom};
  }
  // The texts drawn at the cell's left edge (its labels), by cell.
  static std::vector<std::u16string> LabelsAt(const CCoordinateWindow& window, int x, int y) {
    std::vector<std::u16string> labels;
    // Positions must match exactly. A value drawn further right in the same cell is left out, and
    // an empty result means that no text starts there.
    for (const auto& text : window.DescribeCells()) {
      if (text.x == x && text.y == y) labels.push_back(text.text);
    }
    return labels;
  }

  CDravControlApp& app = TheDravApp();
  std::unique_ptr<ViewTestDocument> document;
  CDravView* view = nullptr;

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(CoordinateDisplayTest, TheFontHeightFollowsTheSizeSettingOfASixteenPixelSystemFont) {
  LOGFONTW system{};
  ASSERT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof system, &system), 0);
  // The expected heights below hold only for a 16-pixel system font, so another height stops the
  // test here.
  ASSERT_EQ(system.lfHeight, 16);
  struct Case {
    int16_t setting;
    int height;
    int16_t stored;
  };
  // Setting 7 is outside the known sizes: it gives the height of setting 1 and is stored as 1.
  const Case cases[] = {{1, 10, 1}, {2, 12, 2}, {3, 16, 3}, {7, 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    UseSettings(c.setting, 1);
    CCoordinateWindow* window = Show();
    EXPECT_EQ(window->GetFontHeight(), c.height);
    EXPECT_EQ(StoredFontSize(), c.stored);
    // Hiding the window ends the round, so the next height comes from a new Show made after the
    // setting changed.
    app.ShowCoordinateWindow(0);
  }
}

TEST_F(CoordinateDisplayTest, ValuesAreRightAlignedInTheDisplayedDecimals) {
  struct Case {
    double value;
    int decimals;
    std::u16string text;
  };
  // Texts are padded on the left, to eight characters in all but one case. Large numbers give up
  // decimals: with two asked for, 12345.6 keeps one, and 123456.78 keeps none and is rounded to
  // 123457 in seven characters.
  const Case cases[] = {
      {3.14159, 2, u"    3.14"}, {-0.5, 2, u"   -0.50"},    {1234.5, 2, u" 1234.50"},
      {0.005, 3, u"   0.005"},   {0.0, 0, u"       0"},     {123456.78, 2, u" 123457"},
      {-12.345, 1, u"   -12.3"}, {12345.6, 2, u" 12345.6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCoordinateWindow::FormatValue(c.value, c.decimals), c.text)
        << c.value << " " << c.decimals;
  }
  EXPECT_EQ(CCoordinateWindow::FormatOneDecimal(90.04), u"    90.0");
  // The sign is dropped, and the half is rounded up: 45.25 is exact in binary, so rounding to even
  // would give 45.2.
  EXPECT_EQ(CCoordinateWindow::FormatOneDecimal(-45.25), u"    45.3");
}

TEST_F(CoordinateDisplayTest, SizingSnapsToWholeColumnsOfAtMostSix) {
  UseSettings(2, 1);
  CCoordinateWindow* window = Show();
  const int h = window->GetFontHeight();
  RECT outer{};
  RECT client{};
  GetWindowRect(window->GetHwnd(), &outer);
  GetClientRect(window->GetHwnd(), &client);
  const int frame = (outer.right - outer.left) - client.right;
  // A cell is 13 font heights wide with a gap of one between cells; the 12 is a margin of six
  // pixels on both sides. At height 12, three columns take 3 * 156 + 2 * 12 = 492 pixels plus
  // frame and margin.
  auto widthOf = [&](int columns) { return columns * 13 * h + (columns - 1) * h + frame + 12; };
  // 2.6 cells' pitch of usable width.
  const int proposed = static_cast<int>(2.6 * 14 * h) - h + frame + 12;
  // The width goes to the nearest column count, not down: at height 12 the pitch is 168, and 2.6
  // pitches become three columns while 2.4 become two.
  EXPECT_EQ(window->SnapWindowWidth(proposed).cx, widthOf(3));
  EXPECT_EQ(window->SnapWindowWidth(static_cast<int>(2.4 * 14 * h) - h + frame + 12).cx,
            widthOf(2));
  // Widths far outside the range are limited at both ends, to six columns and to one.
  EXPECT_EQ(window->SnapWindowWidth(100 * 14 * h).cx, widthOf(6));
  EXPECT_EQ(window->SnapWindowWidth(1).cx, widthOf(1));
}

TEST_F(CoordinateDisplayTest, CircleModeInSimpleDisplayShowsTheMouseThenCentreAndRadius) {
  UseSettings(2, 0);
  CCoordinateWindow* window = Show();
  app.NotifyCoordinateWindow(14);
  // The simple display has two cells in this mode; the full display has five.
  ASSERT_EQ(window->GetCellCount(), 2);
  const int h = window->GetFontHeight();
  const int columns = window->GetColumns();
  const POINT first{6, 6};
  // The second cell lies one pitch of 14 font heights to the right, or one row down if the window
  // has a single column. The test accepts either layout.
  const POINT second = columns > 1 ? POINT{6 + 14 * h, 6} : POINT{6, 6 + h};
  EXPECT_EQ(LabelsAt(*window, first.x, first.y), std::vector<std::u16string>{u"マウス"});
  EXPECT_EQ(LabelsAt(*window, second.x, second.y), std::vector<std::u16string>{u"半　径"});

  // A circle of radius 400 (10 mm) around (0, 0) is being drawn.
  std::vector<uint8_t> circle(34, 0);
  // The bytes not written stay zero, which puts the centre at (0, 0). The two equal values at 24
  // and 26 are the radius, at 40 units to the millimetre.
  circle[0] = 1;
  shared::PutU16LE(circle.data() + 2, 0x6004);
  shared::PutU16LE(circle.data() + 4, 34);
  shared::PutI16LE(circle.data() + 24, 400);
  shared::PutI16LE(circle.data() + 26, 400);
  shared::PutU16LE(circle.data() + 30, 23040);
  app.ShowCoordinateValue(circle.data(), 1, 0);
  // While the circle is drawn, the first cell changes from the mouse to the centre; the second
  // keeps its label.
  EXPECT_EQ(LabelsAt(*window, first.x, first.y), std::vector<std::u16string>{u"中　心"});
  EXPECT_EQ(LabelsAt(*window, second.x, second.y), std::vector<std::u16string>{u"半　径"});
  const CDravDoc* doc = document->get();
  const int decimals = doc->Coordinates().digits[CDravDoc::kDefaultDecimalsIndex];
  // The expected text is built with the document's own unit conversion and decimals, so the test
  // does not depend on the default unit.
  const std::u16string radius = CCoordinateWindow::FormatValue(doc->LengthToUser(400), decimals);
  const auto texts = window->DescribeCells();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) {
    // A value starts four font heights to the right of its label, in the same row.
    return t.x == second.x + 4 * h && t.y == second.y && t.text == radius;
  }));
  // Clearing the value ends the measuring and brings the idle labels back.
  app.ClearCoordinateValue();
  EXPECT_EQ(LabelsAt(*window, first.x, first.y), std::vector<std::u16string>{u"マウス"});
}

TEST_F(CoordinateDisplayTest, ModesLayOutTheirCells) {
  UseSettings(2, 1);
  CCoordinateWindow* window = Show();
  struct Case {
    int mode;
    int cells;
  };
  // Cell counts of the full display, switched by mode in the same open window. Mode 77 falls back
  // to a single cell.
  for (const Case& c :
       {Case{1, 3}, Case{10, 5}, Case{14, 5}, Case{15, 6}, Case{22, 6}, Case{77, 1}}) {
    app.NotifyCoordinateWindow(c.mode);
    EXPECT_EQ(window->GetCellCount(), c.cells) << c.mode;
  }
}

TEST_F(CoordinateDisplayTest, AShortWorkRecordIsMeasuredWithoutReadingPastIt) {
  UseSettings(2, 1);
  CCoordinateWindow* window = Show();
  app.NotifyCoordinateWindow(1);
  // A point record: 24 bytes, its point at 16 and 20.
  std::vector<uint8_t> point(24, 0);
  // The record is only 24 bytes, ten fewer than the circle record used above, so a read at the
  // circle's radius fields would already be past its end.
  point[0] = 1;
  shared::PutU16LE(point.data() + 2, 0x6000);
  shared::PutU16LE(point.data() + 4, 24);
  shared::PutI32LE(point.data() + 16, 400);
  shared::PutI32LE(point.data() + 20, 800);
  app.ShowCoordinateValue(point.data(), 1, 0);
  ASSERT_TRUE(window->IsMeasuring());
  ASSERT_EQ(window->GetItems().size(), 4u);
  // Items hold the raw record units, 400 and 800; conversion to the user's unit is not part of
  // them.
  EXPECT_EQ(window->GetItems()[0].value, 400);
  EXPECT_EQ(window->GetItems()[1].value, 800);
  EXPECT_EQ(window->GetLastRecord().size(), 24u);
}

// The user closes the window: the application forgets it, so that the next
// request shows a new one.
TEST_F(CoordinateDisplayTest, ClosingTheWindowLetsTheNextRequestShowItAgain) {
  // Only the handle is kept, because the application drops its window object on closing.
  // SendMessageW returns after the message is handled, so the checks can follow at once.
  HWND closed = Show()->GetHwnd();
  SendMessageW(closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(closed));
  EXPECT_FALSE(app.IsCoordinateWindowShown());
  EXPECT_EQ(app.GetCoordinateWindow(), nullptr);
  CCoordinateWindow* again = Show();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindowVisible(again->GetHwnd()));
  EXPECT_TRUE(app.IsCoordinateWindowShown());
}

// Shown and hidden by a call, the window tells the host through its
// document.
TEST_F(CoordinateDisplayTest, ShowingAndHidingTheWindowTellTheHost) {
  IOleObject* object = nullptr;
  document->get()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  // The test holds its own reference to the sink, so the events can still be read until the final
  // Release.
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  CCoordinateWindow* window = Show();
  // Hidden directly through Windows and not through the application, so the second event has to
  // come from the window's own reaction to being hidden.
  ShowWindow(window->GetHwnd(), SW_HIDE);
  std::vector<bool> told;
  for (const RouteEvent& e : sink->events) {
    // Other events may reach the sink as well, so only this one is collected, in order of arrival.
    if (e.id == kEventXbwShowCoordinateWindow) told.push_back(e.args[0].boolVal != 0);
  }
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  // The connection is ended before the object and the sink are released, since it ties the two
  // together.
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

// A window dragged by its client area opens there the next time.
TEST_F(CoordinateDisplayTest, TheNextWindowOpensWhereTheUserDraggedTheLastOne) {
  HWND window = Show()->GetHwnd();
  RECT before{};
  GetWindowRect(window, &before);
  // The cursor is moved along with the messages, so the screen position and the client coordinates
  // tell of the same drag: 50 pixels right and 30 down. Only this difference matters, not the
  // frame between the two coordinate systems.
  SetCursorPos(before.left + 10, before.top + 10);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SetCursorPos(before.left + 60, before.top + 40);
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 40));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(60, 40));
  // Hiding and showing again makes the position come from what was remembered at the end of the
  // drag. The size must stay as it was.
  app.ShowCoordinateWindow(0);
  RECT after{};
  GetWindowRect(Show()->GetHwnd(), &after);
  EXPECT_EQ(after.left, before.left + 50);
  EXPECT_EQ(after.top, before.top + 30);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
}

// Destroyed with its owner, the window leaves no handle behind.
TEST_F(CoordinateDisplayTest, ADestroyedWindowClearsTheShownFlag) {
  CCoordinateWindow* window = Show();
  // DestroyWindow does not send WM_CLOSE, so the handle and the shown flag have to be cleared by
  // the destruction itself.
  DestroyWindow(window->GetHwnd());
  EXPECT_EQ(window->GetHwnd(), nullptr);
  EXPECT_FALSE(app.IsCoordinateWindowShown());
  EXPECT_TRUE(IsWindowVisible(Show()->GetHwnd()));
}

// Sizing the window by a call, as the user's drag does, snaps it to whole
// columns and places the cells again, row by row.
TEST_F(CoordinateDisplayTest, SizingTheWindowSnapsItAndPlacesTheCellsAgain) {
  UseSettings(2, 1);
  CCoordinateWindow* window = Show();
  HWND hwnd = window->GetHwnd();
  const int h = window->GetFontHeight();
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  const int frameX = FrameOf(hwnd).cx;
  const int frameY = FrameOf(hwnd).cy;
  // The same width formula as in the snapping test, here compared with the real window after a
  // move.
  auto widthOf = [&](int columns) { return columns * 13 * h + (columns - 1) * h + frameX + 12; };
  app.NotifyCoordinateWindow(15);  // six cells
  ASSERT_EQ(window->GetCellCount(), 6);
  struct Case {
    double cells;
    int columns;
  };
  for (const Case c : {Case{2.6, 3}, Case{1.2, 1}, Case{40.0, 6}}) {
    SCOPED_TRACE(c.cells);
    const int proposed = static_cast<int>(c.cells * 14 * h) - h + frameX + 12;
    // The height of 5 is too small for even one row, which shows that the window works out its own
    // height from the rows it needs.
    ASSERT_TRUE(MoveWindow(hwnd, outer.left, outer.top, proposed, 5, TRUE));
    RECT now{};
    GetWindowRect(hwnd, &now);
    EXPECT_EQ(now.right - now.left, widthOf(c.columns));
    // Rounds up: six cells in three columns need two rows, in one column six, and in six columns
    // one.
    const int rows = (window->GetCellCount() + c.columns - 1) / c.columns;
    EXPECT_EQ(now.bottom - now.top, rows * h + frameY + 12);
    EXPECT_EQ(window->GetColumns(), c.columns);
  }
  // Three columns: the fourth cell opens the second row.
  MoveWindow(hwnd, outer.left, outer.top, widthOf(3), 5, TRUE);
  std::vector<POINT> labelPlaces;
  for (const auto& text : window->DescribeCells()) labelPlaces.push_back(POINT{text.x, text.y});
  // With three columns, the cell at index 3 returns to the left margin of 6, one font height
  // lower.
  const POINT fourth{6, 6 + h};
  EXPECT_TRUE(std::any_of(labelPlaces.begin(), labelPlaces.end(),
                          [&](POINT p) { return p.x == fourth.x && p.y == fourth.y; }));
}

// The smallest size the user may drag to holds one cell.
TEST_F(CoordinateDisplayTest, TheMinimumTrackingSizeHoldsOneCell) {
  UseSettings(3, 1);
  CCoordinateWindow* window = Show();
  HWND hwnd = window->GetHwnd();
  const int h = window->GetFontHeight();
  const SIZE frame = FrameOf(hwnd);
  MINMAXINFO info{};
  // The structure is zeroed and sent directly, so the minimum read back is what the window filled
  // in. Setting 3 gives height 16, hence 13 * 16 + 12 = 220 by 28 pixels plus the frame.
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 13 * h + frame.cx + 12);
  EXPECT_EQ(info.ptMinTrackSize.y, h + frame.cy + 12);
}

// A smaller display brings a window that now lies outside it back inside.
TEST_F(CoordinateDisplayTest, ADisplayChangeBringsTheWindowBackOnTheScreen) {
  HWND hwnd = Show()->GetHwnd();
  RECT r{};
  GetWindowRect(hwnd, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // The corner (900, 700) lies outside the coming 800 by 600 display, so the window cannot stay
  // where it is.
  ASSERT_TRUE(MoveWindow(hwnd, 900, 700, width, height, TRUE));
  constexpr int kScreenWidth = 800;
  constexpr int kScreenHeight = 600;
  BwChangeDisplay(kScreenWidth, kScreenHeight, 32);
  // The rectangle is read before the metrics are reset, so it is the place chosen for the smaller
  // display.
  GetWindowRect(hwnd, &r);
  BwResetSystemMetrics();
  // The window is brought back just far enough to touch the right and bottom edges; it is not
  // centred or sent to the origin.
  EXPECT_EQ(r.right, kScreenWidth);
  EXPECT_EQ(r.bottom, kScreenHeight);
}

}  // namespace
