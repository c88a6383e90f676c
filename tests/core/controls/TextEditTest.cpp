// The built-in text edit around its editor: a text held until the window
// exists, the window text, Enter and the arrows before the dialog sees
// them, the selection on tabbing in, typing and its events.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BWEditText10.h"
#include "BWEditValue10.h"
#include "ControlRegistry.h"
#include "ControlRoad.h"
#include "bwtex/TexInputLanguage.h"
#include "win/Clipboard.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/Notify.h"
#include "win/SystemInfo.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

class TextEdit : public ControlRoadTest {
 protected:
  BWEditText10& Edit(CBxAliasWnd& wrapper) { return Control<BWEditText10>(wrapper); }
  static std::u16string TextOf(CBxAliasWnd& wrapper) {
    CString text;
    wrapper.GetProperty(9, VT_BSTR, &text);
    return text.str();
  }
  static BOOL PreTranslateKey(BWEditText10& edit, UINT key) {
    MSG msg{};
    msg.hwnd = edit.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    return edit.PreTranslateMessage(&msg);
  }
  size_t Count(DISPID id) const {
    size_t count = 0;
    for (const auto& e : dialog_.events) count += e.dispid == id ? 1 : 0;
    return count;
  }
};

TEST_F(TextEdit, ATextSetBeforeTheWindowReadsBackAndReachesTheEditorAtTheFirstPaint) {
  BWEditText10 edit;
  edit.SetText(u"早い");
  EXPECT_EQ(std::u16string(edit.Text().str()), u"早い");
  EXPECT_EQ(edit.Engine().GetText(), u"");
  ASSERT_TRUE(edit.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24,
                            dialog_.GetSafeHwnd(), 0));
  EXPECT_EQ(std::u16string(edit.Text().str()), u"早い");
  UpdateWindow(edit.GetSafeHwnd());
  EXPECT_EQ(edit.Engine().GetText(), u"早い");
  edit.DestroyWindow();
}

TEST_F(TextEdit, WindowTextAnswersTheUnitsCopiedPlusOne) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  wrapper.SetEditTextDirect(u"abc");
  HWND hwnd = wrapper.GetSafeHwnd();
  char16_t text[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 1);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(text[1], u'x');
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"ab");
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(TextEdit, EnterBreaksOnlyAMultiLineTextAndTheArrowsLeaveASingleLineOne) {
  CBxAliasWnd& single = Make(u"BWEditText10", 21, {10, 10, 110, 34});
  CBxAliasWnd& multi = Make(u"BWEditText10", 22, {10, 40, 110, 100});
  multi.SetProperty(1, VT_BOOL, TRUE);
  single.SetEditTextDirect(u"ab");
  multi.SetEditTextDirect(u"ab");

  // A single line leaves Enter to the dialog (its default button).
  EXPECT_FALSE(PreTranslateKey(Edit(single), VK_RETURN));
  EXPECT_EQ(TextOf(single), u"ab");
  // A multi-line one breaks the line, fires KeyDown and the change event,
  // and keeps the key from the dialog.
  dialog_.events.clear();
  EXPECT_TRUE(PreTranslateKey(Edit(multi), VK_RETURN));
  EXPECT_EQ(TextOf(multi), u"ab\r\n");
  EXPECT_EQ(Count(DISPID_KEYDOWN), 1u);
  EXPECT_EQ(Count(1), 1u);

  // Up and Down in a single line are the dialog's, to move the focus.
  EXPECT_FALSE(PreTranslateKey(Edit(single), VK_DOWN));
  EXPECT_EQ(SendMessageW(single.GetSafeHwnd(), WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
  EXPECT_FALSE(PreTranslateKey(Edit(multi), VK_DOWN));
  EXPECT_EQ(SendMessageW(multi.GetSafeHwnd(), WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_WANTARROWS);
}

TEST_F(TextEdit, TabbingInSelectsTheWholeTextAndClickingInDoesNot) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  wrapper.SetEditTextDirect(u"whole");
  HWND hwnd = wrapper.GetSafeHwnd();
  SetFocus(hwnd);
  EXPECT_EQ(Edit(wrapper).Engine().GetSelectedText(), u"whole");
  EXPECT_EQ(Count(3), 1u);  // a selection began
  SetFocus(dialog_.GetSafeHwnd());
  EXPECT_FALSE(Edit(wrapper).Engine().HasSelection());
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_FALSE(Edit(wrapper).Engine().HasSelection());
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
}

TEST_F(TextEdit, TypedCharactersChangeTheTextAndTellTheDialog) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  HWND hwnd = wrapper.GetSafeHwnd();
  wrapper.SetProperty(5, VT_BSTR, u"x");
  SetFocus(hwnd);
  dialog_.events.clear();
  SendMessageW(hwnd, WM_CHAR, 'a', 0);
  SendMessageW(hwnd, WM_CHAR, 'x', 0);  // forbidden
  SendMessageW(hwnd, WM_CHAR, 'b', 0);
  EXPECT_EQ(TextOf(wrapper), u"ab");
  EXPECT_EQ(Count(1), 2u);
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_VALUECHANGE), 2u);
  SendMessageW(hwnd, WM_CHAR, 26, 0);  // Ctrl+Z
  EXPECT_EQ(TextOf(wrapper), u"");
  EXPECT_TRUE(Edit(wrapper).Engine().IsModified());
}

