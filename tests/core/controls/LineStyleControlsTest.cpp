// User line styles on screen: the pattern's dash runs, the item painter of
// the line-style lists, the line-style view and the line-style edit, made
// as a dialog makes them and driven by fed input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "ControlRoad.h"
#include "LineStyleControls.h"
#include "PatternEditControls.h"
#include "PickerLists.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciMapping.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/SystemInfo.h"
#include "zemalib/Zema.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;

// ---- the pattern form ----

TEST(LineStylePatternTest, CellsBecomeRunsStartingWithADrawnRun) {
  // A run list alternates drawn and gap lengths, counted in cells. It opens with a drawn length,
  // so a pattern that begins with a gap gets a leading 0: 0x0F over 8 cells gives 0, 4, 4.
  struct Case {
    uint16_t count;
    uint32_t word;
    std::vector<int32_t> runs;
  };
  // In 0x55555555 each byte is 01010101, so the first cell is a gap and each later cell differs
  // from the one before it. That gives the leading 0 and then 32 runs of one cell.
  std::vector<int32_t> alternate(1, 0);
  alternate.insert(alternate.end(), 32, 1);
  // Cell 0 is the top bit of the lowest byte, so 0x80 with one cell is a single drawn run. In
  // 0xFFFF0000 the first 16 cells are gaps, because the set bits belong to cells 16 to 31. A count
  // of 0 gives an empty list whatever the word holds.
  const Case cases[] = {
      {8, 0x000000F0, {4, 4}},
      {8, 0x0000000F, {0, 4, 4}},
      {1, 0x00000080, {1}},
      {0, 0xFFFFFFFF, {}},
      // Cell 8 is the top bit of the second byte.
      {9, 0x00008000, {0, 8, 1}},
      {16, 0xFFFF0000, {0, 16}},
      {32, 0xFFFFFFFF, {32}},
      // The longest list: 33 runs.
      {32, 0x55555555, alternate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << std::hex << c.word);
    EXPECT_EQ(LineStyleDashRuns(LineStylePattern{c.count, c.word}), c.runs);
  }
}

// Cell n is bit 7 - n % 8 of byte n / 8, lowest byte first. Cell 15 is therefore 0x0100, and
// toggling it turns 0x80 into 0x0180.
TEST(LineStylePatternTest, CellOperationsRefuseCellsOutsideTheWord) {
  LineStylePattern pattern{16, 0};
  EXPECT_EQ(SetLineStyleCell(pattern, 0), 1);
  EXPECT_EQ(pattern.word, 0x80u);
  EXPECT_EQ(ToggleLineStyleCell(pattern, 15), 1);
  EXPECT_EQ(pattern.word, 0x0180u);
  EXPECT_EQ(LineStyleCell(pattern, 15), 1);
  EXPECT_EQ(ClearLineStyleCell(pattern, 0), 1);
  EXPECT_EQ(LineStyleCell(pattern, 0), 0);
  // Reading outside the word answers -1, because 0 already means a gap. The three changing
  // operations answer 0 there instead of 1 and must leave the word alone.
  for (int outside : {-1, 32}) {
    EXPECT_EQ(LineStyleCell(pattern, outside), -1);
    EXPECT_EQ(SetLineStyleCell(pattern, outside), 0);
    EXPECT_EQ(ClearLineStyleCell(pattern, outside), 0);
    EXPECT_EQ(ToggleLineStyleCell(pattern, outside), 0);
  }
  // Cell 15 alone is still set: cell 0 was cleared again, and the refused calls changed nothing.
  EXPECT_EQ(pattern.word, 0x0100u);
}

// ---- the item painter ----

class LineStyleItemTest : public testing::Test {
 protected:
  // The bitmap is exactly one list item in size, 60 by 12, and its device context is what the
  // painter is handed. The tests can then read the painted pixels straight from the bitmap.
  void SetUp() override {
    description_ = {60, 12, 32, 0x00FF00, nullptr, 0};
    bitmap_ = GciCreateBitmap(nullptr, &description_);
    context_ = GciCreateContext(nullptr);
    ASSERT_TRUE(bitmap_ && context_);
    ASSERT_TRUE(GciGetDC(bitmap_, &dc_));
  }
  void TearDown() override {
    GciDestroyContext(context_);
    GciFreeBitmap(bitmap_);
  }
  // Builds the owner-draw request a list box would send. The item data is carried as a bare
  // pointer, so the caller's BxLineStyleItem must outlive the draw call.
  DRAWITEMSTRUCT Item(UINT id, UINT state, const BxLineStyleItem* data) const {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_LISTBOX;
    item.itemID = id;
    item.itemState = state;
    item.hDC = dc_;
    item.rcItem = RECT{0, 0, 60, 12};
    item.itemData = reinterpret_cast<ULONG_PTR>(data);
    return item;
  }
  // Turns one pixel row into text, with '#' where the pixel is exactly the given colour and '.'
  // for any other colour. Failures can then be read as pictures.
  std::string Row(LONG y, COLORREF colour) const {
    std::string row;
    for (LONG x = 0; x < 60; ++x) row += GciGetPixel(bitmap_, x, y) == colour ? '#' : '.';
    return row;
  }

  GciBitmapDescription description_{};
  HGCI bitmap_ = nullptr;
  HGCI context_ = nullptr;
  HDC dc_ = nullptr;
};

// The user item has 8 cells with word 0xF0, four drawn and four gaps, and the painter repeats them
// along the line.
TEST_F(LineStyleItemTest, AUserStyleDrawsItsRunsTwoPixelsWideAcrossTheItem) {
  const BxLineStyleItem user{kLineStyleUser, 1, 8, 0xF0, {}};
  DrawLineStyleItem(context_, Item(0, 0, &user));
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // Middle 6: rows 5 and 6; cells of two pixels from x 5 to 54.
  std::string expected(5, '.');
  // Four cells of two pixels make runs of 8, so x / 8 counts the runs and the even ones are drawn.
  // The 50 pixels hold three whole periods of 16 and the first two pixels of a fourth, so the line
  // ends drawn.
  for (int x = 0; x < 50; ++x) expected += (x / 8) % 2 == 0 ? '#' : '.';
  expected += std::string(5, '.');
  EXPECT_EQ(Row(5, text), expected);
  EXPECT_EQ(Row(6, text), expected);
  // The rows just above and below the line hold no text colour, which pins its width to two
  // pixels.
  EXPECT_EQ(Row(4, text), std::string(60, '.'));
  EXPECT_EQ(Row(7, text), std::string(60, '.'));
  EXPECT_EQ(Row(0, GetSysColor(COLOR_WINDOW)), std::string(60, '#'));
  HDC attached = nullptr;
  // The painter leaves the context without a device context attached. The context outlives the
  // draw call, while the item's device context belongs to the caller.
  EXPECT_FALSE(GciGetDC(context_, &attached));
}

