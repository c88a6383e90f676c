// Registered views and the viewpoint: registering the current pane's view
// under a name in the document's view list ("ViewObjs"), recalling one of
// them by its place among the last 32 registered or through the view
// switch dialog, moving the pane to one of nine places of the region of
// all figures, and scrolling the pane a step as the arrow keys do.
//
// The dialog commands answer 1 after OK and 2 otherwise; the others 1.
// Errors of the component's calls pass to RunCommand, which reports them.
#pragma once

#include <cstdint>

namespace core {

// How many of the last registered views the numbered recall commands
// reach.
inline constexpr int32_t kRecallableViewCount = 32;

// Recalls registered view n (1 to 32) counted among the last 32 views of
// the list: view n of a list of at most 32, else view n + count - 32.
void JumpToRegisteredView(int32_t n);

// 64 registers the current view (dialog 129), 1909 runs the view switch
// dialog 128, 1910-1919 recall views 1-10, 2089 view 11, 2091-2111 views
// 12-32, 65 moves the viewpoint (dialog 185), 2139-2142 scroll the pane a
// step (KeyScroll 1-4).
int RegisteredViewCommand(uint32_t command);

}  // namespace core
