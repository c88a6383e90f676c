// The standard combo as a dialog holds it: an edit over an always visible
// list that follows what is typed, driven through fed keys and clicks, its
// events reaching the dialog and its values read back through the wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AliasWnd.h"
#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "ControlTestSupport.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwtex/TexInputLanguage.h"
#include "com/Accessible.h"
#include "win/Caret.h"
#include "win/Clipboard.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::CEventParent;

// A dialog whose font is one 16 pixels high.
class CFontDialog : public CEventParent {
 public:
  HFONT font = nullptr;
  std::function<void(UINT, LPARAM)> onMessage;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (onMessage) onMessage(message, lParam);
    if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font);
    return CEventParent::WindowProc(message, wParam, lParam);
  }
};

class StandardCombo : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.Reset([] {
      BwClearWinEventLog();
      BwSetPopupMenuResponder(nullptr);
      BwZemaReset();
    });
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    font_ = FontOfTextHeight(16);
    ASSERT_TRUE(font_);
    dialog_.font = font_;
    ASSERT_TRUE(
        dialog_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
  }
  void TearDown() override {
    wrappers_.clear();
    dialog_.DestroyWindow();
    guard_.Release();
    DeleteObject(font_);
  }

  // The dialog font whose text metrics give the height asked for.
  static HFONT FontOfTextHeight(int height) {
    HDC dc = GetDC(nullptr);
    HFONT found = nullptr;
    for (int asked = height - 4; asked <= height + 4 && !found; ++asked) {
      HFONT font =
          CreateFontW(asked, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"");
      HGDIOBJ before = SelectObject(dc, font);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, before);
      if (metrics.tmHeight == height) {
        found = font;
      } else {
        DeleteObject(font);
      }
    }
    ReleaseDC(nullptr, dc);
    return found;
  }
  // The accessibility library of the build, as a screen reader finds it.
  void UseAccessibilityLibrary() {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
      ResetAccessibilityState();
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    ResetAccessibilityState();
  }
  // The object a screen reader is given for a window (one reference).
  static IAccessible* ClientObject(HWND window) {
    const LRESULT answer = SendMessageW(window, WM_GETOBJECT, 0, OBJID_CLIENT);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    IAccessible* object = nullptr;
    if (answer <= 0 || !take ||
        FAILED(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object))))
      return nullptr;
    return object;
  }
  CBxAliasWnd& Make(RECT rect = {10, 10, 160, 110}, UINT id = 7) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = u"BWStandardCombo10";
    item.style = WS_VISIBLE | WS_TABSTOP;
    std::unique_ptr<CBxBuiltInCtrl> built;
    HWND hwnd = BxCreateDialogItem(item, dialog_.m_hWnd, id, rect, &built);
    EXPECT_TRUE(hwnd);
    // The dialog gives each item its font.
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), 0);
    auto wrapper = std::make_unique<CBxAliasWnd>();
    EXPECT_TRUE(wrapper->BindControlWindow(hwnd));
    wrappers_.push_back(std::move(wrapper));
    return *wrappers_.back();
  }
  static BWStandardCombo10& Combo(CBxAliasWnd& wrapper) {
    IBxCtrl* part = FindNativeControl(wrapper.GetSafeHwnd());
    EXPECT_TRUE(part);
    return *dynamic_cast<BWStandardCombo10*>(part->Control());
  }
  static HWND List(CBxAliasWnd& wrapper) { return GetDlgItem(wrapper.GetSafeHwnd(), 1); }
  // Fills the list as a dialog does: each entry a text pointer.
  void Fill(CBxAliasWnd& wrapper, std::vector<std::u16string> texts) {
    for (std::u16string& text : texts) {
      entries_.push_back(std::make_unique<std::u16string>(std::move(text)));
      SendMessageW(List(wrapper), LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(entries_.back()->c_str()));
    }
  }
  static std::vector<std::u16string> Entries(CBxAliasWnd& wrapper) {
    std::vector<std::u16string> texts;
    HWND list = List(wrapper);
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      texts.emplace_back(reinterpret_cast<const char16_t*>(
          SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    }
    return texts;
  }
  // Delivers what is queued as the message loop does, keys made characters.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    Pump();
  }
  static void Type(std::u16string_view text) {
    for (char16_t c : text) {
      const SHORT scan = VkKeyScanW(c);
      ASSERT_NE(scan, -1);
      if (scan & 0x100) BwFeedKey(VK_SHIFT, true);
      Key(static_cast<BYTE>(scan & 0xFF));
      if (scan & 0x100) BwFeedKey(VK_SHIFT, false);
    }
  }
  // Clicks the entry's line in the list.
  static void ClickEntry(CBxAliasWnd& wrapper, int index) {
    HWND list = List(wrapper);
    RECT line{};
    ASSERT_EQ(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&line)),
              LB_OKAY);
    POINT at{line.left + 5, line.top + 3};
    ClientToScreen(list, &at);
    BwFeedClick(at.x, at.y);
    Pump();
  }
  static LRESULT TopIndex(CBxAliasWnd& wrapper) {
    return SendMessageW(List(wrapper), LB_GETTOPINDEX, 0, 0);
  }
  static LRESULT Selection(CBxAliasWnd& wrapper) {
    return SendMessageW(List(wrapper), LB_GETCURSEL, 0, 0);
  }
  // The events of one kind the dialog heard, with their arguments.
  std::vector<std::vector<LONG>> Events(DISPID id) const {
    std::vector<std::vector<LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid == id) seen.push_back(e.args);
    }
    return seen;
  }
  static std::u16string Text(CBxAliasWnd& wrapper) {
    CString text;
    wrapper.GetProperty(-517, VT_BSTR, &text);
    return std::u16string(text.str());
  }

  testsupport::ProcessStateGuard guard_;
  HFONT font_ = nullptr;
  CFontDialog dialog_;
  std::vector<std::unique_ptr<CBxAliasWnd>> wrappers_;
  std::vector<std::unique_ptr<std::u16string>> entries_;
};

