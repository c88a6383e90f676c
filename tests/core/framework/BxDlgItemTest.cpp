// Windowless dialog items and the dialog's own keyboard interface, driven
// through a dialog made from a template with fed mouse and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BxDialog.h"
#include "ProcessStateGuard.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"
#include "win/Window.h"

namespace {

constexpr UINT kItemsDialog = 4004;
constexpr UINT kComboDialog = 4008;

// Records the commands it gets instead of ending.
class ItemsDialog : public CBxDialog {
 public:
  ItemsDialog() : CBxDialog(kItemsDialog) {}
  std::vector<std::pair<int, int>> commands;  // id, notification

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
      return 0;
    }
    return CBxDialog::WindowProc(message, wParam, lParam);
  }
};

class WindowlessItems : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
    });
    guard_.Reset(BwClearWinEventLog);
    ASSERT_TRUE(dialog_.CreateModelessDialog());
    hwnd_ = dialog_.GetSafeHwnd();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    dialog_.commands.clear();
  }
  void TearDown() override {
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
  }

  // Handles the queued input as the modal loop does.
  void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (dialog_.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  void Press(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    Pump();
  }
  void With(BYTE modifier, BYTE key) {
    BwFeedKey(modifier, true);
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    BwFeedKey(modifier, false);
    Pump();
  }
  // The screen point at the middle of an item.
  POINT Middle(UINT id) {
    RECT r{};
    dialog_.FindItem(id)->GetWindowRect(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(UINT id) {
    const POINT p = Middle(id);
    BwFeedClick(p.x, p.y);
    Pump();
    // Far away and a while later: the next click is no double click.
    BwFeedMouseMove(1, 1);
    Pump();
  }
  LRESULT Check(UINT id) { return dialog_.FindItem(id)->SendMessage(BM_GETCHECK, 0, 0); }
  int FocusedId() {
    CBxDlgItem* item = BxFocusItem();
    return item ? static_cast<int>(item->Id()) : -1;
  }
  int Clicks(int id) {
    int n = 0;
    for (const auto& c : dialog_.commands)
      if (c.first == id && c.second == BN_CLICKED) ++n;
    return n;
  }

  testsupport::ProcessStateGuard guard_;
  ItemsDialog dialog_;
  HWND hwnd_ = nullptr;
};

TEST_F(WindowlessItems, ButtonsAndLabelsHaveNoWindowsButItemsInTemplateOrder) {
  // Only the edit is a child window.
  std::vector<HWND> children;
  for (HWND c = GetWindow(hwnd_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(GetDlgCtrlID(children[0]), 101);
  std::vector<UINT> ids;
  for (CBxDlgItem* item : dialog_.Items()) {
    ids.push_back(item->Id());
    EXPECT_EQ(item->IsWindowless() != FALSE, item->Id() != 101) << item->Id();
  }
  EXPECT_EQ(ids, (std::vector<UINT>{100, 101, 102, 103, 104, 105, 106, 109, 107, 108, 1, 2}));
  // OK, Cancel and Help items get their help ids.
  EXPECT_EQ(dialog_.FindItem(1)->GetContextHelpId(), 0xB95ED581u);
  EXPECT_EQ(dialog_.FindItem(2)->GetContextHelpId(), 0xB95ED582u);
}

TEST_F(WindowlessItems, PushButtonsAnswerTheirDialogCodes) {
  // The focus sits in the edit, so OK shows as the default.
  EXPECT_EQ(FocusedId(), 101);
  EXPECT_EQ(dialog_.FindItem(1)->DlgCode(), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(dialog_.FindItem(108)->DlgCode(), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(dialog_.FindItem(105)->DlgCode(), DLGC_BUTTON | DLGC_RADIOBUTTON);
  EXPECT_EQ(dialog_.FindItem(102)->DlgCode(), DLGC_BUTTON);
  EXPECT_EQ(dialog_.FindItem(100)->DlgCode(), DLGC_STATIC);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(hwnd_, DM_GETDEFID, 0, 0)), 0x534B0001u);
}

TEST_F(WindowlessItems, AnAutoThreeStateBoxCyclesUnderClicks) {
  std::vector<LRESULT> states{Check(104)};
  for (int i = 0; i < 3; ++i) {
    Click(104);
    states.push_back(Check(104));
  }
  EXPECT_EQ(states,
            (std::vector<LRESULT>{BST_UNCHECKED, BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED}));
  EXPECT_EQ(Clicks(104), 3);
  EXPECT_EQ(FocusedId(), 104);
}

TEST_F(WindowlessItems, ClickingAnAutoRadioButtonChecksItAloneInItsGroup) {
  Click(105);
  EXPECT_EQ(Check(105), BST_CHECKED);
  CBxDlgItem* two = dialog_.FindItem(106);
  EXPECT_FALSE(two->Style() & WS_TABSTOP);
  Click(106);
  EXPECT_EQ(Check(105), BST_UNCHECKED);
  EXPECT_EQ(Check(106), BST_CHECKED);
  EXPECT_TRUE(two->Style() & WS_TABSTOP);
  // The one it unchecked is no tab stop any more.
  EXPECT_FALSE(dialog_.FindItem(105)->Style() & WS_TABSTOP);
  // Again: nothing in the group changes, the click is still told.
  dialog_.commands.clear();
  Click(106);
  EXPECT_EQ(Check(105), BST_UNCHECKED);
  EXPECT_EQ(Check(106), BST_CHECKED);
  EXPECT_EQ(Check(107), BST_UNCHECKED);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{106, BN_CLICKED}}));
}

TEST_F(WindowlessItems, PressingMovingOutAndReleasingClicksNothing) {
  const POINT p = Middle(108);
  BwFeedMouseMove(p.x, p.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  Pump();
  EXPECT_TRUE(dialog_.FindItem(108)->SendMessage(BM_GETSTATE, 0, 0) & BST_PUSHED);
  BwFeedMouseMove(p.x + 200, p.y + 200);
  Pump();
  EXPECT_FALSE(dialog_.FindItem(108)->SendMessage(BM_GETSTATE, 0, 0) & BST_PUSHED);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Clicks(108), 0);
  // Back in before the release, it clicks.
  BwFeedMouseMove(p.x, p.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  BwFeedMouseMove(p.x + 200, p.y);
  BwFeedMouseMove(p.x, p.y);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_EQ(Clicks(108), 1);
}

// WM_GETTEXT fills the caller's buffer as a window does: at most
// wParam - 1 characters and a NUL; the answer is the count.
TEST_F(WindowlessItems, GetTextCopiesIntoTheCallersBuffer) {
  struct Case {
    WPARAM size;
    std::u16string text;
  };
  const Case cases[] = {{32, u"&Apple"}, {4, u"&Ap"}, {1, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char16_t buffer[40];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const LRESULT got =
        dialog_.FindItem(102)->SendMessage(WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(got, static_cast<LRESULT>(c.text.size()));
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(buffer[c.size], u'#');  // nothing written past the buffer
  }
  EXPECT_EQ(dialog_.FindItem(102)->SendMessage(WM_GETTEXTLENGTH, 0, 0), 6);
}

// A character outside the basic plane (two UTF-16 units) is copied whole or
// not at all: a buffer that ends between its halves stops before it.
TEST_F(WindowlessItems, GetTextNeverSplitsACharacter) {
  CBxDlgItem* label = dialog_.FindItem(100);
  label->SetWindowText(u"A\U0001F600B");
  struct Case {
    WPARAM size;
    std::u16string text;
  };
  const Case cases[] = {{2, u"A"}, {3, u"A"}, {4, u"A\U0001F600"}, {5, u"A\U0001F600B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const LRESULT got = label->SendMessage(WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(got, static_cast<LRESULT>(c.text.size()));
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
}

// BM_SETCHECK keeps each style's states: values past them become the
// highest one; an auto radio button is a tab stop while checked; a push
// button has no check state.
TEST_F(WindowlessItems, SetCheckKeepsToTheStylesStates) {
  struct Case {
    UINT id;
    WPARAM value;
    LRESULT check;
  };
  const Case cases[] = {
      {102, 5, BST_CHECKED},       {102, 0, BST_UNCHECKED}, {102, 2, BST_CHECKED},
      {104, 7, BST_INDETERMINATE}, {104, 1, BST_CHECKED},   {105, 3, BST_CHECKED},
      {105, 0, BST_UNCHECKED},     {108, 1, BST_UNCHECKED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.value);
    EXPECT_EQ(dialog_.FindItem(c.id)->SendMessage(BM_SETCHECK, c.value, 0), 0);
    EXPECT_EQ(Check(c.id), c.check);
    if (c.id == 105)
      EXPECT_EQ((dialog_.FindItem(105)->Style() & WS_TABSTOP) != 0, c.check == BST_CHECKED);
  }
}

// A new text set through the item tells accessibility clients of the new
// name, naming the item on the dialog window.
TEST_F(WindowlessItems, ANewTextRaisesANameChangeEvent) {
  BwClearWinEventLog();
  dialog_.FindItem(102)->SetWindowText(u"&Pear");
  ASSERT_EQ(BwWinEventLog().size(), 1u);
  const BwWinEvent e = BwWinEventLog()[0];
  EXPECT_EQ(e.event, static_cast<DWORD>(EVENT_OBJECT_NAMECHANGE));
  EXPECT_EQ(e.hwnd, hwnd_);
  EXPECT_EQ(e.idObject, OBJID_CLIENT);
  EXPECT_EQ(e.idChild, 102);
  char16_t text[8] = {};
  EXPECT_EQ(dialog_.FindItem(102)->SendMessage(WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"&Pear");
}

TEST_F(WindowlessItems, ShowingTwiceRaisesOneShowEvent) {
  CBxDlgItem* item = dialog_.FindItem(108);
  BwClearWinEventLog();
  item->ShowWindow(SW_HIDE);
  item->ShowWindow(SW_HIDE);
  item->ShowWindow(SW_SHOW);
  item->ShowWindow(SW_SHOW);
  std::vector<DWORD> events;
  for (const BwWinEvent& e : BwWinEventLog()) {
    EXPECT_EQ(e.idChild, 108);
    events.push_back(e.event);
  }
  EXPECT_EQ(events, (std::vector<DWORD>{EVENT_OBJECT_HIDE, EVENT_OBJECT_SHOW}));
}

// The label draws the character after "&" underlined: the same text
// without the "&" looks different only there.
TEST_F(WindowlessItems, ALabelUnderlinesItsMnemonic) {
  const auto withPrefix = testsupport::WrittenWindowPicture(hwnd_, "label_prefix.png");
  dialog_.FindItem(100)->SetWindowText(u"Label");
  UpdateWindow(hwnd_);
  const auto without = testsupport::WrittenWindowPicture(hwnd_, "label_plain.png");
  EXPECT_GT(testsupport::DifferentPixels(withPrefix, without), 0u);
  RECT r{};
  dialog_.FindItem(100)->GetItemRect(&r);
  // Every difference lies below the middle of the label (the underline).
  const int middle = (r.top + r.bottom) / 2;
  bool aboveDiffers = false;
  for (int y = r.top; y < middle; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (testsupport::WindowPicturePixel(hwnd_, withPrefix, x, y) !=
          testsupport::WindowPicturePixel(hwnd_, without, x, y))
        aboveDiffers = true;
  EXPECT_FALSE(aboveDiffers);
}

TEST_F(WindowlessItems, EnterClicksTheFocusedPushButtonOrTheDefault) {
  // On a push button: that button.
  dialog_.FindItem(108)->SetFocus();
  Press(VK_RETURN);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{108, 0}}));
  // In the edit: the default button.
  dialog_.commands.clear();
  SetFocus(GetDlgItem(hwnd_, 101));
  Press(VK_RETURN);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{IDOK, 0}}));
  // The default disabled: nothing.
  dialog_.commands.clear();
  dialog_.FindItem(IDOK)->EnableWindow(FALSE);
  Press(VK_RETURN);
  EXPECT_TRUE(dialog_.commands.empty());
  // Escape: Cancel.
  Press(VK_ESCAPE);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{IDCANCEL, 0}}));
}

