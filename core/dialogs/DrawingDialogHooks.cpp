/*
 * Keeps a process-wide count of add-arrow starts, raised by StartAddArrowMode and read by
 * AddArrowModeStarts; the other hooks ignore their arguments.
 */
#include "DrawingDialogHooks.h"

namespace core {

namespace {

int32_t& AddArrowStarts() {
  static int32_t starts = 0;
  return starts;
}

}  // namespace

void RangeDialogHook(int32_t) {}
void OnRangeUnitChanged(int32_t) {}
void OnRangeStatusChanged(int32_t) {}
int32_t FigureDialogGroupN(int32_t, shared::ScriptValue&) { return 1; }
void StartAddArrowMode(int32_t) { ++AddArrowStarts(); }
int32_t AddArrowModeStarts() { return AddArrowStarts(); }

}  // namespace core