// A create height of 100 with a text height of 16: five lines, a window 92
// high, the edit part 24 high and the list from 24 to 92.
TEST_F(StandardCombo, TheWindowHoldsAWholeNumberOfLines) {
  struct Case {
    int createHeight, windowHeight;
  };
  const Case cases[] = {{100, 92}, {60, 60}, {59, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.createHeight);
    CBxAliasWnd& combo = Make({10, 10, 160, 10 + c.createHeight});
    RECT window{};
    GetWindowRect(combo.GetSafeHwnd(), &window);
    EXPECT_EQ(window.right - window.left, 150);
    EXPECT_EQ(window.bottom - window.top, c.windowHeight);
    HWND list = List(combo);
    ASSERT_TRUE(list);
    RECT listRect{};
    GetWindowRect(list, &listRect);
    EXPECT_EQ(listRect.top - window.top, 24);
    EXPECT_EQ(listRect.bottom - window.top, c.windowHeight);
    EXPECT_EQ(listRect.right - listRect.left, 150);
    EXPECT_EQ(GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & ~WS_VSCROLL,
              0x50200513u & ~WS_VSCROLL);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 16);
    const RECT edit = Combo(combo).EditRect();
    EXPECT_EQ(edit.right, 150);
    EXPECT_EQ(edit.bottom, 24);
    EXPECT_EQ(GetClassLongPtrW(combo.GetSafeHwnd(), GCL_STYLE), 136);
    EXPECT_EQ(SendMessageW(combo.GetSafeHwnd(), WM_GETDLGCODE, 0, 0), 0x81);
  }
  // Too low for a line: the window keeps the frame's 12 pixels and the list
  // has no height rather than a negative one.
  CBxAliasWnd& flat = Make({10, 10, 160, 20});
  RECT window{};
  GetWindowRect(flat.GetSafeHwnd(), &window);
  EXPECT_EQ(window.bottom - window.top, 12);
  RECT listRect{};
  GetWindowRect(List(flat), &listRect);
  EXPECT_EQ(listRect.bottom - listRect.top, 0);
}

