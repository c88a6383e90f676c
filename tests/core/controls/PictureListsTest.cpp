// The bitmap list and the image list in a dialog: adding pictures, the
// grid's keys and mouse, the scroll bars, events and Enter on its way to
// the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "BxAccessible.h"
#include "BxWinApp.h"
#include "ControlRoad.h"
#include "PictureFiles.h"
#include "ResourceModules.h"
#include "SettingsRoots.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwgif/BwGif.h"
#include "bwgif/Converter.h"
#include "com/Accessible.h"
#include "com/Bstr.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "zidu/PropExchange.h"

namespace picture_lists_test {

using controltest::ControlRoadTest;
namespace pf = picturefiles;

// Whether a list's vertical bar (the view's child window) shows.
bool BarShown(HWND bar) { return bar && IsWindow(bar) && IsWindowVisible(bar); }

// A memory device context over a bitmap of the size given, for drawing
// without a window; both go with it.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    kept_ = SelectObject(dc_, bitmap_);
  }
  ~MemoryCanvas() {
    SelectObject(dc_, kept_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  HDC dc() const { return dc_; }

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ kept_ = nullptr;
};

// The pixel at (x, y) from the items area's corner, inside the view's frame.
COLORREF AreaPixel(HDC dc, int x, int y) {
  return GetPixel(dc, x + ItemViewEngine::kMargin, y + ItemViewEngine::kMargin);
}

// A dialog whose event handler may change the message being translated,
// as a container that takes a key does.
class PictureListRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    // The controls run under this program's own module state: its
    // resource module is the one they read.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturelists.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
    });
    AfxSetResourceHandle(resources);
  }

  // Sends a key press through the message loop's pre-translation, then to
  // the window when nothing took it: whether the dialog saw it.
  bool PressReachesDialog(HWND hwnd, UINT key) {
    MSG msg{hwnd, WM_KEYDOWN, key, 0, 0, {}};
    current_ = &msg;
    const BOOL taken = AfxPreTranslateMessage(&msg);
    current_ = nullptr;
    if (!taken) SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    return !taken;
  }
  // The controls' own events (the stock key and mouse events left out).
  std::vector<controltest::SeenEvent> Own() const {
    std::vector<controltest::SeenEvent> own;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) own.push_back(e);
    }
    return own;
  }
  static void Key(HWND hwnd, UINT key) { SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
  static void Click(HWND hwnd, UINT message, int x, int y, WPARAM keys = MK_LBUTTON) {
    SendMessageW(hwnd, message, keys, MAKELPARAM(x, y));
  }

  // The system's wheel lines for this test, put back afterwards.
  void WheelLines(int lines) {
    UINT kept = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &kept, 0);
    guard_.AtEnd([kept] { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, kept, nullptr, 0); });
    SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, static_cast<UINT>(lines), nullptr, 0);
  }
  static LRESULT Wheel(HWND hwnd, short delta) {
    return SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
  }

  // The user's accessibility "EventFlags" for this test; removed afterwards.
  void EventFlags(DWORD flags) {
    const std::u16string path =
        std::u16string(core::kMakerSettingsRoot) + u"\\Common\\Accessibility";
    guard_.AtEnd([path] { RegDeleteKeyW(core::kCommonSettingsHive, path.c_str()); });
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(core::kCommonSettingsHive, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"EventFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                   sizeof flags);
    RegCloseKey(key);
  }

  static inline MSG* current_ = nullptr;
};

// One wheel message scrolls by the system's lines once, whatever its
// delta: a page for -1, nothing for 0. Both lists share the handling.
struct WheelCase {
  int lines;
  short delta;
  int top;  // in rows from a top of row 2
};
constexpr WheelCase kWheelCases[] = {
    {1, -120, 3}, {1, -360, 3}, {2, -120, 4},  {1, 120, 1},
    {3, 120, 0},  {0, -120, 2}, {-1, -120, 3}, {-1, 240, 1},
};

// ---- the bitmap list ----

class BitmapListRoad : public PictureListRoad {};

TEST_F(BitmapListRoad, Message0xF7AddsTheRangeInOrderAndAMissingOneAnswers0) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 80, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 200, 198), 1);
  ASSERT_EQ(control.Count(), 3);
  // The first picture took the focus without event 2.
  LONG number = 0;
  list.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &number, PTS_NONE);
  EXPECT_EQ(number, 3);
  list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &number, PTS_NONE);
  EXPECT_EQ(number, 1);
  EXPECT_TRUE(Own().empty());
  // In order: red, green, blue tiles, each picture centred in its cell.
  MemoryCanvas canvas(150, 80);
  HDC dc = canvas.dc();
  for (int i = 0; i < 3; ++i) control.DrawItem(dc, i);
  const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetPixel(dc, i * 32 + 16, 16), expected[i]) << i;
  // 201 is missing: the message answers 0, 199 and 200 stay added.
  EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 199, 201), 0);
  EXPECT_EQ(control.Count(), 5);
  // Without "EventFlags" the additions are not announced.
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_CREATE), 0u);
}

// A dialog places the bitmap list by its class identifier as well as by
// its window class name.
TEST_F(BitmapListRoad, TheClassIdentifierMakesTheBitmapList) {
  CBxAliasWnd& list = Make(u"{212D42E3-C6E1-11D0-9D57-00C04F00081A}", 81, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  EXPECT_EQ(SendMessageW(list.GetSafeHwnd(), BWBitmapList10::kAddPictures, 198, 199), 1);
  EXPECT_EQ(control.Count(), 2);
  LONG number = 0;
  list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &number, PTS_NONE);
  EXPECT_EQ(number, 1);
}

// Adding announces each new picture (child = its number) only while bit 0
// of "EventFlags" (EVENT_OBJECT_CREATE 0x8000) is set.
TEST_F(BitmapListRoad, AddingIsAnnouncedOnlyAsEventFlagsAllow) {
  struct Case {
    DWORD flags;
    size_t created;
  };
  const Case cases[] = {{0x1, 3}, {0xFFFFFFFE, 0}, {0x0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EventFlags(c.flags);
    CBxAliasWnd& list = Make(u"BWBitmapList10", 90, {0, 0, 150, 80});
    HWND hwnd = list.GetSafeHwnd();
    BwClearWinEventLog();
    EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200), 1);
    std::vector<LONG> children;
    for (const BwWinEvent& e : WinEvents(hwnd)) {
      if (e.event == EVENT_OBJECT_CREATE) {
        EXPECT_EQ(e.idObject, OBJID_CLIENT);
        children.push_back(e.idChild);
      }
    }
    EXPECT_EQ(children.size(), c.created);
    if (c.created == 3) EXPECT_EQ(children, (std::vector<LONG>{1, 2, 3}));
  }
}

// The bitmaps are looked for through the application's resource modules
// before the class library's own resource module.
TEST_F(BitmapListRoad, PicturesComeFromTheApplicationsResourceModules) {
  // The controls' module state gets an application object whose resource
  // module list the search reads; its class library module has no bitmaps.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AFX_MODULE_STATE* own = AfxGetStaticModuleState();
  CWinApp* keptApp = own->m_pCurrentWinApp;
  HINSTANCE kept = AfxGetResourceHandle();
  auto app = std::make_unique<CBxWinApp>(nullptr, own);
  AfxSetResourceHandle(nullptr);
  guard_.AtEnd([own, keptApp, kept] {
    own->m_pCurrentWinApp = keptApp;
    own->m_hCurrentResourceHandle = kept;
  });
  CBxAliasWnd& list = Make(u"BWBitmapList10", 91, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  // Not listed yet: nothing is found.
  EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 198), 0);
  EXPECT_EQ(control.Count(), 0);
  ASSERT_NE(core::LoadResourceModule("bwtestpicturelists.dll"), nullptr);
  EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200), 1);
  EXPECT_EQ(control.Count(), 3);
}

// Method 8 takes 0 (no focus) to the count; other numbers change nothing.
TEST_F(BitmapListRoad, SetListIndexTakesZeroToTheCount) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 92, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  struct Case {
    LONG number;
    int focus;  // from a focus on the second item
  };
  const Case cases[] = {{-1, 1}, {-2, 1}, {4, 1}, {0, -1}, {3, 2}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 2L);
    ASSERT_EQ(control.FocusIndex(), 1);
    list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, c.number);
    EXPECT_EQ(control.FocusIndex(), c.focus);
    LONG number = -5;
    list.InvokeHelper(7, DISPATCH_METHOD, VT_I4, &number, PTS_NONE);
    EXPECT_EQ(number, c.focus + 1);
  }
}

// The window's own painting draws the plain tiles, or the button look while
// display-option bit 3 is set: the focus tile is sunken (its top and left
// edges in the shadow colour) where the plain tile's edges are lit.
TEST_F(BitmapListRoad, PaintingChoosesTheButtonLookByDisplayOptionBit3) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 94, {0, 0, 150, 80});
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(2, VT_BOOL, FALSE);
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  SetFocus(dialog_.m_hWnd);
  struct Case {
    LONG option;
    int edge;  // the system colour of the first tile's top and left edges
  };
  const Case cases[] = {{0, COLOR_BTNHIGHLIGHT}, {8, COLOR_BTNSHADOW}, {1, COLOR_BTNHIGHLIGHT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    list.SetDisplayMode(c.option);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    // Read where the plain look's dotted focus frame, two pixels on and
    // two off once round the first tile from its top-left corner (inside
    // the view's 2-pixel frame), leaves a gap.
    EXPECT_EQ(GetPixel(dc, 20, 2), GetSysColor(c.edge));
    EXPECT_EQ(GetPixel(dc, 2, 17), GetSysColor(c.edge));
    EXPECT_EQ(GetPixel(dc, 18, 18), RGB(255, 0, 0));  // the picture, centred
    ReleaseDC(hwnd, dc);
  }
}

// A focus move tells accessibility clients of the selection, then of the
// focus, for the new item.
TEST_F(BitmapListRoad, AFocusMoveRaisesSelectionThenFocus) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 93, {0, 0, 150, 80});
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  BwClearWinEventLog();
  Key(hwnd, VK_RIGHT);
  std::vector<std::pair<DWORD, LONG>> seen;
  for (const BwWinEvent& e : WinEvents(hwnd)) {
    if (e.event == EVENT_OBJECT_SELECTION || e.event == EVENT_OBJECT_FOCUS)
      seen.emplace_back(e.event, e.idChild);
  }
  const std::vector<std::pair<DWORD, LONG>> expected = {{EVENT_OBJECT_SELECTION, 2},
                                                        {EVENT_OBJECT_FOCUS, 2}};
  EXPECT_EQ(seen, expected);
}

