// The parts windows: the parts palette (172, "部品ﾊﾟﾚｯﾄ"), the
// reference-figure palette (209, "参照図形ﾊﾟﾚｯﾄ") and the clip window (369,
// which shows the stock parts file). Each holds one outside parts control;
// the commands here open and close them, run the parts list dialogs and
// register the selected figures as a new part of the clip window.
//
// The parts control reports its failures in an error cell (its first
// argument): 0 on success, else one of its 0x0201xxxx codes.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

class CBWparts;

namespace core {
class CPartsFileDialog;
}

namespace core {

inline constexpr uint32_t kRefFigurePaletteId = 209;

// Which palette a palette operation is about.
inline constexpr int32_t kPartsPaletteKind = 1;
inline constexpr int32_t kRefFigurePaletteKind = 2;

// The parts control's codes the registration reacts to: a name already
// taken in the file, and a registration the control refuses.
inline constexpr int32_t kPartsNameTaken = 0x02010EB9;
inline constexpr int32_t kPartsRegistrationRefused = 0x02010E9E;
// The core's messages of the clip window.
inline constexpr uint32_t kClipWindowInplaceRefusal = 0x02030D40;
inline constexpr uint32_t kClipWindowClearQuestion = 0x0203124E;
inline constexpr uint32_t kStockPartsFileNotMade = 0x0203125F;
inline constexpr uint32_t kRegistrationRefusedMessage = 0x0203125D;
// The component method that prepares the selection for a registration,
// and its code for "nothing to register", which the user has seen already.
inline constexpr int32_t kPrepareRegistrationMethod = 2050;
inline constexpr int32_t kNothingToRegister = 0x02021255;
// The highest part number (and name number) the registration uses.
inline constexpr int32_t kLastPartNumber = 100;

// Runs a component method: true when it ran; an error it raised is
// reported (except quietCode) and answers false.
bool RunComponentMethodReporting(int32_t method, int32_t quietCode = 0);

// Commands 1812 (parts palette) and 2748 (reference-figure palette).
int TogglePaletteCommand(uint32_t command);
// Commands 2029 (parts list) and 2228 (reference-figure list).
int ListEditCommand(uint32_t command);
// Command 2728: the move and copy between parts files (dialog 292), its
// value kept in the command's record; 1 after OK, else 2.
int PartsMoveCopyCommand(uint32_t command);
// Command 3009: the parts name search dialog 317; answers 1.
int PartsNameSearchCommand(uint32_t command);
// Commands 3349 (show or hide), 3428 (empty), 3430 (save as), 3555 (list
// editing, dialog 383) and 3688 (register the selection) of the clip
// window.
int ClipWindowCommand(uint32_t command);

// Opens the palette of that kind modeless, or closes it when it is open.
void TogglePalette(int32_t kind);
// Runs the list editing dialog of that kind (187 parts, 272 reference
// figures): 1 when it ended with 2 (the list changed), else 2.
int RunListEditDialog(int32_t kind);
// Hides the clip window when its persisted flag says it is shown, else
// shows it docked beside a normal window (WindowState 1) or floating; the
// flag is inverted. An in-place server's embedded document refuses
// (0x02030D40) and answers 2; else 1.
int TogglePartsClipWindow();
// Registers the selected figures as a new part of the stock parts file in
// the clip window (created when missing), named by its number; a name that
// the file holds already is passed over for the next number, up to 100.
// 1 when registered, 2 otherwise (each failure reported).
int OnRegisterSelectionInClipWindow();

// The view layout of a parts control, style 0 to 3: properties 12 and 10
// become 1/1, 1/2, 2/1 or 2/2; then the control is redrawn.
void SetPartsViewStyle(int32_t style, CBWparts* control);
// Shows reference figure number in the open reference-figure palette
// (nothing above the document's "RefFigCount"), keeping its view layout.
void SelectRefFigureInPalette(int32_t number);
// The open parts palette's control redrawn.
void RedrawPartsPalette();
// The control of the open palette of that kind enabled or disabled (its
// stock "Enabled").
void EnablePaletteControl(int32_t kind, bool enable);
// Part number shown as the current part of the open parts palette.
void SelectPartInPartsPalette(int32_t number);
// The open clip window's control redrawn when it shows file (without
// regard to case); with no file, always.
void RedrawClipWindowShowing(const char16_t* file);
// In mode 1, the control's dispatch 69 with value and the 32-bit value
// by reference: a control error is reported and answered, else the
// control is redrawn when asked and 0 answered. Other modes answer 0 at
// once.
int32_t CallPartsControl69(int32_t mode, CBWparts& control, int16_t value, LONG* reference,
                           bool redraw);
// Runs the parts-file dialog 31036 with dialog: 2 when it ended with 2,
// else 1.
int RunPartsFileDialog(CPartsFileDialog& dialog);
// The open reference-figure palette reloaded from the document, or shown
// again for the document of the component's event.
void ReloadRefFigurePalette();
void RedisplayRefFigurePalette(IScriptObject* document);

}  // namespace core