TEST_F(LineStyleItemTest, TheFocusItemOfAnEmptyListIsBackgroundWithADottedFrame) {
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const BxLineStyleItem user{kLineStyleUser, 1, 8, 0xF0, {}};
  // An owner-draw list without items asks for item -1 so that its focus can be shown. The item
  // data is valid here on purpose: the id alone must keep the line from being drawn.
  DrawLineStyleItem(context_, Item(static_cast<UINT>(-1), 0, &user));
  for (LONG y = 0; y < 12; ++y) EXPECT_EQ(Row(y, window), std::string(60, '#')) << y;
  DrawLineStyleItem(context_, Item(static_cast<UINT>(-1), ODS_FOCUS, &user));
  // The frame is the window colour turned over by exclusive or with white,
  // every other pixel once round.
  const COLORREF dot = window ^ 0xFFFFFF;
  // Counted from the top left corner, a frame pixel is a dot when x + y is even. The top row
  // therefore starts with a dot at x 0 and ends with a gap at x 59.
  std::string top;
  for (int x = 0; x < 60; ++x) top += x % 2 == 0 ? '#' : '.';
  EXPECT_EQ(Row(0, dot), top);
  // Row 5 meets the right edge on a dot and the left edge on a gap.
  EXPECT_EQ(Row(5, dot), std::string(59, '.') + "#");
  // Between the two edges the row is still plain background, so the focus adds a frame and no
  // line. On row 5 the sum x + y is 64 at the right edge, a dot, and 5 at the left, a gap.
  EXPECT_EQ(Row(5, window).substr(1, 58), std::string(58, '#'));
}

TEST_F(LineStyleItemTest, ASpecialItemShowsItsNameFivePixelsInAndNoLine) {
  const BxLineStyleItem none{kLineStyleSpecial, 0, 1, 0, u"なし"};
  DrawLineStyleItem(context_, Item(0, 0, &none));
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // The twelve rows are folded into one: a column is marked if a text pixel appears in it on any
  // row. The left edge of the name can then be checked without knowing the shapes of the letters.
  std::string columns(60, '.');
  for (LONG y = 0; y < 12; ++y) {
    const std::string row = Row(y, text);
    for (size_t x = 0; x < row.size(); ++x) {
      if (row[x] == '#') columns[x] = '#';
    }
  }
  EXPECT_EQ(columns.substr(0, 5), ".....");
  // Without this check an item that drew nothing would pass the test of the empty left columns.
  EXPECT_NE(columns.find('#'), std::string::npos);
  // No line along the middle past the text.
  EXPECT_EQ(Row(6, text).substr(45), std::string(15, '.'));
}

TEST_F(LineStyleItemTest, SelectedAndDisabledItemsTakeTheirColours) {
  // One cell with the value 128, which is 0x80, is a single drawn cell, so the stock line is
  // solid. Pixel (20, 6) then lies on the line and pixel (1, 1) on the background beside it.
  const BxLineStyleItem stock{kLineStyleStock, 0, 1, 128, {}};
  DrawLineStyleItem(context_, Item(0, ODS_SELECTED, &stock));
  EXPECT_EQ(GciGetPixel(bitmap_, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GciGetPixel(bitmap_, 20, 6), GetSysColor(COLOR_HIGHLIGHTTEXT));
  // With the first flag set, the second one picks the background of a disabled item: the button
  // face when false, the window colour when true.
  DrawLineStyleItem(context_, Item(0, ODS_DISABLED, &stock), {true, false});
  EXPECT_EQ(GciGetPixel(bitmap_, 1, 1), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GciGetPixel(bitmap_, 20, 6), GetSysColor(COLOR_GRAYTEXT));
  DrawLineStyleItem(context_, Item(0, ODS_DISABLED, &stock), {true, true});
  EXPECT_EQ(GciGetPixel(bitmap_, 1, 1), GetSysColor(COLOR_WINDOW));
}

// ---- the view and the edit in a dialog ----

class LineStyleControls : public ControlRoadTest {
 protected:
  // The update and the pump let the first paint and the messages of creation finish before the
  // test goes on, so later checks of pending paint or posted keys start from a quiet window.
  CBxAliasWnd& MakeView(RECT rect, UINT id = 40) {
    CBxAliasWnd& view = Make(u"BWLineStyleView10", id, rect);
    UpdateWindow(view.GetSafeHwnd());
    controltest::Pump();
    return view;
  }
  CBxAliasWnd& MakeEdit(RECT rect = {10, 10, 340, 34}, UINT id = 41) {
    CBxAliasWnd& edit = Make(u"BWLineStyleEdit10", id, rect);
    UpdateWindow(edit.GetSafeHwnd());
    controltest::Pump();
    return edit;
  }
  // The screen point in the middle of a cell of the edit.
  static POINT CellPoint(CBxAliasWnd& edit, int cell) {
    // CellX counts from the left edge of the cell area, so that edge is added before the middle
    // between two cell borders is turned into a screen point. Cells past the count work too: the
    // tests use cell 20 of a 16-cell edit for a spot to the right of the strip.
    auto& control = Control<BWLineStyleEdit10>(edit);
    const RECT& area = control.CellArea();
    POINT p{area.left + (control.CellX(cell) + control.CellX(cell + 1)) / 2,
            (area.top + area.bottom) / 2};
    ClientToScreen(edit.GetSafeHwnd(), &p);
    return p;
  }
  // Pumping after each fed move lets the control handle it before the next one arrives. A drag fed
  // without it could reach the control as a single jump.
  static void MoveTo(POINT screen) {
    BwFeedMouseMove(screen.x, screen.y);
    controltest::Pump();
  }
  static void Button(BYTE button, bool down) {
    BwFeedMouseButton(button, down);
    controltest::Pump();
  }
  // A fed button carries no position of its own, so the pointer has to be moved first.
  static void Click(POINT screen, BYTE button = VK_LBUTTON) {
    MoveTo(screen);
    Button(button, true);
    Button(button, false);
  }
  // Press and release are pumped apart, so a call is one full stroke without repeats. Tests that
  // need a held key feed the press themselves.
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    controltest::Pump();
    BwFeedKey(key, false);
    controltest::Pump();
  }
  // Counts the events with dispatch id 2 since the test began, from whichever control in the
  // dialog sent them. The number is a running total, so later checks in a test include the earlier
  // changes.
  size_t Changes() const {
    size_t count = 0;
    for (const controltest::SeenEvent& e : dialog_.events) count += e.dispid == 2 ? 1 : 0;
    return count;
  }
  // Shows the cells up to the pattern's count and leaves out the bits beyond it. Tests that care
  // about those bits read the word itself.
  static std::string Cells(const CBxLineStyleEdit& control) {
    std::string cells;
    const LineStylePattern pattern = control.Pattern();
    for (int i = 0; i < pattern.length; ++i) cells += LineStyleCell(pattern, i) ? '#' : '.';
    return cells;
  }
  static uint32_t Pixel(HWND control, const testsupport::Picture& picture, int x, int y) {
    return testsupport::WindowPicturePixel(control, picture, x, y);
  }
  // A COLORREF keeps red in its lowest byte, while the picture's pixels have red above green above
  // blue. Pure red, 0x0000FF as a COLORREF, becomes 0xFF0000.
  static uint32_t Rgb(COLORREF c) {
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  }
};

