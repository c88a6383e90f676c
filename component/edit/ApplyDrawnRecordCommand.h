// The edit command that applies a newly drawn record to the figures picked
// as its targets: a drawn line or open polyline whose end meets an end of a
// target line or open polyline is joined to that target, and the joined
// polyline takes the target's place; the target selection keeps its
// figures.
//
// The join is kept simple until the join command exists: of the join
// settings it takes only the area (ends meet within area x 20 + 4
// units on each axis), the first target (in figure order) that meets the
// drawn record is joined, and the other settings (mode, precision,
// smoothing, length), closing, curves and chains of several targets come
// with the join command.
// Execute answers 1 once it looked at the targets; the result word is 1
// when the record was applied. A run in which no target met the record is
// cancelled after Execute (the run answers 0); the undo group is the
// caller's.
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
      : CEditCommand(document), figures_(figures), area_(area) {
    SetOwnsUndoGroup(false);
  }

  // The target before and the joined figure after the change.
  int GetRedrawMode() override { return kRedrawBoth; }
  int CancelsAfterExecute() override { return GetResult() == 1 ? 0 : 1; }
  // argument: the drawn record. 0 when a joined figure cannot be written.
  int Execute(void* argument) override;

 private:
  int32_t Tolerance() const { return area_ * kAreaStep + kAreaMargin; }

  IEditDocument* figures_;
  int16_t area_;
};
