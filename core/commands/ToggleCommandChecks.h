// The check marks of the toggle commands, refreshed from the application's
// state (which palettes are open, the persisted toggle settings, full-screen
// display) and from the settings of a view window, its document and its
// current pane.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// Which group of toggle commands to refresh.
inline constexpr int32_t kToggleApplicationGroup = 1;
inline constexpr int32_t kToggleWindowGroup = 2;

// Part kToggleApplicationGroup refreshes only the application's group,
// kToggleWindowGroup only the window's group, any other value both. The
// window's group needs a window (null: skipped); its reads are unguarded,
// so a window without a current pane or a missing setup object raises to
// the caller. The layout commands (2018, 3431, 2023) are refreshed only
// while the toolbar "カタログ表示" or "レイアウト表示" is visible, their reads
// guarded.
void UpdateToggleCommandChecks(IScriptObject* window, int32_t part);

}  // namespace core
