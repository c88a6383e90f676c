// The swatch grid selects as a dialog uses them: cells moved with the
// keys and the mouse, decisions, the dialog's numbers, the scroll bar and
// the wheel, and the stores they take.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControlRoad.h"
#include "GridPickers.h"
#include "WindowPicture.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/MessageBox.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "zidu/PropExchange.h"

namespace swatchgrid_test {
namespace {

using controltest::ControlRoadTest;

constexpr UINT kGridId = 41;

class SwatchGridSelects : public ControlRoadTest {
 protected:
  // n distinct colours.
  static core::CBxColorPalette Palette(int n) {
    core::CBxColorPalette palette;
    std::vector<COLORREF> colours;
    for (int i = 0; i < n; ++i) colours.push_back(RGB(i, 255 - i, (i * 7) & 0xFF));
    palette.SetColors(colours);
    return palette;
  }
  CBxAliasWnd& Colours(int n, LONG direction, LONG lines, LONG columns,
                       RECT rect = {10, 10, 210, 110}) {
    CBxAliasWnd& grid = Make(u"BWColorSelect10", kGridId, rect);
    grid.SetProperty(6, VT_I4, direction);
    grid.SetProperty(2, VT_I4, lines);
    grid.SetProperty(3, VT_I4, columns);
    core::CBxColorPalette palette = Palette(n);
    SetObject(grid, 1, &palette);
    dialog_.events.clear();
    return grid;
  }
  static void Key(HWND hwnd, UINT key) {
    SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    SendMessageW(hwnd, WM_KEYUP, key, 0);
  }
  std::vector<DISPID> OwnEvents() const {
    std::vector<DISPID> ids;
    for (const auto& e : dialog_.events) {
      if (e.dispid > 0) ids.push_back(e.dispid);
    }
    return ids;
  }
  const controltest::SeenEvent* Event(DISPID id) const {
    for (const auto& e : dialog_.events) {
      if (e.dispid == id) return &e;
    }
    return nullptr;
  }
  // The 1-based cell a client point hits (method 10).
  static LONG CellAt(CBxAliasWnd& grid, LONG x, LONG y) {
    LONG cell = -1;
    grid.InvokeHelper(10, DISPATCH_METHOD, VT_I4, &cell, PTS_I4 PTS_I4 PTS_I4, x, y, 0L);
    return cell;
  }
};

// The arrow and page keys move the current cell along the grid's
// direction; moves with no neighbour leave it.
TEST_F(SwatchGridSelects, KeysMoveTheCurrentCellAlongTheDirection) {
  struct Case {
    LONG direction;
    LONG from;  // 0-based
    UINT key;
    LONG to;  // 0-based; -1 unchanged
  };
  const Case cases[] = {
      // Along the rows of 8: 70 cells end in a short ninth row.
      {2, 62, VK_DOWN, 69},
      {2, 66, VK_DOWN, -1},
      {2, 61, VK_DOWN, 69},
      {2, 8, VK_UP, 0},
      {2, 3, VK_UP, -1},
      {2, 7, VK_RIGHT, 8},
      {2, 8, VK_LEFT, 7},
      {2, 69, VK_RIGHT, -1},
      {2, 60, VK_PRIOR, 4},
      {2, 10, VK_NEXT, 66},
      {2, 65, VK_NEXT, 69},
      {2, 40, VK_HOME, 0},
      {2, 3, VK_END, 69},
      // Down the columns of 8.
      {1, 8, VK_UP, 7},
      {1, 7, VK_DOWN, 8},
      {1, 0, VK_LEFT, -1},
      {1, 9, VK_LEFT, 1},
      {1, 62, VK_RIGHT, 69},
      {1, 66, VK_RIGHT, -1},
      {1, 60, VK_PRIOR, 4},
      {1, 10, VK_NEXT, 66},
  };
  CBxAliasWnd& grid = Colours(70, 1, 8, 8);
  HWND hwnd = grid.GetSafeHwnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "direction " << c.direction << " from " << c.from << " key " << c.key);
    grid.SetProperty(6, VT_I4, c.direction);
    grid.SetProperty(4, VT_I4, c.from + 1);
    ASSERT_EQ(grid.GetProperty(4, VT_I4), c.from + 1);
    Key(hwnd, c.key);
    EXPECT_EQ(grid.GetProperty(4, VT_I4), (c.to < 0 ? c.from : c.to) + 1);
  }
}

