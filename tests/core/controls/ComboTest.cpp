// The built-in combo as a dialog fills it and a user types into it and
// drives its list: matching the typed text to the items, the events, the
// combo box messages, the context menu and the keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ControlRoad.h"
#include "bwtex/TexInputLanguage.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "zemalib/Zema.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

class ComboRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    guard_.Reset([] {
      BwSetPopupMenuResponder(nullptr);
      BwZemaReset();
    });
  }
  CBxAliasWnd& MakeCombo(RECT rect = {10, 10, 150, 32}) {
    return Make(u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}", 7, rect);
  }
  static LRESULT Send(CBxAliasWnd& w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(w.GetSafeHwnd(), message, wParam, lParam);
  }
  static void Add(CBxAliasWnd& w, std::initializer_list<const char*> texts) {
    for (const char* text : texts) Send(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  static void Type(CBxAliasWnd& w, const char* text) {
    for (const char* c = text; *c; ++c) Send(w, WM_CHAR, static_cast<WPARAM>(*c), 1);
  }
  // The combo's own events (the stock ones left out).
  Seen Events() const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
};

TEST_F(ComboRoad, TypingIntoAClosedComboTellsTheChangeAndOpeningMatchesTheText) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"Abc", "xab", "abd", "abe"});
  SetFocus(combo.GetSafeHwnd());
  dialog_.events.clear();
  Type(combo, "ab");
  EXPECT_EQ(Events(), (Seen{{5, {}}, {5, {}}}));
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(combo.GetComboText().str(), u"ab");

  dialog_.events.clear();
  Send(combo, WM_KEYDOWN, VK_F4, 0);
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  // "Abc" does not begin with "ab": the case counts.
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(combo.GetEditTextDirect().str(), u"abd");
  EXPECT_EQ(Events(), (Seen{{8, {}}, {2, {1, 3}}, {3, {}}}));

  // Typing while open moves the hot item to the new match; closing after
  // typing reports no item and TRUE.
  dialog_.events.clear();
  Send(combo, WM_KEYDOWN, VK_END, 0);
  Type(combo, "\be");  // Backspace comes as a character
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
  EXPECT_EQ(combo.GetComboText().str(), u"abe");
  // Enter closes without taking the hot item: the typed text is the value.
  Send(combo, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  EXPECT_EQ(combo.GetComboText().str(), u"abe");
  EXPECT_EQ(Events(), (Seen{{5, {}}, {5, {}}, {4, {0, 1}}}));
}

TEST_F(ComboRoad, OpeningWithATextThatMatchesNothingClearsTheCommittedItem) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"one", "two"});
  SetFocus(combo.GetSafeHwnd());
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  Type(combo, "zz");
  dialog_.events.clear();
  Send(combo, CB_SHOWDROPDOWN, 1);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETTOPINDEX), 0);  // no item to bring up: the top stays
  EXPECT_EQ(Events(), (Seen{{8, {}}, {3, {}}}));
  // Up on the open combo whose hot item is not shown takes the first item.
  Send(combo, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  EXPECT_EQ(combo.GetComboText().str(), u"one");
  EXPECT_EQ(Events(), (Seen{{8, {}}, {3, {}}, {2, {0, 1}}}));
  // Escape closes and keeps the item.
  Send(combo, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
}

TEST_F(ComboRoad, UpOpensAClosedCombo) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"one", "two"});
  SetFocus(combo.GetSafeHwnd());
  Send(combo, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  // The empty field matched no item: the first Down takes the first item,
  // the next one moves on.
  Send(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
  Send(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  EXPECT_EQ(combo.GetComboText().str(), u"two");
  Send(combo, WM_SYSKEYDOWN, VK_UP, MAKELPARAM(1, 0x2000));  // Alt+Up closes
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(combo, WM_GETDLGCODE), 0x81);
}

TEST_F(ComboRoad, FindingStartsAfterTheGivenItemFoldedAndRoundTheEnd) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"b1", "a1", "B2"});
  struct Case {
    WPARAM start;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {{2, "b", 0},  // after the last: from the first
                        {0, "b", 2},     {static_cast<WPARAM>(-1), "B", 0},
                        {1, "a", 1},     {3, "b", CB_ERR},  // outside -1 .. count - 1
                        {0, "c", CB_ERR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.text);
    EXPECT_EQ(Send(combo, CB_FINDSTRING, c.start, reinterpret_cast<LPARAM>(c.text)), c.found);
  }
  EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("b2")), 2);
  EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("b")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("B")), 2);
  EXPECT_EQ(combo.GetComboText().str(), u"B2");
}

