// The base of the document's edit commands. A caller builds a command with
// the document and its parameters, gives it its target selection with
// SetTarget and runs it once with Run: the protocol every command shares
// checks and prepares the targets, records the area to redraw, opens the
// undo group, calls the command's own Execute, finishes the target page,
// closes or aborts the group, redraws and filters the target for the
// active pane. A failed command leaves the document as it was: every
// failure after the group opened aborts the group, which rolls the page
// data back.
#pragma once

#include <cstdint>

#include "interaction/Selection.h"
#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"
#include "shared/PageSetRecord.h"

class CDravDoc;
class CFigureObject;
class CUndoManager;

// The errors of the run.
namespace edit_error {
// A command or a step of its run failed.
inline constexpr shared::DocumentErrorCode kCommandFailed = 0x2020BC2;
// The command needs a selection and there is none.
inline constexpr shared::DocumentErrorCode kNoSelection = 0x2020B21;
// Every target was dropped by the preparation.
inline constexpr shared::DocumentErrorCode kNoTargetLeft = 0x2020D4D;
}  // namespace edit_error

// How InvalidatePageExtents invalidated the extents it was given.
enum class ExtentInvalidation { kNone, kUnited, kSeparate };

// Invalidates extents (document units) in the panes of their pages: one
// union when both are given, lie on one page and meet (touching edges
// count), else each alone. A null extent is left out. The panes' windows
// are not updated.
ExtentInvalidation InvalidatePageExtents(CDravDoc* document, int16_t firstPage,
                                         const FDMRECT* first, int16_t secondPage,
                                         const FDMRECT* second);

class CEditCommand {
 public:
  // The undo category of the group the base opens.
  static constexpr int kGenericUndoCategory = 49;
  // Redraw modes: the area after the change (0 and 3), before it (1), both
  // (2); other values redraw nothing.
  static constexpr int kRedrawAfter = 0;
  static constexpr int kRedrawBefore = 1;
  static constexpr int kRedrawBoth = 2;
  static constexpr int kRedrawAfterToo = 3;
  // Nothing is recorded and nothing redrawn by the command.
  static constexpr int kRedrawNothing = 4;
  // PrepareTargets answers: go on, end quietly, fail.
  static constexpr int kPrepared = 0;
  static constexpr int kPrepareQuietEnd = 1;
  static constexpr int kPrepareFailed = 2;

  // Takes the document's undo manager; the target comes with SetTarget.
  explicit CEditCommand(CDravDoc* document);
  virtual ~CEditCommand() = default;
  CEditCommand(const CEditCommand&) = delete;
  CEditCommand& operator=(const CEditCommand&) = delete;

