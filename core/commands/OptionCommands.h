// The commands of the application's editing options and of the tool
// windows. The options live in the toggle settings (record 5001) and are
// pushed into every open document; the tool windows are the toolbar "描画",
// the coordinate window, the palettes (hidden and restored, tiled along an
// edge) and the figure-editing toolbar or mode toolbox.
//
// Pushing into every document walks the run time's "Documents" through its
// enumerator and puts each member on a document proxy; an error while
// walking is reported once (ReportError(code, 1)) and ends the walk, the
// settings staying stored. Without an open document only the settings
// change.
#pragma once

#include <cstdint>

#include "win/Handles.h"

namespace core {

// 151: options dialog 186; after OK the automatic backup timers start again
// from the current settings and words 0-10 and 12 of the toggle settings
// are put into every document in word order: EditContinue, AutoScroll,
// AutoScrollRatio, DisplayScrollContents, InputSetup.TextInputReference,
// SelectAfterDraw, InputSetup.SimpleDrag, DisplayDrag, SelectContinueKey,
// PopupCommand, PopupType, then SetUndoHistory(word 12); the two input
// setup members with guarded puts. Word 11 is not pushed. 1 after OK, else
// 2.
int OptionsCommand(uint32_t command);
// 1751: internet options dialog 31017; 2 when it answered 2, else 1.
int InternetOptionsCommand(uint32_t command);
// 1761: copy along a figure: dialog 113 shows the edit setup's
// PathCopyCount, PathCopySide and PathCopyPickup; OK puts them back, sends
// component method 6083, skips the next refresh and makes 1761 the help id.
// 1 after OK, else 2 with nothing put or sent.
int CopyAlongFigureCommand(uint32_t command);
// 2688: shows the toolbar "描画" when hidden, hides it when shown.
int DrawingToolbarCommand(uint32_t command);
// 2694 and 3449: invert toggle word 1 (AutoScroll) or word 0
// (EditContinue), store the settings, then push that member into every
// document. Both answer 1.
int AutoScrollCommand(uint32_t command);
int EditContinueCommand(uint32_t command);
// The coordinate window of the current document: 2808 closes it
// (DisplayCoordinate FALSE), 2699 inverts its title bar
// (DisplayCoordinateWindowTytle), 2700 inverts its simple form
// (DisplaySimpleCoordinate), 2701-2703 put its font size 1-3. Without a
// document the proxy's error passes to the command runner. 1.
int CoordinateWindowCommand(uint32_t command);
// 3448: palettes off and on. While the palettes are put away
// (ArePalettesHidden) it clears the keep-hidden flag and brings them back;
// otherwise it sets the flag and puts them away, the clip window staying
// open. 1.
int PalettesOnOffCommand(uint32_t command);
// 3468, 3588: tiles the open palettes by the stored settings. 1.
int TilePalettesCommand(uint32_t command);
// 3488: the palette display dialog 380, which tiles after OK. 1 after OK,
// else 2.
int PaletteDisplayCommand(uint32_t command);
// 3709: when the figure-editing tool windows are hidden (the persisted
// shown flag clear), shows the chosen one (the toolbar "図形編集" or the
// current mode's toolbox, chosen by 3489 and 3490) and hides the other;
// when they are shown, hides both. The shown flag is inverted and stored.
// 1.
int ToolWindowCommand(uint32_t command);

// True while the user keeps the palettes hidden (set when 3448 puts them
// away): bringing the hidden dialogs back then reopens no palette.
bool PalettesKeptHidden();
// The library's unload: the flag goes back to clear.
void ForgetPalettesKeptHidden();

// Gives a window a constant translucency, alpha 0 (transparent) to 255
// (opaque): the extended style WS_EX_LAYERED is added and the window
// library's "SetLayeredWindowAttributes", looked up by name on first use
// and kept for the process, is called with (window, colour key 0, alpha,
// LWA_ALPHA). Where the window library lacks the entry, and for an alpha
// outside 0-255, the window stays as it was.
void MakeWindowTranslucent(HWND window, int32_t alpha);

}  // namespace core
