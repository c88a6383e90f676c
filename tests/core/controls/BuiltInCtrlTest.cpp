// The stock part of the built-in controls: stock events fired into the
// parent's event routing, the message filter's keyboard and mouse rules,
// stock properties from a property exchange, and the common protocol by
// dispatch number.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "ControlTestSupport.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "zemalib/Zema.h"

namespace {

using controltest::CEventParent;
using controltest::Pump;

constexpr UINT kControlId = 41;

// A control with the events its class asks for, living on a window of the
// class library's default class that it subclasses, as the pickers do.
class CTestControl : public CBxBuiltInCtrl {
 public:
  explicit CTestControl(DWORD mask) { StockPart().SetEventMask(mask); }
  std::vector<WPARAM> chars;                     // WM_CHAR that reached the control's own handling
  std::vector<std::pair<UINT, WPARAM>> buttons;  // button messages that reached it
  std::vector<WPARAM> keys;                      // WM_KEYDOWN and WM_KEYUP that reached it
  int setTexts = 0;
  int frameChanges = 0;
  int paints = 0;  // WM_PAINT that found something to paint
  int erases = 0;  // WM_ERASEBKGND

 protected:
  LRESULT OnCharSeen(WPARAM wParam, LPARAM) {
    chars.push_back(wParam);
    return 0;
  }
  LRESULT OnButtonSeen(UINT message, WPARAM wParam, LPARAM) {
    buttons.emplace_back(message, wParam);
    return 0;
  }
  LRESULT OnLButtonDownSeen(WPARAM w, LPARAM l) { return OnButtonSeen(WM_LBUTTONDOWN, w, l); }
  LRESULT OnRButtonDownSeen(WPARAM w, LPARAM l) { return OnButtonSeen(WM_RBUTTONDOWN, w, l); }
  LRESULT OnLButtonDblClkSeen(WPARAM w, LPARAM l) { return OnButtonSeen(WM_LBUTTONDBLCLK, w, l); }
  LRESULT OnLButtonUpSeen(WPARAM w, LPARAM l) { return OnButtonSeen(WM_LBUTTONUP, w, l); }
  LRESULT OnKeySeen(WPARAM wParam, LPARAM) {
    keys.push_back(wParam);
    return 0;
  }
  LRESULT OnSetTextSeen(WPARAM wParam, LPARAM lParam) {
    ++setTexts;
    return DefWindowProc(WM_SETTEXT, wParam, lParam);
  }
  LRESULT OnPaintSeen(WPARAM, LPARAM) {
    PAINTSTRUCT ps{};
    BeginPaint(m_hWnd, &ps);
    ++paints;
    EndPaint(m_hWnd, &ps);
    return 0;
  }
  LRESULT OnEraseSeen(WPARAM, LPARAM) {
    ++erases;
    return 1;
  }
  LRESULT OnPosChanging(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_FRAMECHANGED) ++frameChanges;
    return DefWindowProc(WM_WINDOWPOSCHANGING, wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestControl, CBxBuiltInCtrl)
ON_MESSAGE(WM_CHAR, OnCharSeen)
ON_MESSAGE(WM_KEYDOWN, OnKeySeen)
ON_MESSAGE(WM_KEYUP, OnKeySeen)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownSeen)
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownSeen)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkSeen)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpSeen)
ON_MESSAGE(WM_SETTEXT, OnSetTextSeen)
ON_MESSAGE(WM_WINDOWPOSCHANGING, OnPosChanging)
ON_MESSAGE(WM_PAINT, OnPaintSeen)
ON_MESSAGE(WM_ERASEBKGND, OnEraseSeen)
END_MESSAGE_MAP()

class StockPartTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
  }
  // A control window child of the parent at (10, 10), 100 x 50.
  void Make(CTestControl& control) {
    const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
    HWND hwnd = CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 100, 50,
                                parent_.m_hWnd, reinterpret_cast<HMENU>(uintptr_t{kControlId}),
                                nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(control.SubclassWindow(hwnd));
  }
  static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

  testsupport::ProcessStateGuard guard_;
  CEventParent parent_;
};

TEST_F(StockPartTest, EachStockEventReachesTheParentWithItsNumberAndArguments) {
  CTestControl control(kEventAllStock);
  Make(control);
  HWND hwnd = control.m_hWnd;
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 6));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(7, 8));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(7, 8));
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(7, 8));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(7, 8));
  SendMessageW(hwnd, WM_KEYDOWN, 'A', 0);
  SendMessageW(hwnd, WM_CHAR, 'a', 0);
  SendMessageW(hwnd, WM_KEYUP, 'A', 0);
  SendMessageW(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, At(1, 2));
  SendMessageW(hwnd, WM_RBUTTONUP, 0, At(1, 2));

  struct Expected {
    DISPID id;
    std::vector<LONG> args;
  };
  const std::vector<Expected> expected = {
      {-605, {1, 0, 5, 6}},  // MouseDown: button, shift, x, y
      {-606, {1, 0, 7, 8}},  // MouseMove: buttons held
      {-607, {1, 0, 7, 8}},  // MouseUp
      {-600, {}},            // Click
      {-601, {}},            // DblClick
      {-607, {1, 0, 7, 8}},  // MouseUp, no Click after a double click
      {-602, {'A', 0}},      // KeyDown
      {-603, {'a'}},         // KeyPress
      {-604, {'A', 0}},      // KeyUp
      {-605, {2, 0, 1, 2}}, {-607, {2, 0, 1, 2}}, {-600, {}},
  };
  ASSERT_EQ(parent_.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parent_.events[i].controlId, kControlId);
    EXPECT_EQ(parent_.events[i].dispid, expected[i].id);
    EXPECT_EQ(parent_.events[i].args, expected[i].args);
  }
}

