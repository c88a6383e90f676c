// The toolbars and toolboxes of the application library.
//
// Least form: a toolbar is shown or hidden by putting "Visible" on the
// member of that name of the run time's "ToolBars" collection, and is
// visible while that member's "Visible" reads true; the library's toolbar
// table follows with the library.
#pragma once

namespace core {

inline constexpr char16_t kDrawingToolbox[] = u"描画";

// Shows or hides the toolbar or toolbox of that name; nothing when there
// is none.
void SetToolBarVisible(const char16_t* name, bool visible);
inline void ShowToolbox(const char16_t* name) { SetToolBarVisible(name, true); }
// False when there is no toolbar of that name.
bool IsToolBarVisible(const char16_t* name);

}  // namespace core
