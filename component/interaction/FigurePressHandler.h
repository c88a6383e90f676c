// CFigurePressHandler: the handler of the select-and-edit mode that decides
// what a press on the page means: a click that selects, a press that starts
// a drag after a short hold, a press on a point handle, or a press on empty
// space that starts a rubber band. Variant 1 (sixth in the mode's list)
// handles figures and point handles; variant 0 (last) handles whatever is
// left and always ends in a rubber band.
//
// Point handles (the selection's handle list 0) by type: 0 a move of the
// selection after the hold (cursor 5); 1 and 3 a vertex move after the
// hold, 2 and 4 a point selection by click (cursor 15); 5 a Bezier control
// drag and 6 an arc-end drag at once (cursor 16).
//
// A held press on a Bezier anchor with the add-to-selection key pulls out
// the anchor's control that is still zero length (the outgoing one first)
// instead of moving the anchor.
//
// A press that waits (a pending click, or in point editing a deferred
// rubber band) captures the mode's input and starts the view's timer 1 for
// 200 ms; the timer, or the pointer leaving the hold area (the pick square
// of the press point), starts the drag. A release before that resolves the
// click into a selection change. The operation mask decides which drags may
// start; a forbidden one simply does not.
#pragma once

#include <cstdint>

#include "view/HandleList.h"
#include "interaction/SelectEditHandler.h"

class CFigurePressHandler : public CSelectEditHandler {
 public:
  // State flags.
  static constexpr uint16_t kLeftPress = 0x0001;
  static constexpr uint16_t kMovePending = 0x0002;
  static constexpr uint16_t kPointHit = 0x0004;
  static constexpr uint16_t kAddModifierHeld = 0x0008;
  static constexpr uint16_t kFigurePicked = 0x0010;
  static constexpr uint16_t kClickPendingA = 0x0020;
  static constexpr uint16_t kClickPendingB = 0x0040;
  static constexpr uint16_t kClickPending = kClickPendingA | kClickPendingB;
  static constexpr uint16_t kHoldTimerRuns = 0x0080;
  static constexpr uint16_t kDeferredBand = 0x0100;
  static constexpr uint16_t kOleDragRuns = 0x0200;
  static constexpr uint16_t kKeptFlags = 0xFC00;
  // The view's timer and the hold.
  static constexpr UINT_PTR kHoldTimer = 1;
  static constexpr UINT kHoldMilliseconds = 200;
  // The pick codes.
  static constexpr uint32_t kPickCode = 9;
  static constexpr uint32_t kTogglePickCode = 73;
  static constexpr uint32_t kReplacingPickCode = 0x1000009;
  // Cursors.
  static constexpr int kPointCursor = 15;
  static constexpr int kControlCursor = 16;
  static constexpr int kMoveHandleCursor = 5;

  CFigurePressHandler(CDravDoc* document, CSelectEditMode* owner, int variant);
  ~CFigurePressHandler() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  void End() override;
  void OnTimer(int id) override;
  void ReservedNotify(int value) override;
  // 0: the tracker ended. 1: a click-only rubber band changed the
  // selection by a left click; holding or moving on then drags.
  void OnDetach(int value) override;

  // Records whether the press is a pending click or a deferred rubber band,
  // captures the mode's input and starts the hold timer.
  virtual void ArmHold(bool asClick);
  // Turns a press released without a drag into a selection change; 0 only
  // when the current selection could not be copied.
  int ResolveClick(UINT keys, int onFigure);

  uint16_t GetFlags() const { return flags_; }

 private:
  int Press(UINT keys, int page, int32_t x, int32_t y, bool left, bool mouse,
            int (CMouseMode::*slot)(UINT, int, int32_t, int32_t));
  int PressFigure(UINT keys, CEditPane* pane);
  int PressBackground(bool left);
  int Release(UINT keys, int page, int32_t x, int32_t y, bool left);
  void StopHoldTimer();
  // The point handle under the point (only with a current selection),
  // copied into the handler with its cursor shown.
  bool HitPointHandle(CEditPane* pane, FDMPOINT point);
  int PickAt(CEditPane* pane, uint32_t code, bool clearFirst);
  bool SelectionsAgree() const;
  bool IsInHoldArea(CEditPane* pane, int32_t x, int32_t y) const;
  // After the hold on a point: with the add key on a Bezier anchor whose
  // arm is still zero length that control is pulled out, else the vertex
  // moves (each as far as the operation mask allows).
  void StartBezierOrVertex();
  // The point the press was on: the point handle hit, else the single
  // point the press picked into the working selection.
  bool PressedPoint(HandleItem* point) const;
  void SetCursor(int id) const;
  int DefaultCursor() const;
  int ArrowCursor() const;
  UINT AddKey() const;
  UINT ToggleKey() const;

  uint16_t flags_ = 0;
  int16_t pressPage_ = 0;
  FDMPOINT pressPoint_{};
  HWND timerWindow_ = nullptr;
  HandleItem hit_{};
  // The press was on a point handle (hit_ is that handle).
  bool pressedHandle_ = false;
};
