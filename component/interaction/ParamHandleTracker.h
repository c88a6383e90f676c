// CParamHandleTracker: drags one parameter handle (index 0 to 2) of the
// selected special figure. The figure's rebuilt shape is previewed while
// the pointer moves and the change runs as one undoable command at the
// release; the operation guidance shows the command's message (60 for the
// special kinds whose handles explain themselves), or 0 while Ctrl is held.
#pragma once

#include <memory>

#include "interaction/ModeTracker.h"
#include "edit/ParamHandleCommand.h"
#include "bwfdm/FdmTypes.h"

class CModeOverlay;

class CParamHandleTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  static constexpr int kCursor = 2;
  static constexpr LONG kEndOperationGuidance = 23;

  CParamHandleTracker(CDravDoc* document, CMouseMode* owner, int index)
      : CModeTracker(document, owner), index_(index) {}
  ~CParamHandleTracker() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  void End() override;
  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 1.
  int GetState() override { return state_ == kDragging ? kStateTracking : kStateIdle; }
  int CursorForKeys(UINT) const override { return kCursor; }

  uint16_t GetTrackState() const { return state_; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y);
  void Move(UINT keys, int32_t x, int32_t y);
  int Release(UINT keys, int32_t x, int32_t y);
  int Cancel();
  void RemovePreview();

  std::unique_ptr<CParamHandleCommand> command_;
  CModeOverlay* preview_ = nullptr;
  uint16_t state_ = kReady;
  int index_;
  int32_t displayCurrent_ = 1;
};