// Typing a and b makes the first entry in list order beginning with lower
// case "ab" the top entry, unselected; a letter beginning no entry scrolls
// back to the first. Each typed character is event 1.
TEST_F(StandardCombo, TypingScrollsTheListToTheFirstEntryBeginningWithTheText) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"q1", u"q2", u"Abc", u"q3", u"abd", u"ab", u"z1", u"z2", u"z3", u"z4"});
  SetFocus(combo.GetSafeHwnd());
  Type(u"a");
  EXPECT_EQ(TopIndex(combo), 4);
  Type(u"b");
  EXPECT_EQ(TopIndex(combo), 4);
  EXPECT_EQ(Selection(combo), LB_ERR);
  EXPECT_EQ(Text(combo), u"ab");
  Type(u"x");
  EXPECT_EQ(TopIndex(combo), 0);
  EXPECT_EQ(Events(1).size(), 3u);
  EXPECT_TRUE(Events(2).empty());
}

// Choosing an entry copies it into the edit, selected; choosing it again
// fires nothing; typing clears the selection (event 1) and the next choice
// reports 0 as the previous one.
TEST_F(StandardCombo, ChoosingEntriesReportsEachChangeOnce) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"red", u"green", u"blue"});
  ClickEntry(combo, 1);
  EXPECT_EQ(Text(combo), u"green");
  EXPECT_TRUE(Combo(combo).Engine()->HasSelection());
  ClickEntry(combo, 1);
  EXPECT_EQ(Events(2), (std::vector<std::vector<LONG>>{{0, 2}}));
  ClickEntry(combo, 2);
  EXPECT_EQ(Events(2), (std::vector<std::vector<LONG>>{{0, 2}, {2, 3}}));
  SetFocus(combo.GetSafeHwnd());
  Type(u"b");
  EXPECT_EQ(Selection(combo), LB_ERR);
  EXPECT_EQ(Events(1).size(), 1u);
  ClickEntry(combo, 0);
  EXPECT_EQ(Events(2).back(), (std::vector<LONG>{0, 1}));
  EXPECT_EQ(Text(combo), u"red");
}

// The dialogs' wrapper reaches the edit text: a program's text fires
// nothing, a text given as the user's scrolls the list to it as typing does
// and fires event 1; another built-in control takes neither.
TEST_F(StandardCombo, TheWrapperReadsAndWritesTheEditText) {
  CBxAliasWnd& combo = Make();
  Fill(combo,
       {u"q1", u"q2", u"q3", u"red", u"green", u"blue", u"z1", u"z2", u"z3", u"z4", u"z5", u"z6"});
  combo.SetComboText(u"青");
  EXPECT_EQ(combo.GetComboText().str(), u"青");
  EXPECT_EQ(Text(combo), u"青");
  EXPECT_TRUE(Events(1).empty());
  ClickEntry(combo, 1);
  ASSERT_EQ(Selection(combo), 1);
  EXPECT_TRUE(combo.SelectListText(u"re"));
  EXPECT_EQ(combo.GetComboText().str(), u"re");
  EXPECT_EQ(Events(1).size(), 1u);
  EXPECT_EQ(Selection(combo), LB_ERR);
  const std::vector<std::u16string> entries = Entries(combo);
  const auto red = std::find(entries.begin(), entries.end(), u"red");
  ASSERT_NE(red, entries.end());
  ASSERT_GT(red - entries.begin(), 0);
  EXPECT_EQ(TopIndex(combo), red - entries.begin());
  combo.SetEditorTextProp21(u"edited");
  EXPECT_EQ(combo.GetComboText().str(), u"edited");
  EXPECT_EQ(Events(1).size(), 1u);
}

