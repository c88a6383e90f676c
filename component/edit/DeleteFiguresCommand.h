// The edit command that deletes every figure of its target selection and
// leaves the target empty: the delete of the edit menu, the second half of
// cut, the removal of moved figures after a drag or drop, and the step undo
// records run to take away the figures a change added.
// The run records the change in its own record (category 31, CDeleteUndo).
//
// Not built yet: waits for paste frames that carry their OLE items, which
// would be told of the deletion.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CUndoRecord;

class CDeleteFiguresCommand : public CEditCommand {
 public:
  // The plane flags set on the page while figures leave it.
  static constexpr int kDeletingPlaneFlags = 7;
  // Input planes handed to the region service without an active pane.
  static constexpr uint16_t kAllInputPlanes = 0x3FFF;

  // closeUp 1 hands the deleted data extent to the document's region
  // service, which closes up the space the figures leave.
  CDeleteFiguresCommand(CDravDoc* document, int closeUp)
      : CEditCommand(document), closeUp_(closeUp) {}

  // Deletes the target's figures in one store call; the image blocks of
  // deleted image frames of the document's page set are freed when the
  // transaction commits. 0 for an item without figure number, when the
  // range object cannot be made, when closing up is asked for without a
  // data extent or the region service refuses; a store failure raises its
  // error after the plane flags are reset.
  int Execute(void* argument) override;
  // The delete's own record, when the command owns its group.
  void BeginUndoGroup(void* argument) override;

 private:
  int32_t closeUp_;
  // The record of the open group, handed to the region service so that the
  // shift closing up the space is undone with the delete.
  CUndoRecord* record_ = nullptr;
};
