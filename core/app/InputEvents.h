// The handlers of the component's input and editing events: inputs a
// waiting macro asked for (points, regions, ranges, mouse buttons), the
// dialogs the component asks for while a macro waits, character styles,
// edit marks, figure and paste-parts macros, repeat, drops, errors and the
// scroll palette's redraw.
//
// An input a waiting macro asked for becomes the recursive edit's answer
// (a point object of "BW.Type.Point", an array of two points at the run
// time's array base, or true) and ends the wait ("Revolve" of "WorkPlace"
// while its "RevolveDepth" is not 0).
//
// Not built yet: waits for the command-name table, which brings the
// command's name shown again in the command history before a point-status
// dialog of kinds 5-8 and 10.
#pragma once

#include <array>
#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

using ScrollPaletteGroups = std::array<std::array<int32_t, 4>, 4>;

void OnInputPoint(int32_t decided, double x, double y);
void OnInputBoxPoint(int32_t decided, double x, double y);
void OnInputRegion(int32_t decided, double x1, double y1, double x2, double y2);
void OnRegionInput(int32_t decided);
void OnWaitMouseButton(int32_t button);
void OnRangeInput(int32_t decided);
void OnEndDrawing(int32_t flag);
void OnMousePointPair(double x1, double y1, double x2, double y2);
void OnPointStatusChanged(int32_t kind, int32_t a, int32_t b);
void OnInputStyleChanged(const std::array<bool, 14>& flags);
void OnRequireFigureMacro(const shared::CScriptString& name, int32_t kind);
void OnEditMark(IScriptObject* document);
int32_t OnApplyFigureProperty(int32_t kind);

// The edit mode's command becomes the last repeatable command (with the
// command source 0 for the call); modes without a command do nothing.
void OnRepeatCommand(int32_t mode);
// While the scroll palette (dialog 354) is open, it redraws with the four
// groups.
void OnRedrawScrollPalette(const ScrollPaletteGroups& groups);
// ReportError(inner when it is above 0xFFFF, else code; 1; none).
void OnDocumentError(int32_t inner, int32_t code);
// The paste-parts macro runner, figure macro first.
void OnMacroByPasteParts(const shared::CScriptString& figureMacro,
                         const shared::CScriptString& editMacro);

}  // namespace core
