// Members of single built-in controls the dialog framework relies on: the
// gradation grid's list and selection, the gradation bar's handling of
// its colour table's messages, the release of label and button images
// and the colour grid's focus frame.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ControlRoad.h"
#include "IconFile.h"
#include "MovableBlock.h"
#include "SettingsRoots.h"
#include "WindowPicture.h"
#include "bwgci/GciDraw.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Menu.h"
#include "win/Metafile.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

class ControlMembersTest : public ControlRoadTest {
 protected:
  static core::CxbwGradationTable Gradations(int count) {
    core::CxbwGradationTable table;
    for (int i = 0; i < count; ++i) table.Add(static_cast<int16_t>(1 + i % 5), 50, 50, 0);
    return table;
  }
  std::vector<controltest::SeenEvent> EventsOf(UINT id) const {
    std::vector<controltest::SeenEvent> seen;
    for (const auto& e : dialog_.events) {
      if (e.controlId == id) seen.push_back(e);
    }
    return seen;
  }
};

// ---- the gradation grid ----

TEST_F(ControlMembersTest, GradationSelectEmptyListClearsTheSelectionAndStillReorders) {
  CBxAliasWnd& grid = Make(u"BWGradationSelect10", 21);
  HWND hwnd = grid.GetSafeHwnd();
  // The grid starts with the stored table, given its defaults: it is
  // emptied first.
  core::CxbwGradationTable none;
  SetObject(grid, 6, &none);
  dialog_.events.clear();
  core::CxbwGradationTable three = Gradations(3);
  SetObject(grid, 6, &three);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 1);
  EXPECT_EQ(GetObject<core::CxbwGradationTable>(grid, 6)->Count(), 3u);
  ASSERT_EQ(EventsOf(21).size(), 1u);
  EXPECT_EQ(EventsOf(21)[0].args, (std::vector<LONG>{0, 1}));
  grid.SetProperty(3, VT_I4, 3);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 3);

  BwClearWinEventLog();
  dialog_.events.clear();
  core::CxbwGradationTable empty;
  SetObject(grid, 6, &empty);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 0);
  const auto events = WinEvents(hwnd);
  ASSERT_EQ(events.size(), 1u);  // no selection or focus for no item
  EXPECT_EQ(events[0].event, EVENT_OBJECT_REORDER);
  EXPECT_EQ(events[0].idObject, OBJID_CLIENT);
  EXPECT_EQ(events[0].idChild, 0);
  ASSERT_EQ(EventsOf(21).size(), 1u);
  EXPECT_EQ(EventsOf(21)[0].dispid, 1);
  EXPECT_EQ(EventsOf(21)[0].args, (std::vector<LONG>{3, 0}));

  // With the selection already none, an empty list still reorders but
  // reports no selection change.
  BwClearWinEventLog();
  dialog_.events.clear();
  SetObject(grid, 6, &empty);
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_REORDER), 1u);
  EXPECT_TRUE(dialog_.events.empty());
  // No object at all is refused.
  SetObject<core::CxbwGradationTable>(grid, 6, nullptr);
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_REORDER), 1u);
}

// An object handed over by number must lie in memory the control may read
// and write: a pointer into a page the process cannot read, or may only
// read, is refused for every object number, and nothing changes.
TEST_F(ControlMembersTest, ObjectsOutsideReadableAndWritableMemoryAreRefused) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  void* pages = mmap(nullptr, static_cast<size_t>(pageSize) * 2, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  auto* readOnly = static_cast<char*>(pages);
  auto* unmapped = readOnly + pageSize;
  ASSERT_EQ(mprotect(readOnly, static_cast<size_t>(pageSize), PROT_READ), 0);
  ASSERT_EQ(munmap(unmapped, static_cast<size_t>(pageSize)), 0);

  CBxAliasWnd& grid = Make(u"BWGradationSelect10", 23);
  core::CxbwGradationTable three = Gradations(3);
  SetObject(grid, 6, &three);
  CBxTransitionColorTable colours;
  colours.SetFirstColor(0x123456);
  SetObject(grid, 7, &colours);
  CBxAliasWnd& colourGrid = Make(u"BWColorSelect10", 24);
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00});
  SetObject(colourGrid, 1, &palette);
  for (char* bad : {readOnly, unmapped}) {
    SetObject(grid, 6, reinterpret_cast<core::CxbwGradationTable*>(bad));
    SetObject(grid, 7, reinterpret_cast<CBxTransitionColorTable*>(bad));
    SetObject(colourGrid, 1, reinterpret_cast<core::CBxColorPalette*>(bad));
  }
  EXPECT_EQ(GetObject<core::CxbwGradationTable>(grid, 6)->Count(), 3u);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 1);
  EXPECT_EQ(grid.GetProperty(5, VT_I4), 0x123456);
  LONG colour = 0;
  colourGrid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x0000FF);
  munmap(readOnly, static_cast<size_t>(pageSize));
}

TEST_F(ControlMembersTest, GradationSelectItemZeroClearsAndNumbersBeyondAreIgnored) {
  CBxAliasWnd& grid = Make(u"BWGradationSelect10", 22);
  HWND hwnd = grid.GetSafeHwnd();
  core::CxbwGradationTable four = Gradations(4);
  SetObject(grid, 6, &four);
  BwClearWinEventLog();
  dialog_.events.clear();
  grid.SetProperty(3, VT_I4, 2);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 2);
  ASSERT_EQ(EventsOf(22).size(), 1u);
  EXPECT_EQ(EventsOf(22)[0].args, (std::vector<LONG>{1, 2}));
  const auto events = WinEvents(hwnd);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, EVENT_OBJECT_SELECTION);
  EXPECT_EQ(events[0].idChild, 2);
  EXPECT_EQ(events[1].event, EVENT_OBJECT_FOCUS);
  EXPECT_EQ(events[1].idChild, 2);
  for (LONG ignored : {5, -1, 2}) {
    grid.SetProperty(3, VT_I4, ignored);
    EXPECT_EQ(grid.GetProperty(3, VT_I4), 2);
  }
  EXPECT_EQ(EventsOf(22).size(), 1u);
  grid.SetProperty(3, VT_I4, 0);
  EXPECT_EQ(grid.GetProperty(3, VT_I4), 0);
  ASSERT_EQ(EventsOf(22).size(), 2u);
  EXPECT_EQ(EventsOf(22)[1].args, (std::vector<LONG>{2, 0}));
}

