// The helpers that the framework's control, window and dialog classes
// share, driven through the standard controls and windows they serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataHelpers.h"
#include "ListControlHelpers.h"
#include "ProcessStateGuard.h"
#include "WindowHelpers.h"
#include "shared/WheelScrollLines.h"
#include "zidu/Wnd.h"

namespace {

// Drives the core helpers through windows and standard controls, and checks the outcome with Win32
// messages and calls as well as the helpers' own answers. The fixture puts process-wide settings
// into a known state before each test and makes one parent window under which Control places its
// children. The focus tests extend it with window classes of their own that log selections. The
// data helpers at the end work on plain values and need no fixture.
class SharedHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh program's wheel setting, list view styles, version and windows.
    state_.Reset([] { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0); });
    state_.Reset([] { BwSetListViewExtendedStyles(TRUE); });
    state_.Reset(BwResetWindowsVersion).Reset(BwResetWindows);
    // The paging and enabling tests act on this window itself; elsewhere it is the parent that
    // Control gives its children.
    parent_ = CreateWindowExW(0, u"LISTBOX", u"", WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr,
                              nullptr, nullptr);
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  // The size of 120 by 40 is part of the contract: the drop-down and image size tests compare
  // against these numbers.
  HWND Control(LPCWSTR cls, DWORD style = 0) {
    return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 120, 40, parent_,
                           nullptr, nullptr, nullptr);
  }
  static LRESULT Add(HWND hwnd, UINT message, const char16_t* text) {
    return SendMessageW(hwnd, message, 0, reinterpret_cast<LPARAM>(text));
  }
  static DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  static DWORD Extended(HWND hwnd) {
    return static_cast<DWORD>(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  }

  HWND parent_ = nullptr;
};

TEST_F(SharedHelpersTest, ItemPairsReadTheRecordOfItemNMinusOne) {
  // The expected pair is the record's second and third field; the 9 in front must not show up in
  // it. The controls keep only the record's address, so it has to live as long as they are read.
  core::ListItemRecord record{9, 7, 70000};
  HWND combo = Control(u"COMBOBOX");
  HWND list = Control(u"LISTBOX");
  for (HWND control : {combo, list}) {
    const bool isCombo = control == combo;
    Add(control, isCombo ? CB_ADDSTRING : LB_ADDSTRING, u"with record");
    Add(control, isCombo ? CB_ADDSTRING : LB_ADDSTRING, u"without");
    // Only index 0 gets a record. The item at index 1 keeps item data 0, which must read as the
    // pair {0, 0}.
    SendMessageW(control, isCombo ? CB_SETITEMDATA : LB_SETITEMDATA, 0,
                 reinterpret_cast<LPARAM>(&record));
  }
  const core::ComboBoxHelper comboHelper(combo);
  const core::ListBoxHelper listHelper(list);
  // Both controls hold two items, but the combo box helper answers one more than its count.
  EXPECT_EQ(comboHelper.ComboCountPlusOne(), 3);
  EXPECT_EQ(listHelper.ListCount(), 2);
  struct Case {
    int item;
    core::ItemValuePair pair;
  };
  // Items are counted from 1, so item 3 asks for index 2 of two items. The control then answers
  // -1, which must not be followed as a record's address.
  const Case cases[] = {
      {1, {7, 70000}},  // item 1 is index 0
      {2, {0, 0}},      // no record
      {3, {0, 0}},      // past the end: -1
      {0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(comboHelper.ComboItemPair(c.item), c.pair);
    EXPECT_EQ(listHelper.ListItemPair(c.item), c.pair);
  }
}

TEST_F(SharedHelpersTest, AddMissingTakesItemsNoListItemBeginsWith) {
  HWND sourceList = Control(u"LISTBOX");
  HWND targetList = Control(u"LISTBOX");
  core::ListBoxHelper source(sourceList);
  core::ListBoxHelper target(targetList);
  EXPECT_FALSE(target.ListAddMissing(source));  // empty source

  const char16_t* texts[] = {u"Alpha", u"beta", u"Gamma"};
  for (int i = 0; i < 3; ++i) {
    Add(sourceList, LB_ADDSTRING, texts[i]);
    // Distinct item data shows which source item was copied: beta carries 101 and Gamma 102.
    SendMessageW(sourceList, LB_SETITEMDATA, i, 100 + i);
  }
  // "ALPHABET" begins with "Alpha" when case is ignored, so Alpha counts as present. Only beta and
  // Gamma are added, which makes 1 + 2 = 3 items.
  Add(targetList, LB_ADDSTRING, u"ALPHABET");
  ASSERT_TRUE(target.ListAddMissing(source));
  EXPECT_EQ(target.AddedCount(), 2);
  ASSERT_EQ(target.ListCount(), 3);
  EXPECT_EQ(SendMessageW(targetList, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"beta")), 1);
  EXPECT_EQ(SendMessageW(targetList, LB_GETITEMDATA, 1, 0), 101);
  EXPECT_EQ(SendMessageW(targetList, LB_GETITEMDATA, 2, 0), 102);

  ASSERT_TRUE(target.ListAppendText(u"delta"));
  // The count runs on over calls: two from ListAddMissing and one from ListAppendText. Appended
  // text carries no item data.
  EXPECT_EQ(target.AddedCount(), 3);
  EXPECT_EQ(SendMessageW(targetList, LB_GETITEMDATA, 3, 0), 0);
  // The reset empties the control and sets the running count back to 0 together.
  target.ListReset();
  EXPECT_EQ(target.AddedCount(), 0);
  EXPECT_EQ(target.ListCount(), 0);
}

