// The planes of the current document: a page has fourteen planes, shown
// as the letters "A" to "N". The current pane keeps the input plane (one
// letter: new figures go there), the selectable and the visible planes
// (texts of letters) and the background pages shown behind the page. These
// commands pick the input plane, move and delete the figures of a plane,
// edit the names of planes and background pages and the plane settings of
// pages, and change the plane of the selected figures.
//
// Errors of the component's calls pass to the caller (RunCommand reports
// them once).
#pragma once

#include <cstdint>

namespace core {

// Moving or deleting a plane failed.
inline constexpr uint32_t kPlaneChangeFailedMessage = 0x02030F82;
// No figure is selected to change the plane of.
inline constexpr uint32_t kNoFigureForPlaneMessage = 0x02030DAF;

// 2206 to 2219 make "A" to "N" the input plane.
int SelectPlaneCommand(uint32_t command);
// 2648 moves a plane (dialog 285), 2649 deletes planes (dialog 286), 2650
// edits the plane settings (dialog 287), 3751 changes the plane of the
// selected figures (dialog 398).
int PlaneDialogCommand(uint32_t command);

// Makes the letter the pane's input plane and adds it to the selectable
// and visible planes where they lack it. In the catalog display, unless
// the layout set-up shows its mode 3, every window's current pane gets the
// same planes and the document is redrawn. Answers 1.
int SelectPlaneByLetter(char16_t letter);

// Puts the plane texts on the pages first to last of the kind (1 normal
// pages "P" + n, else background pages "B" + n); a background page shows
// itself behind it (its own number), a normal page the pages given.
void ApplyPlaneSettingsToPages(int32_t editPageMode, int32_t first, int32_t last,
                               const char16_t* input, const char16_t* select, const char16_t* view,
                               const char16_t* backPages);

}  // namespace core
