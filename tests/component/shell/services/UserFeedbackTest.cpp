/*
 * Checks four small shell helpers by their effect on Win32 state: message beeps, the cursor's
 * display count, wide text cut to a byte buffer, and the rectangle for full-screen work. That
 * state is shared by the whole process, so the beep test resets its counter on both sides and the
 * cursor test compares with the count it started from.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/services/UserFeedback.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

TEST(UserFeedback, EveryKindButSilentBeepsOnce) {
  BwResetInput();
  for (int kind : {kBeepError, kBeepWarning, kBeepInformation, 0, 9}) BeepForKind(kind);
  EXPECT_EQ(BwMessageBeepCount(), 5u);
  BeepForKind(kBeepSilent);
  EXPECT_EQ(BwMessageBeepCount(), 5u);
  BwResetInput();
}

int CursorCount() {
  // ShowCursor returns the count after its change, so the result less 1 is the count before; the
  // second call puts it back.
  const int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

TEST(UserFeedback, TheCursorSwitchCallsTheSystemOnlyOnAChange) {
  const int before = CursorCount();
  CursorSwitch cursor;
  cursor.Show(false);
  cursor.Show(false);
  EXPECT_EQ(CursorCount(), before - 1);
  cursor.Show(true);
  cursor.Show(true);
  EXPECT_EQ(CursorCount(), before);
}

TEST(UserFeedback, SystemTextNeverSplitsATwoByteCharacter) {
  // "aあb": a, two bytes 0x82 0xA0, b.
  const char16_t* text = u"a\u3042b";
  char buffer[8];
  // The size counts the terminating zero: 5 holds all four bytes, while 3 has room for two, and
  // half a character is dropped to leave a alone. The b has its own literal because \xA0b would
  // read as one hex escape.
  struct Case {
    size_t size;
    std::string expected;
  } cases[] = {{5,
                "a\x82\xA0"
                "b"},
               {4, "a\x82\xA0"},
               {3, "a"},
               {2, "a"},
               {1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(WideToSystemText(text, buffer, c.size), c.expected.size());
    EXPECT_EQ(std::string(buffer), c.expected);
  }
  // Size 0 writes nothing, not even the terminator, so the x survives.
  buffer[0] = 'x';
  EXPECT_EQ(WideToSystemText(text, buffer, 0), 0u);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(WideToSystemText(u"", buffer, 4), 0u);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(UserFeedback, FullScreenWorkIsTheWorkAreaWithAWindowElseTheScreen) {
  const RECT screen = GetFullScreenWorkRect(nullptr);
  EXPECT_EQ(screen.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(screen.bottom, GetSystemMetrics(SM_CYSCREEN));

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwFullScreenTestWindow";
  RegisterClassW(&wc);
  HWND top = CreateWindowExW(0, wc.lpszClassName, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
  HWND child = CreateWindowExW(0, wc.lpszClassName, u"", WS_CHILD, 0, 0, 5, 5, top, nullptr,
                               nullptr, nullptr);
  RECT area;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
  const RECT work = GetFullScreenWorkRect(child);
  EXPECT_EQ(work.bottom, area.bottom);
  EXPECT_LT(work.bottom, screen.bottom);
  // Destroying the parent destroys the child with it.
  DestroyWindow(top);
}

}  // namespace
