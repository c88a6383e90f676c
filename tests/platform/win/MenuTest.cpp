/*
 * Exercises the menu calls from four sides: building menus, editing them, tracking a popup and
 * setting marks. Menus come from an in-memory template, from a module's resource or from single
 * appends, and the first two are held to the same expectations by one helper. Ownership runs
 * through the checks: a popup attached to an item dies with its menu or with a replaced item, but
 * survives removal of the item. The tracking tests share a fixture whose window logs menu messages
 * into globals and commands into a fixture vector, while a callback plays the user.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Window.h"

namespace {

// The string is built from the returned count and not from a terminator, so the buffer needs no
// clearing: a lookup that returns 0 gives an empty string. Texts longer than the 64-unit buffer
// would be cut.
std::u16string Text(HMENU menu, UINT item, UINT flags) {
  WCHAR text[64];
  int n = GetMenuStringW(menu, item, text, 64, flags);
  return std::u16string(text, n);
}

// A template of the data module's menu 30, built word by word.
std::vector<uint16_t> Template() {
  // The two leading words are the header: version 0 and no extra header bytes before the first
  // item.
  std::vector<uint16_t> t = {0, 0};
  auto text = [&](const std::u16string& s) {
    t.insert(t.end(), s.begin(), s.end());
    t.push_back(0);
  };
  // A popup entry has flags and text but no command word; its items follow directly, up to the one
  // flagged MF_END.
  t.push_back(MF_POPUP);
  text(u"&File");
  t.insert(t.end(), {0, 101});
  text(u"&Open");
  // Flags and command are both zero here, and ExpectFileAndHelp expects this entry to load as a
  // separator.
  t.insert(t.end(), {0, 0});
  text(u"");
  // This MF_END closes the popup, and the one on the next entry closes the bar. Without it, the
  // entry for 103 would be read as a fourth item of the popup.
  t.insert(t.end(), {MF_GRAYED | MF_END, 102});
  text(u"E&xit");
  t.insert(t.end(), {MF_END, 103});
  text(u"&Help");
  return t;
}

// Shared by the in-memory and the resource test, so both sources must give the same menu. A failed
// ASSERT here leaves only this helper; the calling test goes on.
void ExpectFileAndHelp(HMENU menu) {
  ASSERT_TRUE(IsMenu(menu));
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(Text(menu, 0, MF_BYPOSITION), u"&File");
  EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu) << "a popup";
  EXPECT_EQ(GetMenuItemID(menu, 1), 103u);
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 101u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  // Command 102 sits in the popup, yet the search starts at the bar: lookup by command descends
  // into sub-menus, while lookup by position stays in the given menu.
  EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND), MF_GRAYED) << "found in the popup";
  EXPECT_EQ(Text(menu, 102, MF_BYCOMMAND), u"E&xit");
  EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
}

TEST(Menus, TemplateInMemoryBuildsTheMenuAndItsPopups) {
  std::vector<uint16_t> t = Template();
  HMENU menu = LoadMenuIndirectA(t.data());
  ExpectFileAndHelp(menu);
  // The popup's handle has to be fetched while the bar still exists, so that its fate can be
  // checked after the bar is destroyed.
  HMENU file = GetSubMenu(menu, 0);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(file)) << "destroyed with its menu";
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST(Menus, ResourceMenuOfADataFileModule) {
  const std::u16string path =
      win::WindowsPathFromLinux(testsupport::BinDir()) + u"\\bwtestdatamodule.dll";
  // Loading as a data file gives access to the module's resources without running its entry point.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(30));
  ExpectFileAndHelp(menu);
  DestroyMenu(menu);
  EXPECT_EQ(LoadMenuW(module, MAKEINTRESOURCEW(31)), nullptr);
  FreeLibrary(module);
}

TEST(Menus, TemplatesThatAreNotWholeOrOfAnotherVersionAreRefused) {
  // Version 1 with offset 4 is the header of an extended menu template, a different layout from
  // the version 0 that Template() builds.
  std::vector<uint16_t> extended = {1, 4, 0, 0};
  // Clearing the last error first ensures that the code read below was set by the refused load.
  SetLastError(0);
  EXPECT_EQ(LoadMenuIndirectW(extended.data()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(LoadMenuIndirectW(nullptr), nullptr);
}

TEST(Menus, BuiltItemByItem) {
  HMENU bar = CreateMenu();
  HMENU popup = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(popup, MF_STRING | MF_CHECKED, 7, u"Seven"));
  ASSERT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, u"ignored"));
  // From here the bar owns the popup, so the single DestroyMenu at the end frees both.
  ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Numbers"));
  // With MF_POPUP the value must be a live menu handle; 12345 is not one, so the append fails.
  EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, 12345, u"no menu"));
  EXPECT_EQ(GetMenuState(bar, 7, MF_BYCOMMAND), MF_CHECKED);
  // The text passed along with a separator is not kept.
  EXPECT_EQ(Text(popup, 1, MF_BYPOSITION), u"");
  // With no buffer the call answers the length needed, without the terminator: "Numbers" has 7
  // characters.
  EXPECT_EQ(GetMenuStringW(bar, 0, nullptr, 0, MF_BYPOSITION), 7);
  EXPECT_EQ(GetMenuItemCount(nullptr), -1);
  DestroyMenu(bar);
  EXPECT_FALSE(IsMenu(popup));
}

}  // namespace

namespace {

// The zeroed buffer makes a failed lookup read as an empty string, since the text is taken up to
// its terminator.
std::u16string TextAt(HMENU menu, int position) {
  WCHAR text[32] = {};
  GetMenuStringW(menu, position, text, 32, MF_BYPOSITION);
  return text;
}

TEST(MenuInsertion, ItemsGoBeforeThePositionOrCommandAndRemovalKeepsPopups) {
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 10, u"A");
  AppendMenuW(bar, MF_STRING, 20, u"C");
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 30, u"inner");
  // The bar goes from A, C to A, B, C, since the new item takes position 1 and pushes C back.
  ASSERT_TRUE(
      InsertMenuW(bar, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"B"));
  // By command, the item goes in front of the one with id 10, which gives first, A, B, C.
  ASSERT_TRUE(InsertMenuW(bar, 10, MF_BYCOMMAND | MF_STRING, 5, u"first"));
  // A position past the end appends, but an unknown command in the next call has no such fallback
  // and fails.
  ASSERT_TRUE(InsertMenuW(bar, 99, MF_BYPOSITION | MF_STRING, 40, u"last"));
  EXPECT_FALSE(InsertMenuW(bar, 77, MF_BYCOMMAND | MF_STRING, 41, u"nowhere"));
  ASSERT_EQ(GetMenuItemCount(bar), 5);
  EXPECT_EQ(TextAt(bar, 0), u"first");
  EXPECT_EQ(TextAt(bar, 1), u"A");
  EXPECT_EQ(GetSubMenu(bar, 2), popup);
  EXPECT_EQ(TextAt(bar, 4), u"last");
  // Removing the popup's item leaves the popup whole.
  ASSERT_TRUE(RemoveMenu(bar, 2, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(popup));
  EXPECT_EQ(GetMenuItemCount(popup), 1);
  // The bar is now first, A, C, last; taking out command 20 drops C and leaves three items, so a
  // second removal finds nothing.
  ASSERT_TRUE(RemoveMenu(bar, 20, MF_BYCOMMAND));
  EXPECT_FALSE(RemoveMenu(bar, 20, MF_BYCOMMAND));
  EXPECT_FALSE(RemoveMenu(bar, 9, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  DestroyMenu(bar);
  EXPECT_TRUE(IsMenu(popup)) << "no longer the bar's";
  // Once detached, the popup has no owner and must be destroyed on its own.
  DestroyMenu(popup);
}

}  // namespace

namespace {

// A menu message a window was sent, and the answer it gives WM_MENUCHAR.
struct MenuMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Comparing all three fields lets whole message sequences be checked with one EXPECT_EQ, order
  // included.
  bool operator==(const MenuMessage&) const = default;
};
// Global because the window procedure has no other route to a test's expectations. It carries over
// between tracks until cleared.
std::vector<MenuMessage> g_menuMessages;
LRESULT g_menuCharAnswer = 0;

// A window that keeps the commands it is sent, and the menu's messages.
LRESULT CommandWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_MENUCHAR is answered at once with the prepared value; the other two are logged and then
  // still go to the default procedure.
  if (message == WM_INITMENUPOPUP || message == WM_MENUSELECT || message == WM_MENUCHAR) {
    g_menuMessages.push_back({message, wParam, lParam});
    if (message == WM_MENUCHAR) return g_menuCharAnswer;
  }
  if (message == WM_COMMAND) {
    // The pointer is stored only after the window has been created, so it can be null for messages
    // sent during creation.
    auto* seen = reinterpret_cast<std::vector<WPARAM>*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (seen) seen->push_back(wParam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PopupTracking : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CommandWindowProc;
    wc.lpszClassName = u"MenuCommandWindow";
    // The class is not unregistered in TearDown, so a later test in the same process registers a
    // name already taken. The result is ignored, and the window's creation is what gets asserted.
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"MenuCommandWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&commands_));
    // Positions 0, 1 and 2 hold command 11, a separator and command 12; tests that append get
    // position 3.
    popup_ = CreatePopupMenu();
    AppendMenuW(popup_, MF_STRING, 11, u"one");
    AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup_, MF_STRING, 12, u"two");
  }
  void TearDown() override {
    // The callbacks capture locals of the test body by reference, so none may stay set once the
    // test has ended.
    BwSetPopupMenuResponder(nullptr);
    BwSetPopupMenuUser(nullptr);
    g_menuMessages.clear();
    g_menuCharAnswer = 0;
    DestroyMenu(popup_);
    DestroyWindow(window_);
  }

  HWND window_ = nullptr;
  HMENU popup_ = nullptr;
  std::vector<WPARAM> commands_;
};

TEST_F(PopupTracking, EnablingSetsTheGreyedAndDisabledBitsAndAnswersTheOldOnes) {
  EXPECT_EQ(EnableMenuItem(popup_, 12, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(popup_, 12, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Position 2 is the same item as command 12, so the answer shows the grey bit set two lines
  // above.
  EXPECT_EQ(EnableMenuItem(popup_, 2, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(popup_, 12, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED), 0u);
  EXPECT_EQ(EnableMenuItem(popup_, 99, MF_GRAYED), 0xFFFFFFFFu);
}

TEST_F(PopupTracking, TheRespondersChoiceIsSentOrAnswered) {
  POINT shownAt{};
  BwSetPopupMenuResponder([&](HMENU menu, POINT at) {
    EXPECT_EQ(menu, popup_);
    shownAt = at;
    return 12u;
  });
  // Without TPM_RETURNCMD the result only tells success, and the choice goes to the window as
  // WM_COMMAND. No message loop runs here, so it must have arrived before the call returns.
  EXPECT_TRUE(TrackPopupMenu(popup_, 0, 30, 40, 0, window_, nullptr));
  EXPECT_EQ(commands_, std::vector<WPARAM>{12});
  EXPECT_EQ(shownAt.x, 30);
  EXPECT_EQ(shownAt.y, 40);
  // With TPM_RETURNCMD the id is the result and nothing is sent, which is why the command count
  // stays at 1.
  EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 12);
  EXPECT_EQ(commands_.size(), 1u);
}

TEST_F(PopupTracking, GreyedItemsSeparatorsAndStrangersCannotBeChosen) {
  EnableMenuItem(popup_, 11, MF_GRAYED);
  // In turn: a greyed item, the separator's id and an id the menu does not hold.
  for (UINT answer : {11u, 0u, 77u}) {
    SCOPED_TRACE(answer);
    BwSetPopupMenuResponder([answer](HMENU, POINT) { return answer; });
    EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
    // Choosing nothing still counts as a successful track when the id is not asked for.
    EXPECT_TRUE(TrackPopupMenu(popup_, 0, 0, 0, 0, window_, nullptr));
  }
  BwSetPopupMenuResponder(nullptr);
  EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
  EXPECT_TRUE(commands_.empty());
  EXPECT_FALSE(TrackPopupMenu(popup_, 0, 0, 0, 0, nullptr, nullptr));
  EXPECT_FALSE(TrackPopupMenu(nullptr, 0, 0, 0, 0, window_, nullptr));
}

// The tracked popup is initialised before the user acts and its closing
// told after: a choice, a move of the selection into a sub-menu, a menu
// character whose answer chooses an item, and TPM_NONOTIFY's silence.
TEST_F(PopupTracking, TheWindowHearsTheMenusOpeningSelectionCharactersAndClosing) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 21, u"deep");
  AppendMenuW(popup_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"more");
  const auto menuValue = [](HMENU menu) { return reinterpret_cast<WPARAM>(menu); };
  const MenuMessage opened{WM_INITMENUPOPUP, menuValue(popup_), 0};
  // Closing is told as a selection with flags 0xFFFF and no menu.
  const MenuMessage closed{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0};

  BwSetPopupMenuUser([&](BwPopupMenuSession& session) {
    EXPECT_EQ(session.Menu(), popup_);
    EXPECT_EQ(session.At().x, 30);
    // Selecting position 3 opens the sub-menu, which must happen before an item inside it can be
    // selected. The sub-menu holds only position 0, so position 1 is refused.
    EXPECT_TRUE(session.Select(popup_, 3));  // the sub-menu's item
    EXPECT_TRUE(session.Select(sub, 0));
    EXPECT_FALSE(session.Select(sub, 1));
    return 21u;
  });
  EXPECT_TRUE(TrackPopupMenu(popup_, 0, 30, 40, 0, window_, nullptr));
  // The sub-menu's initialisation comes before the selection that opened it, with the parent's
  // position 3 in its low word. For a popup item WM_MENUSELECT carries the position, 3, and for a
  // plain item the command, 21.
  const std::vector<MenuMessage> chosen = {
      opened,
      {WM_INITMENUPOPUP, menuValue(sub), MAKELPARAM(3, 0)},
      {WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP | MF_HILITE), static_cast<LPARAM>(menuValue(popup_))},
      {WM_MENUSELECT, MAKEWPARAM(21, MF_HILITE), static_cast<LPARAM>(menuValue(sub))},
      closed};
  EXPECT_EQ(g_menuMessages, chosen);
  EXPECT_EQ(commands_, std::vector<WPARAM>{21});

  // A character the window answers with MNC_EXECUTE of position 2.
  g_menuMessages.clear();
  // The low word is a position and the high word the action, so position 2 means command 12.
  g_menuCharAnswer = MAKELRESULT(2, MNC_EXECUTE);
  BwSetPopupMenuUser([&](BwPopupMenuSession& session) {
    EXPECT_EQ(session.Type(u'x', popup_), MAKELRESULT(2, MNC_EXECUTE));
    return 0u;
  });
  // The callback returns 0, so the 12 can only come from the window's answer to the typed
  // character.
  EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 12);
  const std::vector<MenuMessage> typed = {
      opened, {WM_MENUCHAR, MAKEWPARAM(u'x', MF_POPUP), static_cast<LPARAM>(menuValue(popup_))},
      closed};
  EXPECT_EQ(g_menuMessages, typed);
  // MNC_CLOSE dismisses; an answer of an item that opens a sub-menu
  // chooses nothing.
  BwSetPopupMenuUser([&](BwPopupMenuSession& session) {
    session.Type(u'x', popup_);
    return 0u;
  });
  for (LRESULT answer : {MAKELRESULT(0, MNC_CLOSE), MAKELRESULT(3, MNC_EXECUTE)}) {
    g_menuCharAnswer = answer;
    EXPECT_EQ(TrackPopupMenu(popup_, TPM_RETURNCMD, 0, 0, 0, window_, nullptr), 0);
  }

  // Drops what the two tracks above logged, so that an empty log proves that TPM_NONOTIFY silenced
  // this one.
  g_menuMessages.clear();
  BwSetPopupMenuUser([](BwPopupMenuSession& session) {
    session.Select(session.Menu(), 0);
    return 0u;
  });
  EXPECT_TRUE(TrackPopupMenu(popup_, TPM_NONOTIFY, 0, 0, 0, window_, nullptr));
  EXPECT_TRUE(g_menuMessages.empty());
}

TEST(MenuMarks, ChecksRadioMarksAndReplacedItems) {
  HMENU menu = CreatePopupMenu();
  for (UINT id = 100; id <= 103; ++id) AppendMenuW(menu, MF_STRING, id, u"style");
  AppendMenuW(menu, MF_STRING, 200, u"tree");
  // The call answers the earlier state: 0 the first time, MF_CHECKED once the mark is there.
  EXPECT_EQ(CheckMenuItem(menu, 200, MF_CHECKED), 0u);
  EXPECT_EQ(CheckMenuItem(menu, 200, MF_CHECKED), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu, 200, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
            static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), 0xFFFFFFFFu);
  // The radio mark moves: the item before it loses its check.
  CheckMenuItem(menu, 101, MF_CHECKED);
  // The arguments are first, last and chosen id. Marking 102 clears 101 within 100 to 103 and
  // leaves 200 alone.
  ASSERT_TRUE(CheckMenuRadioItem(menu, 100, 103, 102, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 101, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(menu, 102, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
            static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  EXPECT_NE(GetMenuState(menu, 200, MF_BYCOMMAND) & MF_CHECKED, 0u) << "outside the range";
  // An id outside its own range is refused.
  EXPECT_FALSE(CheckMenuRadioItem(menu, 100, 103, 104, MF_BYCOMMAND));
  // A replaced item takes the new text and command in its place.
  ASSERT_TRUE(ModifyMenuW(menu, 200, MF_BYCOMMAND | MF_STRING, 201, u"other"));
  EXPECT_EQ(GetMenuItemID(menu, 4), 201u);
  EXPECT_EQ(Text(menu, 4, MF_BYPOSITION), u"other");
  EXPECT_FALSE(ModifyMenuW(menu, 200, MF_BYCOMMAND | MF_STRING, 202, u"gone"));
  DestroyMenu(menu);
}

TEST(MenuMarks, ARadioMarkOnAMissingItemLeavesTheOldMarkInPlace) {
  HMENU menu = CreatePopupMenu();
  for (UINT id = 1; id <= 3; ++id) AppendMenuW(menu, MF_STRING, id, u"style");
  ASSERT_TRUE(CheckMenuRadioItem(menu, 1, 3, 2, MF_BYCOMMAND));
  // Item 4 lies in the range but is not in the menu.
  EXPECT_FALSE(CheckMenuRadioItem(menu, 1, 5, 4, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK),
            static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
  DestroyMenu(menu);
}

TEST(MenuMarks, ReplacingAPopupItemDestroysItsPopup) {
  HMENU menu = CreateMenu();
  HMENU popup = CreatePopupMenu();
  AppendMenuW(popup, MF_STRING, 10, u"inner");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"menu");
  // Unlike RemoveMenu, which only detaches a popup, replacing the item destroys it.
  ASSERT_TRUE(ModifyMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 20, u"plain"));
  EXPECT_FALSE(IsMenu(popup)) << "the replaced popup is freed with the item";
  // Replacing a popup item by the same popup keeps it.
  HMENU kept = CreatePopupMenu();
  ASSERT_TRUE(ModifyMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(kept),
                          u"menu"));
  // The old and new popup are the same handle here, so freeing the old one unconditionally would
  // leave the item pointing at a dead menu.
  ASSERT_TRUE(ModifyMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(kept),
                          u"renamed"));
  EXPECT_TRUE(IsMenu(kept));
  DestroyMenu(menu);
  EXPECT_FALSE(IsMenu(kept));
}

}  // namespace