TEST_F(BitmapListRoad, TheBarShowsDisabledWhileEveryPictureIsVisible) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 81, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  // The bar is the view's child window at the right of the items area.
  HWND bar = control.VerticalBar();
  ASSERT_TRUE(BarShown(bar));
  EXPECT_EQ(GetParent(bar), hwnd);
  EXPECT_EQ(BwScrollBarDisabledArrows(bar, SB_CTL), ESB_DISABLE_BOTH);
  // More pictures than cells: enabled, one row of columns per step.
  const CBxPictureGrid& grid = control.Grid();
  while (control.Count() <= grid.CellCount())
    SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  EXPECT_EQ(BwScrollBarDisabledArrows(bar, SB_CTL), ESB_ENABLE_BOTH);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  GetScrollInfo(bar, SB_CTL, &info);
  EXPECT_EQ(info.nMax,
            grid.Columns() * ((control.Count() + grid.Columns() - 1) / grid.Columns()) - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), grid.CellCount());
  // Off: no bar.
  list.SetProperty(2, VT_BOOL, FALSE);
  EXPECT_FALSE(BarShown(control.VerticalBar()));
  EXPECT_EQ(list.GetProperty(2, VT_BOOL), 0);
}

TEST_F(BitmapListRoad, EnterFiresEvent1BeforeTheDialogAndAChangedMessageStaysThere) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 82, {0, 0, 150, 80});
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  // Event 1 fires while the message loop still holds the key, before it
  // goes on to the dialog.
  std::optional<bool> beforeTheDialog;
  dialog_.onEvent = [&](DISPID id) {
    if (id == 1 && !beforeTheDialog) beforeTheDialog = current_ != nullptr;
  };
  EXPECT_TRUE(PressReachesDialog(hwnd, VK_RETURN));
  EXPECT_EQ(beforeTheDialog, std::optional<bool>(true));
  dialog_.onEvent = nullptr;
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own()[0].dispid, 1);
  EXPECT_EQ(Own()[0].args[0], 1);
  // A container that changes the message in its handler of event 1 keeps
  // the key from the dialog.
  bool changed = false;
  MSG msg{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  current_ = &msg;
  dialog_.onEvent = [&](DISPID id) {
    if (id == 1 && current_) {
      current_->wParam = 0;
      changed = true;
    }
  };
  EXPECT_TRUE(AfxPreTranslateMessage(&msg));
  EXPECT_TRUE(changed);
  dialog_.onEvent = nullptr;
  current_ = nullptr;
}

TEST_F(BitmapListRoad, ArrowsWalkTheGridAndASmallWindowHasOneCell) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 83, {0, 0, 120, 100});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(2, VT_BOOL, FALSE);
  // 3 columns of 32 in 120 pixels, 3 rows in 100; 5 items: a last row of 2.
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 199);
  ASSERT_EQ(control.Grid().Columns(), 3);
  struct Case {
    int from;
    UINT key;
    int to;
  };
  const Case cases[] = {
      {2, VK_DOWN, 4},   // column 2 of the short last row is empty: the last item
      {4, VK_DOWN, 4},   // in the last row: stays
      {2, VK_RIGHT, 3},  // a row's end: the next row's first
      {4, VK_RIGHT, 4},  // the last item: stays
      {0, VK_LEFT, 0},   //
      {4, VK_UP, 1},     //
      {1, VK_UP, 1},     // the first row: stays
      {3, VK_HOME, 0},   //
      {0, VK_END, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
    list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, static_cast<LONG>(c.from + 1));
    Key(hwnd, c.key);
    EXPECT_EQ(control.FocusIndex(), c.to);
  }
  // Moving fires event 2 with the new number.
  dialog_.events.clear();
  list.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 1L);
  Key(hwnd, VK_RIGHT);
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own().back().dispid, 2);
  EXPECT_EQ(Own().back().args[0], 2);
  // A click moves the focus; a double click chooses (event 1, LBN_DBLCLK).
  Click(hwnd, WM_LBUTTONDOWN, 2 * 32 + 5, 5);
  Click(hwnd, WM_LBUTTONUP, 2 * 32 + 5, 5, 0);
  EXPECT_EQ(control.FocusIndex(), 2);
  dialog_.events.clear();
  Click(hwnd, WM_LBUTTONDBLCLK, 2 * 32 + 5, 5);
  Click(hwnd, WM_LBUTTONUP, 2 * 32 + 5, 5, 0);
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own()[0].dispid, 1);
  EXPECT_EQ(Own()[0].args[0], 3);

  CBxAliasWnd& small = Make(u"BWBitmapList10", 84, {0, 0, 20, 20});
  auto& tiny = Control<BWBitmapList10>(small);
  small.SetProperty(2, VT_BOOL, FALSE);
  EXPECT_EQ(tiny.Grid().Rows(), 1);
  EXPECT_EQ(tiny.Grid().Columns(), 1);
}

TEST_F(BitmapListRoad, ThePicturesAccessibleNameIsString65464AndItsNumber) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 85);
  auto& control = Control<BWBitmapList10>(list);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(control.AccessibleName(1))),
            u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D71");
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(control.AccessibleName(12))),
            u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D712");
}

TEST_F(BitmapListRoad, TheWheelScrollsBySystemLinesOncePerMessage) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 86, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  for (int i = 0; i < 8; ++i) SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  const CBxPictureGrid& grid = control.Grid();
  ASSERT_EQ(grid.Rows(), 2);  // 2 rows of 4 (the bar takes its width)
  ASSERT_GE(grid.LastPageTopIndex(), 4 * grid.Columns());
  for (const WheelCase& c : kWheelCases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, delta " << c.delta);
    WheelLines(c.lines);
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2 * grid.Columns()), 0);
    ASSERT_EQ(grid.Top(), 2 * grid.Columns());
    EXPECT_EQ(Wheel(hwnd, c.delta), 1);
    EXPECT_EQ(grid.Top(), c.top * grid.Columns());
  }
}

// Dragging past the items area steps the focus towards the point every
// 30 ms while that step leads out of view: timers for up, down, left and
// right, none in the corners.
TEST_F(BitmapListRoad, DraggingPastTheItemsAreaScrollsTowardsThePoint) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  CBxAliasWnd& list = Make(u"BWBitmapList10", 87, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  for (int i = 0; i < 8; ++i) SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  const CBxPictureGrid& grid = control.Grid();
  const int columns = grid.Columns();
  const RECT cell = grid.IndexRect(columns + 1);  // second row, second column
  Click(hwnd, WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
  EXPECT_EQ(control.FocusIndex(), columns + 1);
  // A corner: nothing.
  Click(hwnd, WM_MOUSEMOVE, grid.Area().right + 10, grid.Area().bottom + 10);
  BwAdvanceClock(100);
  controltest::Pump();
  EXPECT_EQ(grid.Top(), 0);
  // Below, within the width: one row down per step.
  Click(hwnd, WM_MOUSEMOVE, cell.left + 5, grid.Area().bottom + 10);
  BwAdvanceClock(35);
  controltest::Pump();
  EXPECT_EQ(control.FocusIndex(), 2 * columns + 1);
  EXPECT_EQ(grid.Top(), columns);
  // Above, while the item above is in view: nothing runs.
  Click(hwnd, WM_MOUSEMOVE, cell.left + 5, -10);
  BwAdvanceClock(100);
  controltest::Pump();
  EXPECT_EQ(grid.Top(), columns);
  EXPECT_EQ(control.FocusIndex(), 2 * columns + 1);
  // Over the first visible row, then above it: up a row.
  const RECT first = grid.IndexRect(columns + 1);
  Click(hwnd, WM_MOUSEMOVE, first.left + 5, first.top + 5);
  EXPECT_EQ(control.FocusIndex(), columns + 1);
  Click(hwnd, WM_MOUSEMOVE, first.left + 5, -10);
  BwAdvanceClock(35);
  controltest::Pump();
  EXPECT_EQ(control.FocusIndex(), 1);
  EXPECT_EQ(grid.Top(), 0);
  // Right of the area, within its height, at the last column of the last
  // visible row: the next item is out of view.
  const int lastVisible = grid.Top() + grid.CellCount() - 1;
  SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
  const RECT last = grid.IndexRect(lastVisible);
  Click(hwnd, WM_LBUTTONDOWN, last.left + 5, last.top + 5);
  ASSERT_EQ(control.FocusIndex(), lastVisible);
  Click(hwnd, WM_MOUSEMOVE, grid.Area().right + 10, last.top + 5);
  BwAdvanceClock(35);
  controltest::Pump();
  EXPECT_EQ(control.FocusIndex(), lastVisible + 1);
  EXPECT_TRUE(grid.Visible(lastVisible + 1));
  // Letting go stops it.
  Click(hwnd, WM_LBUTTONUP, grid.Area().right + 10, last.top + 5, 0);
  const int stopped = control.FocusIndex();
  BwAdvanceClock(200);
  controltest::Pump();
  EXPECT_EQ(control.FocusIndex(), stopped);
}

// The accessible answers of the pictures: states, places, neighbours, the
// point's picture, selecting and the default action.
TEST_F(BitmapListRoad, ThePicturesAnswerAccessibilityClients) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 88, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  for (int i = 0; i < 4; ++i) SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  const CBxPictureGrid& grid = control.Grid();
  ASSERT_EQ(grid.Columns(), 4);
  ASSERT_EQ(grid.Rows(), 2);
  SetActiveWindow(dialog_.GetSafeHwnd());
  SetFocus(hwnd);
  ASSERT_NE(GetActiveWindow(), nullptr);
  const BxPictureListAccess access = control.Access();
  EXPECT_EQ(control.AccChildCount(), 12);
  struct State {
    LONG child;
    LONG state;
  };
  for (const State& c :
       {State{0, 0x100004}, State{1, 0x300006}, State{2, 0x300000}, State{10, 0x308000}}) {
    EXPECT_EQ(BxPictureListState(access, c.child), c.state) << c.child;
  }
  EXPECT_EQ(control.AccFocus(), 1);
  EXPECT_EQ(control.AccSelection(), 1);
  // Places: the cells in screen coordinates, rows below the visible ones
  // counted on.
  RECT place{};
  ASSERT_TRUE(BxPictureListLocation(access, 10, &place));
  POINT corner{grid.Area().left + 32, grid.Area().top + 64};
  ClientToScreen(hwnd, &corner);
  EXPECT_EQ(place.left, corner.x);
  EXPECT_EQ(place.top, corner.y);
  EXPECT_EQ(place.right - place.left, 32);
  EXPECT_FALSE(BxPictureListLocation(access, 13, &place));
  EXPECT_FALSE(BxPictureListLocation(access, 0, &place));
  struct Step {
    LONG start, direction, end;
  };
  const Step steps[] = {
      {0, NAVDIR_FIRSTCHILD, 1}, {0, NAVDIR_LASTCHILD, 12}, {0, NAVDIR_NEXT, 0},
      {1, NAVDIR_UP, 0},         {1, NAVDIR_DOWN, 5},       {1, NAVDIR_LEFT, 0},
      {1, NAVDIR_RIGHT, 2},      {4, NAVDIR_RIGHT, 0},      {5, NAVDIR_PREVIOUS, 4},
      {12, NAVDIR_NEXT, 0},      {12, NAVDIR_DOWN, 0},      {9, NAVDIR_UP, 5},
  };
  for (const Step& c : steps) {
    EXPECT_EQ(BxPictureListNavigate(access, c.direction, c.start), c.end)
        << c.start << " " << c.direction;
  }
  // The point's picture; the list itself beside the cells; nothing outside.
  POINT third{grid.Area().left + 2 * 32 + 10, grid.Area().top + 10};
  ClientToScreen(hwnd, &third);
  EXPECT_EQ(BxPictureListHitTest(access, third), 3);
  // Below the two rows, inside the items area (the bar is a child window
  // right of it).
  POINT beside{grid.Area().left + 10, grid.Area().top + 2 * 32 + 2};
  ClientToScreen(hwnd, &beside);
  EXPECT_EQ(BxPictureListHitTest(access, beside), 0);
  EXPECT_EQ(BxPictureListHitTest(access, POINT{-500, -500}), -1);
  // Selecting.
  EXPECT_EQ(control.AccSelect(0, 3), E_INVALIDARG);
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKESELECTION, 0), S_FALSE);
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKESELECTION, 13), S_FALSE);
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKESELECTION, 3), S_OK);
  EXPECT_EQ(control.FocusIndex(), 2);
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own().back().dispid, 2);
  EXPECT_EQ(Own().back().args[0], 3);
  // The default action chooses the focus picture.
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(control.AccDefaultAction(1))),
            u"\u30C0\u30D6\u30EB\u30AF\u30EA\u30C3\u30AF");
  EXPECT_TRUE(control.AccDefaultAction(0).IsEmpty());
  EXPECT_EQ(control.AccDoDefaultAction(0), S_FALSE);
  EXPECT_EQ(control.AccDoDefaultAction(5), S_OK);
  EXPECT_EQ(Own().back().dispid, 1);
  EXPECT_EQ(Own().back().args[0], 3);
  // Without the focus: taking it is refused, and the focus answer is none.
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKEFOCUS, 2), S_FALSE);
  EXPECT_EQ(control.AccFocus(), -1);
  // Disabled: the pictures are unavailable and offer nothing.
  ::EnableWindow(hwnd, FALSE);
  for (const State& c : {State{0, 0x1}, State{3, 0x3}, State{2, 0x1}}) {
    EXPECT_EQ(BxPictureListState(control.Access(), c.child), c.state) << c.child;
  }
  EXPECT_TRUE(control.AccDefaultAction(1).IsEmpty());
  EXPECT_EQ(control.AccDoDefaultAction(1), S_FALSE);
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKESELECTION, 1), S_FALSE);
}

