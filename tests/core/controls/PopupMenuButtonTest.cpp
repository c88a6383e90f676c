// The pop-up menu button: its notification record, opening the menu by
// click, keys and Enter, what happens in the menu passed to the parent,
// its menus' ownership and its text mode's arrow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ControlRoad.h"
#include "PopupMenuButton.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/OwnerDraw.h"
#include "win/PointerHandles.h"
#include "win/SystemInfo.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

// A dialog that keeps the notification records its controls send, and
// the 32-bit word at offset 16 of each as it was sent.
class CNotifyParent : public controltest::CEventParent {
 public:
  struct Seen {
    WPARAM id;
    PopupMenuButtonNotify record;
    uint32_t at16;
    // What a code 5 record's handle named while it was sent.
    void* measured;
  };
  std::vector<Seen> notes;
  LRESULT answer = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_NOTIFY) return CEventParent::WindowProc(message, wParam, lParam);
    const auto* bytes = reinterpret_cast<const uint8_t*>(lParam);
    Seen seen{wParam, {}, 0, nullptr};
    std::memcpy(&seen.record, bytes, sizeof seen.record);
    std::memcpy(&seen.at16, bytes + 16, sizeof seen.at16);
    seen.measured = BwPointerFromHandle(seen.record.measureItem);
    notes.push_back(seen);
    return answer;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Seen& s : notes) codes.push_back(s.record.code);
    return codes;
  }
};

class PopupMenuButtons : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturebuttons.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
      BwSetPopupMenuUser(nullptr);
    });
    AfxSetResourceHandle(resources);
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"menus", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
    button_ = MakeButton(WS_VISIBLE, RECT{5, 5, 85, 30});
    ASSERT_TRUE(button_);
    hwnd_ = button_->GetSafeHwnd();
  }
  BWPopupMenuButton10* MakeButton(DWORD style, RECT rect, UINT id = kId) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = u"BWPopupMenuButton10";
    item.style = style;
    HWND hwnd = BxCreateDialogItem(item, parent_.m_hWnd, id, rect, nullptr);
    if (!hwnd) return nullptr;
    return dynamic_cast<BWPopupMenuButton10*>(FindNativeControl(hwnd)->Control());
  }
  // Counts the menu's openings; each picks the command.
  void PickEachTime(UINT command) {
    BwSetPopupMenuUser([this, command](BwPopupMenuSession& session) {
      ++opened_;
      showingInside_ = button_->Pressed();
      EXPECT_EQ(session.Menu(), button_->PopupMenu());
      return command;
    });
  }
  static constexpr UINT kId = 61;
  CNotifyParent parent_;
  HWND hwnd_ = nullptr;
  BWPopupMenuButton10* button_ = nullptr;
  int opened_ = 0;
  bool showingInside_ = false;
};

// The record is 36 bytes of 32-bit fields: the window, the control id, the
// code, the menu and, at offset 16, the command chosen.
TEST_F(PopupMenuButtons, AMenuCommandIsPassedOnWithItsIdAtOffset16) {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 4021, u"x");
  button_->TakePopupMenu(menu, true);
  button_->SetPressed(true);
  BwClearWinEventLog();
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(4021, 0), 0);
  ASSERT_EQ(parent_.notes.size(), 1u);
  const CNotifyParent::Seen& seen = parent_.notes[0];
  EXPECT_EQ(seen.id, kId);
  EXPECT_EQ(seen.record.window, BwHandleValue(hwnd_));
  EXPECT_EQ(seen.record.controlId, kId);
  EXPECT_EQ(seen.record.code, 1u);
  EXPECT_EQ(seen.record.menu, BwHandleValue(menu));
  EXPECT_EQ(seen.at16, 4021u);
  EXPECT_EQ(seen.record.character | seen.record.selectFlags | seen.record.drawItem |
                seen.record.measureItem,
            0u);
  EXPECT_FALSE(button_->Pressed());
  EXPECT_EQ(CountWinEvents(hwnd_, EVENT_OBJECT_STATECHANGE), 1u);
  // Not showing any more: a second command raises no state change; a
  // control notification (code in the high word) is no menu command.
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(4022, 0), 0);
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(4023, 1), 0);
  EXPECT_EQ(parent_.notes.size(), 2u);
  EXPECT_EQ(CountWinEvents(hwnd_, EVENT_OBJECT_STATECHANGE), 1u);
}

