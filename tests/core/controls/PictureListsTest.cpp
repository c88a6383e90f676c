// The bitmap list and the image list in a dialog: adding pictures, the
// grid's keys and mouse, the scroll bars, events and Enter on its way to
// the dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "ControlRoad.h"
#include "PictureFiles.h"
#include "TestSupport.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/ScrollBar.h"
#include "win/Timer.h"

namespace picture_lists_test {

using controltest::ControlRoadTest;
namespace pf = picturefiles;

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

  static inline MSG* current_ = nullptr;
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
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 150, 80);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, canvas);
  for (int i = 0; i < 3; ++i) control.DrawItem(dc, i);
  const COLORREF expected[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetPixel(dc, i * 32 + 16, 16), expected[i]) << i;
  SelectObject(dc, kept);
  DeleteObject(canvas);
  DeleteDC(dc);
  // 201 is missing: the message answers 0, 199 and 200 stay added.
  EXPECT_EQ(SendMessageW(hwnd, BWBitmapList10::kAddPictures, 199, 201), 0);
  EXPECT_EQ(control.Count(), 5);
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_CREATE), 5u);
}

TEST_F(BitmapListRoad, TheBarShowsDisabledWhileEveryPictureIsVisible) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 81, {0, 0, 150, 80});
  auto& control = Control<BWBitmapList10>(list);
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_VERT), ESB_DISABLE_BOTH);
  // More pictures than cells: enabled, one row of columns per step.
  const BxPictureGrid& grid = control.Grid();
  while (control.Count() <= grid.Cells())
    SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_VERT), ESB_ENABLE_BOTH);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  GetScrollInfo(hwnd, SB_VERT, &info);
  EXPECT_EQ(info.nMax, grid.columns * ((control.Count() + grid.columns - 1) / grid.columns) - 1);
  EXPECT_EQ(static_cast<int>(info.nPage), grid.Cells());
  // Off: no bar.
  list.SetProperty(2, VT_BOOL, FALSE);
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(list.GetProperty(2, VT_BOOL), 0);
}

TEST_F(BitmapListRoad, EnterFiresEvent1BeforeTheDialogAndAChangedMessageStaysThere) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 82, {0, 0, 150, 80});
  HWND hwnd = list.GetSafeHwnd();
  SendMessageW(hwnd, BWBitmapList10::kAddPictures, 198, 200);
  EXPECT_TRUE(PressReachesDialog(hwnd, VK_RETURN));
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
  ASSERT_EQ(control.Grid().columns, 3);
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
  EXPECT_EQ(tiny.Grid().rows, 1);
  EXPECT_EQ(tiny.Grid().columns, 1);
}

TEST_F(BitmapListRoad, ThePicturesAccessibleNameIsString65464AndItsNumber) {
  CBxAliasWnd& list = Make(u"BWBitmapList10", 85);
  auto& control = Control<BWBitmapList10>(list);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(control.AccessibleName(1))),
            u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D71");
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(control.AccessibleName(12))),
            u"\u30D3\u30C3\u30C8\u30DE\u30C3\u30D712");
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
  HWND hwnd = list->GetSafeHwnd();
  EXPECT_EQ(control.GetSelectedIndex(), 0);
  list->SetProperty(1, VT_I4, 0L);  // ignored
  EXPECT_EQ(list->GetProperty(1, VT_I4), 1);
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 2L);
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 11);
  EXPECT_EQ(info.nPage, 6u);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_VERT), ESB_ENABLE_BOTH);
  // Every item fitting: the bar is disabled.
  list->SetProperty(1, VT_I4, 4L);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_VERT), ESB_DISABLE_BOTH);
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
  const RECT cell = control.Grid().ItemRect(2);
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
  EXPECT_EQ(control.Grid().top, 6);
  control.Item(3)->flags &= ~kBxImageItemEnabled;
  Key(hwnd, VK_DOWN);
  EXPECT_EQ(control.GetSelectedIndex(), 7);  // item 3 is disabled: item 6
  EXPECT_TRUE(control.Grid().Visible(6, 10));
}

TEST_F(ImageListRoad, DraggingBesideTheListDoesNotScrollBelowItDoes) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  CBxAliasWnd* list = nullptr;
  BWImageList10& control = Filled(list, 10);
  HWND hwnd = list->GetSafeHwnd();
  list->SetProperty(2, VT_I4, 3L);
  list->SetProperty(1, VT_I4, 1L);
  const RECT cell = control.Grid().ItemRect(1);
  Click(hwnd, WM_LBUTTONDOWN, cell.left + 5, cell.top + 5);
  EXPECT_EQ(control.GetSelectedIndex(), 2);
  // Left of the list (and right of it): no auto-scroll.
  Click(hwnd, WM_MOUSEMOVE, -20, cell.top + 5);
  BwAdvanceClock(100);
  controltest::Pump();
  EXPECT_EQ(control.Grid().top, 0);
  // Below it, within its width: a step down each 30 ms.
  Click(hwnd, WM_MOUSEMOVE, cell.left + 5, 300);
  BwAdvanceClock(40);
  controltest::Pump();
  EXPECT_EQ(control.GetSelectedIndex(), 5);
  EXPECT_EQ(control.Grid().top, 3);
  Click(hwnd, WM_LBUTTONUP, cell.left + 5, 300, 0);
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
  CBxAliasWnd& list = Make(u"BWImageList10", 91, {0, 0, 100, 100});
  auto& control = Control<BWImageList10>(list);
  list.SetProperty(3, VT_BOOL, FALSE);
  control.AddItem(Path("notes.txt").c_str());
  control.AddItem(Path("red.bmp").c_str());
  list.SetProperty(2, VT_I4, 2L);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 100, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, canvas);
  control.DrawItem(dc, 0);
  control.DrawItem(dc, 1);
  // Cell 0 is 50 x 100: the frame 4 pixels in, the cross through (25, 50).
  EXPECT_EQ(GetPixel(dc, 4, 50), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 45, 50), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 25, 50), RGB(0, 0, 0));  // where the diagonals cross
  EXPECT_EQ(GetPixel(dc, 10, 50), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(control.Item(0)->Format(), bxpicture::kNoPicture);
  // The picture in cell 1 is drawn.
  EXPECT_EQ(GetPixel(dc, 75, 50), RGB(255, 0, 0));
  SelectObject(dc, kept);
  DeleteObject(canvas);
  DeleteDC(dc);
}

}  // namespace picture_lists_test
