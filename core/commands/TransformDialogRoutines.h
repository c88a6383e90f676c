// What the transformation dialogs compute from the selection and the
// document's coordinate unit: the selection's region and its nine
// reference points, the ranges of their number fields and the unit shown
// beside them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "../dialogs/TransformDialog.h"
#include "../framework/AliasWnd.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/SelectionProxies.h"
#include "win/Window.h"

namespace core {

// The reference points of a region: a 3 x 3 grid read row by row from the
// top left (1 left top, 5 the centre, 9 right bottom).
inline constexpr int kFirstReferencePoint = 1;
inline constexpr int kLastReferencePoint = 9;

struct RegionPoint {
  double x = 0;
  double y = 0;
};

// The selection's region, each value rounded with the document's
// RoundUserUnitValue(value, 0, -1).
SelectionRegion GetSelectionRegion(const CRangeProxy& selection);
// The point of the region; (0, 0) for a point outside 1 to 9.
RegionPoint ReferencePointOfRegion(int point, const SelectionRegion& region);
// The point from the selection's own (unrounded) values; a point outside 2
// to 9 gives point 1.
RegionPoint ReferencePointOfSelection(int point, const CRangeProxy& selection);
// The first point 1 to 9 whose coordinates equal (x, y) exactly; 0 when
// none does.
int FindReferencePoint(double x, double y, const SelectionRegion& region);

// The numeric edit controls' properties: decimals (16-bit), maximum and
// minimum (32-bit).
inline constexpr DISPID kEditDecimalsProperty = 25;
inline constexpr DISPID kEditMaximumProperty = 1;
inline constexpr DISPID kEditMinimumProperty = 2;
// Every edit takes the coordinate unit's decimals ("ScaleFloatNum") and,
// scaled by 10 to that power, the unit values of -10000 and 10000 document
// units as its minimum and maximum, truncated to integers (held within 32
// bits). Ten to a power below 0 is no whole number: the factor is then 1.
void SetCoordinateEditRanges(const CCoordinateUnitProxy& unit, std::span<CBxAliasWnd* const> edits);

// A label of a dialog: its width in pixels and the text it shows.
struct DialogLabel {
  int width = 0;
  std::u16string text;
};
// Every label shows the coordinate unit: "mm" for Mode 1, "inch" for Mode
// 2, the unit's Name for Mode 3 (nothing for another mode), fitted to the
// label's width with "..." and with "&" doubled.
void SetUnitLabels(const CCoordinateUnitProxy& unit, std::span<DialogLabel* const> labels);

// The details part of a dialog, shown (expanded 1) or hidden (0) by its
// details button. Showing enables the controls and the check box, names
// the button "詳細(&O) <<" and makes the dialog delta pixels higher;
// hiding does the reverse with "詳細(&O) >>". While the check box is
// checked the controls are left as they are (the check box itself is
// enabled or disabled all the same).
inline constexpr char16_t kShowDetailsText[] = u"詳細(&O) >>";
inline constexpr char16_t kHideDetailsText[] = u"詳細(&O) <<";
void ToggleDialogDetails(HWND dialog, HWND detailsButton, int* expanded, int delta,
                         std::span<const HWND> controls, HWND checkBox = nullptr,
                         bool checkBoxChecked = false);
// The height of the details part below a control: the dialog window's
// bottom less the control's bottom less 15 pixels of margin.
int DetailsAreaHeight(HWND dialog, HWND control);

}  // namespace core