// A container hands the stored properties over as the list stored them:
// version 0x10003, the stock ones, then "Ambient", "FocusWidth",
// "LostFocusWidth" and "VScrollBar", of which only the last is used.
TEST_F(BitmapListRoad, StoredPropertiesLoadAfterTheirVersion) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 89, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  ASSERT_TRUE(BarShown(control.VerticalBar()));
  CArchive out;
  {
    CArchivePropExchange store(out);
    DWORD version = 0x10003;
    store.ExchangeVersion(version, 0x10003, TRUE);
    LONG extentX = 150, extentY = 80, focusWidth = 3, lostFocusWidth = 2;
    ULONG props = 0;
    BOOL ambient = FALSE, bar = FALSE;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    PX_Bool(&store, u"Ambient", ambient);
    PX_Long(&store, u"FocusWidth", focusWidth);
    PX_Long(&store, u"LostFocusWidth", lostFocusWidth);
    PX_Bool(&store, u"VScrollBar", bar);
  }
  CArchive in(out.Stored());
  EXPECT_EQ(control.StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(control.StockPart().ExtentX(), 150);
  EXPECT_FALSE(list.GetProperty(2, VT_BOOL));
}

// ---- the image list ----

class ImageListRoad : public PictureListRoad {
 protected:
  void SetUp() override {
    PictureListRoad::SetUp();
    folder_ = testsupport::TempRoot() + "/imagelist";
    std::filesystem::create_directories(folder_);
    guard_.AtEnd([this] {
      std::error_code error;
      std::filesystem::remove_all(folder_, error);
    });
    ASSERT_TRUE(pf::Write(folder_ + "/red.bmp",
                          pf::Bitmap24(8, 8, [](int, int) { return RGB(255, 0, 0); })));
    ASSERT_TRUE(pf::Write(folder_ + "/notes.txt", pf::Bytes(64, 'x')));
  }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  // An image list of count red pictures.
  BWImageList10& Filled(CBxAliasWnd*& wrapper, int count, RECT rect = {0, 0, 200, 100}) {
    wrapper = &Make(u"BWImageList10", 90, rect);
    auto& control = Control<BWImageList10>(*wrapper);
    for (int i = 0; i < count; ++i) control.AddItem(Path("red.bmp").c_str());
    return control;
  }
  std::string folder_;
};

TEST_F(ImageListRoad, ANewListSelectsNothingAndLinesAndColumnsGiveTheScrollRange) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  EXPECT_EQ(control.GetSelectedIndex(), 0);
  list->SetProperty(1, VT_I4, 0L);  // ignored
  EXPECT_EQ(list->GetProperty(1, VT_I4), 1);
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 2L);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  ASSERT_TRUE(GetScrollInfo(control.VerticalBar(), SB_CTL, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 11);
  EXPECT_EQ(info.nPage, 6u);
  EXPECT_EQ(BwScrollBarDisabledArrows(control.VerticalBar(), SB_CTL), ESB_ENABLE_BOTH);
  // Every item fitting: the bar is disabled.
  list->SetProperty(1, VT_I4, 4L);
  EXPECT_EQ(BwScrollBarDisabledArrows(control.VerticalBar(), SB_CTL), ESB_DISABLE_BOTH);
}

TEST_F(ImageListRoad, TheFirstArrowOnlyShowsTheFocusSelectedAndDisabledItemsTakeNoClick) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 6);
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 2L);
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(control.GetSelectedIndex(), 1);  // not moved
  ASSERT_EQ(Own().size(), 1u);
  EXPECT_EQ(Own()[0].dispid, 1);
  EXPECT_EQ(Own()[0].args[0], 1);
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  // A disabled item: clicking it does nothing, arrows pass it.
  control.Item(2)->flags &= ~kBxImageItemEnabled;
  const RECT cell = control.Grid().IndexRect(2);
  Click(hwnd, WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
  Click(hwnd, WM_LBUTTONUP, cell.left + 5, cell.top + 5, 0);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(control.GetSelectedIndex(), 4);
  // Selecting none, then an item again.
  control.SetSelectedIndex(0);
  EXPECT_EQ(control.GetSelectedIndex(), 0);
  EXPECT_EQ(Own().back().args[0], 0);
  control.SetSelectedIndex(6);
  EXPECT_EQ(control.GetSelectedIndex(), 6);
  control.SetSelectedIndex(7);  // beyond: ignored
  EXPECT_EQ(control.GetSelectedIndex(), 6);
}

TEST_F(ImageListRoad, DownFromAFocusScrolledAwayGoesToTheNextEnabledItemBelowIntoView) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 2L);
  control.SetSelectedIndex(1);
  SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6), 0);
  EXPECT_EQ(control.Grid().Top(), 6);
  control.Item(3)->flags &= ~kBxImageItemEnabled;
  Key(hwnd, VK_DOWN);
  EXPECT_EQ(control.GetSelectedIndex(), 7);  // item 3 is disabled: item 6
  EXPECT_TRUE(control.Grid().Visible(6));
}

TEST_F(ImageListRoad, DraggingBesideTheListDoesNotScrollBelowItDoes) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 1L);
  const RECT cell = control.Grid().IndexRect(1);
  Click(hwnd, WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  // Left of the list and right of it: no auto-scroll, and the focus
  // stays where the press put it.
  RECT client{};
  GetClientRect(hwnd, &client);
  for (int x : {-20, static_cast<int>(client.right) + 20}) {
    SCOPED_TRACE(x);
    Click(hwnd, WM_MOUSEMOVE, x, cell.top + 5);
    BwAdvanceClock(100);
    controltest::Pump();
    EXPECT_EQ(control.Grid().Top(), 0);
    EXPECT_EQ(control.GetSelectedIndex(), 2);
  }
  // Below it, within its width: a step down each 30 ms.
  Click(hwnd, WM_MOUSEMOVE, cell.left + 5, 300);
  BwAdvanceClock(40);
  controltest::Pump();
  EXPECT_EQ(control.GetSelectedIndex(), 5);
  EXPECT_EQ(control.Grid().Top(), 3);
  Click(hwnd, WM_LBUTTONUP, cell.left + 5, 300, 0);
}

// A dialog places the image list by its class identifier; an item added
// disabled is drawn and counted but takes neither a click nor the focus.
TEST_F(ImageListRoad, TheClassIdentifierMakesTheListAndItemsAddedDisabledStayDisabled) {
  CBxAliasWnd& list = Make(u"{BFA613E3-7437-11D0-954E-0020AFD8084B}", 91, {0, 0, 200, 100});
  auto& control = Control<BWImageList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(2, VT_I4, 3L);
  list.SetProperty(1, VT_I4, 1L);
  control.AddItem(Path("red.bmp").c_str());
  control.AddItem(Path("red.bmp").c_str(), u"", false);
  control.AddItem(Path("red.bmp").c_str());
  EXPECT_EQ(control.GetItemCount(), 3);
  EXPECT_TRUE(control.Item(0)->Enabled());
  EXPECT_FALSE(control.Item(1)->Enabled());
  EXPECT_EQ(control.Item(1)->flags, kBxImageItemNewFlags & ~kBxImageItemEnabled);
  const RECT second = control.Grid().IndexRect(1);
  Click(hwnd, WM_LBUTTONDOWN, second.left + 5, second.top + 5);
  Click(hwnd, WM_LBUTTONUP, second.left + 5, second.top + 5, 0);
  EXPECT_EQ(control.GetSelectedIndex(), 0);
  const RECT first = control.Grid().IndexRect(0);
  Click(hwnd, WM_LBUTTONDOWN, first.left + 5, first.top + 5);
  Click(hwnd, WM_LBUTTONUP, first.left + 5, first.top + 5, 0);
  EXPECT_EQ(control.GetSelectedIndex(), 1);
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(control.GetSelectedIndex(), 3);
}

TEST_F(ImageListRoad, EnterChoosesAndStillReachesTheDialogUnlessTheHandlerChangedIt) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 3);
  HWND hwnd = list->GetSafeHwnd();
  control.SetSelectedIndex(2);
  dialog_.events.clear();
  EXPECT_TRUE(PressReachesDialog(hwnd, VK_RETURN));
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own()[0].dispid, 2);
  EXPECT_EQ(Own()[0].args[0], 2);
  MSG msg{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  current_ = &msg;
  dialog_.onEvent = [](DISPID id) {
    if (id == 2 && current_) current_->lParam = 1;
  };
  EXPECT_TRUE(AfxPreTranslateMessage(&msg));
  dialog_.onEvent = nullptr;
  current_ = nullptr;
}

