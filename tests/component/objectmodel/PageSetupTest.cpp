/*
 * Checks how a page setup is written to and read from a little-endian byte block, and how it works
 * out its printer area. Setups come from a factory function and are given back through a release
 * call. The tests read the block at literal offsets, which pins the layout itself, then load one
 * block into a second setup and write it out again to compare the bytes. The other tests cover the
 * decoration's length limit and the area for both paper orientations.
 */
#include <gtest/gtest.h>

#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "shared/ByteOrder.h"

namespace {

// Lets the smart pointer give the setup back through ExternalRelease instead of deleting it.
struct ReleasePageSetup {
  void operator()(CPageSetup* setup) const { setup->ExternalRelease(); }
};
using PageSetupPtr = std::unique_ptr<CPageSetup, ReleasePageSetup>;

PageSetupPtr NewPageSetup() { return PageSetupPtr(CreatePageSetupObject(nullptr)); }

// Collects 16-bit units from offset up to a zero unit, which is left out. Nothing else ends the
// loop, so the field must be terminated inside the block.
std::u16string PageSetupUnitsAt(const CPageSetup::Block& block, size_t offset) {
  std::u16string text;
  for (size_t i = offset; shared::ReadU16LE(&block[i]) != 0; i += 2) {
    text.push_back(shared::ReadU16LE(&block[i]));
  }
  return text;
}

TEST(PageSetupTest, ANewSetupsBlockHoldsItsDefaultsInTheirPlaces) {
  PageSetupPtr setup = NewPageSetup();
  CPageSetup::Block block;
  // A non-zero filler makes a byte that WriteBlock skips differ from a default of zero.
  block.fill(0xAA);
  setup->WriteBlock(block);
  struct Field {
    size_t offset;
    int bytes;
    int32_t value;
  };
  const Field fields[] = {
      {256, 4, 2000},  {260, 4, 2000},  {264, 4, 1000}, {268, 4, 1000},  {272, 2, 0},
      {274, 2, 1},     {276, 4, 1000},  {664, 4, 1},    {668, 2, 1},     {670, 2, 0},
      {672, 4, 0},     {676, 4, 0},     {680, 4, 1500}, {684, 4, 1500},  {1648, 2, 1},
      {1650, 2, 3},    {1652, 2, 4},    {1656, 4, 0},   {1916, 4, 1000}, {1920, 4, 1000},
      {1924, 4, 1000}, {1928, 4, 1000},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.offset);
    // Two-byte fields are widened with their sign, so one int32_t comparison serves both widths.
    const int32_t read =
        f.bytes == 4 ? shared::ReadI32LE(&block[f.offset]) : shared::ReadI16LE(&block[f.offset]);
    EXPECT_EQ(read, f.value);
  }
  EXPECT_EQ(block[1932], 1);
  EXPECT_EQ(block[1933], 1);
  EXPECT_EQ(PageSetupUnitsAt(block, 280), u"- ? -");
  // No ornament text: all six stay zero.
  for (size_t i = 688; i < 1300; ++i) ASSERT_EQ(block[i], 0) << i;
  // The character styles: size 370 at 336 of each 348-byte record.
  EXPECT_EQ(shared::ReadI32LE(&block[316 + 336]), 370);
  EXPECT_EQ(shared::ReadI32LE(&block[1300 + 336]), 370);
  EXPECT_EQ(shared::ReadI16LE(&block[1300 + 344]), 1);
  EXPECT_EQ(PageSetupUnitsAt(block, 316 + 28), u"ＭＳ 明朝");
  EXPECT_EQ(PageSetupUnitsAt(block, 316 + 168 + 28), u"Arial");
}

