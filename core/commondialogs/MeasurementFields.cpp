/*
 * Shows measured values with their ranges in millimetres, inches, points or a caller's own unit,
 * and reads them back from a numeric edit or a combo. Setting a value fills a slot and shows it; a
 * unit click takes the shown number back, switches the unit and shows the value again; getting a
 * value takes the number back and hands it out. A slot keeps millimetres for the first three units
 * and a separate range for the own unit. The current unit is not stored but read from the unit
 * control's caption. Slots and preset lists are shared by the whole process until
 * ReleaseMeasureFields.
 */
#include "MeasurementFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../controls/BWEditValue10.h"
#include "bwmisc32/MiscString.h"

namespace core {

namespace {

// How far a number is moved away from zero before it is rounded, so that a
// value stored as 0.99999999 still shows as 1.
constexpr double kNudge = 1e-8;
// The order in which clicks on the unit control step through the units.
constexpr int kUnitCycle[] = {kUnitMillimetre, kUnitInch, kUnitPoint, kUnitOwn};

// The two ranges are independent: the own unit's numbers are not converted to or from millimetres.
struct MeasureSlot {
  MeasureRange millimetres;
  MeasureRange own;
  MeasureUnitInfo info;
  int zeroFlag = 0;
};

// Stays null until AllocatedSlot first fills a slot, which is how SlotAt recognises that nothing
// has been set.
std::unique_ptr<std::array<MeasureSlot, kMeasureSlotCount>>& Slots() {
  static std::unique_ptr<std::array<MeasureSlot, kMeasureSlotCount>> slots;
  return slots;
}

// Indexed by the unit number, which has to be 0 to 2 for millimetres, inches and points. The own
// unit has no list.
std::array<std::vector<double>, 3>& Presets() {
  static std::array<std::vector<double>, 3> presets;
  return presets;
}

// The slot of an index; null outside 0-31 or before the first fill.
MeasureSlot* SlotAt(int slot) {
  if (slot < 0 || slot >= kMeasureSlotCount || !Slots()) return nullptr;
  return &(*Slots())[static_cast<size_t>(slot)];
}

MeasureSlot* AllocatedSlot(int slot) {
  if (slot < 0 || slot >= kMeasureSlotCount) return nullptr;
  if (!Slots()) Slots() = std::make_unique<std::array<MeasureSlot, kMeasureSlotCount>>();
  return SlotAt(slot);
}

// Negative decimals, the mark of a unit that is not offered, count as none and give 1.
double PowerOfTen(int decimals) { return std::pow(10.0, std::max(decimals, 0)); }

// Zero takes the lower branch and becomes -0.00000001. FormatFixed allows for this: it adds the
// same amount back to numbers down to that limit, so zero does not show a minus sign.
double Nudged(double x) { return x >= kNudge ? x + kNudge : x - kNudge; }

// Millimetres (or the own unit's number, which stays) in a shown unit.
double FromMillimetres(double x, int unit) {
  if (unit == kUnitInch) return x * kMillimetreToInch;
  if (unit == kUnitPoint) return x * kMillimetreToPoint;
  return x;
}

double ToMillimetres(double x, int unit) {
  if (unit == kUnitInch) return x * kInchToMillimetre;
  if (unit == kUnitPoint) return x * kPointToMillimetre;
  return x;
}

// Rounds both signs alike: 2.5 gives 3 and -2.5 gives -3.
LONG RoundHalfAway(double x) {
  return static_cast<LONG>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
}

int DecimalDigits(LONG n) {
  int digits = 1;
  // Widened before the sign is dropped, because the lowest 32-bit number has no positive
  // counterpart in 32 bits.
  for (int64_t v = std::llabs(static_cast<int64_t>(n)); v >= 10; v /= 10) ++digits;
  return digits;
}

// MeasureUnitOfCaption reads these captions back, so the two have to change together. An own
// caption equal to one of the fixed three would be read as that unit.
const char16_t* UnitCaption(const MeasureSlot& slot, int unit) {
  switch (unit) {
    case kUnitMillimetre:
      return u"mm";
    case kUnitInch:
      return u"in";
    case kUnitPoint:
      return u"P";
    default:
      return slot.info.ownCaption.c_str();
  }
}

// Without a unit control the number counts as millimetres.
int CurrentUnit(CBxDlgItem* unitControl) {
  return unitControl ? MeasureUnitOfCaption(unitControl->GetWindowText()) : kUnitMillimetre;
}

MeasureRange& RangeOfUnit(MeasureSlot& slot, int unit) {
  return unit == kUnitOwn ? slot.own : slot.millimetres;
}

// The slot's range in a shown unit, each number nudged away from zero.
MeasureRange ShownRange(MeasureSlot& slot, int unit) {
  const MeasureRange& r = RangeOfUnit(slot, unit);
  return {Nudged(FromMillimetres(r.value, unit)), Nudged(FromMillimetres(r.upper, unit)),
          Nudged(FromMillimetres(r.lower, unit))};
}

// With both labels each gets one number. With the upper label alone it gets the whole range, such
// as "( 0.0 ～ 10.0 )", and with the lower label alone nothing is written.
void ShowLabels(const MeasureRange& shown, int decimals, int zeroFlag, CBxDlgItem* upperLabel,
                CBxDlgItem* lowerLabel) {
  const std::u16string upper = FormatFixed(shown.upper, decimals, zeroFlag);
  const std::u16string lower = FormatFixed(shown.lower, decimals, zeroFlag);
  if (upperLabel && lowerLabel) {
    upperLabel->SetWindowText(upper.c_str());
    lowerLabel->SetWindowText(lower.c_str());
  } else if (upperLabel) {
    upperLabel->SetWindowText((u"( " + lower + u" ～ " + upper + u" )").c_str());
  }
}

// Shows the slot's range in the unit in the numeric edit and the labels;
// the edit's result of taking the value.
HRESULT ShowInEdit(MeasureSlot& slot, int unit, CBxAliasWnd& edit, CBxDlgItem* upperLabel,
                   CBxDlgItem* lowerLabel) {
  const int decimals = std::max(MeasureUnitDecimals(slot.info, unit), 0);
  const MeasureRange shown = ShownRange(slot, unit);
  ShowLabels(shown, decimals, slot.zeroFlag, upperLabel, lowerLabel);
  // The edit works with whole numbers and a count of decimals: 12.34 at two decimals is handed
  // over as 1234.
  const double scale = PowerOfTen(decimals);
  // std::clamp needs a low bound that is not above the high one, which the inner minimum ensures.
  const LONG value = RoundHalfAway(
      std::clamp(shown.value, std::min(shown.lower, shown.upper), shown.upper) * scale);
  const LONG upper = RoundHalfAway(shown.upper * scale);
  const LONG lower = RoundHalfAway(shown.lower * scale);
  // The wider limit decides: -1000 to 50 needs four digits.
  int digits = DecimalDigits(std::max(upper, -lower));
  // Leaves room for a digit before the point: an upper limit of 5 at two decimals means 0.05 and
  // needs three digits, not one.
  if (digits <= decimals) digits = decimals + 1;
  // The edit refuses decimals that do not fit its digits and limits with
  // more digits than it has, so the growing number goes first.
  if (edit.GetProperty(kValueEditDigits, VT_I2) < digits) {
    edit.SetProperty(kValueEditDigits, VT_I2, digits);
    edit.SetProperty(kValueEditDecimals, VT_I2, decimals);
  } else {
    edit.SetProperty(kValueEditDecimals, VT_I2, decimals);
    edit.SetProperty(kValueEditDigits, VT_I2, digits);
  }
  // The edit refuses an upper limit below its lower one and the reverse:
  // a rising range moves its upper limit first.
  if (edit.GetProperty(kValueEditUpper, VT_I4) < upper) {
    edit.SetProperty(kValueEditUpper, VT_I4, upper);
    edit.SetProperty(kValueEditLower, VT_I4, lower);
  } else {
    edit.SetProperty(kValueEditLower, VT_I4, lower);
    edit.SetProperty(kValueEditUpper, VT_I4, upper);
  }
  // The value goes last, when digits, decimals and limits are already those of the new unit.
  return edit.SetProperty(kValueEditValue, VT_I4, value);
}

// The number the edit (or combo) shows, v at the unit's decimals, into the
// slot: kept when the stored value shows as the same number.
void TakeShownNumber(MeasureSlot& slot, int unit, LONG v) {
  const double scale = PowerOfTen(MeasureUnitDecimals(slot.info, unit));
  MeasureRange& range = RangeOfUnit(slot, unit);
  // Inches and points are turned into the shown unit before comparing. This keeps precision: 10 mm
  // shows as 0.39 in, and an untouched 39 matches the stored value, where converting it back would
  // give 9.906 mm.
  double stored = FromMillimetres(range.value, unit);
  // The comparison is between magnitudes, so a negative shown number needs the stored sign
  // flipped.
  if (v < 0) stored = -stored;
  const auto storedShown = static_cast<int64_t>(stored * scale + 0.5);
  if (storedShown == std::llabs(static_cast<int64_t>(v))) return;
  // An edited number replaces the stored one: 50 at two decimals in inches is 0.50 in and becomes
  // 12.7 mm. It is not held to the range here; the showing functions and Outputs do that.
  range.value = ToMillimetres(static_cast<double>(v), unit) / scale;
}

// The combo's text in the system code page.
std::string ComboTextBytes(CBxAliasWnd& combo) {
  const std::u16string text = combo.GetComboText().str();
  // Room for two bytes per character, as a double-byte code page needs, and a spare one. A failed
  // conversion gives an empty text, which the callers read as 0.
  std::string narrow(text.size() * 2 + 1, '\0');
  const int n = text.empty() ? 0
                             : MiscWideToMultiByte(text.c_str(), static_cast<int>(text.size()),
                                                   narrow.data(), static_cast<int>(narrow.size()));
  narrow.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return narrow;
}

// The combo's text as the integer of the unit's decimals: the fraction
// padded with zeros and cut (not rounded) to the decimals. A number past
// the 32-bit range is held at its end, so that it still reads as lying
// beyond the nearer limit rather than wrapping round to the other side.
LONG ComboNumber(CBxAliasWnd& combo, int decimals) {
  std::string narrow = ComboTextBytes(combo);
  // With two decimals "1.5" becomes "150", "1.256" becomes "125" and "3" becomes "300"; the sign
  // stays in front, so "-0.5" reads as -50. Without decimals the text is left alone and the
  // reading below stops at the point.
  if (decimals > 0) {
    const size_t point = narrow.find('.');
    std::string whole = narrow.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : narrow.substr(point + 1);
    fraction.resize(static_cast<size_t>(decimals), '0');
    narrow = whole + fraction;
  }
  const long long read = std::strtoll(narrow.c_str(), nullptr, 10);
  return static_cast<LONG>(std::clamp<long long>(read, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

void RefillPresets(CBxAliasWnd& combo, int unit, int decimals) {
  HWND window = combo.GetSafeHwnd();
  if (!window) return;
  ::SendMessageW(window, CB_RESETCONTENT, 0, 0);
  // Checked after the list is cleared, so that switching to the own unit leaves no presets of the
  // previous unit behind.
  if (unit < kUnitMillimetre || unit > kUnitPoint) return;
  for (double preset : Presets()[static_cast<size_t>(unit)]) {
    // The negative number that ends the list is stored with it.
    if (preset < 0) break;
    // The combo's list takes texts of the system code page; the presets are
    // digits and a point.
    std::string text;
    for (char16_t c : FormatFixed(preset, decimals, 0)) text.push_back(static_cast<char>(c));
    ::SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void ShowInCombo(MeasureSlot& slot, int unit, CBxAliasWnd& combo, CBxDlgItem* upperLabel,
                 CBxDlgItem* lowerLabel) {
  const int decimals = std::max(MeasureUnitDecimals(slot.info, unit), 0);
  // Comes before the text is set, because CB_RESETCONTENT also clears a combo's edit field.
  RefillPresets(combo, unit, decimals);
  const MeasureRange shown = ShownRange(slot, unit);
  ShowLabels(shown, decimals, slot.zeroFlag, upperLabel, lowerLabel);
  const double value = std::clamp(shown.value, std::min(shown.lower, shown.upper), shown.upper);
  combo.SetComboText(FormatFixed(value, decimals, slot.zeroFlag).c_str());
}

// Stores both ranges, already normalised, and sets the unit control's caption, from which later
// calls learn the unit. A slot number out of range gives null before anything is touched.
MeasureSlot* Fill(const MeasureRange& millimetres, const MeasureRange* ownRange,
                  CBxDlgItem* unitControl, int unit, const MeasureUnitInfo& info, int slot,
                  int zeroFlag) {
  MeasureSlot* s = AllocatedSlot(slot);
  if (!s) return nullptr;
  s->millimetres = millimetres;
  NormaliseMeasureRange(s->millimetres);
  // Without an own range the slot gets a default one and drops that of an earlier fill.
  s->own = ownRange ? *ownRange : MeasureRange{};
  NormaliseMeasureRange(s->own);
  s->info = info;
  s->zeroFlag = zeroFlag;
  if (unitControl) unitControl->SetWindowText(UnitCaption(*s, unit));
  return s;
}

// The unit control's new unit after a click on `clicked`.
int SwitchUnit(MeasureSlot& slot, CBxDlgItem* clicked, CBxDlgItem* unitControl) {
  if (!unitControl) return kUnitMillimetre;
  if (clicked == unitControl) {
    const int next = NextMeasureUnit(slot.info, CurrentUnit(unitControl));
    unitControl->SetWindowText(UnitCaption(slot, next));
  } else if (clicked) {
    unitControl->SetWindowText(clicked->GetWindowText().c_str());
  }
  return CurrentUnit(unitControl);
}

// Hands out both stored values, although only the one behind the shown unit was just updated.
// Inches and points therefore leave as millimetres, and null outputs are skipped.
void Outputs(MeasureSlot& slot, int unit, double* millimetres, double* ownUnit, int* unitOut) {
  NormaliseMeasureRange(slot.millimetres);
  NormaliseMeasureRange(slot.own);
  if (millimetres) *millimetres = slot.millimetres.value;
  if (ownUnit) *ownUnit = slot.own.value;
  if (unitOut) *unitOut = unit;
}

}  // namespace

std::u16string FormatFixed(double value, int decimals, int zeroFlag) {
  const int places = std::max(decimals, 0);
  // The limit lies just below zero so that a zero already moved by Nudged returns to 0 and does
  // not print as "-0.00".
  const double nudged = value >= -kNudge ? value + kNudge : value - kNudge;
  // Large enough for the 309 digits of the largest double with sign and point; snprintf cuts
  // anything longer.
  char text[400] = {};
  std::snprintf(text, sizeof text, "%.*f", places, nudged);
  std::string digits(text);
  const bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // With the flag set, "0.00" and "-0.00" both shorten to "0".
  if (zeroFlag && digits.find_first_not_of("0.") == std::string::npos) return u"0";
  std::u16string out = negative ? u"-" : u"";
  for (char c : digits) out.push_back(static_cast<char16_t>(c));
  return out;
}

// The match is exact, so "MM" or an empty caption counts as the own unit.
int MeasureUnitOfCaption(const std::u16string& caption) {
  if (caption == u"mm") return kUnitMillimetre;
  if (caption == u"in") return kUnitInch;
  if (caption == u"P") return kUnitPoint;
  return kUnitOwn;
}

// A negative result means the unit is not offered. The fourth entry belongs to the own unit, and
// an unknown unit number gives -1.
int MeasureUnitDecimals(const MeasureUnitInfo& info, int unit) {
  if (unit >= kUnitMillimetre && unit <= kUnitPoint)
    return info.decimals[static_cast<size_t>(unit)];
  return unit == kUnitOwn ? info.decimals[3] : -1;
}

int NextMeasureUnit(const MeasureUnitInfo& info, int unit) {
  const int* at = std::find(std::begin(kUnitCycle), std::end(kUnitCycle), unit);
  const int from = at == std::end(kUnitCycle) ? 0 : static_cast<int>(at - std::begin(kUnitCycle));
  // The fourth step comes back to the starting unit, so a lone offered unit stays. With decimals
  // 1, -1, 0, -1 for mm, in, P and own, a click goes from mm over inches to P, and the next one
  // over the own unit back to mm.
  for (int step = 1; step <= 4; ++step) {
    const int candidate = kUnitCycle[(from + step) % 4];
    if (MeasureUnitDecimals(info, candidate) >= 0) return candidate;
  }
  return unit;
}

// A reversed range collapses onto its upper limit: lower 10 and upper 5 make all three numbers 5.
// This also gives std::clamp the ordered bounds it needs.
void NormaliseMeasureRange(MeasureRange& range) {
  if (range.lower > range.upper) {
    range.value = range.upper;
    range.lower = range.upper;
    return;
  }
  range.value = std::clamp(range.value, range.lower, range.upper);
}

// E_INVALIDARG means a slot number out of range, with no control changed; otherwise the result is
// the edit's answer to the value.
HRESULT SetMeasureValue(const MeasureRange& millimetres, const MeasureRange* ownRange,
                        CBxAliasWnd& edit, CBxDlgItem* unitControl, int unit,
                        const MeasureUnitInfo& info, int slot, CBxDlgItem* upperLabel,
                        CBxDlgItem* lowerLabel, int zeroFlag) {
  MeasureSlot* s = Fill(millimetres, ownRange, unitControl, unit, info, slot, zeroFlag);
  if (!s) return E_INVALIDARG;
  return ShowInEdit(*s, unit, edit, upperLabel, lowerLabel);
}

void SetMeasureValueWithPresets(const MeasureRange& millimetres, const MeasureRange* ownRange,
                                CBxAliasWnd& combo, CBxDlgItem* unitControl, int unit,
                                const MeasureUnitInfo& info, int slot, CBxDlgItem* upperLabel,
                                CBxDlgItem* lowerLabel, int zeroFlag) {
  MeasureSlot* s = Fill(millimetres, ownRange, unitControl, unit, info, slot, zeroFlag);
  if (s) ShowInCombo(*s, unit, combo, upperLabel, lowerLabel);
}

void ApplyMeasureUnit(CBxDlgItem* clicked, CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot,
                      CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel) {
  MeasureSlot* s = SlotAt(slot);
  if (!s) return;
  // Taken before SwitchUnit changes the caption, because the number still belongs to the old unit.
  // The other order would read inches as points, for example.
  TakeShownNumber(*s, CurrentUnit(unitControl), edit.GetProperty(kValueEditValue, VT_I4));
  const int unit = SwitchUnit(*s, clicked, unitControl);
  ShowInEdit(*s, unit, edit, upperLabel, lowerLabel);
  // Only a click on the unit control moves the focus back to the edit.
  if (clicked && clicked == unitControl && edit.GetSafeHwnd()) edit.SetFocus();
}

void ApplyMeasureUnitWithPresets(CBxDlgItem* clicked, CBxAliasWnd& combo, CBxDlgItem* unitControl,
                                 int slot, CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel) {
  MeasureSlot* s = SlotAt(slot);
  if (!s) return;
  // Read before the switch, since it gives both the decimals and the unit of the combo's present
  // text.
  const int before = CurrentUnit(unitControl);
  TakeShownNumber(*s, before, ComboNumber(combo, MeasureUnitDecimals(s->info, before)));
  const int unit = SwitchUnit(*s, clicked, unitControl);
  ShowInCombo(*s, unit, combo, upperLabel, lowerLabel);
  if (clicked && clicked == unitControl && combo.GetSafeHwnd()) combo.SetFocus();
}

// For a slot that does not exist or was not yet allocated the outputs are left as they were, so
// callers have to set them first.
void GetMeasureValue(CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot, double* millimetres,
                     double* ownUnit, int* unit) {
  MeasureSlot* s = SlotAt(slot);
  if (!s) return;
  const int shown = CurrentUnit(unitControl);
  TakeShownNumber(*s, shown, edit.GetProperty(kValueEditValue, VT_I4));
  Outputs(*s, shown, millimetres, ownUnit, unit);
}

void GetMeasureValues(CBxAliasWnd& edit, CBxDlgItem* unitControl, int slot, MeasureValues& out) {
  GetMeasureValue(edit, unitControl, slot, &out.millimetres, &out.ownUnit, &out.unit);
}

void GetMeasureValueWithPresets(CBxAliasWnd& combo, CBxDlgItem* unitControl, int slot,
                                double* millimetres, double* ownUnit, int* unit) {
  MeasureSlot* s = SlotAt(slot);
  if (!s) return;
  const int shown = CurrentUnit(unitControl);
  TakeShownNumber(*s, shown, ComboNumber(combo, MeasureUnitDecimals(s->info, shown)));
  Outputs(*s, shown, millimetres, ownUnit, unit);
}

// Rewrites the combo's text within the range and answers 1 when the typed number already lay
// inside it, else 0. With 0 to 100 mm, "5" in inches is 127 mm, is cut to 100 mm, shows as "3.94"
// at two decimals and gives 0. Text that is no number counts as 0. The slot's value is not
// changed; the get functions do that.
int ValidateMeasureText(CBxAliasWnd& combo, CBxDlgItem* unitControl, int slot) {
  MeasureSlot* s = SlotAt(slot);
  if (!s) return 0;
  const int unit = CurrentUnit(unitControl);
  const double typed = std::strtod(ComboTextBytes(combo).c_str(), nullptr);
  double millimetres = typed;
  if (unit == kUnitInch) millimetres = typed * kInchToMillimetre;
  if (unit == kUnitPoint) millimetres = typed * kPointToInch * kInchToMillimetre;
  const MeasureRange& range = RangeOfUnit(*s, unit);
  const double lower = std::min(range.lower, range.upper);
  const double clamped = std::clamp(millimetres, lower, range.upper);
  const int decimals = std::max(MeasureUnitDecimals(s->info, unit), 0);
  combo.SetComboText(FormatFixed(FromMillimetres(clamped, unit), decimals, s->zeroFlag).c_str());
  return clamped == millimetres ? 1 : 0;
}

// Uses no slot: the limits come from the edit itself, where 1234 at two decimals is shown as
// 12.34.
void ShowValueRange(CBxAliasWnd& edit, CBxDlgItem* upperLabel, CBxDlgItem* lowerLabel,
                    int zeroFlag) {
  const int decimals = edit.GetProperty(kValueEditDecimals, VT_I2);
  const double scale = PowerOfTen(decimals);
  const double upper = edit.GetProperty(kValueEditUpper, VT_I4) / scale;
  const double lower = edit.GetProperty(kValueEditLower, VT_I4) / scale;
  if (upperLabel) upperLabel->SetWindowText(FormatFixed(upper, decimals, zeroFlag).c_str());
  if (lowerLabel) lowerLabel->SetWindowText(FormatFixed(lower, decimals, zeroFlag).c_str());
}

// Replaces the unit's list. The numbers are in that unit, not in millimetres, since they are shown
// without conversion. Null leaves the list empty.
void SetUnitPresets(int unit, const double* presets) {
  if (unit < kUnitMillimetre || unit > kUnitPoint) return;
  std::vector<double>& kept = Presets()[static_cast<size_t>(unit)];
  kept.clear();
  if (!presets) return;
  // The array has to end with a negative number, as nothing else stops the loop. That number is
  // kept and ends the list for RefillPresets too.
  for (const double* p = presets;; ++p) {
    kept.push_back(*p);
    if (*p < 0) break;
  }
}

// Afterwards the apply, get and validate functions find no slot and do nothing until a value is
// set again.
void ReleaseMeasureFields() {
  Slots().reset();
  for (std::vector<double>& kept : Presets()) kept.clear();
}

}  // namespace core