// DM_SETDEFID moves the default look from OK to the new default, and Enter
// in the edit then clicks that one.
TEST_F(WindowlessItems, ANewDefaultIdMovesTheDefaultLookAndEnter) {
  ASSERT_EQ(FocusedId(), 101);
  EXPECT_EQ(SendMessageW(hwnd_, DM_SETDEFID, 108, 0), TRUE);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(hwnd_, DM_GETDEFID, 0, 0)), 0x534B006Cu);
  EXPECT_EQ(dialog_.FindItem(IDOK)->DlgCode(), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(dialog_.FindItem(108)->DlgCode(), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageW(hwnd_, DM_SETDEFID, 108, 0), TRUE);
  Press(VK_RETURN);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{108, 0}}));
}

// WM_NEXTDLGCTL moves to the next or previous tab stop, wrapping, or to the
// window it names.
TEST_F(WindowlessItems, NextDialogControlMovesAmongTheTabStops) {
  ASSERT_EQ(FocusedId(), 101);
  struct Case {
    WPARAM wParam;
    LPARAM lParam;
    int focused;
  };
  HWND edit = GetDlgItem(hwnd_, 101);
  const Case cases[] = {
      {0, 0, 102}, {0, 0, 103}, {1, 0, 102},
      {1, 0, 101}, {1, 0, 2},  // back from the first tab stop: the last
      {0, 0, 101}, {0, 0, 102}, {reinterpret_cast<WPARAM>(edit), TRUE, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wParam << " to " << c.focused);
    EXPECT_EQ(SendMessageW(hwnd_, WM_NEXTDLGCTL, c.wParam, c.lParam), 0);
    EXPECT_EQ(FocusedId(), c.focused);
  }
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(WindowlessItems, MnemonicsFocusAndClick) {
  // A label's letter focuses the control after it.
  dialog_.FindItem(108)->SetFocus();
  With(VK_MENU, 'L');
  EXPECT_EQ(FocusedId(), 101);
  EXPECT_EQ(GetFocus(), GetDlgItem(hwnd_, 101));
  // A letter two check boxes share moves between them, checking neither.
  With(VK_MENU, 'A');
  EXPECT_EQ(FocusedId(), 102);
  With(VK_MENU, 'A');
  EXPECT_EQ(FocusedId(), 103);
  With(VK_MENU, 'A');
  EXPECT_EQ(FocusedId(), 102);
  EXPECT_EQ(Check(102), BST_UNCHECKED);
  EXPECT_EQ(Check(103), BST_UNCHECKED);
  // A letter of one check box alone checks it.
  With(VK_MENU, 'T');
  EXPECT_EQ(FocusedId(), 104);
  EXPECT_EQ(Check(104), BST_INDETERMINATE);
  // A push button's letter clicks it.
  dialog_.commands.clear();
  With(VK_MENU, 'P');
  EXPECT_EQ(Clicks(108), 1);
  // A letter nobody has: a beep, the character taken.
  const unsigned beeps = BwMessageBeepCount();
  With(VK_MENU, 'Z');
  EXPECT_EQ(BwMessageBeepCount(), beeps);  // a top-level dialog leaves it
}

// A message-filter hook may take a mnemonic before the dialog acts on it.
int gDialogFilterCalls = 0;
LRESULT TakingFilter(int code, WPARAM, LPARAM) {
  if (code == MSGF_DIALOGBOX) ++gDialogFilterCalls;
  return 1;
}

TEST_F(WindowlessItems, AMessageFilterHookMayTakeAMnemonic) {
  dialog_.FindItem(102)->SetFocus();
  gDialogFilterCalls = 0;
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, TakingFilter, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  With(VK_MENU, 'T');
  EXPECT_EQ(gDialogFilterCalls, 1);
  EXPECT_EQ(FocusedId(), 102);
  EXPECT_EQ(Check(104), BST_UNCHECKED);
  UnhookWindowsHookEx(hook);
  With(VK_MENU, 'T');
  EXPECT_EQ(FocusedId(), 104);
  EXPECT_EQ(Check(104), BST_INDETERMINATE);
}

// A dialog that is a child window, inside a window that is no framework
// dialog, takes a letter nobody has and beeps.
TEST_F(WindowlessItems, AChildDialogBeepsAtALetterNobodyHas) {
  CWnd parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, 0));
  dialog_.DestroyWindow();
  ASSERT_TRUE(dialog_.CreateFromTemplate(kItemsDialog, parent.GetSafeHwnd()));
  hwnd_ = dialog_.GetSafeHwnd();
  SetWindowLongW(hwnd_, GWL_STYLE, (GetWindowLongW(hwnd_, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  SetParent(hwnd_, parent.GetSafeHwnd());
  ShowWindow(hwnd_, SW_SHOW);
  dialog_.FindItem(102)->SetFocus();
  ASSERT_EQ(GetFocus(), hwnd_);
  const unsigned beeps = BwMessageBeepCount();
  With(VK_MENU, 'Z');
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(FocusedId(), 102);
  // A letter it has still moves the focus.
  With(VK_MENU, 'T');
  EXPECT_EQ(FocusedId(), 104);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  dialog_.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(WindowlessItems, ArrowsMoveInTheGroupAndPassOverLabels) {
  Click(105);
  ASSERT_EQ(FocusedId(), 105);
  Press(VK_DOWN);
  EXPECT_EQ(FocusedId(), 106);
  EXPECT_EQ(Check(106), BST_CHECKED);
  Press(VK_DOWN);  // the label "Note" is passed over
  EXPECT_EQ(FocusedId(), 107);
  EXPECT_EQ(Check(107), BST_CHECKED);
  EXPECT_EQ(Check(106), BST_UNCHECKED);
  Press(VK_DOWN);  // round to the first of the group
  EXPECT_EQ(FocusedId(), 105);
  Press(VK_UP);
  EXPECT_EQ(FocusedId(), 107);
  Press(VK_LEFT);
  EXPECT_EQ(FocusedId(), 106);
}

// Up and Down in a closed combo box open its list instead of moving in the
// group; while it is open, Enter and Escape are the list's.
TEST_F(WindowlessItems, UpAndDownOpenAClosedComboBoxsList) {
  dialog_.DestroyWindow();
  ASSERT_TRUE(dialog_.CreateFromTemplate(kComboDialog, nullptr));
  hwnd_ = dialog_.GetSafeHwnd();
  ShowWindow(hwnd_, SW_SHOW);
  HWND combo = GetDlgItem(hwnd_, 201);
  ASSERT_NE(combo, nullptr);
  const auto dropped = [combo] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  SetFocus(combo);
  dialog_.commands.clear();
  Press(VK_DOWN);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_EQ(Check(202), BST_UNCHECKED);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{201, CBN_DROPDOWN}}));
  // Escape closes the list, not the dialog.
  dialog_.commands.clear();
  Press(VK_ESCAPE);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(dialog_.commands,
            (std::vector<std::pair<int, int>>{{201, CBN_SELENDCANCEL}, {201, CBN_CLOSEUP}}));
  Press(VK_UP);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(Check(200), BST_UNCHECKED);
  dialog_.commands.clear();
  Press(VK_RETURN);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(dialog_.commands,
            (std::vector<std::pair<int, int>>{{201, CBN_SELENDOK}, {201, CBN_CLOSEUP}}));
  // With the list closed Enter is the dialog's again.
  dialog_.commands.clear();
  Press(VK_RETURN);
  EXPECT_EQ(dialog_.commands, (std::vector<std::pair<int, int>>{{IDOK, 0}}));
  // From a radio button the arrows reach the combo box (passing over the
  // label) without opening it; the label's letter focuses it and opens it.
  dialog_.FindItem(200)->SetFocus();
  Press(VK_DOWN);
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_FALSE(dropped());
  dialog_.FindItem(202)->SetFocus();
  With(VK_MENU, 'K');
  EXPECT_EQ(GetFocus(), combo);
  EXPECT_TRUE(dropped());
  // Leaving the combo box closes its list.
  dialog_.FindItem(202)->SetFocus();
  EXPECT_FALSE(dropped());
}

