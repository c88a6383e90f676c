// The edit command that applies a newly drawn record to the figures picked
// as its targets: a drawn line or open polyline whose end meets an end of a
// target line or open polyline is joined to that target, and the joined
// polyline takes the target's place (and the target selection).
//
// The join is kept simple until the join command exists: of the join
// settings it takes only the area (ends meet within area x 20 + 4
// units on each axis), the first target (in figure order) that meets the
// drawn record is joined, and the other settings (mode, precision,
// smoothing, length), closing, curves and chains of several targets come
// with the join command.
// The result is 1 when the record was applied, 0 when no target met it.
#pragma once

#include <cstdint>

#include "EditCommand.h"

class IEditDocument;

class CApplyDrawnRecordCommand : public CEditCommand {
 public:
  static constexpr int kAreaStep = 20;
  static constexpr int kAreaMargin = 4;

  // figures is the document's figure access (the document itself).
  CApplyDrawnRecordCommand(CDravDoc* document, IEditDocument* figures, int16_t area)
      : CEditCommand(document), figures_(figures), area_(area) {}

  // Any target selection is taken as it is; the change is undone through
  // the caller's undo group and redrawn with the document's figures.
  int CheckTargets() override { return 1; }
  int CheckTargetsExist() override { return 1; }
  int PrepareTargets() override { return 0; }
  void RedrawChanged(void*) override {}
  void BeginUndoGroup(void*) override {}
  void EndUndoGroup() override {}
  void AbortUndoGroup() override {}
  // argument: the drawn record.
  int Execute(void* argument) override;

 private:
  int32_t Tolerance() const { return area_ * kAreaStep + kAreaMargin; }

  IEditDocument* figures_;
  int16_t area_;
};