// Enter without a current cell makes the first visible cell current
// without deciding; with one it decides and the cell stays.
TEST_F(SwatchGridSelects, EnterWithoutACurrentCellSelectsTheFirstVisibleOne) {
  CBxAliasWnd& grid = Colours(70, 2, 2, 4);
  HWND hwnd = grid.GetSafeHwnd();
  SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);  // cells 4 to 11 shown
  grid.SetProperty(4, VT_I4, 0);
  dialog_.events.clear();
  Key(hwnd, VK_RETURN);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 5);
  EXPECT_EQ(OwnEvents(), (std::vector<DISPID>{1}));
  dialog_.events.clear();
  Key(hwnd, VK_RETURN);
  ASSERT_EQ(OwnEvents(), (std::vector<DISPID>{3}));
  EXPECT_EQ(Event(3)->args, (std::vector<LONG>{static_cast<LONG>(RGB(4, 251, 28)), 0}));
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 5);
  EXPECT_TRUE(dialog_.commands.empty());
}

// In a dialog Enter on the grid decides; the default button is not
// pressed (it would be, were the focus elsewhere).
TEST_F(SwatchGridSelects, EnterInADialogDecidesAndLeavesTheDefaultButton) {
  CBxAliasWnd& grid = Colours(3, 1, 8, 8);
  HWND ok = CreateWindowExW(
      0, u"BUTTON", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 250, 10, 60, 20,
      dialog_.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
  ASSERT_TRUE(ok);
  const auto enter = [&](HWND focus) {
    SetFocus(focus);
    controltest::Pump();
    dialog_.events.clear();
    dialog_.commands.clear();
    BwFeedKey(VK_RETURN, true);
    BwFeedKey(VK_RETURN, false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      if (IsDialogMessageW(dialog_.GetSafeHwnd(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  };
  enter(ok);
  ASSERT_FALSE(dialog_.commands.empty());
  EXPECT_EQ(LOWORD(dialog_.commands.back()), IDOK);

  enter(grid.GetSafeHwnd());
  EXPECT_EQ(OwnEvents(), (std::vector<DISPID>{3}));
  for (WPARAM command : dialog_.commands) EXPECT_NE(LOWORD(command), IDOK);
}

// A double click makes the cell current (event 1), decides on it
// (event 3) and then tells the parent with code 2.
TEST_F(SwatchGridSelects, DoubleClickChangesDecidesThenTellsTheParent) {
  CBxAliasWnd& grid = Colours(3, 2, 2, 4);
  HWND hwnd = grid.GetSafeHwnd();
  std::vector<size_t> commandsAtEvent;
  dialog_.onEvent = [&](DISPID id) {
    if (id > 0) commandsAtEvent.push_back(dialog_.commands.size());
  };
  const RECT cell = Control<BWColorSelect10>(grid).CellRect(2);
  const LPARAM at = MAKELPARAM(cell.left + 3, cell.top + 3);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  EXPECT_EQ(OwnEvents(), (std::vector<DISPID>{1, 3}));
  EXPECT_EQ(Event(1)->args, (std::vector<LONG>{static_cast<LONG>(RGB(0, 255, 0)),
                                               static_cast<LONG>(RGB(2, 253, 14))}));
  EXPECT_EQ(Event(3)->args, (std::vector<LONG>{static_cast<LONG>(RGB(2, 253, 14)), 0}));
  EXPECT_EQ(commandsAtEvent, (std::vector<size_t>{0, 0}));
  ASSERT_EQ(dialog_.commands.size(), 1u);
  EXPECT_EQ(dialog_.commands[0], MAKEWPARAM(kGridId, 2));
  // The same cell again: no change event, the decision and the command.
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  EXPECT_EQ(OwnEvents(), (std::vector<DISPID>{3}));
  EXPECT_EQ(dialog_.commands.size(), 2u);
  dialog_.onEvent = nullptr;
}

// Method 8 finds a colour; one not in the palette leaves no current cell.
TEST_F(SwatchGridSelects, SelectingAColourNotInThePaletteLeavesNoCurrentCell) {
  CBxAliasWnd& grid = Colours(5, 1, 8, 8);
  LONG answer = -1;
  const LONG current = static_cast<LONG>(RGB(0, 255, 0));
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, current);
  EXPECT_EQ(answer, TRUE);
  EXPECT_TRUE(dialog_.events.empty());
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, static_cast<LONG>(RGB(3, 252, 21)));
  EXPECT_EQ(answer, TRUE);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 4);
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, 0x123456L);
  EXPECT_EQ(answer, FALSE);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 0);
  LONG colour = 0;
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, -1);
  // An empty palette answers FALSE and changes nothing.
  core::CBxColorPalette empty;
  SetObject(grid, 1, &empty);
  dialog_.events.clear();
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, 0x123456L);
  EXPECT_EQ(answer, FALSE);
  EXPECT_TRUE(dialog_.events.empty());
}

