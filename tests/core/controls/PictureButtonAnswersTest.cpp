// What the picture buttons, the picture option button, the pop-up menu
// button and the bitmap labels answer an accessibility client; how a
// picture button takes a new window style; and how system-colour pictures
// follow the button colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BitmapLabels.h"
#include "BitmapPixel.h"
#include "ControlRoad.h"
#include "ImageControls.h"
#include "PictureOptionButton.h"
#include "PopupMenuButton.h"
#include "TestSupport.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/Modules.h"
#include "win/SystemInfo.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

class PictureButtonAnswers : public ControlRoadTest {
 protected:
  // The accessibility library is loaded by name from the build's folder.
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept)
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      else
        unsetenv("BW_LIBRARY_PATH");
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    ControlRoadTest::SetUp();
  }
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    objects_.clear();
    ControlRoadTest::TearDown();
  }
  IAccessible* Ask(HWND hwnd) {
    const LRESULT answer = SendMessageW(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    IAccessible* object = nullptr;
    if (take) take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object));
    EXPECT_TRUE(object);
    if (object) objects_.push_back(object);
    return object;
  }
  static LONG Role(IAccessible* object) {
    VARIANT role;
    EXPECT_EQ(object->get_accRole(Child(CHILDID_SELF), &role), S_OK);
    return role.vt == VT_I4 ? role.lVal : -1;
  }
  static LONG State(IAccessible* object) {
    VARIANT state;
    EXPECT_EQ(object->get_accState(Child(CHILDID_SELF), &state), S_OK);
    return state.vt == VT_I4 ? state.lVal : -1;
  }
  // The default action's text, and the answer in *result.
  static std::u16string Action(IAccessible* object, HRESULT* result) {
    BSTR text = nullptr;
    *result = object->get_accDefaultAction(Child(CHILDID_SELF), &text);
    std::u16string out = text ? std::u16string(com::BstrView(text)) : std::u16string();
    SysFreeString(text);
    return out;
  }
  std::vector<WORD> Codes(UINT id) const {
    std::vector<WORD> codes;
    for (WPARAM w : dialog_.commands) {
      if (LOWORD(w) == id) codes.push_back(HIWORD(w));
    }
    return codes;
  }
  std::vector<IAccessible*> objects_;
};

// The role, the state and the default action of each kind: a push button
// "押す", a radio button "選択する", the pop-up menu button "開く"
// (none without a menu) and a read-only graphic without one; a disabled
// control answers S_FALSE without a text; a child id other than the
// control itself is refused in all four.
TEST_F(PictureButtonAnswers, EachKindAnswersItsRoleStateAndAction) {
  struct Case {
    LPCWSTR cls;
    LONG role;
    LONG enabledState;  // enabled, unfocused, the dialog not active
    std::u16string action;
  };
  const Case cases[] = {
      {u"BWBitmapButton10", ROLE_SYSTEM_PUSHBUTTON, 0, u"押す"},
      {u"BWDIBButton10", ROLE_SYSTEM_PUSHBUTTON, 0, u"押す"},
      {u"BWPictureOptionButton10", ROLE_SYSTEM_RADIOBUTTON, 0, u"選択する"},
      {u"BWPopupMenuButton10", ROLE_SYSTEM_PUSHBUTTON, 0, u""},
      {u"BWBitmapLabel10", ROLE_SYSTEM_GRAPHIC, STATE_SYSTEM_READONLY, u""},
      {u"BWMultiBitmapLabel10", ROLE_SYSTEM_GRAPHIC, STATE_SYSTEM_READONLY, u""},
      {u"BWDIBLabel10", ROLE_SYSTEM_GRAPHIC, STATE_SYSTEM_READONLY, u""},
  };
  UINT id = 500;
  SetActiveWindow(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls, c.cls + std::char_traits<char16_t>::length(c.cls)));
    HWND hwnd = Make(c.cls, id++, RECT{10, 10, 60, 40}).GetSafeHwnd();
    IAccessible* object = Ask(hwnd);
    ASSERT_TRUE(object);
    EXPECT_EQ(Role(object), c.role);
    EXPECT_EQ(State(object), c.enabledState);
    HRESULT answer = E_FAIL;
    EXPECT_EQ(Action(object, &answer), c.action);
    EXPECT_EQ(answer, c.action.empty() ? S_FALSE : S_OK);
    VARIANT role;
    EXPECT_EQ(object->get_accRole(Child(1), &role), E_INVALIDARG);
    EXPECT_EQ(object->accDoDefaultAction(Child(1)), E_INVALIDARG);
    EnableWindow(hwnd, FALSE);
    EXPECT_EQ(State(object) & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(Action(object, &answer), u"");
    EXPECT_EQ(answer, S_FALSE);
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_FALSE);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_EQ(State(object) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
  }
}