TEST_F(ComboRoad, TheTopIndexIsTheCommittedItemAndOutOfRangeIndexesAreRefused) {
  CBxAliasWnd& combo = MakeCombo();
  for (int i = 0; i < 20; ++i) {
    const std::string text = "item" + std::to_string(i);
    Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 5), 5);
  EXPECT_EQ(Send(combo, CB_SETTOPINDEX, 0), 0);
  EXPECT_EQ(Send(combo, CB_GETTOPINDEX), 5);
  dialog_.events.clear();
  char buffer[4] = {'#', '#', '#', '#'};
  for (UINT message : {CB_SETCURSEL, CB_DELETESTRING, CB_GETLBTEXTLEN, CB_SETTOPINDEX}) {
    EXPECT_EQ(Send(combo, message, 20), CB_ERR);
  }
  EXPECT_EQ(Send(combo, CB_GETLBTEXT, 20, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
  EXPECT_EQ(Send(combo, CB_INSERTSTRING, 21, reinterpret_cast<LPARAM>("x")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_ADDSTRING, 0, 0), CB_ERR);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(Send(combo, CB_GETCOUNT), 20);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 5);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(Send(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("new")), 1);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 6);  // the hot item keeps its item
  EXPECT_EQ(Send(combo, CB_RESETCONTENT), 0);
  EXPECT_EQ(Send(combo, CB_GETCOUNT), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
}