TEST_F(WindowlessItems, TabWalksTheTabStopsAndWraps) {
  std::vector<int> seen{FocusedId()};
  for (int i = 0; i < 8; ++i) {
    Press(VK_TAB);
    seen.push_back(FocusedId());
  }
  // The label, the radio buttons after the first and the label among them
  // are no tab stops.
  EXPECT_EQ(seen, (std::vector<int>{101, 102, 103, 104, 105, 108, 1, 2, 101}));
  With(VK_SHIFT, VK_TAB);
  EXPECT_EQ(FocusedId(), 2);
}

// Space presses and releases the focused windowless button.
TEST_F(WindowlessItems, SpaceTogglesTheFocusedCheckBox) {
  dialog_.FindItem(102)->SetFocus();
  Press(VK_SPACE);
  EXPECT_EQ(Check(102), BST_CHECKED);
  Press(VK_SPACE);
  EXPECT_EQ(Check(102), BST_UNCHECKED);
  EXPECT_EQ(Clicks(102), 2);
}

// Extras records give items tips: a windowless item's tip shows while the
// mouse is over the item, a window item's over its window; the tip goes
// when the mouse leaves.
TEST_F(WindowlessItems, TipsOfTheExtrasShowOverTheirItems) {
  HWND tip = dialog_.GetToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
  auto hover = [&](UINT id) {
    const POINT p = Middle(id);
    BwFeedMouseMove(p.x, p.y);
    Pump();
  };
  auto shownText = [&] {
    char16_t text[40] = {};
    GetWindowTextW(tip, text, 40);
    return std::u16string(text);
  };
  hover(108);
  EXPECT_EQ(BwToolTipShownTool(tip), 108u);
  EXPECT_EQ(shownText(), u"Push it");
  EXPECT_TRUE(IsWindowVisible(tip));
  hover(101);
  EXPECT_EQ(BwToolTipShownTool(tip), reinterpret_cast<UINT_PTR>(GetDlgItem(hwnd_, 101)));
  EXPECT_EQ(shownText(), u"Type here");
  hover(102);
  EXPECT_EQ(shownText(), u"Apple");
  hover(104);  // no tip of its own
  EXPECT_FALSE(IsWindowVisible(tip));
  // A disabled dialog shows no tips.
  EnableWindow(hwnd_, FALSE);
  hover(108);
  EXPECT_FALSE(IsWindowVisible(tip));
  EnableWindow(hwnd_, TRUE);
  hover(104);
  hover(108);
  EXPECT_TRUE(IsWindowVisible(tip));
  // The tip's rectangle follows its item.
  CBxDlgItem* push = dialog_.FindItem(108);
  RECT r{};
  push->GetItemRect(&r);
  OffsetRect(&r, 0, 20);
  push->MoveItem(r);
  TOOLINFOW info{sizeof(TOOLINFOW)};
  info.hwnd = hwnd_;
  info.uId = 108;
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.rect.top, r.top);
  EXPECT_EQ(info.rect.bottom, r.bottom);
  dialog_.DestroyWindow();
  EXPECT_FALSE(IsWindow(tip));
}

