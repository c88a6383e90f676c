// A dialog holding the seven picture controls over the tests' own bitmaps,
// icon and menu as a user drives it: fed clicks, Space, Enter, Tab and a
// menu pick reach the controls through the message loop, and the dialog
// hears their clicks, notifications and stock events; the dialog looks
// like its reference pictures normal, focused, pushed and checked, and
// disabled.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitmapLabels.h"
#include "ControlRoad.h"
#include "ImageControls.h"
#include "PictureOptionButton.h"
#include "PopupMenuButton.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/SystemInfo.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

constexpr UINT kBitmapButton = 90;
constexpr UINT kDibButton = 91;
constexpr UINT kOptions[] = {92, 93, 94};
constexpr UINT kMenuButton = 95;
constexpr UINT kLabel = 96;
constexpr UINT kMultiLabel = 97;
constexpr UINT kDibLabel = 98;
constexpr UINT kPick = 4002;  // "&Two" of menu 300
constexpr int kPictureWidth = 300;
constexpr int kPictureHeight = 100;

class PictureButtonsRoad : public ControlRoadTest {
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
    // The dialog's buttons stand on the button face.
    dialog_.buttonBrush = GetSysColorBrush(COLOR_BTNFACE);
    // The menu's user picks "&Two" whenever it opens.
    BwSetPopupMenuUser([this](BwPopupMenuSession&) {
      ++menusOpened_;
      return kPick;
    });
    dialog_.notify = [this](WPARAM, const NMHDR* header) {
      PopupMenuButtonNotify record{};
      std::memcpy(&record, header, sizeof record);
      notes_.push_back(record);
    };

