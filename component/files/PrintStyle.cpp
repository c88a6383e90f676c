/*
 * Builds a new document's print-style block from fixed defaults; the margins stay 0 unless full
 * ones are requested.
 */
#include "files/PrintStyle.h"

PrintStyleBlock NewDocumentPrintStyle(bool fullMargins) {
  PrintStyleBlock block;
  block.layout = {0, 0, kA4Width, kA4Height, 1, 1, 99};
  if (fullMargins) block.margins = {1000, 1000, 400, 400};
  block.options = {1, 0, 1, 1, 0, 3, 3, 3, 3, 0, 400, 800, 400};
  block.pageNumberFormat = "-?-";
  return block;
}