// With the list focused Left and Right move the edit's caret, Up and Down
// the selection, Backspace removes one character and letters are typed.
TEST_F(StandardCombo, TheFocusedListHandsTheEditingKeysToTheEdit) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"one", u"two", u"three"});
  ClickEntry(combo, 0);
  ASSERT_EQ(GetFocus(), List(combo));
  CBxTextEngine& engine = *Combo(combo).Engine();
  engine.SetCaret(0, 3);
  Key(VK_LEFT);
  EXPECT_EQ(engine.CaretOffset(), 2);
  Key(VK_RIGHT);
  EXPECT_EQ(engine.CaretOffset(), 3);
  Key(VK_DOWN);
  EXPECT_EQ(Selection(combo), 1);
  EXPECT_EQ(Text(combo), u"two");
  Key(VK_UP);
  EXPECT_EQ(Selection(combo), 0);
  dialog_.events.clear();
  engine.SetCaret(0, 3);
  Key(VK_BACK);
  EXPECT_EQ(Text(combo), u"on");
  Type(u"x");
  EXPECT_EQ(Text(combo), u"onx");
  EXPECT_EQ(Events(1).size(), 2u);
  EXPECT_EQ(GetFocus(), List(combo));
}

// Shift+F10 opens the edit menu at the edit part's centre; a request at a
// point of the edit part (a right click there) opens it at that point, one
// handed up from the list none: it goes on to the dialog.
TEST_F(StandardCombo, TheEditMenuOpensOverTheEditPartOnly) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"one", u"two"});
  std::vector<POINT> shown;
  BwSetPopupMenuResponder([&](HMENU, POINT at) {
    shown.push_back(at);
    return 0u;
  });
  HWND hwnd = combo.GetSafeHwnd();
  SetFocus(hwnd);
  BwFeedKey(VK_SHIFT, true);
  Key(VK_F10);
  BwFeedKey(VK_SHIFT, false);
  POINT centre{75, 12};
  ClientToScreen(hwnd, &centre);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x, centre.x);
  EXPECT_EQ(shown[0].y, centre.y);
  std::vector<LPARAM> reachedDialog;
  dialog_.onMessage = [&](UINT message, LPARAM lParam) {
    if (message == WM_CONTEXTMENU) reachedDialog.push_back(lParam);
  };
  POINT inList{20, 40};
  ClientToScreen(hwnd, &inList);
  SendMessageW(List(combo), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List(combo)),
               MAKELPARAM(inList.x, inList.y));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(reachedDialog, std::vector<LPARAM>{MAKELPARAM(inList.x, inList.y)});
  POINT inEdit{30, 10};
  ClientToScreen(hwnd, &inEdit);
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(inEdit.x, inEdit.y));
  dialog_.onMessage = nullptr;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(reachedDialog.size(), 1u);
  EXPECT_EQ(shown[1].x, inEdit.x);
  EXPECT_EQ(shown[1].y, inEdit.y);
}

// The menu's items follow the edit state: a password-mode edit with a
// selection and an empty clipboard enables Undo (after a change), Delete
// and Select All only; Delete then changes the text as typing does.
TEST_F(StandardCombo, APasswordEditEnablesDeleteButNotCutOrCopy) {
  CBxAliasWnd& combo = Make();
  HWND hwnd = combo.GetSafeHwnd();
  ASSERT_TRUE(OpenClipboard(hwnd));
  EmptyClipboard();
  CloseClipboard();
  CBxTextEngine& engine = *Combo(combo).Engine();
  engine.SetPasswordChar(u'*');
  SetFocus(hwnd);
  Type(u"abc");
  engine.SetSel(0, 1);
  std::vector<std::pair<UINT, bool>> items;
  BwSetPopupMenuResponder([&](HMENU popup, POINT) {
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id == 0) continue;
      const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
      items.emplace_back(id, !(state & MF_GRAYED));
    }
    return 32005u;
  });
  dialog_.events.clear();
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  const std::vector<std::pair<UINT, bool>> expected = {
      {32001, true}, {32002, false}, {32003, false}, {32004, false}, {32005, true}, {32006, true}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(Text(combo), u"c");
  EXPECT_EQ(Events(1).size(), 1u);
}