// A child window made after the dialog becomes an item at the end of the
// list: Tab reaches it after Cancel, and it goes with its window.
TEST_F(WindowlessItems, AChildWindowMadeLaterBecomesAnItem) {
  HWND late = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 50, 12,
                              hwnd_, reinterpret_cast<HMENU>(120), nullptr, nullptr);
  ASSERT_NE(late, nullptr);
  CBxDlgItem* item = dialog_.FindItem(120);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetSafeHwnd(), late);
  EXPECT_EQ(dialog_.LastItem(), item);
  dialog_.FindItem(IDCANCEL)->SetFocus();
  Press(VK_TAB);
  EXPECT_EQ(FocusedId(), 120);
  EXPECT_EQ(GetFocus(), late);
  DestroyWindow(late);
  EXPECT_EQ(dialog_.FindItem(120), nullptr);
  EXPECT_EQ(dialog_.LastItem()->Id(), static_cast<UINT>(IDCANCEL));
}

// Items made at run time through a reference: a standard button is
// windowless, another class a window; the reference comes unbound when its
// item goes with the dialog.
TEST_F(WindowlessItems, ReferencesMakeItemsAtRunTime) {
  CBxDlgItemRef button;
  ASSERT_TRUE(button.Create(u"BUTTON", u"&Run", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                            RECT{150, 150, 200, 170}, &dialog_, 130));
  EXPECT_TRUE(button->IsWindowless());
  EXPECT_EQ(button->Id(), 130u);
  EXPECT_TRUE(button->Style() & WS_CHILD);
  EXPECT_EQ(dialog_.FindItem(130), button.Item());
  EXPECT_EQ(dialog_.LastItem(), button.Item());
  // Bound already: a second Create makes nothing.
  EXPECT_FALSE(button.Create(u"Button", u"x", 0, RECT{}, &dialog_, 131));
  CBxDlgItemRef edit;
  ASSERT_TRUE(edit.Create(u"Edit", u"", WS_VISIBLE, RECT{150, 5, 200, 17}, &dialog_, 132));
  EXPECT_FALSE(edit->IsWindowless());
  EXPECT_NE(edit->GetSafeHwnd(), nullptr);
  // The windowless button is clicked by its mnemonic.
  dialog_.commands.clear();
  With(VK_MENU, 'R');
  EXPECT_EQ(Clicks(130), 1);
  dialog_.DestroyWindow();
  EXPECT_EQ(button.Item(), nullptr);
  EXPECT_EQ(edit.Item(), nullptr);
}