// The none cell: on an empty palette it is the one cell, current; turned
// on, the same colour stays current one cell on.
TEST_F(SwatchGridSelects, TheNoneCellComesFirstAndKeepsTheColourCurrent) {
  CBxAliasWnd& grid = Colours(5, 1, 8, 8);
  grid.SetProperty(4, VT_I4, 3);
  dialog_.events.clear();
  grid.SetProperty(7, VT_BOOL, TRUE);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 4);
  LONG colour = 0;
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, static_cast<LONG>(RGB(2, 253, 14)));
  // Choosing the none cell fires event 2 and no colour.
  dialog_.events.clear();
  grid.SetProperty(4, VT_I4, 1);
  EXPECT_EQ(OwnEvents(), (std::vector<DISPID>{2}));
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, -1);
  dialog_.events.clear();
  Key(grid.GetSafeHwnd(), VK_RETURN);
  ASSERT_TRUE(Event(3));
  EXPECT_EQ(Event(3)->args, (std::vector<LONG>{0, 1}));

  core::CBxColorPalette empty;
  SetObject(grid, 1, &empty);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 1);
  LONG hit = CellAt(grid, 5, 5);
  EXPECT_EQ(hit, 1);
  grid.SetProperty(7, VT_BOOL, FALSE);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 0);
}

// A client too small for a pixel per cell shows no cells, only the
// background, and hits nothing.
TEST_F(SwatchGridSelects, AClientTooSmallForTheCellsShowsNoneAndHitsNothing) {
  core::CBxColorPalette palette = Palette(4);
  core::CxbwGradationTable table;
  for (int i = 0; i < 4; ++i) table.Add(1, 50, 50, 0);
  struct Case {
    LPCWSTR windowClass;
    DISPID store, lines, columns, scrollBar;
    void* object;
    COLORREF background;
  };
  const Case cases[] = {{u"BWColorSelect10", 1, 2, 3, 5, &palette, RGB(255, 255, 255)},
                        {u"BWGradationSelect10", 6, 1, 2, 8, &table, GetSysColor(COLOR_BTNFACE)}};
  UINT id = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    CBxAliasWnd& grid = Make(c.windowClass, id++, RECT{10, 10, 40, 40});
    HWND hwnd = grid.GetSafeHwnd();
    grid.SetProperty(c.scrollBar, VT_BOOL, FALSE);
    SetObject(grid, c.store, c.object);
    RECT client{};
    GetClientRect(hwnd, &client);
    // One pixel short across: C = width - 3, one line.
    const LONG columns = client.right - 3;
    grid.SetProperty(c.columns, VT_I4, columns);
    grid.SetProperty(c.lines, VT_I4, 1);
    EXPECT_EQ(CellAt(grid, client.right / 2, client.bottom / 2), 0);
    EXPECT_EQ(CellAt(grid, 2, 2), 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(hwnd, "swatch_grid_too_small.png");
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
        ASSERT_EQ(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), c.background) << x << "," << y;
      }
    }
    // One column less and the cells show.
    grid.SetProperty(c.columns, VT_I4, columns - 1);
    EXPECT_EQ(CellAt(grid, 2, 2), 1);
  }
}

// The hatching select numbers user patterns from 91 in View 1 only.
TEST_F(SwatchGridSelects, TheFirstUserPatternIs91InView1Only) {
  CBxAliasWnd& grid = Make(u"BWHatchingPatternSelect10", kGridId);
  core::HatchPatternStore store;
  store.NewEntry();
  store.NewEntry();
  SetObject(grid, 4, &store);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 1);  // the first stock pattern after creation
  grid.SetProperty(7, VT_I4, 91);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 1);  // View 0: 90 cells, ignored
  grid.SetProperty(5, VT_I4, 1);
  EXPECT_EQ(grid.GetProperty(6, VT_I4), 2);
  grid.SetProperty(7, VT_I4, 92);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 92);
  dialog_.events.clear();
  grid.SetProperty(7, VT_I4, 91);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 91);
  ASSERT_TRUE(Event(1));
  EXPECT_EQ(Event(1)->args, (std::vector<LONG>{92, 91}));
  // 90 clears the current cell in View 1; below that is ignored, down
  // to the smallest long.
  for (const LONG below : {LONG{89}, LONG{-1}, static_cast<LONG>(0x80000000)}) {
    grid.SetProperty(7, VT_I4, below);
    EXPECT_EQ(grid.GetProperty(7, VT_I4), 91);
  }
  grid.SetProperty(7, VT_I4, 90);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 0);
}

// With the wheel set to a page at a time (-1) one message scrolls one
// page (the visible lines less one); with 1 it scrolls one line.
TEST_F(SwatchGridSelects, TheWheelScrollsAPageWhenSetToPages) {
  UINT kept = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &kept, 0);
  guard_.AtEnd([kept] { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, kept, nullptr, 0); });
  CBxAliasWnd& grid = Colours(70, 2, 4, 4);  // rows of 4, 4 rows shown
  HWND hwnd = grid.GetSafeHwnd();
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  EXPECT_EQ(CellAt(grid, 3, 3), 1);
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0), 1);
  EXPECT_EQ(CellAt(grid, 3, 3), 13);  // 3 rows of 4 on
  EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 3);
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 1, nullptr, 0);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(CellAt(grid, 3, 3), 17);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(CellAt(grid, 3, 3), 13);
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 0, nullptr, 0);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(CellAt(grid, 3, 3), 13);
}

