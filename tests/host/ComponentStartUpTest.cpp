// The drawing component's start-up and shutdown as the host meets them: the
// application object starts when the library is first entered through COM
// and gives back everything it made when COM unloads the library.
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "bwgci/GciContext.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Windows.h"

namespace {

using EntryFn = HRESULT (*)();

UINT EnteredMessage() { return RegisterWindowMessageW(u"BW_WM_MOSUE_ENTERED"); }

int& EnteredCount() {
  static int count = 0;
  return count;
}

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EnteredMessage()) ++EnteredCount();
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Moves the mouse from outside into a fresh window and answers whether the
// component's mouse hook told the window.
bool HookTellsNewWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = u"BwStartUpProbe";
  RegisterClassW(&wc);
  HWND probe = CreateWindowExW(0, u"BwStartUpProbe", u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                               nullptr, nullptr, nullptr, nullptr);
  EnteredCount() = 0;
  BwFeedMouseMove(900, 900);
  BwFeedMouseMove(20, 20);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  DestroyWindow(probe);
  BwFeedMouseMove(900, 900);
  return EnteredCount() == 1;
}

class ComponentStartUp : public ::testing::Test {
 protected:
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
};

TEST_F(ComponentStartUp, LoadingThroughComStartsTheComponentAndUnloadingReleasesIt) {
  HMODULE lib = LoadLibraryW(u"BWDRAV11.dll");
  ASSERT_NE(lib, nullptr);
  auto registerServer = reinterpret_cast<EntryFn>(GetProcAddress(lib, "DllRegisterServer"));
  ASSERT_EQ(registerServer(), S_OK);
  FreeLibrary(lib);
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  state_.AtEnd(CoUninitialize);
  BwUseManualClock(true);
  state_.AtEnd([] { BwUseManualClock(false); });
  const size_t contextsBefore = BwGciLiveContextCount();

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"BW.Dravik.Ctrl.3", &clsid), S_OK);
  IUnknown* document = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&document)),
            S_OK);
  EXPECT_EQ(BwGciLiveContextCount(), contextsBefore + 1);
  EXPECT_TRUE(HookTellsNewWindow());

  lib = GetModuleHandleW(u"BWDRAV11.dll");
  ASSERT_NE(lib, nullptr);
  auto canUnload = reinterpret_cast<EntryFn>(GetProcAddress(lib, "DllCanUnloadNow"));
  EXPECT_EQ(canUnload(), S_FALSE);
  EXPECT_EQ(document->Release(), 0u);
  EXPECT_EQ(canUnload(), S_OK);

  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(u"BWDRAV11.dll"), nullptr);
  EXPECT_EQ(BwGciLiveContextCount(), contextsBefore);
  EXPECT_FALSE(HookTellsNewWindow());
}

}  // namespace
