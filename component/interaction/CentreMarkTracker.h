// CCentreMarkTracker: drags the transform centre of the selection (the
// centre mark of mode type 2). The selection manager's saved centre follows
// the pointer, with Shift in 45-degree steps around the press point; Esc,
// Backspace, the other button or a second press put it back at the press
// point.
#pragma once

#include "interaction/PointTracker.h"
#include "bwfdm/FdmTypes.h"

class CCentreMarkTracker : public CPointTracker {
 public:
  static constexpr int kCursor = 17;

  CCentreMarkTracker(CDravDoc* document, CMouseMode* owner) : CPointTracker(document, owner) {}

  // Either button begins the drag; a second press of the left one cancels.
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  // While dragging: the drag ends where the centre is, without a notice.
  void End() override;
  int CursorForKeys(UINT) const override { return kCursor; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  // The centre goes back to the press point; the host hears nothing.
  int Cancel(bool notify) override;

  FDMPOINT press_{};
};