TEST_F(SharedHelpersTest, AddingStopsWithFalseWhenTheListIsFull) {
  HWND sourceList = Control(u"LISTBOX");
  HWND targetList = Control(u"LISTBOX");
  Add(sourceList, LB_ADDSTRING, u"new");
  // With 32767 items the list box takes no more. None of them begins with "new", so ListAddMissing
  // does try to add it and meets the failure.
  for (int i = 0; i < 32767; ++i) Add(targetList, LB_ADDSTRING, u"x");
  core::ListBoxHelper target(targetList);
  EXPECT_FALSE(target.ListAddMissing(core::ListBoxHelper(sourceList)));
  EXPECT_FALSE(target.ListAppendText(u"more"));
  // An item the control refused is not counted as added.
  EXPECT_EQ(target.AddedCount(), 0);
}

TEST_F(SharedHelpersTest, DropDownRowsAddRowsOfTheFontHeightToTheClientHeight) {
  HWND combo = Control(u"COMBOBOX");
  // A negative height asks for a character height of 20. The cell height may be larger, so the
  // test measures it below and does not assume 20.
  HFONT font = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"");
  SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HDC dc = GetDC(combo);
  // A window's device context does not pick up the font set by WM_SETFONT, so it is selected here
  // before measuring.
  SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
  ReleaseDC(combo, dc);
  ASSERT_GE(metrics.tmHeight, 20);

  core::ComboBoxHelper helper(combo);
  helper.SetDropDownRows(5);
  RECT window{};
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.right - window.left, 120);
  // The client height of 40 grows by five rows and 2 more pixels: a font height of 20 would give
  // 40 + 100 + 2 = 142.
  EXPECT_EQ(window.bottom - window.top, 40 + 5 * metrics.tmHeight + 2);
  EXPECT_EQ(window.left, 0);
  // The same rows again change nothing.
  MoveWindow(combo, 0, 0, 120, 40, FALSE);
  // The window has just been put back to 40 by hand, so a repeated call that did resize would show
  // as a greater height.
  helper.SetDropDownRows(5);
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.bottom - window.top, 40);
  DeleteObject(font);
}

