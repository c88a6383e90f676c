/*
 * Checks how paper names, codes, sizes and orientation translate into each other. A paper is
 * chosen by name into a PrinterInformation and read back as code, name and size, or a PaperRecord
 * is packed into a byte block and unpacked again. The two routes use different units: sizes from
 * PrinterInformation are in hundredths of a millimetre, those in records in fortieths.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ruzare/Paper.h"

namespace {

// The size passed counts UTF-16 units, terminator included, not bytes.
std::u16string NameOf(const PrinterInformation& info) {
  char16_t name[16] = {};
  PRN_GetPaperName(&info, name, std::size(name));
  return name;
}

// The orientation is set before the paper is chosen, so the tests also rely on the selection
// leaving it alone.
PrinterInformation Selected(const char16_t* name, int16_t orientation) {
  PrinterInformation info;
  info.orientation = orientation;
  EXPECT_EQ(PRN_SelectPaperByName(&info, name), 0);
  return info;
}

TEST(PaperTest, TablePapersGiveTheirSizeAsTheyLie) {
  struct Case {
    const char16_t* name;
    int16_t orientation;
    int16_t code;
    int32_t width;
    int32_t height;
  };
  // Orientation 2 swaps the sides, so A4 turns from 21000 x 29700 into 29700 x 21000. 15x11in is
  // wider than high even at orientation 1: 15 inches of 2540 make 38100.
  const Case cases[] = {
      {u"A4", 1, 20, 21000, 29700},      {u"A4", 2, 20, 29700, 21000},
      {u"A1", 1, 17, 59400, 84000},      {u"B5", 2, 37, 25700, 18200},
      {u"15x11in", 1, 3851, 38100, 27940}, {u"Postcard", 1, 49, 10000, 14800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + 2));
    const PrinterInformation info = Selected(c.name, c.orientation);
    EXPECT_EQ(info.paperSize, c.code);
    int32_t width = 0;
    int32_t height = 0;
    PRN_GetPaperSize(&info, &width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(NameOf(info), c.name);
  }
}

TEST(PaperTest, UnknownNamesAreRefusedAndLongNamesCut) {
  PrinterInformation info = Selected(u"B4", 2);
  // Names match by exact case, and a refused one leaves the earlier choice, B4 with code 36, in
  // place.
  for (const char16_t* unknown : {u"b4", u"A0", u""}) {
    EXPECT_EQ(PRN_SelectPaperByName(&info, unknown), kPrnUnknownPaper);
    EXPECT_EQ(info.paperSize, 36);
  }
  info = Selected(u"Postcard", 1);
  char16_t name[4] = {u'x', u'x', u'x', u'x'};
  // Four units hold three characters and the terminator; the answer counts only the characters.
  EXPECT_EQ(PRN_GetPaperName(&info, name, std::size(name)), 3);
  EXPECT_EQ(std::u16string(name), u"Pos");
}

TEST(PaperTest, PaperRecordsAndBlocksGoBothWays) {
  // A3 landscape: the record holds the landscape bit and the sizes as the
  // paper lies.
  std::array<uint8_t, kPrnPaperAreaBytes> area{};
  // Sizes are left at zero, since a known code brings its own: 420 mm x 40 is 16800 and 297 mm x
  // 40 is 11880.
  PaperRecord record{19, 0, 1, 0, 0};
  ASSERT_EQ(PRN_GetPaperArea(&record, area.data()), 0);
  PaperRecord back;
  ASSERT_EQ(PRN_GetPrinterName(area.data(), &back), 0);
  EXPECT_EQ(back.code, 19 | kPrnLandscapeCodeBit);
  EXPECT_EQ(back.orientation, 1);
  EXPECT_EQ(back.width, 16800);
  EXPECT_EQ(back.height, 11880);
  std::array<char16_t, kPrnDescriptionUnits> text{};
  ASSERT_EQ(PRN_GetPrinterDescription(area.data(), text.data()), 0);
  EXPECT_EQ(std::u16string(text.data()), u"A3 landscape");

  // Custom paper keeps its class and size.
  PaperRecord custom{0, 1, 0, 4000, 6000};
  ASSERT_EQ(PRN_GetPaperArea(&custom, area.data()), 0);
  ASSERT_EQ(PRN_GetPrinterName(area.data(), &back), 0);
  EXPECT_EQ(back.code, 0);
  EXPECT_EQ(back.paperClass, 1);
  EXPECT_EQ(back.width, 4000);
  EXPECT_EQ(back.height, 6000);

  // A code with no paper behind it, and custom paper whose width is zero.
  for (PaperRecord refused : {PaperRecord{21, 0, 0, 0, 0}, PaperRecord{0, 0, 0, 0, 100}}) {
    EXPECT_EQ(PRN_GetPaperArea(&refused, area.data()), kPrnUnknownPaper);
  }
}

}  // namespace
