// CTransformTracker: the base of the trackers that move, resize, rotate,
// shear and mirror the current selection by dragging. Each member builds a
// transform command, lets the overlay manager draw the command's preview
// while the pointer moves, and runs the command at the end of the drag as
// one undoable edit.
//
// The life of a tracker: created armed by its owner and started (its
// guidance fired); the press (or the first movement, Enter or Space) begins
// the drag: the member prepares its command on a copy of the current
// selection, the pointer is captured and table 202 loaded. Moves track the
// pointer (a member may refuse a point, which cancels); Shift and Ctrl
// going down or up re-evaluate the preview at once, Alt switches the fixed
// point of the members that want it. The release (or Enter or Space)
// finishes: the command runs with the copy flag of Ctrl at the release,
// and when it changed the document the working selection becomes the
// current one. Esc, Backspace and the right button cancel (the right button
// also swallowing its shortcut menu); nothing changes and the selection's
// handles come back. After either end the owner hears OnDetach (0) and
// deletes the tracker.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "edit/FigureTransformCommand.h"
#include "interaction/DragTracker.h"

class CEditPane;
class CModeOverlay;

class CTransformTracker : public CDragTracker {
 public:
  // The constraint before the drag.
  static constexpr int16_t kNoConstraint = -1;
  // The pane cursors of a drag: Ctrl (a copy) and plain; the warp cursor.
  static constexpr int kCopyCursor = 13;
  static constexpr int kMoveCursor = 14;
  // The sign bit of the keys: a point the object model input.
  static constexpr UINT kObjectModelPoint = 0x80000000;
  // A reference point that is not given.
  static constexpr int32_t kNoReference = -16384;

  CTransformTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT reference);
  // Removes the overlays left, deletes the command, restores the handles
  // when the selection's display is not current and clears both guidances.
  ~CTransformTracker() override;

  // The member's start guidance.
  void Start() override;

  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }

  // The member's cursor for a key state (13 with Ctrl, else 14).
  int CursorForKeys(UINT keys) const override {
    return (keys & kCtrlKey) ? kCopyCursor : kMoveCursor;
  }

  int16_t GetConstraint() const { return constraint_; }
  FDMPOINT GetLastPoint() const { return last_; }
  CFigureTransformCommand* GetCommand() const { return command_.get(); }
  CModeOverlay* GetPreview() const { return preview_; }
  CModeOverlay* GetMarker() const { return marker_; }

 protected:
  struct Guidance {
    LONG guidance;
    LONG operationGuidance;
  };
  // The point a handle of the Region drags and the point opposite it:
  // handles 0 to 3 the corners (R, B), (L, T), (R, T), (L, B); 4 and 5 the
  // middles of the right and left edges; 6 and 7 of the bottom and top.
  struct HandlePoints {
    FDMPOINT moving;
    FDMPOINT fixed;
  };
  static HandlePoints RegionHandlePoints(int handle, const FDMRECT& r);

  // The member's steps.
  // Builds the command (through PrepareCommand) and its preview for the
  // press; false fails the drag.
  virtual bool Prepare(UINT keys, int page, FDMPOINT point) = 0;
  // The command tracks the point; when the transform changed and the
  // preview takes it, the point is the last one and the preview is drawn.
  virtual void Update(UINT keys, int page, FDMPOINT point);
  // Runs the command; 1 when the document changed.
  virtual int Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context);
  virtual void EraseExtra() {}
  virtual bool AcceptPoint(UINT keys, int page, FDMPOINT point) { return true; }
  virtual void OnAlt(bool down) {}
  virtual Guidance GetStartGuidance() const = 0;
  // 1 when the commit records the new selection's centre as the saved one.
  virtual int RecordsCentre() const { return 0; }

  // The common part of Prepare, after the member made its command: the
  // handles hidden, the current selection copied into the working one as
  // the command's target, the command's reference point taken from it, and
  // the preview made on the page. False when a step fails.
  bool PrepareCommand(std::unique_ptr<CFigureTransformCommand> command, UINT keys, int page);
  // Moves the pointer onto a document point of the active pane (the pane's
  // cursor taken first).
  void WarpCursor(FDMPOINT point, int cursor);
  // The current selection's Region (the empty rectangle without one).
  FDMRECT SelectionRegion() const;
  // A point marker overlay at the point on the page, or moved there.
  void ShowMarker(int page, FDMPOINT point);
  void RemoveOverlay(CModeOverlay** overlay);
  void RemovePreview() { RemoveOverlay(&preview_); }
  void SetConstraint(int16_t constraint) { constraint_ = constraint; }
  void SetLastPoint(FDMPOINT point) { last_ = point; }
  // The reference point given at construction, else the current
  // selection's reference point.
  FDMPOINT ReferencePoint() const;

 private:
  // Begin prepares the command and its preview; Move lets the command
  // track an accepted point (a refused one cancels); Release runs the
  // command; Shift, Ctrl and Alt re-evaluate the preview.
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  int Cancel(bool notify) override;
  void OnModifierKey(UINT key, UINT flags, bool down, int page, int32_t x, int32_t y) override;

  std::unique_ptr<CFigureTransformCommand> command_;
  CModeOverlay* preview_ = nullptr;
  CModeOverlay* marker_ = nullptr;
  int16_t constraint_ = kNoConstraint;
  int32_t displayCurrent_ = 1;
  FDMPOINT last_{};
  FDMPOINT reference_;
  CEditPane* beginPane_ = nullptr;
};
