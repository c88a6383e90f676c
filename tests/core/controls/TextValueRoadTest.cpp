// The text edit and the value edit in one dialog under the user's hands:
// keys fed through the message loop, an input-method conversion, a paste,
// the edit menu's Undo and clicks on the spin buttons; the dialog hears
// each change and the wrapper reads the text and the value back. Their
// pictures in each state are kept as reference pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BWEditText10.h"
#include "BWEditValue10.h"
#include "ControlRoad.h"
#include "WindowPicture.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/Timer.h"
#include "zemalib/Zema.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kTextId = 31;
constexpr UINT kValueId = 32;

class TextValueRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.Reset([kept] {
      BwUseManualClock(false);
      BwZemaReset();
      BwSetPopupMenuResponder(nullptr);
      AfxSetResourceHandle(kept);
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
    });
    BwUseManualClock(true);
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
  }
  // The dialog's message loop: pre-translation, then the keys' characters.
  static void Run() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    Run();
    BwFeedKey(key, false);
    Run();
  }
  static void ClickAt(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    BwFeedClick(client.x, client.y);
    Run();
  }
  size_t Changes(UINT id) const {
    size_t count = 0;
    for (const auto& e : dialog_.events) count += (e.controlId == id && e.dispid == 1) ? 1 : 0;
    return count;
  }
  static void PutTextOnClipboard(std::u16string_view text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    ASSERT_TRUE(block);
    std::copy(text.begin(), text.end(), static_cast<char16_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
  }
  // The centre of the value edit's increment button in client coordinates.
  static POINT UpButton(CBxAliasWnd& value) {
    const RECT spin = Control<BWEditValue10>(value).SpinRect();
    return POINT{(spin.left + spin.right) / 2, spin.top + 2};
  }
  // A part of the dialog's written picture.
  testsupport::Picture Cut(const testsupport::Picture& written, RECT part) const {
    testsupport::Picture picture;
    picture.width = part.right - part.left;
    picture.height = part.bottom - part.top;
    for (LONG y = part.top; y < part.bottom; ++y) {
      for (LONG x = part.left; x < part.right; ++x) {
        picture.pixels.push_back(
            testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
      }
    }
    return picture;
  }
  testsupport::Picture Shot(const char* name) {
    UpdateWindow(dialog_.GetSafeHwnd());
    Run();
    return testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), name);
  }
};

TEST_F(TextValueRoad, TypingConvertingPastingUndoingAndSpinningReachTheDialog) {
  CBxAliasWnd& text = Make(u"BWEditText10", kTextId, {10, 10, 170, 34});
  CBxAliasWnd& value = Make(u"BWEditValue10", kValueId, {180, 10, 260, 32});
  HWND textWindow = text.GetSafeHwnd();
  HWND valueWindow = value.GetSafeHwnd();
  UpdateWindow(dialog_.GetSafeHwnd());

  // Clicked into, the text edit takes the focus without selecting.
  ClickAt(textWindow, POINT{40, 12});
  ASSERT_EQ(GetFocus(), textWindow);
  Key('A');
  Key('B');
  EXPECT_EQ(std::u16string(text.GetEditTextDirect().str()), u"ab");
  BwZemaQueueResult(textWindow, u"漢字", 2, {}, u"かんじ");
  Run();
  EXPECT_EQ(std::u16string(text.GetEditTextDirect().str()), u"ab漢字");
  // Home, then Ctrl+V: the pasted text goes in front.
  Key(VK_HOME);
  PutTextOnClipboard(u"12");
  BwFeedKey(VK_CONTROL, true);
  Key('V');
  BwFeedKey(VK_CONTROL, false);
  Run();
  EXPECT_EQ(std::u16string(text.GetEditTextDirect().str()), u"12ab漢字");
  // The right button and the menu's Undo take the paste back.
  std::vector<UINT> offered;
  BwSetPopupMenuResponder([&](HMENU popup, POINT) {
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const UINT id = GetMenuItemID(popup, i);
      if (id && !(GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)) {
        offered.push_back(id);
      }
    }
    return 32001u;
  });
  POINT menuAt{40, 12};
  ClientToScreen(textWindow, &menuAt);
  BwFeedMouseMove(menuAt.x, menuAt.y);
  BwFeedMouseButton(VK_RBUTTON, true);
  BwFeedMouseButton(VK_RBUTTON, false);
  Run();
  // The window layer raises no context-menu message of its own.
  SendMessageW(textWindow, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(textWindow),
               MAKELPARAM(menuAt.x, menuAt.y));
  Run();
  EXPECT_EQ(offered, (std::vector<UINT>{32001, 32004, 32006}));
  EXPECT_EQ(std::u16string(text.GetEditTextDirect().str()), u"ab漢字");
  CString property;
  text.GetProperty(9, VT_BSTR, &property);
  EXPECT_EQ(std::u16string(property.str()), u"ab漢字");
  // Two letters, the conversion, the paste and the undo.
  EXPECT_EQ(Changes(kTextId), 5u);
  EXPECT_EQ(CountWinEvents(textWindow, EVENT_OBJECT_VALUECHANGE), 5u);

  // The value edit: clicked into, two digits typed, then one click on the
  // increment button.
  ClickAt(valueWindow, POINT{10, 10});
  ASSERT_EQ(GetFocus(), valueWindow);
  Key('4');
  Key('2');
  EXPECT_EQ(value.GetProperty(0, VT_I4), 42);
  ClickAt(valueWindow, UpButton(value));
  EXPECT_EQ(value.GetProperty(0, VT_I4), 43);
  char16_t shown[16] = {};
  SendMessageW(valueWindow, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(shown));
  EXPECT_EQ(std::u16string(shown), u"43");
  // The first digit replaced 0, the second extended it, the click stepped.
  EXPECT_EQ(Changes(kValueId), 3u);
  // Leaving the text edit made no change.
  EXPECT_EQ(Changes(kTextId), 5u);
}

