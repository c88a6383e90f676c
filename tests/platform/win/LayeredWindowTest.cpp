// Layered windows as a caller without the entry in its import list reaches
// them: the window library answered by its system name, the entry looked up
// by name, and the attributes a layered window keeps.
#include "WindowTestSupport.h"
#include "win/LayeredWindow.h"
#include "win/Modules.h"

namespace {

using wintest::MakeTopLevel;
using SetLayeredFn = BOOL (*)(HWND, COLORREF, BYTE, DWORD);

class LayeredWindows : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    state_.Reset(&BwRestoreWindowLibraryEntries);
  }
};

TEST_F(LayeredWindows, TheWindowLibraryIsAnsweredByItsSystemNameInAnyCase) {
  HMODULE user = GetModuleHandleA("USER32.DLL");
  ASSERT_NE(user, nullptr);
  for (LPCSTR name : {"user32.dll", "User32", "USER32"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetModuleHandleA(name), user);
  }
  // The module that holds the window entries, not the program or another.
  EXPECT_EQ(user, BwModuleFromAddress(reinterpret_cast<const void*>(&CreateWindowExW)));
  EXPECT_NE(user, GetModuleHandleW(nullptr));
  for (LPCWSTR other : {u"USER3.DLL", u"USER32.DL", u"USER32X.DLL", u"XUSER32.DLL"}) {
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleW(other), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
}

TEST_F(LayeredWindows, TheEntryLookedUpByNameIsTheOneCallersLinkAgainst) {
  HMODULE user = GetModuleHandleA("USER32.DLL");
  FARPROC entry = GetProcAddress(user, "SetLayeredWindowAttributes");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(reinterpret_cast<SetLayeredFn>(entry), &SetLayeredWindowAttributes);
}

TEST_F(LayeredWindows, AWithdrawnEntryIsNotFoundUntilRestored) {
  HMODULE user = GetModuleHandleA("USER32.DLL");
  // Withdrawing another name leaves the entry.
  BwWithdrawWindowLibraryEntry("SetLayeredWindowAttributesX");
  EXPECT_NE(GetProcAddress(user, "SetLayeredWindowAttributes"), nullptr);
  BwWithdrawWindowLibraryEntry("SetLayeredWindowAttributes");
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(user, "SetLayeredWindowAttributes"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  BwRestoreWindowLibraryEntries();
  EXPECT_NE(GetProcAddress(user, "SetLayeredWindowAttributes"), nullptr);
}

TEST_F(LayeredWindows, ALayeredWindowKeepsItsKeyAlphaAndFlags) {
  HWND window = MakeTopLevel(0, 0, 100, 80);
  SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0x00FF00FF, 128, LWA_ALPHA));
  COLORREF key = 1;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  EXPECT_EQ(key, 0x00FF00FFu);
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, LWA_ALPHA);
  // A second call replaces the first; null out pointers are allowed.
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 40, LWA_ALPHA | LWA_COLORKEY));
  EXPECT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 40);
}

TEST_F(LayeredWindows, WithoutTheLayeredStyleNothingIsKept) {
  HWND window = MakeTopLevel(0, 0, 100, 80);
  SetLastError(0);
  EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 200, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(GetLayeredWindowAttributes(window, nullptr, nullptr, nullptr));

  // Layered but never given attributes: nothing to answer.
  SetWindowLongW(window, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(window, nullptr, nullptr, nullptr));

  // Taking the style away forgets the attributes; giving it back does not
  // bring them again.
  ASSERT_TRUE(SetLayeredWindowAttributes(window, 0, 200, LWA_ALPHA));
  SetWindowLongW(window, GWL_EXSTYLE, 0);
  SetWindowLongW(window, GWL_EXSTYLE, WS_EX_LAYERED);
  EXPECT_FALSE(GetLayeredWindowAttributes(window, nullptr, nullptr, nullptr));

  DestroyWindow(window);
  SetLastError(0);
  EXPECT_FALSE(SetLayeredWindowAttributes(window, 0, 200, LWA_ALPHA));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