TEST_F(LineStyleControls, ViewsAndEditsEachShareAContextFreedWithTheLastOfThem) {
  // Contexts may be alive already, so the test compares with the count at its start and not with
  // zero.
  const size_t before = BwGciLiveContextCount();
  EXPECT_EQ(BWLineStyleView10::SharedContext(), nullptr);
  CBxAliasWnd& first = MakeView({10, 10, 60, 30}, 45);
  CBxAliasWnd& second = MakeView({10, 40, 60, 60}, 46);
  CBxAliasWnd& edit = MakeEdit({10, 70, 200, 90}, 47);
  EXPECT_NE(BWLineStyleView10::SharedContext(), nullptr);
  EXPECT_NE(BWLineStyleView10::SharedContext(), BWLineStyleEdit10::SharedContext());
  // Three controls add two contexts: one that both views share and one for the edit.
  EXPECT_EQ(BwGciLiveContextCount(), before + 2);
  first.DestroyWindow();
  // The second view still uses the context, so destroying the first must not free it.
  EXPECT_NE(BWLineStyleView10::SharedContext(), nullptr);
  second.DestroyWindow();
  EXPECT_EQ(BWLineStyleView10::SharedContext(), nullptr);
  EXPECT_NE(BWLineStyleEdit10::SharedContext(), nullptr);
  edit.DestroyWindow();
  EXPECT_EQ(BwGciLiveContextCount(), before);
}

// Both shared contexts draw in device pixels with the controls' font
// record 1, 1, 1, 1, 1, 0, 0, 0.
TEST_F(LineStyleControls, TheSharedContextsDrawInPixelsWithTheControlsFontRecord) {
  // The shared contexts exist only while a control of their class does, so one of each has to be
  // made before they can be asked for.
  MakeView({10, 10, 60, 30}, 45);
  MakeEdit({10, 70, 200, 90}, 47);
  for (HGCI context : {BWLineStyleView10::SharedContext(), BWLineStyleEdit10::SharedContext()}) {
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GciGetMapMode(context), GCI_MAP_PIXELS);
    GciFontRecord font{};
    ASSERT_TRUE(GciGetFont(context, &font));
    const int32_t expected[kGciFontRecordWords] = {1, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < kGciFontRecordWords; ++i) EXPECT_EQ(font.words[i], expected[i]) << i;
  }
}

// Made from a dialog template (their creation message) or attached to a
// window that exists, the line-style and hatching controls leave their
// window without an input method.
TEST_F(LineStyleControls, TheDrawingControlsTakeNoInputMethod) {
  const char16_t* classes[] = {u"BWLineStyleView10", u"BWLineStyleEdit10",
                               u"BWHatchingPatternView10", u"BWHatchingPatternEdit10"};
  UINT id = 60;
  for (const char16_t* name : classes) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(name)));
    CBxAliasWnd& made = Make(name, id++, {10, 10, 90, 90});
    EXPECT_TRUE(BwZemaIsDetached(made.GetSafeHwnd()));
  }
  // Attached to a plain window of the dialog.
  std::unique_ptr<CBxBuiltInCtrl> controls[] = {
      std::make_unique<BWLineStyleView10>(), std::make_unique<BWLineStyleEdit10>(),
      std::make_unique<BWHatchingPatternView10>(), std::make_unique<BWHatchingPatternEdit10>()};
  for (auto& control : controls) {
    // The plain window still has its input method, which the check before SubclassWindow confirms.
    // The detaching seen afterwards is then the work of attaching the control and not of creating
    // the window.
    HWND hwnd = CreateWindowExW(0, u"STATIC", nullptr, WS_CHILD | WS_VISIBLE, 100, 10, 80, 40,
                                dialog_.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_FALSE(BwZemaIsDetached(hwnd));
    ASSERT_TRUE(control->SubclassWindow(hwnd));
    EXPECT_TRUE(BwZemaIsDetached(hwnd));
    // The window is destroyed while its control object still exists; the objects themselves are
    // freed when the array goes out of scope at the end of the test.
    control->DestroyWindow();
  }
}

// The expected values are whole-number divisions of the height: 9 gives a middle of 4 and a width
// of 1, 25 gives a middle of 12 and a width of 5.
TEST_F(LineStyleControls, TheViewsLineIsAFifthOfItsHeightWideInItsMiddle) {
  struct Case {
    LONG height;
    LONG y;
    LONG width;
  };
  for (const Case& c : {Case{9, 4, 1}, Case{25, 12, 5}}) {
    SCOPED_TRACE(c.height);
    CBxAliasWnd& view = MakeView({10, 10, 60, 10 + c.height});
    auto& control = Control<BWLineStyleView10>(view);
    EXPECT_EQ(control.LineY(), c.y);
    EXPECT_EQ(control.LineWidth(), c.width);
    // A single drawn cell repeats into a line without gaps, so the column read at x 20 is certain
    // to cross it.
    ASSERT_TRUE(control.SetPattern({1, 0x80}));
    UpdateWindow(view.GetSafeHwnd());
    controltest::Pump();
    HWND hwnd = view.GetSafeHwnd();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(hwnd, "line_style_view.png");
    const uint32_t line = Rgb(control.LineColor());
    // The column starts at row 1 and stops before the last row to leave out the frame, which may
    // have the same colour as the line.
    std::string column;
    for (int y = 1; y < c.height - 1; ++y)
      column += Pixel(hwnd, picture, 20, y) == line ? '#' : '.';
    // The line is centred on its middle row. At height 25 it starts at 12 - 5 / 2 = 10 and covers
    // rows 10 to 14.
    const LONG first = c.y - c.width / 2;
    std::string expected(static_cast<size_t>(c.height - 2), '.');
    // The text begins at row 1, so row y sits at index y - 1.
    for (LONG y = first; y < first + c.width; ++y) expected[static_cast<size_t>(y - 1)] = '#';
    EXPECT_EQ(column, expected);
    view.DestroyWindow();
  }
}

