// CMeasureLineRebuildCommand: rebuilds the one picked measure line from its
// own settings: with the change settings' AutoValue2 at 1 the picked label
// first takes the text of AutoValueChar2; then the figure measures its
// points again, rebuilds its parts and is written back at its number (in
// place when its length stays). The measure-value mode runs it after the
// user picked the label to change.
#pragma once

#include "edit/EditCommand.h"

class CMeasureLineRebuildCommand : public CEditCommand {
 public:
  using CEditCommand::CEditCommand;

  // The selection feedback is not shown again after the run.
  int ReshowsSelection() override { return 0; }
  int GetRedrawMode() override { return kRedrawBoth; }
  // 0 without a document or target, without a picked part (the first
  // item's first sub-item), for a part that is no label while AutoValue2
  // is 1, and when the figure cannot be read, rebuilt or written.
  int Execute(void* argument) override;
};
