#include <gtest/gtest.h>

#include "shell/services/ColourModels.h"

namespace {

TEST(ColourModels, ColourTextNamesEachChannelInDecimal) {
  EXPECT_EQ(ColourToText(RGB(255, 0, 0)), u"R255G0B0");
  EXPECT_EQ(ColourToText(RGB(1, 22, 133)), u"R1G22B133");
}

TEST(ColourModels, RgbToHslByTheSectorFormula) {
  struct Case {
    COLORREF colour;
    HslColour hsl;
  } cases[] = {
      {RGB(255, 0, 0), {0, 255, 127}},
      {RGB(0, 255, 0), {120, 255, 127}},
      {RGB(0, 0, 255), {240, 255, 127}},
      {RGB(255, 0, 255), {300, 255, 127}},
      // max + min = 300 >= 256: saturation against 510 - 300; 200 * 1000 / 210 = 952.
      {RGB(250, 50, 50), {0, 243, 150}},
      // A grey, black and white included: no saturation, no hue.
      {RGB(0, 0, 0), {0, 0, 0}},
      {RGB(255, 255, 255), {0, 0, 255}},
      {RGB(90, 90, 90), {0, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const HslColour hsl = RgbToHsl(c.colour);
    EXPECT_EQ(hsl.hue, c.hsl.hue);
    EXPECT_EQ(hsl.saturation, c.hsl.saturation);
    EXPECT_EQ(hsl.lightness, c.hsl.lightness);
  }
}

TEST(ColourModels, HslToRgbByTheTwoLevels) {
  EXPECT_EQ(HslToRgb({0, 0, 77}), RGB(77, 77, 77));
  // L 127 < 128: m2 = 127 x 2000, m1 = 0.
  EXPECT_EQ(HslToRgb({0, 255, 127}), RGB(254, 0, 0));
  EXPECT_EQ(HslToRgb({120, 255, 127}), RGB(0, 254, 0));
  // L 200 >= 128, S 255: m2 = 455000 - 200000 = 255000, m1 = 145; hue 30
  // lies in the rising sector of green: 145 + 110 x 30 / 60 = 200.
  EXPECT_EQ(HslToRgb({30, 255, 200}), RGB(255, 200, 145));
}

}  // namespace
