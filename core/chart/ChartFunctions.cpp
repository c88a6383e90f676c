/*
 * Sends the chart macro functions through one helper that cannot return, so control leaves each by
 * the raised error and the result slot keeps whatever the caller had in it.
 */
#include "ChartFunctions.h"

#include "bwpre/Errors.h"

namespace core {

namespace {

[[noreturn]] void NotAvailable() { SprRaiseError(SprErrFunctionNotDefined); }

}  // namespace

void PmrGetFontSizeList(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }
void PmrDfGetSmpType(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }
void PmrDfGetSmp(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }
void PmrDfSetSmp(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }
void PmrGetNumberFormatDialogData(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }
void PmrSetNumberFormatDialogData(shared::ArgFrame*, shared::ScriptValue*) { NotAvailable(); }

}  // namespace core
