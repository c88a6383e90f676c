// The printer library's set-up dialog entry (ordinal 158): shows the
// printer's own set-up dialog for the printer an information block names and
// writes the chosen settings back into the block.
//
// This system prints to PDF and has no printer of its own to set up, so the
// entry shows no dialog: for a block it answers kPrinterDialogCancelled (2,
// the dialog's cancel answer: the set-up was not changed) and leaves the block as it was; without a
// block it answers 0.
#pragma once

#include <array>

#include "win/WinTypes.h"

// The flag that asks for the printer's set-up (rather than its properties).
inline constexpr int kPrinterDialogSetUp = 1;
inline constexpr int kPrinterDialogCancelled = 2;

// The printer a page setup prints to.
struct PrinterInformation {
  std::array<char16_t, 64> printerName{};
  int16_t orientation = 1;  // 1 portrait, 2 landscape
  int16_t paperSize = 20;   // paper code: A4
  int16_t paperClass = 0;   // 0 metric, 1 inch, 2 postcard
  int32_t width = 8400;     // portrait, 1/40 mm
  int32_t height = 11880;
};

extern "C" int PRN_PrinterDialog(PrinterInformation* information, int flags);