TEST_F(SharedHelpersTest, RowSelectUsesFullRowSelectWhereExtendedStylesAreKept) {
  HWND view = Control(u"SysListView32", LVS_REPORT);
  core::ListViewHelper helper(view);
  EXPECT_TRUE(helper.ExtendedStylesSupported());
  helper.SetListViewRowSelect(1);  // the kept mode: nothing
  EXPECT_EQ(Extended(view), LVS_EX_HEADERDRAGDROP);
  // The mode has to leave 1 first, since setting the mode already kept does nothing.
  helper.SetListViewRowSelect(0);
  EXPECT_EQ(Extended(view), LVS_EX_HEADERDRAGDROP);
  // With the header drag option off, the next row select call leaves LVS_EX_FULLROWSELECT as the
  // only extended style.
  helper.SetHeaderDragOption(0);
  helper.SetListViewRowSelect(1);
  EXPECT_EQ(Extended(view), LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(Style(view) & LVS_OWNERDRAWFIXED);

  // Not a report view: no full-row selection.
  HWND icons = Control(u"SysListView32");
  core::ListViewHelper iconHelper(icons);
  // Going to 0 first makes the call with 1 a real change, so the missing style is due to the
  // view's kind and not to an unchanged mode.
  iconHelper.SetListViewRowSelect(0);
  iconHelper.SetListViewRowSelect(1);
  EXPECT_EQ(Extended(icons), LVS_EX_HEADERDRAGDROP);
}

TEST_F(SharedHelpersTest, RowSelectUsesOwnerDrawWithoutExtendedStyles) {
  // Support is switched off before the control and its helper exist, so the helper finds none
  // whenever it probes.
  BwSetListViewExtendedStyles(FALSE);
  HWND view = Control(u"SysListView32", LVS_REPORT);
  core::ListViewHelper helper(view);
  EXPECT_FALSE(helper.ExtendedStylesSupported());
  helper.SetListViewRowSelect(0);
  EXPECT_FALSE(Style(view) & LVS_OWNERDRAWFIXED);
  helper.SetListViewRowSelect(1);
  // Without extended styles, the owner-draw style stands in for full-row selection.
  EXPECT_TRUE(Style(view) & LVS_OWNERDRAWFIXED);
}

TEST_F(SharedHelpersTest, SelectionAlwaysAndExtendedStylesOff) {
  HWND view = Control(u"SysListView32", LVS_REPORT);
  core::ListViewHelper helper(view);
  // This pair of calls turns full-row selection on, the state that the switching below has to
  // carry over.
  helper.SetListViewRowSelect(0);
  helper.SetListViewRowSelect(1);
  ASSERT_EQ(Extended(view), LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);

  // Extended styles can be turned off only while the selection is always shown, so this makes the
  // next call one without effect.
  helper.SetListViewSelectionAlways(0);
  EXPECT_FALSE(Style(view) & LVS_SHOWSELALWAYS);
  helper.SetListViewExtendedStylesOff(1);  // selection not always shown: nothing
  EXPECT_TRUE(helper.ExtendedStylesSupported());

  helper.SetListViewSelectionAlways(1);
  EXPECT_TRUE(Style(view) & LVS_SHOWSELALWAYS);
  // Now the condition holds: the helper reports no support, clears the extended styles and moves
  // full-row selection over to owner draw.
  helper.SetListViewExtendedStylesOff(1);
  EXPECT_FALSE(helper.ExtendedStylesSupported());
  EXPECT_EQ(Extended(view), 0u);
  EXPECT_TRUE(Style(view) & LVS_OWNERDRAWFIXED);  // stands for full-row selection

  helper.SetListViewExtendedStylesOff(0);  // probes again
  EXPECT_TRUE(helper.ExtendedStylesSupported());
  // Full-row selection returns as an extended style, but LVS_EX_HEADERDRAGDROP, set before the
  // switch, does not.
  EXPECT_EQ(Extended(view), LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(Style(view) & LVS_OWNERDRAWFIXED);
  EXPECT_TRUE(Style(view) & LVS_SHOWSELALWAYS);
}

TEST_F(SharedHelpersTest, ChildrenAreFoundByKindWithCComparedOutsideKindsTwoFourFive) {
  std::vector<std::pair<int32_t, int32_t>> toChild, toDefault;
  core::ChildContainer container(
      [&](int32_t index, int32_t value) { toChild.emplace_back(index, value); },
      [&](int32_t id, int32_t value) { toDefault.emplace_back(id, value); });
  // A child is given as its id, its kind and the three values a, b and c that FindChildByKind
  // compares.
  container.AddChild({10, 1, 5, 6, 7});
  // The returned pointer is looked up after another child has been added, so it must stay valid as
  // the container grows.
  const core::ContainerChild* second = container.AddChild({20, 2, 5, 6, 7});
  container.AddChild({30, 4, 1, 2, 3});
  struct Case {
    int32_t kind, a, b, c;
    int expected;
  };
  // The answer is the child's index, or -1. A kind 2 search finds child 1 although c is 99 and not
  // 7, while kind 1 with c 8 finds nothing; b still counts for kind 2, and no child has kind 3.
  const Case cases[] = {
      {1, 5, 6, 7, 0},  {1, 5, 6, 8, -1},  // kind 1 compares c
      {2, 5, 6, 99, 1}, {4, 1, 2, 0, 2},   // kinds 2 and 4 do not
      {2, 5, 7, 7, -1}, {3, 5, 6, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.c);
    EXPECT_EQ(container.FindChildByKind(c.kind, c.a, c.b, c.c), c.expected);
  }
  EXPECT_EQ(container.ListIndexOfChild(second), 1);
  // The stranger has the same id as the second child and is still not found: the child's address
  // decides, not its id.
  const core::ContainerChild stranger{20};
  EXPECT_EQ(container.ListIndexOfChild(&stranger), -1);

  // Id 30 belongs to the child at index 2, so the child callback gets {2, 4}. Id 40 belongs to
  // none, so the default callback gets the id itself, {40, 5}.
  container.ListChildCommand(30, 4);
  container.ListChildCommand(40, 5);
  EXPECT_EQ(toChild, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}}));
  EXPECT_EQ(toDefault, (std::vector<std::pair<int32_t, int32_t>>{{40, 5}}));
}