// A picture button's state follows its roles: default from BM_SETSTYLE,
// pressed while held or checked, focused with the focus and focusable
// while a window of the program is active. The default action clicks it:
// a toggle flips, and the parent hears BN_CLICKED.
TEST_F(PictureButtonAnswers, APictureButtonsStateAndActionFollowItsRoles) {
  for (LPCWSTR cls : {u"BWBitmapButton10", u"BWDIBButton10"}) {
    const UINT id = cls[2] == u'B' ? 520 : 521;
    CBxAliasWnd& wrapper = Make(cls, id, RECT{10, 10, 60, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    IAccessible* object = Ask(hwnd);
    ASSERT_TRUE(object);
    SetActiveWindow(dialog_.GetSafeHwnd());
    SetFocus(hwnd);
    EXPECT_EQ(State(object), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE);
    SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(State(object), STATE_SYSTEM_DEFAULT | STATE_SYSTEM_PRESSED | STATE_SYSTEM_FOCUSED |
                                 STATE_SYSTEM_FOCUSABLE);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    button.SetButtonStyle(kImageButtonToggle);
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(State(object) & STATE_SYSTEM_PRESSED, STATE_SYSTEM_PRESSED);
    EXPECT_EQ(Codes(id), std::vector<WORD>{BN_CLICKED});
  }
}

// The option button's default action checks it and tells of the click;
// its state shows the check. The pop-up menu button's action names what a
// click would do: "開く" while closed.
TEST_F(PictureButtonAnswers, TheOptionAndMenuButtonsActionsDoWhatTheySay) {
  CBxAliasWnd& option = Make(u"BWPictureOptionButton10", 530, RECT{10, 10, 60, 40});
  IAccessible* optionObject = Ask(option.GetSafeHwnd());
  ASSERT_TRUE(optionObject);
  EXPECT_EQ(optionObject->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ(Control<BWPictureOptionButton10>(option).GetChecked(), 1);
  EXPECT_EQ(State(optionObject) & STATE_SYSTEM_CHECKED, STATE_SYSTEM_CHECKED);
  EXPECT_EQ(Codes(530), std::vector<WORD>{BN_CLICKED});

  CBxAliasWnd& menuButton = Make(u"BWPopupMenuButton10", 531, RECT{70, 10, 120, 40});
  auto& control = Control<BWPopupMenuButton10>(menuButton);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 4001, u"One");
  control.TakePopupMenu(menu, true);
  IAccessible* object = Ask(menuButton.GetSafeHwnd());
  ASSERT_TRUE(object);
  HRESULT answer = E_FAIL;
  EXPECT_EQ(Action(object, &answer), u"開く");
  EXPECT_EQ(answer, S_OK);
  control.SetPressed(true);
  EXPECT_EQ(Action(object, &answer), u"閉じる");
  EXPECT_EQ(State(object) & STATE_SYSTEM_PRESSED, STATE_SYSTEM_PRESSED);
  control.SetPressed(false);
}

// A window-style change reaches the picture controls: a new low word the
// class takes becomes its style (a picture button's change of the toggle
// bit unchecks it); one above the class's range is left alone; enabling
// through the style repaints a picture button.
TEST_F(PictureButtonAnswers, AWindowStyleChangeSetsTheButtonStyle) {
  struct Case {
    LPCWSTR cls;
    DWORD taken;
    DWORD refused;
  };
  // The pop-up menu button takes a low word below 64.
  CBxAliasWnd& menuButton = Make(u"BWPopupMenuButton10", 539, RECT{10, 50, 60, 80});
  const DWORD menuHigh =
      static_cast<DWORD>(GetWindowLongW(menuButton.GetSafeHwnd(), GWL_STYLE)) & 0xFFFF0000u;
  SetWindowLongW(menuButton.GetSafeHwnd(), GWL_STYLE, static_cast<LONG>(menuHigh | 0x21));
  EXPECT_EQ(Control<BWPopupMenuButton10>(menuButton).ButtonStyle(), 0x21u);
  SetWindowLongW(menuButton.GetSafeHwnd(), GWL_STYLE, static_cast<LONG>(menuHigh | 0x40));
  EXPECT_EQ(Control<BWPopupMenuButton10>(menuButton).ButtonStyle(), 0x21u);
  // The option button takes a low word below 64, the labels one within
  // their range (511 for the bitmap label).
  CBxAliasWnd& option = Make(u"BWPictureOptionButton10", 537, RECT{70, 50, 120, 80});
  CBxAliasWnd& label = Make(u"BWBitmapLabel10", 538, RECT{130, 50, 180, 80});
  const auto setLow = [](CBxAliasWnd& c, DWORD low) {
    HWND hwnd = c.GetSafeHwnd();
    const DWORD high = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(high | low));
  };
  setLow(option, 0x11);
  EXPECT_EQ(Control<BWPictureOptionButton10>(option).OptionStyle(), 0x11u);
  setLow(option, 0x40);
  EXPECT_EQ(Control<BWPictureOptionButton10>(option).OptionStyle(), 0x11u);
  setLow(label, 0x1A0);
  EXPECT_EQ(Control<BWBitmapLabel10>(label).LabelStyle(), 0x1A0u);
  setLow(label, 0x200);
  EXPECT_EQ(Control<BWBitmapLabel10>(label).LabelStyle(), 0x1A0u);
  UINT id = 540;
  for (const Case& c :
       {Case{u"BWBitmapButton10", 0x44, 0x80}, Case{u"BWDIBButton10", 0x14, 0x20}}) {
    CBxAliasWnd& wrapper = Make(c.cls, id++, RECT{10, 10, 60, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    button.SetButtonStyle(kImageButtonToggle);
    button.SetCheck(1, FALSE);
    const DWORD high = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u;
    Painted(hwnd);
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(high | c.taken));
    EXPECT_EQ(button.ButtonStyle(), c.taken);
    EXPECT_TRUE(button.Checked()) << "the toggle bit stayed";
    EXPECT_TRUE(NothingPending(hwnd));
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(high | (c.taken & ~kImageButtonToggle)));
    EXPECT_FALSE(button.Checked());
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(high | c.refused));
    EXPECT_EQ(button.ButtonStyle(), c.taken & ~kImageButtonToggle);
    Painted(hwnd);
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(high | c.refused | WS_DISABLED));
    EXPECT_FALSE(NothingPending(hwnd));
  }
}