TEST_F(LineStyleControls, TheViewShowsItsDashesAndWithoutCellsOnlyItsFrameAndBackground) {
  CBxAliasWnd& view = MakeView({10, 10, 40, 19});
  auto& control = Control<BWLineStyleView10>(view);
  HWND hwnd = view.GetSafeHwnd();
  // A new view has no cells, and painting it in that state must still give a frame and a
  // background.
  EXPECT_EQ(control.Pattern().length, 0);
  const uint32_t back = Rgb(control.BackgroundColor());
  const uint32_t line = Rgb(control.LineColor());
  // If the two colours were equal, the rows below could not tell a dash from a gap.
  ASSERT_NE(back, line);
  auto row = [&](const testsupport::Picture& picture, int y) {
    std::string text;
    for (int x = 0; x < 30; ++x) {
      const uint32_t p = Pixel(hwnd, picture, x, y);
      // A pixel of neither colour becomes '?', so a blended or stray colour fails the comparison
      // instead of passing as background.
      text += p == line ? '#' : p == back ? '.' : '?';
    }
    return text;
  };
  const testsupport::Picture empty = testsupport::WrittenWindowPicture(hwnd, "view_empty.png");
  // The frame is black, as the stock ForeColor is.
  EXPECT_EQ(row(empty, 0), std::string(30, '#'));
  EXPECT_EQ(row(empty, 4), "#" + std::string(28, '.') + "#");
  EXPECT_EQ(row(empty, 8), std::string(30, '#'));
  // A count above 32 does not fit the word and is refused.
  EXPECT_FALSE(control.SetPattern({33, 0}));
  ASSERT_TRUE(control.SetPattern({8, 0x0F}));
  // Setting a pattern marks the window for repainting but does not paint at once, so the update
  // below has to run before the next picture is taken.
  EXPECT_FALSE(NothingPending(hwnd));
  UpdateWindow(hwnd);
  controltest::Pump();
  const testsupport::Picture dashed = testsupport::WrittenWindowPicture(hwnd, "view_dashed.png");
  // The line is one pixel high here and each cell one pixel long, starting just inside the frame.
  // The 28 inner pixels hold three periods of four gaps and four dashes, then four more gaps.
  EXPECT_EQ(row(dashed, 4), "#....####....####....####....#");
  EXPECT_EQ(row(dashed, 3), "#" + std::string(28, '.') + "#");
}

TEST_F(LineStyleControls, ClickingTheViewDoesNotActivateItAndItsFocusGoesOn) {
  CBxAliasWnd& view = MakeView({10, 10, 60, 30});
  HWND hwnd = view.GetSafeHwnd();
  // This answer both refuses the activation and discards the click, so the button message does not
  // follow.
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(dialog_.GetSafeHwnd()),
                         MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);
  ::SetFocus(hwnd);
  MSG msg;
  std::vector<MSG> posted;
  while (PeekMessageW(&msg, hwnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) posted.push_back(msg);
  // On getting the focus the view posts a Tab press and release to its own window. Only key
  // messages for that window are collected, so other traffic in the queue cannot disturb the
  // count.
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(VK_TAB));
  // The value is a plain repeat count of 1, and the release below carries the same one, without
  // the extra bits a real key release has.
  EXPECT_EQ(posted[0].lParam, 1);
  EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_KEYUP));
  EXPECT_EQ(posted[1].wParam, static_cast<WPARAM>(VK_TAB));
  EXPECT_EQ(posted[1].lParam, 1);
  // With another window active, a fed click on the view neither activates
  // the dialog nor reaches the view.
  CWnd other;
  ASSERT_TRUE(
      other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, 500, 0, 50, 50, nullptr, 0));
  SetActiveWindow(other.GetSafeHwnd());
  ::SetFocus(other.GetSafeHwnd());
  controltest::Pump();
  // The point is given in the dialog's client coordinates and lies in the middle of the view,
  // which spans 10 to 60 by 10 to 30.
  POINT middle{30, 20};
  ClientToScreen(dialog_.GetSafeHwnd(), &middle);
  Click(middle);
  EXPECT_EQ(GetActiveWindow(), other.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), other.GetSafeHwnd());
  // A Tab waiting here would mean that the click had given the view the focus after all.
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  other.DestroyWindow();
  auto& control = Control<BWLineStyleView10>(view);
  // A variant left empty stands for the control itself and not for one of its children.
  VARIANT self;
  VariantInit(&self);
  VARIANT role;
  ASSERT_EQ(control.Accessible().get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_GRAPHIC);
  ::EnableWindow(hwnd, FALSE);
  VARIANT state;
  ASSERT_EQ(control.Accessible().get_accState(self, &state), S_OK);
  // The comparison is exact: a disabled view reports no other state beside being unavailable.
  EXPECT_EQ(state.lVal, STATE_SYSTEM_UNAVAILABLE);
}

// The dialog's own key handling takes the Tab the view posts and moves the
// focus to the next control that takes it.
TEST_F(LineStyleControls, TheFocusGivenToTheViewGoesOnToTheNextControl) {
  CBxAliasWnd& view = MakeView({10, 10, 60, 30}, 40);
  CBxAliasWnd& edit = MakeEdit({10, 40, 200, 60}, 41);
  HWND next = edit.GetSafeHwnd();
  // Tab stops only at controls with this style; without it the dialog would pass over the edit.
  SetWindowLongW(next, GWL_STYLE, GetWindowLongW(next, GWL_STYLE) | WS_TABSTOP);
  ::SetFocus(view.GetSafeHwnd());
  // The focus is still on the view at this point. It moves on when the posted Tab is taken from
  // the queue by the loop below.
  EXPECT_EQ(::GetFocus(), view.GetSafeHwnd());
  MSG msg;
  // This stands in for a dialog's message loop: IsDialogMessageW gets each message first and uses
  // up the Tab, and what it leaves is dispatched as usual.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (!IsDialogMessageW(dialog_.GetSafeHwnd(), &msg)) DispatchMessageW(&msg);
  }
  EXPECT_EQ(::GetFocus(), next);
  EXPECT_TRUE(Control<BWLineStyleEdit10>(edit).Focused());
}

// A stored property set of the controls: the version, then the stock
// properties with ForeColor and BackColor; cut after `keep` bytes.
std::vector<BYTE> StoredColours(DWORD version, COLORREF fore, COLORREF back) {
  CArchive out;
  CArchivePropExchange store(out);
  // The version goes in first, so a loading control meets it before any colour.
  store.ExchangeVersion(version, version, TRUE);
  LONG extent = 100;
  // The mask says which stock properties the set holds, and it has to agree with the two colours
  // written below.
  ULONG props = kStockForeColor | kStockBackColor;
  DWORD foreColour = fore;
  DWORD backColour = back;
  // The order of these calls is the order of the stored bytes, with BackColor last. The test below
  // relies on that when it cuts the end off.
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", props);
  PX_Color(&store, u"ForeColor", foreColour);
  PX_Color(&store, u"BackColor", backColour);
  return out.Stored();
}