// The input method's characters pass through the text library's code:
// under the Japanese input language a code page 932 pair is its character,
// a pair the code page leaves out types nothing; under another language
// the value is the UTF-16 unit itself.
TEST_F(TextEdit, InputMethodCharactersTypeTheTextLibrarysCode) {
  constexpr UINT kImeChar = 0x0286;
  const BYTE charset = TexGetInputCharset();
  const LPARAM layout = TexGetInputLayout();
  guard_.AtEnd([charset, layout] { TexInputLanguageChanged(charset, layout); });
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  HWND hwnd = wrapper.GetSafeHwnd();
  SetFocus(hwnd);
  SendMessageW(hwnd, WM_INPUTLANGCHANGE, SHIFTJIS_CHARSET, 0x04110411);
  SendMessageW(hwnd, kImeChar, 0x8ABF, 0);  // 漢
  SendMessageW(hwnd, kImeChar, 0x8540, 0);  // no character
  SendMessageW(hwnd, WM_CHAR, 0x9AD8, 0);   // typed: the unit itself, 高
  SendMessageW(hwnd, WM_INPUTLANGCHANGE, ANSI_CHARSET, 0x04090409);
  SendMessageW(hwnd, kImeChar, 0x5B57, 0);  // 字
  EXPECT_EQ(TextOf(wrapper), u"漢高字");
}

}  // namespace

namespace {

// A parent that keeps the kana readings its text edit reports.
class KanaParent : public CWnd {
 public:
  std::vector<std::optional<std::u16string>> readings;
  bool wrongRecord = false;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      const auto* record = reinterpret_cast<const BxKanaNotify*>(lParam);
      if (record->code != kBxKanaNotifyCode || record->id != wParam || !record->window) {
        wrongRecord = true;
      }
      if (record->text) {
        readings.emplace_back(record->text);
      } else {
        readings.emplace_back(std::nullopt);
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(TextEdit, KanaReadingsReachTheParentForTypingConversionsAndAnEmptiedText) {
  guard_.Reset([] { BwZemaReset(); });
  KanaParent parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
  BWEditText10 edit;
  ASSERT_TRUE(edit.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24,
                            parent.GetSafeHwnd(), 9));
  HWND hwnd = edit.GetSafeHwnd();
  SendMessageW(hwnd, WM_CHAR, 'q', 0);  // before kana is on: nothing
  edit.StockPart().SetProperty(11, VT_BOOL, TRUE);
  SendMessageW(hwnd, WM_CHAR, 'k', 0);
  BwZemaQueueResult(hwnd, u"漢字", 2);
  controltest::Pump();
  ASSERT_EQ(edit.Engine().GetText(), u"qk漢字");
  edit.Engine().SelectAll();
  SendMessageW(hwnd, WM_CHAR, 8, 0);
  const std::vector<std::optional<std::u16string>> expected = {u"k", u"漢字", std::nullopt};
  EXPECT_EQ(parent.readings, expected);
  EXPECT_FALSE(parent.wrongRecord);
  edit.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace

namespace {

// The edit menu as the user sees it: which of its commands are enabled,
// and the one the user picks.
class TextEditMenu : public TextEdit {
 protected:
  void SetUp() override {
    TextEdit::SetUp();
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] {
      AfxSetResourceHandle(kept);
      BwSetPopupMenuResponder(nullptr);
    });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    BwSetPopupMenuResponder([this](HMENU popup, POINT at) {
      ++shown;
      shownAt = at;
      enabled.clear();
      for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        if (id != 0 && !(state & MF_GRAYED)) enabled.push_back(id);
      }
      return choice;
    });
  }
  // The right button as the window layer delivers it: the button, then
  // the context menu at the screen point.
  void RightClick(HWND hwnd, POINT client) {
    SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(client.x, client.y));
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                 MAKELPARAM(screen.x, screen.y));
  }

  int shown = 0;
  POINT shownAt{};
  std::vector<UINT> enabled;
  UINT choice = 0;
};

