// Helpers of the core that the frame's event handling and view modes call:
// the replace callbacks of the component's replace events, the end of a
// dimension mode, the parts palette's placement beside a document window
// and the catalog view's form.
//
// Least forms: the macro dialogs' messages come with their own issue; the
// catalog flag is 0 until then; the parts palette (a least-form dialog)
// has no contents or layout of its own to refresh, nor the two flags with
// which it suppresses its placing.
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
// 227 and 224 are opened in this order.
void OpenFirstOpenPalettes();
bool CatalogFlag();
// The handler of the macro dialogs' group "M"; 0 when the data is to be
// written back. Least form: answers 1.
int32_t OnMacroDialogMessage(int32_t message, shared::ScriptValue& data);

}  // namespace core