// The two controls in each state, kept as reference pictures: normal, with
// the focus (the text edit with a selection and its caret, the value edit
// with its block caret), disabled and read-only.
TEST_F(TextValueRoad, EachStateLooksAsItsReferencePicture) {
  struct Row {
    CBxAliasWnd* text;
    CBxAliasWnd* value;
  };
  std::vector<Row> rows;
  for (UINT row = 0; row < 4; ++row) {
    const LONG top = 10 + static_cast<LONG>(row) * 40;
    CBxAliasWnd& text = Make(u"BWEditText10", 40 + row, {10, top, 170, top + 24});
    CBxAliasWnd& value = Make(u"BWEditValue10", 50 + row, {180, top, 260, top + 22});
    text.SetEditTextDirect(u"文字 text");
    value.SetProperty(25, VT_I2, 2);
    value.SetProperty(0, VT_I4, 1234);
    rows.push_back({&text, &value});
  }
  EnableWindow(rows[2].text->GetSafeHwnd(), FALSE);
  EnableWindow(rows[2].value->GetSafeHwnd(), FALSE);
  rows[3].text->SetEditModeA(TRUE);
  rows[3].value->SetProperty(3, VT_BOOL, FALSE);
  const auto rowRect = [](int row) {
    const LONG top = 10 + row * 40;
    return RECT{6, top - 4, 264, top + 28};
  };

  // The value edit of row 1 focused first: its block caret over the last
  // digit.
  SetFocus(rows[1].value->GetSafeHwnd());
  const testsupport::Picture valueFocused = Shot("text_value_value_focused.png");
  // Then the text edit of row 1: "text" selected up to the caret at the
  // end.
  HWND focusedText = rows[1].text->GetSafeHwnd();
  ClickAt(focusedText, POINT{150, 12});
  for (int i = 0; i < 4; ++i) Key(VK_LEFT);
  BwFeedKey(VK_SHIFT, true);
  for (int i = 0; i < 4; ++i) Key(VK_RIGHT);
  BwFeedKey(VK_SHIFT, false);
  Run();
  ASSERT_EQ(Control<BWEditText10>(*rows[1].text).Engine().GetSelectedText(), u"text");
  const testsupport::Picture written = Shot("text_value_states.png");

  testsupport::Picture focused = Cut(written, rowRect(1));
  // The value edit's half of the row from the first shot.
  const testsupport::Picture valueHalf = Cut(valueFocused, rowRect(1));
  for (int y = 0; y < focused.height; ++y) {
    for (int x = 180 - 6 - 2; x < focused.width; ++x) {
      const size_t at = static_cast<size_t>(y * focused.width + x);
      focused.pixels[at] = valueHalf.pixels[at];
    }
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Cut(written, rowRect(0)),
                                                   "controls/text_value_normal.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(focused, "controls/text_value_focused.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Cut(written, rowRect(2)),
                                                   "controls/text_value_disabled.png"));
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Cut(written, rowRect(3)),
                                                   "controls/text_value_read_only.png"));

  // What the pictures must show, read from the pixels: the selection in
  // the highlight colour, the caret inverted at its end, a disabled field
  // on the button face.
  const auto pixel = [&](const testsupport::Picture& p, HWND hwnd, int x, int y) {
    const uint32_t v = testsupport::WindowPicturePixel(hwnd, p, x, y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  };
  const CBxTextEngine& engine = Control<BWEditText10>(*rows[1].text).Engine();
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  EXPECT_EQ(pixel(written, focusedText, caret.x, caret.y + engine.LineHeight() / 2),
            ~GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
  bool highlighted = false;
  for (int x = 3; x < caret.x; ++x) {
    highlighted |= pixel(written, focusedText, x, 4) == GetSysColor(COLOR_HIGHLIGHT);
  }
  EXPECT_TRUE(highlighted);
  EXPECT_EQ(pixel(written, rows[2].text->GetSafeHwnd(), 4, 4), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(written, rows[3].text->GetSafeHwnd(), 4, 4), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(written, rows[0].text->GetSafeHwnd(), 4, 4), GetSysColor(COLOR_WINDOW));
}

}  // namespace