TEST_F(TextEditMenu, TheRightButtonShowsTheEditMenuOnlyWhenItIsEnabled) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  HWND hwnd = wrapper.GetSafeHwnd();
  wrapper.SetEditTextDirect(u"menu");
  RightClick(hwnd, POINT{20, 8});
  EXPECT_EQ(GetFocus(), hwnd);
  ASSERT_EQ(shown, 1);
  POINT screen{20, 8};
  ClientToScreen(hwnd, &screen);
  EXPECT_EQ(shownAt.x, screen.x);
  EXPECT_EQ(shownAt.y, screen.y);
  // Focused by the button: the whole text selected, nothing to undo.
  EXPECT_EQ(enabled, (std::vector<UINT>{32002, 32003, 32005}));

  // From the keyboard (-1) the menu stands at the window's centre.
  RECT window{};
  GetWindowRect(hwnd, &window);
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  ASSERT_EQ(shown, 2);
  EXPECT_EQ(shownAt.x, (window.left + window.right) / 2);
  EXPECT_EQ(shownAt.y, (window.top + window.bottom) / 2);

  wrapper.SetProperty(8, VT_BOOL, FALSE);
  RightClick(hwnd, POINT{20, 8});
  EXPECT_EQ(shown, 2);
}

TEST_F(TextEditMenu, APasswordGreysCutAndCopyButLeavesDelete) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  HWND hwnd = wrapper.GetSafeHwnd();
  wrapper.SetEditTextDirect(u"secret");
  wrapper.SetEditPasswordCharDirect(u'*');
  SetFocus(hwnd);  // selects the whole text
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(enabled, std::vector<UINT>{32005});
  // Delete removes the selection and tells the dialog.
  dialog_.events.clear();
  choice = 32005;
  SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
  EXPECT_EQ(TextOf(wrapper), u"");
  EXPECT_EQ(Count(1), 1u);
}

// Each command of the menu does its edit; the ones that change the text
// tell the dialog once.
TEST_F(TextEditMenu, EachCommandDoesItsEdit) {
  guard_.Reset([] {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  });
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  HWND hwnd = wrapper.GetSafeHwnd();
  SetFocus(hwnd);
  for (char16_t c : std::u16string(u"abc")) SendMessageW(hwnd, WM_CHAR, c, 0);
  struct Step {
    UINT command;
    std::u16string text;
    size_t changes;
  };
  const std::vector<Step> steps = {
      {32001, u"", 1},                         // undo the typing
      {32006, u"", 0},                         // select all of nothing: nothing
      {32001, u"abc", 1},                      // undo the undo's deletion
      {32006, u"abc", 0},                      // select all
      {32003, u"abc", 0},                      // copy, the selection dropped
      {32004, u"abcabc", 1},                   // paste at the caret
      {32006, u"abcabc", 0}, {32002, u"", 1},  // cut
      {32004, u"abcabc", 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    dialog_.events.clear();
    choice = step.command;
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), -1);
    EXPECT_EQ(TextOf(wrapper), step.text);
    EXPECT_EQ(Count(1), step.changes);
  }
  // A command with a control or a code is not the menu's.
  wrapper.SetEditTextDirect(u"x");
  Edit(wrapper).Engine().SelectAll();
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(32005, 1), 0);
  SendMessageW(hwnd, WM_COMMAND, 32005, reinterpret_cast<LPARAM>(hwnd));
  EXPECT_EQ(TextOf(wrapper), u"x");
}

TEST_F(TextEdit, TheWheelScrollsOnlyAReadOnlyText) {
  guard_.Reset([] { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0); });
  CBxAliasWnd& wrapper = Make(u"BWEditText10", 7, {10, 10, 210, 60});
  HWND hwnd = wrapper.GetSafeHwnd();
  wrapper.SetProperty(1, VT_BOOL, TRUE);
  std::u16string text;
  for (int i = 0; i < 30; ++i) text += u"line\r\n";
  wrapper.SetEditTextDirect(text.c_str());
  const auto top = [&] { return Edit(wrapper).Engine().GetTopLine(); };
  const WPARAM back = MAKEWPARAM(0, static_cast<WORD>(-120));
  const WPARAM forward = MAKEWPARAM(0, 120);
  // An editable text leaves the wheel alone.
  const int editableTop = top();
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, back, 0), 0);
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, forward, 0), 0);
  EXPECT_EQ(top(), editableTop);
  wrapper.SetEditModeA(TRUE);
  SendMessageW(hwnd, WM_VSCROLL, SB_TOP, 0);
  ASSERT_EQ(top(), 0);
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 2, nullptr, 0));
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, back, 0), 1);
  EXPECT_EQ(top(), 2);
  SendMessageW(hwnd, WM_MOUSEWHEEL, back, 0);
  EXPECT_EQ(top(), 4);
  SendMessageW(hwnd, WM_MOUSEWHEEL, forward, 0);
  EXPECT_EQ(top(), 2);
  // -1: a page per notch.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, static_cast<UINT>(-1), nullptr, 0));
  const int page = Edit(wrapper).Engine().TextRect().bottom / Edit(wrapper).Engine().LineHeight();
  SendMessageW(hwnd, WM_MOUSEWHEEL, back, 0);
  EXPECT_GT(top(), 3);
  EXPECT_LE(top(), 2 + page);
}