// Sort order 2 lists the higher text first, 1 the lower; 0 keeps the order
// the entries came in.
TEST_F(StandardCombo, TheListSortsAsItsOrderSays) {
  struct Case {
    int order;
    std::vector<std::u16string> listed;
  };
  const Case cases[] = {
      {0, {u"b", u"c", u"a", u"B"}}, {1, {u"B", u"a", u"b", u"c"}}, {2, {u"c", u"b", u"a", u"B"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    CBxAliasWnd& combo = Make();
    Combo(combo).List()->SetSortOrder(c.order);
    Fill(combo, {u"b", u"c", u"a", u"B"});
    EXPECT_EQ(Entries(combo), c.listed);
  }
}

// An entry with characters outside code page 932 is drawn whole; its
// accessible name carries its text as the code page holds it.
TEST_F(StandardCombo, EntriesOutsideTheCodePageAreDrawnWholeAndNamedConverted) {
  UseAccessibilityLibrary();
  CBxAliasWnd& plain = Make({10, 10, 160, 110}, 7);
  CBxAliasWnd& wide = Make({200, 10, 350, 110}, 8);
  Fill(plain, {u"Ab"});
  Fill(wide, {u"Ab\u00e9\u0101"});
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "standard_combo_entries.png");
  // The rightmost text ink of the first line.
  const auto lastInk = [&](CBxAliasWnd& combo) {
    HWND list = List(combo);
    LONG last = -1;
    for (LONG x = 0; x < 120; ++x) {
      for (LONG y = 0; y < 16; ++y) {
        const uint32_t p = testsupport::WindowPicturePixel(list, written, x, y);
        if (RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == GetSysColor(COLOR_WINDOWTEXT))
          last = x;
      }
    }
    return last;
  };
  const LONG plainEnd = lastInk(plain);
  ASSERT_GT(plainEnd, 2);
  // Two more characters, each some pixels wide.
  EXPECT_GT(lastInk(wide), plainEnd + 8);

  IAccessible* object = ClientObject(List(wide));
  ASSERT_TRUE(object);
  IAccessible& accessible = *object;
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = 1;
  BSTR name = nullptr;
  ASSERT_EQ(accessible.get_accName(child, &name), S_OK);
  EXPECT_EQ(std::u16string(name), BxCodePageText(u"Ab\u00e9\u0101"));
  EXPECT_NE(std::u16string(name), u"Ab\u00e9\u0101");
  EXPECT_EQ(std::u16string(name).substr(0, 2), u"Ab");
  SysFreeString(name);
  child.lVal = 2;
  EXPECT_EQ(accessible.get_accName(child, &name), E_INVALIDARG);
  EXPECT_EQ(accessible.get_accName(child, nullptr), E_INVALIDARG);
  // The list's parent is the combo's own object.
  IDispatch* parent = nullptr;
  ASSERT_EQ(accessible.get_accParent(&parent), S_OK);
  EXPECT_EQ(CBxAccessible::FromClientObject(parent), &Combo(wide).Accessible());
  parent->Release();
  object->Release();
}

// What screen readers see of the combo: a combo box of two children, the
// edit part a text holding the value, unavailable while disabled.
TEST_F(StandardCombo, TheAccessibleComboShowsItsEditPartAndValue) {
  UseAccessibilityLibrary();
  CBxAliasWnd& combo = Make();
  IAccessible* object = ClientObject(combo.GetSafeHwnd());
  ASSERT_TRUE(object);
  IAccessible& accessible = *object;
  Combo(combo).SetText(u"value");
  LONG count = 0;
  ASSERT_EQ(accessible.get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 2);
  VARIANT self;
  VariantInit(&self);
  VARIANT edit;
  VariantInit(&edit);
  edit.vt = VT_I4;
  edit.lVal = 1;
  VARIANT other = edit;
  other.lVal = 2;
  VARIANT role;
  ASSERT_EQ(accessible.get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_COMBOBOX);
  ASSERT_EQ(accessible.get_accRole(edit, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  EXPECT_EQ(accessible.get_accRole(other, &role), E_INVALIDARG);
  BSTR value = nullptr;
  ASSERT_EQ(accessible.get_accValue(edit, &value), S_OK);
  EXPECT_EQ(std::u16string(value), u"value");
  SysFreeString(value);
  BSTR given = SysAllocString(u"new");
  EXPECT_EQ(accessible.put_accValue(self, given), S_OK);
  SysFreeString(given);
  EXPECT_EQ(Text(combo), u"new");
  VARIANT state;
  EnableWindow(combo.GetSafeHwnd(), FALSE);
  ASSERT_EQ(accessible.get_accState(self, &state), S_OK);
  EXPECT_EQ(state.lVal & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
  EnableWindow(combo.GetSafeHwnd(), TRUE);
  SetFocus(combo.GetSafeHwnd());
  ASSERT_EQ(accessible.get_accState(self, &state), S_OK);
  EXPECT_EQ(state.lVal & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
  VARIANT focus;
  ASSERT_EQ(accessible.get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 1);
  VARIANT first;
  ASSERT_EQ(accessible.accNavigate(NAVDIR_FIRSTCHILD, self, &first), S_OK);
  EXPECT_EQ(first.lVal, 1);
  EXPECT_EQ(accessible.accNavigate(NAVDIR_PREVIOUS, edit, &first), S_FALSE);
  // The children enumerate as the edit part's id, then the list's object,
  // which is also where the edit part leads on to.
  IEnumVARIANT* children = nullptr;
  ASSERT_EQ(accessible.QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children)), S_OK);
  VARIANT got[2];
  ULONG fetched = 0;
  EXPECT_EQ(children->Next(2, got, &fetched), S_OK);
  children->Release();
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].vt, VT_I4);
  EXPECT_EQ(got[0].lVal, 1);
  ASSERT_EQ(got[1].vt, VT_DISPATCH);
  VARIANT next;
  ASSERT_EQ(accessible.accNavigate(NAVDIR_NEXT, edit, &next), S_OK);
  ASSERT_EQ(next.vt, VT_DISPATCH);
  EXPECT_EQ(CBxAccessible::FromClientObject(got[1].pdispVal), &Combo(combo).List()->Accessible());
  EXPECT_EQ(CBxAccessible::FromClientObject(next.pdispVal), &Combo(combo).List()->Accessible());
  VariantClear(&got[1]);
  VariantClear(&next);
  object->Release();
}

// A result of the input method goes into the edit as typing does, also
// when the composition reached the list.
TEST_F(StandardCombo, InputMethodResultsAreTyped) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"\u6f22\u5b57", u"\u6f22\u6570\u5b57"});
  HWND hwnd = combo.GetSafeHwnd();
  SetFocus(hwnd);
  BwZemaQueueResult(hwnd, u"\u6f22", 1);
  Pump();
  EXPECT_EQ(Text(combo), u"\u6f22");
  EXPECT_EQ(Events(1).size(), 1u);
  BwZemaQueueResult(hwnd, u"\u6570", 1);
  SendMessageW(List(combo), kZemaCompositionMessage, 0, kZemaResultStringBit);
  EXPECT_EQ(Text(combo), u"\u6f22\u6570");
  EXPECT_EQ(TopIndex(combo), 0);
  EXPECT_EQ(Events(1).size(), 2u);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
}

