// The toolboxes that follow the drawing component's edit mode: entering a
// drawing mode shows that mode's toolbox, leaving it hides the toolbox
// again, but only a toolbox the core showed itself; a toolbox the user
// opened stays open.
#pragma once

#include <cstdint>

namespace core {

inline constexpr char16_t kFigureSelectToolbox[] = u"図形選択";
inline constexpr char16_t kFigureEditToolbox[] = u"図形編集";
// The dimension-line toolbar, shown by command 140 and hidden again when
// the dimension-line modes are left.
inline constexpr char16_t kDimensionLineToolbox[] = u"寸法線";

// Shows (1) or hides (0) a mode toolbox: the visibility changes only when
// it differs from show, and a toolbox that is open without the core having
// shown it is not hidden. The toolbox's auto-shown flag follows.
void ShowModeToolbox(const char16_t* name, int32_t show);
// The component's edit mode changed: nothing in full-screen display, with
// the automatic display switch (record 5060 field 1) off or while the
// figure-editing toolbox is preferred; otherwise each mode toolbox is shown
// when it belongs to the new mode, and hidden when it belonged to (or was
// neutral in) the old one and the new one is another drawing mode.
void OnEditModeChanged(int32_t oldMode, int32_t newMode);
// Shows or hides the toolbox of the current document's edit mode (100
// without a document).
void ShowCurrentModeToolbox(int32_t show);
void ShowFigureEditToolbox(int32_t show);

// The automatic display switch as the last mode change read it.
int32_t ModeToolboxAutoDisplay();
// 0 while the user prefers the figure-editing toolbox to the drawing
// toolboxes (set by the toolbox commands); initially 1.
void SetDrawingToolboxPreference(int32_t prefer);
int32_t DrawingToolboxPreference();
// Forgets what the core showed (the library's unload): every auto-shown
// flag goes back to its start value.
void ResetModeToolboxes();

}  // namespace core
