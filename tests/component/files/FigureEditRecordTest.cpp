/*
 * Pins the starting contents of two blocks that production code builds from scratch: the figure
 * edit record and the print style block of a new document. Each test builds its block by one call
 * and compares fields, so a changed default fails here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "files/FigureEditRecord.h"
#include "files/PrintStyle.h"

namespace {

TEST(FigureEditRecordTest, NewRecordHoldsTheStartingValuesAndTheClientNameInCodePage932) {
  const FigureEditRecord record = NewFigureEditRecord();
  for (int32_t c : record.figureRect) EXPECT_EQ(c, -16384);
  for (int32_t c : record.visibleRect) EXPECT_EQ(c, -16384);
  EXPECT_EQ(record.zoom, 750);
  EXPECT_EQ(record.backgroundColour, 0xFFFFFFu);
  EXPECT_EQ(record.lastField, 10);
  // Six ASCII letters are followed by three double-byte characters. The final zero is compared
  // too, so a longer name also fails.
  const unsigned char expected[] = {'H',  'o',  'l',  'l',  'e',  'n', 0x95,
                                    0xB6, 0x8F, 0x91, 0x82, 0x50, 0};
  EXPECT_EQ(std::memcmp(record.clientName.data(), expected, sizeof expected), 0);
}

TEST(PrintStyleTest, NewDocumentBlockIsA4WithMarginsOnlyWhenShownFully) {
  const PrintStyleBlock full = NewDocumentPrintStyle(true);
  EXPECT_EQ(full.layout, (std::array<int32_t, 7>{0, 0, 8400, 11880, 1, 1, 99}));
  EXPECT_EQ(full.margins, (std::array<int16_t, 4>{1000, 1000, 400, 400}));
  EXPECT_EQ(full.options, (std::array<int16_t, 13>{1, 0, 1, 1, 0, 3, 3, 3, 3, 0, 400, 800, 400}));
  EXPECT_EQ(full.pageNumberFormat, "-?-");
  EXPECT_EQ(full.texts[0][0], 0);
  EXPECT_EQ(NewDocumentPrintStyle(false).margins, (std::array<int16_t, 4>{0, 0, 0, 0}));
}

}  // namespace