// The bar of the direction shows the lines: range, page and position; it
// is disabled while all lines fit and hidden without VisibleScrollBar.
TEST_F(SwatchGridSelects, TheScrollBarOfTheDirectionShowsTheLines) {
  CBxAliasWnd& grid = Colours(70, 1, 4, 5);  // columns of 4: 18 lines, 5 shown
  HWND hwnd = grid.GetSafeHwnd();
  UpdateWindow(hwnd);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 17);
  EXPECT_EQ(info.nPage, 5u);
  EXPECT_EQ(info.nPos, 0);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_HORZ), ESB_ENABLE_BOTH);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
  // A click beside the thumb pages by the visible lines less one.
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 4);
  EXPECT_EQ(CellAt(grid, 3, 3), 17);
  SendMessageW(hwnd, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 13);
  SendMessageW(hwnd, WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(CellAt(grid, 3, 3), 12 * 4 + 1);

  grid.SetProperty(2, VT_I4, 20);  // all 70 in 4 columns of 20
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_HORZ), ESB_DISABLE_BOTH);
  EXPECT_EQ(CellAt(grid, 3, 3), 1);
  grid.SetProperty(5, VT_BOOL, FALSE);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

// A key on a cell out of view scrolls it into the last visible line.
TEST_F(SwatchGridSelects, ACellMovedToOutOfViewIsScrolledIn) {
  CBxAliasWnd& grid = Colours(70, 2, 2, 4);
  HWND hwnd = grid.GetSafeHwnd();
  grid.SetProperty(4, VT_I4, 8);
  EXPECT_EQ(CellAt(grid, 3, 3), 1);
  Key(hwnd, VK_DOWN);  // cell 12 (1-based): the third row
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 12);
  EXPECT_EQ(CellAt(grid, 3, 3), 5);
  Key(hwnd, VK_END);
  EXPECT_EQ(CellAt(grid, 3, 3), 65);
  Key(hwnd, VK_HOME);
  EXPECT_EQ(CellAt(grid, 3, 3), 1);
}

// The store numbers take only a live object of their own store class;
// a block with the same bytes, a store of another kind or an object gone
// is ignored without being read.
TEST_F(SwatchGridSelects, StoresAreTakenOnlyAsLiveObjectsOfTheirKind) {
  CBxAliasWnd& colours = Colours(3, 1, 8, 8);
  CBxAliasWnd& gradations = Make(u"BWGradationSelect10", kGridId + 1);
  CBxAliasWnd& patterns = Make(u"BWHatchingPatternSelect10", kGridId + 2);
  patterns.SetProperty(5, VT_I4, 1);
  core::CxbwGradationTable two;
  two.Add(1, 50, 50, 0);
  two.Add(2, 50, 50, 0);
  SetObject(gradations, 6, &two);
  core::HatchPatternStore one;
  one.NewEntry();
  SetObject(patterns, 4, &one);
  CBxTransitionColorTable stops;
  stops.SetFirstColor(0x123456);
  SetObject(gradations, 7, &stops);

  struct Target {
    CBxAliasWnd* grid;
    DISPID number;
  };
  const Target targets[] = {{&colours, 1}, {&gradations, 6}, {&gradations, 7}, {&patterns, 4}};
  // A readable and writable block as large as any store, filled with the
  // bytes of live stores.
  std::vector<unsigned char> block(4096, 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&two);
  std::copy(bytes, bytes + sizeof(two), block.begin());
  auto gone = std::make_unique<core::CBxColorPalette>(Palette(9));
  void* goneAddress = gone.get();
  gone.reset();
  for (const Target& t : targets) {
    for (void* bad : {static_cast<void*>(block.data()), goneAddress,
                      t.number == 6 ? static_cast<void*>(&one) : static_cast<void*>(&two)}) {
      VARIANT value;
      VariantInit(&value);
      value.vt = VT_BYREF;
      value.byref = bad;
      t.grid->SetProperty(t.number, VT_VARIANT, &value);
    }
  }
  EXPECT_EQ(GetObject<core::CBxColorPalette>(colours, 1)->ColorCount(), 3u);
  EXPECT_EQ(GetObject<core::CxbwGradationTable>(gradations, 6)->Count(), 2u);
  EXPECT_EQ(GetObject<CBxTransitionColorTable>(gradations, 7)->FirstColor(), 0x123456u);
  EXPECT_EQ(patterns.GetProperty(6, VT_I4), 1);
  // Each still takes a live object of its kind.
  core::CBxColorPalette four = Palette(4);
  SetObject(colours, 1, &four);
  EXPECT_EQ(GetObject<core::CBxColorPalette>(colours, 1)->ColorCount(), 4u);
}