// System-colour pictures: the grey bitmap 205 (0x808080) loads in the
// button shadow colour under the system-colour style and as it is without;
// after the system colours change, WM_SYSCOLORCHANGE loads it again in the
// new shadow colour.
class SystemColourPictures : public PictureButtonAnswers {
 protected:
  void SetUp() override {
    PictureButtonAnswers::SetUp();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturebuttons.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
    });
    AfxSetResourceHandle(resources);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    guard_.AtEnd([shadow] {
      const INT element = COLOR_BTNSHADOW;
      SetSysColors(1, &element, &shadow);
    });
  }
  static void ChangeShadow(COLORREF colour, std::initializer_list<HWND> windows) {
    const INT element = COLOR_BTNSHADOW;
    SetSysColors(1, &element, &colour);
    for (HWND hwnd : windows) SendMessageW(hwnd, WM_SYSCOLORCHANGE, 0, 0);
  }
};

TEST_F(SystemColourPictures, GreyTonesFollowTheButtonColours) {
  const COLORREF first = RGB(10, 20, 30);
  const COLORREF second = RGB(40, 50, 60);
  ChangeShadow(first, {});
  CBxAliasWnd& plain = Make(u"BWBitmapButton10", 550, RECT{10, 10, 60, 40});
  CBxAliasWnd& mapped = Make(u"BWBitmapButton10", 551, RECT{70, 10, 120, 40});
  CBxAliasWnd& label = Make(u"BWBitmapLabel10", 552, RECT{130, 10, 180, 40});
  CBxAliasWnd& multi = Make(u"BWMultiBitmapLabel10", 553, RECT{190, 10, 240, 40});
  CBxAliasWnd& option = Make(u"BWPictureOptionButton10", 554, RECT{250, 10, 300, 40});
  CBxAliasWnd& menuButton = Make(u"BWPopupMenuButton10", 555, RECT{310, 10, 360, 40});
  auto& menuControl = Control<BWPopupMenuButton10>(menuButton);
  menuControl.SetButtonStyle(kPopupImage | kPopupSystemColours);
  ASSERT_TRUE(menuControl.LoadButtonBitmap(205, FALSE));
  EXPECT_EQ(testsupport::BitmapPixel(menuControl.ButtonBitmap()), first);
  auto& plainButton = Control<BWBitmapButton10>(plain);
  auto& mappedButton = Control<BWBitmapButton10>(mapped);
  auto& labelControl = Control<BWBitmapLabel10>(label);
  auto& multiControl = Control<BWMultiBitmapLabel10>(multi);
  auto& optionControl = Control<BWPictureOptionButton10>(option);
  mappedButton.SetButtonStyle(kBitmapButtonSystemColours);
  labelControl.SetLabelStyle(kLabelSystemColours, FALSE);
  multiControl.SetLabelStyle(kLabelSystemColours, FALSE);
  optionControl.SetOptionStyle(kOptionSystemColours);
  ASSERT_EQ(SendMessageW(plain.GetSafeHwnd(), BM_SETIMAGE, 0, 205), 1);
  ASSERT_EQ(SendMessageW(mapped.GetSafeHwnd(), BM_SETIMAGE, 0, 205), 1);
  ASSERT_TRUE(labelControl.SetLabelImage(205, FALSE));
  ASSERT_TRUE(multiControl.AddLabelImage(205));
  ASSERT_TRUE(optionControl.SetPicture(205, kPictureBitmap, FALSE));
  EXPECT_EQ(testsupport::BitmapPixel(static_cast<HBITMAP>(plainButton.Image(0))),
            RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(testsupport::BitmapPixel(static_cast<HBITMAP>(mappedButton.Image(0))), first);
  EXPECT_EQ(testsupport::BitmapPixel(labelControl.GetLabelBitmap()), first);
  EXPECT_EQ(testsupport::BitmapPixel(multiControl.GetLabelBitmap()), first);
  EXPECT_EQ(testsupport::BitmapPixel(optionControl.PictureBitmap()), first);

  ChangeShadow(second, {plain.GetSafeHwnd(), mapped.GetSafeHwnd(), label.GetSafeHwnd(),
                        multi.GetSafeHwnd(), option.GetSafeHwnd(), menuButton.GetSafeHwnd()});
  EXPECT_EQ(testsupport::BitmapPixel(menuControl.ButtonBitmap()), second);
  EXPECT_EQ(testsupport::BitmapPixel(static_cast<HBITMAP>(plainButton.Image(0))),
            RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(testsupport::BitmapPixel(static_cast<HBITMAP>(mappedButton.Image(0))), second);
  EXPECT_EQ(testsupport::BitmapPixel(labelControl.GetLabelBitmap()), second);
  EXPECT_EQ(testsupport::BitmapPixel(multiControl.GetLabelBitmap()), second);
  EXPECT_EQ(testsupport::BitmapPixel(optionControl.PictureBitmap()), second);
  // Other colours keep theirs: the red bitmap 201.
  ASSERT_EQ(SendMessageW(mapped.GetSafeHwnd(), BM_SETIMAGE, 1, 201), 1);
  EXPECT_EQ(testsupport::BitmapPixel(static_cast<HBITMAP>(mappedButton.Image(1))), RGB(0xC8, 0, 0));
}

}  // namespace