// The owner of the item-view tests: keeps the WM_COMMAND it is sent.
std::vector<std::pair<WPARAM, LPARAM>>& OwnerCommands() {
  // A window procedure has no place for a test's local state, so the log is static and has to be
  // cleared before each case.
  static std::vector<std::pair<WPARAM, LPARAM>> commands;
  return commands;
}

LRESULT ItemViewOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) OwnerCommands().emplace_back(wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(SharedHelpersTest, ItemTextGoesThroughTheDisplayOrderRepaintsAndTellsTheOwner) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = ItemViewOwnerProc;
  wc.lpszClassName = u"BwItemViewOwner";
  RegisterClassW(&wc);
  HWND owner = CreateWindowExW(0, u"BwItemViewOwner", u"", WS_VISIBLE, 0, 0, 300, 300, nullptr,
                               nullptr, nullptr, nullptr);
  // For a child window the menu argument carries the control id, which comes back in the low word
  // of WM_COMMAND's wParam.
  constexpr int kControlId = 77;
  HWND control =
      CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 90, owner,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(kControlId)), nullptr, nullptr);
  // The three rows fill the control's 90 pixels without a gap, so the update rectangle tells one
  // repainted row from a full repaint.
  const RECT rows[] = {{0, 0, 100, 30}, {0, 30, 100, 60}, {0, 60, 100, 90}};
  const RECT whole = {0, 0, 100, 90};
  struct Case {
    DWORD style;
    std::vector<int> order;
    int item;
    const char16_t* text;
    int changedIndex;  // -1: nothing happens
    RECT repainted;
  };
  // Without a display order, item 2 is index 1. With {2, 0, 1}, item 1 is the first entry and so
  // index 2. In the third case "b" is the text already there: only its row is repainted despite
  // the style, yet the owner is still told.
  const Case cases[] = {
      {0, {}, 2, u"two", 1, rows[1]},
      {core::ItemView::kRepaintAllStyle, {}, 2, u"two", 1, whole},
      {core::ItemView::kRepaintAllStyle, {}, 2, u"b", 1, rows[1]},  // no visible change
      {0, {2, 0, 1}, 1, u"first shown", 2, rows[2]},
      {0, {}, 2, nullptr, -1, {}},
      {0, {}, 0, u"x", -1, {}},
      {0, {}, 4, u"x", -1, {}},
      {0, {2, 0, 1}, 4, u"x", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " item " << c.item);
    // Each case gets a new view whose texts start as a, b and c, so no case sees a change made by
    // another.
    core::ItemView view(control, c.style);
    for (size_t i = 0; i < std::size(rows); ++i) {
      view.AddItem(std::u16string(1, static_cast<char16_t>(u'a' + i)), rows[i]);
    }
    view.SetDisplayOrder(c.order);
    // The update region and the log are emptied after the setup, so what is found later comes from
    // SetItemText alone.
    ValidateRect(control, nullptr);
    OwnerCommands().clear();
    view.SetItemText(c.item, c.text);
    RECT update{};
    const bool repainted = GetUpdateRect(control, &update, FALSE);
    if (c.changedIndex < 0) {
      EXPECT_FALSE(repainted);
      EXPECT_TRUE(OwnerCommands().empty());
      for (size_t i = 0; i < std::size(rows); ++i) {
        // A refused call must leave the texts of all three items alone, not only the one asked
        // for.
        EXPECT_EQ(view.ItemText(i), std::u16string(1, static_cast<char16_t>(u'a' + i)));
      }
      continue;
    }
    EXPECT_EQ(view.ItemText(static_cast<size_t>(c.changedIndex)), c.text);
    ASSERT_TRUE(repainted);
    EXPECT_TRUE(EqualRect(&update, &c.repainted));
    // The owner gets exactly one command: the control id in the low word, 32780 in the high word
    // and the control's handle in lParam.
    EXPECT_EQ(OwnerCommands(),
              (std::vector<std::pair<WPARAM, LPARAM>>{
                  {MAKEWPARAM(kControlId, 32780), reinterpret_cast<LPARAM>(control)}}));
  }
  // The owner takes its child control with it, and a class can be unregistered only once its
  // windows are gone.
  DestroyWindow(owner);
  UnregisterClassW(u"BwItemViewOwner", nullptr);
}

