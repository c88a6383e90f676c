// The zoom and pan mode (input-mode type 77): changes a pane's zoom and
// scroll position with the mouse. The edit setup's ZoomMode, read when the
// mode is built, chooses the tool:
//   0 frame: a frame of the area the target zoom would show follows the
//     cursor; a click zooms to it;
//   1 zoom in: a click zooms in by half about the point, a drag zooms to the
//     dragged rectangle;
//   2 zoom out: a click zooms out by a third about the point;
//   3 pan: a drag moves the view.
// Ctrl or the right button exchange zoom in and zoom out. Zooms stay within
// 50 (5 %) and 8000 (800 %). After each operation the view returns to the
// select mode unless EditContinue is on.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CZoomPanMode : public CMouseMode {
 public:
  // Tools.
  static constexpr int16_t kFrameTool = 0;
  static constexpr int16_t kZoomInTool = 1;
  static constexpr int16_t kZoomOutTool = 2;
  static constexpr int16_t kPanTool = 3;
  // States: idle, dragging with the left button (or the frame following
  // the cursor), dragging with the right button.
  static constexpr int32_t kIdle = 1;
  static constexpr int32_t kLeftDrag = 2;
  static constexpr int32_t kRightDrag = 3;
  static constexpr int32_t kMinZoom = 50;
  static constexpr int32_t kMaxZoom = 8000;
  // Cursors: the frame or pan tool idle and dragging, zoom in, zoom out.
  static constexpr int kIdleCursor = 104;
  static constexpr int kDragCursor = 105;
  static constexpr int kZoomInCursor = 106;
  static constexpr int kZoomOutCursor = 107;
  static constexpr LONG kContextMenuKind = 346;

  CZoomPanMode(CDravDoc* document, int zoomMode);
  ~CZoomPanMode() override;

  // Builds the frame and diagonal figures and takes the pane (the active
  // pane of the active view); FALSE without one. The frame tool moves the
  // cursor to the pane's view centre and shows its frame there.
  BOOL BeginMode() override;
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
  // Ctrl only: while dragging, pressing it shows the zoom-out tool's band
  // and hides the zoom-in tool's (releasing does the opposite), then the
  // effective tool follows.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnContextMenu(int page, int screenX, int screenY) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return state_ == kIdle ? kStateIdle : kStateTracking; }
  // A band or frame dragged past the pane's edge scrolls the pane; a pan
  // drag moves the view itself.
  int AllowsAutoScroll() override { return state_ != kIdle && tool_ != kPanTool ? 1 : 0; }
  void OnPaneDestroyed(CEditPane* pane) override;
  void OnPaneActivated(CEditPane* pane) override;

  // The frame tool's target zoom, chosen by the user while the mode runs.
  void SetFrameZoom(int32_t zoom);

  int16_t GetTool() const { return tool_; }
  int16_t GetEffectiveTool() const { return effectiveTool_; }
  int32_t GetModeState() const { return state_; }
  int32_t GetTargetZoom() const { return targetZoom_; }
  int32_t GetFrameWidth() const { return frameWidth_; }
  int32_t GetFrameHeight() const { return frameHeight_; }
  CEditPane* GetPane() const { return pane_; }
  // The frame overlay while shown (a zoom-in band or the frame tool's frame).
  CModeOverlay* GetFrameOverlay() const { return frameOverlay_; }
  // The diagonal overlay shown with the frame.
  CModeOverlay* GetDiagonalOverlay() const { return diagonalOverlay_; }

 private:
  // The effective tool for the keys (Ctrl 8 or right button 2 exchange
  // zoom in and out), its target zoom and its guidance.
  void ApplyModifiers(UINT keys);
  void ComputeFrameSize();
  void UpdateCursor();
  void StartDrag(UINT keys, int page, int32_t x, int32_t y, int32_t newState);
  void ShowFrameAt(int page, int32_t x, int32_t y);
  void PlaceFrame(int32_t x, int32_t y);
  void SetRubberBand(FDMPOINT anchor, FDMPOINT point);
  void FinishDrag(UINT keys, int page, int32_t x, int32_t y);
  void ZoomToFrame();
  void ZoomToRect(int32_t x, int32_t y);
  void ZoomOutAt(int32_t x, int32_t y);
  void PanTo(int32_t x, int32_t y);
  void EndDrag();
  // The frame (six points) and diagonal figures, replaced by new records.
  void SetFigures(const FDMPOINT (&frame)[6], FDMPOINT diagonalFrom, FDMPOINT diagonalTo);
  void CreateOverlays(int page);
  void RemoveOverlays();
  void RefreshOverlays();
  // Shows or hides the zoom tools' band (Ctrl while dragging).
  void ShowBand(bool show);
  void Capture();
  // The client point of a document point of the pane.
  POINT ClientPointOf(int32_t x, int32_t y) const;

  int32_t acceleratorsUntouched_ = 1;
  int32_t state_ = kIdle;
  int16_t tool_;
  int16_t effectiveTool_;
  uint8_t specialZoom_ = 0;
  int32_t targetZoom_ = 1000;
  int32_t frameWidth_ = 0;
  int32_t frameHeight_ = 0;
  std::unique_ptr<CFigureObject> frame_;
  std::unique_ptr<CFigureObject> diagonal_;
  CModeOverlay* frameOverlay_ = nullptr;
  CModeOverlay* diagonalOverlay_ = nullptr;
  FDMPOINT anchor_{kNoPoint, kNoPoint};
  // The top-left corner of the frame tool's frame.
  FDMPOINT frameCorner_{};
  CEditPane* pane_ = nullptr;
  int32_t zoomed_ = 0;
};