// The wrapper's entry kind on both gradation pickers, the grid and the
// drop-down select: the current gradation's kind, changed only to another
// kind within 1 to 5; nothing without a current gradation or on a colour
// grid, and the setter answers 1 always.
TEST_F(SwatchGridSelects, TheWrapperReadsAndSetsTheCurrentGradationsKind) {
  CBxAliasWnd& colours = Colours(3, 1, 8, 8);
  struct Picker {
    const char16_t* name;
    DISPID list;
    DISPID selected;
  };
  const Picker pickers[] = {{u"BWGradationSelect10", 6, 3}, {u"BWDropDownGradationSelect10", 8, 5}};
  int id = kGridId + 1;
  for (const Picker& p : pickers) {
    SCOPED_TRACE(testing::Message() << std::u16string_view(p.name).size() << " " << p.list);
    CBxAliasWnd& gradations = Make(p.name, id++);
    core::CxbwGradationTable two;
    two.Add(1, 50, 50, 0);
    two.Add(3, 50, 50, 0);
    SetObject(gradations, p.list, &two);
    const auto kinds = [&] {
      const auto* shown = GetObject<core::CxbwGradationTable>(gradations, p.list);
      return std::vector<int>{shown->Entry(0).type, shown->Entry(1).type};
    };
    gradations.SetProperty(p.selected, VT_I4, 0);  // no current gradation
    EXPECT_EQ(gradations.GetItemKindDirect(), 0);
    EXPECT_EQ(gradations.SetItemKindDirect(2), 1);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3}));
    gradations.SetProperty(p.selected, VT_I4, 2);
    EXPECT_EQ(gradations.GetItemKindDirect(), 3);
    for (LONG bad : {0L, 6L, -1L}) EXPECT_EQ(gradations.SetItemKindDirect(bad), 1);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(gradations.SetItemKindDirect(5), 1);
    EXPECT_EQ(gradations.GetItemKindDirect(), 5);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 5}));
  }
  // The colour grid keeps no kinds.
  EXPECT_EQ(colours.GetItemKindDirect(), 0);
  EXPECT_EQ(colours.SetItemKindDirect(2), 1);
}

// Stored grid values (loading only): the version, the stock values, then
// each value through its setter's checks; data of another version is not
// read.
TEST_F(SwatchGridSelects, LoadedValuesPassTheSettersChecksAndOnlyInTheirVersion) {
  struct Stored {
    DWORD version;
    LONG lines, columns, view;
    BOOL scrollBar;
    LONG direction;
    BOOL none;
  };
  const auto archive = [](const Stored& v, bool hatching) {
    CArchive out;
    CArchivePropExchange store(out);
    DWORD version = v.version;
    store.ExchangeVersion(version, version, TRUE);
    LONG extent = 1000, lines = v.lines, columns = v.columns, view = v.view,
         direction = v.direction;
    ULONG props = 0;
    BOOL scrollBar = v.scrollBar, none = v.none;
    PX_Long(&store, u"_ExtentX", extent);
    PX_Long(&store, u"_ExtentY", extent);
    PX_ULong(&store, u"_StockProps", props);
    PX_Long(&store, u"CellLines", lines);
    PX_Long(&store, u"CellColumns", columns);
    if (hatching) PX_Long(&store, u"View", view);
    PX_Bool(&store, u"VisibleScrollBar", scrollBar);
    PX_Long(&store, u"ScrollDirection", direction);
    if (!hatching) PX_Bool(&store, u"Unchangeable", none);
    return out;
  };
  CBxAliasWnd& colours = Make(u"BWColorSelect10", kGridId);
  {
    // CellColumns 0 is refused; the rest is taken.
    CArchive out = archive({0x10000, 3, 0, 0, FALSE, 2, TRUE}, false);
    CArchive in(out.Stored());
    EXPECT_EQ(FindNativeControl(colours.GetSafeHwnd())->LoadProperties(in), S_OK);
  }
  EXPECT_EQ(colours.GetProperty(2, VT_I4), 3);
  EXPECT_EQ(colours.GetProperty(3, VT_I4), 8);
  EXPECT_EQ(colours.GetProperty(5, VT_BOOL), 0);
  EXPECT_EQ(colours.GetProperty(6, VT_I4), 2);
  EXPECT_EQ(colours.GetProperty(7, VT_BOOL), 1);
  {
    CArchive out = archive({0x10001, 5, 5, 0, TRUE, 1, FALSE}, false);
    CArchive in(out.Stored());
    FindNativeControl(colours.GetSafeHwnd())->LoadProperties(in);
  }
  EXPECT_EQ(colours.GetProperty(2, VT_I4), 3);
  EXPECT_EQ(colours.GetProperty(7, VT_BOOL), 1);

  CBxAliasWnd& patterns = Make(u"BWHatchingPatternSelect10", kGridId + 1);
  {
    CArchive out = archive({0x10001, 2, 6, 2, TRUE, 2, FALSE}, true);
    CArchive in(out.Stored());
    FindNativeControl(patterns.GetSafeHwnd())->LoadProperties(in);
  }
  EXPECT_EQ(patterns.GetProperty(1, VT_I4), 2);
  EXPECT_EQ(patterns.GetProperty(2, VT_I4), 6);
  EXPECT_EQ(patterns.GetProperty(5, VT_I4), 2);
  EXPECT_EQ(patterns.GetProperty(9, VT_I4), 2);
  {
    // A View out of 0 to 2 is refused.
    CArchive out = archive({0x10001, 2, 6, 7, TRUE, 2, FALSE}, true);
    CArchive in(out.Stored());
    FindNativeControl(patterns.GetSafeHwnd())->LoadProperties(in);
  }
  EXPECT_EQ(patterns.GetProperty(5, VT_I4), 2);
}

