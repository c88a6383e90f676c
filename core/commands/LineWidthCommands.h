// The line-width commands and the width and gap choice lists of the
// attribute dialogs.
//
// Widths are millimetres, the unit of the component's border "Weight". A
// width goes to the selected figures ("ChangeBorder", carried out by the
// component's method 6022) when figures are selected, else to the
// attributes of new figures ("Border", method 10100).
//
// The line-width list holds nine entries (numbered from 1): "1Dot：極細線"
// (0, one device dot), "0.2mm：細線", "0.4mm：太線", "0.8mm：極太線", "1.0mm",
// "1.5mm", "2.0mm", "2.5mm" and "任意線幅", which asks for any width in
// dialog 290. The road-width list stands for 1.0, 1.5, 2.0, 2.5 and 3.0 mm;
// its dialogs fill its texts. The gap list stands for the factors 0.5,
// 0.75, 1.0, 1.25 and 1.5.
//
// Not built yet: waits for the bridge dialog (402) and the selection's
// bridge widths, so command 3828 changes nothing.
#pragma once

#include <cstdint>

#include "win/MessageBox.h"
#include "win/Windows.h"

namespace core {

inline constexpr char16_t kOneDotLineWidthText[] = u"1Dot：極細線";
inline constexpr char16_t kAnyLineWidthText[] = u"任意線幅";
inline constexpr double kNoLineWidth = -1.0;
inline constexpr double kSmallestLineWidth = 0.1;
inline constexpr double kLargestLineWidth = 100;

// The list flags: ShowLineWidthChoice takes 1 for the road-width list, and
// ReadLineWidthChoice 1 for the line-width list.
inline constexpr int32_t kShowRoadWidths = 1;
inline constexpr int32_t kShowLineWidths = 0;
inline constexpr int32_t kReadLineWidths = 1;
inline constexpr int32_t kReadRoadWidths = 0;

// The dialog's modes: 1 from the width commands and the road-width list,
// 0 from the line-width list.
inline constexpr int32_t kLineWidthListMode = 0;
inline constexpr int32_t kWidthCommandMode = 1;

// floor((value + 0.05) x 10) x 0.1: a value rounded to one decimal.
double RoundToTenth(double value);
// Whether a rounded width may be applied: 0.1 to 100 mm.
bool IsAcceptedLineWidth(double width);

void FillGapChoiceList(HWND list);
void FillLineWidthChoiceList(HWND list);
// 1 to 5 for exactly 0.5, 0.75, 1.0, 1.25, 1.5; 0 for any other gap.
int32_t GapChoiceFromValue(double gap);
// The gap factor of the zero-based index 0 to 4; 0 outside.
double GapValueFromChoice(int32_t index);
// The width of entries 1 to 8; entry 9 asks dialog 290 (mode 0) and answers
// the entered width, -1 when it was cancelled; -1 for any other entry.
double LineWidthFromChoice(int32_t entry);

// Selects the entry of the width in the combo box, or, for a width that
// no entry stands for, shows it as text ("0.3mm"); -1 shows an empty text.
void ShowLineWidthChoice(HWND combo, const double* width, int32_t listFlag);
// Reads the width chosen or typed in the combo box: width holds the width
// before and the accepted width after. A text whose leading number rounds
// to 0.1-100 mm is taken ("1Dot：極細線" as 0 in the line-width list);
// "任意線幅" asks dialog 290; anything else, or a cancelled dialog, shows
// the width before again and keeps it.
void ReadLineWidthChoice(HWND combo, double* width, int32_t listFlag);

// Runs dialog 290 from the width when it is exactly -1, else from the last
// width entered there (record 5020). After OK the entered width goes to
// width and to record 5020. Answers the dialog's result (1 OK).
int RunLineWidthDialog(double* width, int32_t mode);

// Puts the width on the selection's or the new figures' border and runs the
// component's method. Errors of the component pass to the caller.
void ApplyLineWidth(double width);

// The handler of the line-width commands: 3728-3732, 3748 and 3749 apply
// 1.0, 1.5, 2.0, 2.5, 3.0, 4.0 and 5.0 mm; 3794 checks itself and applies
// the last width entered in dialog 290; 3750 and 3768 run dialog 290 from
// the new figures' width (mode 1), apply the entered width after OK and
// check the width's command in every case. Answers 1.
int LineWidthCommand(uint32_t command);

}  // namespace core