TEST_F(ControlMembersTest, GradationSelectCurrentGradationColoursAndObject) {
  CBxAliasWnd& grid = Make(u"BWGradationSelect10");
  CBxTransitionColorTable table;
  table.SetFirstColor(0x0000FF);
  table.SetSecondColor(0x00FF00);
  table.AddColor(0x808080, 40);
  SetObject(grid, 7, &table);
  EXPECT_EQ(grid.GetProperty(5, VT_I4), 0x0000FF);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 0x00FF00);
  grid.SetProperty(4, VT_I4, 0x111111);
  grid.SetProperty(5, VT_I4, 0x222222);
  const auto* current = GetObject<CBxTransitionColorTable>(grid, 7);
  ASSERT_TRUE(current);
  EXPECT_EQ(current->SecondColor(), 0x111111u);
  EXPECT_EQ(current->FirstColor(), 0x222222u);
  ASSERT_EQ(current->Count(), 1);
  EXPECT_EQ(current->GetAt(1)->Color(), 0x808080u);
  EXPECT_EQ(current->GetAt(1)->Position(), 40);
  EXPECT_EQ(table.FirstColor(), 0x0000FFu);  // the given table is copied, not kept
  // Columns and rows below 1 are refused; the arrangement is 1 or 2.
  grid.SetProperty(1, VT_I4, 0);
  grid.SetProperty(2, VT_I4, -3);
  EXPECT_GE(grid.GetProperty(1, VT_I4), 1);
  EXPECT_GE(grid.GetProperty(2, VT_I4), 1);
  grid.SetProperty(9, VT_I4, 7);
  EXPECT_EQ(grid.GetProperty(9, VT_I4), 2);
  grid.SetProperty(9, VT_I4, 1);
  EXPECT_EQ(grid.GetProperty(9, VT_I4), 1);
}

// The gradation grid as the user sees it: five gradation shapes in four
// columns of two rows of 30-pixel cells; the selected first cell in the
// current gradation's colours (red at 0 to blue at 100) with its highlight
// frame, the others black to white, the empty cells in the button face.
TEST_F(ControlMembersTest, GradationSelectDrawsEachCellsGradationAndFramesTheSelectedOne) {
  constexpr UINT kGrid = 40;
  constexpr COLORREF kRed = 0x0000FF;
  constexpr COLORREF kBlue = 0xFF0000;
  CBxAliasWnd& grid = Make(u"BWGradationSelect10", kGrid, RECT{10, 10, 134, 74});
  HWND hwnd = grid.GetSafeHwnd();
  grid.SetProperty(1, VT_I4, 2);        // lines
  grid.SetProperty(2, VT_I4, 4);        // columns
  grid.SetProperty(8, VT_BOOL, FALSE);  // no scroll bar
  grid.SetProperty(9, VT_I4, 2);        // along the rows
  core::CxbwGradationTable shapes;
  shapes.Add(1, 50, 50, 0);   // linear, left to right
  shapes.Add(2, 50, 50, 0);   // radial from the centre
  shapes.Add(3, 50, 50, 45);  // box, turned
  shapes.Add(4, 30, 70, 0);   // ellipse off the centre
  shapes.Add(5, 50, 50, 0);   // rectangle
  SetObject(grid, 6, &shapes);
  CBxTransitionColorTable colours;
  colours.SetSecondColor(kRed);
  colours.SetFirstColor(kBlue);
  colours.AddColor(0x00FF00, 50);
  SetObject(grid, 7, &colours);
  ASSERT_EQ(grid.GetProperty(3, VT_I4), 1);
  UpdateWindow(hwnd);
  controltest::Pump();

  const testsupport::Picture window =
      testsupport::WrittenWindowPicture(hwnd, "gradation_select_window.png");
  const auto at = [&](int x, int y) {
    return static_cast<COLORREF>(testsupport::WindowPicturePixel(hwnd, window, x, y));
  };
  const auto rgb = [](COLORREF c) {  // the picture's 0xRRGGBB of a colour value
    return static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  };
  const COLORREF face = rgb(GetSysColor(COLOR_BTNFACE));
  const COLORREF highlight = rgb(GetSysColor(COLOR_HIGHLIGHT));
  // The grid starts 2 pixels in; cell (column c, row r) is
  // (2 + 30c, 2 + 30r) to 30 pixels on.
  EXPECT_EQ(at(0, 0), face);
  EXPECT_EQ(at(32, 2), face);  // the second cell's own edge
  // The selected cell: its frame, 2 pixels wide on (4, 4, 31, 31) with
  // GDI's rule (the right and bottom edges one pixel inside), over a
  // gradation that runs from red on the left through the green stop in
  // the middle to blue on the right.
  for (const POINT p :
       {POINT{3, 16}, POINT{4, 16}, POINT{29, 16}, POINT{30, 16}, POINT{16, 3}, POINT{16, 30}}) {
    EXPECT_EQ(at(p.x, p.y), highlight) << p.x << "," << p.y;
  }
  EXPECT_EQ(at(2, 16), face);
  EXPECT_EQ(at(31, 16), face);
  const auto red = [](COLORREF c) { return c >> 16 & 0xFF; };
  const auto green = [](COLORREF c) { return c >> 8 & 0xFF; };
  const auto blue = [](COLORREF c) { return c & 0xFF; };
  EXPECT_GT(red(at(5, 16)), 0xC0u);
  EXPECT_LT(green(at(5, 16)), 0x40u);
  EXPECT_EQ(blue(at(5, 16)), 0u);
  EXPECT_GT(green(at(16, 16)), 0xE0u);
  EXPECT_GT(blue(at(28, 16)), 0xC0u);
  EXPECT_EQ(red(at(28, 16)), 0u);
  // The radial cell: black at its centre, white in its corners.
  EXPECT_LT(at(47, 17) & 0xFF, 0x20u);
  EXPECT_GT(at(33, 3) & 0xFF, 0xE0u);
  // The empty sixth to eighth cells: button face throughout.
  for (const POINT p : {POINT{47, 47}, POINT{77, 47}, POINT{107, 40}}) {
    EXPECT_EQ(at(p.x, p.y), face) << p.x << "," << p.y;
  }

  RECT client{};
  GetClientRect(hwnd, &client);
  testsupport::Picture picture;
  picture.width = client.right;
  picture.height = client.bottom;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) picture.pixels.push_back(at(x, y));
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/gradation_select.png"));

  // Another selection moves the frame and the colours.
  grid.SetProperty(3, VT_I4, 2);
  controltest::Pump();
  const testsupport::Picture moved =
      testsupport::WrittenWindowPicture(hwnd, "gradation_select_moved.png");
  EXPECT_EQ(testsupport::WindowPicturePixel(hwnd, moved, 34, 16), highlight);
  EXPECT_NE(testsupport::WindowPicturePixel(hwnd, moved, 4, 16), highlight);
  // The radial cell's centre is red now, the linear cell black on the left.
  const COLORREF centre = testsupport::WindowPicturePixel(hwnd, moved, 47, 17);
  EXPECT_GT(red(centre), 0xC0u);
  EXPECT_EQ(blue(centre), 0u);
  const COLORREF left = testsupport::WindowPicturePixel(hwnd, moved, 5, 16);
  EXPECT_LT(red(left), 0x30u);
  EXPECT_EQ(red(left), green(left));
  EXPECT_EQ(red(left), blue(left));
}

