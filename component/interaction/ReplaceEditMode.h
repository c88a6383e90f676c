// The replace action of the replace-edit mode: the figure of the current
// selection is handed to the application to be replaced or edited.
//
// Least form, for the text-capable special figures that edit their text
// through it: only the replace action is here (not the mode's mouse and
// key handling), and of its kinds only text frames (20 and 22), which fire
// the replace-text event with the frame's fonts and character size (its
// text is not read yet). The other kinds answer 0 and fire nothing; they
// come with the replace-edit mode.
#pragma once

#include <cstdint>

#include "shared/DocumentErrorCode.h"

class CDravDoc;

class CReplaceEditMode {
 public:
  // The error raised without a current selection.
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020B21;

  explicit CReplaceEditMode(CDravDoc* document) : document_(document) {}

  // Replaces or edits the first figure of the current selection, clicked
  // at (x, y): for a text frame the replace-text event fires, and the
  // application has edited the frame when it returns. 1 when an event
  // fired; a store failure raises the store's error.
  int ActivateFigure(int32_t x, int32_t y);

 private:
  CDravDoc* document_;
};
