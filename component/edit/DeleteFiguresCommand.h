// The edit command that deletes every figure of its target selection and
// leaves the target empty. Undo records run it to take away the figures a
// change added.
//
// Not built yet: waits for the delete commands, which bring a record of
// its own (it opens the base's generic undo group) and closing up the
// space the figures leave (a run asked to close up fails); and for paste
// frames that carry their OLE items, which would be told of the deletion.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CDeleteFiguresCommand : public CEditCommand {
 public:
  // closeUp 1 asks for the space the figures leave to be closed up.
  CDeleteFiguresCommand(CDravDoc* document, int closeUp)
      : CEditCommand(document), closeUp_(closeUp) {}

  // Deletes the target's figures from the highest number down; the image
  // blocks of deleted image frames of the document's page set are freed when
  // the transaction commits. 0 for an item without figure number, when the
  // range object cannot be made or when closing up is asked for; a figure
  // the store cannot delete raises its error.
  int Execute(void* argument) override;

 private:
  int32_t closeUp_;
};