TEST_F(LineStyleControls, OnlyAWholePropertySetOfTheSavedVersionGivesTheColours) {
  // The saved version is 0x10000. The cases try one version above it and one below it, and both
  // must be refused although their data is complete.
  const std::vector<BYTE> whole = StoredColours(0x10000, 0x0000FF, 0x00FF00);
  struct Case {
    std::vector<BYTE> data;
    bool taken;
  };
  const Case cases[] = {
      {whole, true},
      {StoredColours(0x10001, 0x0000FF, 0x00FF00), false},
      {StoredColours(0xFFFF, 0x0000FF, 0x00FF00), false},
      {std::vector<BYTE>(whole.begin(), whole.begin() + 2), false},
      // Cut inside BackColor, after ForeColor was read.
      {std::vector<BYTE>(whole.begin(), whole.end() - 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.size());
    CBxAliasWnd& view = MakeView({10, 10, 60, 30}, 42);
    CBxAliasWnd& edit = MakeEdit({10, 40, 200, 60}, 43);
    auto& viewControl = Control<BWLineStyleView10>(view);
    auto& editControl = Control<BWLineStyleEdit10>(edit);
    // The colours before loading are kept, because a refused set has to leave exactly these in
    // place.
    const COLORREF line = viewControl.LineColor();
    const COLORREF fore = editControl.ForegroundColor();
    const COLORREF back = editControl.BackgroundColor();
    EXPECT_EQ(fore, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(back, GetSysColor(COLOR_WINDOW));
    CArchive inView(c.data);
    CArchive inEdit(c.data);
    viewControl.StockPart().LoadProperties(inView);
    editControl.StockPart().LoadProperties(inEdit);
    // In the cut set ForeColor could be read whole, yet it must not be taken: the colours change
    // together or not at all.
    EXPECT_EQ(viewControl.LineColor(), c.taken ? 0x0000FFu : line);
    // The view's untouched background is compared with the edit's, so both controls are held to
    // the same starting colour.
    EXPECT_EQ(viewControl.BackgroundColor(), c.taken ? 0x00FF00u : back);
    EXPECT_EQ(editControl.ForegroundColor(), c.taken ? 0x0000FFu : fore);
    EXPECT_EQ(editControl.BackgroundColor(), c.taken ? 0x00FF00u : back);
    EXPECT_EQ(editControl.FaceColor(), GetSysColor(COLOR_BTNFACE));
    // New controls are made for each case, so colours taken in one cannot leak into the next.
    view.DestroyWindow();
    edit.DestroyWindow();
  }
}

TEST_F(LineStyleControls, TheEditStartsWithSixteenGapsAndSpaceTogglesTheCursorCellOnce) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  // The low half of the word, cells 0 to 15, is clear and gives the sixteen gaps. Cells 16 to 31
  // are set already and come into sight when the count grows.
  EXPECT_EQ(control.Pattern().word, 0xFFFF0000u);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 16);
  // The answer is DLGC_WANTARROWS together with DLGC_WANTCHARS. Without the first, a dialog would
  // use the arrow keys to move the focus and the cursor cell would stay put.
  EXPECT_EQ(SendMessageW(edit.GetSafeHwnd(), WM_GETDLGCODE, 0, 0), 0x81);
  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  ASSERT_TRUE(control.Focused());
  // The press is fed without its release: the cell has to turn over on the way down, and the key
  // stays held for the repeats that follow.
  BwFeedKey(VK_SPACE, true);
  controltest::Pump();
  EXPECT_EQ(Cells(control), "#" + std::string(15, '.'));
  EXPECT_EQ(Changes(), 1u);
  // Held down, the key repeats: nothing more.
  BwFeedKey(VK_SPACE, true);
  BwFeedKey(VK_SPACE, true);
  controltest::Pump();
  BwFeedKey(VK_SPACE, false);
  controltest::Pump();
  EXPECT_EQ(Cells(control), "#" + std::string(15, '.'));
  EXPECT_EQ(Changes(), 1u);
  Key(VK_DELETE);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  // The cell is a gap already, so a second Delete changes nothing and sends no event. The total
  // stays at one for Space and one for the first Delete.
  Key(VK_DELETE);
  EXPECT_EQ(Changes(), 2u);
}

TEST_F(LineStyleControls, ArrowsWrapAndShiftCarriesTheCellsValueAlong) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  // Left from cell 0 wraps to cell 15, the last of the sixteen, and Right leads back. Moves alone
  // send no event.
  Key(VK_LEFT);
  EXPECT_EQ(control.CurrentCell(), 15);
  Key(VK_RIGHT);
  EXPECT_EQ(control.CurrentCell(), 0);
  EXPECT_EQ(Changes(), 0u);
  Key(VK_LEFT);
  // Shift alone toggles the last cell; Right with Shift held brings its
  // value to cell 0, and further along.
  BwFeedKey(VK_SHIFT, true);
  controltest::Pump();
  // The press of Shift itself turned the cell over, before any arrow came.
  EXPECT_EQ(Cells(control), std::string(15, '.') + "#");
  Key(VK_RIGHT);
  EXPECT_EQ(control.CurrentCell(), 0);
  // The move wrapped round to cell 0 and took the drawn value along, while the cell it left stays
  // drawn.
  EXPECT_EQ(Cells(control), "#" + std::string(14, '.') + "#");
  Key(VK_RIGHT);
  BwFeedKey(VK_SHIFT, false);
  controltest::Pump();
  EXPECT_EQ(Cells(control), "##" + std::string(13, '.') + "#");
  // The three changes are the toggle at the press of Shift and one for each of the two carried
  // cells. Releasing Shift adds none.
  EXPECT_EQ(Changes(), 3u);
  // Without Shift a move changes nothing.
  Key(VK_RIGHT);
  EXPECT_EQ(control.CurrentCell(), 2);
  EXPECT_EQ(Changes(), 3u);
}

TEST_F(LineStyleControls, TheCountTakesOneToThirtyTwoAndAShorterStripTakesTheCursorHome) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  for (int i = 0; i < 10; ++i) Key(VK_RIGHT);
  ASSERT_EQ(control.CurrentCell(), 10);
  // 0 and 33 lie outside the range, and 16 is the count the edit has already. None of them may
  // send an event or move the cursor.
  for (LONG refused : {0, 33, 16}) {
    edit.SetProperty(1, VT_I4, refused);
    EXPECT_EQ(edit.GetProperty(1, VT_I4), 16) << refused;
    EXPECT_EQ(control.CurrentCell(), 10);
  }
  EXPECT_EQ(Changes(), 0u);
  edit.SetProperty(1, VT_I4, 8);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 8);
  // Cell 10 no longer exists in a strip of eight, so the cursor goes to cell 0.
  EXPECT_EQ(control.CurrentCell(), 0);
  EXPECT_EQ(Changes(), 1u);
  edit.SetProperty(1, VT_I4, 32);
  // Cells 8 to 15 come back as the gaps they were, and cells 16 to 31 show the set upper half of
  // the starting word. Changing the count leaves the word as it is.
  EXPECT_EQ(Cells(control), std::string(16, '.') + std::string(16, '#'));
  EXPECT_EQ(Changes(), 2u);
}

