// CApplyShapeInfoCommand: the undoable form of writing the document's shape
// information back to its figure. Run through the selection manager, it
// rebuilds the figure from the object's record copy, applies the object's
// changes and replaces the figure in one undo group; then the object is
// filled again (geometry) from the changed figure.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CApplyShapeInfoCommand : public CEditCommand {
 public:
  // mode is kept for the command's callers; 1 is the only mode in use.
  CApplyShapeInfoCommand(CDravDoc* document, int mode) : CEditCommand(document), mode_(mode) {}

  int GetMode() const { return mode_; }
  // Refused changes raise 0x2020CF0, a changed record that is not valid
  // 0x2020BC2 and a failed write 0x2020BAE; the run then rolls back.
  int Execute(void* argument) override;

 private:
  int mode_;
};