// The drop-down gradation select shows the selected gradation in its
// colours inside its field (the client less a scroll bar's width), framed
// in the button face; a new colour table repaints it.
TEST_F(ControlMembersTest, DropDownGradationSelectDrawsTheSelectedGradationInItsField) {
  constexpr UINT kSelect = 41;
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", kSelect, RECT{10, 10, 130, 34});
  HWND hwnd = select.GetSafeHwnd();
  const auto rgb = [](COLORREF c) {
    return static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
  };
  const uint32_t face = rgb(GetSysColor(COLOR_BTNFACE));
  const LONG fieldRight = 120 - GetSystemMetrics(SM_CXVSCROLL);
  const auto picture = [&](const char* name) {
    UpdateWindow(hwnd);
    controltest::Pump();
    const testsupport::Picture window = testsupport::WrittenWindowPicture(hwnd, name);
    return [hwnd, window](int x, int y) {
      return testsupport::WindowPicturePixel(hwnd, window, x, y);
    };
  };
  // No gradation selected (an empty table): the window colour with a
  // framed "?".
  core::CxbwGradationTable none;
  SetObject(select, 8, &none);
  auto empty = picture("dropdown_gradation_empty.png");
  EXPECT_EQ(empty(10, 12), rgb(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(empty(3, 12), rgb(GetSysColor(COLOR_WINDOWTEXT)));

  core::CxbwGradationTable shapes;
  shapes.Add(1, 50, 50, 90);  // linear, running up
  SetObject(select, 8, &shapes);
  select.SetProperty(6, VT_I4, 0x0000FF);  // second colour, at the start
  select.SetProperty(7, VT_I4, 0xFF0000);  // first colour, at the end
  auto drawn = picture("dropdown_gradation.png");
  EXPECT_EQ(drawn(0, 12), face);  // the field's frame
  EXPECT_EQ(drawn(fieldRight - 1, 12), face);
  EXPECT_EQ(drawn(20, 0), face);
  EXPECT_EQ(drawn(fieldRight + 2, 12), face);  // beside the field
  // Blue at the top, red at the bottom, each mixed a little only.
  EXPECT_GT(drawn(20, 1) & 0xFF, 0xE0u);
  EXPECT_LT(drawn(20, 1) >> 16, 0x20u);
  EXPECT_EQ(drawn(20, 1) & 0x00FF00, 0u);
  EXPECT_GT(drawn(20, 22) >> 16, 0xE0u);
  EXPECT_LT(drawn(20, 22) & 0xFF, 0x20u);
  EXPECT_EQ(drawn(20, 22) & 0x00FF00, 0u);

  CBxTransitionColorTable green;
  green.SetSecondColor(0x00FF00);
  green.SetFirstColor(0x00FF00);
  SetObject(select, 9, &green);
  auto recoloured = picture("dropdown_gradation_green.png");
  EXPECT_EQ(recoloured(20, 1), 0x00FF00u);
  EXPECT_EQ(recoloured(20, 22), 0x00FF00u);

  // The dropped-down grid: every cell black to white whatever the
  // control's colours (cells of 48 x 36 from a 1-pixel margin), the grid
  // as wide as the two items.
  shapes.Add(2, 50, 50, 0);
  SetObject(select, 8, &shapes);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  auto& control = Control<BWDropDownGradationSelect10>(select);
  ASSERT_TRUE(control.DroppedDown());
  HWND grid = control.DropDownWindow();
  UpdateWindow(grid);
  controltest::Pump();
  const testsupport::Picture shown = testsupport::WrittenWindowPicture(grid, "dropdown_grid.png");
  const auto cell = [&](int x, int y) {
    return testsupport::WindowPicturePixel(grid, shown, x, y);
  };
  EXPECT_EQ(cell(25, 19) >> 16, cell(25, 19) & 0xFF);  // the linear cell: grey
  EXPECT_NE(cell(25, 19), 0x00FF00u);
  EXPECT_LT(cell(1 + 48 + 24, 1 + 18) & 0xFF, 0x20u);  // the radial cell's black centre
  EXPECT_GT(cell(1 + 48 + 2, 1 + 2) & 0xFF, 0xE0u);    // and its white corner
  EXPECT_EQ(cell(1 + 48 + 24, 1 + 18) >> 16, cell(1 + 48 + 24, 1 + 18) & 0xFF);  // grey
  RECT client{};
  GetClientRect(grid, &client);
  EXPECT_EQ(client.right, 2 + 2 * 48);
  SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(control.DroppedDown());
}

// The colour select's dropped-down grid shows each colour filling its
// 14-pixel cell inside a white outline; the hot cell (the current one)
// outlined in black, and the grid as wide as its three colours.
TEST_F(ControlMembersTest, DropDownColorGridShowsTheColoursInWhiteOutlines) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 42, RECT{10, 10, 130, 34});
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00, 0xFF0000});
  SetObject(select, 1, &palette);
  SendMessageW(select.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  auto& control = Control<BWDropDownColorSelect10>(select);
  ASSERT_TRUE(control.DroppedDown());
  HWND grid = control.DropDownWindow();
  UpdateWindow(grid);
  controltest::Pump();
  const testsupport::Picture shown = testsupport::WrittenWindowPicture(grid, "colour_grid.png");
  const auto at = [&](int x, int y) { return testsupport::WindowPicturePixel(grid, shown, x, y); };
  // Picture pixels are 0xRRGGBB: red, green and blue cells in a row.
  EXPECT_EQ(at(1 + 7, 1 + 7), 0xFF0000u);
  EXPECT_EQ(at(1 + 14 + 7, 1 + 7), 0x00FF00u);
  EXPECT_EQ(at(1 + 28 + 7, 1 + 7), 0x0000FFu);
  EXPECT_EQ(at(1, 1), 0x000000u);
  EXPECT_EQ(at(1 + 13, 1 + 7), 0x000000u);
  EXPECT_EQ(at(1 + 14, 1), 0xFFFFFFu);
  EXPECT_EQ(at(1 + 14 + 13, 1 + 7), 0xFFFFFFu);
  RECT client{};
  GetClientRect(grid, &client);
  EXPECT_EQ(client.right, 2 + 3 * 14);
}