TEST_F(ComboRoad, TheEditSelectionEndIsTheSameThroughBothAnswers) {
  CBxAliasWnd& combo = MakeCombo();
  combo.SetComboText(u"abcdef");
  EXPECT_EQ(Send(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
  DWORD start = 99, end = 99;
  const LRESULT answer =
      Send(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(static_cast<DWORD>(HIWORD(answer)), end);
  EXPECT_EQ(LOWORD(answer), 1);
  Send(combo, CB_SETEDITSEL, 0, static_cast<LPARAM>(0xFFFFFFFF));  // no selection
  EXPECT_EQ(
      Send(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
      0);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(Send(combo, CB_GETEDITSEL), 0);  // null pointers are left alone
  combo.SetComboText(u"");
  EXPECT_EQ(Send(combo, CB_LIMITTEXT, 3), 1);
  Type(combo, "wxyz");
  EXPECT_EQ(combo.GetComboText().str(), u"wxy");
}

TEST_F(ComboRoad, TheContextMenuComesFromTheKeyboardNotFromTheButton) {
  CBxAliasWnd& combo = MakeCombo({10, 10, 150, 32});
  HWND hwnd = combo.GetSafeHwnd();
  std::vector<POINT> shown;
  BwSetPopupMenuResponder([&](HMENU, POINT at) {
    shown.push_back(at);
    return 0u;
  });
  RECT window{};
  GetWindowRect(hwnd, &window);
  // On the drop button.
  Send(combo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
       MAKELPARAM(window.right - 5, window.top + 8));
  EXPECT_TRUE(shown.empty());
  // Shift+F10.
  Send(combo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x, (window.left + window.right) / 2);
  EXPECT_EQ(shown[0].y, (window.top + window.bottom) / 2);
  // On the text.
  Send(combo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
       MAKELPARAM(window.left + 10, window.top + 8));
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ComboRoad, AClickOnTheButtonOpensAndOneOnAnItemTakesIt) {
  CBxAliasWnd& combo = MakeCombo();
  HWND hwnd = combo.GetSafeHwnd();
  Add(combo, {"one", "two", "three"});
  RECT client{};
  GetClientRect(hwnd, &client);
  const LPARAM button = MAKELPARAM(client.right - 6, client.bottom / 2);
  dialog_.events.clear();
  Send(combo, WM_LBUTTONDOWN, MK_LBUTTON, button);
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  Send(combo, WM_LBUTTONUP, 0, button);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  auto& control = Control<BWCombo10>(combo);
  HWND drop = control.ListWindow().GetSafeHwnd();
  const int line = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
  POINT p{5, 1 + line + 2};
  ClientToScreen(drop, &p);
  ScreenToClient(hwnd, &p);
  const LPARAM item = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  Send(combo, WM_MOUSEMOVE, 0, item);
  Send(combo, WM_MOUSEMOVE, 0, item);
  Send(combo, WM_LBUTTONDOWN, MK_LBUTTON, item);
  Send(combo, WM_LBUTTONUP, 0, item);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  EXPECT_EQ(combo.GetComboText().str(), u"two");
  // The empty field matched nothing on opening: no item was committed.
  EXPECT_EQ(Events(), (Seen{{8, {}}, {3, {}}, {2, {0, 2}}, {4, {2, 1}}}));
}

// A press on the button opens the list; with the button still held the
// hot item follows the mouse over the lines and the release on a line
// takes it.
TEST_F(ComboRoad, AHeldDragFromTheButtonOntoTheListTracksAndTheReleasePicks) {
  CBxAliasWnd& combo = MakeCombo();
  HWND hwnd = combo.GetSafeHwnd();
  Add(combo, {"one", "two", "three", "four"});
  RECT client{};
  GetClientRect(hwnd, &client);
  dialog_.events.clear();
  Send(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 6, client.bottom / 2));
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  HWND drop = Control<BWCombo10>(combo).ListWindow().GetSafeHwnd();
  const int line = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
  auto onLine = [&](int k) {
    POINT p{5, 1 + k * line + 2};
    ClientToScreen(drop, &p);
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  };
  Send(combo, WM_MOUSEMOVE, MK_LBUTTON, onLine(1));
  Send(combo, WM_MOUSEMOVE, MK_LBUTTON, onLine(2));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
  Send(combo, WM_MOUSEMOVE, MK_LBUTTON, onLine(3));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  Send(combo, WM_LBUTTONUP, 0, onLine(3));
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(combo.GetComboText().str(), u"four");
  EXPECT_EQ(Events(), (Seen{{8, {}}, {3, {}}, {2, {0, 4}}, {4, {4, 1}}}));
}

// A result of the input method goes into the field as typing does: the
// change is told, and on the open list the item it begins becomes hot.
TEST_F(ComboRoad, AnInputMethodResultIsTypedIntoTheField) {
  CBxAliasWnd& combo = MakeCombo();
  HWND hwnd = combo.GetSafeHwnd();
  Add(combo, {"x"});
  // A UTF-16 item (message 0x500), as the 8-bit texts are code page 932.
  Send(combo, 0x500, 0, reinterpret_cast<LPARAM>(u"漢字かな"));
  SetFocus(hwnd);
  Type(combo, "a");
  BwZemaQueueResult(hwnd, u"漢", 1);
  controltest::Pump();
  EXPECT_EQ(combo.GetComboText().str(), u"a漢");
  Send(combo, WM_CHAR, 8, 1);
  Send(combo, WM_CHAR, 8, 1);
  Send(combo, WM_KEYDOWN, VK_F4, 0);
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  dialog_.events.clear();
  BwZemaQueueResult(hwnd, u"漢字", 2);
  controltest::Pump();
  EXPECT_EQ(combo.GetComboText().str(), u"漢字");
  EXPECT_EQ(Events(), (Seen{{5, {}}}));
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
}

// An empty search text finds only an item whose text is empty.
TEST_F(ComboRoad, AnEmptySearchTextFindsOnlyAnEmptyItem) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"a", "", "b"});
  const auto empty = reinterpret_cast<LPARAM>("");
  EXPECT_EQ(Send(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), empty), 1);
  EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), empty), 1);
  SetFocus(combo.GetSafeHwnd());
  Type(combo, "x");
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), empty), 1);
  EXPECT_EQ(combo.GetComboText().str(), u"");
  CBxAliasWnd& other = Make(u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}", 8, {10, 40, 150, 62});
  Add(other, {"a", "b"});
  EXPECT_EQ(Send(other, CB_FINDSTRING, static_cast<WPARAM>(-1), empty), CB_ERR);
  EXPECT_EQ(Send(other, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), empty), CB_ERR);
}