TEST_F(SharedHelpersTest, IndexedItemsOutsideTheListAreNullAndNotRemoved) {
  core::IndexedItemList<std::string> items;
  items.Add(std::make_unique<std::string>("first"));
  items.Add(std::make_unique<std::string>("second"));
  // Indexes count from 0, so with two items 2 is the first one outside. Removing it changes
  // nothing, whereas removing 0 moves "second" down to index 0.
  EXPECT_EQ(items.GetItemAt(2), nullptr);
  items.RemoveItemAt(2);
  items.RemoveItemAt(0);
  ASSERT_EQ(items.Count(), 1u);
  EXPECT_EQ(*items.GetItemAt(0), "second");
}

TEST_F(SharedHelpersTest, SetCurrentPageKeepsPagesOutOfRangeAndAnswersTheArgument) {
  core::PagedWindow window(parent_, 5);
  ValidateRect(parent_, nullptr);
  struct Case {
    int page;
    bool repaint;
    int answer;
    int current;
  };
  // The cases build on each other, starting from page 1 of 5. Pages 0 and 6 are answered as given
  // but leave page 1 current. A change without repaint answers the page, 3; a change with repaint
  // answers TRUE, not 4.
  const Case cases[] = {
      {0, true, 0, 1},  {6, true, 6, 1},    {1, true, 1, 1},  // nothing changes
      {3, false, 3, 3}, {4, true, TRUE, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(window.SetCurrentPage(c.page, c.repaint), c.answer);
    EXPECT_EQ(window.CurrentPage(), c.current);
  }
  // The parent was validated before the loop, so an update region here comes from the page calls.
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(parent_, &update, FALSE));
}

TEST_F(SharedHelpersTest, SizeFromResourceIsTheImagesOrHalfItsWidth) {
  BITMAPINFOHEADER image{};
  image.biSize = sizeof image;
  image.biWidth = 64;
  // A negative height marks the row order only; the control's height has to come out as 20.
  image.biHeight = -20;  // top-down
  struct Case {
    DWORD style;
    bool repaint;
    int width;
  };
  // With kTwoPicturesStyle the width is half the image's, 64 / 2 = 32, while the height stays
  // whole.
  const Case cases[] = {
      {0, false, 64}, {0, true, 64}, {core::ResourceImageControl::kTwoPicturesStyle, true, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND hwnd = Control(u"LISTBOX");
    // The offset of 5 and 6 would reveal a move, and 10 by 10 differs from every expected size.
    SetWindowPos(hwnd, nullptr, 5, 6, 10, 10, SWP_NOZORDER);
    core::ResourceImageControl control(hwnd, c.style, &image);
    control.SetSizeFromResource(false);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    RECT parentRect{};
    GetWindowRect(parent_, &parentRect);
    EXPECT_EQ(rect.left - parentRect.left, 5);  // not moved
    EXPECT_EQ(rect.right - rect.left, c.width);
    EXPECT_EQ(rect.bottom - rect.top, 20);
    // Once sized, only the repaint asked for leaves anything to paint.
    ValidateRect(hwnd, nullptr);
    // The control already has its final size, so this second call resizes nothing and the update
    // region depends on the repaint argument alone.
    control.SetSizeFromResource(c.repaint);
    RECT update{};
    EXPECT_EQ(GetUpdateRect(hwnd, &update, FALSE) != 0, c.repaint);
  }
  HWND hwnd = Control(u"LISTBOX");
  // Without an image there is no size to take, so the control keeps the width that Control gave
  // it.
  core::ResourceImageControl(hwnd, 0, nullptr).SetSizeFromResource(true);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 120);  // as made
}

TEST_F(SharedHelpersTest, EnableAndDisableTheWrappedWindow) {
  core::WrappedWindow window(parent_);
  window.DisableWindow();
  EXPECT_FALSE(IsWindowEnabled(parent_));
  window.EnableWindow();
  EXPECT_TRUE(IsWindowEnabled(parent_));
}