TEST_F(StockPartTest, OnlyTheEventsOfTheMaskAreFiredAndAParentWithoutObjectGetsNone) {
  CTestControl control(kEventClick);
  Make(control);
  SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  SendMessageW(control.m_hWnd, WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(parent_.Ids(), std::vector<DISPID>{-600});

  // A parent window that no class-library object owns.
  HWND bare = CreateWindowExW(0, u"ListBox", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
  CTestControl orphan(kEventAllStock);
  HWND hwnd =
      CreateWindowExW(0, MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr).c_str(),
                      nullptr, WS_CHILD, 0, 0, 10, 10, bare, nullptr, nullptr, nullptr);
  ASSERT_TRUE(orphan.SubclassWindow(hwnd));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, At(1, 1));
  EXPECT_EQ(parent_.events.size(), 1u);
}

TEST_F(StockPartTest, AKeyPressAnsweredWithZeroSwallowsTheCharacter) {
  CTestControl control(kEventKeyPress);
  Make(control);
  parent_.keyPress = [](SHORT code) { return code == 'x' ? SHORT{0} : code; };
  SendMessageW(control.m_hWnd, WM_CHAR, 'x', 0);
  SendMessageW(control.m_hWnd, WM_CHAR, 'y', 0);
  EXPECT_EQ(control.chars, std::vector<WPARAM>{'y'});
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-603, -603}));
  // A changed code goes on in place of the old one.
  parent_.keyPress = [](SHORT) { return SHORT{'Z'}; };
  SendMessageW(control.m_hWnd, WM_CHAR, 'q', 0);
  EXPECT_EQ(control.chars, (std::vector<WPARAM>{'y', 'Z'}));
  // KeyPress in the mask asks the dialog for characters.
  EXPECT_TRUE(SendMessageW(control.m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
}

TEST_F(StockPartTest, ALeadByteAndItsQueuedTrailByteArriveAsOneCode) {
  CTestControl control(kEventKeyPress);
  Make(control);
  // "あ" is 0x82 0xA0 in code page 932.
  PostMessageW(control.m_hWnd, WM_CHAR, 0x82, 0);
  PostMessageW(control.m_hWnd, WM_CHAR, 0xA0, 0);
  PostMessageW(control.m_hWnd, WM_CHAR, 'b', 0);
  Pump();
  ASSERT_EQ(parent_.events.size(), 2u);
  EXPECT_EQ(parent_.events[0].args, std::vector<LONG>{0x82A0});
  EXPECT_EQ(parent_.events[1].args, std::vector<LONG>{'b'});
  // The control's class takes the character whole: its trail byte was
  // taken off the queue.
  EXPECT_EQ(control.chars, (std::vector<WPARAM>{0x82, 'b'}));
}

TEST_F(StockPartTest, ADoubleByteCodeGivenByTheHandlerGoesOnAsItsTwoBytesInOrder) {
  CTestControl control(kEventKeyPress);
  Make(control);
  parent_.keyPress = [](SHORT code) { return code == 'a' ? static_cast<SHORT>(0x82A0) : code; };
  PostMessageW(control.m_hWnd, WM_CHAR, 'a', 0);
  PostMessageW(control.m_hWnd, WM_CHAR, 'b', 0);
  Pump();
  // The trail byte is put before the character queued earlier.
  EXPECT_EQ(control.chars, (std::vector<WPARAM>{0x82, 0xA0, 'b'}));
}

// A key code the handler sets to 0 swallows the key message; one it leaves
// lets the message on unchanged.
TEST_F(StockPartTest, AKeyCodeAnsweredWithZeroSwallowsTheKey) {
  CTestControl control(kEventKeyDown | kEventKeyUp);
  Make(control);
  parent_.keyCode = [](SHORT key) { return key == 'X' ? SHORT{0} : key; };
  for (UINT message : {UINT{WM_KEYDOWN}, UINT{WM_KEYUP}}) {
    SendMessageW(control.m_hWnd, message, 'X', 0);
    SendMessageW(control.m_hWnd, message, 'Y', 0);
  }
  EXPECT_EQ(control.keys, (std::vector<WPARAM>{'Y', 'Y'}));
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-602, -602, -604, -604}));
}

// A control on an "Edit" window takes a double-byte character as its two
// bytes: the trail byte stays queued for it.
TEST_F(StockPartTest, AnEditKeepsTheTrailByteOfALeadByte) {
  HWND hwnd =
      CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, parent_.m_hWnd,
                      reinterpret_cast<HMENU>(uintptr_t{kControlId}), nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CTestControl control(kEventKeyPress);
  ASSERT_TRUE(control.SubclassWindow(hwnd));
  PostMessageW(hwnd, WM_CHAR, 0x82, 0);
  PostMessageW(hwnd, WM_CHAR, 0xA0, 0);
  Pump();
  EXPECT_EQ(control.chars, (std::vector<WPARAM>{0x82, 0xA0}));
  ASSERT_FALSE(parent_.events.empty());
  EXPECT_EQ(parent_.events[0].args, std::vector<LONG>{0x82A0});
  control.DestroyWindow();
}

