// Helpers of the core that the frame's event handling and view modes call:
// the replace callbacks of the component's replace events, the end of a
// dimension mode, the parts palette's placement beside a document window,
// the macro dialogs' messages and the layout's function keys.
//
// Not built yet: waits for the parts palette's own contents and layout (there is nothing of it to
// refresh, nor the two flags with which it suppresses its placing).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

enum class ReplaceEvent { Picture, Image, Reference, Text, Figure, Video, Telop };

// The answer to a replace event: 1 done, 2 not done. value is the event's
// number (reference) or argument (text).
int32_t RunReplaceCallback(ReplaceEvent event, int32_t value);
// Leaving a dimension mode (250-265) for another mode clears the check of
// the old mode's command and hides the toolbar "寸法線" when the core had
// shown it.
void LeaveDimensionMode(int32_t newMode, int32_t oldMode);

// The placements of the parts palette (dialog 369).
inline constexpr int32_t kPlacePaletteBesideWindow = 1;
inline constexpr int32_t kPlacePaletteClose = 2;
inline constexpr int32_t kPlacePaletteRefresh = 3;
// Mode 1 opens the palette when needed and moves it beside the document
// window (the window object given, else the current window), narrowing the
// window by the palette's width; 2 closes it and gives the window its
// width back; 3 opens it when needed. Nothing for mode 1 in full-screen
// display, without a main window, or once right after the palette moved
// the window itself (the window's resize comes back here).
void PlacePartsPalette(int32_t mode, int32_t width, IScriptObject* window);
// The first window's layout: while documents are open, the palettes 172,
// 227 and 224 are opened in this order, then the open palettes are tiled
// by the stored palette display settings.
void OpenFirstOpenPalettes();
// The status line switched to the layout's function keys (on) or back
// (off); nothing when on equals the last switch. On: a document in edit
// mode 1001 or 1003 runs its method 2091, the guidance is hidden, the
// layout element inverted and the help id becomes 157. Off: the help id
// becomes the command of the document's edit mode, the guidance shown
// again, the layout element restored and, when value is non-zero, guidance
// message value shown. Then the help id's command is shown as chosen.
void SwitchLayoutFunctionKeys(int32_t on, int32_t value);
// The handler of the macro dialogs' group "M": data holds the dialog's id.
// Message 1 (a macro dialog opens): the dialog noted as opened, the
// grey-out pair 0x02020083 / 0x02020084 on, a modal state begun, the macro
// queue held, the next command refresh skipped and the modal-dialog status
// elements hidden (an in-place server's document object also lets the
// application close). Message 4 (closed): the pair off, the dialog noted as
// closed, the modal state ended, the queue free, the command history
// cleared and the elements shown. Message 5: the pair off. Answers -1, so
// the data is never written back.
int32_t OnMacroDialogMessage(int32_t message, shared::ScriptValue& data);

}  // namespace core
