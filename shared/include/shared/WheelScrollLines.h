// The lines one notch of the mouse wheel scrolls, as both deliverables ask
// for it.
#pragma once

namespace shared {

inline constexpr int kDefaultWheelScrollLines = 3;

// 3 unless the system says otherwise: on Windows NT 4 and later the user's
// setting (SPI_GETWHEELSCROLLLINES); on the Windows 95 platform and on NT
// before 4 the answer of the wheel driver's window (class "MouseZ", title
// "Magellan MSWHEEL") to the registered message "MSH_SCROLL_LINES_MSG",
// when both are there; on any other platform 3.
int WheelScrollLines();

}  // namespace shared
