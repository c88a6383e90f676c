// System colours changed for the process: the colour, its stock brush and
// what the brush paints follow, and indexes outside the table are passed
// over.
#include <gtest/gtest.h>

#include "win/Windows.h"

namespace {

// Puts the colours a test changed back, also when the test fails.
class SysColourRestorer {
 public:
  explicit SysColourRestorer(std::initializer_list<int> indexes) {
    for (int index : indexes) saved_.push_back({index, GetSysColor(index)});
  }
  ~SysColourRestorer() {
    for (const auto& [index, colour] : saved_) SetSysColors(1, &index, &colour);
  }

 private:
  std::vector<std::pair<int, COLORREF>> saved_;
};

COLORREF PaintedBy(HBRUSH brush) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 4, 4};
  FillRect(dc, &all, brush);
  const COLORREF pixel = GetPixel(dc, 1, 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixel;
}

TEST(SystemColours, SetSysColorsChangesTheColourAndItsBrush) {
  SysColourRestorer restore{COLOR_BTNFACE, COLOR_ACTIVECAPTION};
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_EQ(PaintedBy(face), RGB(212, 208, 200));

  const INT elements[] = {COLOR_BTNFACE, 99, COLOR_ACTIVECAPTION};
  const COLORREF values[] = {RGB(1, 2, 3), RGB(9, 9, 9), RGB(40, 50, 60)};
  ASSERT_TRUE(SetSysColors(3, elements, values));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(40, 50, 60));
  EXPECT_EQ(GetSysColor(99), 0u);
  // The stock brush keeps its handle and paints the new colour.
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_EQ(PaintedBy(face), RGB(1, 2, 3));
  // Untouched colours stay.
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}

TEST(SystemColours, MissingArraysAreRefused) {
  EXPECT_FALSE(SetSysColors(1, nullptr, nullptr));
  EXPECT_TRUE(SetSysColors(0, nullptr, nullptr));
}

}  // namespace

namespace {

// A metric set for the process is answered until the metrics are reset;
// the other metrics keep the table's values.
TEST(SystemMetrics, ASetMetricIsAnsweredUntilReset) {
  const int height = GetSystemMetrics(SM_CYHSCROLL);
  const int frame = GetSystemMetrics(SM_CXFRAME);
  BwSetSystemMetric(SM_CYHSCROLL, height + 1);
  BwSetSystemMetric(SM_CYHSCROLL, 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), frame);
  BwResetSystemMetrics();
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), height);
}

}  // namespace

namespace {

TEST(SystemParameters, TheWheelSettingIsAnsweredForTheProcessUntilSetAgain) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  for (UINT setting : {7u, WHEEL_PAGESCROLL}) {
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, setting, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, setting);
  }
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
}

TEST(SystemMetrics, TheButtonsAreNotSwappedUnlessSet) {
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);
  BwSetSystemMetric(SM_SWAPBUTTON, 1);
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
  BwResetSystemMetrics();
}

}  // namespace

// The icon titles' font: the 9-point Japanese UI face, given only as a
// wide record (the 8-bit call refuses rather than fill a smaller record).
TEST(SystemInfo, TheIconTitleFontIsTheJapaneseUiFace) {
  LOGFONTW font{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0));
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"MS UI Gothic");
  char narrow[64] = {};
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(narrow), narrow, 0));
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), nullptr, 0));
}
