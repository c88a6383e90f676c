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

  // Guidance 3, operation guidance 21.
  void Start() override;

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
  int CursorForKeys(UINT) const override { return kCursor; }

 private:
  int Begin(int32_t x, int32_t y);
  void Move(UINT keys, int32_t x, int32_t y);
  int Release(UINT keys, int32_t x, int32_t y);
  int Cancel();

  FDMPOINT press_{};
};
