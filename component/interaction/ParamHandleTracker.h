// CParamHandleTracker: drags one parameter handle (index 0 to 2) of the
// selected special figure. The figure's rebuilt shape is previewed while
// the pointer moves and the change runs as one undoable command at the
// release; the operation guidance shows the command's message (60 for the
// special kinds whose handles explain themselves), or 0 while Ctrl is held.
#pragma once

#include <memory>

#include "bwfdm/FdmTypes.h"
#include "edit/SpecialHandleCommand.h"
#include "interaction/DragTracker.h"

class CModeOverlay;

class CParamHandleTracker : public CDragTracker {
 public:
  static constexpr int kCursor = 2;
  static constexpr LONG kEndOperationGuidance = 23;

  CParamHandleTracker(CDravDoc* document, CMouseMode* owner, int index)
      : CDragTracker(document, owner), index_(index) {}
  ~CParamHandleTracker() override;

  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 1.
  int GetState() override { return IsDragging() ? kStateTracking : kStateIdle; }
  int CursorForKeys(UINT) const override { return kCursor; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  // A failing move cancels the drag.
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  int Cancel(bool notify) override;
  // Shift and Ctrl move again at once (a repeating Ctrl does not).
  void OnModifierKey(UINT key, UINT flags, bool down, int page, int32_t x, int32_t y) override;
  void RemovePreview();

  std::unique_ptr<CSpecialHandleCommand> command_;
  CModeOverlay* preview_ = nullptr;
  int index_;
  int32_t displayCurrent_ = 1;
};
