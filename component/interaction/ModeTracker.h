// CModeTracker: the base of the short-lived mouse modes that follow one drag
// for their owner (a press handler of the select-and-edit mode, the
// reference-point transform mode, the corner mode or the text-frame
// editor). The owner creates a tracker, starts it (Start fires its
// guidance), forwards every event to it, and deletes it after the tracker
// reported its end through the owner's OnDetach.
//
// A tracker holds the automatic backup off from its creation to its
// deletion, so that no backup is written while a drag is in progress. While
// it tracks, the view's accelerator table 202 is loaded (the view then
// routes Enter, Esc, Space and Backspace to the mode); table 203 returns
// when it stops.
//
// Rule of ours: a tracker snaps to guides while it drags, never to guides
// alone (its guide-snap wishes are 1 and 0).
#pragma once

#include "interaction/MouseMode.h"
#include "bwfdm/FdmTypes.h"

class CModeTracker : public CMouseMode {
 public:
  // The view's accelerator tables while a gesture runs, and ordinary.
  static constexpr UINT kGestureAccelerators = 202;
  static constexpr UINT kOrdinaryAccelerators = 203;

  CModeTracker(CDravDoc* document, CMouseMode* owner);
  // Clears the state shown flag, releases a held capture, stops tracking
  // and lets the automatic backup run again when the tracker holds it off.
  ~CModeTracker() override;

  // A cursor answer that leaves the pane's cursor alone.
  static constexpr int kNoCursor = -1;

  // Fires the tracker's guidance.
  virtual void Start() {}
  // The pane cursor of the drag for a key state (Ctrl 8); the owner sets
  // it before it forwards a key.
  virtual int CursorForKeys(UINT keys) const { return kNoCursor; }
  // Loads table 202 when tracking starts and 203 when it stops; nothing
  // when the state does not change.
  void SetTracking(bool on);
  // The end of the gesture: state shown off, the capture released when the
  // document holds it, tracking off, the owner's OnDetach (0).
  void Finish();

  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 1; }

  CMouseMode* GetOwner() const { return owner_; }
  bool IsTracking() const { return tracking_; }
  bool IsStateShown() const { return stateShown_; }

 protected:
  void SetStateShown(bool shown) { stateShown_ = shown; }
  // Guidance and OperationGuidance to the host.
  void FireGuidancePair(LONG guidance, LONG operationGuidance);
  void ReleaseHeldCapture();
  // Where the cursor is: the page and document point of the active view's
  // pane under it; false when it is over none.
  bool CursorDocumentPoint(int* page, FDMPOINT* point) const;
  void DetachFromOwner(int value);
  // The working selection becomes a copy of the current one holding only
  // figure number: a drag on one figure's handle changes that figure
  // alone. False when there is nothing to copy.
  bool TakeWorkingSelectionOf(int number);
  // Holds the automatic backup off (true) or lets it run again (false); a
  // tracker that stays alive between drags lets it run while it is idle.
  void HoldAutoBackup(bool hold);

 private:
  CMouseMode* owner_;
  bool tracking_ = false;
  bool stateShown_ = false;
  bool backupHeld_ = true;
};
