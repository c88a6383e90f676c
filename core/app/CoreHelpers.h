// Helpers of the core that the frame's event handling and view modes call:
// the replace callbacks of the component's replace events, the end of a
// dimension mode, the parts palette's placement, toolbars shown by name
// and the catalog view's form.
//
// Least forms: the replace callbacks, the end of a dimension mode and the
// macro dialogs' messages come with their own issue and do nothing yet; the catalog flag is 0 until
// then. The parts palette is opened (modes 1 and 3) or closed (mode 2) by
// id; its placement beside the window comes with the palette.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

enum class ReplaceEvent { Picture, Image, Reference, Text, Figure, Video, Telop };

void RunReplaceCallback(ReplaceEvent event, int32_t value);
void LeaveDimensionMode(int32_t newMode, int32_t oldMode);
// mode 1 beside a normal window, 2 closed, 3 beside another window.
void PlacePartsPalette(int32_t mode, int32_t width, IScriptObject* window);
// The first window's layout: while documents are open, the palettes 172,
// 227 and 224 are opened in this order.
void OpenFirstOpenPalettes();
void SetToolBarVisibleByName(const char16_t* name, bool visible);
bool CatalogFlag();
// The handler of the macro dialogs' group "M"; 0 when the data is to be
// written back. Least form: answers 1.
int32_t OnMacroDialogMessage(int32_t message, shared::ScriptValue& data);

}  // namespace core
