/*
 * Picks the mouse cursor from the editor's drag state first and, while no drag has claimed the
 * pointer, from the zone under the point, then sets it on the active pane.
 */
#include "interaction/TextEditorBridge.h"

#include "interaction/TextEditMode.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

int CTextEditorBridge::RefreshCursor(UINT keys, int32_t x, int32_t y) {
  if (!document_ || !editor_) return -1;
  CEditPane* pane = document_->GetActiveViewPane();
  if (!pane || !pane->m_hWnd) return -1;
  int id = -1;
  switch (editor_->GetDragState()) {
    case CTextEditMode::kDragNone:
    case CTextEditMode::kDragPressInText:
      id = ZoneCursor(keys, x, y);
      break;
    case CTextEditMode::kDragNewFrame:
      id = kCursorDefault;
      break;
    // The other drags leave the pane's cursor as it is, since id stays -1.
    default:
      break;
  }
  // 0 is a real id (kCursorOnSelection), so only a negative one means that nothing is set.
  if (id >= 0) pane->SetCursorShape(id);
  return id;
}

int CTextEditorBridge::ZoneCursor(UINT keys, int32_t x, int32_t y) {
  if (keys & CTextEditMode::kShiftKeyBit) return kCursorDefault;
  switch (editor_->CursorKindAt(x, y)) {
    case 1:
      return kCursorInHorizontal;
    case 2:
      return kCursorInVertical;
    case 3:
      return kCursorWidthEdge;
    case 4:
      return kCursorHeightEdgeHorizontal;
    case 5:
      return kCursorHeightEdgeVertical;
    case 6:
      return kCursorOutline;
    case 7:
      return kCursorOnSelection;
    default:
      break;
  }
  // Reached for kind 0, a point away from the open frame. The pane needs no check here because
  // RefreshCursor returns early without one.
  CEditPane* pane = document_->GetActiveViewPane();
  int direction = 0;
  if (editor_->TextFrameAt(pane->GetCurrentPage(), x, y, &direction) < 0) return kCursorDefault;
  return CTextFrameEditor::IsHorizontalDirection(direction) ? kCursorOverHorizontal
                                                            : kCursorOverVertical;
}
