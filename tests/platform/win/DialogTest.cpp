// Dialogs made from templates as the resource compiler writes them, their
// Button and Static controls, and the dialog keyboard run by
// DialogBoxIndirectParamW under fed keys.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Dialog.h"
#include "win/MessageBox.h"
#include "win/Resources.h"
#include "win/Windows.h"

namespace {

// Ids of the two dialog resources in the test program itself, one in the plain template format and
// one in the extended format.
constexpr WORD kPlainDialog = 401;
constexpr WORD kExtendedDialog = 402;

// The pointer refers to the module's own resource memory, so nobody frees it. The size goes with
// it because the parser needs to know where the template ends.
struct ResourceBytes {
  const DLGTEMPLATE* data = nullptr;
  size_t size = 0;
};

// An id that is not found gives null data and size zero, which is why the template tests assert on
// the data before they parse or copy it.
ResourceBytes DialogResource(WORD id) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!found) return {};
  return {static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(self, found))),
          SizeofResource(self, found)};
}

std::u16string ClassOf(HWND hwnd) {
  char16_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  // The vector is a snapshot in sibling order. The layout test compares it by index with the order
  // of the items in the template.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The dialog procedure of the tests calls the current test's handler.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& Handler() {
  // Built on the first call and kept for the whole run, so the dialog procedure can ask for the
  // handler at any time and finds it empty until a test sets one.
  static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
  return handler;
}

INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // TRUE for WM_INITDIALOG lets the dialog give the focus to its first tab item. FALSE for the
  // rest leaves those messages to the default dialog handling.
  if (!Handler()) return message == WM_INITDIALOG;  // the default focus
  return Handler()(dialog, message, wParam, lParam);
}

class Dialogs : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Handlers capture their test's locals by reference, so one that stayed installed would reach
    // into a stack frame that is gone.
    state_.Reset([] { Handler() = nullptr; });
  }

  // The parameter arrives as the lParam of WM_INITDIALOG, which is sent before this returns. A
  // test that wants to see that message sets its handler first; the others set theirs afterwards
  // and miss it.
  HWND CreatePlain(LPARAM param = 0) {
    ResourceBytes r = DialogResource(kPlainDialog);
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), r.data, nullptr, TestDialogProc,
                                      param);
  }
};

TEST_F(Dialogs, ThePlainTemplateReadsAsWrittenAndWritesBackByteForByte) {
  ResourceBytes r = DialogResource(kPlainDialog);
  ASSERT_NE(r.data, nullptr);
  BwDialogTemplate t;
  ASSERT_TRUE(BwParseDialogTemplate(r.data, r.size, &t));
  EXPECT_FALSE(t.extended);
  EXPECT_EQ(t.style, 0x80C800C0u);
  EXPECT_EQ(t.x, 10);
  EXPECT_EQ(t.y, 20);
  EXPECT_EQ(t.cx, 160);
  EXPECT_EQ(t.cy, 100);
  EXPECT_EQ(t.title, u"Dialog");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.face, u"IPAGothic");
  ASSERT_EQ(t.items.size(), 7u);
  struct Expected {
    DWORD id;
    WORD classOrdinal;
    DWORD style;
    const char16_t* title;
  };
  // The later tests address these controls by id: 101 is the edit, 102 and 103 are the radio pair,
  // 104 is the check box, and 1 and 2 are IDOK and IDCANCEL.
  const Expected expected[] = {
      {100, kDialogClassStatic, 0x50020000, u"&Name"},
      {101, kDialogClassEdit, 0x50810000, u""},
      {102, kDialogClassButton, 0x50030009, u"&Red"},
      {103, kDialogClassButton, 0x50000009, u"&Blue"},
      {104, kDialogClassButton, 0x50030003, u"&Check"},
      {1, kDialogClassButton, 0x50030001, u"OK"},
      {2, kDialogClassButton, 0x50010000, u"Cancel"},
  };
  for (size_t i = 0; i < t.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.items[i].id, expected[i].id);
    EXPECT_TRUE(t.items[i].windowClass.isOrdinal);
    EXPECT_EQ(t.items[i].windowClass.ordinal, expected[i].classOrdinal);
    EXPECT_EQ(t.items[i].style, expected[i].style);
    EXPECT_EQ(t.items[i].title.text, expected[i].title);
  }
  const std::vector<BYTE> written = BwWriteDialogTemplate(t);
  // The sizes must match before the comparison below, which reads r.size bytes from the written
  // copy.
  ASSERT_EQ(written.size(), r.size);
  EXPECT_EQ(std::memcmp(written.data(), r.data, r.size), 0);
}

