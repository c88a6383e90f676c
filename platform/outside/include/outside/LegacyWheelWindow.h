// The wheel-support window older systems run: a top-level window of class
// "MouseZ" titled "Magellan MSWHEEL" that answers the registered message
// "MSH_SCROLL_LINES_MSG" with the number of lines one wheel notch scrolls.
#pragma once

#include "win/Window.h"

inline constexpr const char16_t* kLegacyWheelClass = u"MouseZ";
inline constexpr const char16_t* kLegacyWheelTitle = u"Magellan MSWHEEL";
inline constexpr const char16_t* kLegacyWheelLinesMessage = u"MSH_SCROLL_LINES_MSG";

// Creates the window answering lines; null when it cannot be made. The
// caller destroys it.
HWND CreateLegacyWheelWindow(UINT lines);