// A middle double click while the middle button is down acts as its up;
// otherwise as a double click.
TEST_F(StockPartTest, AMiddleDoubleClickIsAnUpWhileTheMiddleButtonIsDown) {
  CTestControl control(kEventAllStock);
  Make(control);
  SendMessageW(control.m_hWnd, WM_MBUTTONDOWN, MK_MBUTTON, At(3, 4));
  SendMessageW(control.m_hWnd, WM_MBUTTONDBLCLK, MK_MBUTTON, At(3, 4));
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-605, -607, -600}));
  EXPECT_EQ(parent_.events[1].args, (std::vector<LONG>{4, 0, 3, 4}));
  parent_.events.clear();
  SendMessageW(control.m_hWnd, WM_MBUTTONDBLCLK, MK_MBUTTON, At(3, 4));
  SendMessageW(control.m_hWnd, WM_MBUTTONUP, 0, At(3, 4));
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-601, -607}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(StockPartTest, AButtonUpOutsideFiresMouseUpButNoClick) {
  CTestControl control(kEventAllStock);
  Make(control);
  SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(GetCapture(), control.m_hWnd);
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(150, 5));
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-605, -607}));
  EXPECT_EQ(GetCapture(), nullptr);
  // An up of a button that went down elsewhere fires nothing.
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(parent_.events.size(), 2u);
}

TEST_F(StockPartTest, ADoubleClickFiresDblClickAndNoClickAfter) {
  CTestControl control(kEventClick | kEventDblClick);
  Make(control);
  SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(parent_.Ids(), (std::vector<DISPID>{-600, -601, -600}));
}

// The control's own handling gets the button messages as they came, with
// the keys and buttons held: a list box extends its selection by them.
TEST_F(StockPartTest, ButtonMessagesGoOnWithTheirKeyState) {
  for (DWORD mask : {DWORD{0}, kEventAllStock}) {
    SCOPED_TRACE(mask);
    CTestControl control(mask);
    Make(control);
    const std::pair<UINT, WPARAM> sent[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL},
        {WM_LBUTTONUP, MK_SHIFT},
        {WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT},
        {WM_LBUTTONUP, MK_CONTROL},
        {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_CONTROL},
    };
    for (const auto& [message, keys] : sent) SendMessageW(control.m_hWnd, message, keys, At(5, 5));
    const std::vector<std::pair<UINT, WPARAM>> expected(std::begin(sent), std::end(sent));
    EXPECT_EQ(control.buttons, expected);
    control.DestroyWindow();
  }
}

TEST_F(StockPartTest, Bit31KeepsTheControlFromTakingCaptureOrFocus) {
  for (DWORD mask : {kEventAllStock, kEventAllStock | kEventNoCaptureOrFocus}) {
    SCOPED_TRACE(mask);
    CTestControl control(mask);
    Make(control);
    SetFocus(parent_.m_hWnd);
    SendMessageW(control.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
    const bool quiet = mask & kEventNoCaptureOrFocus;
    EXPECT_EQ(GetCapture(), quiet ? nullptr : control.m_hWnd);
    EXPECT_EQ(GetFocus(), quiet ? parent_.m_hWnd : control.m_hWnd);
    SendMessageW(control.m_hWnd, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    control.DestroyWindow();
  }
}

TEST_F(StockPartTest, StockPropertiesLoadFromTheirExchange) {
  CTestControl control(0);
  Make(control);
  CArchive out;
  CArchivePropExchange store(out);
  LONG extentX = 2646, extentY = 1323;
  ULONG props =
      kStockCaption | kStockForeColor | kStockBorderStyle | kStockAppearance | kStockEnabled;
  CString caption(u"見出し");
  DWORD fore = 0x80000000 | COLOR_BTNFACE;
  short border = 1, appearance = 1;
  BOOL enabled = FALSE;
  // The order the loader reads them in.
  PX_Long(&store, u"_ExtentX", extentX);
  PX_Long(&store, u"_ExtentY", extentY);
  PX_ULong(&store, u"_StockProps", props);
  PX_String(&store, u"Caption", caption);
  PX_Color(&store, u"ForeColor", fore);
  PX_Short(&store, u"BorderStyle", border);
  PX_Bool(&store, u"Enabled", enabled);
  PX_Short(&store, u"Appearance", appearance);
  ValidateRect(control.m_hWnd, nullptr);

  CArchive in(out.Stored());
  EXPECT_EQ(control.StockPart().LoadProperties(in), S_OK);
  IBxCtrl& part = control.StockPart();
  EXPECT_EQ(part.ExtentX(), 2646);
  EXPECT_EQ(part.ExtentY(), 1323);
  EXPECT_EQ(part.StockProps(), props);
  EXPECT_EQ(part.ForeColor(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(part.BackColor(), GetSysColor(COLOR_WINDOW));  // not stored: as made
  char16_t text[8] = {};
  GetWindowTextW(control.m_hWnd, text, 8);
  EXPECT_EQ(std::u16string(text), u"見出し");
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(IsWindowEnabled(control.m_hWnd));
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(control.m_hWnd, &update, FALSE));

  // Data cut short: what was read stays, the load says it failed.
  std::vector<BYTE> cut(out.Stored().begin(), out.Stored().begin() + 6);
  CTestControl other(0);
  Make(other);
  CArchive shortIn(cut);
  EXPECT_EQ(other.StockPart().LoadProperties(shortIn), E_FAIL);
  EXPECT_EQ(other.StockPart().ExtentX(), 2646);
  EXPECT_EQ(other.StockPart().ExtentY(), 0);
}

// WM_GETFONT realises the stored stock font once, scaled as the stored
// extent maps to the client height (9 points over 1323 hundredths of a
// millimetre shown in 50 pixels: 12 pixels), and hands it to the window.
TEST_F(StockPartTest, TheStockFontIsRealisedForTheClientHeightOnFirstAsk) {
  CTestControl control(0);
  Make(control);
  EXPECT_EQ(SendMessageW(control.m_hWnd, WM_GETFONT, 0, 0), 0);  // nothing stored yet
  CArchive out;
  CArchivePropExchange store(out);
  LONG extentX = 2646, extentY = 1323;
  ULONG props = kStockFont;
  CFontDesc font{CString(u"ＭＳ ゴシック"), 90000};
  PX_Long(&store, u"_ExtentX", extentX);
  PX_Long(&store, u"_ExtentY", extentY);
  PX_ULong(&store, u"_StockProps", props);
  PX_Font(&store, u"Font", font);
  CArchive in(out.Stored());
  ASSERT_EQ(control.StockPart().LoadProperties(in), S_OK);

  const auto first = reinterpret_cast<HFONT>(SendMessageW(control.m_hWnd, WM_GETFONT, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control.m_hWnd, WM_GETFONT, 0, 0)), first);
  // The window's own procedure was given the font.
  EXPECT_EQ(reinterpret_cast<HFONT>(GetWindowLongPtrW(control.m_hWnd, GWLP_USERDATA)), first);
  LOGFONTW made{};
  ASSERT_EQ(GetObjectW(first, sizeof made, &made), static_cast<int>(sizeof made));
  EXPECT_EQ(made.lfHeight, -12);
  EXPECT_EQ(std::u16string(made.lfFaceName), u"ＭＳ ゴシック");

  // A font given later takes the place of the realised one, which goes.
  LOGFONTW other{};
  other.lfHeight = -20;
  HFONT given = CreateFontIndirectW(&other);
  SendMessageW(control.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(given), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control.m_hWnd, WM_GETFONT, 0, 0)), given);
  EXPECT_EQ(GetObjectW(first, sizeof made, &made), 0);
  control.DestroyWindow();
  DeleteObject(given);
}

