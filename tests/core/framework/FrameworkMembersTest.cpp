// Members of the framework classes that the control library supplies: the
// dialog's relay of the mouse to its tooltip, and the wrapper's direct
// enabling and pointer property.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AliasWnd.h"
#include "BuiltInControls.h"
#include "BxDialog.h"
#include "ControlRegistry.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Window.h"
#include "win/Windows.h"
#include "zidu/ModuleState.h"

namespace {

// The items dialog: item 108 is a windowless push button with a tip.
constexpr UINT kItemsDialog = 4004;

// What the tooltip was asked to relay.
std::vector<MSG> relayed;
WNDPROC tipProcedure = nullptr;

LRESULT RecordingTip(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TTM_RELAYEVENT && lParam) relayed.push_back(*reinterpret_cast<MSG*>(lParam));
  return CallWindowProcW(tipProcedure, hwnd, message, wParam, lParam);
}

class FrameworkMembers : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    guard_.Reset([] {
      BwResetWindows();
      BwResetInput();
      relayed.clear();
      tipProcedure = nullptr;
    });
  }
  testsupport::ProcessStateGuard guard_;
};

// The mouse over a windowless item is over the dialog's own window: the
// tooltip gets the message addressed to the dialog, in its client
// coordinates.
TEST_F(FrameworkMembers, AMouseMoveOverAWindowlessItemIsRelayedForTheDialog) {
  CBxDialog dialog(kItemsDialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  ShowWindow(hwnd, SW_SHOW);
  HWND tip = dialog.GetToolTip();
  ASSERT_NE(tip, nullptr);
  tipProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingTip)));
  ASSERT_NE(tipProcedure, nullptr);
  CBxDlgItem* item = dialog.FindItem(108);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetSafeHwnd(), nullptr) << "the push button is windowless";
  RECT r{};
  item->GetWindowRect(&r);
  const POINT screen{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  BwFeedMouseMove(screen.x, screen.y);
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(relayed[0].hwnd, hwnd);
  POINT client = screen;
  ScreenToClient(hwnd, &client);
  EXPECT_EQ(relayed[0].lParam, MAKELPARAM(client.x, client.y));
  SetWindowLongPtrW(tip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(tipProcedure));
  dialog.DestroyWindow();
}

// A built-in control that keeps its Enabled property to itself: puts of
// -514 through the dispatch route are refused.
class CKeepsEnabled : public CBxBuiltInCtrl {
 protected:
  HRESULT PutOwnProperty(DISPID id, const VARIANT& value) override {
    if (id == -514) return E_INVALIDARG;
    return CBxBuiltInCtrl::PutOwnProperty(id, value);
  }
};

TEST_F(FrameworkMembers, SetEnabledDirectDisablesABuiltInControlWithoutTheDispatchRoute) {
  CWnd dialog;
  ASSERT_TRUE(
      dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
  const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
  HWND hwnd = CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                              dialog.m_hWnd, nullptr, nullptr, nullptr);
  CKeepsEnabled control;
  ASSERT_TRUE(control.SubclassWindow(hwnd));
  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.BindControlWindow(hwnd));
  wrapper.SetEnabled(FALSE);
  EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the dispatch route is the control's to refuse";
  ValidateRect(hwnd, nullptr);
  wrapper.SetEnabledDirect(FALSE);
  EXPECT_FALSE(IsWindowEnabled(hwnd));
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  wrapper.SetEnabledBuiltIn(TRUE);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  // Unchanged: nothing to repaint.
  ValidateRect(hwnd, nullptr);
  wrapper.SetEnabledDirect(TRUE);
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  control.DestroyWindow();
  dialog.DestroyWindow();
}