// An item inserted before the top item of the opened list takes its place
// as the top item.
TEST_F(ComboRoad, AnItemInsertedBeforeTheTopItemBecomesTheTop) {
  CBxAliasWnd& combo = MakeCombo();
  for (int i = 0; i < 20; ++i) {
    const std::string text = "item" + std::to_string(i);
    Send(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  Send(combo, WM_KEYDOWN, VK_F4, 0);
  Send(combo, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_EQ(Send(combo, CB_SETTOPINDEX, 5), 0);
  auto& view = Control<BWCombo10>(combo).View();
  ASSERT_EQ(view.TopIndex(), 5);
  ASSERT_EQ(Send(combo, CB_INSERTSTRING, 5, reinterpret_cast<LPARAM>("new")), 5);
  EXPECT_EQ(view.TopIndex(), 5);
  EXPECT_EQ(view.TopItem()->TextOrEmpty(), u"new");
  // Before an item further down the top stays on its item.
  ASSERT_EQ(Send(combo, CB_INSERTSTRING, 8, reinterpret_cast<LPARAM>("later")), 8);
  EXPECT_EQ(view.TopItem()->TextOrEmpty(), u"new");
  // Before an item above the top the top item keeps its line.
  ASSERT_EQ(Send(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  EXPECT_EQ(view.TopItem()->TextOrEmpty(), u"new");
}

// The combo's open list shows its hot item highlighted without the dotted
// focus frame the drop-down list draws.
TEST_F(ComboRoad, TheOpenListDrawsNoFocusFrame) {
  CBxAliasWnd& combo = MakeCombo();
  Add(combo, {"one", "two", "three"});
  SetFocus(combo.GetSafeHwnd());
  Send(combo, CB_SETCURSEL, 1);
  Send(combo, WM_KEYDOWN, VK_F4, 0);
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  ASSERT_EQ(Send(combo, CB_GETCURSEL), 1);
  HWND drop = Control<BWCombo10>(combo).ListWindow().GetSafeHwnd();
  const int line = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
  RECT client{};
  GetClientRect(drop, &client);
  HDC dc = GetDC(drop);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  for (POINT corner : {POINT{1, 1 + line}, POINT{client.right - 2, 1 + line}, POINT{1, 2 * line},
                       POINT{client.right - 2, 2 * line}}) {
    EXPECT_EQ(GetPixel(dc, corner.x, corner.y), highlight) << corner.x << ", " << corner.y;
  }
  ReleaseDC(drop, dc);
}

// A change of the input language reaches the text library.
TEST_F(ComboRoad, LanguageChangesReachTheTextLibrary) {
  const BYTE charset = TexGetInputCharset();
  const LPARAM layout = TexGetInputLayout();
  guard_.AtEnd([charset, layout] { TexInputLanguageChanged(charset, layout); });
  CBxAliasWnd& combo = MakeCombo();
  EXPECT_EQ(Send(combo, WM_INPUTLANGCHANGE, SHIFTJIS_CHARSET, 0x04110411), 0);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), 0x04110411);
}

// Up and Down on the open list select the item stepped to, telling the
// item stepped from: the one the mouse had made hot.
TEST_F(ComboRoad, SteppingFromAHoveredItemTellsThatItem) {
  CBxAliasWnd& combo = MakeCombo();
  HWND hwnd = combo.GetSafeHwnd();
  Add(combo, {"a0", "a1", "a2", "a3"});
  Send(combo, WM_KEYDOWN, VK_F4, 0);
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  HWND drop = Control<BWCombo10>(combo).ListWindow().GetSafeHwnd();
  const int line = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, 0));
  POINT p{5, 1 + 2 * line + 2};
  ClientToScreen(drop, &p);
  ScreenToClient(hwnd, &p);
  const LPARAM onItem = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  Send(combo, WM_MOUSEMOVE, 0, onItem);
  Send(combo, WM_MOUSEMOVE, 0, onItem);
  ASSERT_EQ(Send(combo, CB_GETCURSEL), 2);
  dialog_.events.clear();
  Send(combo, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Events(), (Seen{{2, {3, 4}}}));
  dialog_.events.clear();
  Send(combo, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Events(), (Seen{{2, {4, 3}}}));
  EXPECT_EQ(combo.GetComboText().str(), u"a2");
}

// A right click on the text opens the edit menu at the click; one on the
// drop button opens none.
TEST_F(ComboRoad, ARightClickOnTheTextOpensTheMenuAndOneOnTheButtonNone) {
  CBxAliasWnd& combo = MakeCombo({10, 10, 150, 32});
  HWND hwnd = combo.GetSafeHwnd();
  SetFocus(hwnd);
  std::vector<POINT> shown;
  BwSetPopupMenuResponder([&](HMENU, POINT at) {
    shown.push_back(at);
    return 0u;
  });
  RECT client{};
  GetClientRect(hwnd, &client);
  Send(combo, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.right - 6, 8));
  Send(combo, WM_RBUTTONUP, 0, MAKELPARAM(client.right - 6, 8));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  Send(combo, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 8));
  Send(combo, WM_RBUTTONUP, 0, MAKELPARAM(10, 8));
  ASSERT_EQ(shown.size(), 1u);
  POINT click{10, 8};
  ClientToScreen(hwnd, &click);
  EXPECT_EQ(shown[0].x, click.x);
  EXPECT_EQ(shown[0].y, click.y);
}

}  // namespace