// A reference tells its item's enabled state, its button kind (the
// style's low byte) and its button state; unbound, it answers FALSE and 0.
TEST_F(WindowlessItems, AReferenceReadsItsItemsStyleAndButtonState) {
  CBxDlgItemRef unbound;
  EXPECT_FALSE(unbound.IsEnabled());
  EXPECT_EQ(unbound.GetStyleByte(), 0);
  EXPECT_EQ(unbound.GetButtonState(), 0);
  CBxDlgItemRef box;
  ASSERT_TRUE(box.Create(u"Button", u"&Box", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                         RECT{150, 150, 200, 170}, &dialog_, 140));
  EXPECT_TRUE(box.IsEnabled());
  EXPECT_EQ(box.GetStyleByte(), static_cast<int>(BS_AUTOCHECKBOX));
  EXPECT_EQ(box.GetButtonState(), 0);
  box->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(box.GetButtonState() & 0x3, static_cast<int>(BST_CHECKED));
  box->EnableWindow(FALSE);
  EXPECT_FALSE(box.IsEnabled());
  EXPECT_EQ(box.GetStyleByte(), static_cast<int>(BS_AUTOCHECKBOX));
  CBxDlgItemRef radio;
  ASSERT_TRUE(radio.Create(u"Button", u"&Radio", WS_VISIBLE | BS_AUTORADIOBUTTON,
                           RECT{150, 175, 200, 195}, &dialog_, 141));
  EXPECT_EQ(radio.GetStyleByte(), static_cast<int>(BS_AUTORADIOBUTTON));
}