TEST_F(Dialogs, TheExtendedTemplateKeepsHelpIdsWeightItalicAndCharacterSet) {
  ResourceBytes r = DialogResource(kExtendedDialog);
  ASSERT_NE(r.data, nullptr);
  BwDialogTemplate t;
  ASSERT_TRUE(BwParseDialogTemplate(r.data, r.size, &t));
  EXPECT_TRUE(t.extended);
  EXPECT_EQ(t.helpId, 77u);
  EXPECT_EQ(t.exStyle, 0x400u);
  EXPECT_EQ(t.weight, 700);
  EXPECT_EQ(t.italic, 1);
  EXPECT_EQ(t.charSet, 128);
  // The asserted count guards the two indexed items that follow.
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].helpId, 11u);
  EXPECT_EQ(t.items[0].exStyle, 4u);
  EXPECT_EQ(t.items[1].helpId, 12u);
  EXPECT_EQ(t.items[1].id, 201u);
  const std::vector<BYTE> written = BwWriteDialogTemplate(t);
  ASSERT_EQ(written.size(), r.size);
  EXPECT_EQ(std::memcmp(written.data(), r.data, r.size), 0);
}

// A template in a global block cut short anywhere, or claiming one item more
// than it holds, makes no dialog and reads nothing past the block.
TEST_F(Dialogs, CutShortTemplatesAndTooManyItemsAreRefused) {
  for (WORD id : {kPlainDialog, kExtendedDialog}) {
    ResourceBytes r = DialogResource(id);
    ASSERT_NE(r.data, nullptr);
    // The length stops one short of the full size, so every proper prefix is tried, including the
    // empty one, and the complete template is not.
    for (size_t length = 0; length < r.size; ++length) {
      SCOPED_TRACE(testing::Message() << id << " cut at " << length);
      // The block is exactly as long as the prefix, so a read beyond the cut is a read beyond the
      // allocation. An empty prefix still gets one byte. With GMEM_FIXED the handle is the
      // memory's address, so it can be copied into and cast directly.
      HGLOBAL block = GlobalAlloc(GMEM_FIXED, length ? length : 1);
      ASSERT_NE(block, nullptr);
      std::memcpy(block, r.data, length);
      BwDialogTemplate t;
      EXPECT_FALSE(BwParseDialogTemplate(block, length, &t));
      // Creating a dialog takes no length argument, so the block itself has to mark the cut. The
      // empty prefix is left out because its block holds one byte.
      if (length > 0)
        EXPECT_EQ(CreateDialogIndirectParamW(nullptr, static_cast<const DLGTEMPLATE*>(block),
                                             nullptr, TestDialogProc, 0),
                  nullptr);
      GlobalFree(block);
    }
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, r.size);
    std::memcpy(block, r.data, r.size);
    // The item count is the third word of a plain header, the ninth of an
    // extended one.
    WORD* words = static_cast<WORD*>(block);
    // The index counts 16-bit words. A plain header starts with two DWORDs, style and extended
    // style, which puts the count at index 4. An extended one starts with two WORDs and three
    // DWORDs, 2 + 6 = 8. The plain template then claims 8 items while holding 7.
    words[id == kPlainDialog ? 4 : 8] += 1;
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, static_cast<const DLGTEMPLATE*>(block), nullptr,
                                         TestDialogProc, 0),
              nullptr);
    // The modal call reports failure as -1, where the modeless one returns null. Were the template
    // accepted, this call would sit in its message loop until something ended the dialog.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, static_cast<const DLGTEMPLATE*>(block), nullptr,
                                      TestDialogProc, 0),
              -1);
    GlobalFree(block);
  }
  // No top-level window may be left behind by the refused templates, so a dialog that fails
  // partway through its items has to be destroyed again.
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
}