// Dragging past the grid's end moves the current cell on each tick of
// the auto-scroll timer; the release stops it.
TEST_F(SwatchGridSelects, ADragPastTheGridScrollsOnWhileTheButtonIsDown) {
  CBxAliasWnd& grid = Colours(70, 2, 2, 4);
  HWND hwnd = grid.GetSafeHwnd();
  RECT client{};
  GetClientRect(hwnd, &client);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(GetCapture(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 1);
  // Below the grid: the cell below the current one, and the timer runs.
  const LPARAM below = MAKELPARAM(3, client.bottom + 5);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, below);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 5);
  POINT screen{3, client.bottom + 5};
  ClientToScreen(hwnd, &screen);
  BwFeedMouseMove(screen.x, screen.y);
  SendMessageW(hwnd, WM_TIMER, CBxGridPicker::kAutoScrollTimer, 0);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 9);
  EXPECT_EQ(CellAt(grid, 3, 3), 5);  // scrolled a row on
  // Keys are ignored while the mouse tracks.
  Key(hwnd, VK_HOME);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 9);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, below);
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(hwnd, WM_TIMER, CBxGridPicker::kAutoScrollTimer, 0);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 9);
  Key(hwnd, VK_HOME);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 1);

  // While a key is held down the mouse is ignored, until the key is up.
  const RECT second = Control<BWColorSelect10>(grid).CellRect(1);
  const LPARAM onSecond = MAKELPARAM(second.left + 2, second.top + 2);
  SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 2);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 2);
  SendMessageW(hwnd, WM_KEYUP, VK_RIGHT, 0);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(grid.GetProperty(4, VT_I4), 1);
  // The mode cancelled, the capture and the timer go.
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, below);
  EXPECT_EQ(GetCapture(), hwnd);
  SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  const LONG left = grid.GetProperty(4, VT_I4);
  SendMessageW(hwnd, WM_TIMER, CBxGridPicker::kAutoScrollTimer, 0);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, onSecond);
  EXPECT_EQ(grid.GetProperty(4, VT_I4), left);
}

