// The delete mode (input-mode type 4): a click on a figure deletes it at
// once while SelectOneObject is on; otherwise a click opens a rectangle
// that follows the pointer, and the figures it selects (enclosed, or
// touched under select method 2) are deleted when it is closed. Select
// method 9 takes no rectangles.
//
// Closing the rectangle: a release after the pointer has moved (a drag), a
// second click, or Enter. A release where it was pressed leaves the
// rectangle open, so that a click and a second click span it.
#pragma once

#include <cstdint>

#include "interaction/MouseMode.h"
#include "bwfdm/FdmTypes.h"

class CModeOverlay;

class CDeleteMode : public CMouseMode {
 public:
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kDragging = 2;
  // Cursors: over nothing, over a figure.
  static constexpr int kCursor = 126;
  static constexpr int kFigureCursor = 127;
  static constexpr LONG kContextMenuKind = 304;

  explicit CDeleteMode(CDravDoc* document);
  ~CDeleteMode() override;

  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return state_ == kIdle ? 1 : 0; }
  // 1 while idle, 3 while the rectangle is open.
  int GetState() override { return state_ == kIdle ? kStateIdle : kStateTracking; }
  int OnContextMenu(int page, int screenX, int screenY) override;

 private:
  // The cursor and the figure under the point; the figure is left in the
  // working slot.
  void Hover(int page, int32_t x, int32_t y);
  void Start(int page, int32_t x, int32_t y);
  void CancelRectangle();
  void FinishRectangle(int page, int32_t x, int32_t y);
  void DeleteWorkingSelection();

  int16_t state_ = kIdle;
  int32_t hoverHit_ = 0;
  int32_t done_ = 0;
  FDMPOINT start_{};
  int16_t startPage_ = 0;
  CModeOverlay* band_ = nullptr;
};