TEST_F(Dialogs, ControlsAreMadeInTemplateOrderAtTheirDialogUnitPlaces) {
  LPARAM initParam = 0;
  HWND initFocusCandidate = nullptr;
  // Installed before the dialog is made, since WM_INITDIALOG is sent during creation. Its wParam
  // names the control that receives the focus if the answer is TRUE.
  Handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message != WM_INITDIALOG) return FALSE;
    initParam = lParam;
    initFocusCandidate = reinterpret_cast<HWND>(wParam);
    return TRUE;
  };
  HWND dialog = CreatePlain(1234);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(initParam, 1234);
  EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
  const std::vector<HWND> children = Children(dialog);
  const int ids[] = {100, 101, 102, 103, 104, 1, 2};
  const char16_t* classes[] = {u"Static", u"Edit",   u"Button", u"Button",
                               u"Button", u"Button", u"Button"};
  // Left, top, right and bottom in dialog units, so the first label runs from 7 to 37 and is 30
  // units wide and 8 high.
  const RECT units[] = {{7, 7, 37, 15},  {40, 5, 140, 17}, {7, 25, 47, 35},  {50, 25, 90, 35},
                        {7, 40, 67, 50}, {7, 80, 57, 94},  {60, 80, 110, 94}};
  ASSERT_EQ(children.size(), 7u);
  for (size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetDlgCtrlID(children[i]), ids[i]);
    EXPECT_EQ(ClassOf(children[i]), classes[i]);
    RECT expected = units[i];
    // The dialog converts its own units, by quarters of its base width and eighths of its base
    // height, so the expected pixels hold whatever size the font turns out to have.
    ASSERT_TRUE(MapDialogRect(dialog, &expected));
    RECT actual{};
    GetWindowRect(children[i], &actual);
    // The rectangle is passed as two points, its top left and bottom right corners, to bring it
    // from screen to client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
  }
  RECT client{};
  GetClientRect(dialog, &client);
  // The 160 by 100 units of the template are the size of the client area; caption and border come
  // on top of that.
  RECT size{0, 0, 160, 100};
  MapDialogRect(dialog, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);
  // The dialog's font is the template's, sent to the dialog and its items.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(children[2], WM_GETFONT, 0, 0)), font);
  // WM_INITDIALOG answered TRUE: the first tab item (the edit) has the focus.
  EXPECT_EQ(initFocusCandidate, children[1]);
  EXPECT_EQ(GetFocus(), children[1]);
  // The horizontal unit is in the low word and the vertical one in the high word. Their values
  // depend on the system font, so the test only asks that they are positive.
  const LONG units32 = GetDialogBaseUnits();
  EXPECT_GT(LOWORD(static_cast<DWORD>(units32)), 0);
  EXPECT_GT(HIWORD(static_cast<DWORD>(units32)), 0);
}

