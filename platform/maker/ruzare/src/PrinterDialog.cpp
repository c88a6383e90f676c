/*
 * Answers from the pointer alone, without reading block or flags.
 */
#include "ruzare/PrinterDialog.h"

extern "C" int PRN_PrinterDialog(PrinterInformation* information, int /*flags*/) {
  return information ? kPrinterDialogCancelled : 0;
}