TEST_F(ImageListRoad, AFileThatIsNoPictureIsDrawnAsACrossedFrame) {
  CBxAliasWnd& list = Make(u"BWImageList10", 91, {0, 0, 104, 104});
  auto& control = Control<BWImageList10>(list);
  list.SetProperty(3, VT_BOOL, FALSE);
  control.AddItem(Path("notes.txt").c_str());
  control.AddItem(Path("red.bmp").c_str());
  list.SetProperty(2, VT_I4, 2L);
  MemoryCanvas canvas(104, 104);
  HDC dc = canvas.dc();
  control.DrawItem(dc, 0);
  control.DrawItem(dc, 1);
  // Cell 0 is 50 x 100 from the items area's corner: the frame 4 pixels
  // in, the cross through (25, 50).
  EXPECT_EQ(AreaPixel(dc, 4, 50), RGB(0, 0, 0));
  EXPECT_EQ(AreaPixel(dc, 45, 50), RGB(0, 0, 0));
  EXPECT_EQ(AreaPixel(dc, 25, 50), RGB(0, 0, 0));  // where the diagonals cross
  EXPECT_EQ(AreaPixel(dc, 10, 50), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(control.Item(0)->Format(), bxpicture::kNoPicture);
  // The picture in cell 1 is drawn.
  EXPECT_EQ(AreaPixel(dc, 75, 50), RGB(255, 0, 0));
}

// A changed window colour reloads the transparent pictures, which were
// composed over the old one; opaque pictures are kept as they were loaded
// (the file changed since is not read again).
TEST_F(ImageListRoad, ChangingSystemColoursReloadsTransparentPicturesOnly) {
  std::vector<uint8_t> ring(12 * 12);
  for (int i = 0; i < 144; ++i) {
    const int x = i % 12 - 6, y = i / 12 - 6;
    ring[i] = x * x + y * y < 36 && x * x + y * y >= 9 ? 1 : 2;  // a clear middle
  }
  ASSERT_TRUE(pf::Write(folder_ + "/clear.gif",
                        pf::Gif(12, 12, {0, RGB(0, 0, 255), RGB(0, 0, 0)}, ring, 2)));
  // The GIF converter is found by name.
  const char* path = std::getenv("BW_LIBRARY_PATH");
  const std::optional<std::string> keptPath =
      path ? std::optional<std::string>(path) : std::nullopt;
  guard_.AtEnd([keptPath] {
    if (keptPath) {
      setenv("BW_LIBRARY_PATH", keptPath->c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  const INT element = COLOR_WINDOW;
  const COLORREF kept = GetSysColor(COLOR_WINDOW);
  guard_.AtEnd([element, kept] { SetSysColors(1, &element, &kept); });

  CBxAliasWnd& list = Make(u"BWImageList10", 95, {0, 0, 100, 100});
  auto& control = Control<BWImageList10>(list);
  list.SetProperty(3, VT_BOOL, FALSE);
  control.AddItem(Path("clear.gif").c_str());
  control.AddItem(Path("red.bmp").c_str());
  list.SetProperty(2, VT_I4, 2L);
  MemoryCanvas canvas(100, 100);
  HDC dc = canvas.dc();
  const auto draw = [&] {
    control.DrawItem(dc, 0);
    control.DrawItem(dc, 1);
  };
  draw();
  EXPECT_EQ(GetPixel(dc, 25, 50), kept);  // the clear middle over the window colour
  EXPECT_EQ(GetPixel(dc, 75, 50), RGB(255, 0, 0));

  ASSERT_TRUE(
      pf::Write(folder_ + "/red.bmp", pf::Bitmap24(8, 8, [](int, int) { return RGB(0, 0, 255); })));
  const COLORREF changed = kept == RGB(10, 200, 30) ? RGB(30, 10, 200) : RGB(10, 200, 30);
  SetSysColors(1, &element, &changed);
  draw();
  EXPECT_EQ(GetPixel(dc, 25, 50), kept) << "kept until the list is told";
  SendMessageW(list.GetSafeHwnd(), WM_SYSCOLORCHANGE, 0, 0);
  draw();
  EXPECT_EQ(GetPixel(dc, 25, 50), changed);
  EXPECT_EQ(GetPixel(dc, 75, 50), RGB(255, 0, 0));
}

TEST_F(ImageListRoad, TheWheelScrollsBySystemLinesOncePerMessage) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 20);
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 2L);
  list->SetProperty(1, VT_I4, 2L);
  const CBxPictureGrid& grid = control.Grid();
  for (const WheelCase& c : kWheelCases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, delta " << c.delta);
    WheelLines(c.lines);
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
    ASSERT_EQ(grid.Top(), 4);
    EXPECT_EQ(Wheel(hwnd, c.delta), 1);
    EXPECT_EQ(grid.Top(), c.top * 2);
  }
}

// The three properties after the stock ones, version 0x10000: loaded as
// the container hands them over, saved with the list's current values.
TEST_F(ImageListRoad, LinesColumnsAndTheBarAreSavedAndLoaded) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  CArchive out;
  {
    CArchivePropExchange store(out);
    DWORD version = 0x10000;
    store.ExchangeVersion(version, 0x10000, TRUE);
    LONG extentX = 100, extentY = 50;
    ULONG props = 0;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    LONG lines = 2, columns = 3;
    BOOL bar = TRUE;
    PX_Long(&store, u"Lines", lines);
    PX_Long(&store, u"Columns", columns);
    PX_Bool(&store, u"VScrollBar", bar);
  }
  CArchive in(out.Stored());
  EXPECT_EQ(control.StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(list->GetProperty(1, VT_I4), 2);
  EXPECT_EQ(list->GetProperty(2, VT_I4), 3);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  ASSERT_TRUE(GetScrollInfo(control.VerticalBar(), SB_CTL, &info));
  EXPECT_EQ(info.nMax, 11);
  EXPECT_EQ(info.nPage, 6u);

  // Saving: the version, what the stock part writes, then the three values.
  list->SetProperty(1, VT_I4, 4L);
  list->SetProperty(3, VT_BOOL, FALSE);
  CArchive saved, expected;
  {
    CArchivePropExchange store(saved);
    control.DoPropExchange(&store);
    CArchivePropExchange reference(expected);
    DWORD version = 0x10000;
    reference.ExchangeVersion(version, 0x10000, TRUE);
    control.CBxBuiltInCtrl::DoPropExchange(&reference);
    LONG lines = 4, columns = 3;
    BOOL bar = FALSE;
    PX_Long(&reference, u"Lines", lines);
    PX_Long(&reference, u"Columns", columns);
    PX_Bool(&reference, u"VScrollBar", bar);
  }
  EXPECT_EQ(saved.Stored(), expected.Stored());
}

// Captions: a strip of one text line 4 pixels above the cell's inside
// bottom, the picture fitted above it; opaque pictures framed on request.
TEST_F(ImageListRoad, CaptionsTakeAStripBelowThePictureAndOpaquePicturesGetAFrame) {
  CBxAliasWnd& list = Make(u"BWImageList10", 92, {0, 0, 104, 104});
  auto& control = Control<BWImageList10>(list);
  list.SetProperty(3, VT_BOOL, FALSE);
  ASSERT_TRUE(pf::Write(folder_ + "/wide.bmp",
                        pf::Bitmap24(80, 40, [](int, int) { return RGB(255, 0, 0); })));
  control.AddItem(Path("wide.bmp").c_str(), u"MMMMMMMMMMMMMMMMMMMMMMMM");
  MemoryCanvas canvas(104, 104);
  HDC dc = canvas.dc();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // From the items area's corner, without captions: inside (2, 2, 98, 98),
  // margin 5: an area of 86 x 86,
  // the picture 86 x 43 centred at rows 28 to 70.
  control.DrawItem(dc, 0);
  EXPECT_EQ(AreaPixel(dc, 50, 30), RGB(255, 0, 0));
  EXPECT_EQ(AreaPixel(dc, 50, 26), window);
  EXPECT_EQ(AreaPixel(dc, 50, 85), window);
  control.SetCaptions(true);
  control.DrawItem(dc, 0);
  // The strip: from 98 - 4 - h to 98 - 4, with the caption's dark text.
  const int h = [&] {
    TEXTMETRICW metrics{};
    HGDIOBJ font = SelectObject(
        dc, reinterpret_cast<HFONT>(SendMessageW(list.GetSafeHwnd(), WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, font);
    return static_cast<int>(metrics.tmHeight);
  }();
  ASSERT_GT(h, 0);
  int dark = 0;
  for (int y = 94 - h; y < 94; ++y) {
    for (int x = 3; x < 97; ++x) dark += AreaPixel(dc, x, y) == GetSysColor(COLOR_WINDOWTEXT);
  }
  EXPECT_GT(dark, 10);
  for (int x = 3; x < 97; ++x) EXPECT_EQ(AreaPixel(dc, x, 95), window) << x;
  // The picture fits 86 x (86 - h - 4) and sits centred above the strip.
  const int pictureHeight = std::min(43, 86 - h - 4);
  const int top = 2 + (96 - h - 4 - pictureHeight) / 2;
  EXPECT_EQ(AreaPixel(dc, 50, top), RGB(255, 0, 0));
  EXPECT_EQ(AreaPixel(dc, 50, top - 1), window);
  // The frame: one light pixel around the opaque picture.
  control.SetCaptions(false);
  control.SetOpaqueFrame(true);
  control.DrawItem(dc, 0);
  EXPECT_EQ(AreaPixel(dc, 50, 27), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(AreaPixel(dc, 50, 28), RGB(255, 0, 0));
  EXPECT_EQ(AreaPixel(dc, 50, 26), window);
}

TEST_F(ImageListRoad, ItemsAnswerAccessibilityClientsByCaptionOrNumber) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 4);
  HWND hwnd = list->GetSafeHwnd();
  control.AddItem(Path("red.bmp").c_str(), u"赤");
  list->SetProperty(2, VT_I4, 2L);
  list->SetProperty(1, VT_I4, 1L);
  SetActiveWindow(dialog_.GetSafeHwnd());
  SetFocus(hwnd);
  ASSERT_NE(GetActiveWindow(), nullptr);
  EXPECT_EQ(control.AccChildCount(), 5);
  EXPECT_EQ(control.AccName(2), u"\u753B\u50CF2");
  EXPECT_EQ(control.AccName(5), u"赤");
  EXPECT_EQ(control.AccName(6), u"");
  // Nothing selected yet: no item is selected or focused.
  EXPECT_EQ(BxPictureListState(control.Access(), 1), 0x300000);
  EXPECT_EQ(control.AccSelection(), 0);
  EXPECT_EQ(control.AccFocus(), 0);
  EXPECT_EQ(control.AccSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, 2), S_OK);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  struct State {
    LONG child;
    LONG state;
  };
  for (const State& c :
       {State{0, 0x100004}, State{2, 0x300006}, State{1, 0x300000}, State{3, 0x308000}}) {
    EXPECT_EQ(BxPictureListState(control.Access(), c.child), c.state) << c.child;
  }
  EXPECT_EQ(control.AccFocus(), 2);
  EXPECT_EQ(control.AccSelection(), 2);
  EXPECT_EQ(BxPictureListNavigate(control.Access(), NAVDIR_DOWN, 2), 4);
  EXPECT_EQ(BxPictureListNavigate(control.Access(), NAVDIR_RIGHT, 2), 0);
  EXPECT_EQ(BxPictureListNavigate(control.Access(), NAVDIR_LASTCHILD, 0), 5);
  // The default action chooses the selected item as a double click does.
  dialog_.events.clear();
  EXPECT_EQ(control.AccDefaultAction(1), u"\u30C0\u30D6\u30EB\u30AF\u30EA\u30C3\u30AF");
  EXPECT_EQ(control.AccDoDefaultAction(1), S_OK);
  ASSERT_EQ(Own().size(), 1u);
  EXPECT_EQ(Own()[0].dispid, 2);
  EXPECT_EQ(Own()[0].args[0], 2);
  // Disabled: still selectable, but unavailable and without an action.
  SetFocus(dialog_.GetSafeHwnd());
  ::EnableWindow(hwnd, FALSE);
  EXPECT_EQ(BxPictureListState(control.Access(), 1), 0x300001);
  EXPECT_EQ(control.AccDefaultAction(1), u"");
  EXPECT_EQ(control.AccDoDefaultAction(1), S_FALSE);
}

// ---- the accessible objects, as a screen reader takes them ----

constexpr HRESULT kInvalid = static_cast<HRESULT>(0x80070057);
constexpr char16_t kDoubleClick[] = u"\u30C0\u30D6\u30EB\u30AF\u30EA\u30C3\u30AF";

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Both lists with the accessibility library offered: their objects are
// taken through WM_GETOBJECT and ObjectFromLresult (the bitmap list) or
// AccessibleObjectFromWindow (the image list), as a client does.
class PictureListAccessible : public ImageListRoad {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    ImageListRoad::SetUp();
  }
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    objects_.clear();
    ImageListRoad::TearDown();
  }

  IAccessible* FromLresult(HWND hwnd) {
    const LRESULT answer = SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (answer <= 0 || !take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  // The client loads the accessibility library itself, as a screen reader
  // in its own process does.
  IAccessible* FromWindow(HWND hwnd) {
    HMODULE library = LoadLibraryW(u"oleacc.dll");
    EXPECT_TRUE(library);
    if (!library) return nullptr;
    guard_.AtEnd([library] { FreeLibrary(library); });
    auto from = reinterpret_cast<AccessibleObjectFromWindowProc>(
        GetProcAddress(library, "AccessibleObjectFromWindow"));
    EXPECT_TRUE(from);
    if (!from) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(from(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  // A bitmap list of twelve pictures in 4 columns and 2 rows, focused.
  BWBitmapList10& Pictures(HWND& hwnd) {
    CBxAliasWnd& list = Make(u"BWBitmapList10", 91, {0, 0, 150, 80});
    auto& control = Control<BWBitmapList10>(list);
    hwnd = list.GetSafeHwnd();
    for (int i = 0; i < 4; ++i) SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
    SetActiveWindow(dialog_.GetSafeHwnd());
    SetFocus(hwnd);
    return control;
  }

  static std::u16string Text(IAccessible* object, HRESULT (IAccessible::*member)(VARIANT, BSTR*),
                             LONG child, HRESULT expected = S_OK) {
    BSTR text = nullptr;
    EXPECT_EQ((object->*member)(Child(child), &text), expected) << "child " << child;
    std::u16string out(com::BstrView(text));
    SysFreeString(text);
    return out;
  }
  static LONG Long(IAccessible* object, HRESULT (IAccessible::*member)(VARIANT, VARIANT*),
                   LONG child) {
    VARIANT v;
    EXPECT_EQ((object->*member)(Child(child), &v), S_OK) << "child " << child;
    EXPECT_EQ(v.vt, VT_I4) << "child " << child;
    return v.vt == VT_I4 ? v.lVal : -1;
  }
  // The child an answer names: its id, or -1 for VT_EMPTY.
  static LONG ChildIn(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : -1; }
  static LONG Focus(IAccessible* object) {
    VARIANT v;
    EXPECT_EQ(object->get_accFocus(&v), S_OK);
    return ChildIn(v);
  }
  static LONG Selection(IAccessible* object) {
    VARIANT v;
    EXPECT_EQ(object->get_accSelection(&v), S_OK);
    return ChildIn(v);
  }
  static LONG HitTest(IAccessible* object, POINT screen, HRESULT expected = S_OK) {
    VARIANT v;
    EXPECT_EQ(object->accHitTest(screen.x, screen.y, &v), expected);
    const LONG id = v.vt == VT_DISPATCH ? -2 : ChildIn(v);
    VariantClear(&v);
    return id;
  }

  std::vector<IAccessible*> objects_;
};

// The bitmap list's object answers with the pictures: count, roles, names
// (string 65464 and the number), states, focus, selection, places,
// neighbours, the point's picture, selecting and the default action.
TEST_F(PictureListAccessible, TheBitmapListHandsOutItsPicturesAnswers) {
  HWND hwnd = nullptr;
  BWBitmapList10& control = Pictures(hwnd);
  ASSERT_NE(GetFocus(), nullptr);
  IAccessible* object = FromLresult(hwnd);
  ASSERT_TRUE(object);
  EXPECT_EQ(CBxAccessible::FromClientObject(object), &control.Accessible());
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(Long(object, &IAccessible::get_accRole, CHILDID_SELF), 0x21);
  EXPECT_EQ(Long(object, &IAccessible::get_accRole, 7), 0x22);
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 1), u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D71");
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 12), u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D712");
  struct State {
    LONG child;
    LONG state;
  };
  // The list focused and focusable; picture 1 selected and focused; 10
  // lies below the visible rows.
  for (const State& c :
       {State{0, 0x100004}, State{1, 0x300006}, State{2, 0x300000}, State{10, 0x308000}}) {
    EXPECT_EQ(Long(object, &IAccessible::get_accState, c.child), c.state) << c.child;
  }
  EXPECT_EQ(Focus(object), 1);
  EXPECT_EQ(Selection(object), 1);

  // Picture 10's cell: column 1 of the row below the two visible ones.
  const CBxPictureGrid& grid = control.Grid();
  ASSERT_EQ(grid.Columns(), 4);
  LONG x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(object->accLocation(&x, &y, &w, &h, Child(10)), S_OK);
  POINT corner{grid.Area().left + 32, grid.Area().top + 64};
  ClientToScreen(hwnd, &corner);
  EXPECT_EQ(x, corner.x);
  EXPECT_EQ(y, corner.y);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);

  struct Step {
    LONG start, direction, end;
  };
  const Step steps[] = {
      {0, NAVDIR_FIRSTCHILD, 1}, {0, NAVDIR_LASTCHILD, 12}, {0, NAVDIR_NEXT, -1},
      {1, NAVDIR_UP, -1},        {1, NAVDIR_DOWN, 5},       {4, NAVDIR_RIGHT, -1},
      {5, NAVDIR_LEFT, -1},      {5, NAVDIR_PREVIOUS, 4},   {9, NAVDIR_UP, 5},
      {12, NAVDIR_NEXT, -1},
  };
  for (const Step& c : steps) {
    VARIANT end;
    EXPECT_EQ(object->accNavigate(c.direction, Child(c.start), &end), c.end < 0 ? S_FALSE : S_OK)
        << c.start << " " << c.direction;
    EXPECT_EQ(ChildIn(end), c.end) << c.start << " " << c.direction;
  }

  POINT third{grid.Area().left + 2 * 32 + 10, grid.Area().top + 10};
  ClientToScreen(hwnd, &third);
  EXPECT_EQ(HitTest(object, third), 3);
  // Below the two rows, inside the items area (the bar is a child window
  // right of it).
  POINT beside{grid.Area().left + 10, grid.Area().top + 2 * 32 + 2};
  ClientToScreen(hwnd, &beside);
  EXPECT_EQ(HitTest(object, beside), CHILDID_SELF);
  EXPECT_EQ(HitTest(object, POINT{-500, -500}, S_FALSE), -1);

  // Selecting: a flag that takes nothing is refused, the list itself and
  // the pictures differ.
  EXPECT_EQ(object->accSelect(SELFLAG_EXTENDSELECTION, Child(3)), kInvalid);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKESELECTION, Child(CHILDID_SELF)), S_FALSE);
  dialog_.events.clear();
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(3)), S_OK);
  EXPECT_EQ(control.FocusIndex(), 2);
  ASSERT_EQ(Own().size(), 1u);
  EXPECT_EQ(Own()[0].dispid, 2);
  EXPECT_EQ(Own()[0].args[0], 3);
  EXPECT_EQ(Selection(object), 3);

  // The default action: a picture's is string 65463 and chooses the focus
  // picture as a double click; the list itself has none.
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 5), kDoubleClick);
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, CHILDID_SELF, S_FALSE), u"");
  EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_FALSE);
  dialog_.events.clear();
  EXPECT_EQ(object->accDoDefaultAction(Child(5)), S_OK);
  ASSERT_EQ(Own().size(), 1u);
  EXPECT_EQ(Own()[0].dispid, 1);
  EXPECT_EQ(Own()[0].args[0], 3);

  // Without the keyboard focus there is no focus answer; disabled, the
  // pictures are unavailable and offer no action.
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_EQ(Focus(object), -1);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(2)), S_FALSE);
  ::EnableWindow(hwnd, FALSE);
  EXPECT_EQ(Long(object, &IAccessible::get_accState, 3), 0x3);
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 3, S_FALSE), u"");
  EXPECT_EQ(object->accDoDefaultAction(Child(3)), S_FALSE);
}

