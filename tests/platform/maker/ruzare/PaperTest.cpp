#include <gtest/gtest.h>

#include <string>

#include "ruzare/Paper.h"

namespace {

std::u16string NameOf(const PrinterInformation& info) {
  char16_t name[16] = {};
  PRN_GetPaperName(&info, name, std::size(name));
  return name;
}

TEST(PaperTest, SizesAndNamesFollowThePaperCodeAndOrientation) {
  struct Case {
    int16_t code;
    int16_t orientation;
    int32_t width;
    int32_t height;
    std::u16string name;
  };
  const Case cases[] = {
      {9, 1, 21000, 29700, u"A4"},     {9, 2, 29700, 21000, u"A4"},  {8, 1, 29700, 42000, u"A3"},
      {1, 1, 21590, 27940, u"Letter"}, {13, 2, 25700, 18200, u"B5"}, {999, 1, 21000, 29700, u"A4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    PrinterInformation info;
    info.paperSize = c.code;
    info.orientation = c.orientation;
    int32_t width = 0;
    int32_t height = 0;
    PRN_GetPaperSize(&info, &width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(NameOf(info), c.name);
  }
}

TEST(PaperTest, ANameIsCutToTheCapacity) {
  PrinterInformation info;
  info.paperSize = 1;
  char16_t name[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(PRN_GetPaperName(&info, name, std::size(name)), 3);
  EXPECT_EQ(std::u16string(name), u"Let");
}

TEST(PaperTest, SelectingByNameTakesKnownNamesOnly) {
  PrinterInformation info;
  info.orientation = 2;
  EXPECT_EQ(PRN_SelectPaperByName(&info, u"B4"), 0);
  EXPECT_EQ(info.paperSize, 12);
  EXPECT_EQ(info.orientation, 2);
  for (const char16_t* unknown : {u"b4", u"A0", u""}) {
    EXPECT_EQ(PRN_SelectPaperByName(&info, unknown), kPrnUnknownPaperName);
    EXPECT_EQ(info.paperSize, 12);
  }
}

}  // namespace
