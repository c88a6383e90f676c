// Printing a document: the print command (10) with its print dialog
// (dialog 177), the region print the component starts with its
// "StartPartPrint" event, and the macro function DRAV_DOCUMENTPRINTOUT.
//
// The printing itself is the component's: these handlers decide which
// print method is called with which arguments and set the printer options
// of the shared printer-setup object; after the user changed the printer
// in the dialog, the font caches that depend on it are dropped.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

class CPrintDialog;

// The printer-setup object cannot answer for its printers.
inline constexpr uint32_t kNoPrinterMessage = 0x01040A34;
// The component's method that lets the user drag out the region to print.
inline constexpr int32_t kBeginPartPrintMethod = 1110;
// The standard-function result of a command that goes on in a region drag.
inline constexpr int32_t kPartPrintPending = 3;

// Print kinds that preset the dialog.
inline constexpr int32_t kPlainPrint = 0;
inline constexpr int32_t kRegionPrint = 1;
inline constexpr int32_t kEnlargedPrint = 2;
inline constexpr int32_t kLayoutPrint = 3;
inline constexpr int32_t kLayoutCommandPrint = 4;
inline constexpr int32_t kDividedPrint = 5;

// Whether the document's drawing style is set up for divided printing
// (the member "IsDevide" of its page setup's "TextDrawingStyle").
bool IsDividedPrinting();

// 10: the dialog for the divided kind when divided printing is set, else
// for the kind a macro asked for (code 45 of DRAV_OLDMACIF: 1 to 3), which
// is reset. Answers 1 when printed or the printer change stays, else 2.
int PrintCommand(uint32_t command);

// Shows the print dialog preset for a print kind and prints; true when the
// command counts as done.
bool RunPrintDialog(int32_t kind);

// The dialog's starting state for a print kind (any other kind as 0).
void SetPrintKind(CPrintDialog& dialog, int32_t kind);
// Fills the dialog from the document's style, paper and pane; false when
// the document's paper cannot be selected on the printer.
bool PreparePrintDialog(CPrintDialog& dialog);
// Sets the printer options and calls the print method the dialog's values
// choose.
void ExecutePrint(const CPrintDialog& dialog);

// The copies and the print-to-file choice a region print keeps for the
// component's "StartPartPrint" event.
int16_t PartPrintCopies();
int32_t PartPrintToFile();

// DRAV_DOCUMENTPRINTOUT(TargetPage, From, To, Copies, PageNumber,
// InitialPageNumber, ReversePrint, PageType, PrintToFile): "PrintOut" of
// the document's control; errors reported inside are raised to the macro.
void DravDocumentPrintOut(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