// A click opens the loaded menu's first popup (code 0 as it opens); the
// command chosen comes as code 1 and the showing state, set while the
// menu is shown, is over when it closes. A click while it shows opens
// nothing more; Escape sends no code 1.
TEST_F(PopupMenuButtons, AClickOpensTheMenuOnceAndTheChoiceIsTold) {
  ASSERT_EQ(SendMessageW(hwnd_, BM_SETIMAGE, 0, 300), 1);
  PickEachTime(4002);
  BwSetPopupMenuUser([this](BwPopupMenuSession&) {
    ++opened_;
    showingInside_ = button_->Pressed();
    SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    return 4002u;
  });
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(opened_, 1);
  EXPECT_TRUE(showingInside_);
  EXPECT_FALSE(button_->Pressed());
  EXPECT_EQ(GetFocus(), hwnd_);
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{0, 1}));
  EXPECT_EQ(parent_.notes[1].at16, 4002u);

  parent_.notes.clear();
  PickEachTime(0);  // Escape
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(opened_, 2);
  EXPECT_EQ(parent_.Codes(), std::vector<UINT>{0});
  EXPECT_FALSE(button_->Pressed());
}

// The space bar and the down arrow open the menu when they come up, not
// when they go down; Enter opens it on a default button only.
TEST_F(PopupMenuButtons, ReleasedKeysAndEnterOnADefaultButtonOpenTheMenu) {
  button_->LoadPopupMenu(300);
  PickEachTime(0);
  SendMessageW(hwnd_, WM_KEYDOWN, VK_SPACE, 0);
  SendMessageW(hwnd_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(opened_, 0);
  SendMessageW(hwnd_, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(opened_, 1);
  SendMessageW(hwnd_, WM_KEYUP, VK_DOWN, 0);
  EXPECT_EQ(opened_, 2);
  SendMessageW(hwnd_, WM_KEYUP, VK_UP, 0);
  EXPECT_EQ(opened_, 2);
  MSG enter{hwnd_, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_FALSE(AfxPreTranslateMessage(&enter));
  EXPECT_EQ(SendMessageW(hwnd_, WM_GETDLGCODE, 0, 0), 0x2021);
  SendMessageW(hwnd_, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
  EXPECT_EQ(SendMessageW(hwnd_, WM_GETDLGCODE, 0, 0), 0x2011);
  EXPECT_TRUE(AfxPreTranslateMessage(&enter));
  EXPECT_EQ(opened_, 3);
  // Never default: no role, and a click opens without taking the focus.
  button_->SetButtonStyle(kPopupNeverDefault);
  EXPECT_EQ(SendMessageW(hwnd_, WM_GETDLGCODE, 0, 0), 0x2001);
  SetFocus(parent_.m_hWnd);
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(opened_, 4);
  EXPECT_EQ(GetFocus(), parent_.m_hWnd);
}

// With style 0x10 a selection move comes as code 2 and a menu character as
// code 3, whose answer from the parent the menu follows; without it the
// menu character gets the default answer and the parent hears nothing.
TEST_F(PopupMenuButtons, SelectionAndMenuCharactersReachTheParentUnderStyle0x10) {
  button_->LoadPopupMenu(300);
  button_->SetButtonStyle(kPopupTellSelection);
  HMENU popup = button_->PopupMenu();
  LRESULT typed = -1;
  BwSetPopupMenuUser([&](BwPopupMenuSession& session) {
    session.Select(popup, 1);
    typed = session.Type(u'q', popup);
    return 0u;
  });
  parent_.answer = MAKELRESULT(0, MNC_EXECUTE);
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_EQ(parent_.Codes(), (std::vector<UINT>{0, 2, 3, 1}));
  const PopupMenuButtonNotify& selected = parent_.notes[1].record;
  EXPECT_EQ(selected.menu, BwHandleValue(popup));
  EXPECT_EQ(selected.item, 4002u);
  EXPECT_EQ(selected.selectFlags, MF_HILITE);
  EXPECT_EQ(parent_.notes[2].record.character, static_cast<uint32_t>(u'q'));
  EXPECT_EQ(typed, MAKELRESULT(0, MNC_EXECUTE));
  EXPECT_EQ(parent_.notes[3].at16, 4001u);  // the item the answer executed

  parent_.notes.clear();
  button_->SetButtonStyle(0);
  SendMessageW(hwnd_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(parent_.Codes(), std::vector<UINT>{0});
  EXPECT_EQ(typed, 0);
}

// Owner-drawn menu items are measured through code 5: the record's handle
// names the parent's MEASUREITEMSTRUCT while the notification is sent.
TEST_F(PopupMenuButtons, AnItemToMeasureComesAsCode5WithAHandleOfItsRecord) {
  uint8_t measure[24] = {};
  SendMessageW(hwnd_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(measure));
  ASSERT_EQ(parent_.Codes(), std::vector<UINT>{5});
  EXPECT_EQ(parent_.notes[0].measured, measure);
  EXPECT_EQ(BwPointerFromHandle(parent_.notes[0].record.measureItem), nullptr);  // ended
}

// Taking the menu held changes nothing and keeps the owned flag; a new
// menu answers the old one only when it was not owned; a sub-menu of the
// loaded menu bar is refused (the button destroys the bar with it).
TEST_F(PopupMenuButtons, TakingAMenuKeepsOwnershipStraight) {
  HMENU first = CreatePopupMenu();
  AppendMenuW(first, MF_STRING, 1, u"a");
  EXPECT_EQ(button_->TakePopupMenu(first, true), nullptr);
  EXPECT_EQ(button_->TakePopupMenu(first, false), nullptr);
  EXPECT_TRUE(button_->OwnsMenu());
  HMENU second = CreatePopupMenu();
  EXPECT_EQ(button_->TakePopupMenu(second, false), nullptr);
  EXPECT_FALSE(IsMenu(first));  // owned: destroyed
  HMENU third = CreatePopupMenu();
  EXPECT_EQ(button_->TakePopupMenu(third, true), second);
  DestroyMenu(second);

  ASSERT_TRUE(button_->LoadPopupMenu(300));
  HMENU popup = button_->PopupMenu();
  HMENU deeper = GetSubMenu(popup, 2);
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(button_->TakePopupMenu(deeper, true), nullptr);
  EXPECT_EQ(button_->PopupMenu(), popup);
  EXPECT_TRUE(IsMenu(deeper));
  // A menu without a popup loads nothing and keeps the menus.
  EXPECT_FALSE(button_->LoadPopupMenu(301));
  EXPECT_FALSE(button_->LoadPopupMenu(999));
  EXPECT_EQ(button_->PopupMenu(), popup);
  EXPECT_EQ(SendMessageW(hwnd_, BM_SETIMAGE, 0, 301), 0);
  EXPECT_EQ(button_->PopupMenu(), popup);
  EXPECT_TRUE(button_->LoadPopupMenu(0));
  EXPECT_EQ(button_->PopupMenu(), nullptr);
}

// In text mode the arrow sits in a square of the button's height at its
// right edge; a button as high as wide has no room for it.
TEST_F(PopupMenuButtons, TheArrowShowsOnlyOnAButtonWiderThanHigh) {
  BWPopupMenuButton10* square = MakeButton(WS_VISIBLE, RECT{100, 5, 125, 30}, kId + 1);
  ASSERT_TRUE(square);
  const auto pixel = [this](HWND hwnd, int x, int y) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(parent_.m_hWnd);
    controltest::Pump();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(parent_.m_hWnd, "popup_button.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  // 80 x 25: the square from x 55, the arrow's tip at (67, 14), its widest
  // row at y 10 from x 63 to 71.
  EXPECT_EQ(pixel(hwnd_, 67, 14), ink);
  EXPECT_EQ(pixel(hwnd_, 63, 10), ink);
  EXPECT_EQ(pixel(hwnd_, 71, 10), ink);
  EXPECT_NE(pixel(hwnd_, 66, 14), ink);
  // 25 x 25: where the arrow would be, the face.
  EXPECT_EQ(pixel(square->GetSafeHwnd(), 12, 14), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(square->GetSafeHwnd(), 12, 10), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
