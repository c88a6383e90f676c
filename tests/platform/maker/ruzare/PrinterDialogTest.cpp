/*
 * Checks that the set-up dialog answers as cancelled without touching the block, and that a
 * missing block answers zero.
 */
#include <gtest/gtest.h>

#include "ruzare/PrinterDialog.h"

namespace {

TEST(PrinterDialogTest, SetUpIsCancelledAndLeavesTheBlockAsItWas) {
  PrinterInformation info;
  info.printerName[0] = u'P';
  info.orientation = 2;
  EXPECT_EQ(PRN_PrinterDialog(&info, kPrinterDialogSetUp), kPrinterDialogCancelled);
  EXPECT_EQ(info.printerName[0], u'P');
  EXPECT_EQ(info.orientation, 2);
  // Not set above: 20, the code of A4, is what a fresh block holds.
  EXPECT_EQ(info.paperSize, 20);
}

TEST(PrinterDialogTest, NoBlockAnswersZero) {
  EXPECT_EQ(PRN_PrinterDialog(nullptr, kPrinterDialogSetUp), 0);
}

}  // namespace
