// The chart command library's macro functions that the core's main library
// binds by name (PMR_GETFONTSIZELIST, PMR_DF_GETSMPTYPE, PMR_DF_GETSMP,
// PMR_DF_SETSMP, PMR_GETNUMBERFORMATDIALOGDATA and
// PMR_SETNUMBERFORMATDIALOGDATA): the main library's entries pass their
// argument frame and result straight to these.
//
// Not built yet: these are least forms until the chart command library is
// built. Each answers that it is not available: it raises the run time's
// "function not defined" error and touches neither its arguments nor the
// chart's kept macro-dialog data.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// (three records): the font-size texts of three built-in lists, stored
// into the three arguments.
void PmrGetFontSizeList(shared::ArgFrame* frame, shared::ScriptValue* result);
// () -> long: the sample type kept in the chart's macro-dialog data 74 (1
// when none is kept).
void PmrDfGetSmpType(shared::ArgFrame* frame, shared::ScriptValue* result);
// (index, three values): the samples kept for the index, read into the
// three arguments.
void PmrDfGetSmp(shared::ArgFrame* frame, shared::ScriptValue* result);
// (type, up to three texts): stores the type and texts into macro-dialog
// data 74 and saves it.
void PmrDfSetSmp(shared::ArgFrame* frame, shared::ScriptValue* result);
// (dialog object) -> record: the number-format dialog's control values.
void PmrGetNumberFormatDialogData(shared::ArgFrame* frame, shared::ScriptValue* result);
// (dialog object, record): puts such a record back into the dialog.
void PmrSetNumberFormatDialogData(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
