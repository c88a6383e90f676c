#include "DrawingDialogHooks.h"

namespace core {

void RangeDialogHook(int32_t) {}
void OnRangeUnitChanged(int32_t) {}
void OnRangeStatusChanged(int32_t) {}
int32_t FigureDialogGroupN(int32_t, shared::ScriptValue&) { return 1; }

}  // namespace core
