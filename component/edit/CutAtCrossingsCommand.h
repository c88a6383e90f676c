// CCutAtCrossingsCommand: cuts the one selected figure where the other
// figures of its page cross it, around a clicked point. The stretch between
// the two crossings next to the point is taken out and appended at the end
// of the page, where it is selected; the rest takes the figure's place. The
// keep flag leaves the figure whole and only adds the stretch; the discard
// flag throws the stretch away (the figure is trimmed) and selects nothing
// anew.
//
// In a composite the child the selection names is cut: the stretch is
// appended as a figure of its own, and the composite, with the rest of the
// child and the blocks it carried, takes its place. A special figure loses
// its parameters first and is cut as what it is made of. Measure lines are
// not cut.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CCutAtCrossingsCommand : public CEditCommand {
 public:
  // Flag bits: the figure itself stays; the stretch taken out is thrown
  // away.
  static constexpr uint16_t kKeep = 0x1;
  static constexpr uint16_t kDiscard = 0x2;

  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  // The cut leaves nothing to take out round the point: the figure's part
  // there is not crossed, or it is a measure line. A figure the cutter
  // cannot work on at all (a line, arc or curve that no other figure of
  // the page reaches, a kind it does not cut) ends the run as failed, which
  // the run reports as 0x2020BC2.
  static constexpr shared::DocumentErrorCode kNothingToCutError = 0x2020C2C;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr int kMaxPageFigures = 30000;

  // Discard wins over keep: a figure kept whole with its stretch thrown
  // away would change nothing.
  CCutAtCrossingsCommand(CDravDoc* document, int keep, int discard)
      : CEditCommand(document),
        flags_(static_cast<uint16_t>((discard ? kDiscard : 0) | (keep && !discard ? kKeep : 0))) {}
  void SetPoint(int32_t x, int32_t y) { point_ = {x, y}; }
  FDMPOINT GetPoint() const { return point_; }
  uint16_t GetFlags() const { return flags_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // The stretch taken out is the selection the user sees; nothing with
  // discard.
  void AfterExecute() override;
  // Opens the group with the head that runs the cut again for redo.
  void BeginUndoGroup(void* argument) override;

 private:
  // Deletes the figure unless kept, appends the stretch unless discarded,
  // and puts the rest at the figure's number.
  // The part taken out of a composite with attached blocks, wrapped into a
  // composite with the figure's head that carries the blocks; false when
  // they do not fit.
  bool WrapWithBlocks(const std::vector<uint8_t>& composite, std::vector<uint8_t>* part,
                      std::vector<uint8_t>* blocks);
  int Place(int page, int index, const std::vector<uint8_t>& taken,
            const std::vector<std::vector<uint8_t>>& rest);
  FDMPOINT point_{};
  uint16_t flags_;
};
