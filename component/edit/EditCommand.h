// The base of the document's edit commands: a command is built with the
// document, given its target selection, checks and prepares the targets,
// runs its change inside an undo group and redraws what changed.
//
// This is the base in its least form: the document, the target, the result
// word, and the virtual operations with the answers of the base. The target
// checks and preparation, the redraw of the changed area and the undo-group
// steps work on the selection model and the undo groups, which come with the
// edit commands; until then every command class gives them.
#pragma once

#include <cstdint>

class CDravDoc;
class CSelection;

class CEditCommand {
 public:
  explicit CEditCommand(CDravDoc* document) : document_(document) {}
  virtual ~CEditCommand() = default;
  CEditCommand(const CEditCommand&) = delete;
  CEditCommand& operator=(const CEditCommand&) = delete;

  // Whether the selection manager hides the selection feedback before the
  // run and shows it again after it.
  virtual int HidesSelectionFirst() { return 1; }
  virtual int ReshowsSelection() { return 1; }
  // Whether in-place text-frame editing ends (committed) before the run.
  virtual int EndsTextEditFirst() { return 1; }
  // Whether the drag preview draws a special figure whole instead of member
  // by member.
  virtual int PreviewsSpecialFiguresWhole() { return 0; }
  // Stores the target selection (not owned); 0 and nothing stored for null.
  virtual int SetTarget(CSelection* target);
  // Called after the run whatever its result.
  virtual void AfterRun() {}
  virtual int GetResult() { return result_; }
  // The command's change; nonzero when it was made.
  virtual int Execute(void* argument) = 0;
  virtual int CheckTargets() = 0;
  virtual int CheckTargetsExist() = 0;
  // Whether the targets are put in figure order before the change.
  virtual int NeedsSelectionCheck() { return 1; }
  // 0 or 3 redraw the area after the change, 1 the area before, 2 both;
  // other values nothing.
  virtual int GetRedrawMode() { return 1; }
  virtual int UpdatesDocumentAfter() { return 0; }
  virtual void RedrawChanged(void* argument) = 0;
  virtual int UndoCheckCode() { return 1; }
  // 1 rolls the change back after Execute and the run answers 0.
  virtual int CancelBeforeCommit() { return 0; }
  virtual void AfterExecute() {}
  virtual void BeginUndoGroup(void* argument) = 0;
  virtual void EndUndoGroup() = 0;
  virtual void AbortUndoGroup() = 0;
  // Whether the drag preview draws the targets one by one from the target
  // list, and of each only its selected point ranges.
  virtual int PreviewsTargetsSingly() { return 0; }
  virtual int PreviewsSelectedParts() { return 0; }
  // 0 goes on, 1 ends the run quietly, 2 fails it.
  virtual int PrepareTargets() = 0;

  // The least run: 0 without a target or when the target check refuses,
  // else the change's answer, kept as the result.
  int Run(void* argument);

  CDravDoc* GetDocument() const { return document_; }
  CSelection* GetTarget() const { return target_; }

 protected:
  void SetResult(int32_t result) { result_ = result; }

 private:
  CDravDoc* document_;
  CSelection* target_ = nullptr;
  int32_t result_ = 0;
};
