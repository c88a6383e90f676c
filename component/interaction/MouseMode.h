// The base of the document's input (mouse) modes. A document has exactly one
// current mode; its input-mode switch builds, starts and installs it, and
// ends and destroys the outgoing one. The panes route their mouse and key
// events to it in document units.
//
// The virtual operations stand in the order the panes and the document rely
// on (from IsValid to SetIdle), followed by the further operations of the
// view. The mouse and key handlers, the end step and the state queries have
// no default: every mode answers them.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Windows.h"

class CDravDoc;
class CSelectionManager;
class CModeOverlayManager;
class CUndoManager;
class CEditPane;
class CSelectionItem;

// The document's services a mode binds to. The document provides them
// (its input-mode switch's file), so that this folder needs no document
// header.
struct MouseModeBindings {
  CSelectionManager* selection = nullptr;
  CModeOverlayManager* overlays = nullptr;
  CUndoManager* undo = nullptr;
};
MouseModeBindings MouseModeBindingsOf(CDravDoc* document);
// Keeps the document's active view from changing its active pane (hold) or
// lets it change again: a pick or gesture belongs to the pane it started in.
void HoldActivePaneOf(CDravDoc* document, bool hold);

// The notice a mode leaves for the view (32 bytes), which the view turns
// into an event by its code when it receives view command 32789:
// kNoticePointStatus (a type, b status, c dialog type), kNoticeCenterParts
// (p1 the mouse centre, p2 the affine centre), kNoticeCenterRefer, and
// kNoticeMousePoint (a command, b type, p1 start, p2 end in document
// coordinates; type 1 is a single point).
struct PendingPointNotice {
  static constexpr uint32_t kNoticePointStatus = 0;
  static constexpr uint32_t kNoticeCenterParts = 1;
  static constexpr uint32_t kNoticeCenterRefer = 2;
  static constexpr uint32_t kNoticeMousePoint = 3;

  uint32_t code = 0;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  POINT p1{};
  POINT p2{};
};
static_assert(sizeof(PendingPointNotice) == 32);

class CMouseMode {
 public:
  // The selection states a mode reports (GetState): idle, dragging
  // with overlays that follow a page change, tracking, and a fourth state
  // that the panes treat like dragging in their command states.
  static constexpr int kStateIdle = 1;
  static constexpr int kStateDragging = 2;
  static constexpr int kStateTracking = 3;
  static constexpr int kStateDraggingOther = 4;
  // The view's accelerator tables: while a mode tracks, and otherwise.
  static constexpr UINT kTrackingAccelerators = 202;
  static constexpr UINT kIdleAccelerators = 203;
  // Guidance and operation guidance 0: none.
  static constexpr LONG kNoGuidance = 0;
  // The point Cancel passes: none.
  static constexpr int32_t kNoPoint = -16384;

  // Binds the mode to the document, its selection manager, its overlay
  // manager and its undo manager; the mode starts idle. A null
  // document leaves every binding null.
  explicit CMouseMode(CDravDoc* document);
  virtual ~CMouseMode() = default;
  CMouseMode(const CMouseMode&) = delete;
  CMouseMode& operator=(const CMouseMode&) = delete;

  // True when the document, selection manager, overlay manager and undo manager
  // are all bound; the base starts when the same holds.
  virtual BOOL IsValid();
  virtual BOOL BeginMode();
  // The buffer a figure record of the kind needs while a mode reads it:
  // 6500 bytes for kinds 0 to 10, 28000 for a composite, 72 for a text
  // frame's own record, 0 for the kinds no mode reads whole.
  static uint32_t GetMaxRecordSize(int kind);
  // Called once the mode is the document's current one, and last of the
  // switch; the base does nothing in either.
  virtual void Activate() {}
  virtual void ShowGuidance() {}

