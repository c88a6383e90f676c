// The text input mode (mode type 50): the text-frame editor as the
// document's mouse mode. Starting it opens the selected text frame when the
// selection holds exactly one; ending it, losing its pane or destroying it
// ends the edit of the open frame as the user ends it (end code 1). The
// active view's pane hosts the caret while the view has the focus; another
// pane becoming the editing pane takes it over, and a page change in the
// pane ends the edit silently (end code 3). A pane that paints its page
// has the open frame drawn over it again.
//
// The mouse (TextEditModeMouse.cpp) places the caret, selects text by
// dragging and by word and line, leaves the frame for another one and drags
// out new frames; the keys and the text-mode commands
// (TextEditModeKeys.cpp) type, move the caret, end the edit and start the
// pending pick operations.
#pragma once

#include <cstdint>

#include "interaction/MouseMode.h"
#include "text/TextFrameEditor.h"

class CTextEditMode : public CMouseMode, public CTextFrameEditor {
 public:
  // Drag states of the mouse.
  static constexpr int kDragNone = 0;
  static constexpr int kDragNewFrame = 1;
  static constexpr int kDragPressInText = 2;
  static constexpr int kDragSelection = 3;
  static constexpr int kDragOnSelection = 7;
  static constexpr int kDragSelectedText = 8;
  // The key bits of the mouse and key handlers.
  static constexpr UINT kShiftKeyBit = 4;
  static constexpr UINT kCtrlKeyBit = 8;
  // Mouse phases.
  static constexpr int kPhaseIdle = 1;
  static constexpr int kPhaseTracking = 2;
  // The command whose next press drags out a new frame.
  static constexpr int kDrawNewFrameCommand = 5002;
  // The context menus: no text frame selected, a frame open or selected,
  // an in-text selection.
  static constexpr LONG kMenuNoFrame = 0x13E;
  static constexpr LONG kMenuFrame = 0x13D;
  static constexpr LONG kMenuTextSelection = 0x13F;
  // The codes posted while a pending pick operation waits for its press.
  static constexpr uint32_t kCodePendingOperation = 0x202005E;
  static constexpr uint32_t kCodePendingStep = 0x202005F;
  // The commands that start a pending pick operation.
  static constexpr int kFirstPendingCommand = 5615;
  static constexpr int kLastPendingCommand = 5626;
  // The marked commands refused in a simple text frame.
  static constexpr uint32_t kErrSimpleFrame = 0x2020B46;
  // 5751 without an in-text selection asks this.
  static constexpr LONG kInquireNoTextSelection = 0x2020E06;

  explicit CTextEditMode(CDravDoc* document);

  BOOL IsValid() override { return CMouseMode::IsValid(); }
  BOOL BeginMode() override;
  // The outgoing mode's end refreshes the command states as outside
  // editing: once this mode is current the open frame's states are set
  // again.
  void Activate() override;
  void End() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return CancelTracking(); }
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return CancelTracking(); }
  int OnChar(UINT character, UINT repeat, UINT flags, int page) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnImeMessage(UINT message, WPARAM* wParam, LPARAM* lParam) override;
  int OnContextMenu(int page, int screenX, int screenY) override;
  // Repeated key-downs reach OnKeyDown.
  int WantsKey(UINT) override { return 1; }
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  // Tracking while a press is followed.
  int GetState() override { return phase_ == kPhaseTracking ? kStateTracking : kStateIdle; }
  // Ends what the mouse is doing: a drag is dropped (a selection drag goes
  // back to its anchor), a pending operation is left; 1 when a press was
  // being tracked.
  int CancelTracking();
  // Shows the selection while no frame is open.
  int ShowsSelection() override { return IsOpen() ? 0 : 1; }
  void OnPaneDestroyed(CEditPane* pane) override;
  void OnPaneActivated(CEditPane* pane) override;
  void OnPaneDeactivated(CEditPane* pane) override;
  // 0 when the pane shows the open frame's page still; otherwise an open
  // frame is ended and the current selection emptied.
  int OnPageChanged(CEditPane* pane) override;
  void OnPaintPane(CEditPane* pane, HDC dc) override;
  void OnFocusGained() override;
  void OnFocusLost() override;

  // The text-mode commands (5001-5998) while the mode runs.
  int ExecuteTextCommand(int command) override;

  int GetPhase() const { return phase_; }
  int GetDragState() const { return drag_; }
  int GetPendingCommand() const { return pendingCommand_; }
  bool IsOperationPending() const { return pendingOperation_ != 0; }
  // Cursor kind at a point (0 nothing, 1 and 2 inside the open frame by its
  // writing, 3 its width edge, 4 and 5 its height edge or corner, 6 its
  // outline band, 7 on the in-text selection).
  int CursorKindAt(int32_t x, int32_t y);
  // The topmost text frame of the page whose rectangle holds the point;
  // -1 when there is none. Its writing direction goes to direction.
  int TextFrameAt(int page, int32_t x, int32_t y, int* direction = nullptr);

 private:
  // The press classification of a press without a pending operation.
  void ClassifyPress(UINT keys, int page, int32_t x, int32_t y);
  void StartNewFrameDrag(int32_t x, int32_t y);
  // The dragged-out frame made, added to the page and opened.
  void FinishNewFrame(int32_t x, int32_t y);
  void FinishSelectionDrag(int32_t x, int32_t y);
  bool IsOnOutlineBand(int32_t x, int32_t y);
  // Leaves a pending pick operation: its flag cleared, the edit mode
  // renewed, the window unlocked and its code withdrawn.
  void LeavePendingOperation();
  void StartPendingOperation(int command);
  // Ends the drag and the press: drag state 0, phase 1, capture released.
  void ResetTracking();
  void CaptureMouse();
  void RefreshCursor(UINT keys, int32_t x, int32_t y);
  int EnterAction(UINT keys, int page, int32_t x, int32_t y);
  bool MovementKey(UINT key, UINT keys);
  int RunOpenFrameCommand(int command);
  int RunNoFrameCommand(int command);
  // The frame under the cursor for the zone and selection tests: the
  // margin of the zones around the open frame in document units.
  int32_t ZoneMargin() const;

  CDravDoc* document_;
  int phase_ = kPhaseIdle;
  int drag_ = kDragNone;
  int32_t pressX_ = kNoPoint;
  int32_t pressY_ = kNoPoint;
  int pressPage_ = 0;
  int pendingCommand_ = 0;
  int pendingOperation_ = 0;
  int rangeDragKind_ = 0;
  bool captured_ = false;
  DWORD lastDoubleClickTime_ = 0;
  int32_t lastDoubleClickX_ = kNoPoint;
  int32_t lastDoubleClickY_ = kNoPoint;
};