LRESULT WheelDriverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The same message name yields the same number throughout the session, so the driver window
  // recognises the query without a shared constant.
  if (message == RegisterWindowMessageW(u"MSH_SCROLL_LINES_MSG")) return 5;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(SharedHelpersTest, WheelLinesComeFromTheSettingTheDriverOrAreThree) {
  // Each source has its own number, so the result names its origin: 7 is the setting, 5 the driver
  // window and 3 the fallback.
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 7, nullptr, 0);
  struct Case {
    DWORD major;
    DWORD platform;
    bool driver;
    int lines;
  };
  // NT 4 uses the setting even when a driver window exists. Windows 4 and NT 3 ask the driver, and
  // Win32s answers 3 without using it.
  const Case cases[] = {
      {4, VER_PLATFORM_WIN32_NT, true, 7},        // the user's setting
      {4, VER_PLATFORM_WIN32_WINDOWS, false, 3},  // nothing answers
      {4, VER_PLATFORM_WIN32_WINDOWS, true, 5},   // the driver answers
      {3, VER_PLATFORM_WIN32_NT, true, 5},       {3, VER_PLATFORM_WIN32s, true, 3},
  };
  WNDCLASSW wc{};
  wc.lpfnWndProc = WheelDriverProc;
  wc.lpszClassName = u"MouseZ";
  RegisterClassW(&wc);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << " " << c.platform << " " << c.driver);
    BwSetWindowsVersion(c.major, 0, 1000, c.platform);
    HWND driver = c.driver ? CreateWindowExW(0, u"MouseZ", u"Magellan MSWHEEL", 0, 0, 0, 1, 1,
                                             nullptr, nullptr, nullptr, nullptr)
                           : nullptr;
    EXPECT_EQ(shared::WheelScrollLines(), c.lines);
    // A driver window left behind could answer in a later case that expects none.
    if (driver) DestroyWindow(driver);
  }
  UnregisterClassW(u"MouseZ", nullptr);
}

TEST_F(SharedHelpersTest, OldVersionsAreWin32sAndNtBeforeFour) {
  struct Case {
    DWORD major;
    DWORD platform;
    bool old;
  };
  // The major version alone does not decide: 4 is not old on either platform, and 3 is old on both
  // NT and Win32s.
  const Case cases[] = {
      {3, VER_PLATFORM_WIN32s, true},         {3, VER_PLATFORM_WIN32_NT, true},
      {4, VER_PLATFORM_WIN32_NT, false},      {5, VER_PLATFORM_WIN32_NT, false},
      {4, VER_PLATFORM_WIN32_WINDOWS, false},
  };
  for (const Case& c : cases) {
    OSVERSIONINFOW version{sizeof(OSVERSIONINFOW), c.major, 0, 0, c.platform, {}};
    EXPECT_EQ(core::IsOldWindowsVersion(version), c.old) << c.major << " " << c.platform;
  }
  // Without an argument the process's own version is judged, which the fixture has just reset.
  EXPECT_FALSE(core::IsOldWindowsVersion());  // the default NT 4.0
}

TEST_F(SharedHelpersTest, ClassAtomOfAClassAndZeroForAnUnknownOne) {
  HWND list = Control(u"LISTBOX");
  // The lookup ignores case: "listbox" gives the same atom as a window made from "LISTBOX".
  EXPECT_EQ(core::GetWindowClassAtom(u"listbox"), GetClassLongPtrW(list, GCW_ATOM));
  EXPECT_EQ(core::GetWindowClassAtom(u"NoSuchClass"), 0);
}

// Tab items of the focus tests: one that takes a text selection (and logs
// EM_SETSEL), one that does not.
std::vector<std::pair<WPARAM, LPARAM>>& Selections() {
  static std::vector<std::pair<WPARAM, LPARAM>> selections;
  return selections;
}

LRESULT TabEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // This answer to WM_GETDLGCODE says that the item understands EM_SETSEL; the focus code sends
  // the selection only to such an item.
  if (message == WM_GETDLGCODE) return DLGC_HASSETSEL;
  if (message == EM_SETSEL) Selections().emplace_back(wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Adds to the fixture two window classes, an empty selection log and a separate owner window that
// holds the focus before a step. The owner lies outside the windows being stepped into, since a
// tab item inside the owner's own window is not taken.
class FocusSteps : public SharedHelpersTest {
 protected:
  void SetUp() override {
    SharedHelpersTest::SetUp();
    Selections().clear();
    // A class goes only after its windows.
    state_.AtEnd([] {
      BwResetWindows();
      UnregisterClassW(u"BwTabEdit", nullptr);
      UnregisterClassW(u"BwTabPlain", nullptr);
    });
    // The plain class uses the default procedure, which does not report DLGC_HASSETSEL, so its
    // windows never reach the selection log.
    for (auto [name, proc] :
         {std::pair{u"BwTabEdit", &TabEditProc}, std::pair{u"BwTabPlain", &DefWindowProcW}}) {
      WNDCLASSW wc{};
      wc.lpfnWndProc = proc;
      wc.lpszClassName = name;
      RegisterClassW(&wc);
    }
    owner_ = Window(u"BwTabPlain", nullptr, WS_VISIBLE);
  }
  // WS_CHILD is added only with a parent; without one the result is a top-level window.
  static HWND Window(LPCWSTR cls, HWND parent, DWORD style, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, cls, u"", (parent ? WS_CHILD : 0) | style, 0, 0, 40, 40, parent,
                           nullptr, nullptr, nullptr);
  }

  HWND owner_ = nullptr;
};

