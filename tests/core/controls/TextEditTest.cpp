// The built-in text edit around its editor: a text held until the window
// exists, the window text, Enter and the arrows before the dialog sees
// them, the selection on tabbing in, typing and its events.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BWEditText10.h"
#include "ControlRoad.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Notify.h"
#include "zemalib/Zema.h"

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
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, 0));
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