// The image list's object: names by caption or "画像" and the id, nothing
// selected at first, selecting through the object, the default action.
TEST_F(PictureListAccessible, TheImageListHandsOutItsItemsAnswers) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 4);
  HWND hwnd = list->GetSafeHwnd();
  control.AddItem(Path("red.bmp").c_str(), u"赤");
  list->SetProperty(2, VT_I4, 2L);
  list->SetProperty(1, VT_I4, 1L);
  SetActiveWindow(dialog_.GetSafeHwnd());
  SetFocus(hwnd);
  IAccessible* object = FromWindow(hwnd);
  ASSERT_TRUE(object);
  EXPECT_EQ(CBxAccessible::FromClientObject(object), &control.Accessible());
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 2), u"\u753B\u50CF2");
  EXPECT_EQ(Text(object, &IAccessible::get_accName, 5), u"赤");
  EXPECT_EQ(Long(object, &IAccessible::get_accRole, CHILDID_SELF), 0x21);
  EXPECT_EQ(Long(object, &IAccessible::get_accRole, 5), 0x22);
  // Nothing selected: no selection answer, the focus on the list itself.
  EXPECT_EQ(Selection(object), -1);
  EXPECT_EQ(Focus(object), CHILDID_SELF);
  EXPECT_EQ(Long(object, &IAccessible::get_accState, 1), 0x300000);

  dialog_.events.clear();
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION, Child(2)), S_OK);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  ASSERT_FALSE(Own().empty());
  EXPECT_EQ(Own().back().dispid, 1);
  EXPECT_EQ(Own().back().args[0], 2);
  EXPECT_EQ(Selection(object), 2);
  EXPECT_EQ(Focus(object), 2);
  struct State {
    LONG child;
    LONG state;
  };
  for (const State& c :
       {State{0, 0x100004}, State{2, 0x300006}, State{1, 0x300000}, State{3, 0x308000}}) {
    EXPECT_EQ(Long(object, &IAccessible::get_accState, c.child), c.state) << c.child;
  }
  VARIANT end;
  EXPECT_EQ(object->accNavigate(NAVDIR_DOWN, Child(2), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 4);
  EXPECT_EQ(object->accNavigate(NAVDIR_RIGHT, Child(2), &end), S_FALSE);
  EXPECT_EQ(ChildIn(end), -1);
  EXPECT_EQ(object->accNavigate(NAVDIR_LASTCHILD, Child(CHILDID_SELF), &end), S_OK);
  EXPECT_EQ(ChildIn(end), 5);

  // Item 2's cell, and the item under its middle.
  const CBxPictureGrid& grid = control.Grid();
  LONG x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(object->accLocation(&x, &y, &w, &h, Child(2)), S_OK);
  const RECT cell = grid.IndexRect(1);
  POINT corner{cell.left, cell.top};
  ClientToScreen(hwnd, &corner);
  EXPECT_EQ(x, corner.x);
  EXPECT_EQ(y, corner.y);
  EXPECT_EQ(w, cell.right - cell.left);
  EXPECT_EQ(h, cell.bottom - cell.top);
  EXPECT_EQ(HitTest(object, POINT{x + w / 2, y + h / 2}), 2);

  dialog_.events.clear();
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 1), kDoubleClick);
  EXPECT_EQ(object->accDoDefaultAction(Child(1)), S_OK);
  ASSERT_EQ(Own().size(), 1u);
  EXPECT_EQ(Own()[0].dispid, 2);
  EXPECT_EQ(Own()[0].args[0], 2);
  SetFocus(dialog_.GetSafeHwnd());
  ::EnableWindow(hwnd, FALSE);
  EXPECT_EQ(Long(object, &IAccessible::get_accState, 1), 0x300001);
  EXPECT_EQ(Text(object, &IAccessible::get_accDefaultAction, 1, S_FALSE), u"");
  EXPECT_EQ(object->accDoDefaultAction(Child(1)), S_FALSE);
}

