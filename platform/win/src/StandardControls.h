// The window classes every process has without registering them: the
// standard list box, combo box, list-view, tree-view and progress bar
// controls and the MDI client.
#pragma once

#include <string_view>

#include "win/Gdi.h"
#include "win/Window.h"

namespace win::detail {

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The open list of a drop-down combo box ("ComboLBox").
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Fills a rectangle with a solid colour (the controls' backgrounds and
// highlights).
void FillWithColour(HDC dc, const RECT& r, COLORREF colour);

// Sets a control's vertical scroll bar to count rows, page of them shown
// from top.
void SetRowsBar(HWND hwnd, int count, int page, int top);

// Whether the window is a live MDI client: its children are the MDI
// children, which activate themselves when told (WM_CHILDACTIVATE).
bool IsMdiClientWindow(HWND hwnd);

// The standard class of the folded name (FoldAtomName); false for other
// names.
bool StandardClassNamed(std::u16string_view foldedName, WNDCLASSEXW* out);

}  // namespace win::detail
