/*
 * Turns the selection's extent and the coordinate unit into values for dialog fields and labels,
 * and grows or shrinks a dialog around its details part. GetSelectionRegion takes a rounded
 * snapshot that the grid functions work on, while ReferencePointOfSelection reads the selection
 * directly and unrounded. Both number the points the same way, but their coordinates can differ by
 * the rounding, which matters to FindReferencePoint because it compares exactly. Nothing is kept
 * between calls; the expanded flag belongs to the caller.
 */
#include "TransformDialogRoutines.h"

#include <cmath>
#include <limits>

#include "../commondialogs/ShortenTextToWidth.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

// RoundUserUnitValue's rounding to the nearest step of the user unit, in
// the unit's own number of decimals.
constexpr int32_t kRoundNearest = 0;
constexpr int32_t kUnitDecimals = -1;

constexpr double kEditRangeUnits = 10000;
constexpr int16_t kPointUnit = 1;

constexpr int16_t kMillimetreMode = 1;
constexpr int16_t kInchMode = 2;
constexpr int16_t kUserUnitMode = 3;

constexpr int kDetailsMargin = 15;

// The region's x and y of a point, by its column and row.
double ColumnX(int column, double left, double centre, double right) {
  // Serves rows as well, with top, centre and bottom passed in. An index other than 0 or 1 gives
  // the last value.
  return column == 0 ? left : column == 1 ? centre : right;
}

RegionPoint GridPoint(int point, const SelectionRegion& r) {
  // Expects 1 to 9, which callers ensure. Point 6 gives column 5 % 3 = 2 and row 5 / 3 = 1: the
  // right edge at centre height.
  const int column = (point - 1) % 3;
  const int row = (point - 1) / 3;
  return RegionPoint{ColumnX(column, r.left, r.centerX, r.right),
                     ColumnX(row, r.top, r.centerY, r.bottom)};
}

// A double truncated towards zero, held within 32 bits.
int32_t TruncatedLong(double value) {
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  // Not-a-number fails both comparisons below and would reach the cast, whose result is then
  // undefined.
  if (std::isnan(value)) return 0;
  if (value >= kHighest) return std::numeric_limits<int32_t>::max();
  if (value <= kLowest) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

SelectionRegion GetSelectionRegion(const CRangeProxy& selection) {
  const CDocumentProxy document;
  auto rounded = [&document](double value) {
    // The centre is rounded on its own, not derived from the rounded edges, so it need not be
    // their exact midpoint.
    return document.RoundUserUnitValue(value, kRoundNearest, kUnitDecimals);
  };
  SelectionRegion region;
  region.left = rounded(selection.GetDataRegionLeft());
  region.top = rounded(selection.GetDataRegionTop());
  region.centerX = rounded(selection.GetRegionCenterX());
  region.centerY = rounded(selection.GetRegionCenterY());
  region.right = rounded(selection.GetDataRegionRight());
  region.bottom = rounded(selection.GetDataRegionBottom());
  return region;
}

RegionPoint ReferencePointOfRegion(int point, const SelectionRegion& region) {
  if (point < kFirstReferencePoint || point > kLastReferencePoint) return RegionPoint{};
  return GridPoint(point, region);
}

RegionPoint ReferencePointOfSelection(int point, const CRangeProxy& selection) {
  // Point 1 also takes this branch and comes out unchanged.
  if (point < kFirstReferencePoint + 1 || point > kLastReferencePoint) {
    point = kFirstReferencePoint;
  }
  const int column = (point - 1) % 3;
  const int row = (point - 1) / 3;
  const double x = column == 0   ? selection.GetDataRegionLeft()
                   : column == 1 ? selection.GetRegionCenterX()
                                 : selection.GetDataRegionRight();
  const double y = row == 0   ? selection.GetDataRegionTop()
                   : row == 1 ? selection.GetRegionCenterY()
                              : selection.GetDataRegionBottom();
  return RegionPoint{x, y};
}

int FindReferencePoint(double x, double y, const SelectionRegion& region) {
  for (int point = kFirstReferencePoint; point <= kLastReferencePoint; ++point) {
    const RegionPoint p = GridPoint(point, region);
    // In a region without width or height several points coincide and the lowest number wins: on a
    // vertical line the middle gives 4, not 5.
    if (p.x == x && p.y == y) return point;
  }
  return 0;
}

void SetCoordinateEditRanges(const CCoordinateUnitProxy& unit,
                             std::span<CBxAliasWnd* const> edits) {
  const int16_t mode = unit.GetMode();
  const int16_t decimals = unit.GetScaleFloatNum();
  // Ten to the power of the decimals as a whole number: for fewer than no
  // decimals that is none, and the factor 1 is taken in its place.
  const double factor = decimals > 0 ? std::pow(10.0, decimals) : 1;
  // The limits are whole numbers counted in the last decimal place: with 2 decimals, a converted
  // limit of 100.5 becomes 10050.
  const int32_t maximum =
      TruncatedLong(factor * unit.ConvertUnit_PointX(kEditRangeUnits, kPointUnit, mode));
  const int32_t minimum =
      TruncatedLong(factor * unit.ConvertUnit_PointX(-kEditRangeUnits, kPointUnit, mode));
  for (CBxAliasWnd* edit : edits) {
    edit->SetProperty(kEditDecimalsProperty, VT_I2, decimals);
    edit->SetProperty(kEditMaximumProperty, VT_I4, maximum);
    edit->SetProperty(kEditMinimumProperty, VT_I4, minimum);
  }
}

void SetUnitLabels(const CCoordinateUnitProxy& unit, std::span<DialogLabel* const> labels) {
  std::u16string text;
  switch (unit.GetMode()) {
    case kMillimetreMode:
      text = u"mm";
      break;
    case kInchMode:
      text = u"inch";
      break;
    case kUserUnitMode:
      text = unit.GetName().View();
      break;
    default:
      break;
  }
  // Each label shortens the full text to its own width, so a narrow label does not affect the
  // others.
  for (DialogLabel* label : labels) label->text = ShortenTextToWidth(text, label->width);
}

void ToggleDialogDetails(HWND dialog, HWND detailsButton, int* expanded, int delta,
                         std::span<const HWND> controls, HWND checkBox, bool checkBoxChecked) {
  // The state after this call, taken before the flag is flipped below.
  const bool showing = *expanded == 0;
  if (!checkBox || !checkBoxChecked) {
    for (HWND control : controls) EnableWindow(control, showing ? TRUE : FALSE);
  }
  if (checkBox) EnableWindow(checkBox, showing ? TRUE : FALSE);
  SetWindowTextW(detailsButton, showing ? kHideDetailsText : kShowDetailsText);
  *expanded = showing ? 1 : 0;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  // Hiding undoes showing only if both calls pass the same delta: 300 with 120 becomes 420, then
  // 300 again.
  const int height = frame.bottom - frame.top + (showing ? delta : -delta);
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, height, SWP_NOMOVE | SWP_NOZORDER);
}

int DetailsAreaHeight(HWND dialog, HWND control) {
  RECT dialogFrame{};
  RECT controlFrame{};
  GetWindowRect(dialog, &dialogFrame);
  GetWindowRect(control, &controlFrame);
  // Both bottoms are screen coordinates, so the dialog's position cancels out: 500 - 365 - 15 =
  // 120. The result follows the dialog's present height.
  return dialogFrame.bottom - controlFrame.bottom - kDetailsMargin;
}

}  // namespace core
