// A dialog window holding built-in controls made as a dialog makes them:
// the template item goes through the control registry, the window is
// created in its registered class, and the dialog code reaches the control
// through a control wrapper. The dialog records the events the controls
// fire into it; the accessibility events are read from the window layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AliasWnd.h"
#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "ControlTestSupport.h"
#include "win/Paint.h"
#include "win/Registry.h"
#include "win/WinEvents.h"
#include "zidu/ModuleState.h"

namespace controltest {

class ControlRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    GuardWindows(guard_);
    guard_.Reset([] {
      BwClearWinEventLog();
      // The gradation pickers write the default gradations into the
      // settings when they are made; each test starts from a store
      // without them.
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Gradation");
    });
    ASSERT_TRUE(
        dialog_.CreateEx(0, nullptr, u"dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
  }
  void TearDown() override {
    wrappers_.clear();
    guard_.Release();
  }

  // The control of a window class, its wrapper bound as the dialog binds
  // it; the control object answers Control().
  CBxAliasWnd& Make(LPCWSTR windowClass, UINT id = 7, RECT rect = {10, 10, 210, 110}) {
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = windowClass;
    item.style = WS_VISIBLE;
    std::unique_ptr<CBxBuiltInCtrl> built;
    HWND hwnd = BxCreateDialogItem(item, dialog_.m_hWnd, id, rect, &built);
    // A picker on a standard window is the dialog's to keep.
    if (built) built_.push_back(std::move(built));
    EXPECT_TRUE(hwnd) << "no window of the class";
    auto wrapper = std::make_unique<CBxAliasWnd>();
    EXPECT_TRUE(wrapper->BindControlWindow(hwnd));
    wrappers_.push_back(std::move(wrapper));
    return *wrappers_.back();
  }
  template <typename T>
  static T& Control(CBxAliasWnd& wrapper) {
    IBxCtrl* part = FindNativeControl(wrapper.GetSafeHwnd());
    EXPECT_TRUE(part);
    auto* control = dynamic_cast<T*>(part->Control());
    EXPECT_TRUE(control);
    return *control;
  }
  // Sends an object as the dialog does: a variant holding its address.
  template <typename T>
  static void SetObject(CBxAliasWnd& wrapper, DISPID id, T* object) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BYREF;
    value.byref = object;
    wrapper.SetProperty(id, VT_VARIANT, &value);
  }
  template <typename T>
  static T* GetObject(CBxAliasWnd& wrapper, DISPID id) {
    VARIANT value;
    VariantInit(&value);
    wrapper.GetProperty(id, VT_VARIANT, &value);
    return value.vt == VT_BYREF ? static_cast<T*>(value.byref) : nullptr;
  }
  // The accessibility events of a window since the last clear.
  static std::vector<BwWinEvent> WinEvents(HWND hwnd) {
    std::vector<BwWinEvent> events;
    for (const BwWinEvent& e : BwWinEventLog()) {
      if (e.hwnd == hwnd) events.push_back(e);
    }
    return events;
  }
  static size_t CountWinEvents(HWND hwnd, DWORD event) {
    size_t count = 0;
    for (const BwWinEvent& e : WinEvents(hwnd)) count += e.event == event ? 1 : 0;
    return count;
  }
  // The part of the window waiting to be repainted; empty when none.
  static RECT Pending(HWND hwnd) {
    RECT update{};
    if (!GetUpdateRect(hwnd, &update, FALSE)) return RECT{};
    return update;
  }
  static bool NothingPending(HWND hwnd) {
    RECT update{};
    return !GetUpdateRect(hwnd, &update, FALSE);
  }
  static void Painted(HWND hwnd) { ValidateRect(hwnd, nullptr); }

  testsupport::ProcessStateGuard guard_;
  CEventParent dialog_;
  std::vector<std::unique_ptr<CBxAliasWnd>> wrappers_;
  std::vector<std::unique_ptr<CBxBuiltInCtrl>> built_;
};

}  // namespace controltest