// Methods 3 and 4 clear and invert the whole word, answer 1 and tell the
// dialog once each; the cells past the count turn over with the rest.
TEST_F(LineStyleControls, MethodsThreeAndFourClearAndInvertThePatternAndTellTheDialog) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  // Cell 2 is bit 0x20, so the click makes the word 0xFFFF0020. One lone drawn cell makes the
  // inversion easy to recognise.
  Click(CellPoint(edit, 2));
  ASSERT_EQ(Cells(control), "..#" + std::string(13, '.'));
  ASSERT_EQ(Changes(), 1u);
  LONG done = 0;
  edit.InvokeHelper(4, DISPATCH_METHOD, VT_I4, &done, PTS_NONE);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Cells(control), "##.#############");
  // Inverting 0xFFFF0020 gives 0x0000FFDF: cell 2 becomes the only gap among the sixteen, and the
  // cells past the count change from set to clear.
  EXPECT_EQ(control.Pattern().word, ~(0xFFFF0000u | 0x20u));
  EXPECT_EQ(Changes(), 2u);
  // The result is reset so that the 1 from the call before cannot stand in for an answer.
  done = 0;
  edit.InvokeHelper(3, DISPATCH_METHOD, VT_I4, &done, PTS_NONE);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(control.Pattern().word, 0u);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  EXPECT_EQ(Changes(), 3u);
  // Clearing what is already clear still tells the dialog.
  edit.InvokeHelper(3, DISPATCH_METHOD, VT_I4, &done, PTS_NONE);
  EXPECT_EQ(Changes(), 4u);
  // Clearing empties the cells but keeps their count.
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 16);
}

TEST_F(LineStyleControls, TheLeftButtonSetsTheRightClearsAndDraggingPaintsAlong) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  Click(CellPoint(edit, 3));
  // A click also gives the edit the focus and moves the cursor to the cell it hits.
  EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
  EXPECT_EQ(control.CurrentCell(), 3);
  EXPECT_EQ(Cells(control), "...#" + std::string(12, '.'));
  EXPECT_EQ(Changes(), 1u);
  // A drawn cell clicked again stays as it is.
  Click(CellPoint(edit, 3));
  EXPECT_EQ(Changes(), 1u);
  // Right of the last cell, still inside the area: nothing.
  Click(CellPoint(edit, 20));
  EXPECT_EQ(control.CurrentCell(), 3);
  EXPECT_EQ(Changes(), 1u);
  // A left drag from cell 5 to cell 9 sets each cell it crosses.
  MoveTo(CellPoint(edit, 5));
  // The press paints cell 5 at once, and each move with the button held paints the cell it
  // reaches.
  Button(VK_LBUTTON, true);
  for (int cell = 6; cell <= 9; ++cell) MoveTo(CellPoint(edit, cell));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(Cells(control), "...#.#####" + std::string(6, '.'));
  // One change from the first click and five from cells 5 to 9.
  EXPECT_EQ(Changes(), 6u);
  // A right drag clears them back, from 9 down to 6.
  MoveTo(CellPoint(edit, 9));
  // The right button clears from its press on: cells 9, 8, 7 and 6 make four more changes, ten in
  // all. The cursor follows the drag and ends on cell 6.
  Button(VK_RBUTTON, true);
  for (int cell = 8; cell >= 6; --cell) MoveTo(CellPoint(edit, cell));
  Button(VK_RBUTTON, false);
  EXPECT_EQ(Cells(control), "...#.#" + std::string(10, '.'));
  EXPECT_EQ(control.CurrentCell(), 6);
  EXPECT_EQ(Changes(), 10u);
}

TEST_F(LineStyleControls, TheMarginIsFiveUpToNineteenPixelsAndTenFromTwenty) {
  // 19 and 20 sit on either side of the step in the margin. At width 20 the two margins use up the
  // whole width, so the area runs from 10 to 10 and is empty.
  for (auto [width, margin] : {std::pair{19, 5}, std::pair{20, 10}, std::pair{330, 10}}) {
    CBxAliasWnd& edit = MakeEdit({10, 10, 10 + width, 30});
    auto& control = Control<BWLineStyleEdit10>(edit);
    EXPECT_EQ(control.CellArea().left, margin) << width;
    EXPECT_EQ(control.CellArea().right, width - margin) << width;
    // The controls are 20 pixels high, so the area ends at 19 and its middle is 19 / 2 = 9.
    EXPECT_EQ(control.CellArea().bottom, 19) << width;
    EXPECT_EQ(control.MiddleY(), 9) << width;
    // Whole-number division gives 309 / 64 = 4 at width 330. At widths 19 and 20 it gives 0, also
    // for the -1 / 64 of the narrow case, because C++ rounds toward zero.
    EXPECT_EQ(control.HalfCell(), (width - 2 * margin - 1) / 64) << width;
    edit.DestroyWindow();
  }
}

TEST_F(LineStyleControls, TheAccessibleValueOfACellSetsItAndOtherTextsAreRefused) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  IAccessible* object = &control.Accessible();
  ASSERT_NE(object, nullptr);
  VARIANT cell;
  VariantInit(&cell);
  cell.vt = VT_I4;
  // Child ids start at 1, since 0 means the control itself, so cell n is child n + 1.
  cell.lVal = 4;  // cell 3
  BSTR gap = SysAllocString(u"背景色");
  BSTR drawn = SysAllocString(u"前景色");
  BSTR other = SysAllocString(u"黒");
  // Giving a cell the value it already has succeeds but sends no event.
  EXPECT_EQ(object->put_accValue(cell, gap), S_OK);
  EXPECT_EQ(Changes(), 0u);
  // The two colour names are the only texts tried that are accepted; another colour's name is
  // refused and leaves the cells alone.
  EXPECT_EQ(object->put_accValue(cell, other), E_INVALIDARG);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  EXPECT_EQ(object->put_accValue(cell, drawn), S_OK);
  EXPECT_EQ(Cells(control), "...#" + std::string(12, '.'));
  EXPECT_EQ(Changes(), 1u);
  BSTR value = nullptr;
  ASSERT_EQ(object->get_accValue(cell, &value), S_OK);
  EXPECT_EQ(std::u16string(value), u"前景色");
  SysFreeString(value);
  ASSERT_EQ(object->get_accDefaultAction(cell, &value), S_OK);
  // The default action is named after what it would do, so a drawn cell offers to become
  // background. Carrying it out below turns the cell back into a gap.
  EXPECT_EQ(std::u16string(value), u"背景色にする");
  SysFreeString(value);
  EXPECT_EQ(object->accDoDefaultAction(cell), S_OK);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  // Child ids of another type or past the count are refused.
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // The variant only borrows this string, which is freed once at the end of the test. It must not
  // be cleared as well.
  text.bstrVal = other;
  VARIANT past;
  VariantInit(&past);
  past.vt = VT_I4;
  // With 16 cells the last child id is 16, so 17 is the first one past the end.
  past.lVal = 17;
  for (const VARIANT& bad : {text, past}) {
    BSTR answer = nullptr;
    EXPECT_EQ(object->get_accValue(bad, &answer), E_INVALIDARG);
    EXPECT_EQ(object->put_accValue(bad, drawn), E_INVALIDARG);
    EXPECT_EQ(object->accDoDefaultAction(bad), E_INVALIDARG);
  }
  LONG count = 0;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 16);
  // A disabled edit takes no value.
  ::EnableWindow(edit.GetSafeHwnd(), FALSE);
  // A disabled edit answers S_FALSE, not an error: the cell and the text are valid, but nothing is
  // set.
  EXPECT_EQ(object->put_accValue(cell, drawn), S_FALSE);
  EXPECT_EQ(Cells(control), std::string(16, '.'));
  SysFreeString(gap);
  SysFreeString(drawn);
  SysFreeString(other);
}

