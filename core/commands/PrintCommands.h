// Printing a document: the print command (10) with its print dialog
// (dialog 177), the region print the component starts with its
// "StartPartPrint" event, and the print methods of the document's control.
//
// The printing itself is the component's: these handlers decide which
// print method is called with which arguments.
#pragma once

#include <cstdint>

namespace core {

// Whether the document's drawing style is set up for divided printing
// (the member "IsDevide" of its page setup's "TextDrawingStyle").
bool IsDividedPrinting();

// Shows the print dialog preset for a print kind (0 plain, 1 region, 2
// enlarged, 3 layout, 4 layout from the layout view's command, 5 divided)
// and prints; true when the command counts as done.
bool RunPrintDialog(int32_t kind);

}  // namespace core
