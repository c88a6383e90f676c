// The record of the clipping transformation (category 40): the parts of the
// selected figures inside a rectangle moved by a displacement. Without the
// copy option it keeps copies of the figures before the change, which undo
// puts back in place of the changed ones; with it the command added the
// transformed figures, which undo deletes. Redo runs the command again with
// the rectangle, the displacement and the copy option.
#pragma once

#include <memory>

#include "bwfdm/FdmTypes.h"
#include "edit/ClipTransformCommand.h"
#include "edit/SavedFiguresUndo.h"

class CClippingTransformUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 40;

  CClippingTransformUndo(const FDMRECT& area, FDMPOINT displacement, bool makesCopies)
      : area_(area), displacement_(displacement) {
    if (makesCopies) SetFlags(kMakesNewFigures);
  }
  int GetCategory() override { return kCategory; }
  // With copies only the first area (the copies) is redrawn after undo and
  // only the second after redo; otherwise both.
  int GetUndoRedrawMode() override { return MakesCopies() ? kRedrawFirst : kRedrawBoth; }
  int GetRedoRedrawMode() override { return MakesCopies() ? kRedrawSecond : kRedrawBoth; }
  // With copies state 0 alone: the figures themselves do not change.
  int Attach(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  std::unique_ptr<CClipTransformCommand> MakeCommand(CDravDoc* document) const;

 private:
  bool MakesCopies() const { return HasFlags(kMakesNewFigures); }

  FDMRECT area_;
  FDMPOINT displacement_;
};
