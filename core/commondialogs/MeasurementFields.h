// Measurement fields: a length the user enters in a value control (the
// numeric edit BWEditValue10, or a combo whose list offers preset values)
// beside a unit control whose caption names the unit. Clicking the unit
// control switches the unit and converts the shown value.
//
// The service keeps 32 slots; a dialog takes one slot per field and fills
// it when it opens. A slot remembers the exact value in millimetres with
// its limits (and a second range in the field's own unit), so switching
// units back and forth loses no precision: the edit's integer replaces the
// stored value only when it differs from what the stored value shows as.
//
// Units: 0 millimetre ("mm"), 1 inch ("in"), 2 point ("P"), 4 the slot's
// own unit (its caption comes from the slot). The numeric edit holds the
// number times 10 to the power of the unit's decimals.
#pragma once

#include <array>
#include <string>

#include "../framework/AliasWnd.h"
#include "../framework/BxDlgItem.h"

namespace core {

inline constexpr int kUnitMillimetre = 0;
inline constexpr int kUnitInch = 1;
inline constexpr int kUnitPoint = 2;
inline constexpr int kUnitOwn = 4;
inline constexpr int kMeasureSlotCount = 32;

inline constexpr double kInchToMillimetre = 25.4;
inline constexpr double kMillimetreToInch = 0.03937007874015748;
inline constexpr double kPointToMillimetre = 0.35277777777777775;
inline constexpr double kMillimetreToPoint = 2.8346456692913384;
// A point is 1/72 inch: how a typed point value is brought to millimetres.
inline constexpr double kPointToInch = 0.013888888888888888;

// A value with its limits, in one unit.
struct MeasureRange {
  double value = 0;
  double upper = 0;
  double lower = 0;
};

// What a field offers: the decimals shown for millimetre, inch, point and
// the own unit (negative: the unit is not offered), and the own unit's
// caption.
struct MeasureUnitInfo {
  std::array<int, 4> decimals{-1, -1, -1, -1};
  std::u16string ownCaption;
};

struct MeasureValues {
  double millimetres = 0;
  double ownUnit = 0;
  int unit = kUnitMillimetre;
};

// The fixed-point text of a value: moved 1e-8 away from zero, rounded to
// the decimals (none when negative), "-" for a negative value, at least
// one integer digit, no separators. With zeroFlag a text of zeros alone is
// "0".
std::u16string FormatFixed(double value, int decimals, int zeroFlag);
// The unit a caption names: "mm" 0, "in" 1, "P" 2 (exactly), any other 4.
int MeasureUnitOfCaption(const std::u16string& caption);
// The decimals of a unit by its code; -1 for code 3 or one outside 0-4.
int MeasureUnitDecimals(const MeasureUnitInfo& info, int unit);
// The next offered unit after `unit` in the cycle mm, inch, point, own
// unit; the unit itself when no other is offered.
int NextMeasureUnit(const MeasureUnitInfo& info, int unit);
// Lower above upper: value and lower become the upper limit; otherwise
// the value is clamped into the limits.
void NormaliseMeasureRange(MeasureRange& range);

// Fills a slot (0-31) and shows it in the numeric edit: the unit control
// takes the unit's caption, the labels the limits (both given: the upper
// and the lower one; the upper alone: "( lower ～ upper )"), the edit its
// digits, decimals, limits and value. ownRange may be null (all zero).
// Answers the edit's result of setting the value.
HRESULT SetMeasureValue(const MeasureRange& millimetres, const MeasureRange* ownRange,
                        CBxAliasWnd& edit, CBxDlgItem* unitControl, int unit,
                        const MeasureUnitInfo& info, int slot, CBxDlgItem* upperLabel,
                        CBxDlgItem* lowerLabel, int zeroFlag);
// The same with a combo: its list is refilled with the unit's presets and
// its text is the formatted value.
void SetMeasureValueWithPresets(const MeasureRange& millimetres, const MeasureRange* ownRange,
                                CBxAliasWnd& combo, CBxDlgItem* unitControl, int unit,
                                const MeasureUnitInfo& info, int slot, CBxDlgItem* upperLabel,
                                CBxDlgItem* lowerLabel, int zeroFlag);
// A unit control (or a control captioned with a unit) was clicked: the
// edit's value goes into the slot, the unit control advances to the next
// offered unit (it was clicked) or takes the clicked control's caption,
// and the slot shows in the new unit. Clicking the unit control gives the
// focus back to the edit.
void ApplyMeasureUnit(CBxDlgItem* clicked, CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot,
                      CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel);
void ApplyMeasureUnitWithPresets(CBxDlgItem* clicked, CBxAliasWnd& combo, CBxDlgItem* unitControl,
                                 int slot, CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel);
// Takes the edit's (or combo's) value into the slot, normalises the slot's
// ranges and gives the value in millimetres, in the own unit and the
// current unit (each output may be null).
void GetMeasureValue(CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot, double* millimetres,
                     double* ownUnit, int* unit);
void GetMeasureValues(CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot, MeasureValues& out);
void GetMeasureValueWithPresets(CBxAliasWnd& combo, CBxDlgItem* unitControl, int slot,
                                double* millimetres, double* ownUnit, int* unit);
// Checks the number typed into the combo against the slot's limits and
// writes it back formatted, replaced by the nearer limit when outside:
// 1 when it was inside, 0 when replaced. The slot keeps its value.
int ValidateMeasureText(CBxAliasWnd& combo, CBxDlgItem* unitControl, int slot);
// Shows the numeric edit's own limits in the labels.
void ShowValueRange(CBxAliasWnd& edit, CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel,
                    int zeroFlag);
// The presets of unit 0, 1 or 2: an array ended by a negative number,
// copied with its end; null empties them. Other units are ignored.
void SetUnitPresets(int unit, const double* presets);
// The library's unload: the slots and the preset arrays go.
void ReleaseMeasureFields();

}  // namespace core
