// CSpacingMode: input mode 52, which opens or closes space on a page. The
// user drags a band (press and release, or Enter or Space at each end);
// on release the space editor shifts the figures beyond the band with the
// edit setup's SpaceMode, SpaceDirection and SpaceRegion (SpaceEditor.h).
// The mode stays installed for the next band; Esc, Backspace, the right
// button or the end of the mode drop a band without change.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CModeOverlay;

class CSpacingMode : public CMouseMode {
 public:
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kDragging = 2;
  static constexpr int kCursor = 33;
  // Guidance while idle and while dragging.
  static constexpr LONG kIdleGuidance = 8;
  static constexpr LONG kDragGuidance = 9;
  static constexpr LONG kContextMenuKind = 323;
  static constexpr uint16_t kFinishedCommand = 32781;
  // The host notifications: done, cancelled.
  static constexpr LPARAM kDoneNotice = 0;
  static constexpr LPARAM kCancelNotice = 1;

  explicit CSpacingMode(CDravDoc* document);
  ~CSpacingMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnContextMenu(int page, int screenX, int screenY) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return state_ == kDragging ? 0 : 1; }
  int GetState() override { return state_ == kDragging ? kStateTracking : kStateIdle; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }

  int16_t GetBandState() const { return state_; }

 private:
  void Begin(int page, int32_t x, int32_t y);
  int Finish(int32_t x, int32_t y);
  void CancelDrag();

  int16_t state_ = kIdle;
  int16_t page_ = 0;
  FDMPOINT start_{kNoPoint, kNoPoint};
  CModeOverlay* band_ = nullptr;
  int32_t committed_ = 0;
  bool busy_ = false;
};