// ---- the gradation bar ----

class GradationBarTest : public ControlMembersTest {
 protected:
  void SetUp() override {
    ControlMembersTest::SetUp();
    bar_ = &Make(u"BWGradationBar10", kBar, RECT{10, 10, 210, 70});
    hwnd_ = bar_->GetSafeHwnd();
  }
  // Holds a table with n transition colours, 10 * (i + 1) each, and moves
  // the current stop to stop.
  void Fill(int n, LONG stop) {
    CBxTransitionColorTable& table = Control<BWGradationBar10>(*bar_).Table();
    for (int i = 0; i < n; ++i) table.AddColor(static_cast<COLORREF>(10 * (i + 1)), 10 * i);
    LONG done = 0;
    bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, stop);
    controltest::Pump();
    Painted(hwnd_);
    BwClearWinEventLog();
    dialog_.events.clear();
  }
  // Changes the bar's table without telling the bar (its window is named
  // again at the bar's next message), so that a test sends the table's
  // message itself.
  void CopySilently(const CBxTransitionColorTable& other) {
    CBxTransitionColorTable& table = Control<BWGradationBar10>(*bar_).Table();
    table.SetNotifyWindow(nullptr);
    table.CopyFrom(other);
  }
  short Stop() {
    short stop = -1;
    bar_->InvokeHelper(4, DISPATCH_METHOD, VT_I2, &stop, PTS_NONE);
    return stop;
  }
  static constexpr UINT kBar = 31;
  CBxAliasWnd* bar_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(GradationBarTest, CopyMakesTheTransitionCountTheCurrentStop) {
  const BxTransitionMessages& m = TransitionMessages();
  struct Case {
    int colours;
  };
  for (int colours : {0, 3}) {
    SCOPED_TRACE(colours);
    CopySilently(CBxTransitionColorTable{});
    Fill(colours, 1);
    SendMessageW(hwnd_, m.copy, static_cast<WPARAM>(colours), 0);
    EXPECT_EQ(Stop(), colours);
    // Reported (event 2 with the stop, selection of child stop + 1), then
    // changed (event 1), then repainted whole.
    ASSERT_EQ(EventsOf(kBar).size(), 2u);
    EXPECT_EQ(EventsOf(kBar)[0].dispid, 2);
    EXPECT_EQ(EventsOf(kBar)[0].args, std::vector<LONG>{colours});
    EXPECT_EQ(EventsOf(kBar)[1].dispid, 1);
    ASSERT_EQ(CountWinEvents(hwnd_, EVENT_OBJECT_SELECTION), 1u);
    EXPECT_EQ(WinEvents(hwnd_)[0].idChild, colours + 1);
    const RECT pending = Pending(hwnd_);
    EXPECT_EQ(pending.top, 0);
    EXPECT_EQ(pending.bottom, 60);
  }
}

TEST_F(GradationBarTest, RemoveAllAtStopZeroOnlyFiresTheChange) {
  const BxTransitionMessages& m = TransitionMessages();
  Fill(0, 0);
  SendMessageW(hwnd_, m.removeAll, 0, 0);
  EXPECT_EQ(Stop(), 0);
  EXPECT_EQ(dialog_.Ids(), std::vector<DISPID>{1});
  EXPECT_EQ(CountWinEvents(hwnd_, EVENT_OBJECT_SELECTION), 0u);
  // From another stop the stop goes back to 0 and is reported first.
  Fill(2, 2);
  CopySilently(CBxTransitionColorTable{});
  SendMessageW(hwnd_, m.removeAll, 0, 0);
  EXPECT_EQ(Stop(), 0);
  EXPECT_EQ(dialog_.Ids(), (std::vector<DISPID>{2, 1}));
  EXPECT_EQ(CountWinEvents(hwnd_, EVENT_OBJECT_SELECTION), 1u);
}

