// The move trackers: CMoveTracker (the figure press handler's, which drags
// the selection and may carry it to another page or out of the view),
// CReferenceMoveTracker (the reference-point transform mode's, with the
// mode's transform options) and CTextFrameMoveTracker (the text-frame
// editor's).
//
// The move is measured from the tracker's reference point: the one given at
// construction, else the current selection's reference point (the press
// point the figure press handler set). The drag may cross panes and leave
// the page area. A point outside the view window's client area drags the
// selection out of the view instead (the selection manager's drag of its
// selection, with a data source of the figures) and then cancels the move.
// A release outside the document's work area does nothing; any other goes
// to the page the active view shows, and the saved centre moves with the
// figures.
#pragma once

#include <memory>

#include "edit/DragTransformCommand.h"
#include "interaction/TransformTracker.h"

// The transform options the reference-point transform mode hands its
// trackers: keep the figures and transform copies, and the two option words
// the commands carry.
struct ReferenceTransformOptions {
  int32_t remain = 0;
  int16_t optionA = 0;
  int16_t optionB = 0;
};

class CMoveTracker : public CTransformTracker {
 public:
  // The view's pointer repeat timer of a pane, which a drag out of the
  // view stops.
  static constexpr UINT_PTR kPointerRepeatTimer = 3;
  // The view's timer that re-sends the pointer while the drag waits.
  static constexpr int kDragTimer = 1;

  CMoveTracker(CDravDoc* document, CMouseMode* owner,
               FDMPOINT reference = FDMPOINT{kNoReference, kNoReference})
      : CTransformTracker(document, owner, reference) {}

  // 2 while dragging, else 4.
  int GetState() override { return IsDragging() ? kStateDragging : kStateDraggingOther; }
  int AllowsPageChange() override { return 1; }
  int AllowsOutsidePage() override { return 1; }
  // Timer 1: the pointer where the cursor is, with Ctrl's key flag while
  // Ctrl is down; an armed tracker begins its drag there (the press
  // handler's hold).
  void OnTimer(int id) override;

 protected:
  bool Prepare(UINT keys, int page, FDMPOINT point) override;
  void Update(UINT keys, int page, FDMPOINT point) override;
  int Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) override;
  bool AcceptPoint(UINT keys, int page, FDMPOINT point) override;
  Guidance GetStartGuidance() const override { return {3, 23}; }
  virtual std::unique_ptr<CDragTransformCommand> MakeCommand();
  // The reference variants let the command take the press point first,
  // the move its reference point (no offset yet).
  virtual bool TracksPressPoint() const { return false; }

 private:
  // Drags the selection out of the view.
  void DragOut();

  int16_t page_ = 0;
};

class CReferenceMoveTracker : public CMoveTracker {
 public:
  CReferenceMoveTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre,
                        const ReferenceTransformOptions& options)
      : CMoveTracker(document, owner, centre), options_(options) {}

 protected:
  Guidance GetStartGuidance() const override { return {3, 21}; }
  std::unique_ptr<CDragTransformCommand> MakeCommand() override;
  bool TracksPressPoint() const override { return true; }

 private:
  ReferenceTransformOptions options_;
};

class CTextFrameMoveTracker : public CMoveTracker {
 public:
  CTextFrameMoveTracker(CDravDoc* document, CMouseMode* owner) : CMoveTracker(document, owner) {}

 protected:
  Guidance GetStartGuidance() const override { return {3, 21}; }
};
