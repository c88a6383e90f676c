// The edit command of the clipping transformation: the parts of the target
// figures inside a rectangle move by a displacement, the parts outside
// stay, straight connectors join them (ClipTransformer). With the copy
// option the transformed figures are added and the targets kept. The run
// is one undo group headed by the clipping record (category 40), which
// keeps the rectangle, the displacement and the copy option to run the
// edit again.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CClipTransformCommand : public CEditCommand {
 public:
  // No document or no target.
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;

  explicit CClipTransformCommand(CDravDoc* document) : CEditCommand(document) {}
  CClipTransformCommand(CDravDoc* document, const FDMRECT& area, FDMPOINT displacement,
                        bool makeCopies)
      : CEditCommand(document) {
    SetParameters(area, displacement.x, displacement.y, makeCopies ? 1 : 0);
  }

  void SetParameters(const FDMRECT& area, int32_t dx, int32_t dy, int32_t remain) {
    area_ = area;
    displacement_ = FDMPOINT{dx, dy};
    copies_ = remain != 0;
  }

  // Runs ClipTransformer over the target; the target then holds the
  // figures it lists (a figure the rectangle missed stays selected as it
  // was, a changed one at its number, a new copy at the page's end). 0
  // when the transformer fails; the target is emptied when the run
  // raises. Either way the document's change notification hears the
  // target's extent and count.
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  void BeginUndoGroup(void* argument) override;

 private:
  int Transform(CSelection* target);

  FDMRECT area_{};
  FDMPOINT displacement_{};
  bool copies_ = false;
};
