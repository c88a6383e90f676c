// What the chart command library takes from the frame's event handling:
// the guidance and keys of a UI-active chart, the keys of another embedded
// object, the chart's UI activation and the chart dialog groups "T" and
// "U" of the macro dialogs.
//
// Not built yet: waits for the chart command library. Until then these do
// nothing and the dialog groups answer 1 (the data is not written back).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// The chart commands of the command table. Not built yet: waits for the
// chart command library; until then each answers 2 (cancelled).
int RunChartCommand(uint32_t command);

inline constexpr char16_t kChartProgId[] = u"BW.Chart.1";

void OnChartGuidance(int32_t message);
void OnChartOperationGuidance(int32_t message);
void OnChartKeyDown(int32_t key, int32_t shift);
void OnEmbeddedObjectKeyDown(IScriptObject* object, int32_t key, int32_t shift);
void OnChartUIActivate(bool active, IScriptObject* frame);
// The inner object of the chart being edited: held (one reference) from
// when the library takes a chart frame's "xbwObject" until it lets it go
// (a null object). Not built yet: waits for the chart command library's
// chart editing, which takes it; only whether one is held is asked now.
IScriptObject* HeldChartObject();
void HoldChartObject(IScriptObject* object);
// 0 when the data is to be written back.
int32_t ChartDialogGroupT(int32_t message, shared::ScriptValue& data);
int32_t ChartDialogGroupU(int32_t message, shared::ScriptValue& data);

}  // namespace core