TEST_F(TextEdit, ASwitchedInputLanguageReachesTheTextLibrary) {
  guard_.Reset([] { TexInputLanguageChanged(DEFAULT_CHARSET, 0); });
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  SendMessageW(wrapper.GetSafeHwnd(), WM_INPUTLANGCHANGE, SHIFTJIS_CHARSET, 0x04110411);
  EXPECT_EQ(TexGetInputCharset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(TexGetInputLayout(), 0x04110411);
}

// Controls attached to windows that already exist set themselves up as at
// creation.
TEST_F(TextEdit, AttachedToAnExistingWindowTheFieldsSetThemselvesUp) {
  guard_.Reset([] { BwZemaReset(); });
  const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
  const auto window = [&](DWORD style) {
    return CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD | WS_VISIBLE | style, 10, 10, 120, 30,
                           dialog_.GetSafeHwnd(), nullptr, nullptr, nullptr);
  };
  BWEditText10 text;
  HWND textWindow = window(0);
  ASSERT_TRUE(text.SubclassWindow(textWindow));
  EXPECT_EQ(text.Engine().TextRect().right, 118);
  EXPECT_EQ(text.Engine().TextRect().bottom, 28);
  text.SetText(u"attached");
  EXPECT_EQ(std::u16string(text.Text().str()), u"attached");

  BWEditValue10 value;
  HWND valueWindow = window(WS_DISABLED);
  ASSERT_TRUE(value.SubclassWindow(valueWindow));
  EXPECT_TRUE(BwZemaIsDetached(valueWindow));
  EXPECT_EQ(value.Spin().State() & kSpinEnabled, 0);
  BWEditValue10 enabled;
  HWND enabledWindow = window(0);
  ASSERT_TRUE(enabled.SubclassWindow(enabledWindow));
  EXPECT_NE(enabled.Spin().State() & kSpinEnabled, 0);
  text.DestroyWindow();
  value.DestroyWindow();
  enabled.DestroyWindow();
}