TEST_F(Dialogs, TheDefaultIdMovesTheDefaultButtonStyle) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  // The high word is DC_HASDEFID, which says that there is a default button, and the low word is
  // its id, here 1 for IDOK.
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 0x534B0001u);
  EXPECT_EQ(SendMessageW(dialog, DM_SETDEFID, IDCANCEL, 0), TRUE);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 0x534B0002u);
  // Changing the id alone is not enough: the old button must lose the default style and the new
  // one gain it, so that only one is drawn as the default.
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_PUSHBUTTON));
  EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & BS_TYPEMASK,
            static_cast<LONG>(BS_DEFPUSHBUTTON));
  // The answers to WM_GETDLGCODE have to follow the styles, since dialog code uses them to tell a
  // default push button from an ordinary one.
  EXPECT_EQ(SendDlgItemMessageW(dialog, IDOK, WM_GETDLGCODE, 0, 0),
            DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(SendDlgItemMessageW(dialog, IDCANCEL, WM_GETDLGCODE, 0, 0),
            DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(Dialogs, NextControlMessageAndGroupItems) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 101), red = GetDlgItem(dialog, 102),
       blue = GetDlgItem(dialog, 103), check = GetDlgItem(dialog, 104),
       cancel = GetDlgItem(dialog, IDCANCEL);
  ASSERT_EQ(GetFocus(), edit);
  // With a zero lParam, wParam is a direction: zero moves to the next tab stop and nonzero to the
  // previous one. With lParam TRUE, as in the third call, wParam is the handle of the control to
  // focus.
  SendMessageW(dialog, WM_NEXTDLGCTL, 0, 0);
  EXPECT_EQ(GetFocus(), red);
  SendMessageW(dialog, WM_NEXTDLGCTL, 1, 0);
  EXPECT_EQ(GetFocus(), edit);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(cancel), TRUE);
  EXPECT_EQ(GetFocus(), cancel);

  struct Case {
    HWND from;
    BOOL previous;
    HWND to;
  };
  // The radio pair forms one group and the search wraps inside it, so next and previous both lead
  // from red to blue.
  const Case cases[] = {
      {red, FALSE, blue},
      {blue, FALSE, red},
      {red, TRUE, blue},
      {check, FALSE, check},  // alone in its group
  };
  for (const Case& c : cases) EXPECT_EQ(GetNextDlgGroupItem(dialog, c.from, c.previous), c.to);
  // Disabled controls are passed over, so with blue out of reach the search comes round to red
  // itself.
  EnableWindow(blue, FALSE);
  EXPECT_EQ(GetNextDlgGroupItem(dialog, red, FALSE), red);
}

// Each click of a button, by BM_CLICK, and the check state after it.
TEST_F(Dialogs, ClickedButtonsCheckAsTheirKindSays) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  std::vector<WPARAM> commands;
  Handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return FALSE;
  };
  HWND check = GetDlgItem(dialog, 104);
  // The box starts unchecked, so three clicks show the state going on, off and on again.
  const LRESULT autoCheck[] = {BST_CHECKED, BST_UNCHECKED, BST_CHECKED};
  for (LRESULT expected : autoCheck) {
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), static_cast<UINT>(expected));
  }
  // The button's kind sits in the low four bits of its style, so they are cleared before the new
  // kind is set. The state is then reset because the last click above left the box checked.
  SetWindowLongW(check, GWL_STYLE, (GetWindowLongW(check, GWL_STYLE) & ~0xF) | BS_AUTO3STATE);
  CheckDlgButton(dialog, 104, BST_UNCHECKED);
  const LRESULT threeState[] = {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED};
  for (LRESULT expected : threeState) {
    SendMessageW(check, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 104), static_cast<UINT>(expected));
  }
  // An indeterminate state is only for three-state boxes.
  HWND red = GetDlgItem(dialog, 102), blue = GetDlgItem(dialog, 103);
  // BM_SETCHECK changes the state without sending BN_CLICKED, so this line adds nothing to the
  // commands counted below.
  SendMessageW(red, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageW(red, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Clicking the other auto radio unchecks the first and takes the tab stop.
  SendMessageW(blue, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 103), BST_CHECKED);
  EXPECT_FALSE(GetWindowLongW(red, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongW(blue, GWL_STYLE) & WS_TABSTOP);
  // Three clicks on the two-state box, four on the three-state box and one on the blue radio make
  // eight. Unchecking red along the way sends no command of its own.
  EXPECT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands.back(), MAKEWPARAM(103, BN_CLICKED));
}