std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

std::vector<UINT> IdsOf(const CBxDialog& dialog) {
  std::vector<UINT> ids;
  for (CBxDlgItem* item : dialog.Items()) ids.push_back(item->Id());
  return ids;
}

std::vector<int> ChildIds(HWND dialog) {
  std::vector<int> ids;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    ids.push_back(GetDlgCtrlID(c));
  return ids;
}

// Moving items in the z-order moves them in the list, which is also the tab
// order: behind an item, to the top (the top, topmost and not-topmost
// placeholders) or to the bottom; an insert-after of another dialog is
// refused.
TEST_F(WindowlessItems, ZOrderMovesReorderTheItems) {
  constexpr UINT kNoMove = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  struct Case {
    UINT moved;
    HWND special;  // a placeholder's handle, used when `behind` is 0
    UINT behind;
    std::vector<UINT> order;
  };
  const Case cases[] = {
      {108, HWND_TOP, 0, {108, 100, 101, 102, 103, 104, 105, 106, 109, 107, 1, 2}},
      {2, HWND_TOPMOST, 0, {2, 108, 100, 101, 102, 103, 104, 105, 106, 109, 107, 1}},
      {2, HWND_NOTOPMOST, 0, {2, 108, 100, 101, 102, 103, 104, 105, 106, 109, 107, 1}},
      {2, HWND_BOTTOM, 0, {108, 100, 101, 102, 103, 104, 105, 106, 109, 107, 1, 2}},
      {100, nullptr, 2, {108, 101, 102, 103, 104, 105, 106, 109, 107, 1, 2, 100}},
      {108, nullptr, 104, {101, 102, 103, 104, 108, 105, 106, 109, 107, 1, 2, 100}},
      {108, nullptr, 104, {101, 102, 103, 104, 108, 105, 106, 109, 107, 1, 2, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moved << " behind " << c.behind);
    CBxDlgItem* after = c.behind ? dialog_.FindItem(c.behind) : CBxDlgItem::Placeholder(c.special);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(dialog_.FindItem(c.moved)->SetWindowPos(after, 0, 0, 0, 0, kNoMove));
    EXPECT_EQ(IdsOf(dialog_), c.order);
  }
  // Tab follows the new order: from the label-less start to the edit, then
  // the moved push button after the box.
  dialog_.FindItem(104)->SetFocus();
  Press(VK_TAB);
  EXPECT_EQ(FocusedId(), 108);
  // No placeholder and no item of this dialog: refused, nothing moved, but
  // a windowless item has taken the rectangle.
  ItemsDialog other;
  ASSERT_TRUE(other.CreateModelessDialog());
  CBxDlgItem* push = dialog_.FindItem(108);
  const std::vector<UINT> before = IdsOf(dialog_);
  EXPECT_FALSE(push->SetWindowPos(other.FindItem(101), 3, 4, 20, 10, SWP_NOACTIVATE));
  EXPECT_FALSE(push->SetWindowPos(nullptr, 3, 4, 20, 10, SWP_NOACTIVATE));
  EXPECT_EQ(IdsOf(dialog_), before);
  RECT r{};
  push->GetItemRect(&r);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.bottom, 14);
  other.DestroyWindow();
}