// Stored sizes and extents from a resource may be anything: the realised
// height stays within what a font can have.
TEST_F(StockPartTest, AnOutsizedStoredFontIsRealisedAtABoundedHeight) {
  CTestControl control(0);
  Make(control);
  SetWindowPos(control.m_hWnd, nullptr, 0, 0, 100, 2000, SWP_NOMOVE | SWP_NOZORDER);
  CArchive out;
  CArchivePropExchange store(out);
  LONG extentX = 1, extentY = 1;
  ULONG props = kStockFont;
  CFontDesc font{CString(u"ＭＳ ゴシック"), 0x7FFFFFFF};
  PX_Long(&store, u"_ExtentX", extentX);
  PX_Long(&store, u"_ExtentY", extentY);
  PX_ULong(&store, u"_StockProps", props);
  PX_Font(&store, u"Font", font);
  CArchive in(out.Stored());
  ASSERT_EQ(control.StockPart().LoadProperties(in), S_OK);
  const auto made = reinterpret_cast<HFONT>(SendMessageW(control.m_hWnd, WM_GETFONT, 0, 0));
  ASSERT_NE(made, nullptr);
  LOGFONTW description{};
  ASSERT_EQ(GetObjectW(made, sizeof description, &description),
            static_cast<int>(sizeof description));
  EXPECT_EQ(description.lfHeight, -0x7FFF);  // the largest, not a wrapped or tiny one
}

// A list picker on a standard list box measures a new font and sets its
// item height to the font's height; the stock part then holds the font.
TEST_F(StockPartTest, AListPickerTakesItsItemHeightFromANewFont) {
  HWND hwnd = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80,
                              parent_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  BWLineStyleList10 picker;
  ASSERT_TRUE(picker.SubclassWindow(hwnd));
  std::vector<HFONT> fonts;
  for (LONG height : {-24L, -13L}) {
    SCOPED_TRACE(height);
    LOGFONTW description{};
    description.lfHeight = height;
    HFONT font = CreateFontIndirectW(&description);
    ASSERT_NE(font, nullptr);
    fonts.push_back(font);
    HDC dc = GetDC(hwnd);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    ASSERT_NE(metrics.tmHeight, 16);  // not the list's own default
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0), metrics.tmHeight);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), font);
  }
  picker.DestroyWindow();
  for (HFONT f : fonts) DeleteObject(f);
}

// A picker that subclasses a standard list box takes the font the window
// already had into its stock part.
TEST_F(StockPartTest, ASubclassingPickerTakesTheWindowsFont) {
  HWND hwnd = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80,
                              parent_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  LOGFONTW description{};
  description.lfHeight = -15;
  HFONT font = CreateFontIndirectW(&description);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  BWLineStyleList10 picker;
  ASSERT_TRUE(picker.SubclassWindow(hwnd));
  EXPECT_EQ(FindNativeControl(hwnd), &picker.StockPart());
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), font);
  picker.DestroyWindow();
  DeleteObject(font);
}

TEST_F(StockPartTest, AStoringExchangeLeavesTheWindowAsItIs) {
  CTestControl control(0);
  Make(control);
  // Loaded first with border and appearance on.
  CArchive props;
  CArchivePropExchange store(props);
  LONG extent = 0;
  ULONG stock = kStockBorderStyle | kStockAppearance;
  short one = 1;
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", stock);
  PX_Short(&store, u"BorderStyle", one);
  PX_Short(&store, u"Appearance", one);
  CArchive in(props.Stored());
  ASSERT_EQ(control.StockPart().LoadProperties(in), S_OK);
  ASSERT_TRUE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
  CArchive out;
  EXPECT_EQ(control.StockPart().LoadProperties(out), S_OK);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(control.setTexts, 0);
}

