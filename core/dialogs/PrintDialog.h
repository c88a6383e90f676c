// Dialog 177 "印刷", the print sheet: the settings tab (range, pages,
// copies, tack seal), the auxiliary tab (odd/even pages, reverse order)
// and the special-settings tab (scaled or laid-out output, output paper,
// PostScript, gradation and black-and-white output). The print command
// presets some values, the sheet returns the user's choices.
//
// Not built yet: waits for the sheet's template, its pages and their
// controls, and for the printer change the sheet applies to the shared
// printer-setup object while it is open. Until then the choices are made
// through the class library's dialog responder; RestorePrinter puts the
// printer it opened with back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxTabbedDialog.h"
#include "ruzare/PrinterDialog.h"

namespace core {

inline constexpr UINT kPrintDialogId = 177;
// The output paper that stands for the editing paper.
inline constexpr char16_t kSameAsEditingPaper[] = u"編集用紙と同じ";
inline constexpr size_t kOutputPaperNameUnits = 102;

// printRange
inline constexpr int16_t kPrintPageRange = 1;
inline constexpr int16_t kPrintCurrentPage = 2;
inline constexpr int16_t kPrintPart = 3;
// specialKind
inline constexpr int16_t kSpecialNone = 1;
inline constexpr int16_t kSpecialScale = 2;
inline constexpr int16_t kSpecialLayout = 3;
// scaleMode
inline constexpr int16_t kScaleToPaper = 1;
inline constexpr int16_t kScaleByRatio = 2;

class CPrintDialog : public CBxTabbedDialog {
 public:
  CPrintDialog() : CBxTabbedDialog(kPrintDialogId, nullptr) {}

  // Puts printerName back as the printer-setup object's current printer
  // (an empty name changes nothing).
  void RestorePrinter();

  BOOL printToFile = FALSE;
  int16_t printRange = kPrintPageRange;
  int16_t targetPage = 1;
  int16_t fromPage = 1;
  int16_t toPage = 99;
  int16_t copies = 1;
  BOOL pageNumber = FALSE;
  int16_t tackSealStart = 1;
  int16_t pageType = 1;
  BOOL reversePrint = FALSE;
  std::u16string outputPaperName;
  int16_t specialKind = kSpecialNone;
  int16_t scaleMode = kScaleToPaper;
  int16_t scaleRatio = 100;
  int16_t hDivision = 1;
  int16_t vDivision = 1;
  int16_t layoutTarget = 1;
  int16_t paperFrame = 0;
  int16_t marginFrame = 0;
  int16_t planeInfo = 0;
  // Top, bottom, left and right in millimetres.
  std::array<int32_t, 4> layoutMargins{10, 10, 10, 10};
  int16_t postScriptMode = 1;
  int16_t gradationMode = 1;
  int16_t monochrome = 0;
  BOOL isTackPaper = FALSE;
  int16_t currentPage = 1;
  int16_t editPageMode = 1;
  int32_t tackSealCount = 0;
  // Set by the print kind: the tab shown first and the three presets.
  int16_t firstTab = 0;
  BOOL regionPreset = FALSE;
  BOOL layoutCommandPreset = FALSE;
  BOOL dividedPreset = FALSE;
  // Cleared when the user changed printer settings.
  BOOL settingsUntouched = TRUE;
  // Cleared when the sheet was closed through its focused cancel button.
  BOOL printerUntouched = TRUE;
  std::u16string printerName;
  PrinterInformation printerInfo;
};

}  // namespace core