TEST_F(Dialogs, PressMoveOutAndReleaseClicksNothing) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  int clicks = 0;
  // Only the check box's own click is counted, matched by id in the low word and BN_CLICKED in the
  // high word.
  Handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND && wParam == MAKEWPARAM(104, BN_CLICKED)) ++clicks;
    return FALSE;
  };
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, 104), &r);
  BwFeedMouseMove(r.left + 2, r.top + 2);
  BwFeedMouseButton(VK_LBUTTON, true);
  // The press went to the check box, but the pointer is 40 pixels beyond its lower right corner
  // when the button comes up, so the release must not count as a click.
  BwFeedMouseMove(r.right + 40, r.bottom + 40);
  BwFeedMouseButton(VK_LBUTTON, false);
  wintest::Pump();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_UNCHECKED);
  // A full click at the same starting point does work, which shows that the zero above came from
  // releasing outside and not from missing the control.
  BwFeedClick(r.left + 2, r.top + 2);
  wintest::Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_CHECKED);
}

// The darkest pixel of a button's label area (right of its mark), by the sum
// of its channels; a push button's frame is left out.
COLORREF DarkestLabelPixel(HWND button) {
  RECT r{};
  GetClientRect(button, &r);
  HDC dc = GetDC(button);
  COLORREF darkest = RGB(255, 255, 255);
  int best = 3 * 255;
  // Two pixels are left off at the top, bottom and right for the frame, and 16 at the left to
  // clear the 12-pixel mark. The whole area is searched because the place of the letters depends
  // on the font.
  for (int y = r.top + 2; y < r.bottom - 2; ++y) {
    for (int x = r.left + 16; x < r.right - 2; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      const int sum = GetRValue(c) + GetGValue(c) + GetBValue(c);
      // The search starts at the sum of pure white, 765, and takes only darker pixels, so an area
      // without a label gives white.
      if (sum < best) {
        best = sum;
        darkest = c;
      }
    }
  }
  ReleaseDC(button, dc);
  return darkest;
}

TEST_F(Dialogs, RadioButtonsPaintRoundAndDisabledLabelsGrey) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  HWND red = GetDlgItem(dialog, 102), blue = GetDlgItem(dialog, 103);
  HWND check = GetDlgItem(dialog, 104);
  // The user clicks the blue radio button's label and the check box.
  for (HWND button : {blue, check}) {
    RECT r{};
    GetWindowRect(button, &r);
    // Three pixels in from the right edge is far from the mark, so this also shows that the whole
    // control answers to a click.
    BwFeedClick(r.right - 3, (r.top + r.bottom) / 2);
    wintest::Pump();
  }
  ASSERT_EQ(IsDlgButtonChecked(dialog, 103), BST_CHECKED);
  ASSERT_EQ(IsDlgButtonChecked(dialog, 104), BST_CHECKED);
  UpdateWindow(dialog);
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  // The 12-pixel mark sits at the left, centred vertically.
  struct Mark {
    HWND button;
    bool round;
    COLORREF middle;  // the mark's centre: the dot or tick when checked
  };
  // Red was never clicked, so its centre is white. Blue shows its dot and the check box its tick,
  // both black.
  const Mark marks[] = {{red, true, white}, {blue, true, black}, {check, false, black}};
  for (const Mark& m : marks) {
    SCOPED_TRACE(GetDlgCtrlID(m.button));
    UpdateWindow(m.button);
    RECT r{};
    GetClientRect(m.button, &r);
    // A control 20 pixels high, for example, has its mark start at row 4 and end at row 15.
    const int top = (r.bottom - 12) / 2;
    HDC dc = GetDC(m.button);
    // A circle leaves its box's corner unpainted; a square frames it.
    EXPECT_EQ(GetPixel(dc, 0, top) == black, !m.round);
    // The opposite corner is 11 pixels on in both directions, since a 12-pixel mark covers offsets
    // 0 to 11.
    EXPECT_EQ(GetPixel(dc, 11, top + 11) == black, !m.round);
    // Both outline the middle of their left and top sides.
    EXPECT_EQ(GetPixel(dc, 0, top + 5), black);
    EXPECT_EQ(GetPixel(dc, 5, top), black);
    EXPECT_EQ(GetPixel(dc, 5, top + 5), m.middle);
    // Inside the circle, off the dot, stays white.
    if (m.round) {
      EXPECT_EQ(GetPixel(dc, 2, top + 5), white);
    }
    ReleaseDC(m.button, dc);
  }
  // Labels are black while enabled and grey once disabled, for every kind of
  // button.
  for (int id : {102, 103, 104, IDOK}) {
    SCOPED_TRACE(id);
    HWND button = GetDlgItem(dialog, id);
    UpdateWindow(button);
    EXPECT_EQ(DarkestLabelPixel(button), GetSysColor(COLOR_BTNTEXT));
    EnableWindow(button, FALSE);
    UpdateWindow(button);
    EXPECT_EQ(DarkestLabelPixel(button), GetSysColor(COLOR_GRAYTEXT));
    // Enabling the button again shows that the grey follows the current state. UpdateWindow comes
    // before each reading so that the pixels are those of the new state.
    EnableWindow(button, TRUE);
    UpdateWindow(button);
    EXPECT_EQ(DarkestLabelPixel(button), GetSysColor(COLOR_BTNTEXT));
  }
}