TEST_F(StockPartTest, TheRegisteredMessageAnswersThePartAndTheMapFindsIt) {
  CTestControl control(0);
  Make(control);
  EXPECT_EQ(reinterpret_cast<IBxCtrl*>(SendMessageW(control.m_hWnd, BxGetCtrlMessage(), 0, 0)),
            &control.StockPart());
  EXPECT_EQ(FindNativeControl(control.m_hWnd), &control.StockPart());
  EXPECT_EQ(FindNativeControl(parent_.m_hWnd), nullptr);
  EXPECT_EQ(FindNativeControl(nullptr), nullptr);
  EXPECT_EQ(SendMessageW(parent_.m_hWnd, BxGetCtrlMessage(), 0, 0), 0);
  // Attaching to another window is refused and changes nothing.
  EXPECT_EQ(control.StockPart().AttachWindow(parent_.m_hWnd), E_INVALIDARG);
  EXPECT_EQ(FindNativeControl(parent_.m_hWnd), nullptr);
  HWND hwnd = control.m_hWnd;
  control.DestroyWindow();
  EXPECT_EQ(FindNativeControl(hwnd), nullptr);
}

class ProtocolTest : public StockPartTest {};

TEST_F(ProtocolTest, NumbersOutsideTheStockOnesAreRefused) {
  CTestControl control(kEventAllStock);
  Make(control);
  IBxCtrl& part = control.StockPart();
  for (DISPID id : {-501, -504, -513, -514, -517, -518, -520}) {
    SCOPED_TRACE(id);
    VARIANT value;
    VariantInit(&value);
    EXPECT_EQ(part.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_VARIANT, &value, PTS_NONE), S_OK);
    EXPECT_NE(value.vt, VT_EMPTY);
    VariantClear(&value);
  }
  for (DISPID id : {-500, -502, -503, -505, -515, -516, -519, -521, -549, -552, 0, 1, 99}) {
    SCOPED_TRACE(id);
    LONG value = 77;
    EXPECT_EQ(part.InvokeHelper(id, DISPATCH_PROPERTYGET, VT_I4, &value, PTS_NONE),
              static_cast<HRESULT>(0x80070057));
    EXPECT_EQ(value, 77);
    EXPECT_EQ(part.InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, 1L),
              static_cast<HRESULT>(0x80070057));
  }
  // DoClick fires Click; Refresh repaints; a method with a put's shape is refused.
  EXPECT_EQ(part.InvokeHelper(-551, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), S_OK);
  EXPECT_EQ(parent_.Ids(), std::vector<DISPID>{-600});
  ValidateRect(control.m_hWnd, nullptr);
  EXPECT_EQ(part.InvokeHelper(-550, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), S_OK);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(control.m_hWnd, &update, FALSE));
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYGET, VT_I4, nullptr, PTS_I4, 1L),
            static_cast<HRESULT>(0x80070057));
}

TEST_F(ProtocolTest, CaptionPutToItsOwnTextSetsNothing) {
  CTestControl control(0);
  Make(control);
  IBxCtrl& part = control.StockPart();
  part.SetProperty(-518, VT_BSTR, u"名前");
  EXPECT_EQ(control.setTexts, 1);
  part.SetProperty(-518, VT_BSTR, u"名前");
  EXPECT_EQ(control.setTexts, 1);
  CString text;
  part.GetProperty(-517, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"名前");
}

TEST_F(ProtocolTest, AppearanceAndBorderStyleSwitchTheirStylesAndRedrawTheFrame) {
  CTestControl control(0);
  Make(control);
  IBxCtrl& part = control.StockPart();
  part.SetProperty(-520, VT_I2, 1);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(control.frameChanges, 1);
  part.SetProperty(-520, VT_I2, 1);  // unchanged: no redraw
  EXPECT_EQ(control.frameChanges, 1);
  short appearance = 0;
  part.GetProperty(-520, VT_I2, &appearance);
  EXPECT_EQ(appearance, 1);
  part.SetProperty(-504, VT_I2, 1);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(control.frameChanges, 2);
  part.SetProperty(-520, VT_I2, 0);
  EXPECT_FALSE(GetWindowLongW(control.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  part.SetProperty(-514, VT_BOOL, FALSE);
  EXPECT_FALSE(IsWindowEnabled(control.m_hWnd));
  BOOL enabled = TRUE;
  part.GetProperty(-514, VT_BOOL, &enabled);
  EXPECT_FALSE(enabled);
}

TEST_F(ProtocolTest, KindsOfTheControls) {
  struct Case {
    CBxBuiltInCtrl* control;
    int kind;
  };
  BWEditText10 edit;
  BWListBox10 list;
  BWCombo10 combo;
  BWStandardCombo10 standardCombo;
  BWColorSelect10 colour;
  BWBitmapButton10 button;
  BWLineStyleView10 lineStyleView;
  const Case cases[] = {{&edit, 2},   {&list, 4},   {&combo, 2},        {&standardCombo, 2},
                        {&colour, 4}, {&button, 0}, {&lineStyleView, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.control->StockPart().GetControlKind(), c.kind);
}

// What is waiting to be painted: {paints, erases} after the window is
// brought up to date.
std::pair<int, int> Repainted(CTestControl& control) {
  control.paints = control.erases = 0;
  UpdateWindow(control.m_hWnd);
  return {control.paints, control.erases};
}

TEST_F(ProtocolTest, RefreshRepaintsWithEraseAndWrongCallShapesAreRefused) {
  CTestControl control(0);
  Make(control);
  IBxCtrl& part = control.StockPart();
  Repainted(control);
  EXPECT_EQ(part.InvokeHelper(-550, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), S_OK);
  EXPECT_EQ(Repainted(control), std::make_pair(1, 1));
  // A put takes exactly one value, a get none; a method the base does not
  // know and flags of no kind are refused.
  const HRESULT kInvalid = static_cast<HRESULT>(0x80070057);
  LONG got = 77;
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4,
                              0x123456L, 0x654321L),
            kInvalid);
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_NONE), kInvalid);
  EXPECT_EQ(part.BackColor(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYGET, VT_I4, &got, PTS_I4, 1L), kInvalid);
  EXPECT_EQ(got, 77);
  EXPECT_EQ(part.InvokeHelper(-501, 0, VT_I4, &got, PTS_NONE), kInvalid);
  EXPECT_EQ(part.InvokeHelper(-501, 8, VT_I4, &got, PTS_NONE), kInvalid);
  EXPECT_EQ(part.InvokeHelper(-552, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), kInvalid);
  EXPECT_EQ(got, 77);
  // None of them painted anything.
  EXPECT_EQ(Repainted(control), std::make_pair(0, 0));
  // The right shapes do their work.
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, 0x123456L),
            S_OK);
  EXPECT_EQ(part.InvokeHelper(-501, DISPATCH_PROPERTYGET, VT_I4, &got, PTS_NONE), S_OK);
  EXPECT_EQ(got, 0x123456);
}