// The persisted form: after the version and the stock properties the
// settings in their order, the texts as blocks of UTF-16 units.
TEST_F(TextEdit, SettingsPersistInTheirOrderAndLoadThroughTheEditor) {
  CBxAliasWnd& fresh = Make(u"BWEditText10", 61, {10, 10, 110, 34});
  CArchive defaults;
  CArchivePropExchange storeDefaults(defaults);
  Edit(fresh).StockPart().DoPropExchange(&storeDefaults);
  const std::vector<BYTE>& bytes = defaults.Stored();
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4),
            (std::vector<BYTE>{0x02, 0x00, 0x01, 0x00}));
  const std::vector<BYTE> tail = {1, 0, 0, 0,   // Ambient
                                  0, 0, 0, 0,   // EnabledKana
                                  1, 0, 0, 0,   // EnabledMenu
                                  1, 0, 0, 0,   // EnabledMousePointer
                                  0, 0, 0, 0,   // MultiLine
                                  1, 0,         // BorderStyle
                                  0, 0,         // ScrollBars
                                  0, 4, 0, 0,   // MaxLength 1024
                                  0, 0, 0, 0,   // Text
                                  0, 0, 0, 0,   // PermitString
                                  0, 0, 0, 0};  // ForbidString
  EXPECT_EQ(std::vector<BYTE>(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

  // A configured field stores what it holds; another loads it.
  CBxAliasWnd& source = Make(u"BWEditText10", 62, {10, 40, 110, 100});
  source.SetProperty(1, VT_BOOL, TRUE);
  source.SetProperty(2, VT_I4, 50);
  source.SetProperty(3, VT_I2, 2);
  source.SetProperty(12, VT_I2, 2);
  source.SetProperty(4, VT_BSTR, u"行12ab");
  source.SetProperty(5, VT_BSTR, u"b");
  source.SetProperty(8, VT_BOOL, FALSE);
  source.SetProperty(11, VT_BOOL, TRUE);
  source.SetEditTextDirect(u"行1\r\n行2");
  CArchive out;
  CArchivePropExchange store(out);
  Edit(source).StockPart().DoPropExchange(&store);

  CBxAliasWnd& target = Make(u"BWEditText10", 63, {10, 110, 110, 170});
  CArchive in(out.Stored());
  ASSERT_EQ(Edit(target).StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(target.GetProperty(1, VT_BOOL), TRUE);
  EXPECT_EQ(target.GetProperty(2, VT_I4), 50);
  EXPECT_EQ(target.GetProperty(3, VT_I2), 2);
  EXPECT_EQ(target.GetProperty(12, VT_I2), 2);
  EXPECT_EQ(target.GetProperty(8, VT_BOOL), FALSE);
  EXPECT_EQ(target.GetProperty(11, VT_BOOL), TRUE);
  EXPECT_EQ(TextOf(target), u"行1\r\n行2");
  CString permitted;
  target.GetProperty(4, VT_BSTR, &permitted);
  EXPECT_EQ(std::u16string(permitted.str()), u"行12ab");
  // The loaded lists filter typing; the text reaches the editor at the
  // next paint.
  UpdateWindow(target.GetSafeHwnd());
  EXPECT_EQ(Edit(target).Engine().GetLineCount(), 2);
  SetFocus(target.GetSafeHwnd());
  SendMessageW(target.GetSafeHwnd(), WM_CHAR, 'b', 0);
  SendMessageW(target.GetSafeHwnd(), WM_CHAR, 'c', 0);
  SendMessageW(target.GetSafeHwnd(), WM_CHAR, 'a', 0);
  EXPECT_EQ(TextOf(target), u"a");

  // Data of another version changes nothing.
  std::vector<BYTE> other = out.Stored();
  other[0] = 0x03;
  CBxAliasWnd& untouched = Make(u"BWEditText10", 64, {120, 10, 220, 34});
  CArchive otherIn(other);
  Edit(untouched).StockPart().LoadProperties(otherIn);
  EXPECT_EQ(untouched.GetProperty(2, VT_I4), 1024);
  EXPECT_EQ(TextOf(untouched), u"");
}

TEST_F(TextEdit, TheSmallestTrackingSizeHoldsFiveAverageCharacters) {
  CBxAliasWnd& wrapper = Make(u"BWEditText10");
  MINMAXINFO info{};
  SendMessageW(wrapper.GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const LONG units = GetDialogBaseUnits();
  EXPECT_EQ(info.ptMinTrackSize.x, 5 * LOWORD(units) + 4);
  EXPECT_EQ(info.ptMinTrackSize.y, HIWORD(units) + 4);
}

// The parent of a kana-reading edit hears the input method's readings:
// full-width letters made half-width, at most 129 units, and after a
// select-all the emptied text before the new reading.
TEST_F(TextEdit, ConversionsReportTheirReadings) {
  guard_.Reset([] { BwZemaReset(); });
  KanaParent parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
  BWEditText10 edit;
  ASSERT_TRUE(edit.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 24,
                            parent.GetSafeHwnd(), 9));
  HWND hwnd = edit.GetSafeHwnd();
  edit.StockPart().SetProperty(11, VT_BOOL, TRUE);
  SetFocus(hwnd);
  BwZemaQueueResult(hwnd, u"漢字", 2, {}, u"かんじＡ１");
  controltest::Pump();
  ASSERT_EQ(edit.Engine().GetText(), u"漢字");
  BwZemaQueueResult(hwnd, u"字", 1, {}, std::u16string(200, u'じ'));
  controltest::Pump();
  edit.Engine().SelectAll();
  BwZemaQueueResult(hwnd, u"仮名", 2, {}, u"かな");
  controltest::Pump();
  EXPECT_EQ(edit.Engine().GetText(), u"仮名");
  const std::vector<std::optional<std::u16string>> expected = {
      u"かんじA1", std::u16string(129, u'じ'), std::nullopt, u"かな"};
  EXPECT_EQ(parent.readings, expected);
  // Without a reading the result is its own reading.
  parent.readings.clear();
  BwZemaQueueResult(hwnd, u"ｶﾅ", 2);
  controltest::Pump();
  EXPECT_EQ(parent.readings, (std::vector<std::optional<std::u16string>>{u"ｶﾅ"}));
  EXPECT_FALSE(parent.wrongRecord);
  edit.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
