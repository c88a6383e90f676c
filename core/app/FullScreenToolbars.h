// The toolbars and the status bar around full-screen display: the visible
// toolbars are hidden and remembered by name in the order they were
// hidden, and shown again when full-screen display ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Forwards to the toolbar machinery (the two flags are not read there).
void SetToolBarVisibleByName(const char16_t* name, bool show, int32_t first = 0,
                             int32_t second = 0);
// Hides the figure-editing toolbox and the current mode's toolbox, runs the
// library's in-place preparation with 1, then hides every shown toolbar of
// the root's "ToolBars" and remembers its name.
void HideVisibleToolBars();
// Hides "図形選択" when it is visible. When toolbars were remembered, shows
// them again, runs the in-place preparation with 0, forgets them and, with
// the automatic toolbox display on, shows the figure-editing toolbox and
// hides the current mode's (figure editing preferred), or the reverse.
void RestoreHiddenToolBars();
// Removes the name from the remembered toolbars.
void ForgetHiddenToolBar(const char16_t* name);
// The remembered names, in the order they were hidden.
const std::vector<std::u16string>& HiddenToolBarList();

// As an in-place server the status-bar field of the display-state record
// (5018, the field start-up shows the status bar by); otherwise whether the
// status bar is visible (1) or not (0).
int32_t GetStatusBarState();
// The status bar shown or hidden, unless the application runs as an
// in-place server.
void SetStatusBarVisible(int32_t flag);
// The function-key mode handed to the status bar, unless in-place.
void ForwardFunctionKeyMode(int32_t mode);

// DRAV_GETDISPLAYFULLSCREEN: as an in-place server the full-screen field
// of the display-state record (5018, the field start-up switches full-screen
// display by), otherwise the root's "DisplayFullScreen".
int32_t GetDisplayFullScreen();

}  // namespace core
