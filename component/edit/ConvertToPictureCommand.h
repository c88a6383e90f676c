// The selected figures become one image frame that shows them (component
// method 4019): drawn at 1:1 on white from a scratch copy, placed at the
// left and top of their region, inserted at the lowest of their numbers
// on the plane of the last of them, and selected. One undo group of
// category 49.
#pragma once

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CConvertToPictureCommand : public CEditCommand {
 public:
  // Nothing is selected.
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020E94;
  // A figure cannot be copied to the scratch page, or the picture read or
  // inserted.
  static constexpr shared::DocumentErrorCode kPictureFailedError = 0x20209B9;

  using CEditCommand::CEditCommand;

  int ExpandsWorkingSelection() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }
  int Execute(void* argument) override;
};
