// What the current pane and the application frame show: the display
// switches of the pane (draft display, grid, rulers, scale guide, view
// objects, margins, desk top, assist lines), the document's drag and
// scroll feedback, coordinate window, outline of the page in front and
// popup command menus, the simple drag of its input, the window's slide
// animation, the function-key bar and full-screen display, and the screen
// display dialog that sets most of them at once.
//
// Each switch command puts the inverse of the member it reads; the drag,
// scroll-feedback and popup-menu switches also keep the new value in the
// persisted toggle settings (record 5001), which later documents start
// with. Errors of the component's calls pass to the caller (RunCommand
// reports them once); a switch that fails leaves the record as it was.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// 41, 43, 44, 66 to 69, 71, 159, 1769, 1778, 1787, 2628, 3352, 3491: the
// display switches; 72 the function-key bar, 76 full-screen display on or
// off, 2809 full-screen display off. Each answers 1.
int DisplayToggleCommand(uint32_t command);
// 1784: the screen display dialog 243; 1 after OK, 2 after cancel.
int ScreenDisplayDialogCommand(uint32_t command);

}  // namespace core