// Child ids of another type or past the count are refused by every
// member that takes one, in both lists; the ids that exist are not.
TEST_F(PictureListAccessible, IdsOfAnotherTypeOrPastTheCountAreRefused) {
  HWND bitmaps = nullptr;
  Pictures(bitmaps);
  CBxAliasWnd* images = nullptr;
  Filled(images, 5, {0, 120, 200, 220});
  struct List {
    const char* what;
    IAccessible* object;
    LONG count;
  };
  const List lists[] = {{"bitmap list", FromLresult(bitmaps), 12},
                        {"image list", FromWindow(images->GetSafeHwnd()), 5}};
  for (const List& list : lists) {
    SCOPED_TRACE(list.what);
    ASSERT_TRUE(list.object);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"1");
    VARIANT shortId;
    VariantInit(&shortId);
    shortId.vt = VT_I2;
    shortId.iVal = 1;
    struct Case {
      const char* what;
      VARIANT child;
      bool known;
    };
    const Case cases[] = {
        {"self", Child(CHILDID_SELF), true}, {"first", Child(1), true},
        {"last", Child(list.count), true},   {"past the count", Child(list.count + 1), false},
        {"negative", Child(-1), false},      {"a text", text, false},
        {"a 16-bit number", shortId, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      IAccessible* o = list.object;
      BSTR out = nullptr;
      VARIANT v;
      LONG x = 0, y = 0, w = 0, h = 0;
      auto refused = [&c](HRESULT hr) { return c.known ? hr != kInvalid : hr == kInvalid; };
      EXPECT_TRUE(refused(o->get_accName(c.child, &out)));
      SysFreeString(out);
      out = nullptr;
      EXPECT_TRUE(refused(o->get_accRole(c.child, &v)));
      EXPECT_TRUE(refused(o->get_accState(c.child, &v)));
      EXPECT_TRUE(refused(o->get_accDefaultAction(c.child, &out)));
      SysFreeString(out);
      EXPECT_TRUE(refused(o->accLocation(&x, &y, &w, &h, c.child)));
      EXPECT_TRUE(refused(o->accNavigate(NAVDIR_NEXT, c.child, &v)));
      if (!c.known) {
        // Only refused ids: a known one would be selected or chosen.
        EXPECT_EQ(o->accSelect(SELFLAG_TAKESELECTION, c.child), kInvalid);
        EXPECT_EQ(o->accDoDefaultAction(c.child), kInvalid);
      }
    }
    VariantClear(&text);
  }
}

// A client enumerates the children as they are when it asks; a client
// that keeps the object after the list is gone gets "not connected".
TEST_F(PictureListAccessible, ChildrenEnumerateAndAKeptObjectOutlivesTheList) {
  HWND hwnd = nullptr;
  Pictures(hwnd);
  IAccessible* object = FromLresult(hwnd);
  ASSERT_TRUE(object);
  IEnumVARIANT* children = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)), S_OK);
  ASSERT_TRUE(children);
  VARIANT got[16];
  ULONG fetched = 0;
  EXPECT_EQ(children->Next(16, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 12u);
  for (ULONG i = 0; i < fetched; ++i) {
    EXPECT_EQ(got[i].vt, VT_I4);
    EXPECT_EQ(got[i].lVal, static_cast<LONG>(i + 1));
  }
  children->Release();
  // Three more pictures: a new enumerator counts them.
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  ASSERT_EQ(object->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)), S_OK);
  EXPECT_EQ(children->Next(16, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 15u);
  children->Release();
  LONG count = 0;
  EXPECT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 15);

  DestroyWindow(hwnd);
  EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
  VARIANT state;
  EXPECT_EQ(object->get_accState(Child(1), &state), CO_E_OBJNOTCONNECTED);
}

// A child window over the pictures is left to the standard object, which
// names the window's own object there.
TEST_F(PictureListAccessible, AChildWindowOverThePicturesAnswersForItself) {
  HWND hwnd = nullptr;
  BWBitmapList10& control = Pictures(hwnd);
  const CBxPictureGrid& grid = control.Grid();
  HWND cover = CreateWindowExW(0, u"Static", nullptr, WS_CHILD | WS_VISIBLE, grid.Area().left,
                               grid.Area().top, 32, 32, hwnd, nullptr, nullptr, nullptr);
  ASSERT_TRUE(cover);
  IAccessible* object = FromLresult(hwnd);
  ASSERT_TRUE(object);
  POINT first{grid.Area().left + 10, grid.Area().top + 10};
  ClientToScreen(hwnd, &first);
  EXPECT_EQ(HitTest(object, first), -2);  // the child window's object
  POINT second{grid.Area().left + 32 + 10, grid.Area().top + 10};
  ClientToScreen(hwnd, &second);
  EXPECT_EQ(HitTest(object, second), 2);
  DestroyWindow(cover);
  EXPECT_EQ(HitTest(object, first), 1);
}

// ---- the road: both lists in a dialog under fed input ----

class PictureListsDialogRoad : public ImageListRoad {
 protected:
  void SetUp() override {
    ImageListRoad::SetUp();
    // The GIF and JPEG converters are found where the build puts them.
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  }
  // The part of the dialog from (0, top), width x height, as drawn.
  testsupport::Picture DialogPart(const char* name, int top, int width, int height) {
    UpdateWindow(dialog_.GetSafeHwnd());
    Loop();
    const testsupport::Picture written =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), name);
    testsupport::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = top; y < top + height; ++y) {
      for (int x = 0; x < width; ++x) {
        picture.pixels.push_back(
            testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
      }
    }
    return picture;
  }
  // Dispatches what is queued as a dialog's message loop does: each
  // message is offered for pre-translation first.
  static void Loop() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!AfxPreTranslateMessage(&msg)) DispatchMessageW(&msg);
    }
  }
  static POINT CenterOf(HWND hwnd, const RECT& cell) {
    POINT p{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ClientToScreen(hwnd, &p);
    return p;
  }
  static void ClickAt(POINT screen, int times = 1) {
    BwFeedMouseMove(screen.x, screen.y);
    Loop();
    for (int i = 0; i < times; ++i) {
      BwFeedMouseButton(VK_LBUTTON, true);
      Loop();
      BwFeedMouseButton(VK_LBUTTON, false);
      Loop();
    }
  }
  static void Press(BYTE key) {
    BwFeedKey(key, true);
    Loop();
    BwFeedKey(key, false);
    Loop();
  }
  // The events one control fired into the dialog (its own, not the stock
  // ones): (number, first argument).
  std::vector<std::pair<DISPID, LONG>> EventsOf(UINT id) const {
    std::vector<std::pair<DISPID, LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.controlId == id && e.dispid > 0) seen.emplace_back(e.dispid, e.args.at(0));
    }
    return seen;
  }
  // The picture files of the image lists: every format the loader reads
  // and a file that is none.
  void WriteFixtures() {
    std::vector<COLORREF> palette(16, RGB(255, 255, 255));
    palette[1] = RGB(0, 128, 0);
    palette[2] = RGB(255, 200, 0);
    std::vector<uint8_t> indices(16 * 16);
    for (int i = 0; i < 256; ++i) indices[i] = ((i / 16) / 4 + (i % 16) / 4) % 2 ? 1 : 2;
    ASSERT_TRUE(pf::Write(folder_ + "/os2.bmp", pf::Bitmap4(16, 16, palette, indices, true)));
    std::vector<uint8_t> ring(12 * 12);
    for (int i = 0; i < 144; ++i) {
      const int x = i % 12 - 6, y = i / 12 - 6;
      ring[i] = x * x + y * y < 36 ? (x * x + y * y < 9 ? 2 : 1) : 2;
    }
    ASSERT_TRUE(pf::Write(folder_ + "/clear.gif",
                          pf::Gif(12, 12, {0, RGB(0, 0, 255), RGB(0, 0, 0)}, ring, 2)));
    ASSERT_TRUE(pf::Write(folder_ + "/photo.jpg", pf::Jpeg(32, 24, [](int x, int y) {
                            return static_cast<COLORREF>(RGB(x * 8, y * 10, 128));
                          })));
    ASSERT_TRUE(
        pf::Write(folder_ + "/place.wmf",
                  pf::PlaceableMetafile(
                      pf::FilledRectangle(200, 100, RGB(255, 0, 255), 0, 0, 100, 100), 200, 100)));
    ASSERT_TRUE(pf::Write(folder_ + "/stripes.bmp", pf::Bitmap24(20, 10, [](int x, int) {
                            return x % 4 < 2 ? RGB(0, 160, 160) : RGB(255, 255, 255);
                          })));
  }
  BWImageList10& Images(CBxAliasWnd*& wrapper, UINT id, const RECT& rect) {
    wrapper = &Make(u"BWImageList10", id, rect);
    auto& control = Control<BWImageList10>(*wrapper);
    wrapper->SetProperty(2, VT_I4, 3L);
    wrapper->SetProperty(1, VT_I4, 2L);
    for (const char* name :
         {"stripes.bmp", "os2.bmp", "clear.gif", "photo.jpg", "place.wmf", "notes.txt"}) {
      control.AddItem(Path(name).c_str());
    }
    return control;
  }
  BWBitmapList10& Bitmaps(CBxAliasWnd*& wrapper, UINT id, const RECT& rect) {
    wrapper = &Make(u"BWBitmapList10", id, rect);
    auto& control = Control<BWBitmapList10>(*wrapper);
    SendMessageW(wrapper->GetSafeHwnd(), BWBitmapList10::kAddPictures, 198, 200);
    SendMessageW(wrapper->GetSafeHwnd(), BWBitmapList10::kAddPictures, 198, 200);
    return control;
  }
};

