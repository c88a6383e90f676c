// The zoom of the current pane: fixed steps from 25 % to 800 %, the fits
// (the selection, the page's figures, the whole page, its width or its
// height, each page fit in two variants), a typed percentage (dialog 111)
// and the return to the previous zoom. The core computes no zoom: it puts
// a zoom code into the pane's "ZoomSpecial" (and a typed percentage into
// "Zoom"), and the component computes and applies it.
//
// Without a document window the pane is missing and reading or putting
// its members raises; RunCommand reports that and no zoom changes.
#pragma once

#include <cstdint>

namespace core {

// Zoom codes of the pane's "ZoomSpecial".
inline constexpr int32_t kZoomTypedPercentage = 1;
inline constexpr int32_t kZoomFitSelection = 2;
inline constexpr int32_t kZoomFitFigures = 3;
// Codes from here on are fixed steps (100 is 10 %, 105 is 100 %, 112 is
// 800 %); the codes below are fits.
inline constexpr int32_t kFirstZoomStep = 100;

// Puts the zoom code on the current pane, with the percentage for code 1.
// A fixed step that is current already is not put again; a fit is always
// put, so that the component fits the pane's present size and contents.
void SetPaneZoomSpecial(int32_t code, double zoom);

// 48-55, 57, 3348: the fixed steps; 59-61, 63, 1774-1777: the fits; 58:
// the typed percentage (answers 2 when the dialog is cancelled); 45: back
// to the previous zoom. The others answer 1.
int ZoomCommand(uint32_t command);

}  // namespace core