// The modal run under fed keys: one step at a time, each fed once the keys
// of the step before have been handled.
TEST_F(Dialogs, AModalRunIsDrivenByTheKeyboard) {
  using Step = std::function<void()>;
  auto press = [](BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
  };
  // The modifier goes down first and comes up last, so the key in between is handled while it is
  // held.
  auto with = [press](BYTE modifier, BYTE key) {
    BwFeedKey(modifier, true);
    press(key);
    BwFeedKey(modifier, false);
  };
  const std::vector<Step> steps = {
      [&] { press(VK_TAB); },           // edit -> Red
      [&] { press(VK_TAB); },           // -> Check
      [&] { press(VK_TAB); },           // -> OK
      [&] { press(VK_TAB); },           // -> Cancel
      [&] { press(VK_TAB); },           // wraps to the edit
      [&] { with(VK_SHIFT, VK_TAB); },  // back to Cancel
      [&] { with(VK_MENU, 'N'); },      // Alt+N: the edit after "&Name"
      [&] {
        press('A');
        press('B');
      },                                // typed into the edit
      [&] { with(VK_MENU, 'C'); },      // Alt+C clicks the check box
      [&] { press(VK_SPACE); },         // Space unchecks it again
      [&] { press(VK_SPACE); },         // and checks it
      [&] { with(VK_SHIFT, VK_TAB); },  // -> Red
      [&] { press(VK_DOWN); },          // -> Blue, checked
      [&] { press(VK_RETURN); },        // the default: OK
  };
  // The focus is noted before each step runs, so each entry shows where the step before left it:
  // 101 at the start, then 102 after the first Tab. The second Tab goes from 102 to 104, as the
  // radio button 103 is no tab stop.
  const int expectedFocus[] = {101, 102, 104, 1, 2, 101, 2, 101, 101, 104, 104, 104, 102, 103};
  std::vector<int> focus;
  size_t next = 0;
  std::u16string text;
  UINT checked = 0, red = 0, blue = 0;
  Handler() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG:
        // Posted and not sent, so the first step runs from the modal message loop, after the
        // initial focus has been set.
        PostMessageW(dialog, WM_APP, 0, 0);
        return TRUE;
      case WM_APP: {
        MSG pending;
        // A key message still in the queue means that the step before is unfinished. It is only
        // looked at, not removed, and this round then passes without feeding anything.
        if (!PeekMessageW(&pending, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) &&
            next < steps.size()) {
          focus.push_back(GetDlgCtrlID(GetFocus()));
          steps[next++]();
        }
        // Each round posts the next one, which keeps the steps coming until EndDialog ends the
        // loop.
        PostMessageW(dialog, WM_APP, 0, 0);
        return TRUE;
      }
      case WM_COMMAND:
        // The controls are read here because they no longer exist once DialogBoxIndirectParamW has
        // returned.
        if (LOWORD(wParam) == IDOK) {
          char16_t buffer[32] = {};
          GetDlgItemTextW(dialog, 101, buffer, 32);
          text = buffer;
          checked = IsDlgButtonChecked(dialog, 104);
          red = IsDlgButtonChecked(dialog, 102);
          blue = IsDlgButtonChecked(dialog, 103);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        return FALSE;
      default:
        return FALSE;
    }
  };
  ResourceBytes r = DialogResource(kPlainDialog);
  HWND owner = wintest::MakeTopLevel(0, 0, 300, 300);
  const INT_PTR result =
      DialogBoxIndirectParamW(GetModuleHandleW(nullptr), r.data, owner, TestDialogProc, 0);
  EXPECT_EQ(result, IDOK);
  // All 14 steps must have run; an earlier IDOK would have ended the dialog with steps left over.
  EXPECT_EQ(next, steps.size());
  EXPECT_EQ(focus, std::vector<int>(std::begin(expectedFocus), std::end(expectedFocus)));
  // The keys A and B were pressed without Shift, so the edit holds small letters.
  EXPECT_EQ(text, u"ab");
  // Alt+C checks the box, the first Space clears it and the second checks it again.
  EXPECT_EQ(checked, BST_CHECKED);
  EXPECT_EQ(red, BST_UNCHECKED);
  EXPECT_EQ(blue, BST_CHECKED);
  // The owner is enabled again and the dialog is gone.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), nullptr);
}