TEST_F(GradationBarTest, ColourInfoKind3RepaintsTheWholeBarOtherKindsBelowTheMarkerBand) {
  const BxTransitionMessages& m = TransitionMessages();
  Fill(3, 1);
  struct Case {
    WPARAM kind;
    int colour;   // the table's colour object 1 to 3 the message names; 0: another object
    DWORD event;  // 0: none
    LONG child;
    LONG top;
  };
  // The table names the colour object that changed; an object not in the
  // table counts as count + 1.
  CBxTransitionColor stranger;
  const auto object = [&](int index) {
    return reinterpret_cast<LPARAM>(index ? Control<BWGradationBar10>(*bar_).Table().GetAt(index)
                                          : &stranger);
  };
  const Case cases[] = {
      {0, 0, EVENT_OBJECT_VALUECHANGE, 1, 23},
      {1, 0, EVENT_OBJECT_VALUECHANGE, 5, 23},
      {2, 2, EVENT_OBJECT_VALUECHANGE, 3, 23},
      {2, 0, EVENT_OBJECT_VALUECHANGE, 5, 23},
      {3, 3, EVENT_OBJECT_NAMECHANGE, 4, 0},
      {3, 0, EVENT_OBJECT_NAMECHANGE, 5, 0},
      {4, 1, 0, 0, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.colour);
    controltest::Pump();
    Painted(hwnd_);
    BwClearWinEventLog();
    dialog_.events.clear();
    SendMessageW(hwnd_, m.colorInfoChanged, c.kind, object(c.colour));
    const auto events = WinEvents(hwnd_);
    if (c.event) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].event, c.event);
      EXPECT_EQ(events[0].idChild, c.child);
    } else {
      EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(dialog_.Ids(), std::vector<DISPID>{1});
    const RECT pending = Pending(hwnd_);
    EXPECT_EQ(pending.top, c.top);
    EXPECT_EQ(pending.bottom, 60);
  }
  // While updates are suspended nothing is repainted and the change is
  // counted instead of fired.
  auto& bar = Control<BWGradationBar10>(*bar_);
  controltest::Pump();
  Painted(hwnd_);
  dialog_.events.clear();
  bar.SuspendUpdates(true);
  SendMessageW(hwnd_, m.colorInfoChanged, 3, 0);
  EXPECT_TRUE(NothingPending(hwnd_));
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_EQ(bar.SuspendedChanges(), 1);
}

TEST_F(GradationBarTest, RemoveColorMovesAStopPastTheEndBackAndReportsFromThePosition) {
  const BxTransitionMessages& m = TransitionMessages();
  struct Case {
    int countAfter;
    LONG stop;
    WPARAM removed;
    short stopAfter;
    bool reported;
  };
  const Case cases[] = {{2, 4, 3, 3, true}, {2, 1, 2, 1, false}, {2, 2, 2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    auto& table = Control<BWGradationBar10>(*bar_).Table();
    CopySilently(CBxTransitionColorTable{});
    Fill(c.countAfter + 1, c.stop);
    // The table has removed its colour before it tells the bar.
    CBxTransitionColorTable shorter;
    for (int i = 0; i < c.countAfter; ++i) shorter.AddColor(table.GetAt(i + 1)->Color(), 0);
    CopySilently(shorter);
    SendMessageW(hwnd_, m.removeColor, c.removed, 0);
    EXPECT_EQ(Stop(), c.stopAfter);
    EXPECT_EQ(dialog_.Ids(), c.reported ? (std::vector<DISPID>{2, 1}) : std::vector<DISPID>{1});
  }
}

// The new colour's creation is announced only as the user's "EventFlags"
// setting allows (bit 0 for EVENT_OBJECT_CREATE); the selection always.
TEST_F(GradationBarTest, AnAddedColourBecomesTheCurrentStopAndIsAnnounced) {
  const std::u16string keyPath =
      std::u16string(core::kMakerSettingsRoot) + u"\\Common\\Accessibility";
  const auto setFlags = [&keyPath](DWORD flags) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(core::kCommonSettingsHive, keyPath.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"EventFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                   sizeof flags);
    RegCloseKey(key);
  };
  guard_.AtEnd([keyPath] {
    HKEY key = nullptr;
    if (RegOpenKeyExW(core::kCommonSettingsHive, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) ==
        ERROR_SUCCESS) {
      RegDeleteValueW(key, u"EventFlags");
      RegCloseKey(key);
    }
  });
  struct Case {
    DWORD flags;
    bool created;
  };
  for (const Case c : {Case{0x1, true}, Case{0xFFFFFFFE, false}}) {
    SCOPED_TRACE(c.flags);
    setFlags(c.flags);
    Control<BWGradationBar10>(*bar_).Table().RemoveAll();
    Fill(2, 0);
    // The table appends its third colour and then tells the bar.
    Control<BWGradationBar10>(*bar_).Table().AddColor(0x777777, 90);
    EXPECT_EQ(Stop(), 3);
    std::vector<BwWinEvent> events = WinEvents(hwnd_);
    if (c.created) {
      ASSERT_FALSE(events.empty());
      EXPECT_EQ(events[0].event, EVENT_OBJECT_CREATE);
      EXPECT_EQ(events[0].idChild, 4);  // the new colour's child: stop 3 + 1
      events.erase(events.begin());
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, EVENT_OBJECT_SELECTION);
    EXPECT_EQ(events[0].idChild, 4);
    EXPECT_EQ(dialog_.Ids(), (std::vector<DISPID>{2, 1}));
  }
}

TEST_F(GradationBarTest, StopsSelectAndColourByNumber) {
  Fill(2, 0);
  LONG done = -1;
  bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, 4L);  // beyond count + 1
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(dialog_.events.empty());
  bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, 3L);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Stop(), 3);
  // Only the marker band is repainted.
  const RECT pending = Pending(hwnd_);
  EXPECT_EQ(pending.top, 0);
  EXPECT_EQ(pending.bottom, 23);
  bar_->SetProperty(2, VT_I4, 0x0000FF);
  LONG colour = 0;
  bar_->InvokeHelper(8, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x0000FF);  // stop count + 1 is the first colour
  bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, 2L);
  bar_->InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 0x00AA00L);
  EXPECT_EQ(Control<BWGradationBar10>(*bar_).Table().GetAt(2)->Color(), 0x00AA00u);
  bar_->InvokeHelper(6, DISPATCH_METHOD, VT_I4, &done, PTS_I4, 0L);
  bar_->InvokeHelper(8, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, bar_->GetProperty(1, VT_I4));
}

// ---- images of labels and buttons ----