// A windowed item's window follows its item in the window order, and a
// window moved by itself takes its item along in the list.
TEST_F(WindowlessItems, WindowedItemsAndTheirWindowsKeepOneOrder) {
  constexpr UINT kNoMove = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  CBxDlgItemRef second;
  ASSERT_TRUE(
      second.Create(u"Edit", u"", WS_VISIBLE | WS_TABSTOP, RECT{150, 5, 200, 17}, &dialog_, 110));
  // A new window lies on top of the others; its item comes last.
  EXPECT_EQ(ChildIds(hwnd_), (std::vector<int>{110, 101}));
  // Behind the label at the top: the window goes before the edit's.
  ASSERT_TRUE(second->SetWindowPos(dialog_.FindItem(100), 0, 0, 0, 0, kNoMove));
  EXPECT_EQ(IdsOf(dialog_),
            (std::vector<UINT>{100, 110, 101, 102, 103, 104, 105, 106, 109, 107, 108, 1, 2}));
  EXPECT_EQ(ChildIds(hwnd_), (std::vector<int>{110, 101}));
  HWND edit = GetDlgItem(hwnd_, 101);
  struct Step {
    HWND after;
    std::vector<UINT> order;
  };
  const Step steps[] = {
      // To the top with a window above it: the item goes first.
      {HWND_TOP, {101, 100, 110, 102, 103, 104, 105, 106, 109, 107, 108, 1, 2}},
      // Behind the other window: directly behind its item.
      {second->GetSafeHwnd(), {100, 110, 101, 102, 103, 104, 105, 106, 109, 107, 108, 1, 2}},
      // To the bottom with no window below it: the list stays.
      {HWND_BOTTOM, {100, 110, 101, 102, 103, 104, 105, 106, 109, 107, 108, 1, 2}},
  };
  for (const Step& s : steps) {
    SetWindowPos(edit, s.after, 0, 0, 0, 0, kNoMove);
    EXPECT_EQ(IdsOf(dialog_), s.order);
  }
  // Moves and sizes without a z-order change leave the list alone.
  MoveWindow(edit, 1, 1, 30, 12, TRUE);
  EXPECT_EQ(IdsOf(dialog_), steps[2].order);
  // Tab walks the new order: the run-time edit before the template's.
  dialog_.FindItem(100)->SetFocus();
  SetFocus(nullptr);
  dialog_.FindItem(IDCANCEL)->SetFocus();
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), second->GetSafeHwnd());
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), edit);
}