TEST_F(LineStyleControls, TheAccessibleCellsAnswerRoleStateFocusNavigationAndPlace) {
  CBxAliasWnd& edit = MakeEdit();
  auto& control = Control<BWLineStyleEdit10>(edit);
  IAccessible* object = &control.Accessible();
  VARIANT self;
  VariantInit(&self);
  VARIANT cell;
  VariantInit(&cell);
  cell.vt = VT_I4;
  cell.lVal = 2;
  VARIANT answer;
  ASSERT_EQ(object->get_accRole(self, &answer), S_OK);
  // The role comes as text and not as a numeric role, so the answer owns a string and has to be
  // cleared before the variant is used again.
  ASSERT_EQ(answer.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(answer.bstrVal), u"線種編集");
  VariantClear(&answer);
  ASSERT_EQ(object->get_accRole(cell, &answer), S_OK);
  EXPECT_EQ(std::u16string(answer.bstrVal), u"線種情報");
  VariantClear(&answer);
  BSTR name = nullptr;
  ASSERT_EQ(object->get_accName(cell, &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"点");
  SysFreeString(name);
  // Without the focus: no focus child, cells without states.
  ASSERT_EQ(object->get_accFocus(&answer), S_OK);
  EXPECT_EQ(answer.vt, VT_EMPTY);
  ASSERT_EQ(object->get_accState(cell, &answer), S_OK);
  EXPECT_EQ(answer.lVal, 0);
  // Without the focus the edit cannot hand it to one of its cells, so the request is answered with
  // S_FALSE.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, cell), S_FALSE);
  ::SetFocus(edit.GetSafeHwnd());
  controltest::Pump();
  // The flag is what is refused here: the same cell is accepted just below with SELFLAG_TAKEFOCUS.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, cell), E_INVALIDARG);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, cell), S_OK);
  // Giving a cell the accessible focus moves the edit's cursor. Child 2 is cell 1, and the focus
  // query below turns it back into child id 2.
  EXPECT_EQ(control.CurrentCell(), 1);
  ASSERT_EQ(object->get_accFocus(&answer), S_OK);
  EXPECT_EQ(answer.lVal, 2);
  ASSERT_EQ(object->get_accState(cell, &answer), S_OK);
  EXPECT_EQ(answer.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
  // The edit itself, focused in the active dialog; another cell only
  // focusable.
  ASSERT_EQ(GetActiveWindow(), dialog_.GetSafeHwnd());
  ASSERT_EQ(object->get_accState(self, &answer), S_OK);
  EXPECT_EQ(answer.lVal, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
  VARIANT other;
  VariantInit(&other);
  other.vt = VT_I4;
  other.lVal = 3;
  ASSERT_EQ(object->get_accState(other, &answer), S_OK);
  EXPECT_EQ(answer.lVal, STATE_SYSTEM_FOCUSABLE);
  // One navigation step: the direction, the child it starts from with 0 for the edit itself, and
  // the child it should reach.
  struct Nav {
    LONG direction;
    LONG start;
    LONG end;  // 0: none
  };
  // Navigation does not wrap as the arrow keys do: left of child 1 and after child 16 there is
  // nothing. Up finds nothing either, because the cells form a single row.
  for (const Nav& n : {Nav{NAVDIR_FIRSTCHILD, 0, 1}, Nav{NAVDIR_LASTCHILD, 0, 16},
                       Nav{NAVDIR_LEFT, 1, 0}, Nav{NAVDIR_PREVIOUS, 5, 4}, Nav{NAVDIR_NEXT, 16, 0},
                       Nav{NAVDIR_RIGHT, 15, 16}, Nav{NAVDIR_UP, 5, 0}}) {
    VARIANT start;
    VariantInit(&start);
    start.vt = VT_I4;
    start.lVal = n.start;
    VARIANT end;
    EXPECT_EQ(object->accNavigate(n.direction, start, &end), n.end ? S_OK : S_FALSE)
        << n.direction << " " << n.start;
    EXPECT_EQ(end.vt, n.end ? VT_I4 : VT_EMPTY);
    if (n.end) EXPECT_EQ(end.lVal, n.end);
  }
  // Cell 2's place on the screen, and the hit test back to it.
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, cell), S_OK);
  // The accessible place is in screen coordinates, so the edit's client origin is translated
  // before the two are compared.
  POINT origin{0, 0};
  ClientToScreen(edit.GetSafeHwnd(), &origin);
  const RECT& area = control.CellArea();
  EXPECT_EQ(left, origin.x + area.left + control.CellX(1));
  EXPECT_EQ(width, control.CellX(2) - control.CellX(1));
  EXPECT_EQ(top, origin.y + area.top);
  EXPECT_EQ(height, area.bottom - area.top);
  // The point lies one pixel to the right of the cell's left border and two below its top, so it
  // is inside the cell and must lead back to child 2.
  ASSERT_EQ(object->accHitTest(left + 1, top + 2, &answer), S_OK);
  EXPECT_EQ(answer.lVal, 2);
  const POINT past = CellPoint(edit, 20);
  ASSERT_EQ(object->accHitTest(past.x, past.y, &answer), S_OK);
  // To the right of the last cell the point is still inside the edit, so the hit is the edit
  // itself, child 0. One pixel outside the window there is no hit.
  EXPECT_EQ(answer.lVal, 0);
  EXPECT_EQ(object->accHitTest(origin.x - 1, origin.y, &answer), S_FALSE);
  EXPECT_EQ(answer.vt, VT_EMPTY);
  // Hidden, the edit and its cells say so; disabled, they are unavailable.
  ::ShowWindow(edit.GetSafeHwnd(), SW_HIDE);
  ASSERT_EQ(object->get_accState(self, &answer), S_OK);
  EXPECT_EQ(answer.lVal & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
  ::ShowWindow(edit.GetSafeHwnd(), SW_SHOW);
  ::EnableWindow(edit.GetSafeHwnd(), FALSE);
  // Once disabled, the edit and the cell that held the cursor both report being unavailable and
  // nothing else.
  for (const VARIANT& asked : {self, cell}) {
    ASSERT_EQ(object->get_accState(asked, &answer), S_OK);
    EXPECT_EQ(answer.lVal, STATE_SYSTEM_UNAVAILABLE);
  }
  ::EnableWindow(edit.GetSafeHwnd(), TRUE);
  // The caller gets a reference to the enumerator and has to release it.
  IEnumVARIANT* children = control.AccEnumChildren();
  ASSERT_NE(children, nullptr);
  VARIANT got[20];
  ULONG fetched = 0;
  // Twenty are asked for but only 16 exist, so Next answers S_FALSE and still fills in the ones it
  // has. They are the child ids 1 to 16.
  EXPECT_EQ(children->Next(20, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 16u);
  EXPECT_EQ(got[0].lVal, 1);
  EXPECT_EQ(got[15].lVal, 16);
  children->Release();
}

// A client reaches the edit's object through WM_GETOBJECT while the
// accessibility library is there, and gets nothing without it.
TEST_F(LineStyleControls, AClientReachesTheEditsCellsThroughTheAccessibilityLibrary) {
  const char* path = std::getenv("BW_LIBRARY_PATH");
  // The value is copied, because the pointer from getenv need not stay valid once the variable is
  // changed below.
  const std::optional<std::string> keptPath =
      path ? std::optional<std::string>(path) : std::nullopt;
  // The variable belongs to the whole process. Restoring it through the guard also covers a failed
  // ASSERT, which leaves the test early.
  guard_.AtEnd([keptPath] {
    if (keptPath) {
      setenv("BW_LIBRARY_PATH", keptPath->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
    ResetAccessibilityState();
  });
  CBxAliasWnd& edit = MakeEdit();
  HWND hwnd = edit.GetSafeHwnd();
  unsetenv("BW_LIBRARY_PATH");
  // The state is reset after each change of the variable, so the same window can be asked first
  // without the library and then with it.
  ResetAccessibilityState();
  EXPECT_EQ(SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT), 0);

  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  ResetAccessibilityState();
  const LRESULT answer = SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT);
  // A positive answer is a packed reference to the object, which ObjectFromLresult has to unpack
  // before it can be used.
  ASSERT_GT(answer, 0);
  // GetModuleHandleW finds only a module that is loaded already, so the function is looked up
  // after the message has been answered.
  auto take = reinterpret_cast<ObjectFromLresultProc>(
      GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
  ASSERT_NE(take, nullptr);
  IAccessible* object = nullptr;
  ASSERT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
  LONG count = 0;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 16);
  VARIANT cell;
  VariantInit(&cell);
  cell.vt = VT_I4;
  cell.lVal = 16;
  BSTR drawn = SysAllocString(u"前景色");
  EXPECT_EQ(object->put_accValue(cell, drawn), S_OK);
  // Child 16 set through the client is cell 15 of the real edit, and the dialog hears of it just
  // as it does of a click.
  EXPECT_EQ(Cells(Control<BWLineStyleEdit10>(edit)), std::string(15, '.') + "#");
  EXPECT_EQ(Changes(), 1u);
  cell.lVal = 17;
  EXPECT_EQ(object->put_accValue(cell, drawn), E_INVALIDARG);
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = drawn;
  BSTR value = nullptr;
  EXPECT_EQ(object->get_accValue(text, &value), E_INVALIDARG);
  // A refused query leaves the caller's string pointer at null, so there is nothing to free.
  EXPECT_EQ(value, nullptr);
  SysFreeString(drawn);
  // The cells as an enumeration.
  IEnumVARIANT* cells = nullptr;
  // The enumerator is a second interface with a reference of its own, so it is released apart from
  // the object.
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&cells)), S_OK);
  VARIANT got[17];
  ULONG fetched = 0;
  EXPECT_EQ(cells->Next(17, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 16u);
  EXPECT_EQ(got[15].lVal, 16);
  cells->Release();
  object->Release();
}

// The road: a dialog holding the edit by its class identifier and a view.
// Fed clicks and a right-button drag reach the dialog as event 2 each; the
// dialog reads the count through the wrapper and shows the pattern in the
// view; the pictures of the edit normal, focused and disabled stay as they
// were seen.
TEST_F(LineStyleControls, TheDialogsEditsAndViewLookLikeTheirReferencePicture) {
  // The test dialog paints no background of its own: the face colour
  // stands in for the one a dialog box paints.
  {
    HDC dc = GetDC(dialog_.GetSafeHwnd());
    const RECT all{0, 0, 400, 300};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &all, face);
    DeleteObject(face);
    ReleaseDC(dialog_.GetSafeHwnd(), dc);
  }
  // Three edits in different states share one picture. Input goes to the middle one only, so the
  // others must not show or send anything from it.
  CBxAliasWnd& normal = Make(u"{467DAC83-5AA5-11D1-B562-0060089D0D31}", 51, {10, 10, 340, 34});
  CBxAliasWnd& focused = Make(u"{467DAC83-5AA5-11D1-B562-0060089D0D31}", 52, {10, 44, 340, 68});
  CBxAliasWnd& disabled = Make(u"{467DAC83-5AA5-11D1-B562-0060089D0D31}", 53, {10, 78, 340, 102});
  CBxAliasWnd& view = Make(u"BWLineStyleView10", 54, {10, 112, 340, 137});
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  auto& edit = Control<BWLineStyleEdit10>(focused);
  // Clicks on cells 0, 1, 2 and 4, then a left drag over 6 to 10 and a
  // right drag back from 9 to 8.
  for (int cell : {0, 1, 2, 4}) Click(CellPoint(focused, cell));
  MoveTo(CellPoint(focused, 6));
  Button(VK_LBUTTON, true);
  for (int cell = 7; cell <= 10; ++cell) MoveTo(CellPoint(focused, cell));
  Button(VK_LBUTTON, false);
  MoveTo(CellPoint(focused, 9));
  Button(VK_RBUTTON, true);
  MoveTo(CellPoint(focused, 8));
  Button(VK_RBUTTON, false);
  // The drag drew cells 6 to 10, and the right button then cleared 9 and 8, leaving 6, 7 and 10.
  EXPECT_EQ(Cells(edit), "###.#.##..#.....");
  std::vector<UINT> sources;
  for (const controltest::SeenEvent& e : dialog_.events) {
    if (e.dispid == 2) sources.push_back(e.controlId);
  }
  // Eleven changes: four clicks, five cells drawn by the drag and two cleared. Comparing the
  // sender ids also shows that the other two edits stayed silent.
  EXPECT_EQ(sources, std::vector<UINT>(11, 52));
  EXPECT_EQ(focused.GetProperty(1, VT_I4), 16);
  ASSERT_EQ(::GetFocus(), focused.GetSafeHwnd());
  EXPECT_EQ(edit.CurrentCell(), 8);
  // The dialog shows what the user drew in the view, and keeps the other
  // two edits at a pattern of its own.
  Control<BWLineStyleView10>(view).SetPattern(edit.Pattern());
  for (CBxAliasWnd* other : {&normal, &disabled}) {
    // Twelve cells from the bytes 0xF3 and 0xC0 read ####..####.., a strip shorter than the
    // sixteen cells of the focused edit.
    Control<BWLineStyleEdit10>(*other).SetPattern({12, 0x0000C0F3});
  }
  ::EnableWindow(disabled.GetSafeHwnd(), FALSE);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "line_style_dialog.png");
  testsupport::Picture picture;
  // The picture is cut to the part that holds the controls. They end at x 340 and y 137, and ten
  // pixels of dialog are kept beyond them.
  picture.width = 350;
  picture.height = 147;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(Pixel(dialog_.GetSafeHwnd(), written, x, y));
    }
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/line_style_controls.png"));
}

}  // namespace