    bitmap_ = &Make(u"BWBitmapButton10", kBitmapButton, RECT{10, 10, 50, 40});
    dib_ = &Make(u"BWDIBButton10", kDibButton, RECT{60, 10, 100, 40});
    menu_ = &Make(u"BWPopupMenuButton10", kMenuButton, RECT{110, 10, 190, 40});
    dibLabel_ = &Make(u"BWDIBLabel10", kDibLabel, RECT{200, 10, 240, 40});
    for (int i = 0; i < 3; ++i) {
      const LONG left = 10 + 50 * i;
      options_[i] = &Make(u"BWPictureOptionButton10", kOptions[i], RECT{left, 50, left + 40, 90});
    }
    label_ = &Make(u"BWBitmapLabel10", kLabel, RECT{170, 50, 210, 90});
    multi_ = &Make(u"BWMultiBitmapLabel10", kMultiLabel, RECT{220, 50, 260, 90});
    // Template order, tab stops and the option group, as the dialog's
    // template gives them.
    for (CBxAliasWnd* c :
         {bitmap_, dib_, menu_, dibLabel_, options_[0], options_[1], options_[2], label_, multi_}) {
      HWND hwnd = c->GetSafeHwnd();
      SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (CBxAliasWnd* c : {bitmap_, dib_, menu_, options_[0]}) AddStyle(*c, WS_TABSTOP);
    AddStyle(*options_[0], WS_GROUP);
    AddStyle(*label_, WS_GROUP);

    // The pictures: red, green and blue 12 x 12 bitmaps and the icon.
    bitmap_->SetBitmapIds4(210, 211, 0, 0, TRUE);
    bitmap_->SetStyleBits128(kImageButtonToggle, TRUE);
    dib_->LoadBitmapSet(212, 0, TRUE);
    menu_->LoadPopupMenu(300);
    SetWindowTextW(menu_->GetSafeHwnd(), u"Pick");
    Control<BWDIBLabel10>(*dibLabel_).SetLabelImage(212, TRUE);
    const WORD pictures[] = {210, 211, 212};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(Control<BWPictureOptionButton10>(*options_[i])
                      .SetPicture(pictures[i], kPictureBitmap, TRUE));
    }
    auto& label = Control<BWBitmapLabel10>(*label_);
    label.SetLabelStyle(kLabelNotify, TRUE);
    ASSERT_TRUE(label.SetLabelImage(211, TRUE));
    auto& multi = Control<BWMultiBitmapLabel10>(*multi_);
    for (WORD id : pictures) ASSERT_TRUE(multi.AddLabelImage(id));
    multi_->SetCurrentImage(3, TRUE);
    options_[0]->SetChecked(1, TRUE);
    SetActiveWindow(dialog_.GetSafeHwnd());
    SetFocus(nullptr);
    dialog_.commands.clear();
    dialog_.events.clear();
  }
  static void AddStyle(CBxAliasWnd& c, DWORD style) {
    HWND hwnd = c.GetSafeHwnd();
    SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | static_cast<LONG>(style));
  }
  // The message loop of a modeless dialog: the controls' own keys first,
  // then the dialog's navigation, then dispatch.
  void Loop() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      if (IsDialogMessageW(dialog_.GetSafeHwnd(), &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    Loop();
  }
  void Click(CBxAliasWnd& c) {
    RECT r{};
    GetWindowRect(c.GetSafeHwnd(), &r);
    BwFeedClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Loop();
  }
  std::vector<WORD> Codes(UINT id) const {
    std::vector<WORD> codes;
    for (WPARAM w : dialog_.commands) {
      if (LOWORD(w) == id) codes.push_back(HIWORD(w));
    }
    return codes;
  }
  std::vector<LONG> Checked() {
    return {options_[0]->GetChecked(), options_[1]->GetChecked(), options_[2]->GetChecked()};
  }
  testsupport::Picture Dialog(const char* name) {
    for (CBxAliasWnd* c :
         {bitmap_, dib_, menu_, dibLabel_, options_[0], options_[1], options_[2], label_, multi_})
      UpdateWindow(c->GetSafeHwnd());
    controltest::Pump();
    HWND hwnd = dialog_.GetSafeHwnd();
    const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, name);
    testsupport::Picture picture;
    picture.width = kPictureWidth;
    picture.height = kPictureHeight;
    for (int y = 0; y < kPictureHeight; ++y) {
      for (int x = 0; x < kPictureWidth; ++x)
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
    }
    return picture;
  }

  CBxAliasWnd* bitmap_ = nullptr;
  CBxAliasWnd* dib_ = nullptr;
  CBxAliasWnd* menu_ = nullptr;
  CBxAliasWnd* dibLabel_ = nullptr;
  CBxAliasWnd* options_[3] = {};
  CBxAliasWnd* label_ = nullptr;
  CBxAliasWnd* multi_ = nullptr;
  int menusOpened_ = 0;
  std::vector<PopupMenuButtonNotify> notes_;
};