// A composition starting in the list hides the edit's caret and places the
// composition window of the combo's input context from the caret: two
// pixels left of it and up by the list's offset and two more.
TEST_F(StandardCombo, ACompositionInTheListIsPlacedFromTheEditCaret) {
  CBxAliasWnd& combo = Make();
  Fill(combo, {u"one"});
  HWND hwnd = combo.GetSafeHwnd();
  SetFocus(hwnd);
  ASSERT_EQ(BwGetCaretWindow(), hwnd);
  ASSERT_TRUE(BwIsCaretShown());
  POINT caret{};
  GetCaretPos(&caret);
  SendMessageW(List(combo), 0x010D, 0, 0);
  EXPECT_FALSE(BwIsCaretShown());
  HZEMACTX context = ZemaGetContext(hwnd);
  ASSERT_TRUE(context);
  ZemaCompositionForm form;
  ASSERT_TRUE(ZemaGetCompositionWindow(context, &form));
  ZemaReleaseContext(hwnd, context);
  EXPECT_EQ(form.style, kZemaFormAtPoint);
  EXPECT_EQ(form.x, caret.x - 2);
  EXPECT_EQ(form.y, caret.y - 24 - 2);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
}

// A change of the input language reaches the text library; the wheel is
// swallowed; a mnemonic selects the whole text.
TEST_F(StandardCombo, LanguageChangesReachTheTextLibrary) {
  const BYTE charset = TexGetInputCharset();
  const LPARAM layout = TexGetInputLayout();
  guard_.AtEnd([charset, layout] { TexInputLanguageChanged(charset, layout); });
  CBxAliasWnd& combo = Make();
  HWND hwnd = combo.GetSafeHwnd();
  EXPECT_EQ(SendMessageW(hwnd, WM_INPUTLANGCHANGE, SHIFTJIS_CHARSET, 0x04110411), 0);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), 0x04110411);
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 1);
  Combo(combo).SetText(u"abc");
  MSG mnemonic{hwnd, WM_SYSCHAR, 'a', 0, 0, {}};
  EXPECT_EQ(FindNativeControl(hwnd)->OnMnemonic(&mnemonic), 0);
  EXPECT_EQ(Combo(combo).Engine()->GetSelectedText(), u"abc");
}