TEST_F(ControlMembersTest, RemovingLabelImagesFreesWhatTheyOwnButNeverAResourceId) {
  CBxAliasWnd& label = Make(u"BWMultiBitmapLabel10");
  auto& control = Control<BWMultiBitmapLabel10>(label);
  HBITMAP owned = CreateBitmap(4, 4, 1, 1, nullptr);
  HBITMAP shared = CreateBitmap(4, 4, 1, 1, nullptr);
  const SIZE_T blocksBefore = BwCountGlobalBlocks();
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 64);
  ASSERT_TRUE(block);
  control.AddImage(owned, true, 0x1234);  // from resource 0x1234
  control.AddImage(shared, false, reinterpret_cast<uintptr_t>(block));
  control.AddImage(nullptr, true, 0xFFFF);
  ASSERT_TRUE(control.SetCurrentImage(2, TRUE));
  EXPECT_EQ(control.ImageCount(), 3);
  controltest::Pump();
  Painted(label.GetSafeHwnd());
  EXPECT_TRUE(control.RemoveAllImages(TRUE));
  EXPECT_EQ(GetObjectType(owned), 0u);             // owned: deleted
  EXPECT_NE(GetObjectType(shared), 0u);            // not owned: kept
  EXPECT_EQ(BwCountGlobalBlocks(), blocksBefore);  // the block source freed
  EXPECT_EQ(control.ImageCount(), 0);
  EXPECT_EQ(control.ShownImage(), 1);
  EXPECT_FALSE(NothingPending(label.GetSafeHwnd()));
  DeleteObject(shared);
  // Without the repaint flag nothing is invalidated.
  controltest::Pump();
  Painted(label.GetSafeHwnd());
  EXPECT_TRUE(control.RemoveAllImages(FALSE));
  EXPECT_TRUE(NothingPending(label.GetSafeHwnd()));
}

TEST_F(ControlMembersTest, ABitmapButtonReleasesOneStateOrAll) {
  CBxAliasWnd& button = Make(u"BWBitmapButton10");
  auto& control = Control<BWBitmapButton10>(button);
  HBITMAP images[4];
  for (int state = 0; state < 4; ++state) {
    images[state] = CreateBitmap(2, 2, 1, 1, nullptr);
    control.SetImage(state, images[state], true, static_cast<uintptr_t>(100 + state));
  }
  control.ReleaseImage(4);  // no such state
  control.ReleaseImage(-1);
  for (HBITMAP image : images) EXPECT_NE(GetObjectType(image), 0u);
  control.ReleaseImage(1);
  EXPECT_EQ(GetObjectType(images[1]), 0u);
  EXPECT_EQ(control.Image(1), nullptr);
  EXPECT_NE(GetObjectType(images[0]), 0u);
  control.ReleaseImages();
  for (HBITMAP image : images) EXPECT_EQ(GetObjectType(image), 0u);
}

// ---- the colour grid's focus frame ----

// ---- the picture push buttons ----

// A toggle button flips its checked state with each click inside it; the
// one accessibility report of a click cycle comes with the press that
// checks it and with the click that leaves it neither checked nor
// pressed. Every click inside tells the parent.
TEST_F(ControlMembersTest, AToggleButtonFlipsOnEachClickAndReportsItsRelease) {
  struct Case {
    LPCWSTR cls;
    bool clickMessageToggles;  // BM_CLICK: the DIB button only tells the parent
  };
  const Case cases[] = {{u"BWBitmapButton10", true}, {u"BWDIBButton10", false}};
  UINT id = 150;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    CBxAliasWnd& wrapper = Make(c.cls, id, RECT{10, 10, 60, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    const auto press = [hwnd](LONG x, LONG y) {
      SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    };
    const auto release = [hwnd](LONG x, LONG y) {
      SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    const auto stateChanges = [hwnd] { return CountWinEvents(hwnd, EVENT_OBJECT_STATECHANGE); };
    const WPARAM clicked = MAKEWPARAM(id, BN_CLICKED);

    // A plain push button: pressed and released, never checked.
    dialog_.commands.clear();
    BwClearWinEventLog();
    press(5, 5);
    EXPECT_TRUE(button.Pressed());
    release(5, 5);
    EXPECT_FALSE(button.Pressed());
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(stateChanges(), 2u);
    EXPECT_EQ(dialog_.commands, std::vector<WPARAM>{clicked});

    button.SetButtonStyle(kImageButtonToggle);
    BwClearWinEventLog();
    press(5, 5);
    release(5, 5);
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(stateChanges(), 1u);  // the press only
    BwClearWinEventLog();
    press(5, 5);
    release(5, 5);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(stateChanges(), 1u);  // the click that unchecked it
    EXPECT_EQ(dialog_.commands.size(), 3u);

    // Released outside: nothing changes and the parent hears nothing.
    press(5, 5);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    EXPECT_FALSE(button.Pressed());
    release(200, 5);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(dialog_.commands.size(), 3u);
    EXPECT_EQ(GetCapture(), nullptr);

    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(button.Checked(), c.clickMessageToggles ? TRUE : FALSE);
    EXPECT_EQ(dialog_.commands.size(), 4u);
    // Leaving the toggle style unchecks the button.
    button.SetCheck(1, TRUE);
    EXPECT_TRUE(button.Checked());
    button.SetButtonStyle(0);
    EXPECT_FALSE(button.Checked());
    button.SetCheck(1, TRUE);  // not a toggle button any more
    EXPECT_FALSE(button.Checked());
    ++id;
  }
}

TEST_F(ControlMembersTest, FocusFrameIsBlackOutsideOnlyWithFocusAndAlwaysWhiteInside) {
  CBxAliasWnd& grid = Make(u"BWColorSelect10");
  auto& control = Control<BWColorSelect10>(grid);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECT frame{2, 2, 18, 18};
  auto paintGrey = [&] {
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, grey);
    DeleteObject(grey);
  };
  struct Case {
    bool focused;
    COLORREF outer;
  };
  for (const Case& c : {Case{false, RGB(255, 255, 255)}, Case{true, RGB(0, 0, 0)}}) {
    SCOPED_TRACE(c.focused);
    SetFocus(c.focused ? grid.GetSafeHwnd() : dialog_.m_hWnd);
    paintGrey();
    control.DrawFocusFrame(dc, frame);
    EXPECT_EQ(GetPixel(dc, 2, 2), c.outer);
    EXPECT_EQ(GetPixel(dc, 17, 10), c.outer);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(128, 128, 128));  // inside untouched
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(128, 128, 128));  // outside untouched
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class BitmapListTest : public ControlRoadTest {};

TEST_F(BitmapListTest, SelectionByNumberOnlyWithItemsAndEachChangeIsTold) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 71);
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  LONG answer = -1;
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 1L);  // no items yet
  list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(control.BackgroundColor(), GetSysColor(COLOR_WINDOW));
  HBITMAP images[3];
  for (HBITMAP& image : images) {
    image = CreateBitmap(8, 8, 1, 1, nullptr);
    control.AddItem(image, false);
  }
  // No "EventFlags": the additions are not announced.
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_CREATE), 0u);
  // Each picture is an item of the list's own class, numbered as added.
  for (int i = 0; i < 3; ++i) {
    const CbxBitmapListItem* item = control.Item(i);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->GetRuntimeClass()->m_lpszClassName, "CbxBitmapListItem");
    EXPECT_EQ(item->index, i);
    EXPECT_EQ(item->given, images[i]);
    EXPECT_EQ(item->data, 0u);
  }
  EXPECT_EQ(control.Item(3), nullptr);
  EXPECT_EQ(control.Item(-1), nullptr);
  EXPECT_EQ(control.BackgroundColor(), GetSysColor(COLOR_BTNFACE));
  list.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 3);
  BwClearWinEventLog();
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 2L);
  list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 2);
  ASSERT_EQ(dialog_.events.size(), 1u);
  EXPECT_EQ(dialog_.events[0].dispid, 2);
  EXPECT_EQ(dialog_.events[0].args, std::vector<LONG>{2});
  const auto events = WinEvents(hwnd);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, EVENT_OBJECT_SELECTION);
  EXPECT_EQ(events[1].event, EVENT_OBJECT_FOCUS);
  EXPECT_EQ(events[0].idChild, 2);
  EXPECT_EQ(events[1].idChild, 2);
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 4L);  // beyond
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 2L);  // unchanged
  EXPECT_EQ(dialog_.events.size(), 1u);
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, -1L);  // below 0
  EXPECT_EQ(dialog_.events.size(), 1u);
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 0L);  // no focus
  list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(dialog_.events.back().args, std::vector<LONG>{0});
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(control.BackgroundColor(), GetSysColor(COLOR_WINDOW));
  for (HBITMAP image : images) DeleteObject(image);
}