// The three selects in a dialog under fed keys and clicks: each change
// reaches the dialog's sink, the wrappers read the values back, and the
// grids look like their reference pictures normal, focused and disabled.
TEST_F(SwatchGridSelects, RoadTheThreeSelectsInADialog) {
  CBxAliasWnd& colours = Make(u"BWColorSelect10", 61, RECT{10, 10, 130, 70});
  CBxAliasWnd& gradations = Make(u"BWGradationSelect10", 62, RECT{140, 10, 260, 90});
  CBxAliasWnd& patterns = Make(u"BWHatchingPatternSelect10", 63, RECT{270, 10, 390, 90});
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x00FFFF, 0x808080, 0x000000, 0xFF00FF,
                     0xC0C0C0, 0x008080});
  colours.SetProperty(2, VT_I4, 2);
  colours.SetProperty(3, VT_I4, 6);
  colours.SetProperty(6, VT_I4, 2);
  SetObject(colours, 1, &palette);
  colours.SetProperty(7, VT_BOOL, TRUE);
  core::CxbwGradationTable shapes;
  for (int kind = 1; kind <= 5; ++kind) shapes.Add(static_cast<int16_t>(kind), 50, 50, 0);
  SetObject(gradations, 6, &shapes);
  CBxTransitionColorTable stops;
  stops.SetSecondColor(0x0000FF);
  stops.SetFirstColor(0xFF0000);
  SetObject(gradations, 7, &stops);
  patterns.SetProperty(2, VT_I4, 3);
  patterns.SetProperty(9, VT_I4, 2);
  patterns.SetProperty(-513, VT_I4, static_cast<LONG>(RGB(0, 0, 160)));
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  dialog_.events.clear();
  dialog_.commands.clear();

  const auto click = [](CBxAliasWnd& grid, int x, int y) {
    POINT p{x, y};
    ClientToScreen(grid.GetSafeHwnd(), &p);
    BwFeedClick(p.x, p.y);
    controltest::Pump();
  };
  const auto key = [](BYTE vk) {
    BwFeedKey(vk, true);
    BwFeedKey(vk, false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  };
  const auto ownEvents = [&](UINT id) {
    std::vector<std::pair<DISPID, std::vector<LONG>>> seen;
    for (const auto& e : dialog_.events) {
      if (e.controlId == id && e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  };
  using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

  // Colours: a click on the third cell (green), right, then Enter.
  const RECT third = Control<BWColorSelect10>(colours).CellRect(2);
  click(colours, third.left + 2, third.top + 2);
  EXPECT_EQ(GetFocus(), colours.GetSafeHwnd());
  key(VK_RIGHT);
  key(VK_RETURN);
  EXPECT_EQ(ownEvents(61),
            (Seen{{1, {0x0000FF, 0x00FF00}}, {1, {0x00FF00, 0xFF0000}}, {3, {0xFF0000, FALSE}}}));
  EXPECT_EQ(colours.GetProperty(4, VT_I4), 4);
  LONG colour = 0;
  colours.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0xFF0000);
  // Home goes to the none cell: event 2.
  key(VK_HOME);
  EXPECT_EQ(ownEvents(61).back().first, 2);
  EXPECT_EQ(colours.GetProperty(4, VT_I4), 1);

  // Gradations: the second cell by a click, down (direction 1), Enter.
  const RECT second = Control<BWGradationSelect10>(gradations).CellRect(1);
  click(gradations, second.left + 3, second.top + 3);
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(ownEvents(62), (Seen{{1, {1, 2}}, {1, {2, 3}}, {2, {3}}}));
  EXPECT_EQ(gradations.GetProperty(3, VT_I4), 3);

  // Patterns: rows of 3; a click on the fifth, down to the eighth, Enter.
  const RECT fifth = Control<BWHatchingPatternSelect10>(patterns).CellRect(4);
  click(patterns, fifth.left + 3, fifth.top + 3);
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_EQ(ownEvents(63), (Seen{{1, {1, 5}}, {1, {5, 8}}, {2, {8}}}));
  EXPECT_EQ(patterns.GetProperty(7, VT_I4), 8);
  EXPECT_TRUE(dialog_.commands.empty());  // Enter and single clicks send no code 2

  // Pictures: the focused hatching select, then the normal and disabled
  // looks of all three.
  const auto picture = [&](const char* name) {
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture window =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), name);
    testsupport::Picture area;
    area.width = 390;
    area.height = 100;
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        area.pixels.push_back(testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), window, x, y));
      }
    }
    return area;
  };
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture("swatch_grids_focused.png"),
                                                   "controls/swatch_grids_focused.png"));
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture("swatch_grids_normal.png"),
                                                   "controls/swatch_grids_normal.png"));
  for (CBxAliasWnd* grid : {&colours, &gradations, &patterns}) {
    EnableWindow(grid->GetSafeHwnd(), FALSE);
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture("swatch_grids_disabled.png"),
                                                   "controls/swatch_grids_disabled.png"));
}

// Made, the colour grid shows the user's current palette with its first
// cell current, the hatching grid its first stock pattern; and the
// grids' defaults.
TEST_F(SwatchGridSelects, MadeTheGridsShowTheUsersStoresFromTheFirstCell) {
  guard_.AtEnd([] { core::ResetCurrentColorPalette(); });
  core::SetCurrentColorPalette(Palette(6));
  CBxAliasWnd& colours = Make(u"BWColorSelect10", kGridId);
  EXPECT_EQ(GetObject<core::CBxColorPalette>(colours, 1)->ColorCount(), 6u);
  EXPECT_EQ(colours.GetProperty(4, VT_I4), 1);
  CBxAliasWnd& gradations = Make(u"BWGradationSelect10", kGridId + 1);
  CBxAliasWnd& patterns = Make(u"BWHatchingPatternSelect10", kGridId + 2);
  EXPECT_EQ(patterns.GetProperty(7, VT_I4), 1);
  // The defaults: lines, columns, scroll bar and direction.
  struct Default {
    CBxAliasWnd* grid;
    DISPID lines, columns, scrollBar, direction;
    LONG l, c;
  };
  for (const Default& d :
       {Default{&colours, 2, 3, 5, 6, 8, 8}, Default{&gradations, 1, 2, 8, 9, 4, 3},
        Default{&patterns, 1, 2, 8, 9, 4, 4}}) {
    EXPECT_EQ(d.grid->GetProperty(d.lines, VT_I4), d.l);
    EXPECT_EQ(d.grid->GetProperty(d.columns, VT_I4), d.c);
    EXPECT_EQ(d.grid->GetProperty(d.scrollBar, VT_BOOL), 1);
    EXPECT_EQ(d.grid->GetProperty(d.direction, VT_I4), 1);
  }
  EXPECT_EQ(patterns.GetProperty(-513, VT_I4), 0);
  EXPECT_EQ(patterns.GetProperty(-501, VT_I4), 0xFFFFFF);
  EXPECT_EQ(gradations.GetProperty(4, VT_I4), 0);
  EXPECT_EQ(gradations.GetProperty(5, VT_I4), 0xFFFFFF);
}