// A click on the toggle bitmap button checks it and tells BN_CLICKED; Tab
// takes the focus to the DIB button, whose Space clicks it; Shift+Tab
// takes it back, and the bitmap button made the default button clicks
// itself on Enter (unchecking).
TEST_F(PictureButtonsRoad, ButtonsClickOnTheMouseSpaceAndEnter) {
  auto& bitmap = Control<BWBitmapButton10>(*bitmap_);
  Click(*bitmap_);
  EXPECT_TRUE(bitmap.Checked());
  EXPECT_EQ(Codes(kBitmapButton), std::vector<WORD>{BN_CLICKED});
  SetFocus(bitmap_->GetSafeHwnd());
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), dib_->GetSafeHwnd());
  Key(VK_SPACE);
  EXPECT_EQ(Codes(kDibButton), std::vector<WORD>{BN_CLICKED});
  BwFeedKey(VK_SHIFT, true);
  Key(VK_TAB);
  BwFeedKey(VK_SHIFT, false);
  ASSERT_EQ(GetFocus(), bitmap_->GetSafeHwnd());
  SendMessageW(bitmap_->GetSafeHwnd(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  Key(VK_RETURN);
  EXPECT_FALSE(bitmap.Checked());
  EXPECT_EQ(Codes(kBitmapButton), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
}

// Clicks move the check through the option group; the dialog reads each
// button's state through its wrapper.
TEST_F(PictureButtonsRoad, TheOptionGroupFollowsTheClicks) {
  EXPECT_EQ(Checked(), (std::vector<LONG>{1, 0, 0}));
  Click(*options_[1]);
  EXPECT_EQ(Checked(), (std::vector<LONG>{0, 1, 0}));
  EXPECT_EQ(Codes(kOptions[1]), std::vector<WORD>{BN_CLICKED});
  Click(*options_[2]);
  EXPECT_EQ(Checked(), (std::vector<LONG>{0, 0, 1}));
  EXPECT_TRUE(GetWindowLongW(options_[2]->GetSafeHwnd(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(options_[1]->GetSafeHwnd(), GWL_STYLE) & WS_TABSTOP);
}

// A click on the pop-up menu button drops its menu: the dialog hears code
// 0 as it opens and code 1 with the command picked at offset 16.
TEST_F(PictureButtonsRoad, AMenuPickReachesTheDialog) {
  Click(*menu_);
  EXPECT_EQ(menusOpened_, 1);
  std::vector<UINT> codes;
  for (const PopupMenuButtonNotify& n : notes_) codes.push_back(n.code);
  EXPECT_EQ(codes, (std::vector<UINT>{kPopupNotifyInit, kPopupNotifyCommand}));
  ASSERT_EQ(notes_.size(), 2u);
  EXPECT_EQ(notes_[1].controlId, kMenuButton);
  EXPECT_EQ(notes_[1].item, kPick);
  EXPECT_FALSE(Control<BWPopupMenuButton10>(*menu_).Pressed());
}

// The notifying label tells a click (code 0) and a double click (code 1
// after the click's code 0); the stock DoClick method fires the stock
// Click event to the dialog.
TEST_F(PictureButtonsRoad, LabelsTellClicksAndTheStockClickReachesTheDialog) {
  Click(*label_);
  EXPECT_EQ(Codes(kLabel), std::vector<WORD>{0});
  Click(*label_);  // at once: a double click, told as such only
  EXPECT_EQ(Codes(kLabel), (std::vector<WORD>{0, 1}));
  Click(*multi_);  // not notifying
  EXPECT_TRUE(Codes(kMultiLabel).empty());
  label_->InvokeHelper(-551, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  ASSERT_FALSE(dialog_.events.empty());
  EXPECT_EQ(dialog_.events.back().controlId, kLabel);
  EXPECT_EQ(dialog_.events.back().dispid, -600);
}

// The dialog as it looks: normal; with the focus on the menu button; with
// the bitmap button pressed (held), the second option checked and the menu
// button shown pressed; and with every control disabled.
TEST_F(PictureButtonsRoad, TheDialogLooksLikeItsReferencePictures) {
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_buttons_normal.png"),
                                                   "controls/road_buttons_normal.png"));
  SetFocus(menu_->GetSafeHwnd());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_buttons_focused.png"),
                                                   "controls/road_buttons_focused.png"));
  SetFocus(nullptr);
  SendMessageW(bitmap_->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  options_[1]->SetChecked(1, TRUE);
  menu_->SetPressed(1, TRUE);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_buttons_pushed.png"),
                                                   "controls/road_buttons_pushed.png"));
  SendMessageW(bitmap_->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
  menu_->SetPressed(0, TRUE);
  for (CBxAliasWnd* c :
       {bitmap_, dib_, menu_, dibLabel_, options_[0], options_[1], options_[2], label_, multi_})
    EnableWindow(c->GetSafeHwnd(), FALSE);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Dialog("road_buttons_disabled.png"),
                                                   "controls/road_buttons_disabled.png"));
}

}  // namespace