TEST_F(FrameworkMembers, AnOutsideControlGetsEnabledAsABooleanPropertyAndPointersByReference) {
  CWnd dialog;
  ASSERT_TRUE(
      dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
  const CLSID clsid = com::MakeGuid("5C0E3B51-7A2D-4C19-9E44-2B7F1D6A8C30");
  outside::RecordingControlClass registration(clsid);
  CBxAliasWnd wrapper;
  ASSERT_TRUE(wrapper.CreateControl(clsid, u"", 0, CRect(0, 0, 10, 10), &dialog, 9));
  outside::RecordingControl* control = registration.Last();
  ASSERT_NE(control, nullptr);
  control->ForgetCalls();
  wrapper.SetEnabledDirect(FALSE);
  ASSERT_EQ(control->Calls().size(), 1u);
  EXPECT_EQ(control->Calls()[0].id, -514);
  EXPECT_EQ(control->Calls()[0].flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(control->Calls()[0].args.size(), 1u);
  EXPECT_EQ(control->Calls()[0].args[0].vt, VT_BOOL);
  EXPECT_EQ(control->Calls()[0].args[0].value.boolVal, VARIANT_FALSE);
  // The form for built-in controls only leaves an outside control alone.
  control->ForgetCalls();
  wrapper.SetEnabledBuiltIn(TRUE);
  EXPECT_TRUE(control->Calls().empty());
  static int target = 0;
  wrapper.SetByRefProp1(&target);
  ASSERT_EQ(control->Calls().size(), 1u);
  EXPECT_EQ(control->Calls()[0].id, 1);
  EXPECT_EQ(control->Calls()[0].flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(control->Calls()[0].args.size(), 1u);
  EXPECT_EQ(control->Calls()[0].args[0].vt, VT_BYREF);
  wrapper.DestroyWindow();
  dialog.DestroyWindow();
}

// The kinds of colour requests: WM_CTLCOLORMSGBOX + kind.
constexpr UINT kCtlColorEdit = 1;
constexpr UINT kCtlColorStatic = 6;

// A dialog that answers the colour request of labels with a brush of its
// own and notes which window the request named.
class CColouringDialog : public CBxDialog {
 public:
  explicit CColouringDialog(UINT id) : CBxDialog(id) {}
  using CBxDialog::CtlColorForItem;
  std::vector<HWND> named;
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ~CColouringDialog() override { DeleteObject(brush); }

 protected:
  LRESULT OnLabelColour(WPARAM, LPARAM lParam) {
    named.push_back(reinterpret_cast<HWND>(lParam));
    return reinterpret_cast<LRESULT>(brush);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouringDialog, CBxDialog)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnLabelColour)
END_MESSAGE_MAP()

// An item with a window asks the dialog's colour handling with that
// window; a windowless one asks the dialog window itself, naming the
// dialog (WM_CTLCOLORMSGBOX + kind).
TEST_F(FrameworkMembers, ColoursForAnItemNameItsWindowOrTheDialog) {
  CColouringDialog dialog(kItemsDialog);
  ASSERT_TRUE(dialog.CreateModelessDialog());
  HWND hwnd = dialog.GetSafeHwnd();
  CBxDlgItem* windowless = dialog.FindItem(108);
  CBxDlgItem* edit = dialog.FindItem(101);
  ASSERT_NE(windowless, nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(windowless->GetSafeHwnd(), nullptr);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(dialog.CtlColorForItem(dc, windowless, kCtlColorStatic), dialog.brush);
  ASSERT_EQ(dialog.named.size(), 1u);
  EXPECT_EQ(dialog.named[0], hwnd);
  HWND own = edit->GetSafeHwnd();
  ASSERT_NE(own, nullptr) << "the edit has a window";
  EXPECT_EQ(dialog.CtlColorForItem(dc, edit, kCtlColorStatic), dialog.brush);
  ASSERT_EQ(dialog.named.size(), 2u);
  EXPECT_EQ(dialog.named[1], own);
  // Another kind reaches no label handler: the dialog's own answer.
  dialog.named.clear();
  EXPECT_NE(dialog.CtlColorForItem(dc, windowless, kCtlColorEdit), dialog.brush);
  EXPECT_TRUE(dialog.named.empty());
  ReleaseDC(hwnd, dc);

  // Painting the windowless label asks the same way.
  dialog.named.clear();
  ShowWindow(hwnd, SW_SHOW);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_NE(std::find(dialog.named.begin(), dialog.named.end(), hwnd), dialog.named.end());
  dialog.DestroyWindow();
}

}  // namespace
