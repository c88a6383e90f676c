// The command layer's handlers of the drawing component's events and its
// mode switches, as the frame's event dispatcher and edit-mode handling
// call them.
//
// The measure values, screen buttons, centre decisions and the
// reference-figure palette's event are PartsRegistrationCommands.cpp's.
//
// Not built yet: waits for the command layer's own parts behind the others
// (the function-key layout box,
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
// The component's "Measure" event: the value text of a length (kind 1) or
// an area (kind 2) with the document's unit ("12.5 (mm)2"), into the open
// measure palette's measured row (target 1) or running total (target 2).
void OnDocumentMeasure(int32_t kind, int32_t target, const shared::CScriptString& text);
void OnChangeMeasureValue(int32_t mode, const shared::CScriptString& text);
// Buttons 4 to 7 of the screen: reference-figure editing started or ended,
// the figure number dialog 260, the reference-figure palette shown, the
// figure registration (after the component's method 8004).
void OnScreenButtonClick(int32_t button);
// The picked centre: kind 1 reopens the parts registration with the mouse
// and transformation centres, any other kind the reference figure's (or,
// after its mouse button, the figure registration's) dialog; the result
// ends a waiting standard-function call.
void OnDecideCenter(int16_t mouseX, int32_t mouseY, int32_t affineX, int32_t affineY, int32_t kind);
// The component asks for the value text of a dimension line being drawn
// with manual value entry: dialog 268, or in the guidepost mode (266) the
// guidepost dialog in its input form; OK puts the text into
// "AutoValueChar" of "MLineSetup", Cancel the empty text.
void OnMeasureLineRequestValue();
void OnImageEditing(int32_t flag);
// The open reference-figure palette shown again for the document.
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
// The measure palette 226 for the measure mode (edit mode 1003): opened
// when asked and not open, closed otherwise.
void ShowMeasurePalette(int32_t show);
void SwitchToolboxesForMode(int32_t newMode, int32_t oldMode);
void SwitchPalettesForMode(int32_t newMode, int32_t oldMode);
void RunPasteParts(const shared::CScriptString& figureMacro,
                   const shared::CScriptString& editMacro);

}  // namespace core