  // Whether the selection manager hides the selection feedback before the
  // run and shows it again after it (also when the run throws).
  virtual int HidesSelectionFirst() { return 1; }
  virtual int ReshowsSelection() { return 1; }
  // With 1, after a successful run in point editing the working
  // selection's items are expanded to child items.
  virtual int ExpandsWorkingSelection() { return 0; }
  // Whether in-place text-frame editing ends (committed) before the run.
  virtual int EndsTextEditFirst() { return 1; }
  // 0: the drag preview draws every composite except measure lines child
  // by child; 1: special figures and measure lines whole.
  virtual int GetCompositePreviewStyle() { return 0; }
  // Whether the create-command path clears the pane's saved input-method
  // state after the run.
  virtual int ResetsPaneAfterCreate() { return 0; }
  // Stores the target selection (not owned); 0 and nothing stored for null.
  virtual int SetTarget(CSelection* target);
  // Called by the create-command path after the run whatever its result.
  virtual void AfterCreateRun() {}
  virtual int GetResult() { return result_; }
  // The command's change; nonzero when it was made.
  virtual int Execute(void* argument) = 0;
  // 0 ends the run quietly; an empty target raises 0x2020B21; a target of
  // locked figures only beeps and answers 0.
  virtual int CheckTargets();
  // An empty target raises 0x2020D4D.
  virtual int CheckTargetsExist();
  // Whether the targets are put in figure order before the change.
  virtual int SortsTargets() { return 1; }
  virtual int GetRedrawMode() { return kRedrawBefore; }
  virtual int AffectsReferenceFigures() { return 0; }
  // Nonzero: the reference-figure palette is shown again after success.
  virtual int RefreshesReferencePalette() { return 0; }
  // Invalidates what the redraw mode names.
  virtual void RedrawChanged(void* argument);
  // The finish step's mode.
  virtual int GetFinishMode() { return 1; }
  // 1 aborts the undo group after Execute and the run answers 0.
  virtual int CancelsAfterExecute() { return 0; }
  virtual void AfterExecute() {}
  // The generic group of category 49 while the command owns its group and
  // the document has an undo manager.
  virtual void BeginUndoGroup(void* argument);
  virtual void EndUndoGroup();
  virtual void AbortUndoGroup();
  // The drag preview applies the command to a copy of a target figure; 0
  // drops the copy.
  virtual int PreviewFigure(CFigureObject* figure) { return 1; }
  // The mode's drag point before the run; 0 refuses the run.
  virtual int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) { return 1; }
  virtual int PreviewFigureWith(CFigureObject* figure, int option) { return 1; }
  virtual int UsesFigurePreview() { return 0; }
  virtual int UsesDetailedPreview() { return 0; }
  // Drops the locked targets: 0 goes on, 1 ends the run quietly, 2 fails
  // it (also without a target).
  virtual int PrepareTargets();

  // The run protocol: 1 when the change was made, 0 when it was refused
  // quietly; failures raise a document error (0x2020BC2 at once without a
  // target or a document). redraw 1 redraws after success, other values
  // leave the screen to the caller.
  int Run(void* argument, int redraw);
  // Record the target's region and page before (modes 1 and 2) or after
  // (modes 0, 2 and 3) the change; other modes record nothing and answer 1.
  // 0 when the region cannot be computed.
  int RecordBeforeExtent(int mode);
  int RecordAfterExtent(int mode);
  void InvalidateBeforeExtent(int16_t page);
  void InvalidateAfterExtent(int16_t page);
  // One union when both extents lie on one page and meet (touching counts),
  // without updating the pane windows at once; else each extent.
  void InvalidateBothExtents();
  // Draws the target's figures again in place; 0 for a missing item or
  // figure.
  int DrawTargetFigures();
  // The run of marked figures at the start of a page.
  int16_t CountLeadingMarkedFigures(const shared::PageSetRecord& pageSet, int page);
  // The finish step: the paste frames' items follow their records (mode
  // 1), then one drawing pass of the page at display resolution; 0 when a
  // read or the drawing pass fails.
  int FinishTargetPage(int mode);

  // The target as the preview overlays read it; the neutral answer
  // without a target.
  shared::PageSetRecord GetTargetPageSet() const;
  int GetTargetPage() const;
  int GetTargetCount() const;
  // The last item's position (End() of the target, or a default position
  // without a target).
  CSelection::Position GetTargetTail() const;
  // The figure number (-1) or the item (null) at position, moving it to the
  // previous item.
  int PrevTargetFigure(CSelection::Position& position) const;
  CSelectionItem* PrevTargetItem(CSelection::Position& position) const;
  // Sorts the target by figure number; 0 without a target.
  int SortTargets();

  // The target's region recorded before the change; false when none was.
  bool GetBeforeExtent(FDMRECT* out) const {
    if (hasBeforeExtent_) *out = beforeExtent_;
    return hasBeforeExtent_ != 0;
  }

  CDravDoc* GetDocument() const { return document_; }
  CSelection* GetTarget() const { return target_; }
  CUndoManager* GetUndoManager() const { return undoManager_; }
  int GetStatus() const { return status_; }

 protected:
  void SetResult(int32_t result) { result_ = result; }
  void SetStatus(int32_t status) { status_ = status; }
  // Commands that never record undo leave the group to their caller.
  void SetOwnsUndoGroup(bool owns) { ownsUndoGroup_ = owns ? 1 : 0; }
  bool OwnsUndoGroup() const { return ownsUndoGroup_ == 1; }

 private:
  // The steps of Run inside the undo group.
  int RunInUndoGroup(void* argument);

  CDravDoc* document_;
  CSelection* target_ = nullptr;
  CUndoManager* undoManager_ = nullptr;
  int16_t beforePage_ = 0;
  int16_t afterPage_ = 0;
  FDMRECT beforeExtent_{};
  FDMRECT afterExtent_{};
  int32_t hasBeforeExtent_ = 0;
  int32_t hasAfterExtent_ = 0;
  int32_t ownsUndoGroup_ = 1;
  int32_t status_ = 0;
  int32_t result_ = 0;
};