TEST_F(PictureListsDialogRoad, ArrowsClicksAndADoubleClickReachTheDialogAndThePicturesMatch) {
  WriteFixtures();
  CBxAliasWnd *imagesNormal = nullptr, *imagesFocused = nullptr, *imagesDisabled = nullptr;
  CBxAliasWnd *bitmapsNormal = nullptr, *bitmapsFocused = nullptr, *bitmapsDisabled = nullptr;
  Images(imagesNormal, 101, {5, 5, 130, 95});
  BWImageList10& images = Images(imagesFocused, 102, {135, 5, 260, 95});
  BWImageList10& off = Images(imagesDisabled, 103, {265, 5, 390, 95});
  Bitmaps(bitmapsNormal, 111, {5, 105, 130, 185});
  BWBitmapList10& bitmaps = Bitmaps(bitmapsFocused, 112, {135, 105, 260, 185});
  Bitmaps(bitmapsDisabled, 113, {265, 105, 390, 185});
  off.SetSelectedIndex(5);
  ::EnableWindow(imagesDisabled->GetSafeHwnd(), FALSE);
  ::EnableWindow(bitmapsDisabled->GetSafeHwnd(), FALSE);
  dialog_.events.clear();

  // The bitmap list: a click on the third picture, Down, a double click
  // on the first.
  HWND bitmapWindow = bitmapsFocused->GetSafeHwnd();
  ClickAt(CenterOf(bitmapWindow, bitmaps.Grid().IndexRect(2)));
  EXPECT_EQ(::GetFocus(), bitmapWindow);
  Press(VK_LEFT);
  ClickAt(CenterOf(bitmapWindow, bitmaps.Grid().IndexRect(0)), 2);
  EXPECT_EQ(EventsOf(112), (std::vector<std::pair<DISPID, LONG>>{{2, 3}, {2, 2}, {2, 1}, {1, 1}}));
  LONG number = 0;
  bitmapsFocused->InvokeHelper(7, DISPATCH_METHOD, VT_I4, &number, PTS_NONE);
  EXPECT_EQ(number, 1);
  // Normal, focused (on its first picture) and disabled bitmap lists.
  EXPECT_TRUE(testsupport::MatchesReferencePicture(DialogPart("bitmap_lists.png", 100, 395, 90),
                                                   "controls/bitmap_lists.png"));

  // The image list: a click selects the GIF, Right the JPEG, Down the text
  // file below it, Left the metafile; a double click on the bitmap chooses
  // it.
  HWND imageWindow = imagesFocused->GetSafeHwnd();
  ClickAt(CenterOf(imageWindow, images.Grid().IndexRect(2)));
  EXPECT_EQ(::GetFocus(), imageWindow);
  EXPECT_EQ(images.GetSelectedIndex(), 3);
  Press(VK_DOWN);
  EXPECT_EQ(images.GetSelectedIndex(), 6);
  Press(VK_LEFT);
  EXPECT_EQ(images.GetSelectedIndex(), 5);
  EXPECT_EQ(imagesFocused->GetProperty(1, VT_I4), 2);
  ClickAt(CenterOf(imageWindow, images.Grid().IndexRect(0)), 2);
  EXPECT_EQ(images.GetSelectedIndex(), 1);
  EXPECT_EQ(EventsOf(102),
            (std::vector<std::pair<DISPID, LONG>>{{1, 3}, {1, 6}, {1, 5}, {1, 1}, {2, 1}}));
  // The disabled lists took nothing.
  ClickAt(CenterOf(imagesDisabled->GetSafeHwnd(), off.Grid().IndexRect(1)));
  EXPECT_EQ(off.GetSelectedIndex(), 5);
  EXPECT_TRUE(EventsOf(103).empty());
  EXPECT_TRUE(EventsOf(113).empty());
  // Back to the middle item, focused, for the picture.
  ClickAt(CenterOf(imageWindow, images.Grid().IndexRect(1)));
  ASSERT_EQ(::GetFocus(), imageWindow);

  // Normal, focused (on its second picture) and disabled image lists over
  // a bitmap, an OS/2 bitmap, a transparent GIF, a JPEG, a placeable
  // metafile and a text file.
  EXPECT_TRUE(testsupport::MatchesReferencePicture(DialogPart("image_lists.png", 0, 395, 100),
                                                   "controls/image_lists.png"));
  // The paint held the converters only while it ran.
  EXPECT_EQ(GetModuleHandleW(bwgif::kJpegLibraryName), nullptr);
  EXPECT_EQ(GetModuleHandleW(bwgif::kLibraryName), nullptr);
}

}  // namespace picture_lists_test

namespace picture_lists_test {

namespace {

// The image list's stored properties: the version, the stock ones, then
// "Lines", "Columns" and "VScrollBar".
std::vector<BYTE> StoredImageList(DWORD version, LONG lines, LONG columns) {
  CArchive out;
  {
    CArchivePropExchange store(out);
    store.ExchangeVersion(version, version, TRUE);
    LONG extentX = 120, extentY = 60;
    ULONG props = 0;
    BOOL bar = FALSE;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    PX_Long(&store, u"Lines", lines);
    PX_Long(&store, u"Columns", columns);
    PX_Bool(&store, u"VScrollBar", bar);
  }
  return out.Stored();
}

}  // namespace

// Counts past 1024 rows or columns are held at 1024, loaded or set, so the
// grid's cell count stays in range while it paints.
TEST_F(ImageListRoad, LinesAndColumnsAreHeldAt1024) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  HWND hwnd = list->GetSafeHwnd();
  const std::vector<BYTE> stored = StoredImageList(0x10000, 46341, 46341);
  CArchive in(stored);
  EXPECT_EQ(control.StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(list->GetProperty(1, VT_I4), 1024);
  EXPECT_EQ(list->GetProperty(2, VT_I4), 1024);
  HDC screen = GetDC(hwnd);
  const RECT clip{0, 0, 200, 100};
  control.Draw(screen, clip);
  ReleaseDC(hwnd, screen);
  struct Case {
    DISPID id;
    LONG given;
    LONG kept;
  };
  for (const Case& c : {Case{1, 3, 3}, Case{1, 1025, 1024}, Case{1, 0x7FFFFFFF, 1024},
                        Case{2, 2, 2}, Case{2, 46341, 1024}, Case{2, 0, 1024}}) {
    list->SetProperty(c.id, VT_I4, c.given);
    EXPECT_EQ(list->GetProperty(c.id, VT_I4), c.kept) << c.id << " " << c.given;
  }
  screen = GetDC(hwnd);
  control.Draw(screen, clip);
  ReleaseDC(hwnd, screen);
}

// Properties stored by another version of the list are not read as this
// layout: nothing changes.
TEST_F(ImageListRoad, PropertiesOfAnotherVersionChangeNothing) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  const LONG extentX = control.StockPart().ExtentX();
  const std::vector<BYTE> stored = StoredImageList(0x20000, 2, 3);
  CArchive in(stored);
  control.StockPart().LoadProperties(in);
  EXPECT_EQ(control.StockPart().ExtentX(), extentX);
  EXPECT_EQ(list->GetProperty(1, VT_I4), 1);
  EXPECT_EQ(list->GetProperty(2, VT_I4), 1);
  EXPECT_TRUE(list->GetProperty(3, VT_BOOL));
}

TEST_F(BitmapListRoad, PropertiesOfAnotherVersionChangeNothing) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 89, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  const LONG extentX = control.StockPart().ExtentX();
  CArchive out;
  {
    CArchivePropExchange store(out);
    DWORD version = 0x20000;
    store.ExchangeVersion(version, 0x20000, TRUE);
    LONG extentX = 77, extentY = 33, focusWidth = 3, lostFocusWidth = 2;
    ULONG props = 0;
    BOOL ambient = FALSE, bar = FALSE;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    PX_Bool(&store, u"Ambient", ambient);
    PX_Long(&store, u"FocusWidth", focusWidth);
    PX_Long(&store, u"LostFocusWidth", lostFocusWidth);
    PX_Bool(&store, u"VScrollBar", bar);
  }
  CArchive in(out.Stored());
  control.StockPart().LoadProperties(in);
  EXPECT_EQ(control.StockPart().ExtentX(), extentX);
  EXPECT_TRUE(list.GetProperty(2, VT_BOOL));
}

// ---- scrolling by moving the pixels ----

// A mark put on the window's pixels in the second row's second cell: a
// line step, a thumb move of one row and an arrow past the last row shown
// move it up a row with the pixels, and only the row uncovered is painted
// again (the arrow's focus cells are repainted in the first column).
class PictureListScrollRoad : public ImageListRoad {
 protected:
  // Paints the window, marks (x, y), runs the step and answers the colour a
  // row higher (where the mark went) and at (x, y) (the uncovered row).
  std::pair<COLORREF, COLORREF> MarkAndStep(HWND hwnd, int x, int y, int cellHeight,
                                            const std::function<void()>& step) {
    UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    SetPixel(dc, x, y, kMark);
    step();
    const std::pair<COLORREF, COLORREF> seen{GetPixel(dc, x, y - cellHeight), GetPixel(dc, x, y)};
    ReleaseDC(hwnd, dc);
    return seen;
  }
  struct Step {
    const char* what;
    std::function<void(HWND)> run;
  };
  // Each step from a top of 0 with the focus on the first item; the grid
  // has two columns.
  static std::vector<Step> Steps() {
    return {
        {"line down", [](HWND hwnd) { SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0); }},
        {"thumb one row down",
         [](HWND hwnd) { SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0); }},
        {"down past the last row shown",
         [](HWND hwnd) {
           Key(hwnd, VK_DOWN);
           Key(hwnd, VK_DOWN);
         }},
    };
  }
  static constexpr COLORREF kMark = RGB(0, 255, 0);
  // A bitmap list of three columns and two rows of tiles inside the frame,
  // beside the bar, given the pictures 198 to 200 adds times.
  BWBitmapList10& ThreeByTwo(int adds, HWND* hwnd) {
    const int frame = 2 * ItemViewEngine::kMargin;
    CBxAliasWnd& list = Make(u"BWBitmapList10", 81,
                             {0, 0, 96 + frame + GetSystemMetrics(SM_CXVSCROLL), 64 + frame});
    *hwnd = list.GetSafeHwnd();
    for (int i = 0; i < adds; ++i) SendMessageW(*hwnd, BWBitmapList10::kAddPictures, 198, 200);
    return Control<BWBitmapList10>(list);
  }
};

