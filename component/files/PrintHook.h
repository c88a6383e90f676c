// The way from the document's print members (and the numbered commands
// that print) to the print job. The job draws the document's pages through
// the document control, so it sits above it: the control reaches the job
// through the runner the print job's library installs when it is linked in.
#pragma once

#include "shared/ScriptValue.h"

class CDravDoc;

using PrintRunner = void (*)(CDravDoc& document, shared::ArgFrame* frame,
                             shared::ScriptValue* result, int kind);

void SetPrintRunner(PrintRunner runner);
// Runs a print request of kind (PrintJob.h). Without a runner (a program
// that links the control but not its print job) the request answers false
// and raises 0x2020AEC.
void RunPrint(CDravDoc& document, shared::ArgFrame* frame, shared::ScriptValue* result, int kind);
