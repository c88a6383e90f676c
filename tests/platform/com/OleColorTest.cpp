// OleTranslateColor: system colours by index, plain colours as they are.
#include <gtest/gtest.h>

#include "com/OleControl.h"
#include "win/SystemInfo.h"

namespace {

TEST(OleTranslateColor, SystemAndPlainColoursAndRefusedOnes) {
  struct Case {
    OLE_COLOR given;
    HRESULT hr;
    COLORREF expected;
  };
  // With no palette given, a top byte of 0x01 or 0x02 is dropped: 0x02345678 gives 0x345678. A
  // system index of 200 and the top bytes 0x03 and 0xFF are refused.
  const Case cases[] = {
      {0x80000000 | COLOR_WINDOW, S_OK, GetSysColor(COLOR_WINDOW)},
      {0x80000000 | COLOR_WINDOWTEXT, S_OK, GetSysColor(COLOR_WINDOWTEXT)},
      {0x80000000 | COLOR_BTNFACE, S_OK, GetSysColor(COLOR_BTNFACE)},
      {0x00123456, S_OK, 0x123456},
      {0x01000007, S_OK, 0x000007},
      {0x02345678, S_OK, 0x345678},
      {0x80000000 | 200, E_INVALIDARG, 0xABCDEF},
      {0x03000000, E_INVALIDARG, 0xABCDEF},
      {0xFF000000, E_INVALIDARG, 0xABCDEF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    // Preset so that the refused cases, which expect 0xABCDEF, show that the output was left
    // alone.
    COLORREF out = 0xABCDEF;
    EXPECT_EQ(OleTranslateColor(c.given, nullptr, &out), c.hr);
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace
