// The toolbars and toolboxes of the application library.
//
// A toolbar is shown or hidden by putting "Visible" on the member of that
// name of the run time's "ToolBars" collection, and is visible while that
// member's "Visible" reads true. Not built yet: waits for the library's
// toolbar table. The toolbox popup is the run time's "ToolBars"
// "ShowToolboxPopup" with the event's arguments; a control's hint text is its
// "ToolTipText". The library's in-place preparation and the layout stored
// before full-screen display are kept as the last flag given and a count of
// the stores, which is all the library's toolbar files would need of them.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr char16_t kDrawingToolbox[] = u"描画";

// Shows or hides the toolbar or toolbox of that name; nothing when there
// is none.
void SetToolBarVisible(const char16_t* name, bool visible);
inline void ShowToolbox(const char16_t* name) { SetToolBarVisible(name, true); }
// False when there is no toolbar of that name.
bool IsToolBarVisible(const char16_t* name);

// Hints and guidance of every toolbar of the root's "ToolBars": off puts
// "HintMode" 0 and "GuidanceMode" 0 on each after keeping the first
// toolbar's "HintMode"; on puts the kept hint mode and "GuidanceMode" 1 on
// each. Toolbars or members that cannot be had are passed over.
void SetHintGuidanceForAll(bool on);

// The popup of a toolbox control, opened by its "MouseUp" event.
void ShowToolboxPopup(int32_t a, int32_t b, int32_t c, int32_t d, IScriptObject* control, int32_t e,
                      int32_t f);
// text := the control's hint text (unchanged when it has none).
void GetToolboxHintText(shared::CScriptString& text, IScriptObject* control);
// The control's tooltip shows text.
void UpdateToolboxTooltip(const shared::CScriptString& text, IScriptObject* control);

// The library's in-place preparation step (1 before the toolbars are hidden
// for full-screen display, 0 after they are shown again).
void PrepareInplaceClient(int32_t flag);
int32_t InplaceClientPreparation();
// Stores the toolbar layout before full-screen display.
void PrepareFullScreenToolbars();
int32_t FullScreenLayoutStores();

// The toolbar customising mode of the library.
void SetToolbarCustomising(bool on);
bool IsToolbarCustomising();

}  // namespace core
