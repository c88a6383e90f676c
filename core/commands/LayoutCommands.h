// The layout view: a view window lays out pages side by side, as its
// layout set-up ("LayoutSetup": "Mode" 0 off, 1 normal pages, 2 background
// pages, 3 the mode the user toggles; "XItem" pages across; "ViewLastPage";
// "DisplayPaperBorder") says. These handlers change that state, keep the
// catalog display's panes and the toggle checks in step and switch the
// application to its layout display.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kDividedLayoutPrintMessage = 0x02031222;
inline constexpr char16_t kLayoutStatusElement[] = u"Func2_Layout";

// Sets the layout mode of the layout set-up that shows pages (mode 3
// toggles between 3 and the last other mode). Nothing without an
// application object or a layout set-up.
void SetLayoutMode(int16_t mode);
// The last mode other than 3 that was set or left (0 at first).
int32_t LastLayoutMode();
void ResetLastLayoutMode();

// Whether the editing view shows the layout view.
void SetLayoutViewState(bool on);
bool LayoutViewState();

// Hides the toolbar "レイアウト表示" when no window is in window mode 1
// (and forgets it among the toolbars full-screen display hid); true when
// it hid it.
bool HideLayoutToolbarIfUnused();

// 2016, 2696, 2697, 3431 set the layout modes 0 to 3; 2017 prints the
// layout; 2019 and 2020 one page less or more across; 2023 the paper
// border; 157 the layout display; 3338 and 3339 the next or previous last
// page; 1977, 1995, 2018, 2695, 2718 and 2723 do nothing. Answers 1, and
// 2 when 2017 prints nothing.
int LayoutCommand(uint32_t command);

}  // namespace core