// Refresh re-reads the store the dialog changed in place: the current
// cell comes back into range and the colour grid reports from 0, the
// gradation grid only when its current cell moved.
TEST_F(SwatchGridSelects, RefreshTakesTheStoreAsTheDialogLeftIt) {
  CBxAliasWnd& colours = Colours(9, 1, 2, 2);
  HWND hwnd = colours.GetSafeHwnd();
  colours.SetProperty(4, VT_I4, 9);
  GetObject<core::CBxColorPalette>(colours, 1)->SetColors({0x111111, 0x222222, 0x333333});
  dialog_.events.clear();
  BwClearWinEventLog();
  colours.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(colours.GetProperty(4, VT_I4), 3);
  ASSERT_TRUE(Event(1));
  EXPECT_EQ(Event(1)->args, (std::vector<LONG>{0, 0x333333}));
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_REORDER), 1u);
  EXPECT_EQ(CellAt(colours, 3, 3), 1);  // all three fit: back to the first line

  CBxAliasWnd& gradations = Make(u"BWGradationSelect10", kGridId + 1);
  core::CxbwGradationTable three;
  for (int i = 0; i < 3; ++i) three.Add(1, 50, 50, 0);
  SetObject(gradations, 6, &three);
  gradations.SetProperty(3, VT_I4, 2);
  dialog_.events.clear();
  gradations.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_TRUE(OwnEvents().empty());
  GetObject<core::CxbwGradationTable>(gradations, 6)->RemoveAll();
  gradations.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(gradations.GetProperty(3, VT_I4), 0);
  ASSERT_TRUE(Event(1));
  EXPECT_EQ(Event(1)->args, (std::vector<LONG>{2, 0}));
}

// Scrolling by less than a page moves the drawn cells and repaints the
// uncovered strip: the grid then looks as if painted afresh.
TEST_F(SwatchGridSelects, AScrolledGridLooksAsIfPaintedAfresh) {
  CBxAliasWnd& grid = Colours(70, 2, 4, 4);
  HWND hwnd = grid.GetSafeHwnd();
  UpdateWindow(hwnd);
  controltest::Pump();
  for (const int code : {SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP, SB_PAGEDOWN}) {
    SCOPED_TRACE(code);
    SendMessageW(hwnd, WM_VSCROLL, static_cast<WPARAM>(code), 0);
    EXPECT_TRUE(NothingPending(hwnd));  // repainted at once
    const testsupport::Picture scrolled =
        testsupport::WrittenWindowPicture(hwnd, "swatch_grid_scrolled.png");
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    const testsupport::Picture afresh =
        testsupport::WrittenWindowPicture(hwnd, "swatch_grid_afresh.png");
    EXPECT_EQ(testsupport::DifferentPixels(scrolled, afresh), 0u);
  }
  EXPECT_EQ(CellAt(grid, 3, 3), 4 * 4 + 1);
}

// Lines and columns as large as a long holds: the grid shows no cells in
// its small client, and keys, hits, the wheel and painting stay within
// the cells there are.
TEST_F(SwatchGridSelects, HugeLinesAndColumnsStayWithinTheCells) {
  constexpr LONG kHuge = 0x7FFFFFFF;
  for (const LONG direction : {1, 2}) {
    SCOPED_TRACE(direction);
    CBxAliasWnd& grid = Colours(70, direction, 8, 8);
    HWND hwnd = grid.GetSafeHwnd();
    grid.SetProperty(4, VT_I4, 30);
    grid.SetProperty(2, VT_I4, kHuge);
    grid.SetProperty(3, VT_I4, kHuge - 1);
    for (const UINT key : {VK_RIGHT, VK_DOWN, VK_NEXT, VK_PRIOR, VK_LEFT, VK_UP, VK_END}) {
      Key(hwnd, key);
      const LONG current = grid.GetProperty(4, VT_I4);
      EXPECT_GE(current, 1);
      EXPECT_LE(current, 70);
    }
    EXPECT_EQ(grid.GetProperty(4, VT_I4), 70);
    EXPECT_EQ(CellAt(grid, 5, 5), 0);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    SendMessageW(hwnd, direction == 1 ? WM_HSCROLL : WM_VSCROLL, SB_BOTTOM, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    grid.DestroyWindow();
  }
}

}  // namespace
}  // namespace swatchgrid_test