// Road: a dialog with the combo under fed typing, arrows and Enter; the
// events reach the dialog's sink and the value reads back through the
// wrapper. The combo normal, focused and disabled looks like its picture.
TEST_F(StandardCombo, RoadTypingArrowsAndPictures) {
  CBxAliasWnd& normal = Make({10, 10, 130, 110}, 7);
  CBxAliasWnd& focused = Make({140, 10, 260, 110}, 8);
  CBxAliasWnd& disabled = Make({270, 10, 390, 110}, 9);
  for (CBxAliasWnd* combo : {&normal, &focused, &disabled})
    Fill(*combo, {u"apple", u"apricot", u"banana", u"cherry"});
  EnableWindow(disabled.GetSafeHwnd(), FALSE);
  SetFocus(focused.GetSafeHwnd());
  Type(u"ap");
  EXPECT_EQ(Text(focused), u"ap");
  // Down in the edit is for the dialog; in the list it chooses.
  SetFocus(List(focused));
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Text(focused), u"apricot");
  std::vector<controltest::SeenEvent> fromFocused;
  for (const controltest::SeenEvent& e : dialog_.events) {
    if (e.controlId == 8 && (e.dispid == 1 || e.dispid == 2)) fromFocused.push_back(e);
  }
  ASSERT_EQ(fromFocused.size(), 4u);
  EXPECT_EQ(fromFocused[0].dispid, 1);
  EXPECT_EQ(fromFocused[1].dispid, 1);
  EXPECT_EQ(fromFocused[2].args, (std::vector<LONG>{0, 1}));
  EXPECT_EQ(fromFocused[3].args, (std::vector<LONG>{1, 2}));
  // Coming back from outside selects the whole text.
  SetFocus(dialog_.GetSafeHwnd());
  SetFocus(focused.GetSafeHwnd());
  EXPECT_TRUE(Combo(focused).Engine()->HasSelection());
  Combo(normal).SetText(u"cherry");
  Combo(disabled).SetText(u"banana");
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "standard_combo.png");
  testsupport::Picture picture;
  picture.width = 400;
  picture.height = 110;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/standard_combo.png"));
}

}  // namespace