TEST_F(Dialogs, EnterOnADisabledDefaultDoesNothing) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  std::vector<WPARAM> commands;
  Handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return FALSE;
  };
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  // The message is built by hand and handed straight to the dialog code, so no queue or pump is
  // involved. It is aimed at the edit, which is no push button, so Enter goes to the default
  // button.
  MSG msg{GetDlgItem(dialog, 101), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  // The key counts as handled even though the disabled button sends no command, so the caller must
  // not dispatch it as well.
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_TRUE(commands.empty());
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], MAKEWPARAM(IDOK, BN_CLICKED));
}

TEST(VkKeyScan, CharactersGiveTheKeyAndShiftThatTypeThem) {
  struct Case {
    char16_t character;
    SHORT answer;
  };
  // The low byte is the virtual key and 0x100 means that Shift is held, so a capital N gives 0x100
  // plus the code of the N key. A character that no key is known to type gives -1.
  const Case cases[] = {{u'n', 'N'},        {u'N', 0x100 | 'N'}, {u'7', '7'},     {u' ', VK_SPACE},
                        {u'\r', VK_RETURN}, {u'\t', VK_TAB},     {u'\u3042', -1}, {u'&', -1},
                        {u'.', VK_OEM_PERIOD}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.character));
    EXPECT_EQ(VkKeyScanW(c.character), c.answer);
  }
  EXPECT_EQ(VkKeyScanA('z'), 'Z');
}

// A letter typed without Alt where the focus takes no characters is a
// mnemonic as well; the label hands the focus on, a unique button is
// clicked.
TEST_F(Dialogs, MnemonicsMatchTheKeyWhateverTheCase) {
  HWND dialog = CreatePlain();
  ASSERT_NE(dialog, nullptr);
  HWND check = GetDlgItem(dialog, 104);
  SetFocus(check);
  // Small c has to match "&Check". The title "Cancel" has no ampersand, so the check box is the
  // only match and is clicked rather than just focused.
  MSG msg{check, WM_CHAR, u'c', 1, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_CHECKED);
  // The letter belongs to the label "&Name", which cannot take the focus itself, so the focus goes
  // to the edit that follows it.
  msg = MSG{check, WM_SYSCHAR, u'N', 1, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  // The edit takes characters: typed letters are no mnemonics there.
  msg = MSG{GetFocus(), WM_CHAR, u'c', 1, 0, {}};
  IsDialogMessageW(dialog, &msg);
  // Another match of the letter would have clicked the box and unchecked it, so a box that is
  // still checked shows that the letter was not taken as a mnemonic.
  EXPECT_EQ(IsDlgButtonChecked(dialog, 104), BST_CHECKED);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
}

}  // namespace