TEST_F(FocusSteps, APlainWindowFocusesItsFirstOrLastTabItem) {
  // A new child comes first in child order: the last item is made first.
  HWND window = Window(u"BwTabPlain", nullptr, WS_VISIBLE);
  HWND plain = Window(u"BwTabPlain", window, WS_VISIBLE | WS_TABSTOP);
  HWND edit = Window(u"BwTabEdit", window, WS_VISIBLE | WS_TABSTOP);
  HWND empty = Window(u"BwTabPlain", nullptr, WS_VISIBLE);
  const core::FocusOwner owner{owner_, nullptr};

  EXPECT_EQ(core::MoveFocusToNextTabItem(owner, window, false, false), 1);
  EXPECT_EQ(GetFocus(), edit);
  // The range from 0 to -1 selects the whole text of the item that got the focus.
  EXPECT_EQ(Selections(), (std::vector<std::pair<WPARAM, LPARAM>>{{0, -1}}));

  // The third argument asks for the backward direction, which starts at the last item.
  EXPECT_EQ(core::MoveFocusToNextTabItem(owner, window, true, false), 1);
  EXPECT_EQ(GetFocus(), plain);
  EXPECT_EQ(Selections().size(), 1u);  // the plain item takes no selection

  // No tab item, or one inside the owner's window: nothing moves.
  EXPECT_EQ(core::MoveFocusToNextTabItem(owner, empty, false, false), 0);
  // Here the window to step into is the owner's own, so its tab items do not count and the focus
  // stays where it was.
  EXPECT_EQ(core::MoveFocusToNextTabItem({window, nullptr}, window, false, false), 0);
  EXPECT_EQ(GetFocus(), plain);
}

// A composite control whose inner items are its children in the given
// order.
class InnerItemsControl : public CWnd, public core::CompositeControl {
 public:
  std::vector<HWND> items;
  // A null item asks for the end to start from: the first item going forward, the last going
  // backward. An unknown item, or a step past either end, gives null.
  HWND NextInnerItem(HWND item, bool backward) const override {
    auto at = std::find(items.begin(), items.end(), item);
    if (!item) return items.empty() ? nullptr : backward ? items.back() : items.front();
    if (at == items.end()) return nullptr;
    if (backward) return at == items.begin() ? nullptr : *(at - 1);
    return at + 1 == items.end() ? nullptr : *(at + 1);
  }
};

TEST_F(FocusSteps, ACompositeControlStepsThroughItsInnerItems) {
  InnerItemsControl control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0));
  HWND a = Window(u"BwTabPlain", control.GetSafeHwnd(), WS_VISIBLE);
  HWND group = Window(u"BwTabPlain", control.GetSafeHwnd(), WS_VISIBLE, WS_EX_CONTROLPARENT);
  HWND inGroup = Window(u"BwTabEdit", group, WS_VISIBLE | WS_TABSTOP);
  HWND c = Window(u"BwTabPlain", control.GetSafeHwnd(), WS_VISIBLE);
  HWND emptyGroup = Window(u"BwTabPlain", control.GetSafeHwnd(), WS_VISIBLE, WS_EX_CONTROLPARENT);
  // The stepping order is this list, not the order of the child windows.
  control.items = {a, group, c, emptyGroup};

  struct Case {
    HWND current;
    bool backward;
    bool inner;
    int answer;
    HWND focus;
  };
  // From a the next item is group, a control parent, so the focus goes on to the tab item inside
  // it. Going backward from c reaches group and inGroup likewise. An inner step ignores the
  // owner's current item and starts at an end of the list: a forward, emptyGroup backward.
  const Case cases[] = {
      {a, false, false, 1, inGroup},           // stepped into the control parent
      {group, false, false, 1, c},             // after the owner's current item
      {c, false, true, 1, a},                  // inner: from none
      {c, true, true, 1, emptyGroup},          // nothing to step into: the item itself
      {c, true, false, 1, inGroup},            // backward
      {emptyGroup, false, false, 0, nullptr},  // past the last item
  };
  // Inside the loop c is the case and hides the window c declared above.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.backward << " " << c.inner);
    // The focus returns to the owner each time, so a step that answers 0 shows as a focus that did
    // not move.
    SetFocus(owner_);
    EXPECT_EQ(core::MoveFocusToNextTabItem({owner_, c.current}, control.GetSafeHwnd(), c.backward,
                                           c.inner),
              c.answer);
    EXPECT_EQ(GetFocus(), c.focus ? c.focus : owner_);
  }
  control.DestroyWindow();
}

