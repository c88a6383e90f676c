// The transfer of the dimension-line settings that the user confirmed in
// dialog 155 onto the component's dimension-line setup, member by member
// and page by page, in page order:
// - a page the user opened writes its items; in the change form (modes 1
//   and 3) an item whose change box is clear is sent as no change (-1,
//   -1.0, a missing text; the value text as the empty text) and its record
//   value goes back to the value it opened with;
// - a page not opened is copied from the attributes picked from a figure
//   ("GetAtrMLineSetup") in modes 2 and 3; for a guidepost change (mode 1)
//   its four guidepost pages are sent as no change; otherwise nothing is
//   written;
// - guidepost defaults (the guidepost flag with target kind 1) go to the
//   members named with the suffix "SP".
// In the change form the dialog's record is saved after the pages and,
// for dimension lines, method 6098 applies the change to the selection.
//
// A run-time error of a put passes to the caller: members written before
// stay written and the record is not saved.
#pragma once

#include "../dialogs/DimensionLineDialog.h"

namespace core {

// The method that applies "ChangeMLineSetup" to the selected dimension
// lines (the method of edit mode 248).
inline constexpr int32_t kApplyDimensionLineChangeMethod = 6098;
// The dimension-line setup picked from a figure ("GetAtrMLineSetup").
inline constexpr int kPickedAttributeSet = 10;

// targetKind: 1 "MLineSetup" or 2 "ChangeMLineSetup".
void ApplyDimensionLineSettings(DimensionLineDialogValues& values, int targetKind);

}  // namespace core
