// What the text input mode reports of its editor to the rest of the
// component, made on the stack by the mode's handlers: the mouse cursor for
// a point of the active view's pane.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

class CDravDoc;
class CTextEditMode;

class CTextEditorBridge {
 public:
  // Cursor ids of the component's cursor table.
  static constexpr int kCursorDefault = 70;
  static constexpr int kCursorInHorizontal = 71;
  static constexpr int kCursorInVertical = 72;
  static constexpr int kCursorOverHorizontal = 73;
  static constexpr int kCursorOverVertical = 74;
  static constexpr int kCursorOnSelection = 0;
  static constexpr int kCursorWidthEdge = 5;
  static constexpr int kCursorHeightEdgeVertical = 9;
  static constexpr int kCursorHeightEdgeHorizontal = 10;
  static constexpr int kCursorOutline = 100;
  static constexpr int kCursorResize = 14;

  CTextEditorBridge(CDravDoc* document, CTextEditMode* editor)
      : document_(document), editor_(editor) {}

  // Sets the cursor of the active view's pane for the point (keys: 4 Shift
  // held); nothing unless that pane is the document's active pane and has a
  // window. Returns the id set, -1 when none was.
  int RefreshCursor(UINT keys, int32_t x, int32_t y);

 private:
  int ZoneCursor(UINT keys, int32_t x, int32_t y);

  CDravDoc* document_;
  CTextEditMode* editor_;
};
