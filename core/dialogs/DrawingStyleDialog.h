// Dialog 106 "図面ｽﾀｲﾙ", the drawing-style sheet: the paper (tab 1), page
// numbers and margins (tab 2), headers and footers (tab 3). It holds the
// values the drawing-style command fills from the page setup's style record
// and writes back after OK. Lengths are kept in hundredths of their unit,
// character sizes in hundredths of a millimetre.
//
// Not built yet: waits for the sheet's template, its pages and their
// controls (the "呼び出し(&N)...", "登録(&X)..." and "記憶(&V)" buttons
// among them). Until then the choices are made through the class
// library's dialog responder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxTabbedDialog.h"

namespace core {

inline constexpr UINT kDrawingStyleDialogId = 106;
// The result of the sheet's print button.
inline constexpr int kDrawingStylePrintResult = 101;
inline constexpr int kPaperTab = 1;
inline constexpr int kPageNumberTab = 2;
inline constexpr int kOrnamentTab = 3;

// The sizes of the text fields in UTF-16 units, the terminator included;
// a longer text is cut to fit.
inline constexpr size_t kPaperNameUnits = 102;
inline constexpr size_t kDecorationUnits = 36 / sizeof(char16_t);
inline constexpr size_t kOrnamentUnits = 102 / sizeof(char16_t);
inline constexpr size_t kFontNameUnits = 33;
inline constexpr size_t kPaperInfoBytes = 256;

// A character style of the sheet (page numbers, headers and footers).
struct CharStyleRecord {
  std::u16string kanjiFace;
  std::u16string kanjiExtra;
  std::u16string alphaFace;
  std::u16string alphaExtra;
  // Hundredths of a millimetre.
  int32_t size = 0;
  // As is with spacing unit 1, else hundredths.
  int32_t spacing = 0;
  int16_t spacingUnit = 0;
};

// The four margins in the record's order: top, bottom, left, right.
using Margins = std::array<int32_t, 4>;

class CDrawingStyleDialog : public CBxTabbedDialog {
 public:
  CDrawingStyleDialog() : CBxTabbedDialog(kDrawingStyleDialogId, nullptr) {}

  std::u16string paperName;
  std::array<uint8_t, kPaperInfoBytes> paperInfo{};
  BOOL isDevide = FALSE;
  std::u16string devidePaperName;
  std::array<uint8_t, kPaperInfoBytes> devidePaperInfo{};
  int32_t xPaperCount = 0;
  int32_t yPaperCount = 0;
  Margins devideMargins{};
  Margins pageMargins{};
  // The index 0 to 6 of the page-number position list.
  int16_t pageNumberPosition = 0;
  int32_t pageNumberMargin = 0;
  std::u16string pageNumberDecoration;
  int16_t initialPageNumber = 0;
  CharStyleRecord pageNumberCharStyle;
  int16_t linePatternStretch = 0;
  int16_t paintPattern = 0;
  int16_t topOrnament = 0;
  int32_t topOrnamentMargin = 0;
  int16_t bottomOrnament = 0;
  int32_t bottomOrnamentMargin = 0;
  // Top left, centre, right, then bottom left, centre, right.
  std::array<std::u16string, 6> ornaments;
  CharStyleRecord ornamentCharStyle;
  // Members 16 and 17 of the paper's information, in hundredths.
  int32_t paperMeasure16 = 0;
  int32_t paperMeasure17 = 0;
  BOOL isTackPaper = FALSE;
  int16_t marginUnit = 0;
  int16_t charSizeUnit = 0;
  int16_t spacingUnit = 0;
  int16_t initialTab = 0;
  // Set when the user edited the information of an undefined paper.
  int32_t paperInfoEdited = 0;
};

}  // namespace core
