/*
 * Keeps the program's one print runner and passes print requests on to it; the function-local
 * static is initialised at first use, however early a runner is installed.
 */
#include "files/PrintHook.h"

#include "shared/DocumentError.h"

namespace {

constexpr shared::DocumentErrorCode kErrNoPrinting = 0x2020AEC;

PrintRunner& Runner() {
  static PrintRunner runner = nullptr;
  return runner;
}

}  // namespace

void SetPrintRunner(PrintRunner runner) { Runner() = runner; }

void RunPrint(CDravDoc& document, shared::ArgFrame* frame, shared::ScriptValue* result, int kind) {
  if (!Runner()) {
    result->SetBoolean(false);
    ThrowDocumentError(kErrNoPrinting);
  }
  Runner()(document, frame, result, kind);
}
