// The edit command of the clipping transformation: the parts of the target
// figures inside a rectangle move by a displacement, the parts outside
// stay, straight connectors join them (ClipTransformer). With the copy
// option the transformed figures are added and the targets kept.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CClipTransformCommand : public CEditCommand {
 public:
  CClipTransformCommand(CDravDoc* document, const FDMRECT& area, FDMPOINT displacement,
                        bool makeCopies)
      : CEditCommand(document), area_(area), displacement_(displacement), copies_(makeCopies) {}

  // 1 when every target was handled (ClipTransformer::Execute).
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }

 private:
  FDMRECT area_;
  FDMPOINT displacement_;
  bool copies_;
};