TEST_F(ProtocolTest, APaletteChangeRepaintsUnlessTheControlMadeIt) {
  CTestControl control(0);
  Make(control);
  Repainted(control);
  SendMessageW(control.m_hWnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(control.m_hWnd), 0);
  EXPECT_EQ(Repainted(control), std::make_pair(0, 0));
  SendMessageW(control.m_hWnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(parent_.m_hWnd), 0);
  EXPECT_EQ(Repainted(control), std::make_pair(1, 1));
  SendMessageW(control.m_hWnd, WM_PALETTECHANGED, 0, 0);
  EXPECT_EQ(Repainted(control), std::make_pair(1, 1));
}

// The list-like controls repaint on every palette change, their own too.
TEST_F(ProtocolTest, AListRepaintsOnItsOwnPaletteChange) {
  CBxBuiltInListBox list;
  HWND hwnd = CreateWindowExW(0, u"ListBox", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 80, 80,
                              parent_.m_hWnd, nullptr, nullptr, nullptr);
  ASSERT_TRUE(list.SubclassWindow(hwnd));
  ValidateRect(hwnd, nullptr);
  SendMessageW(hwnd, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(hwnd), 0);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  list.DestroyWindow();
}

// BackColor and ForeColor repaint with erase when the colour changes, and
// a put of the colour they hold leaves nothing to paint.
TEST_F(ProtocolTest, AColourPutRepaintsWithEraseOnlyWhenItChanges) {
  CTestControl control(0);
  Make(control);
  IBxCtrl& part = control.StockPart();
  Repainted(control);
  for (DISPID id : {-501, -513}) {
    SCOPED_TRACE(id);
    part.SetProperty(id, VT_I4, 0x00123456L);
    EXPECT_EQ(Repainted(control), std::make_pair(1, 1));
    part.SetProperty(id, VT_I4, 0x00123456L);
    EXPECT_EQ(Repainted(control), std::make_pair(0, 0));
    LONG colour = 0;
    part.GetProperty(id, VT_I4, &colour);
    EXPECT_EQ(colour, 0x00123456);
  }
}

TEST_F(ProtocolTest, TextReadsTheWindowTextSetBehindTheControlsBack) {
  CTestControl control(0);
  Make(control);
  IBxCtrl& part = control.StockPart();
  part.SetProperty(-517, VT_BSTR, u"前");
  SetWindowTextW(control.m_hWnd, u"直接の文字");
  for (DISPID id : {-517, -518}) {
    CString text;
    part.GetProperty(id, VT_BSTR, &text);
    EXPECT_EQ(text.str(), u"直接の文字");
  }
  // The caption follows, so putting the direct text again changes nothing.
  const int before = control.setTexts;
  part.SetProperty(-518, VT_BSTR, u"直接の文字");
  EXPECT_EQ(control.setTexts, before);
}