  // Mouse handlers: the window's key flags, the pane's page, the point.
  // OnRButtonDown answers nonzero when it consumed the press.
  virtual int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) = 0;
  virtual int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) = 0;
  // Key handlers: modifier flags (4 Shift, 8 Ctrl), page, point.
  virtual int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) = 0;
  virtual int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) = 0;
  virtual int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) = 0;
  virtual int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) = 0;
  // Called on the outgoing mode right before it is destroyed: undoes what
  // Activate did.
  virtual void End() = 0;
  virtual int WantsGuideSnapAlways() = 0;
  virtual int WantsGuideSnap() = 0;
  // 1 lets the pane switch pages while the mode runs.
  virtual int AllowsPageChange() = 0;
  // kStateIdle to kStateDraggingOther.
  virtual int GetState() = 0;

  virtual int OnChar(UINT character, UINT repeat, UINT flags, int page) { return 1; }
  virtual int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
    return 1;
  }
  virtual int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
    return 1;
  }
  virtual int OnContextMenu(int page, int screenX, int screenY) { return 1; }
  // The input-method messages of the pane (composition start, end and
  // result); the handler's result, 0 when the mode takes none.
  virtual int OnImeMessage(UINT message, WPARAM* wParam, LPARAM* lParam) { return 0; }
  // 1 when the mode shows the selection while it runs.
  virtual int ShowsSelection() { return 1; }
  virtual int AllowsOutsidePage() { return 0; }
  // 1 while the view may scroll the pane when the pointer leaves it during
  // a gesture; the base allows it in the dragging states (2 and 4).
  virtual int AllowsAutoScroll() {
    const int state = GetState();
    return state == kStateDragging || state == kStateDraggingOther ? 1 : 0;
  }
  // Nonzero for the keys the mode takes also when they repeat: page up and
  // down and the four arrow keys.
  virtual int WantsKey(UINT virtualKey);
  // Draws the pane's figures for the pane; 0 leaves them to the pane.
  virtual int DrawFigures(HDC dc, CEditPane* pane) { return 1; }
  // The pane painted its page into dc; a mode that draws over the page
  // draws there again.
  virtual void OnPaintPane(CEditPane* pane, HDC dc) {}
  virtual int OnPageChanged(CEditPane* pane) { return 1; }
  virtual void OnPaneDestroyed(CEditPane* pane) {}
  virtual void OnPaneActivated(CEditPane* pane) {}
  virtual void OnPaneDeactivated(CEditPane* pane) {}
  virtual void OnScrolled() {}
  virtual int WantsPointSnap(UINT finderFlags) { return 1; }
  // The pane stores 0 before it routes an event to the mode and 1 after
  // it, also when the call raises; 1 after construction.
  virtual void SetIdle(int32_t idle) { idle_ = idle; }

  // The further operations of the view, after the slots above.
  // A query without caller in the view; modes answer a constant.
  virtual int ReservedQuery() { return 0; }
  // 1 when the view reports the raw cursor point (not the last snapped one)
  // in the coordinate display while this mode runs.
  virtual int ReportsRawPoint() { return 0; }
  // A tick of the view's timer 1, and the view losing and gaining the
  // focus: the base does nothing; modes that track, animate or keep a caret
  // answer them.
  virtual void OnTimer(int id) {}
  virtual void OnFocusLost() {}
  virtual void OnFocusGained() {}
  // 1 when the Alt key's down and up go to OnKeyDown and OnKeyUp.
  virtual int WantsAltKey() { return 0; }
  // Notices of the input setup: the line settings changed (LineMode,
  // LineRoadMode, LineHVMode), the smart snapping changed. Empty in the
  // base; modes that show those settings answer them.
  virtual void OnInputSettingsChanged() {}
  virtual void OnSnapSettingsChanged() {}
  // A numbered component method is about to run (the document's
  // pre-command step); the base does nothing.
  virtual void PrepareForCommand() {}
  // The finish operation of the modes that can be finished from a command
  // (cancel FALSE keeps what the mode made, TRUE drops it); the base
  // supports none.
  virtual int SupportsFinish() { return 0; }
  virtual void Finish(BOOL cancel) {}
  // A step of the drawing-order replay (EC 6050-6054 with its value) and
  // its result; the base takes none.
  virtual int Step(int number, int32_t value) { return 0; }
  // The two values a command hands the modes that take a pair (two lengths
  // in document units, or two numbers); the base takes none.
  virtual void TakeValuePair(int32_t first, int32_t second) {}
  // A point given as if the user had input it, in document coordinates on
  // page (flags 0x80000000 a snapped cursor point, 4 a figure's reference
  // point). The base takes none.
  virtual int OnPointInput(UINT flags, int page, int32_t x, int32_t y) { return 0; }
  // A notice without caller in the view: a tracker tells its owner that
  // an OLE drag of the selection runs (1) and has ended (0).
  virtual void ReservedNotify(int value) {}
  // Called by a tracker the mode owns when the tracker has finished (0),
  // or, from a click-only rubber band, when a left click changed the
  // selection (1).
  virtual void OnDetach(int value) {}
  // The reference point of the two snap kinds that depend on the mode
  // (a perpendicular foot, a tangent point); false without one.
  virtual bool GetSnapReference(POINT* reference) { return false; }
  // 1 when the pane may replace the page it edits under the mode (the
  // reference figure shown in a reference-edit pane).
  virtual int AllowsPageReplacement() { return 1; }
  // Nonzero while data dragged from drag and drop may be dropped on the
  // view; the base accepts.
  virtual int AcceptsDrop() { return 1; }
  // Ends a running gesture as Esc does, flagged as an internal call:
  // OnEscapeKey (0, 0, -16384, -16384).
  virtual int Cancel();

  // Sets this mode's carry flag and copies the outgoing mode's carried
  // notice into it: a mode that ends with a notice pending hands it to its
  // successor, so that the view still fires it after the switch.
  void TakeOverCarriedState(const CMouseMode& outgoing);
  // Leaves a notice for the view.
  void CarryState(const PendingPointNotice& notice);
  bool IsCarryingState() const { return carry_ != 0; }
  const PendingPointNotice& GetCarriedState() const { return carried_; }
  // Copies and clears the pending notice; false when none is pending.
  bool TakeCarriedState(PendingPointNotice* notice);

  // The drawing modes' pick of the figures a styled figure (road 57,
  // railway 27, private railway 58) joins: the figures at the point are
  // added to the special target slot 3, whose point ranges are cleared.
  // Nothing for style 0 or while Tab is held.
  void PickStyleTargets(int page, FDMPOINT point, int32_t style);

  // Empties the working slot and picks there through the active pane at
  // the point with the selection code: the first figure hit, null for none
  // or without an active pane.
  const CSelectionItem* PickFirstAt(int page, int32_t x, int32_t y, uint32_t code);

  // Sends the host notification (CDravDoc::PostHostNotify) unless the
  // mode runs an internal call (Cancel).
  void NotifyHostUnlessInternal(LPARAM value);
  bool IsInternalCall() const { return internalCall_ != 0; }

  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetSelectionManager() const { return selection_; }
  CModeOverlayManager* GetOverlayManager() const { return overlays_; }
  CUndoManager* GetUndoManager() const { return undo_; }
  int32_t GetIdle() const { return idle_; }

 private:
  CDravDoc* document_;
  CSelectionManager* selection_ = nullptr;
  CModeOverlayManager* overlays_ = nullptr;
  CUndoManager* undo_ = nullptr;
  int32_t idle_ = 1;
  int32_t internalCall_ = 0;
  int32_t carry_ = 0;
  PendingPointNotice carried_{};
};