TEST(PageSetupTest, ABlockReadBackGivesEveryFieldAndMakesTheOrnamentTexts) {
  CPageSetup::Block block{};
  {
    // The source is gone at the end of this scope, so the copy below can get its values from the
    // block alone.
    PageSetupPtr source = NewPageSetup();
    source->m_values.bottomMargin = 111;
    source->m_values.initialPageNumber = 5;
    source->m_values.topOrnament = 1;
    source->m_values.dividedPrinting = 1;
    source->m_values.dividedRightMargin = 2222;
    source->m_values.sheetsAcross = 3;
    source->m_values.unnamed3 = -7;
    source->m_values.paper.paperSize = 12;
    source->m_values.paper.printerName[0] = u'P';
    source->m_values.ornaments[1] = std::make_unique<CPageSetup::OrnamentText>();
    shared::PutU16LE(source->m_values.ornaments[1]->data(), u'X');
    source->WriteBlock(block);
  }
  // The 612 bytes from 688 to 1300 hold six texts of 102 bytes, so the second one starts at 790.
  EXPECT_EQ(shared::ReadU16LE(&block[688 + 102]), u'X');

  PageSetupPtr copy = NewPageSetup();
  copy->ReadBlock(block);
  EXPECT_EQ(copy->m_values.bottomMargin, 111);
  EXPECT_EQ(copy->m_values.initialPageNumber, 5);
  EXPECT_EQ(copy->m_values.topOrnament, 1);
  EXPECT_EQ(copy->m_values.dividedPrinting, 1);
  EXPECT_EQ(copy->m_values.dividedRightMargin, 2222);
  EXPECT_EQ(copy->m_values.sheetsAcross, 3);
  EXPECT_EQ(copy->m_values.unnamed3, -7);
  EXPECT_EQ(copy->m_values.paper.paperSize, 12);
  EXPECT_EQ(copy->m_values.paper.printerName[0], u'P');
  // The block shows an absent text as zeros, so reading creates all six, although the source had
  // set just one.
  for (const auto& text : copy->m_values.ornaments) ASSERT_NE(text, nullptr);
  EXPECT_EQ(shared::ReadU16LE(copy->m_values.ornaments[1]->data()), u'X');

  // Both blocks start zeroed, so bytes that are not written cannot make the comparison fail.
  CPageSetup::Block again{};
  copy->WriteBlock(again);
  EXPECT_EQ(again, block);

  copy->ResetToDefaults();
  EXPECT_EQ(copy->m_values.bottomMargin, 2000);
  EXPECT_EQ(copy->m_values.ornaments[1], nullptr);
  EXPECT_EQ(copy->Decoration(), u"- ? -");
}

TEST(PageSetupTest, TheDecorationKeepsAtMost16Characters) {
  PageSetupPtr setup = NewPageSetup();
  setup->SetDecoration(u"0123456789ABCDEFGHIJ");
  EXPECT_EQ(setup->Decoration(), u"0123456789ABCDEF");
  CPageSetup::Block block{};
  setup->WriteBlock(block);
  EXPECT_EQ(PageSetupUnitsAt(block, 280), u"0123456789ABCDEF");
  // Sixteen units and their terminator take 34 bytes, from 280 up to 314.
  EXPECT_EQ(shared::ReadU16LE(&block[314]), 0);  // the next field is untouched
}

TEST(PageSetupTest, ThePrinterAreaIsTheSheetOfThePaperTurnedForLandscape) {
  struct Case {
    const char16_t* paper;
    int16_t orientation;
    int32_t width;
    int32_t height;
  };
  // Sizes are in hundredths of a millimetre: A4 is 21000 by 29700, and orientation 2 swaps the
  // two.
  const Case cases[] = {
      {u"A4", 1, 21000, 29700}, {u"A4", 2, 29700, 21000}, {u"A3", 1, 29700, 42000},
      {u"B5", 2, 25700, 18200},
  };
  PageSetupPtr setup = NewPageSetup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    PrinterInformation printer;
    ASSERT_EQ(PRN_SelectPaperByName(&printer, c.paper), 0);
    printer.orientation = c.orientation;
    setup->RefreshPrinterArea(printer);
    EXPECT_EQ(setup->m_printerArea.left, 0);
    EXPECT_EQ(setup->m_printerArea.top, 0);
    EXPECT_EQ(setup->m_printerArea.right, c.width);
    EXPECT_EQ(setup->m_printerArea.bottom, c.height);
  }
}

}  // namespace
