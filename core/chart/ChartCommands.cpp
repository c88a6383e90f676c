/*
 * Answers the chart entry points with fixed results and keeps one counted object pointer for the
 * whole process.
 */
#include "ChartCommands.h"

#include "shared/CommandTableEntry.h"

namespace core {

namespace {

IScriptObject*& HeldChartSlot() {
  static IScriptObject* held = nullptr;
  return held;
}

}  // namespace

int RunChartCommand(uint32_t) { return shared::kCommandCancelled; }

IScriptObject* HeldChartObject() { return HeldChartSlot(); }

void HoldChartObject(IScriptObject* object) {
  // The new object gains its reference before the old one is released, so holding the same object
  // again cannot drop its last reference. Null empties the slot.
  if (object) object->AddRef();
  IScriptObject* previous = HeldChartSlot();
  HeldChartSlot() = object;
  if (previous) previous->Release();
}

void OnChartGuidance(int32_t) {}
void OnChartOperationGuidance(int32_t) {}
void OnChartKeyDown(int32_t, int32_t) {}
void OnEmbeddedObjectKeyDown(IScriptObject*, int32_t, int32_t) {}
void OnChartUIActivate(bool, IScriptObject*) {}
int32_t ChartDialogGroupT(int32_t, shared::ScriptValue&) { return 1; }
int32_t ChartDialogGroupU(int32_t, shared::ScriptValue&) { return 1; }

}  // namespace core
