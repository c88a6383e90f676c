// The menu and toolbar commands that concern macros: the macro engine's
// own dialogs (142, 143), a figure macro (144, 2848), the macro visor
// (145), two commands without effect (1670, 2269); and the map mode of the
// map-making toolbox.
//
// Least forms: the macro dialogs 206, 288 and 305 (commands 2248, 2309,
// 2608, 2928), the storing of document macros and the map toolbar come
// with their dialogs; SetMapMode does nothing yet. The open dialogs are
// reached through their interface IMacroOpenDialogs; an object without it
// counts as missing.
#pragma once

#include <cstdint>
#include <span>

#include "shared/CommandTableEntry.h"

namespace core {

// The handlers of the macro commands, for the command table.
std::span<const shared::CommandTableEntry> MacroCommandEntries();

void SetMapMode(int32_t mode);

}  // namespace core
