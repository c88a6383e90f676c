// The toolbars and toolboxes of the application library.
//
// Least form: a toolbar is shown by making the member of that name of the
// run time's "ToolBars" collection visible; the library's toolbar table
// follows with the library.
#pragma once

namespace core {

inline constexpr char16_t kDrawingToolbox[] = u"描画";

// Shows the toolbar or toolbox of that name; nothing when there is none.
void ShowToolbox(const char16_t* name);

}  // namespace core
