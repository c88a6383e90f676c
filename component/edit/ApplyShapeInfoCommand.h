// CApplyShapeInfoCommand: the undoable form of writing the document's shape
// information back to its figure. Run through the selection manager, it
// rebuilds the figure from the object's record copy, applies the object's
// changes and the shape information's attributes, and replaces the figure
// in one undo group; then the object is filled again (geometry) from the
// changed figure.
//
// The shape information's attributes are the document's change line, fill
// and dot attributes, which filling the object loads from the figure: the
// line attributes go to lines, circles, polylines, curves, fills and
// composites (not measure lines), the fill attributes to closed outlines,
// fills and composites, the dot attributes to points, point sets and
// composites. The groups that applied become the document's
// attribute-change word (bit 0 line, bit 1 fill, bit 2 dot).
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CApplyShapeInfoCommand : public CEditCommand {
 public:
  // mode is kept for the command's callers; 1 is the only mode in use.
  // Clears the document's attribute-change word.
  CApplyShapeInfoCommand(CDravDoc* document, int mode);

  int GetMode() const { return mode_; }
  // Refused changes raise 0x2020CF0, a changed record that is not valid or
  // attributes it cannot take 0x2020BC2 and a failed write 0x2020BAE; the
  // run then rolls back.
  int Execute(void* argument) override;

 private:
  int mode_;
};
