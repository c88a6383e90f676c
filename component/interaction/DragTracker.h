// CDragTracker: the gesture of the trackers that drag with the pointer (a
// point of a figure, a parameter handle, the whole selection). They share
// the state word (ready, dragging, finished) and the way the events drive a
// drag:
//
// The first movement, the press, Enter or Space begins the drag; moves
// follow the pointer; the release, Enter or Space ends it (Release); Esc,
// Backspace and the right button cancel (the right button also swallowing
// its shortcut menu); End while dragging cancels without a notice. A
// modifier key going down or up while dragging is handed to the member,
// which by default moves again at once with Shift's new state.
#pragma once

#include <cstdint>

#include "interaction/ModeTracker.h"

class CDragTracker : public CModeTracker {
 public:
  static constexpr uint16_t kReady = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  // The key flags the trackers read.
  static constexpr UINT kShiftKey = 4;
  static constexpr UINT kCtrlKey = 8;

  using CModeTracker::CModeTracker;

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

  uint16_t GetTrackState() const { return state_; }

 protected:
  // The member's steps. Begin starts the drag (the member sets the state
  // to dragging when it has begun) or cancels it; Move follows the pointer
  // while dragging; Release ends the drag with its change; Cancel ends it
  // without one, telling the host of the failure when notify is set.
  virtual int Begin(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual void Move(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int Release(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int Cancel(bool notify) = 0;
  // A key going down or up while dragging (flags as the key message gives
  // them). Shift moves again at once with or without Shift.
  virtual void OnModifierKey(UINT key, UINT flags, bool down, int page, int32_t x, int32_t y);

  bool IsReady() const { return state_ == kReady; }
  bool IsDragging() const { return state_ == kDragging; }
  void SetTrackState(uint16_t state) { state_ = state; }

 private:
  uint16_t state_ = kReady;
};