TEST(MovableBlockTest, FreeGivesTheBlockBackOnceAndForgetsIt) {
  CMovableBlock holder(MiscBlockCreate(16, 1));
  ASSERT_NE(holder.Handle(), 0u);
  const MISCBLOCK block = holder.Handle();
  EXPECT_EQ(holder.Free(), 1);
  EXPECT_EQ(holder.Handle(), 0u);
  EXPECT_EQ(MiscBlockSize(block), 0u);  // the handle names no block any more
  EXPECT_EQ(holder.Free(), 0);
  CMovableBlock empty;
  EXPECT_EQ(empty.Free(), 0);
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class IconDisplayTest : public ControlRoadTest {};

TEST_F(IconDisplayTest, SettersRepaintAsTheirRulesSayAndDropTheHeldPicture) {
  CBxAliasWnd& icon = Make(u"BWDispIcon10", 97);
  auto& control = Control<CBxDispIcon>(icon);
  HWND hwnd = icon.GetSafeHwnd();
  struct Case {
    DISPID id;
    VARTYPE type;
    LONG number;
    LPCWSTR text;
    bool repaints;
  };
  const Case cases[] = {
      {1, VT_I4, 1, nullptr, false},  // unchanged label switch
      {1, VT_I4, 0, nullptr, true},   //
      {2, VT_BSTR, 0, u"", true},     // the same text still rebuilds
      {3, VT_BSTR, 0, u"Z:\\a.ico", true}, {4, VT_I4, 0, nullptr, false},  // unchanged index
      {4, VT_I4, 2, nullptr, true},                                        //
      {6, VT_I4, 1, nullptr, false},  // unchanged display value
      {6, VT_I4, 5, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    controltest::Pump();
    Painted(hwnd);
    if (c.type == VT_BSTR) {
      icon.SetProperty(c.id, VT_BSTR, c.text);
    } else {
      icon.SetProperty(c.id, VT_I4, c.number);
    }
    EXPECT_EQ(!NothingPending(hwnd), c.repaints);
  }
  EXPECT_EQ(icon.GetProperty(4, VT_I4), 2);
  EXPECT_EQ(icon.GetProperty(6, VT_I4), 5);
  // A rebuild releases the picture held before; a display value alone
  // does not rebuild.
  const SIZE_T before = BwCountGlobalBlocks();
  const std::string file = testsupport::TempRoot() + "/display.ico";
  test_support::WriteIconFile(file, 3);  // the index set above is 2
  icon.SetProperty(3, VT_BSTR, std::u16string(file.begin(), file.end()).c_str());
  HGLOBAL built = control.Picture();
  EXPECT_NE(built, nullptr);
  icon.SetProperty(6, VT_I4, 7);
  EXPECT_EQ(control.Picture(), built);
  icon.SetProperty(3, VT_BSTR, u"Z:\\b.ico");
  EXPECT_EQ(control.Picture(), nullptr);
  EXPECT_EQ(BwCountGlobalBlocks(), before);
  std::remove(file.c_str());
}

TEST_F(IconDisplayTest, HatchingPatternViewTakesAPatternByMethod2) {
  CBxAliasWnd& view = Make(u"BWHatchingPatternView10", 98);
  auto& control = Control<BWHatchingPatternView10>(view);
  HWND hwnd = view.GetSafeHwnd();
  BxBitPattern pattern;
  pattern.size = 8;
  pattern.bits.assign(64, 1);
  VARIANT given;
  VariantInit(&given);
  given.vt = VT_BYREF;
  given.byref = &pattern;
  controltest::Pump();
  Painted(hwnd);
  view.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &given);
  EXPECT_EQ(control.Pattern(), pattern);
  EXPECT_FALSE(NothingPending(hwnd));
  Painted(hwnd);
  view.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &given);
  EXPECT_TRUE(NothingPending(hwnd));
  control.SetDisplayValue(3);
  EXPECT_FALSE(NothingPending(hwnd));
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class BitmapListLookTest : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    canvas_ = CreateCompatibleBitmap(screen, 20, 20);
    image_ = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    kept_ = SelectObject(dc_, canvas_);
    // A red 4 x 4 image.
    HDC paint = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(paint, image_);
    const RECT all{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(paint, &all, red);
    DeleteObject(red);
    SelectObject(paint, old);
    DeleteDC(paint);
  }
  void TearDown() override {
    SelectObject(dc_, kept_);
    DeleteObject(canvas_);
    DeleteObject(image_);
    DeleteDC(dc_);
    ControlRoadTest::TearDown();
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  HDC dc_ = nullptr;
  HBITMAP canvas_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ kept_ = nullptr;
};

TEST_F(BitmapListLookTest, TheCurrentItemOfAFocusedListIsDrawnPressedAndFramed) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 72);
  auto& control = Control<BWBitmapList10>(list);
  control.AddItem(image_, false);
  control.AddItem(image_, false);
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 2L);
  SetFocus(list.GetSafeHwnd());
  const RECT cell{0, 0, 20, 20};
  const COLORREF face = GetSysColor(COLOR_BTNFACE), lit = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shade = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
  struct Case {
    int index;
    bool focused;
    COLORREF top, bottom, insideLeft;
  };
  const Case cases[] = {
      {1, true, shade, lit, highlight},  // current and focused: pressed, framed
      {1, false, shade, lit, face},      // current without focus: no frame
      {0, true, lit, shade, face},       // another item: raised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.focused);
    SetFocus(c.focused ? list.GetSafeHwnd() : dialog_.m_hWnd);
    const RECT all{0, 0, 20, 20};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    control.DrawButtonItem(dc_, cell, c.index);
    EXPECT_EQ(At(10, 0), c.top);
    EXPECT_EQ(At(0, 10), c.top);
    EXPECT_EQ(At(10, 19), c.bottom);
    EXPECT_EQ(At(19, 10), c.bottom);
    EXPECT_EQ(At(1, 10), c.insideLeft);
    EXPECT_EQ(At(3, 3), face);
    EXPECT_EQ(At(9, 9), RGB(255, 0, 0));  // the image, centred
    EXPECT_EQ(At(7, 7), face);
  }
  // Display option bit 0: no images.
  control.SetDisplayOption(1);
  control.DrawButtonItem(dc_, cell, 0);
  EXPECT_EQ(At(9, 9), face);
  // Bit 2 stretches the image over the cell less 2 pixels.
  control.SetDisplayOption(4);
  control.DrawButtonItem(dc_, cell, 0);
  EXPECT_EQ(At(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(At(16, 16), RGB(255, 0, 0));
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class SharedContextTest : public ControlRoadTest {};

TEST_F(SharedContextTest, DropDownHatchingSelectsShareOneContextBoundToOneDeviceContext) {
  const size_t before = BwGciLiveContextCount();
  EXPECT_EQ(BWDropDownHatchingPatternSelect10::GetSharedContext(nullptr), nullptr);
  CBxAliasWnd& first = Make(u"BWDropDownHatchingPatternSelect10", 110);
  Make(u"BWDropDownHatchingPatternSelect10", 111);
  EXPECT_EQ(BwGciLiveContextCount(), before + 1);
  HDC one = GetDC(first.GetSafeHwnd());
  HDC other = GetDC(dialog_.m_hWnd);
  HGCI context = BWDropDownHatchingPatternSelect10::GetSharedContext(one);
  ASSERT_NE(context, nullptr);
  HDC attached = nullptr;
  EXPECT_TRUE(GciGetDC(context, &attached));
  EXPECT_EQ(attached, one);
  EXPECT_EQ(BWDropDownHatchingPatternSelect10::GetSharedContext(one), context);
  EXPECT_EQ(BWDropDownHatchingPatternSelect10::GetSharedContext(other), nullptr);
  GciDetachDC(context);
  ReleaseDC(first.GetSafeHwnd(), one);
  ReleaseDC(dialog_.m_hWnd, other);
  // The last select frees the context.
  for (HWND child : {GetDlgItem(dialog_.m_hWnd, 110), GetDlgItem(dialog_.m_hWnd, 111)}) {
    DestroyWindow(child);
  }
  EXPECT_EQ(BwGciLiveContextCount(), before);
  EXPECT_EQ(BWDropDownHatchingPatternSelect10::GetSharedContext(nullptr), nullptr);
}

TEST_F(SharedContextTest, LineStyleEditorsFreeTheirContextWithTheLastOfThem) {
  const size_t before = BwGciLiveContextCount();
  EXPECT_EQ(BWLineStyleEdit10::SharedContext(), nullptr);
  Make(u"BWLineStyleEdit10", 112);
  Make(u"BWLineStyleEdit10", 113);
  EXPECT_NE(BWLineStyleEdit10::SharedContext(), nullptr);
  EXPECT_EQ(BwGciLiveContextCount(), before + 1);
  DestroyWindow(GetDlgItem(dialog_.m_hWnd, 112));
  EXPECT_NE(BWLineStyleEdit10::SharedContext(), nullptr);
  DestroyWindow(GetDlgItem(dialog_.m_hWnd, 113));
  EXPECT_EQ(BWLineStyleEdit10::SharedContext(), nullptr);
  EXPECT_EQ(BwGciLiveContextCount(), before);
}

}  // namespace

namespace {

// The gradation controls hear the same five registered messages that the
// core registers for every window.
TEST(TransitionTableMessages, AreTheCoresRegisteredMessages) {
  const BxTransitionMessages& table = TransitionMessages();
  const BxRegisteredMessages& core = RegisteredMessages();
  EXPECT_EQ(table.colorInfoChanged, core.tctColorInfoChanged);
  EXPECT_EQ(table.addColor, core.tctAddColor);
  EXPECT_EQ(table.removeColor, core.tctRemoveColor);
  EXPECT_EQ(table.copy, core.tctCopy);
  EXPECT_EQ(table.removeAll, core.tctRemoveAll);
  EXPECT_EQ(table.copy, RegisterWindowMessageW(u"WM_TCT_COPY"));
  EXPECT_GE(table.copy, 0xC000u);
}

}  // namespace