// A windowless item placed by SetWindowPos and by its placement record:
// the rectangle, the shown state (its event once), the repainted areas and
// its tip's rectangle follow.
TEST_F(WindowlessItems, AWindowlessItemIsPlacedByPositionAndPlacement) {
  CBxDlgItem* push = dialog_.FindItem(108);
  HWND tip = dialog_.GetToolTip();
  ASSERT_NE(tip, nullptr);
  UpdateWindow(hwnd_);
  ASSERT_TRUE(
      push->SetWindowPos(nullptr, 120, 80, 40, 16, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW));
  RECT r{};
  push->GetItemRect(&r);
  EXPECT_EQ(Edges(r), Edges(RECT{120, 80, 160, 96}));
  EXPECT_FALSE(push->IsWindowVisible());
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(hwnd_, &update, FALSE));
  TOOLINFOW info{sizeof(TOOLINFOW)};
  info.hwnd = hwnd_;
  info.uId = 108;
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(Edges(info.rect), Edges(RECT{120, 80, 160, 96}));
  // The placement: shown normal, its rectangle the item's.
  WINDOWPLACEMENT placement{};
  ASSERT_TRUE(push->GetWindowPlacement(&placement));
  EXPECT_EQ(placement.length, 44u);
  EXPECT_EQ(placement.flags, 0u);
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(Edges(placement.rcNormalPosition), Edges(RECT{120, 80, 160, 96}));
  BwClearWinEventLog();
  placement.showCmd = SW_SHOWNOACTIVATE;
  placement.rcNormalPosition = RECT{10, 90, 60, 104};
  ASSERT_TRUE(push->SetWindowPlacement(&placement));
  EXPECT_TRUE(push->IsWindowVisible());
  push->GetItemRect(&r);
  EXPECT_EQ(Edges(r), Edges(RECT{10, 90, 60, 104}));
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(Edges(info.rect), Edges(RECT{10, 90, 60, 104}));
  int shows = 0;
  for (const auto& e : BwWinEventLog())
    if (e.event == EVENT_OBJECT_SHOW && e.idChild == 108) ++shows;
  EXPECT_EQ(shows, 1);
  // A record of another length, or with flags, is refused.
  for (auto bad : {std::pair<UINT, UINT>{40, 0}, std::pair<UINT, UINT>{44, 1}}) {
    WINDOWPLACEMENT wrong = placement;
    wrong.length = bad.first;
    wrong.flags = bad.second;
    wrong.rcNormalPosition = RECT{0, 0, 5, 5};
    EXPECT_FALSE(push->SetWindowPlacement(&wrong));
  }
  push->GetItemRect(&r);
  EXPECT_EQ(Edges(r), Edges(RECT{10, 90, 60, 104}));
  // The windowed edit gives its window's placement.
  WINDOWPLACEMENT edit{};
  ASSERT_TRUE(dialog_.FindItem(101)->GetWindowPlacement(&edit));
  EXPECT_EQ(edit.length, 44u);
}

}  // namespace
