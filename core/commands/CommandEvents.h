// The command layer's handlers of the drawing component's events and its
// mode switches, as the frame's event dispatcher and edit-mode handling
// call them.
//
// Not built yet: waits for the command layer's own parts behind these
// (measure input, screen buttons, centre and reference
// decisions, the reference-figure palette, the function-key layout box,
// the repeat of the remembered command, the special modes 1001 and 1003,
// the toolboxes and palettes of a mode). Until then each does nothing.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// The component's "StartPartPrint" event: the dragged rectangle (start and
// end corner) and a position, each x 100 to a 32-bit integer, printed
// through "xbwPartPrintOut" on the page shown (PrintCommands.cpp). 1 when
// printed; 2 for an empty rectangle, a value out of range or an error of
// the component (reported).
int32_t OnStartPartPrint(double x1, double y1, double x2, double y2, double x3, double y3);
void OnDocumentMeasure(int32_t kind, int32_t value, const shared::CScriptString& text);
void OnChangeMeasureValue(int32_t mode, const shared::CScriptString& text);
// Buttons 4 to 7 of the screen.
void OnScreenButtonClick(int32_t button);
// mode 1 parts, 2 reference.
void OnDecideCenter(int16_t kind, int32_t x, int32_t y, int32_t flag, int32_t mode);
// The component asks for the value text of a dimension line being drawn
// with manual value entry: dialog 268, or in the guidepost mode (266) the
// guidepost dialog in its input form; OK puts the text into
// "AutoValueChar" of "MLineSetup", Cancel the empty text.
void OnMeasureLineRequestValue();
void OnImageEditing(int32_t flag);
void OnRedisplayReferencePalette(IScriptObject* document);
void OnChangeReferEditFigureNumber(int32_t number);
// 1 normal pages, 2 background pages.
void SetFunctionKeyLayout(int32_t layout);
// Makes command the one the repeat command (16) runs again, unless it runs
// for a key assignment, a macro or the component's standard-function event
// (command sources 2 and 4), it is 16 itself, or (with testRepeatable) its
// repeat kind is not 1.
void RememberLastCommand(int32_t command, int32_t testRepeatable);
// The command the repeat command runs again (0 none yet).
int32_t LastRememberedCommand();
// Forgets the remembered command (the repeat then has none).
void ClearRememberedCommand();
void LeaveMode1001(int32_t value, int32_t command);
void SetMode1003(int32_t on);
void SwitchToolboxesForMode(int32_t newMode, int32_t oldMode);
void SwitchPalettesForMode(int32_t newMode, int32_t oldMode);
void RunPasteParts(const shared::CScriptString& figureMacro,
                   const shared::CScriptString& editMacro);

}  // namespace core