// Stock property data cut anywhere inside the stock values gives the
// control none of them: its colours, text, styles and enabled state stay
// as they were, and nothing is read past the data's end (ASan watches the
// exactly sized buffers).
TEST_F(StockPartTest, StockPropertiesCutShortChangeNothing) {
  CArchive out;
  CArchivePropExchange store(out);
  LONG extentX = 2646, extentY = 1323;
  ULONG props = kStockBackColor | kStockCaption | kStockForeColor | kStockBorderStyle |
                kStockEnabled | kStockAppearance;
  CString caption(u"切れた");
  DWORD fore = 0x00102030, back = 0x00405060;
  short border = 1, appearance = 1;
  BOOL enabled = FALSE;
  PX_Long(&store, u"_ExtentX", extentX);
  PX_Long(&store, u"_ExtentY", extentY);
  PX_ULong(&store, u"_StockProps", props);
  const size_t headerSize = out.Stored().size();
  PX_String(&store, u"Caption", caption);
  PX_Color(&store, u"ForeColor", fore);
  PX_Color(&store, u"BackColor", back);
  PX_Short(&store, u"BorderStyle", border);
  PX_Bool(&store, u"Enabled", enabled);
  PX_Short(&store, u"Appearance", appearance);
  const std::vector<BYTE>& whole = out.Stored();
  for (size_t cut = headerSize; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    CTestControl control(0);
    Make(control);
    SetWindowTextW(control.m_hWnd, u"元");
    const LONG style = GetWindowLongW(control.m_hWnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(control.m_hWnd, GWL_EXSTYLE);
    // Exactly the bytes before the cut, in a buffer of their own.
    const std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
    CArchive in(part);
    EXPECT_EQ(control.StockPart().LoadProperties(in), E_FAIL);
    EXPECT_EQ(control.StockPart().ForeColor(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(control.StockPart().BackColor(), GetSysColor(COLOR_WINDOW));
    char16_t text[8] = {};
    GetWindowTextW(control.m_hWnd, text, 8);
    EXPECT_EQ(std::u16string(text), u"元");
    EXPECT_EQ(GetWindowLongW(control.m_hWnd, GWL_STYLE), style);
    EXPECT_EQ(GetWindowLongW(control.m_hWnd, GWL_EXSTYLE), exStyle);
    EXPECT_TRUE(IsWindowEnabled(control.m_hWnd));
    control.DestroyWindow();
  }
  // The whole data gives them all.
  CTestControl control(0);
  Make(control);
  CArchive in(whole);
  EXPECT_EQ(control.StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(control.StockPart().ForeColor(), 0x00102030u);
  EXPECT_EQ(control.StockPart().BackColor(), 0x00405060u);
  EXPECT_FALSE(IsWindowEnabled(control.m_hWnd));
}

// The stock properties a control stores come back whole into another
// control, in the layout the loader reads: the extents, the mask, then the
// selected values in the loader's order, each as the control has it now.
TEST_F(StockPartTest, StoredStockPropertiesLoadIntoAnotherControl) {
  CTestControl source(0);
  Make(source);
  // The mask and extents come from loaded data, the values from the
  // properties set afterwards and the window itself.
  {
    CArchive first;
    CArchivePropExchange store(first);
    LONG extentX = 2646, extentY = 1323;
    ULONG props = kStockBackColor | kStockCaption | kStockForeColor | kStockBorderStyle |
                  kStockEnabled | kStockAppearance;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    CString empty;
    DWORD color = 0;
    short zero = 0;
    BOOL on = TRUE;
    PX_String(&store, u"Caption", empty);
    PX_Color(&store, u"ForeColor", color);
    PX_Color(&store, u"BackColor", color);
    PX_Short(&store, u"BorderStyle", zero);
    PX_Bool(&store, u"Enabled", on);
    PX_Short(&store, u"Appearance", zero);
    CArchive in(first.Stored());
    ASSERT_EQ(source.StockPart().LoadProperties(in), S_OK);
  }
  IBxCtrl& part = source.StockPart();
  part.SetProperty(-513, VT_I4, 0x00102030L);
  part.SetProperty(-501, VT_I4, 0x00405060L);
  part.SetProperty(-504, VT_I2, 1);
  part.SetProperty(-520, VT_I2, 1);
  part.SetProperty(-514, VT_BOOL, FALSE);
  SetWindowTextW(source.m_hWnd, u"保存する見出し");

  CArchive out;
  ASSERT_EQ(part.LoadProperties(out), S_OK);

  // The same values written by hand in the loader's order.
  CArchive expected;
  {
    CArchivePropExchange store(expected);
    LONG extentX = 2646, extentY = 1323;
    ULONG props = kStockBackColor | kStockCaption | kStockForeColor | kStockBorderStyle |
                  kStockEnabled | kStockAppearance;
    CString caption(u"保存する見出し");
    DWORD fore = 0x00102030, back = 0x00405060;
    short one = 1;
    BOOL enabled = FALSE;
    PX_Long(&store, u"_ExtentX", extentX);
    PX_Long(&store, u"_ExtentY", extentY);
    PX_ULong(&store, u"_StockProps", props);
    PX_String(&store, u"Caption", caption);
    PX_Color(&store, u"ForeColor", fore);
    PX_Color(&store, u"BackColor", back);
    PX_Short(&store, u"BorderStyle", one);
    PX_Bool(&store, u"Enabled", enabled);
    PX_Short(&store, u"Appearance", one);
  }
  EXPECT_EQ(out.Stored(), expected.Stored());

  CTestControl copy(0);
  Make(copy);
  CArchive in(out.Stored());
  ASSERT_EQ(copy.StockPart().LoadProperties(in), S_OK);
  EXPECT_EQ(copy.StockPart().ExtentX(), 2646);
  EXPECT_EQ(copy.StockPart().ExtentY(), 1323);
  EXPECT_EQ(copy.StockPart().ForeColor(), 0x00102030u);
  EXPECT_EQ(copy.StockPart().BackColor(), 0x00405060u);
  char16_t text[16] = {};
  GetWindowTextW(copy.m_hWnd, text, 16);
  EXPECT_EQ(std::u16string(text), u"保存する見出し");
  EXPECT_TRUE(GetWindowLongW(copy.m_hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongW(copy.m_hWnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(IsWindowEnabled(copy.m_hWnd));
}

// A control persisting its version first: data of its version loads, data
// of any other version changes no colour, text or style; storing writes
// the version 0x00010000 first.
TEST_F(StockPartTest, PropertyDataOfAnotherVersionChangesNothing) {
  auto data = [](ULONG version) {
    CArchive out;
    CArchivePropExchange store(out);
    LONG extent = 500;
    ULONG props = kStockForeColor | kStockCaption | kStockBorderStyle;
    CString caption(u"版");
    DWORD fore = 0x00ABCDEF;
    short one = 1;
    PX_ULong(&store, u"_Version", version);
    PX_Long(&store, u"_ExtentX", extent);
    PX_Long(&store, u"_ExtentY", extent);
    PX_ULong(&store, u"_StockProps", props);
    PX_String(&store, u"Caption", caption);
    PX_Color(&store, u"ForeColor", fore);
    PX_Short(&store, u"BorderStyle", one);
    return out.Stored();
  };
  for (ULONG version : {0x00000000UL, 0x00010001UL, 0x00020000UL, 0x0000FFFFUL, 0x00000001UL}) {
    SCOPED_TRACE(version);
    CTestControl control(0);
    Make(control);
    SetWindowTextW(control.m_hWnd, u"元");
    const std::vector<BYTE> bytes = data(version);
    CArchive in(bytes);
    CArchivePropExchange px(in);
    EXPECT_FALSE(control.StockPart().ExchangeVersionAndStock(&px));
    EXPECT_EQ(control.StockPart().ForeColor(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(control.StockPart().ExtentX(), 0);
    char16_t text[4] = {};
    GetWindowTextW(control.m_hWnd, text, 4);
    EXPECT_EQ(std::u16string(text), u"元");
    EXPECT_FALSE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
    control.DestroyWindow();
  }
  CTestControl control(0);
  Make(control);
  const std::vector<BYTE> bytes = data(0x00010000);
  CArchive in(bytes);
  CArchivePropExchange px(in);
  EXPECT_TRUE(control.StockPart().ExchangeVersionAndStock(&px));
  EXPECT_EQ(control.StockPart().ForeColor(), 0x00ABCDEFu);
  EXPECT_TRUE(GetWindowLongW(control.m_hWnd, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(in.Remaining(), 0u);

  // Stored again, the bytes are the ones loaded.
  CArchive out;
  CArchivePropExchange store(out);
  EXPECT_TRUE(control.StockPart().ExchangeVersionAndStock(&store));
  EXPECT_EQ(out.Stored(), bytes);
}

// A control naming the shared handlers in its map.
class CSharedHandlersControl : public CTestControl {
 public:
  CSharedHandlersControl() : CTestControl(0) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSharedHandlersControl, CTestControl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInput)
ON_MESSAGE(WM_SIZE, OnSizeInvalidate)
ON_MESSAGE(WM_SETFOCUS, OnStateInvalidate)
ON_MESSAGE(WM_KILLFOCUS, OnStateInvalidate)
ON_MESSAGE(WM_ENABLE, OnStateInvalidate)
END_MESSAGE_MAP()

// The optional-creation variant.
class COptionalCreateControl : public CTestControl {
 public:
  COptionalCreateControl() : CTestControl(0) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COptionalCreateControl, CTestControl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInputOptional)
END_MESSAGE_MAP()

std::pair<int, int> Brought(CTestControl& control) {
  control.paints = control.erases = 0;
  UpdateWindow(control.m_hWnd);
  return {control.paints, control.erases};
}

TEST_F(StockPartTest, ADirectlyCreatedControlTakesNoInputMethod) {
  CSharedHandlersControl control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 0, 0, 60, 30, parent_.m_hWnd,
                               kControlId));
  EXPECT_TRUE(BwZemaIsDetached(control.m_hWnd));
  // Its creation went through, so the control is attached as a
  // subclassed one is.
  EXPECT_EQ(FindNativeControl(control.m_hWnd), &control.StockPart());
  EXPECT_EQ(reinterpret_cast<IBxCtrl*>(SendMessageW(control.m_hWnd, BxGetCtrlMessage(), 0, 0)),
            &control.StockPart());
  // A window of the same kind without the handler keeps its input method.
  CTestControl plain(0);
  Make(plain);
  EXPECT_FALSE(BwZemaIsDetached(plain.m_hWnd));

  // Without a create structure the optional variant still detaches.
  COptionalCreateControl optional;
  const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
  HWND hwnd = CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD, 0, 0, 10, 10, parent_.m_hWnd,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(optional.SubclassWindow(hwnd));
  ASSERT_FALSE(BwZemaIsDetached(hwnd));
  EXPECT_EQ(SendMessageW(hwnd, WM_CREATE, 0, 0), 0);
  EXPECT_TRUE(BwZemaIsDetached(hwnd));
}

// {paints, erases} each shared handler leaves waiting.
TEST_F(StockPartTest, SharedHandlersRepaintAsTheirMessageAsks) {
  CSharedHandlersControl control;
  ASSERT_TRUE(control.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 30,
                               parent_.m_hWnd, kControlId));
  CTestControl plain(0);
  Make(plain);
  struct Case {
    const char* name;
    std::function<void(HWND)> act;
    std::pair<int, int> shared;
  };
  const Case cases[] = {
      {"size", [](HWND w) { SendMessageW(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(60, 30)); }, {1, 0}},
      {"set focus", [](HWND w) { SendMessageW(w, WM_SETFOCUS, 0, 0); }, {1, 1}},
      {"kill focus", [](HWND w) { SendMessageW(w, WM_KILLFOCUS, 0, 0); }, {1, 1}},
      {"enable", [](HWND w) { SendMessageW(w, WM_ENABLE, FALSE, 0); }, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Brought(control);
    Brought(plain);
    c.act(control.m_hWnd);
    EXPECT_EQ(Brought(control), c.shared);
    // Without the handlers the message leaves nothing to paint.
    c.act(plain.m_hWnd);
    EXPECT_EQ(Brought(plain), std::make_pair(0, 0));
  }
}

}  // namespace