TEST_F(PictureListScrollRoad, TheImageListsStepsMoveThePixelsAndPaintTheUncoveredRow) {
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    CBxAliasWnd* list = nullptr;
    BWImageList10& control = Filled(list, 6, RECT{0, 0, 116, 120});
    HWND hwnd = list->GetSafeHwnd();
    list->SetProperty(2, VT_I4, 2L);
    list->SetProperty(1, VT_I4, 2L);
    control.SetSelectedIndex(1);
    const CBxPictureGrid& grid = control.Grid();
    // The middle of the second row's second cell: its picture.
    const int x = grid.cellWidth + grid.cellWidth / 2, y = grid.cellHeight + grid.cellHeight / 2;
    const auto [moved, uncovered] =
        MarkAndStep(hwnd, x, y, grid.cellHeight, [&] { step.run(hwnd); });
    EXPECT_EQ(grid.Top(), 2);
    EXPECT_EQ(moved, kMark);
    EXPECT_EQ(uncovered, RGB(255, 0, 0));
    list->DestroyWindow();
  }
}

TEST_F(PictureListScrollRoad, TheBitmapListsStepsMoveThePixelsAndPaintTheUncoveredRow) {
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    // Two tiles a row and two rows inside the view's frame, beside the bar.
    const int frame = 2 * ItemViewEngine::kMargin;
    CBxAliasWnd& list = Make(u"BWBitmapList10", 81,
                             {0, 0, 64 + frame + GetSystemMetrics(SM_CXVSCROLL), 64 + frame});
    auto& control = Control<BWBitmapList10>(list);
    HWND hwnd = list.GetSafeHwnd();
    ASSERT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200), 1);
    ASSERT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200), 1);
    const CBxPictureGrid& grid = control.Grid();
    ASSERT_EQ(grid.Columns(), 2);
    ASSERT_EQ(grid.Rows(), 2);
    // The second row's second tile, on its face beside the picture.
    const int at = ItemViewEngine::kMargin + 32 + 3;
    const auto [moved, uncovered] = MarkAndStep(hwnd, at, at, 32, [&] { step.run(hwnd); });
    EXPECT_EQ(grid.Top(), 2);
    EXPECT_EQ(moved, kMark);
    EXPECT_EQ(uncovered, GetSysColor(COLOR_BTNFACE));
    list.DestroyWindow();
  }
}

// Both lists scroll through the view's scroller: each bar step moves the
// top by rows of the grid, the thumb lands row-aligned and held within the
// last page, and the bar's thumb follows the top item.
TEST_F(PictureListScrollRoad, TheBarStepsMoveTheTopByRowsAndTheThumbFollows) {
  struct Case {
    const char* what;
    int code, position;
    int top;  // in rows, from a top of row 1
  };
  // 6 rows of items, 2 shown: the last page starts at row 4.
  const Case cases[] = {
      {"line down", SB_LINEDOWN, 0, 2},       {"line up", SB_LINEUP, 0, 0},
      {"page down", SB_PAGEDOWN, 0, 2},       {"page up", SB_PAGEUP, 0, 0},
      {"thumb mid-row", SB_THUMBTRACK, 7, 3}, {"thumb past the end", SB_THUMBPOSITION, 40, 4},
      {"other code", SB_ENDSCROLL, 0, 1},
  };
  auto run = [&](HWND hwnd, const CBxPictureGrid& grid, HWND bar) {
    ASSERT_EQ(grid.Rows(), 2);
    const int columns = grid.Columns();
    ASSERT_GT(columns, 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, columns), 0);
      ASSERT_EQ(grid.Top(), columns);
      const int position =
          c.code == SB_THUMBTRACK ? c.position * columns / 2 : c.position * columns;
      SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(c.code, position), 0);
      EXPECT_EQ(grid.Top(), c.top * columns);
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.top * columns);
      // The cells show the items from the top on.
      ASSERT_NE(grid.CellAt(0), nullptr);
      EXPECT_EQ(grid.CellAt(0)->item->index, grid.Top());
    }
  };
  {
    SCOPED_TRACE("bitmap list");
    HWND hwnd = nullptr;
    BWBitmapList10& control = ThreeByTwo(6, &hwnd);
    ASSERT_EQ(control.Grid().Columns(), 3);
    run(hwnd, control.Grid(), control.VerticalBar());
  }
  {
    SCOPED_TRACE("image list");
    CBxAliasWnd* list = nullptr;
    BWImageList10& control = Filled(list, 12, RECT{0, 0, 120, 120});
    list->SetProperty(2, VT_I4, 2L);
    list->SetProperty(1, VT_I4, 2L);
    run(list->GetSafeHwnd(), control.Grid(), control.VerticalBar());
  }
}

// The bar is the view's own child window: at the right edge of the client
// area inside the frame, and the cells stop where it begins.
TEST_F(PictureListScrollRoad, TheBarSitsInsideTheFrameBesideTheCells) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 12, RECT{0, 0, 120, 100});
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 2L);
  HWND bar = control.VerticalBar();
  ASSERT_TRUE(BarShown(bar));
  RECT client{}, placed{};
  GetClientRect(hwnd, &client);
  GetWindowRect(bar, &placed);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&placed), 2);
  const int m = ItemViewEngine::kMargin;
  const RECT expected{client.right - m - GetSystemMetrics(SM_CXVSCROLL), m, client.right - m,
                      client.bottom - m};
  EXPECT_TRUE(EqualRect(&placed, &expected));
  const RECT& area = control.Grid().Area();
  EXPECT_EQ(area.right, expected.left);
  EXPECT_EQ(control.Grid().IndexRect(1).right, area.left + 2 * ((area.right - area.left) / 2));
  // Turned off, the bar hides and the cells take its place.
  list->SetProperty(3, VT_BOOL, FALSE);
  EXPECT_FALSE(BarShown(bar));
  EXPECT_EQ(control.Grid().Area().right, client.right - m);
}

// End and Home go through the view: the last page and the last item, then
// the first, with the bar's thumb on the top item.
TEST_F(PictureListScrollRoad, EndAndHomeShowTheLastAndFirstPageWithTheThumb) {
  HWND hwnd = nullptr;
  BWBitmapList10& control = ThreeByTwo(5, &hwnd);
  const CBxPictureGrid& grid = control.Grid();
  ASSERT_EQ(control.Count(), 15);
  Key(hwnd, VK_END);
  EXPECT_EQ(control.FocusIndex(), 14);
  EXPECT_EQ(grid.Top(), 9);  // rows 3 and 4 of 5 rows of 3
  EXPECT_EQ(GetScrollPos(control.VerticalBar(), SB_CTL), 9);
  EXPECT_TRUE(grid.Visible(14));
  Key(hwnd, VK_HOME);
  EXPECT_EQ(control.FocusIndex(), 0);
  EXPECT_EQ(grid.Top(), 0);
  EXPECT_EQ(GetScrollPos(control.VerticalBar(), SB_CTL), 0);
}

// Page Down and Page Up move the focus a page less one row and bring its
// row into view through the grid: from the first item down to the last,
// then back up to the first row.
TEST_F(PictureListScrollRoad, PageKeysMoveTheFocusAPageLessOneRow) {
  HWND hwnd = nullptr;
  BWBitmapList10& control = ThreeByTwo(5, &hwnd);
  const CBxPictureGrid& grid = control.Grid();
  ASSERT_EQ(grid.Columns(), 3);
  ASSERT_EQ(grid.Rows(), 2);
  struct Step {
    UINT key;
    int focus, top;
  };
  const Step steps[] = {
      {VK_HOME, 0, 0},  {VK_NEXT, 3, 0},  {VK_NEXT, 6, 3},  {VK_NEXT, 9, 6},
      {VK_NEXT, 12, 9}, {VK_NEXT, 14, 9}, {VK_NEXT, 14, 9}, {VK_PRIOR, 11, 9},
      {VK_PRIOR, 8, 6}, {VK_PRIOR, 5, 3}, {VK_PRIOR, 2, 0}, {VK_PRIOR, 2, 0},
  };
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    Key(hwnd, step.key);
    EXPECT_EQ(control.FocusIndex(), step.focus);
    EXPECT_EQ(grid.Top(), step.top);
    EXPECT_TRUE(grid.Visible(control.FocusIndex()));
  }
}

// Without a window the image list has no cells: drawing it only fills the
// area with the window colour.
TEST_F(ImageListRoad, AListWithoutAWindowDrawsOnlyItsBackground) {
  BWImageList10 list;
  list.AddItem(Path("red.bmp").c_str());
  MemoryCanvas canvas(40, 40);
  HDC dc = canvas.dc();
  const RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  list.Draw(dc, RECT{0, 0, 30, 30});
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, 29, 29), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 0));
  EXPECT_EQ(list.Item(0)->Format(), bxpicture::kUnloaded);
}

// The selected look of a list without the keyboard focus: a dotted
// outline in the highlight colour two pixels wide over both rings, two
// pixels on and two off once round the cell from its top-left corner, the
// rings' other pixels in the window colour.
TEST_F(ImageListRoad, TheSelectedLookWithoutTheFocusIsAnOutlineOfHighlightDots) {
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 2, RECT{0, 0, 120, 60});
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(3, VT_BOOL, FALSE);
  list->SetProperty(2, VT_I4, 2L);
  control.SetSelectedIndex(1);
  ASSERT_NE(GetFocus(), hwnd);
  MemoryCanvas canvas(120, 60);
  HDC dc = canvas.dc();
  const RECT all{0, 0, 120, 60};
  control.Draw(dc, all);
  const RECT cell = control.Grid().IndexRect(0);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), window = GetSysColor(COLOR_WINDOW);
  // The top band, both rows alike.
  for (LONG x = cell.left; x < cell.right; ++x) {
    const COLORREF expected = ((x - cell.left) / 2) % 2 == 0 ? highlight : window;
    EXPECT_EQ(GetPixel(dc, x, cell.top), expected) << x;
    EXPECT_EQ(GetPixel(dc, x, cell.top + 1), expected) << x;
  }
  // The left band: both columns alike, dots and gaps two long.
  int dots = 0;
  for (LONG y = cell.top + 2; y < cell.bottom - 2; ++y) {
    const COLORREF here = GetPixel(dc, cell.left, y);
    EXPECT_TRUE(here == highlight || here == window) << y;
    EXPECT_EQ(GetPixel(dc, cell.left + 1, y), here) << y;
    dots += here == highlight;
  }
  EXPECT_GE(dots, (cell.bottom - cell.top - 4) / 2 - 2);
  // Inside the rings the cell's content, no dot.
  EXPECT_NE(GetPixel(dc, cell.left + 2, cell.top + 5), highlight);
  // The other cell is plain.
  const RECT other = control.Grid().IndexRect(1);
  EXPECT_NE(GetPixel(dc, other.left + 1, other.top + 1), highlight);
}

}  // namespace picture_lists_test