TEST(SharedDataHelpers, RecordsAreEqualByNameAndValues) {
  using core::NamedValueRecord;
  struct Case {
    NamedValueRecord a, b;
    bool equal;
  };
  // The number of values counts as well as the values: {1} differs from {1, 0} although the shared
  // part is equal. Names are compared with regard to case.
  const Case cases[] = {
      {{"pen", {}}, {"pen", {}}, true},  // count 0, equal names
      {{"pen", {1, 2}}, {"pen", {1, 2}}, true}, {{"pen", {1, 2}}, {"pen", {1, 3}}, false},
      {{"pen", {1}}, {"pen", {1, 0}}, false},   {{"pen", {}}, {"Pen", {}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::RecordsEqual(c.a, c.b), c.equal) << c.a.name << " " << c.b.name;
    EXPECT_EQ(core::RecordsDiffer(c.a, c.b), !c.equal);
  }
}

TEST(SharedDataHelpers, PaletteBytesFromColoursUsedOrBitCount) {
  struct Case {
    WORD bits;
    DWORD used;
    uint16_t bytes;
  };
  // A palette entry takes 4 bytes. With no colours given the bit count decides: 8 bits make 256 *
  // 4 = 1024, and 24 bits have no palette. A given count wins, even at 24 bits: 2 * 4 = 8. For
  // 0x10010 the low 16 bits are 16, which gives 64.
  const Case cases[] = {
      {8, 0, 1024}, {4, 0, 64}, {1, 0, 8},        {24, 0, 0},
      {8, 16, 64},  {24, 2, 8}, {8, 0x10010, 64},  // only the low 16 bits count
  };
  for (const Case& c : cases) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biBitCount = c.bits;
    header.biClrUsed = c.used;
    EXPECT_EQ(core::PaletteBytes(header), c.bytes) << c.bits << " " << c.used;
  }
}

// A picker that keeps the items it is given; its current value is the
// last item's.
class RecordingPicker : public core::AttributeItemOwner {
 public:
  std::vector<core::AttributeItem> items;
  void SetAttribute(const core::AttributeItem& item) override { items.push_back(item); }
  // The 42 of an empty picker lies outside the numbers tried, so it shows that no item was handed
  // over.
  int32_t CurrentValue() const override { return items.empty() ? 42 : items.back().value; }
};

TEST(SharedDataHelpers, AttributeItemsInTheirRangesReachThePicker) {
  struct Case {
    int32_t kind;
    int32_t number;
    bool handed;
  };
  // Kind 3 takes the numbers 1 to 7. For kind 1, 15 is still accepted and 16 is not.
  const Case cases[] = {
      {3, 1, true},  {3, 7, true},   {3, 8, false}, {3, 0, false},
      {1, 15, true}, {1, 16, false}, {1, 1, true},  {2, 1, false},  // no numbered kind 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.number);
    RecordingPicker picker;
    // The answer is the picker's current value after the call, not the argument: a refused number
    // gives 42 here.
    EXPECT_EQ(core::SetAttributeItem(picker, c.kind, c.number), c.handed ? c.number : 42);
    const std::vector<core::AttributeItem> handed =
        c.handed ? std::vector<core::AttributeItem>{{c.kind, c.number, u""}}
                 : std::vector<core::AttributeItem>{};
    EXPECT_EQ(picker.items, handed);
  }
  RecordingPicker picker;
  // An item given by text is handed over as kind 0 with value -1, and that -1 then comes back as
  // the picker's current value.
  EXPECT_EQ(core::SetAttributeItem(picker, u"破線"), -1);
  EXPECT_EQ(picker.items, (std::vector<core::AttributeItem>{{0, -1, u"破線"}}));
  // Null text hands nothing over. The -1 is still the value of the item before it, as the
  // unchanged item count shows.
  EXPECT_EQ(core::SetAttributeItem(picker, nullptr), -1);
  EXPECT_EQ(picker.items.size(), 1u);
}

TEST(SharedDataHelpers, MultiByteTextBecomesABstr) {
  BSTR text = core::MultiByteToBstr("A\x82\xa0");  // "A" and hiragana a in code page 932
  ASSERT_NE(text, nullptr);
  // The two bytes after "A" form a single character, so three bytes become two UTF-16 units.
  EXPECT_EQ(com::BstrView(text), u"A\u3042");
  // The caller owns the returned string and has to free it; null input gives null, with nothing to
  // free.
  SysFreeString(text);
  EXPECT_EQ(core::MultiByteToBstr(nullptr), nullptr);
}

}  // namespace
